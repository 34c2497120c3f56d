/*
 * Checks how the shared client is counted, how it picks one of two base addresses and how it keeps
 * a login record.
 */
#include "web/OmbrixWeb.h"
#include <gtest/gtest.h>

TEST (OmbrixWeb, KeepsLoginRecordAndChoosesBaseAddress)
{
    // Declared first and so destroyed last: JUCE stays up for as long as the client is used.
    juce::ScopedJuceInitialiser_GUI framework;
    OmbrixWeb::AddRef();
    auto* web = OmbrixWeb::GetInstance();
    EXPECT_EQ (OmbrixWeb::GetInstance(), web);

    web->SetBaseURLs ("http://127.0.0.1:1/prod/", "http://127.0.0.1:1/staging/");
    EXPECT_EQ (web->GetBaseURL(), "http://127.0.0.1:1/prod") << "kept without its separator: paths begin with one";
    web->SetUseTestServer (true);
    EXPECT_EQ (web->GetBaseURL(), "http://127.0.0.1:1/staging");

    LoginInfo info;
    info.email = "author@example.org";
    info.password = "pw";
    info.accessToken = "token";
    web->SetLoginInfo (info);
    EXPECT_EQ (web->GetLoginInfo().email, "author@example.org");
    EXPECT_EQ (web->GetLoginInfo().accessToken, "token");

    EXPECT_EQ (OmbrixWeb::GetRefCount(), 1);
    OmbrixWeb::Release();
    EXPECT_EQ (OmbrixWeb::GetRefCount(), 0);
    // Asking at count zero makes a new client; the AddRef and Release after it let that one go
    // too.
    EXPECT_FALSE (OmbrixWeb::GetInstance()->GetUseTestServer()) << "a fresh client after the last user let go";
    OmbrixWeb::AddRef();
    OmbrixWeb::Release();
}
