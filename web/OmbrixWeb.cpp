#include "web/OmbrixWeb.h"
#include "services/TimeStampLogger.h"

#ifndef TRELLANE_WEB_PRODUCTION_URL
 #define TRELLANE_WEB_PRODUCTION_URL "https://api.ombrix.com/"
#endif
#ifndef TRELLANE_WEB_STAGING_URL
 #define TRELLANE_WEB_STAGING_URL "https://staging-api.ombrix.com/"
#endif

namespace
{
    OmbrixWeb* theWeb = nullptr;
    int userCount = 0;
}

OmbrixWeb::OmbrixWeb()
    : productionBaseURL (TRELLANE_WEB_PRODUCTION_URL),
      stagingBaseURL (TRELLANE_WEB_STAGING_URL)
{
    addActionListener (&catalog);
}

OmbrixWeb::~OmbrixWeb()
{
    removeActionListener (&catalog);
}

OmbrixWeb* OmbrixWeb::GetInstance()
{
    if (theWeb == nullptr)
        theWeb = new OmbrixWeb();
    return theWeb;
}

void OmbrixWeb::AddRef()
{
    ++userCount;
}

void OmbrixWeb::Release()
{
    --userCount;
    if (userCount <= 0)
    {
        userCount = 0;
        delete theWeb;
        theWeb = nullptr;
    }
}

int OmbrixWeb::GetRefCount()
{
    return userCount;
}

void OmbrixWeb::SetLoginInfo (const LoginInfo& info)
{
    const juce::ScopedLock sl (lock);
    loginInfo = info;
    accountEmail = info.email;
}

LoginInfo OmbrixWeb::GetLoginInfo() const
{
    const juce::ScopedLock sl (lock);
    return loginInfo;
}

void OmbrixWeb::SetUseTestServer (bool shouldUseTestServer)
{
    const juce::ScopedLock sl (lock);
    useTestServer = shouldUseTestServer;
}

bool OmbrixWeb::GetUseTestServer() const
{
    const juce::ScopedLock sl (lock);
    return useTestServer;
}

juce::String OmbrixWeb::GetBaseURL() const
{
    const juce::ScopedLock sl (lock);
    return useTestServer ? stagingBaseURL : productionBaseURL;
}

void OmbrixWeb::SetBaseURLs (const juce::String& production, const juce::String& staging)
{
    const juce::ScopedLock sl (lock);
    productionBaseURL = production;
    stagingBaseURL = staging;
}

void OmbrixWeb::Start (juce::WeakReference<juce::Component> owner, bool, bool)
{
    LogLine ("OmbrixWeb::Start - enter");
    const juce::ScopedLock sl (lock);
    if (owner != nullptr)
        storedOwner = owner;
    started = true;
}

bool OmbrixWeb::HasStarted() const
{
    const juce::ScopedLock sl (lock);
    return started;
}
