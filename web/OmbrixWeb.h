#pragma once

#include "web/LoginInfo.h"
#include "web/OmbrixWebDownloads.h"
#include "web/WebStatusStrip.h"
#include "web/catalog/Catalog.h"
#include "web/client/PublishInfo.h"
#include "web/client/WebAccount.h"
#include "web/client/WebHttp.h"
#include "web/client/WebRequest.h"
#include "web/client/WebReviews.h"
#include "web/client/WebStatusNames.h"
#include "host/ui/SafeDialog.h"
#include <atomic>

class LoginWindow;
class PublishDialog;

// A host main component that asks the user about module updates through its
// own message box (the answer comes back to it). Message thread.
class ModuleUpdateAsker
{
public:
    virtual ~ModuleUpdateAsker() = default;
    virtual void AskToDownloadModuleUpdates (int updateCount) = 0;
};

// The process-wide client of the maker's web service. Request functions fill
// a record under the object lock on the message thread; the worker thread
// "Internet Monitor" sends each queued record on its next pass (outside the
// lock), handles the answer on a later one and collects web-status names,
// which it broadcasts at the end of the pass: listeners receive them on the
// message thread, in order.
class OmbrixWeb : public juce::ActionBroadcaster,
                  public juce::Thread,
                  public SafeDialogListener,
                  public juce::AsyncUpdater,
                  public WebDownloadState,
                  private CatalogPageSource,
                  private CatalogDownloadQueue
{
public:
    // The client, created on first use; never null. Message thread.
    static OmbrixWeb* GetInstance();

    // Users of the client: Release deletes it when the count drops to 0 or
    // below, and clears the process-wide pointer. Message thread.
    static void AddRef();
    static void Release();
    static int GetRefCount();

    // The host main component that has the keyboard focus (not owned); none
    // in the designer and the test client. The catalog's update question
    // goes to it. Message thread.
    void SetActiveMainComponent (juce::Component* component) { activeMainComponent = component; }
    juce::Component* GetActiveMainComponent() const { return activeMainComponent.getComponent(); }

    // Copies the record and takes its e-mail as the account e-mail.
    void SetLoginInfo (const LoginInfo& info);
    LoginInfo GetLoginInfo() const;
    juce::String GetAccountEmail() const;

    void SetUseTestServer (bool useTestServer);
    bool GetUseTestServer() const;

    // The staging base address when the test-server flag is set, else the
    // production one (neither ends in a separator).
    juce::String GetBaseURL() const;
    juce::String GetProductionURL() const;

    // Replaces the two base addresses (defaults: the build settings or their
    // environment overrides). A trailing separator is dropped.
    void SetBaseURLs (const juce::String& production, const juce::String& staging);

    // Whether the address may be opened as a page of the configured service
    // (https, or loopback for tests, on one of the two base sites).
    bool IsServiceSiteAddress (const juce::String& address) const;
    // Opens the address in the browser when it passes that check; false (and
    // a log line) when it does not, or when no browser could be started.
    bool OpenServicePage (const juce::String& address) const;

    // The object lock. While a caller holds it the worker takes no request,
    // so several changes land in the same pass.
    juce::CriticalSection& GetLock() const noexcept { return lock; }

    // The time and size limits of every exchange (tests shorten them).
    void SetLimits (const TWebLimits& limits);
    TWebLimits GetLimits() const;

    // The program's registration with the service.
    void SetClientCredentials (const juce::String& clientSecret, const juce::String& basicCredential,
                               const juce::String& clientId);

    // Switches the starts of the later subsystems take off at start-up.
    void SetMediaDownloadsEnabled (bool enabled);
    void SetRatingsEnabled (bool enabled);

    //==============================================================================
    // Start-up: builds the action list and begins it with the token check, a
    // login with stored credentials, or the login window. Message thread (or
    // the worker, after a login).
    void Start (juce::WeakReference<juce::Component> owner, bool forceCatalog, bool verifyToken);
    // Takes the next start-up action off the list and starts its request.
    void DoNextAction();
    // Forgets the token and asks for the one login window over the owner.
    void RequestRelogin (juce::WeakReference<juce::Component> owner);
    juce::StringArray GetActionList() const;

    //==============================================================================
    // Login and token check.
    void LogIn (juce::WeakReference<juce::Component> owner, const juce::String& email, const juce::String& password);
    void VerifyAccessToken();
    // Shows the one login window over the owner (or the main window when the
    // owner is gone). Message thread.
    void ShowLoginWindow (juce::WeakReference<juce::Component> owner, bool force);
    LoginWindow* GetLoginWindow() const { return loginWindow.get(); }
    // Whether the login window is on screen now; the window object stays
    // once made, closed or not. Message thread.
    bool IsLoginWindowShowing() const;

    bool IsLoggedIn() const;
    bool IsTokenVerified() const;
    bool IsLoggingIn() const;
    // The status with which the service answered the last log-in without
    // answering the credentials (it could not be reached at its address, or
    // failed: WebAccount::RefusesCredentials is false); 0 when it answered
    // them, when no answer came, and while a log-in or token check is on its
    // way. Such a log-in is announced as "no_internet".
    int GetLoginServiceFailure() const;
    bool IsLoginWindowRequested() const;
    // Drops a pending login-window request: the host main component that
    // shows the window itself takes the request over.
    void ClearLoginWindowRequest();
    // Set when the user asks the library to fetch again (its refresh
    // button); the host main component reads and clears it.
    void SetRefreshRequested (bool requested) noexcept { refreshRequested = requested; }
    bool IsRefreshRequested() const noexcept { return refreshRequested; }

    // The shared login-info file.
    void ReadSharedLoginInfo();
    void WriteSharedLoginInfo();

    //==============================================================================
    // The account.
    void RequestUserInfo (juce::WeakReference<juce::Component> owner);
    WebUserInfo GetUserInfo() const;
    bool FindManufacturer (const juce::String& name, ManufacturerInfo& out) const;
    void SetShowNotifications (bool show);

    // ---- Catalog and library (web/OmbrixWebCatalog.cpp)
    // Queue the paged product listing and the user's library; nothing while
    // one runs, without a token or with a machine-level shared login.
    void RequestCatalog (juce::WeakReference<juce::Component> owner);
    void RequestUserProducts (juce::WeakReference<juce::Component> owner);
    // Asks the service to prepare the builds of these modules, in batches;
    // ids that are not letters, digits, "-" and "_" are logged and skipped.
    void PrepareModules (juce::StringArray productIDs);
    // The pages received so far (emptied), and whether the listing is
    // complete. Under the object lock.
    juce::Array<juce::var> TakeCatalogPages();
    bool IsCatalogComplete() const;
    juce::Array<juce::var> TakeUserProductPages();
    bool IsUserProductsComplete() const;
    // Where the SDK's API version sent with the listings comes from (the
    // controller gives the Java engine's; none: 0).
    void SetApiVersionSource (std::function<int()> source);
    static constexpr int prepareBatchSize = 250;

    // Notifications.
    void RequestNotifications();
    void MarkNotificationRead (const juce::String& notificationId);
    juce::Array<WebNotification> GetNotifications() const;

    // ---- Reviews and ratings (web/OmbrixWebReviews.cpp)
    // The ratings changed since the catalog's update date, for the catalog;
    // with the ratings switch off the action list goes on at once.
    void RequestLatestRatings();
    // True with the product's latest cached reviews (nothing sent) unless
    // forced; otherwise queues the request and returns false, and
    // "review_Product_" with the id announces the answer.
    bool RequestReviews (juce::String productId, WebProductReviews& result, bool forceRefresh);
    bool FindUserReview (juce::String productId, juce::String username, WebReview& result) const;
    // Posts the user's review; a forced fetch of the product's reviews follows.
    void PostReview (const juce::String& productId, const juce::String& title, const juce::String& comment, int rating);
    void ParseReviews (const juce::var& answer);
    // How many products' answers the review cache keeps, the newest.
    void SetReviewCacheLimit (int limit);
    int GetReviewCacheSize() const;
    // ---- Publishing (web/OmbrixWebPublish.cpp)
    // Shows the one publish dialog over the owner with the record, unless it
    // is already on screen (the record is then dropped). Message thread.
    void ShowPublishDialog (juce::WeakReference<juce::Component> owner, const PublishInfo& info);
    // Queues the four stages of a publication (the one in flight, if any, is
    // replaced). A record whose ids cannot be sent ends at once with
    // "publish_failed". Message thread.
    void PublishModule (juce::WeakReference<juce::Component> owner, const PublishInfo& info);
    PublishDialog* GetPublishDialog() const { return publishDialog.get(); }
    // Written by the upload's progress on the worker, read by the dialog's
    // timer; the dialog's Cancel sets the flag, the upload's progress reads it.
    std::atomic<double> publishProgress { 0.0 };
    std::atomic<bool> publishCancelRequested { false };
    juce::String GetPublishErrorText() const;
    juce::String GetPublishEditUrl() const;
    juce::String GetPublishedProductID() const;
    bool IsPublishFinished() const;
    bool IsPublishIdle() const;
    int GetPublishStage() const;
    // How the last publication ended: the status name it queued, or
    // publishEndNoConnection for a first stage that reached nobody (which
    // queues none); empty while one runs.
    juce::String GetPublishEnd() const;
    static constexpr const char* publishEndNoConnection = "no_connection";

    // ---- Downloads (web/OmbrixWebDownloads.cpp). The queue operations and
    // queries take the object lock; any thread.
    void AddProductForDownload (CatalogProduct product) override;
    void AddProductsForDownload (const juce::Array<CatalogProduct>& products) override;
    void QueueImageDownload (const juce::String& imageID, const CatalogProduct& product) override;
    void QueueSoundDownload (const juce::String& soundID) override;
    bool IsProductQueuedForDownload (const juce::String& productID) const override;
    bool IsProductDownloading (const juce::String& productID) const;
    // The percent of the slot that holds the id, whatever its state; 100 when
    // no slot holds it.
    int GetDownloadPercent (const juce::String& productID) const override;
    // Products wait, a slot is busy or finished items wait for the hand-over.
    bool IsDownloading() const override;
    juce::String GetDownloadingProductID() const;
    juce::String GetDownloadingProductName() const;
    int GetQueuedProductsCount() const override;
    int GetFinishedProductsCount() const override;
    // The lowest busy product slot, for the status strip; and whether images,
    // products or finished files still wait.
    TBusySlot GetLowestBusySlot() const override;
    bool HasWaitingWork() const override;
    // The ids of the products waiting for a slot, in order.
    juce::StringArray GetWaitingProductIDs() const;
    // Empties the product queue, its slots and the image queue. Called from
    // another thread than the worker, it stops the worker (and starts it
    // again) around the change; the flag is for the log.
    void CancelDownloads (bool stopWorker);
    // Deletes the installed modules (with the flag), the catalog cache, and
    // asks for the catalog again while logged in.
    void DeleteAllModuleFiles (bool deleteModuleFolder, bool stopWorker);

    //==============================================================================
    // The one exchange with the service (worker thread, lock released). A
    // positive time limit shorter than the client's holds for this exchange.
    WebAnswer PerformRequest (const juce::URL& url, bool usePostData, bool (*progress) (void*, int, int),
                              void* context, const juce::String& extraHeaders, const juce::String& requestName,
                              int timeLimitMs = 0);
    // The progress callback of every request: true while the worker runs.
    static bool ContinueWhileRunning (void* context, int bytesSent, int totalBytes);
    // One multipart field of the login body, with this client's boundary.
    juce::String AddMultipartField (const juce::String& name, const juce::String& value) const;
    juce::String GetBoundary() const { return boundary; }

    // The header sets with their placeholders filled.
    juce::String FormHeaders() const;
    juce::String JsonHeaders() const;
    juce::String GetHeaders() const;

    // SafeDialogListener: the web client's dialogs may always close.
    bool closeButtonPressed (const juce::String&) override { return true; }
    bool dialogButtonPressed (const juce::String&, int) override { return true; }

    void run() override;
    void handleAsyncUpdate() override;

    // The process's product catalog: the first listener of every status
    // name, registered at construction.
    Catalog catalog;
    Catalog& GetCatalog() noexcept { return catalog; }

private:
    OmbrixWeb();
    ~OmbrixWeb() override;

    enum class TSend { sent, failed, superseded };
    // Sends a queued record: marks it awaiting, releases the lock for the
    // exchange, takes it again and keeps the answer, unless the record was
    // filled anew meanwhile. Called with the lock held. The progress function
    // (with its context) is asked during the exchange whether to go on; by
    // default while the worker runs.
    TSend SendRecord (WebRequest& record, const juce::String& requestName,
                      bool (*progress) (void*, int, int) = &OmbrixWeb::ContinueWhileRunning, void* progressContext = nullptr);
    bool HasAnswer (const WebRequest& record) const;
    juce::WeakReference<juce::Component> ResolveOwner (juce::WeakReference<juce::Component> owner);
    void AskForLoginWindow (juce::WeakReference<juce::Component> owner);
    juce::String BuildURL (const juce::String& path) const;

    void Thread_Handle_Login();
    void Thread_Handle_TokenCheck();
    void Thread_Handle_GetUserInfo();
    void Thread_Handle_Notifications();
    void Thread_Handle_Review_Request();
    void Thread_Handle_AddReview();
    void Thread_Handle_GetLatestReviews();
    void Thread_Handle_Publish();
    TSend SendPublishRecord();
    // Reads the transfer's next piece outside the lock (held by the caller)
    // and keeps its byte counts in the request's item.
    DownloadTransfer::TRead ReadNextChunk (TDownloadRequest& request, juce::String& whyNot);
    void PreparePublishUpload (const juce::String& uploadName, const juce::Image& image);
    void EndPublishCancelled();
    static bool PublishProgress (void* context, int bytesSent, int totalBytes);
    void Thread_Handle_PrepareModules();
    void Thread_Handle_UpdateCatalog();
    void Thread_Handle_GetUserProducts();
    struct TPagedTexts;
    void HandlePagedRequest (WebRequest& record, juce::Array<juce::var>& pages, int& requestedPage, bool library);
    juce::String MakeListingURL (bool library, int page) const;
    juce::String MakePrepareURL (const juce::StringArray& ids) const;
    bool QueueListing (WebRequest& record, int& requestedPage, bool library, juce::WeakReference<juce::Component> owner);
    void TakeCatalogPages (int updateMode, juce::Array<juce::var>& pages, bool& listingComplete) override;
    void BroadcastStatusQueue();
    void AddStatusOnce (const juce::String& name);

    // Downloads (web/OmbrixWebDownloads.cpp).
    void QueueProductLocked (const CatalogProduct& product);
    void FillSlot (TDownloadRequest& slot, const CatalogProduct& product, bool fromQueueOperation);
    void Thread_Handle_DownloadImage();
    void Thread_Handle_DownloadSound();
    void Thread_Handle_DownloadProduct();
    bool ProcessDownloadQueue();
    bool VisitProductSlot (TDownloadRequest& slot);
    void CompleteProductSlot (TDownloadRequest& slot, const juce::String& contentType, const juce::String& disposition);
    bool FinishProductSlot (TDownloadRequest& slot);
    juce::File NewPartFile() const;
    bool StartTransfer (TDownloadRequest& request, const juce::String& url, const juce::String& requestName);
    bool HandleMediaRequest (bool image);
    void StartNextMedia (bool image);
    void PrepareModulesForCatalog (const juce::StringArray& productIDs) override { PrepareModules (productIDs); }

    mutable juce::CriticalSection lock;
    juce::Component::SafePointer<juce::Component> activeMainComponent;

    // Endpoints and header sets.
    juce::String productionBaseURL;
    juce::String stagingBaseURL;
    bool useTestServer = false;
    const juce::String boundary { "OmbrixFormBoundary" };
    TWebLimits limits;

    // Client credentials.
    juce::String clientSecret, basicCredential, clientId;

    // Login state.
    LoginInfo loginInfo;
    juce::String accountEmail;
    juce::String pendingEmail, pendingPassword;
    int loginServiceFailure = 0;
    bool loggedIn = false, tokenVerified = false, loginInProgress = false, loginWindowRequested = false;
    std::atomic<bool> refreshRequested { false };
    WebRequest loginRequest, tokenCheckRequest;

    // Account.
    WebUserInfo userInfo;
    WebRequest userInfoRequest;

    // Status names of the pass (worker thread only).
    juce::StringArray statusQueue;
    juce::StringArray actionList;

    // Downloads: the product queue with its slots, the image and sound
    // requests with their waiting lists, the finished items that wait for
    // the hand-over and the two counters the status window shows.
    ProductDownloadQueue productDownloads { 3 };
    TDownloadRequest imageRequest, soundRequest;
    juce::Array<std::pair<juce::String, CatalogProduct>> imageWaiting;
    juce::StringArray soundWaiting;
    std::vector<TDownloadedItem> finishedItems;
    int queuedProductsCount = 0, finishedProductsCount = 0;
    bool mediaDownloadsEnabled = true, ratingsEnabled = true;

    // Catalog and library listings, and the preparation of modules.
    WebRequest catalogRequest, libraryRequest, prepareRequest;
    juce::Array<juce::var> catalogPages, libraryPages;
    int catalogRequestedPage = 0, libraryRequestedPage = 0;
    juce::StringArray pendingPrepareIDs;
    std::function<int()> apiVersionSource;

    // Notifications.
    WebRequest notificationsRequest, markReadRequest;
    juce::Array<WebNotification> notifications;

    // Reviews and ratings.
    WebRequest ratingsRequest, reviewsRequest, addReviewRequest;
    juce::String reviewsProductId, addReviewProductId;
    WebReviews::Cache reviewCache { WebReviews::DefaultCacheLimit() };
    // Publishing.
    WebRequest publishRequest;
    PublishInfo publishInfo;
    int publishStage = 1;
    bool publishFinished = false;
    juce::String publishedProductID, publishEditURL, publishEnd;
    std::unique_ptr<PublishDialog> publishDialog;

    juce::WeakReference<juce::Component> storedOwner;
    std::unique_ptr<LoginWindow> loginWindow;
    WebCancelSlot cancelSlot;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OmbrixWeb)
};
