/*
 * Runs the web client: public methods fill request records under one lock, and a worker thread
 * sends them and reads the answers. A handler sends a queued record in one pass of run and takes
 * its answer in a later pass. Start chooses between using a token, logging in and asking for the
 * login window, and it fills actionList, which DoNextAction works off as answers arrive. The
 * worker's outcomes gather in statusQueue and go out at the end of the pass. The login window
 * belongs to the message thread, so the worker reaches it through handleAsyncUpdate.
 */
#include "web/OmbrixWeb.h"
#include "web/LoginWindow.h"
#include "web/PublishDialog.h"
#include "web/client/BrowserSeam.h"
#include "web/client/ComputerName.h"
#include "web/client/MultipartBody.h"
#include "web/client/ServiceAddress.h"
#include "web/client/SharedLoginFile.h"
#include "web/client/WebConfiguration.h"
#include "web/client/WebJsonText.h"
#include "services/TimeStampLogger.h"
#include "platform/ShutdownRelease.h"

namespace
{
    // Created by GetInstance and deleted either by the last Release or by the shutdown hook.
    OmbrixWeb* theWeb = nullptr;
    // The instance that no user released to the end (one asked for without
    // AddRef) goes with the framework's shutdown.
    ShutdownRelease* webAtShutdown = nullptr;
    // Counts AddRef calls. GetInstance does not raise it, so code that must not create the client
    // by accident tests GetRefCount first, as the login window does.
    int userCount = 0;

    const char* const accessTokenPlaceholder = "{ACCESS TOKEN}";
    const char* const authCodePlaceholder = "{AUTH_CODE}";
    // The maker's home page, the link of a notification that names none.
    const char* const makerHomePage = "https://www.ombrix.com";

    bool IsAlive (const juce::WeakReference<juce::Component>& owner)
    {
        return owner.get() != nullptr;
    }
}

//==============================================================================
OmbrixWeb::OmbrixWeb()
    : juce::Thread ("Internet Monitor"),
      productionBaseURL (WebConfiguration::ProductionURL()),
      stagingBaseURL (WebConfiguration::StagingURL())
{
    // The transfer layer opens as many connections per server as it is asked
    // for, so nothing needs raising here.
    loggedIn = false;
    addActionListener (&catalog);
    catalog.SetPageSource (this);
    catalog.SetDownloadQueue (this);
    catalog.askToDownloadUpdates = [this] (int updateCount)
    {
        // The cast gives null when the component is gone or cannot ask such a question; the
        // updates are then not offered.
        if (auto* asker = dynamic_cast<ModuleUpdateAsker*> (activeMainComponent.getComponent()))
            asker->AskToDownloadModuleUpdates (updateCount);
    };
    // Started last, because run begins at once and its handlers use the catalog connected above.
    startThread();
}

OmbrixWeb::~OmbrixWeb()
{
    // The worker ends on its own: the exchange in progress is cancelled, the
    // progress callbacks and the read loop see the request to exit, and the
    // time limits bound everything else. It is never killed, so the lock is
    // never left held.
    signalThreadShouldExit();
    // The exit request is already up at this point, so an exchange that ends here is not followed
    // by another pass. The notify below cuts short the wait at the end of run, and -1 waits for
    // the thread without a limit.
    cancelSlot.CancelAll();
    notify();
    waitForThreadToExit (-1);

    // Done after the worker has ended, so that no handler can add to the downloads while they are
    // being dropped.
    CancelDownloads (false);
    {
        // Files that arrived but were never handed over.
        const juce::ScopedLock sl (lock);
        for (auto& item : finishedItems)
            item.dataFile.deleteFile();
        finishedItems.clear();
    }
    catalog.SetPageSource (nullptr);
    catalog.SetDownloadQueue (nullptr);
    removeActionListener (&catalog);
    // A login window request may still be posted for the message thread; without this it could
    // arrive at a client that is being destroyed.
    cancelPendingUpdate();
    if (loginWindow != nullptr)
        removeActionListener (loginWindow.get());
    loginWindow.reset();
    publishDialog.reset();
}

OmbrixWeb* OmbrixWeb::GetInstance()
{
    if (theWeb == nullptr)
    {
        theWeb = new OmbrixWeb();
        webAtShutdown = new ShutdownRelease ([] {
            webAtShutdown = nullptr;
            userCount = 0;
            // The pointer is emptied before the delete runs, and the count is already zero, so
            // code called from the destructor finds no users.
            delete std::exchange (theWeb, nullptr);
        });
    }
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
        // Must be zero before the delete: the login window's destructor checks GetRefCount and
        // would otherwise call back into the client being destroyed. It also evens out a surplus
        // Release, which would leave the count at -1; deleting a null theWeb then does nothing.
        userCount = 0;
        delete theWeb;
        theWeb = nullptr;
        ShutdownRelease::Dismiss (webAtShutdown);
    }
}

int OmbrixWeb::GetRefCount()
{
    return userCount;
}

//==============================================================================
void OmbrixWeb::SetLoginInfo (const LoginInfo& info)
{
    const juce::ScopedLock sl (lock);
    loginInfo = info;
    // Kept apart from loginInfo.email, which ReadSharedLoginInfo may replace without touching this
    // one. The login window fills its e-mail box from here.
    accountEmail = info.email;
}

LoginInfo OmbrixWeb::GetLoginInfo() const
{
    const juce::ScopedLock sl (lock);
    return loginInfo;
}

juce::String OmbrixWeb::GetAccountEmail() const
{
    const juce::ScopedLock sl (lock);
    return accountEmail;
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

juce::String OmbrixWeb::GetProductionURL() const
{
    const juce::ScopedLock sl (lock);
    return productionBaseURL;
}

void OmbrixWeb::SetBaseURLs (const juce::String& production, const juce::String& staging)
{
    const juce::ScopedLock sl (lock);
    // BuildURL joins the base to paths that begin with a slash, so slashes at the end are cut here
    // to avoid a double one.
    productionBaseURL = production.trimCharactersAtEnd ("/");
    stagingBaseURL = staging.trimCharactersAtEnd ("/");
}

bool OmbrixWeb::IsServiceSiteAddress (const juce::String& address) const
{
    const juce::ScopedLock sl (lock);
    // Both sites are accepted whichever server is in use, because the password reset link points
    // to production even while the test server is selected.
    return ServiceAddress::IsOnServiceSite (address, { productionBaseURL, stagingBaseURL });
}

bool OmbrixWeb::OpenServicePage (const juce::String& address) const
{
    if (! IsServiceSiteAddress (address))
    {
        LogLine ("Not opening " + ServiceAddress::SiteOf (address) + ": not a page of the web service");
        return false;
    }
    if (! BrowserSeam::Open (address))
    {
        LogLine ("No web browser could be started to open " + address);
        return false;
    }
    return true;
}

void OmbrixWeb::SetLimits (const TWebLimits& newLimits)
{
    const juce::ScopedLock sl (lock);
    limits = newLimits;
}

TWebLimits OmbrixWeb::GetLimits() const
{
    const juce::ScopedLock sl (lock);
    return limits;
}

void OmbrixWeb::SetClientCredentials (const juce::String& secret, const juce::String& basic, const juce::String& id)
{
    const juce::ScopedLock sl (lock);
    clientSecret = secret;
    basicCredential = basic;
    clientId = id;
}

void OmbrixWeb::SetMediaDownloadsEnabled (bool enabled)
{
    const juce::ScopedLock sl (lock);
    mediaDownloadsEnabled = enabled;
}

void OmbrixWeb::SetRatingsEnabled (bool enabled)
{
    const juce::ScopedLock sl (lock);
    ratingsEnabled = enabled;
}

bool OmbrixWeb::IsLoggedIn() const { const juce::ScopedLock sl (lock); return loggedIn; }
bool OmbrixWeb::IsTokenVerified() const { const juce::ScopedLock sl (lock); return tokenVerified; }
bool OmbrixWeb::IsLoggingIn() const { const juce::ScopedLock sl (lock); return loginInProgress; }
int OmbrixWeb::GetLoginServiceFailure() const { const juce::ScopedLock sl (lock); return loginServiceFailure; }
bool OmbrixWeb::IsLoginWindowRequested() const { const juce::ScopedLock sl (lock); return loginWindowRequested; }
void OmbrixWeb::ClearLoginWindowRequest() { const juce::ScopedLock sl (lock); loginWindowRequested = false; }

juce::StringArray OmbrixWeb::GetActionList() const
{
    const juce::ScopedLock sl (lock);
    return actionList;
}

//==============================================================================
juce::String OmbrixWeb::FormHeaders() const
{
    const juce::ScopedLock sl (lock);
    const juce::String set = "Accept: application/json\r\n"
                             "Content-Type: multipart/form-data; boundary=\"" + boundary + "\"\r\n"
                             "Authorization: Basic " + juce::String (authCodePlaceholder) + "\r\n"
                             "Cache-Control: no-cache\r\n";
    // The credential is copied into the text when a request is filled, so a later
    // SetClientCredentials does not alter a block that has already been built.
    return set.replace (authCodePlaceholder, basicCredential);
}

juce::String OmbrixWeb::JsonHeaders() const
{
    const juce::ScopedLock sl (lock);
    const juce::String set = "Authorization: Bearer " + juce::String (accessTokenPlaceholder) + "\r\n"
                             "Content-Type: application/json\r\n"
                             "Accept: application/json\r\n";
    // The block holds the token as it was when the request was filled. A queued request therefore
    // keeps its old token after a new log-in, until it is filled again.
    return set.replace (accessTokenPlaceholder, loginInfo.accessToken);
}

juce::String OmbrixWeb::GetHeaders() const
{
    const juce::ScopedLock sl (lock);
    const juce::String set = "Accept: application/json\r\n"
                             "Authorization: Bearer " + juce::String (accessTokenPlaceholder) + "\r\n";
    return set.replace (accessTokenPlaceholder, loginInfo.accessToken);
}

juce::String OmbrixWeb::AddMultipartField (const juce::String& name, const juce::String& value) const
{
    return MultipartBody::Field (boundary, name, value);
}

juce::String OmbrixWeb::BuildURL (const juce::String& path) const
{
    // The lock is re-entrant, so this may be called with the lock already held, as LogIn does.
    return GetBaseURL() + path;
}

//==============================================================================
WebAnswer OmbrixWeb::PerformRequest (const juce::URL& url, bool usePostData, bool (*progress) (void*, int, int),
                                     void* context, const juce::String& extraHeaders, const juce::String& requestName,
                                     int timeLimitMs)
{
    WebHttp::Progress progressFunction;
    // Wraps the plain function pointer and its context into the callable the transfer layer takes;
    // without a pointer the callable stays empty.
    if (progress != nullptr)
        progressFunction = [progress, context] (int sent, int total) { return progress (context, sent, total); };
    auto exchangeLimits = GetLimits();
    // A request can shorten the general limit but not extend it: with a general limit of 30000 ms,
    // a request limit of 10000 gives 10000 and one of 60000 gives 30000. Zero keeps the general
    // limit.
    if (timeLimitMs > 0)
        exchangeLimits.timeLimitMs = juce::jmin (exchangeLimits.timeLimitMs, timeLimitMs);
    // The destructor can stop the exchange in two ways: through the exit check in the lambda and
    // through cancelSlot.
    return WebHttp::Perform (url, usePostData, extraHeaders, progressFunction,
                             [this] { return ! threadShouldExit(); }, exchangeLimits, requestName, &cancelSlot);
}

bool OmbrixWeb::ContinueWhileRunning (void* context, int, int)
{
    // The context must be the OmbrixWeb itself, which is what SendRecord passes when it gets no
    // context of its own.
    return context != nullptr && ! static_cast<OmbrixWeb*> (context)->threadShouldExit();
}

// Sends one queued record and blocks until the exchange is over. The caller must hold the lock
// exactly once: the unlock below releases a single level, so a deeper hold would keep other
// threads out for the whole transfer. Since the lock is given up in between, the caller must not
// rely on shared state it read before the call.
OmbrixWeb::TSend OmbrixWeb::SendRecord (WebRequest& record, const juce::String& requestName,
                                        bool (*progress) (void*, int, int), void* progressContext)
{
    // Set before the lock is released. If it were set afterwards, it would overwrite the queued
    // state of a request filled in the meantime.
    record.state = WebRequest::awaiting;
    record.answer.reset();
    // Copied because the record may be refilled while the lock is released, and the exchange must
    // go on with the values it started with.
    const auto url = record.url;
    const auto post = record.usePostData;
    const auto headers = record.headerBlock;
    const auto generation = record.generation;
    const auto timeLimitMs = record.timeLimitMs;

    WebAnswer answer;
    {
        const juce::ScopedUnlock unlocked (lock);
        answer = PerformRequest (url, post, progress, progressContext != nullptr ? progressContext : this, headers, requestName,
                                 timeLimitMs);
    }

    // Filled anew while this one was on its way: the new request stays
    // queued, and this answer belongs to nobody.
    if (record.generation != generation)
        return TSend::superseded;

    // Stored even when the connection failed, since the handlers log the status and headers in
    // that case too.
    record.statusCode = answer.statusCode;
    record.responseHeaders = answer.headers;
    if (! answer.connected)
    {
        // A failed request is given up, not repeated; it has to be filled again to be sent.
        record.state = WebRequest::idle;
        return TSend::failed;
    }
    record.answer = std::make_unique<WebAnswer> (std::move (answer));
    return TSend::sent;
}

bool OmbrixWeb::HasAnswer (const WebRequest& record) const
{
    // Reads fields that SendRecord and Refill change, so the caller holds the lock.
    return record.state == WebRequest::awaiting && record.answer != nullptr && record.statusCode != 0;
}

//==============================================================================
juce::WeakReference<juce::Component> OmbrixWeb::ResolveOwner (juce::WeakReference<juce::Component> owner)
{
    const juce::ScopedLock sl (lock);
    // A live owner replaces the stored one; a dead or empty one leaves it alone. The result is the
    // last live owner given, which may itself have been deleted since, so callers test it with
    // IsAlive.
    if (IsAlive (owner))
        storedOwner = owner;
    return storedOwner;
}

// Asks the message thread for the login window, once until it is shown. The
// window also comes without a live owner: it then opens over the main window.
void OmbrixWeb::AskForLoginWindow (juce::WeakReference<juce::Component> owner)
{
    const juce::ScopedLock sl (lock);
    // Several requests refused in a row lead to one window. The flag falls once handleAsyncUpdate
    // has dealt with the request, or earlier if a log-in succeeds.
    if (loginWindowRequested)
        return;
    loginWindowRequested = true;
    loginRequest.owner = owner;
    LogLine ("OmbrixWeb - login window requested");
    triggerAsyncUpdate();
}

// Builds a new action list, dropping what an earlier call left, and then picks a way in. A token
// is checked or used directly; a stored e-mail and password log in without a window; otherwise the
// login window is requested, provided an owner is alive.
void OmbrixWeb::Start (juce::WeakReference<juce::Component> owner, bool forceCatalog, bool verifyToken)
{
    LogLine ("OmbrixWeb::Start - enter");
    const juce::ScopedLock sl (lock);
    const auto resolved = ResolveOwner (owner);

    const bool machineLevel = SharedLoginFile::HasMachineLevelFile();
    // The machine-level file overrides the login held in memory, and the list is then limited to
    // the account request.
    if (machineLevel)
        ReadSharedLoginInfo();

    actionList.clearQuick();
    actionList.add ("getUserInfo");
    if (! machineLevel)
    {
        // With an empty catalog or forceCatalog, the list becomes getUserInfo,
        // getCatalogAndUserProductAtSameTime, getReviews, getNotifications. With a filled catalog
        // it is getUserInfo, getUserProducts, getNotifications.
        if (catalog.GetNumProducts() == 0 || forceCatalog)
            actionList.addArray ({ "getCatalogAndUserProductAtSameTime", "getReviews" });
        else
            actionList.add ("getUserProducts");
        actionList.add ("getNotifications");
    }

    if (loginInfo.accessToken.isNotEmpty())
    {
        LogLine ("Logged in as " + loginInfo.email);
        // The check does not lose the list: Thread_Handle_TokenCheck calls DoNextAction once the
        // service has answered and the token is accepted.
        if (verifyToken && ! tokenVerified)
            VerifyAccessToken();
        else
            DoNextAction();
    }
    else
    {
        // The file is consulted only when memory holds no e-mail, so credentials set through
        // SetLoginInfo are not replaced here.
        if (loginInfo.email.isEmpty())
            ReadSharedLoginInfo();
        if (loginInfo.email.isNotEmpty() && loginInfo.password.isNotEmpty())
            LogIn (resolved, loginInfo.email, loginInfo.password);
        else if (IsAlive (resolved))
            AskForLoginWindow (resolved);
    }
    LogLine ("OmbrixWeb::Start - exit");
}

void OmbrixWeb::DoNextAction()
{
    const juce::ScopedLock sl (lock);
    // Without a token none of the actions can be carried out. The list is left as it is, and the
    // Start that follows a successful log-in builds it anew.
    if (loginInfo.accessToken.isEmpty())
    {
        RequestRelogin (storedOwner);
        return;
    }
    if (actionList.isEmpty())
        return;

    LogLine ("Actions remaining => " + actionList.joinIntoString (","));
    const auto action = actionList[0];
    // Taken off before its request is made, so the DoNextAction that follows the answer finds the
    // next entry and not this one again.
    actionList.remove (0);

    if (action == "getUserInfo")
        RequestUserInfo (storedOwner);
    else if (action == "getCatalogAndUserProductAtSameTime")
    {
        // The catalog and the library each advance the list once they are done.
        RequestCatalog (storedOwner);
        RequestUserProducts (storedOwner);
    }
    else if (action == "getCatalog")
        RequestCatalog (storedOwner);
    else if (action == "getUserProducts")
        RequestUserProducts (storedOwner);
    else if (action == "getReviews")
        RequestLatestRatings();
    else if (action == "getNotifications")
        RequestNotifications();
}

void OmbrixWeb::RequestRelogin (juce::WeakReference<juce::Component> owner)
{
    const juce::ScopedLock sl (lock);
    // Only the token is dropped. The e-mail and password stay in loginInfo, where a later Start
    // can use them to log in without the window.
    loginInfo.accessToken.clear();
    loggedIn = false;
    tokenVerified = false;
    AskForLoginWindow (ResolveOwner (owner));
}

void OmbrixWeb::handleAsyncUpdate()
{
    juce::WeakReference<juce::Component> owner;
    {
        const juce::ScopedLock sl (lock);
        // A log-in that succeeded after the request was posted has lowered the flag, and the
        // window is no longer wanted.
        if (! loginWindowRequested)
            return;
        // The owner may have been deleted between the request and this call, in which case the
        // last known owner takes its place.
        if (IsAlive (loginRequest.owner))
            storedOwner = loginRequest.owner;
        else
            loginRequest.owner = storedOwner;
        owner = loginRequest.owner;
    }
    // Called without the lock, so the worker is not held up while the window is built and shown.
    ShowLoginWindow (owner, false);
    const juce::ScopedLock sl (lock);
    // Lowered after the window is up; requests that arrive while it opens are absorbed by the
    // flag.
    loginWindowRequested = false;
}

bool OmbrixWeb::IsLoginWindowShowing() const
{
    JUCE_ASSERT_MESSAGE_THREAD
    return loginWindow != nullptr && loginWindow->IsShowing();
}

void OmbrixWeb::ShowLoginWindow (juce::WeakReference<juce::Component> owner, bool force)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (IsLoginWindowShowing())
        return;
    // One window serves all showings and is kept after it closes, so its Show has to reset
    // whatever the last use left behind.
    if (loginWindow == nullptr)
        loginWindow = std::make_unique<LoginWindow>();
    {
        const juce::ScopedLock sl (lock);
        // Unless forced, a client that is already logged in gets no window.
        if (! force && loggedIn)
            return;
        // LogIn turns back while loggedIn is set, so with a forced window the user's new
        // credentials would not be sent without this.
        loggedIn = false;
        loginRequest.owner = owner;
    }
    loginWindow->Show (owner.get());
}

//==============================================================================
void OmbrixWeb::LogIn (juce::WeakReference<juce::Component> owner, const juce::String& email, const juce::String& password)
{
    const juce::ScopedLock sl (lock);
    // One log-in at a time: a second call must not replace the pending credentials of the one on
    // its way.
    if (loggedIn || loginInProgress)
        return;

    const auto resolved = ResolveOwner (owner);
    loginRequest.owner = resolved;
    if (IsAlive (resolved) && (email.isEmpty() || password.isEmpty()))
    {
        // The window may be touched on the message thread alone, so a call from the worker, for
        // example through Start, takes the asynchronous route.
        if (juce::MessageManager::getInstance()->isThisTheMessageThread())
            ShowLoginWindow (resolved, false);
        else
            AskForLoginWindow (resolved);
        return;
    }

    LogLine ("Log In : " + email);

    // Names and values are matched by position, so a field added to one array needs its value at
    // the same index in the other.
    const juce::StringArray names { "username", "password", "machine_name", "grant_type", "client_secret", "client_id", "scope" };
    const juce::StringArray values { email, password, GetCleanComputerName(), "password", clientSecret, clientId, "*" };

    // A value that could end its part or name the boundary would let the
    // typed text add or replace form fields: nothing is sent.
    for (int i = 0; i < names.size(); ++i)
        if (! MultipartBody::IsSafeValue (boundary, values[i]))
        {
            LogLine ("Log In refused: the field \"" + names[i] + "\" holds a line break or the form boundary");
            // Sent directly and not through statusQueue, because this method also runs on the
            // message thread while that queue belongs to the worker.
            sendActionMessage (WS_LOGIN_FAILED);
            return;
        }

    // Raised only after the checks that can return early; otherwise a refused attempt would block
    // the later ones.
    loginInProgress = true;
    loginServiceFailure = 0;
    // Held apart from loginInfo until the service grants a token, so a failed attempt leaves the
    // stored credentials as they were.
    pendingEmail = email;
    pendingPassword = password;

    auto body = MultipartBody::Opening (boundary);
    for (int i = 0; i < names.size(); ++i)
        body << AddMultipartField (names[i], values[i]);

    // This only queues the request. The worker sends it when Thread_Handle_Login next has its
    // turn.
    loginRequest.Refill (juce::URL (BuildURL ("/oauth/token")).withPOSTData (body), true, FormHeaders());
    // Still under the lock, so the worker cannot pick up the new request before its limit is set.
    loginRequest.timeLimitMs = limits.loginTimeLimitMs;
}

// Asks the service whether the stored token still holds. The token travels in the header block;
// the body carries just the computer name, quoted as JSON text.
void OmbrixWeb::VerifyAccessToken()
{
    LogLine ("OmbrixWeb::VerifyAccessToken");
    const juce::ScopedLock sl (lock);
    loginServiceFailure = 0;
    tokenCheckRequest.owner = storedOwner;
    const auto body = "{\"machine_name\": " + WebJsonText::Quoted (GetCleanComputerName()) + "}";
    tokenCheckRequest.Refill (juce::URL (BuildURL ("/api/oauth/token/check")).withPOSTData (body), true, JsonHeaders());
}

// Takes the log-in through its stages on the worker: a queued record is sent, and an awaiting one
// is judged when its answer is there. Of the outcomes of an answer, success starts the action
// list, while an unreadable answer, a failing service and refused credentials each queue their own
// message.
void OmbrixWeb::Thread_Handle_Login()
{
    const juce::ScopedLock sl (lock);
    auto& record = loginRequest;
    if (record.state == WebRequest::idle)
        return;

    if (record.state == WebRequest::queued)
    {
        switch (SendRecord (record, "Login"))
        {
            // The refilled record is still queued and goes out in the next pass, so
            // loginInProgress stays up for it.
            case TSend::superseded: return;
            case TSend::failed:
                loginInProgress = false;
                // loginServiceFailure is still zero from LogIn, which is how the login window
                // tells a missing connection from a service that answered with a failure. Both
                // send this same message.
                statusQueue.add (WS_NO_INTERNET);
                LogLine ("Login err status code: " + juce::String (record.statusCode));
                LogLine ("Login Check err response headers: " + WebHttp::DescribeHeaders (record.responseHeaders));
                return;
            case TSend::sent:
                statusQueue.add (WS_LOGGING_IN);
                return;
        }
    }

    if (! HasAnswer (record))
        return;

    LogLine ("Login Status Code = " + juce::String (record.statusCode));
    bool unreadable = false;
    if (record.statusCode == 200)
    {
        auto accessToken = WebAccount::ParseAccessToken (WebAccount::ParseJson (record.answer->BodyText()));
        if (! WebAccount::IsHeaderSafe (accessToken))
        {
            // The token goes into the Authorization header of every later
            // request: a line break in it would add headers of its own.
            LogLine ("Login answer refused: the access token holds control characters");
            accessToken.clear();
        }
        // An unusable answer stores an empty token, so an older one does not survive a log-in that
        // failed in this way.
        loginInfo.accessToken = accessToken;
        if (loginInfo.accessToken.isNotEmpty())
        {
            loginInfo.email = pendingEmail;
            loginInfo.password = pendingPassword;
            accountEmail = pendingEmail;
            loggedIn = true;
            tokenVerified = true;
            // Cancels a window request that has not been carried out yet; handleAsyncUpdate checks
            // this flag first.
            loginWindowRequested = false;
            WriteSharedLoginInfo();
        }
        // Status 200 without a usable token counts as unreadable, not as a refusal.
        unreadable = ! loggedIn;
    }

    if (loggedIn)
    {
        catalog.SetCacheReadBlocked (false);
        // The module list and the downloads belong to the account that fetched them. Logging in
        // again with the same e-mail keeps both; a different e-mail drops them before the new
        // address is recorded.
        if (catalog.GetCatalogEmail() != loginInfo.email)
        {
            LogLine ("New Login - cleared catalog of modules");
            catalog.ClearProductsOfType ("modules");
            CancelDownloads (false);
            catalog.SetCatalogEmail (loginInfo.email);
        }
        statusQueue.add (WS_LOGGED_IN);
        LogLine ("Logged in: User " + loginInfo.email + " logged in!");
        record.Finish();
        loginInProgress = false;
        // The catalog is fetched anew, and verifyToken is false because the service has only just
        // issued the token.
        Start (record.owner, true, false);
        return;
    }

    if (unreadable)
    {
        // The service took the request; its answer is what failed, so the
        // stored credentials stay and the author is not sent to retype them.
        LogLine ("FAIL Login for User " + pendingEmail + ": the service's answer could not be read");
        statusQueue.add (WS_ANSWER_UNREADABLE);
    }
    else if (! WebAccount::RefusesCredentials (record.statusCode))
    {
        // No log-in at the address, a failing service or redirects without
        // end say nothing of the credentials: they stay, and the author
        // hears that the service could not answer, with its status.
        loginServiceFailure = record.statusCode;
        LogLine ("FAIL Login for User " + pendingEmail + ": " + WebAccount::DescribeServiceFailure (record.statusCode));
        statusQueue.add (WS_NO_INTERNET);
    }
    else
    {
        // Of the log-in outcomes, only a refusal of the credentials deletes the shared login file.
        SharedLoginFile::Delete();
        LogLine ("FAIL Login for User " + pendingEmail + " due to : " + WebHttp::JoinHeaderValues (record.responseHeaders));
        statusQueue.add (WS_LOGIN_FAILED);
    }
    record.Finish();
    loginInProgress = false;
}

// Judges the stored token by the status alone: 200 confirms it, 401 rejects it, and other answers
// let the client go on with it. Except after a rejection, the waiting action list is resumed.
void OmbrixWeb::Thread_Handle_TokenCheck()
{
    const juce::ScopedLock sl (lock);
    auto& record = tokenCheckRequest;
    if (record.state == WebRequest::idle)
        return;

    if (record.state == WebRequest::queued)
    {
        switch (SendRecord (record, "Token Check"))
        {
            case TSend::superseded: return;
            case TSend::failed:
                // Without a connection nothing is known about the token, so it is kept, stays
                // unverified, and the action list does not move.
                statusQueue.add (WS_NO_INTERNET);
                LogLine ("Token Check err status code: " + juce::String (record.statusCode));
                LogLine ("Token Check err response headers: " + WebHttp::DescribeHeaders (record.responseHeaders));
                return;
            case TSend::sent:
                statusQueue.add (WS_VERIFYING_LOGIN);
                return;
        }
    }

    if (! HasAnswer (record))
        return;

    LogLine ("Check Token Status Code = " + juce::String (record.statusCode));
    const auto status = record.statusCode;
    record.Finish();
    if (status == 200)
    {
        loggedIn = true;
        tokenVerified = true;
        catalog.SetCacheReadBlocked (false);
        catalog.SetCatalogEmail (loginInfo.email);
        statusQueue.add (WS_LOGGED_IN_VIA_TOKEN_CHECK);
        WriteSharedLoginInfo();
        LogLine ("Verified login for : User " + loginInfo.email + " logged in!");
        DoNextAction();
    }
    else if (status == 401)
    {
        // The modules on hand were fetched under a login that no longer holds. They are cleared,
        // and reading them back from the cache stays blocked until a log-in or a later token check
        // lifts it.
        catalog.SetCacheReadBlocked (true);
        catalog.ClearProductsOfType ("modules");
        catalog.SetCatalogEmail ({});
        LogLine ("FAIL to verify Login for User " + loginInfo.email + " due to : "
                 + WebHttp::JoinHeaderValues (record.responseHeaders));
        statusQueue.add (WS_LOGIN_FAILED);
        // Clears the token and the login flags and asks for the window; the stored e-mail was
        // needed for the log line above and is not cleared.
        RequestRelogin (record.owner);
        SharedLoginFile::Delete();
    }
    else
    {
        // A server that does not know this check may answer 404, for example, and the token is
        // then taken as good. If it is refused after all, the account request that follows gets a
        // 401 and asks for a new log-in.
        loggedIn = true;
        tokenVerified = true;
        catalog.SetCacheReadBlocked (false);
        LogLine ("Going to next action...b/c we are on an old server.");
        DoNextAction();
    }
}

//==============================================================================
void OmbrixWeb::ReadSharedLoginInfo()
{
    const auto contents = SharedLoginFile::Read();
    if (! contents.found)
        return;
    const juce::ScopedLock sl (lock);
    loginInfo.email = contents.email;
    loginInfo.password = contents.password;
    // A file without a token leaves the token in memory alone, while the e-mail and password are
    // replaced in either case.
    if (contents.hasToken)
        loginInfo.accessToken = contents.accessToken;
}

void OmbrixWeb::WriteSharedLoginInfo()
{
    const juce::ScopedLock sl (lock);
    // The access token is not passed on for writing, just the e-mail and password.
    SharedLoginFile::Write (loginInfo.email, loginInfo.password);
}

//==============================================================================
void OmbrixWeb::RequestUserInfo (juce::WeakReference<juce::Component> owner)
{
    const auto resolved = ResolveOwner (owner);
    {
        const juce::ScopedLock sl (lock);
        // SetShowNotifications uses this same record, so a request still under way is left to
        // finish and this call does nothing.
        if (loginInfo.accessToken.isEmpty() || userInfoRequest.state != WebRequest::idle)
            return;
        userInfoRequest.owner = resolved;
        userInfoRequest.Refill (juce::URL (BuildURL ("/api/me")), false, JsonHeaders());
    }
    // The framework posts action messages to its listeners, so none of them runs inside this call,
    // even when the caller still holds the lock.
    sendActionMessage (WS_REFRESHING_FROM_SERVER);
}

// Handles the answers of both RequestUserInfo and SetShowNotifications, which share one record. An
// account that was read moves the action list on; a failed connection or a status other than 200
// or 401 leaves the list where it stands.
void OmbrixWeb::Thread_Handle_GetUserInfo()
{
    const juce::ScopedLock sl (lock);
    auto& record = userInfoRequest;
    if (record.state == WebRequest::idle)
        return;

    if (record.state == WebRequest::queued)
    {
        LogLine ("Get User Info => " + record.url.toString (! record.usePostData));
        if (SendRecord (record, "Get User Info") == TSend::failed)
            LogLine ("Bad request for Get User Info -> Possibly bad access token or no internet");
        // Whatever the sending gave, the pass ends here for this record; an answer is read the
        // next time round.
        return;
    }

    if (! HasAnswer (record))
        return;

    const auto status = record.statusCode;
    const auto text = record.answer->BodyText();
    record.Finish();
    LogLine ("Get User info Status Code = " + juce::String (status));
    // The account answer holds the user's e-mail address and name: the log
    // keeps its size and, once read, its ids only.
    LogLine ("Get User Info answer: " + juce::String (text.getNumBytesAsUTF8()) + " bytes");

    if (status == 200)
    {
        const auto answer = WebAccount::ParseJson (text);
        // The text must be JSON with an object under "data"; an empty text, a web page or a list
        // there fails this test.
        if (answer.getProperty ("data", {}).getDynamicObject() == nullptr)
        {
            // Not an account answer (a proxy's page, a damaged text): the
            // account stays as it was and the list stops, as on an error,
            // and the author is told.
            LogLine ("Get User Info answer holds no account");
            statusQueue.add (WS_ANSWER_UNREADABLE);
            return;
        }
        userInfo = WebAccount::ParseUserInfo (answer);
        // The id is text from the service, so it is checked before it reaches the log: one of 41
        // characters, or one with control characters, is logged as "(not an id)". The stored id is
        // not changed.
        const auto shownId = userInfo.id.length() <= 40 && WebAccount::IsHeaderSafe (userInfo.id)
                                 ? userInfo.id : juce::String ("(not an id)");
        LogLine ("Get User Info account id " + shownId + ", " + juce::String (userInfo.roles.size()) + " roles, "
                 + juce::String (userInfo.manufacturers.size()) + " manufacturers");
        statusQueue.add (WS_GOT_USER_INFO);
        DoNextAction();
    }
    else if (status == 401)
    {
        RequestRelogin (record.owner);
    }
}

WebUserInfo OmbrixWeb::GetUserInfo() const
{
    const juce::ScopedLock sl (lock);
    return userInfo;
}

// Finds the first manufacturer whose name matches exactly, including upper and lower case. When it
// returns false, out is left untouched.
bool OmbrixWeb::FindManufacturer (const juce::String& name, ManufacturerInfo& out) const
{
    const juce::ScopedLock sl (lock);
    if (! userInfo.bLoggedIn)
        return false;
    for (auto& maker : userInfo.manufacturers)
        if (maker.name == name)
        {
            out = maker;
            return true;
        }
    return false;
}

void OmbrixWeb::SetShowNotifications (bool show)
{
    const juce::ScopedLock sl (lock);
    // A value the account already has needs no request.
    if (show == userInfo.bAllowNotifications)
        return;
    LogLine ("Update Show Notifications to -> " + juce::String (show ? 1 : 0));
    // While the shared record is busy the change is not kept for later; the caller has to ask
    // again.
    if (loginInfo.accessToken.isEmpty() || userInfoRequest.state != WebRequest::idle)
        return;
    userInfoRequest.owner = storedOwner;
    const juce::String body = juce::String ("{\"notifications\": ") + (show ? "true" : "false") + "}";
    // bAllowNotifications is not changed here. The answer goes through Thread_Handle_GetUserInfo,
    // which replaces the whole of userInfo.
    userInfoRequest.Refill (juce::URL (BuildURL ("/api/me/settings")).withPOSTData (body), true, JsonHeaders());
}

//==============================================================================
void OmbrixWeb::RequestNotifications()
{
    // Matches Start, which leaves notifications off the list when a machine-level file exists.
    if (SharedLoginFile::HasMachineLevelFile())
        return;
    const juce::ScopedLock sl (lock);
    if (loginInfo.accessToken.isEmpty())
        return;
    notificationsRequest.owner = storedOwner;
    notificationsRequest.Refill (juce::URL (BuildURL ("/api/notifications?has_read=false")), false, JsonHeaders());
}

// Removes the notification from the local list at once and then tells the service, without waiting
// for its answer. An unknown id changes nothing and sends nothing.
void OmbrixWeb::MarkNotificationRead (const juce::String& notificationId)
{
    const juce::ScopedLock sl (lock);
    int index = -1;
    for (int i = 0; i < notifications.size() && index < 0; ++i)
        if (notifications.getReference (i).id == notificationId)
            index = i;
    if (index < 0)
        return;
    notifications.remove (index);
    if (loginInfo.accessToken.isEmpty())
        return;
    markReadRequest.owner = storedOwner;
    // The id is escaped so that it stays a single part of the path: "a/b" is sent as "a%2Fb".
    markReadRequest.Refill (juce::URL (BuildURL ("/api/notifications/" + juce::URL::addEscapeChars (notificationId, true) + "/read")),
                            true, JsonHeaders());
}

juce::Array<WebNotification> OmbrixWeb::GetNotifications() const
{
    const juce::ScopedLock sl (lock);
    return notifications;
}

void OmbrixWeb::Thread_Handle_Notifications()
{
    // One row for each of the two requests, which pass through the same steps and differ in their
    // log texts and in whether the answer is parsed. The row for marking as read comes first, so
    // when both are queued the service is told of the read one before the unread list is fetched.
    struct TKind { WebRequest* record; const char* name; const char* requestLine; const char* failureLine; const char* resultLine; bool parse; };
    const TKind kinds[] =
    {
        { &markReadRequest, "Seen Notification", "Seen Notification API => ",
          "Bad request for seenNotificationRequest Thread_Handle_Notifications -> Possibly bad access token or no internet",
          "RequestSeen Notification API Result Code = ", false },
        { &notificationsRequest, "Get Notifications", "Get Notifications API => ",
          "Bad request for getNotificationsRequest Thread_Handle_Notifications -> Possibly bad access token or no internet",
          "Get Notifications API Result Code = ", true },
    };

    const juce::ScopedLock sl (lock);
    for (auto& kind : kinds)
    {
        auto& record = *kind.record;
        // Goes on to the next row instead of returning, so an idle or waiting record does not hold
        // up the other one.
        if (record.state == WebRequest::idle)
            continue;
        if (record.state == WebRequest::queued)
        {
            LogLine (kind.requestLine + record.url.toString (! record.usePostData));
            if (SendRecord (record, kind.name) == TSend::failed)
                LogLine (kind.failureLine);
            continue;
        }
        if (! HasAnswer (record))
            continue;

        LogLine (kind.resultLine + juce::String (record.statusCode));
        const auto status = record.statusCode;
        const auto text = record.answer->BodyText();
        record.Finish();
        // Either request can find the token refused. Other failures are only logged, and an empty
        // list is not announced.
        if (status == 401)
            RequestRelogin (record.owner);
        else if (status == 200 && kind.parse
                 && WebAccount::ParseNotifications (WebAccount::ParseJson (text), makerHomePage, notifications)
                 && ! notifications.isEmpty())
            sendActionMessage (WS_NOTIFICATIONS_RECEIVED);
    }
}

//==============================================================================
void OmbrixWeb::BroadcastStatusQueue()
{
    // Walks the queue without the lock, relying on the worker's handlers being the ones that fill
    // it. Code on another thread should send its message directly, as LogIn does.
    for (auto& name : statusQueue)
        sendActionMessage (name);
    statusQueue.clear();
}

void OmbrixWeb::run()
{
    // The handlers take turns on this one thread, and an exchange blocks it until it ends, so a
    // slow transfer delays all the others.
    while (! threadShouldExit())
    {
        // Log-in and token check come first so that their results are used in the same pass. For
        // example, a granted token leads through Start and DoNextAction to a queued account
        // request, which Thread_Handle_GetUserInfo sends further down.
        Thread_Handle_Login();
        Thread_Handle_TokenCheck();
        Thread_Handle_PrepareModules();
        Thread_Handle_UpdateCatalog();
        Thread_Handle_GetUserProducts();
        Thread_Handle_DownloadImage();
        Thread_Handle_DownloadSound();
        Thread_Handle_DownloadProduct();
        Thread_Handle_GetUserInfo();
        Thread_Handle_Publish();
        Thread_Handle_Review_Request();
        Thread_Handle_AddReview();
        Thread_Handle_GetLatestReviews();
        Thread_Handle_Notifications();
        // The files finished in this pass are handed over before its names
        // go out, so a listener hears of an installed file before the
        // "done" of the same pass.
        const bool handedProduct = ProcessDownloadQueue();
        BroadcastStatusQueue();
        // A pass that handed a product over goes on at once: the next one
        // is often waiting.
        if (! handedProduct)
            wait (50);
    }
}
