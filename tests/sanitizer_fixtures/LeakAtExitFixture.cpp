// A test program whose only test passes and which leaves one block that
// nothing points to at exit: the AddressSanitizer job must fail it by its
// leak check (tools/setup.sh, asan_fixture_tests). Not a test of the system.

#include <gtest/gtest.h>
#include <cstring>

namespace
{
// Written through, so that the compiler keeps the allocation.
char* volatile lastBlock = nullptr;
}

TEST (SanitizerFixture, LeavesOneBlockNothingPointsTo)
{
    lastBlock = new char[48];
    std::memset (lastBlock, 'x', 48);
    lastBlock = nullptr;
    SUCCEED();
}
