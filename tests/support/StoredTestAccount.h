#pragma once

#include "web/client/SharedLoginFile.h"

// For a test that feeds the controller web-status names itself: while it
// lives, the dummy account StoredTestAccount.cpp stores is gone, so no
// start-up or "Log In" sends a login whose answer would arrive among the
// test's own names (without an account the login window is asked for
// instead, and nothing goes out). The account comes back at its end.
class TNoStoredTestAccount
{
public:
    TNoStoredTestAccount() { SharedLoginFile::Delete(); }
    ~TNoStoredTestAccount() { SharedLoginFile::Write (email, password); }

    static constexpr const char* email = "tests@trellane.invalid";
    static constexpr const char* password = "stored-test-password";
};
