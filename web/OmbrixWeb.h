#pragma once

#include "web/LoginInfo.h"
#include "web/catalog/Catalog.h"

// The process-wide client of the maker's web service: it keeps the account
// login record, whether the staging server is used, and the two base
// addresses. The request machinery (worker thread, login, catalog) builds on
// this object. Message thread unless said otherwise.
class OmbrixWeb : public juce::ActionBroadcaster
{
public:
    // The client, created on first use; never null.
    static OmbrixWeb* GetInstance();

    // Users of the client: Release deletes it when the count drops to 0 or
    // below, and clears the process-wide pointer.
    static void AddRef();
    static void Release();
    static int GetRefCount();

    // Copies the record and takes its e-mail as the account e-mail.
    void SetLoginInfo (const LoginInfo& info);
    LoginInfo GetLoginInfo() const;

    void SetUseTestServer (bool useTestServer);
    bool GetUseTestServer() const;

    // The staging base address when the test-server flag is set, else the
    // production one.
    juce::String GetBaseURL() const;

    // Replaces the two base addresses (built-in defaults come from the build
    // settings TRELLANE_WEB_PRODUCTION_URL and TRELLANE_WEB_STAGING_URL).
    void SetBaseURLs (const juce::String& production, const juce::String& staging);

    // Begins the account's start-up requests over the given owner component.
    void Start (juce::WeakReference<juce::Component> owner, bool refreshAll, bool verifyToken);

    // Whether Start has been called on this object.
    bool HasStarted() const;

    // The process's product catalog; it hears the client's status names.
    Catalog& GetCatalog() noexcept { return catalog; }

private:
    OmbrixWeb();
    ~OmbrixWeb() override;

    mutable juce::CriticalSection lock;
    LoginInfo loginInfo;
    juce::String accountEmail;
    bool useTestServer = false;
    juce::String productionBaseURL;
    juce::String stagingBaseURL;
    juce::WeakReference<juce::Component> storedOwner;
    bool started = false;
    Catalog catalog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OmbrixWeb)
};
