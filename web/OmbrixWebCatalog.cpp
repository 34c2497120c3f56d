// The web client's side of the product catalog: the paged product listing,
// the user's library, and the preparation of modules about to be downloaded.

#include "web/OmbrixWeb.h"
#include "web/catalog/CatalogPageText.h"
#include "web/client/SharedLoginFile.h"
#include "services/TimeStampLogger.h"

namespace
{
    struct TListingTexts
    {
        const juce::String& started;
        const juce::String& success;
        const juce::String& failed;
        const char* send;
        const char* bad;
        const char* status;
    };

    const TListingTexts& TextsFor (bool library)
    {
        static const TListingTexts catalogTexts { WS_CATALOG_GET_INFO, WS_CATALOG_GET_INFO_SUCCESS, WS_CATALOG_GET_INFO_FAIL,
            "Update Catalog => ", "Bad request for updateCatalog -> Possibly bad access token or no internet",
            "Get Catalog Status Code = " };
        static const TListingTexts libraryTexts { WS_USER_GET_PRODUCTS, WS_USER_GET_PRODUCTS_SUCCESS, WS_USER_GET_PRODUCTS_FAIL,
            "Get User Products => ", "Bad request for getUserProducts -> Possibly bad access token or no internet",
            "Get User products Status Code = " };
        return library ? libraryTexts : catalogTexts;
    }

    // Ids go into a path: only letters, digits, "-" and "_".
    bool IsPathSafeID (const juce::String& id)
    {
        return id.isNotEmpty() && id.length() <= 256
               && id.containsOnly ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_");
    }

    void AddOnce (juce::StringArray& queue, const juce::String& name)
    {
        queue.addIfNotAlreadyThere (name);
    }
}

void OmbrixWeb::SetApiVersionSource (std::function<int()> source)
{
    const juce::ScopedLock sl (lock);
    apiVersionSource = std::move (source);
}

juce::String OmbrixWeb::MakeListingURL (bool library, int page) const
{
    const auto apiVersion = juce::String (apiVersionSource ? apiVersionSource() : 0);
    if (library)
        return BuildURL ("/api/library?" + WS_ECOSYSTEM_ID + "&api_version=" + apiVersion + "&" + WS_SERVER_API
                         + "&page=" + juce::String (page));
    return BuildURL ("/api/products?" + WS_SERVER_API + "&" + WS_ECOSYSTEM_ID + "&api_version=" + apiVersion
                     + "&page=" + juce::String (page));
}

juce::String OmbrixWeb::MakePrepareURL (const juce::StringArray& ids) const
{
    const auto apiVersion = juce::String (apiVersionSource ? apiVersionSource() : 0);
    return BuildURL ("/api/products/" + ids.joinIntoString (",") + "/prepare?api_version=" + apiVersion + "&" + WS_SERVER_API);
}

bool OmbrixWeb::QueueListing (WebRequest& record, int& requestedPage, bool library, juce::WeakReference<juce::Component> owner)
{
    if (SharedLoginFile::HasMachineLevelFile())
        return false;
    const auto resolved = ResolveOwner (owner);
    const juce::ScopedLock sl (lock);
    if (loginInfo.accessToken.isEmpty() || record.state != WebRequest::idle)
        return loginInfo.accessToken.isNotEmpty();
    record.owner = resolved;
    record.Refill (juce::URL (MakeListingURL (library, 1)), false, JsonHeaders());
    record.currentPage = 0;
    record.lastPage = 0;
    requestedPage = 1;
    return true;
}

void OmbrixWeb::RequestCatalog (juce::WeakReference<juce::Component> owner)
{
    QueueListing (catalogRequest, catalogRequestedPage, false, owner);
}

void OmbrixWeb::RequestUserProducts (juce::WeakReference<juce::Component> owner)
{
    if (! QueueListing (libraryRequest, libraryRequestedPage, true, owner))
    {
        const juce::ScopedLock sl (lock);
        if (loginInfo.accessToken.isEmpty() && ! SharedLoginFile::HasMachineLevelFile())
            RequestRelogin (storedOwner);
    }
}

void OmbrixWeb::PrepareModules (juce::StringArray productIDs)
{
    juce::StringArray ids;
    for (auto& id : productIDs)
    {
        if (IsPathSafeID (id))
            ids.add (id);
        else
            LogLine ("PrepareModules: product id '" + id.substring (0, 80) + "' skipped: only letters, digits, - and _ go into an address");
    }

    const juce::ScopedLock sl (lock);
    if (loginInfo.accessToken.isEmpty() || ids.isEmpty())
        return;
    if (prepareRequest.state != WebRequest::idle)
    {
        pendingPrepareIDs.addArray (ids);
        return;
    }
    prepareRequest.owner = storedOwner;
    const auto count = juce::jmin (ids.size(), prepareBatchSize);
    juce::StringArray batch (ids.begin(), count);
    ids.removeRange (0, count);
    pendingPrepareIDs = ids;
    prepareRequest.Refill (juce::URL (MakePrepareURL (batch)), false, JsonHeaders());
}

juce::Array<juce::var> OmbrixWeb::TakeCatalogPages()
{
    const juce::ScopedLock sl (lock);
    auto pages = std::move (catalogPages);
    catalogPages.clear();
    return pages;
}

bool OmbrixWeb::IsCatalogComplete() const
{
    const juce::ScopedLock sl (lock);
    return catalogRequest.currentPage == catalogRequest.lastPage;
}

juce::Array<juce::var> OmbrixWeb::TakeUserProductPages()
{
    const juce::ScopedLock sl (lock);
    auto pages = std::move (libraryPages);
    libraryPages.clear();
    return pages;
}

bool OmbrixWeb::IsUserProductsComplete() const
{
    const juce::ScopedLock sl (lock);
    return libraryRequest.currentPage == libraryRequest.lastPage;
}

void OmbrixWeb::TakeCatalogPages (int updateMode, juce::Array<juce::var>& pages, bool& listingComplete)
{
    const juce::ScopedLock sl (lock);
    if (updateMode == 1)
    {
        pages = TakeUserProductPages();
        listingComplete = IsUserProductsComplete();
    }
    else
    {
        pages = TakeCatalogPages();
        listingComplete = IsCatalogComplete();
    }
}

void OmbrixWeb::Thread_Handle_UpdateCatalog()
{
    HandlePagedRequest (catalogRequest, catalogPages, catalogRequestedPage, false);
}

void OmbrixWeb::Thread_Handle_GetUserProducts()
{
    HandlePagedRequest (libraryRequest, libraryPages, libraryRequestedPage, true);
}

void OmbrixWeb::HandlePagedRequest (WebRequest& record, juce::Array<juce::var>& pages, int& requestedPage, bool library)
{
    const auto& texts = TextsFor (library);
    const juce::ScopedLock sl (lock);
    if (record.state == WebRequest::idle)
        return;

    auto send = [&]
    {
        LogLine (texts.send + record.url.toString (true));
        if (SendRecord (record, texts.send) == TSend::failed)
            LogLine (texts.bad);
    };

    if (record.state == WebRequest::queued)
    {
        AddOnce (statusQueue, texts.started);
        send();
        return;
    }
    if (! HasAnswer (record))
        return;

    const auto status = record.statusCode;
    LogLine (texts.status + juce::String (status));
    auto end = [&]
    {
        if (status == 401)
            RequestRelogin (record.owner);
        record.Finish();
    };
    auto fail = [&] (const juce::String& why)
    {
        LogLine (juce::String (library ? "Get User Products" : "Update Catalog") + ": " + why + "; the listing ends");
        statusQueue.add (texts.failed);
        end();
    };

    if (! library && threadShouldExit())
    {
        end();
        return;
    }
    if (status != 200)
    {
        if (! library)
            LogLine (record.answer->BodyText());
        statusQueue.add (texts.failed);
        end();
        return;
    }

    const auto& body = record.answer->body;
    if (library && useTestServer)
        LogLine (record.answer->BodyText());
    juce::var page;
    juce::String whyNot;
    if (! CatalogPageText::Parse (body.getData(), body.getSize(), page, &whyNot))
        LogLine (juce::String (library ? "Get User Products" : "Update Catalog") + ": page " + juce::String (requestedPage)
                 + " is no JSON page (" + whyNot + ")");

    const auto meta = page.getProperty ("meta", {});
    if (! meta.isObject())
    {
        // A single complete page.
        pages.add (page);
        record.currentPage = record.lastPage = 1;
        AddOnce (statusQueue, texts.success);
        DoNextAction();
        end();
        return;
    }

    // The service's counters are not trusted: the page must be the one asked
    // for, and the listing must stay within the page limit.
    const auto current = (juce::int64) meta.getProperty ("current_page", {});
    const auto last = (juce::int64) meta.getProperty ("last_page", {});
    if (current != requestedPage)
    {
        fail ("the service answered page " + juce::String (current) + " for page " + juce::String (requestedPage));
        return;
    }
    if (last < 0 || last > limits.maxPages)
    {
        fail ("its last page " + juce::String (last) + " is past the limit of " + juce::String (limits.maxPages) + " pages");
        return;
    }

    pages.add (page);
    record.currentPage = (int) current;
    record.lastPage = (int) last;
    if (! library)
        LogLine ("Catalog page = " + juce::String (record.currentPage) + "/" + juce::String (record.lastPage));
    AddOnce (statusQueue, texts.success);

    if (record.currentPage < record.lastPage)
    {
        requestedPage = record.currentPage + 1;
        record.url = juce::URL (MakeListingURL (library, requestedPage));
        record.answer.reset();
        send();
        return;
    }
    DoNextAction();
    end();
}

void OmbrixWeb::Thread_Handle_PrepareModules()
{
    const juce::ScopedLock sl (lock);
    auto& record = prepareRequest;
    if (record.state == WebRequest::idle)
        return;

    auto send = [&]
    {
        LogLine ("Prepare Modules For Download => " + record.url.toString (true));
        switch (SendRecord (record, "Prepare Modules"))
        {
            case TSend::sent: statusQueue.add (WS_PREPARING_MODULES); break;
            case TSend::failed:
                LogLine ("Bad request for Thread_Handle_PrepareModules() -> Possibly bad access token or no internet");
                break;
            case TSend::superseded: break;
        }
    };

    if (record.state == WebRequest::queued)
    {
        send();
        return;
    }
    if (! HasAnswer (record))
        return;

    const auto status = record.statusCode;
    LogLine ("Prepare Modules Status Code = " + juce::String (status));
    if (status == 200)
    {
        LogLine (record.answer->BodyText());
        if (! pendingPrepareIDs.isEmpty())
        {
            const auto count = juce::jmin (pendingPrepareIDs.size(), prepareBatchSize);
            juce::StringArray batch (pendingPrepareIDs.begin(), count);
            pendingPrepareIDs.removeRange (0, count);
            record.url = juce::URL (MakePrepareURL (batch));
            record.answer.reset();
            send();
            return;
        }
    }
    else
    {
        LogLine ("Bad result for prepare.  We are cancelling all pending downloads.");
        CancelDownloads (false);
    }

    statusQueue.add (WS_DONE);
    if (status == 401)
        RequestRelogin (record.owner);
    record.Finish();
}
