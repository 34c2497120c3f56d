// Linked into the test programs that drive the designer's window in process:
// before the first test, a shared login-info file with a dummy account is
// stored in the program's home, as on a computer where the user has logged
// in before. The designer's start-up then logs in with it (against the
// closed loopback port the test main points every web client at) instead of
// asking for an account in the login window, which would take the input the
// tests give the designer. A test that needs no account deletes the file.

#include "web/client/SharedLoginFile.h"
#include <gtest/gtest.h>

namespace
{
    struct TStoredTestAccount : ::testing::Environment
    {
        void SetUp() override
        {
            SharedLoginFile::Write ("tests@trellane.invalid", "stored-test-password");
            ASSERT_TRUE (SharedLoginFile::UserAreaFile().existsAsFile());
        }
    };

    [[maybe_unused]] ::testing::Environment* const storedTestAccount
        = ::testing::AddGlobalTestEnvironment (new TStoredTestAccount());
}
