#pragma once

#include "web/OmbrixWeb.h"
#include "web/client/SharedLoginFile.h"
#include "web/client/WebConfiguration.h"
#include "support/FakeWebService.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <iostream>

namespace juce
{
    inline void PrintTo (const StringArray& names, std::ostream* os) { *os << "[" << names.joinIntoString (", ") << "]"; }
}

// A web client pointed at a fake service on loopback, with short limits and
// dummy credentials, and a listener that records every status name. At the
// end the whole log is searched for the secrets the test used.
class WebClientFixture : public ::testing::Test
{
public:
    static constexpr const char* email = "author@example.org";
    static constexpr const char* password = "s3cret-Pass";
    static constexpr const char* token = "tok-7f3a9c";
    static constexpr const char* clientId = "17";
    static constexpr const char* clientSecret = "Zq8dummySecretForTests0123456789abcdefgh";

    struct TRecorder : juce::ActionListener
    {
        juce::StringArray names;
        void actionListenerCallback (const juce::String& message) override { names.add (message); }
    };

    void SetUp() override
    {
        SharedLoginFile::Delete();
        FreshClient();
    }

    void TearDown() override
    {
        DropClient();
        const auto text = log.Text();
        if (HasFailure())
            std::cerr << "---- the log:\n" << text << "----\n";
        for (auto secret : { password, token, clientSecret, "Authorization" })
            EXPECT_FALSE (text.contains (secret)) << "the log holds \"" << secret << "\"";
        EXPECT_FALSE (text.contains (WebConfiguration::BasicCredential (clientId, clientSecret)));
        SharedLoginFile::Delete();
    }

    // A new web client (the old one released), configured for the fake.
    void FreshClient (int timeLimitMs = 1000)
    {
        DropClient();
        OmbrixWeb::AddRef();
        web = OmbrixWeb::GetInstance();
        web->SetBaseURLs (fake.GetBaseURL(), fake.GetBaseURL() + "/staging");
        web->SetClientCredentials (clientSecret, WebConfiguration::BasicCredential (clientId, clientSecret), clientId);
        TWebLimits limits;
        limits.timeLimitMs = timeLimitMs;
        limits.maxAnswerBytes = 64 * 1024;
        web->SetLimits (limits);
        recorder.names.clear();
        web->addActionListener (&recorder);
    }

    void DropClient()
    {
        if (web == nullptr)
            return;
        web->removeActionListener (&recorder);
        OmbrixWeb::Release();
        web = nullptr;
    }

    LoginInfo StoredLogin (bool withToken) const
    {
        LoginInfo info;
        info.email = email;
        info.password = password;
        if (withToken)
            info.accessToken = token;
        return info;
    }

    // Pumps the message loop until one of the names has arrived.
    bool WaitForAnyStatus (const juce::StringArray& wanted, int timeoutMs = 15000)
    {
        return TestSupport::PumpUntil ([&]
        {
            for (auto& n : wanted)
                if (recorder.names.contains (n))
                    return true;
            return false;
        }, timeoutMs);
    }

    bool WaitForRequest (const juce::String& method, const juce::String& path, int count = 1, int timeoutMs = 15000)
    {
        return TestSupport::PumpUntil ([&] { return fake.CountRequests (method, path) >= count; }, timeoutMs);
    }

    // The recorded names that are among the given ones, in arrival order.
    juce::StringArray StatusesAmong (const juce::StringArray& among) const
    {
        juce::StringArray result;
        for (auto& n : recorder.names)
            if (among.contains (n))
                result.add (n);
        return result;
    }

    int CountLogLines (const juce::String& part) const
    {
        int count = 0;
        for (auto& line : log.Lines())
            if (line.contains (part))
                ++count;
        return count;
    }

    // Lets the worker finish the pass it is in, so that nothing more arrives
    // for what was already answered.
    void SettleWorker() { TestSupport::PumpUntil ([] { return false; }, 200); }

    juce::ScopedJuceInitialiser_GUI framework;
    LogCapture log;
    FakeWebService fake;
    OmbrixWeb* web = nullptr;
    TRecorder recorder;
};
