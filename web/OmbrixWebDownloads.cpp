// The download side of the web client: the product queue with its three
// slots, the image and sound requests, and the hand-over of finished files to
// the catalog. Every transfer streams into a file of its own in the catalog's
// cache, counted against the announced length and the download size limit;
// the catalog checks and installs it from there.

#include "web/OmbrixWeb.h"
#include "services/TimeStampLogger.h"

namespace
{
    const int downloadChunkBytes = 32768;

    bool IsProductContentType (const juce::String& type)
    {
        return type == "application/octet-stream" || type == "application/zip" || type == "application/x-dosexec"
               || type == "application/x-xar";
    }

    bool IsImageContentType (const juce::String& type)
    {
        return type == "image/png" || type == "image/jpg" || type == "image/jpeg" || type == "image/gif";
    }

    bool IsSoundContentType (const juce::String& type)
    {
        return type == "audio/mpeg" || type == "audio/mp3" || type == "audio/ogg";
    }

    juce::int64 NowMs() { return juce::Time::currentTimeMillis(); }

    int PercentOf (juce::int64 bytesRead, juce::int64 total)
    {
        return total > 0 ? (int) (bytesRead * 100 / total) : 0;
    }
}

//==============================================================================
void TDownloadedItem::Reset (const juce::String& newKind, const juce::String& newID, const CatalogProduct& forProduct)
{
    kind = newKind;
    id = newID;
    build = {};
    fileName = {};
    percent = 0;
    bytesRead = 0;
    totalLength = -1;
    dataFile = juce::File();
    product = forProduct;
}

void TDownloadRequest::Drop()
{
    transfer.reset();
    state = WebRequest::idle;
    item.percent = 0;
    item.bytesRead = 0;
    item.dataFile = juce::File();
}

ProductDownloadQueue::ProductDownloadQueue (int slotCount)
{
    for (int i = 0; i < slotCount; ++i)
        slots.push_back (std::make_unique<TDownloadRequest>());
}

void ProductDownloadQueue::CancelAll()
{
    for (auto& slot : slots)
        if (slot->IsBusy())
            slot->Drop();
    waiting.clear();
}

bool ProductDownloadQueue::IsWaiting (const juce::String& productID) const
{
    for (auto& product : waiting)
        if (product.productID == productID)
            return true;
    return false;
}

bool ProductDownloadQueue::IsQueuedOrDownloading (const juce::String& productID) const
{
    if (IsWaiting (productID))
        return true;
    for (auto& slot : slots)
        if (slot->IsBusy() && slot->item.id == productID)
            return true;
    return false;
}

void ProductDownloadQueue::MoveToFront (const juce::String& productID)
{
    for (int i = 0; i < waiting.size(); ++i)
        if (waiting.getReference (i).productID == productID)
        {
            waiting.move (i, 0);
            return;
        }
}

void ProductDownloadQueue::RemovePending (const juce::String& productID)
{
    for (int i = 0; i < waiting.size(); ++i)
        if (waiting.getReference (i).productID == productID)
        {
            waiting.remove (i);
            return;
        }
}

int ProductDownloadQueue::FirstBusySlot() const
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i]->IsBusy())
            return (int) i;
    return -1;
}

int ProductDownloadQueue::FirstIdleSlot() const
{
    for (size_t i = 0; i < slots.size(); ++i)
        if (! slots[i]->IsBusy())
            return (int) i;
    return -1;
}

juce::String DownloadBuildOf (const CatalogProduct& product)
{
    return product.compatibleBuild >= 1 ? juce::String (product.compatibleBuild) : juce::String ("latest");
}

juce::String FileNameFromDisposition (const juce::String& disposition)
{
    const juce::String marker ("filename=\"");
    const int at = disposition.indexOf (marker);
    if (at < 0)
        return {};
    return disposition.substring (at + marker.length()).upToFirstOccurrenceOf ("\"", false, false);
}

//==============================================================================
void OmbrixWeb::AddStatusOnce (const juce::String& name)
{
    statusQueue.addIfNotAlreadyThere (name);
}

void OmbrixWeb::FillSlot (TDownloadRequest& slot, const CatalogProduct& product, bool fromQueueOperation)
{
    if (fromQueueOperation)
    {
        slot.owner = storedOwner;
        slot.headerBlock = JsonHeaders();
    }
    slot.transfer.reset();
    slot.state = WebRequest::queued;
    slot.statusCode = 0;
    slot.item.Reset ("product", product.productID, product);
    slot.item.build = DownloadBuildOf (product);
}

void OmbrixWeb::QueueProductLocked (const CatalogProduct& product)
{
    if (productDownloads.IsQueuedOrDownloading (product.productID))
    {
        productDownloads.MoveToFront (product.productID);
        return;
    }
    LogLine ("OmbrixWeb -> Adding " + product.name + " for download.");
    productDownloads.waiting.add (product);
    ++queuedProductsCount;

    const int idle = productDownloads.FirstIdleSlot();
    if (idle >= 0)
    {
        FillSlot (*productDownloads.slots[(size_t) idle], productDownloads.waiting.getReference (0), true);
        productDownloads.waiting.remove (0);
    }
}

void OmbrixWeb::AddProductForDownload (CatalogProduct product)
{
    if (Catalog::IsMachineLevelMode())
        return;
    const juce::ScopedLock sl (lock);
    QueueProductLocked (product);
}

void OmbrixWeb::AddProductsForDownload (const juce::Array<CatalogProduct>& products)
{
    const juce::ScopedLock sl (lock);
    for (auto& product : products)
        QueueProductLocked (product);
}

bool OmbrixWeb::IsProductQueuedForDownload (const juce::String& productID) const
{
    const juce::ScopedLock sl (lock);
    return productDownloads.IsWaiting (productID);
}

bool OmbrixWeb::IsProductDownloading (const juce::String& productID) const
{
    const juce::ScopedLock sl (lock);
    for (auto& slot : productDownloads.slots)
        if (slot->IsBusy() && slot->item.id == productID)
            return true;
    return false;
}

int OmbrixWeb::GetDownloadPercent (const juce::String& productID) const
{
    const juce::ScopedLock sl (lock);
    for (auto& slot : productDownloads.slots)
        if (slot->item.id == productID && productID.isNotEmpty())
            return slot->item.percent;
    return 100;
}

bool OmbrixWeb::IsDownloading() const
{
    const juce::ScopedLock sl (lock);
    return ! productDownloads.waiting.isEmpty() || ! finishedItems.empty() || productDownloads.FirstBusySlot() >= 0;
}

juce::String OmbrixWeb::GetDownloadingProductID() const
{
    const juce::ScopedLock sl (lock);
    const int busy = productDownloads.FirstBusySlot();
    return busy >= 0 ? productDownloads.slots[(size_t) busy]->item.id : juce::String();
}

juce::String OmbrixWeb::GetDownloadingProductName() const
{
    const juce::ScopedLock sl (lock);
    const int busy = productDownloads.FirstBusySlot();
    if (busy < 0 || productDownloads.slots[(size_t) busy]->item.percent >= 100)
        return {};
    return productDownloads.slots[(size_t) busy]->item.product.name;
}

int OmbrixWeb::GetQueuedProductsCount() const { const juce::ScopedLock sl (lock); return queuedProductsCount; }
int OmbrixWeb::GetFinishedProductsCount() const { const juce::ScopedLock sl (lock); return finishedProductsCount; }

juce::StringArray OmbrixWeb::GetWaitingProductIDs() const
{
    const juce::ScopedLock sl (lock);
    juce::StringArray ids;
    for (auto& product : productDownloads.waiting)
        ids.add (product.productID);
    return ids;
}

//==============================================================================
void OmbrixWeb::QueueImageDownload (const juce::String& imageID, const CatalogProduct& product)
{
    const juce::ScopedLock sl (lock);
    if (! mediaDownloadsEnabled || loginInfo.accessToken.isEmpty())
        return;

    int at = -1;
    for (int i = 0; i < imageWaiting.size(); ++i)
        if (imageWaiting.getReference (i).first == imageID)
            at = i;
    if (at < 0)
        imageWaiting.add ({ imageID, product });

    if (! imageRequest.IsBusy())
    {
        imageRequest.owner = storedOwner;
        imageRequest.headerBlock = JsonHeaders();
        StartNextMedia (true);
    }
    else if (at >= 1)
    {
        imageWaiting.move (at, 1);
    }
}

void OmbrixWeb::QueueSoundDownload (const juce::String& soundID)
{
    const juce::ScopedLock sl (lock);
    if (! mediaDownloadsEnabled)
        return;

    const int at = soundWaiting.indexOf (soundID);
    if (at < 0)
        soundWaiting.add (soundID);

    if (! soundRequest.IsBusy())
    {
        soundRequest.owner = storedOwner;
        soundRequest.headerBlock = JsonHeaders();
        StartNextMedia (false);
    }
    else if (at >= 1)
    {
        soundWaiting.move (at, 1);
    }
}

// Puts the head of the waiting list into the request (an image leaves the
// list, a sound stays in it until its transfer ends), or leaves the request
// idle with "done" when nothing waits. Under the lock.
void OmbrixWeb::StartNextMedia (bool image)
{
    auto& request = image ? imageRequest : soundRequest;
    request.transfer.reset();
    request.statusCode = 0;
    if (image ? imageWaiting.isEmpty() : soundWaiting.isEmpty())
    {
        request.item.Reset (image ? "image" : "sound", {}, {});
        request.state = WebRequest::idle;
        return;
    }
    if (image)
    {
        const auto next = imageWaiting.getReference (0);
        imageWaiting.remove (0);
        request.item.Reset ("image", next.first, next.second);
    }
    else
    {
        request.item.Reset ("sound", soundWaiting[0], {});
    }
    request.state = WebRequest::queued;
}

//==============================================================================
juce::File OmbrixWeb::NewPartFile() const
{
    return juce::File (catalog.GetCachePath ("Incoming"))
        .getChildFile ("download-" + juce::Uuid().toString() + ".part");
}

// Opens the transfer of a queued request, outside the lock; false when no
// answer came. Called with the lock held.
bool OmbrixWeb::StartTransfer (TDownloadRequest& request, const juce::String& url, const juce::String& requestName)
{
    request.state = WebRequest::awaiting;
    request.transfer.reset();
    auto transfer = std::make_unique<DownloadTransfer> (NewPartFile(), GetLimits(), [this] { return ! threadShouldExit(); });
    const auto headers = request.headerBlock;
    bool opened;
    {
        const juce::ScopedUnlock unlocked (lock);
        opened = transfer->Open (juce::URL (url), headers, requestName);
    }
    if (! opened)
        return false;
    request.statusCode = transfer->GetStatusCode();
    request.transfer = std::move (transfer);
    return true;
}

//==============================================================================
void OmbrixWeb::Thread_Handle_DownloadProduct()
{
    {
        const juce::ScopedLock sl (lock);
        // The service is preparing builds: every transfer waits, and the
        // pause is no stall.
        if (prepareRequest.state != WebRequest::idle)
        {
            for (auto& slot : productDownloads.slots)
                if (slot->transfer != nullptr)
                    slot->transfer->Touch();
            return;
        }
    }

    for (bool again = true; again && ! threadShouldExit();)
    {
        again = false;
        size_t count;
        {
            const juce::ScopedLock sl (lock);
            count = productDownloads.slots.size();
        }
        for (size_t i = 0; i < count; ++i)
            again = VisitProductSlot (*productDownloads.slots[i]) || again;
    }
}

// One visit of a slot by its state; true when the slot took a new product.
bool OmbrixWeb::VisitProductSlot (TDownloadRequest& slot)
{
    const juce::ScopedLock sl (lock);
    if (slot.state == WebRequest::queued)
    {
        if (NowMs() <= slot.nextAttemptMs)
            return false;
        const auto id = slot.item.id;
        const auto apiVersion = apiVersionSource ? apiVersionSource() : 0;
        const auto url = BuildURL ("/api/products/" + juce::URL::addEscapeChars (id, false) + "/builds/"
                                   + slot.item.build + "/download") + "?api_version=" + juce::String (apiVersion);
        LogLine ("Started Download for file " + id);
        if (! StartTransfer (slot, url, "Download product " + id))
        {
            LogLine ("Download product failed. ID " + id + " . Webstream == nullptr - timeout");
            slot.state = WebRequest::idle;
            productDownloads.CancelAll();
        }
        return false;
    }

    if (slot.state != WebRequest::awaiting || slot.transfer == nullptr || slot.statusCode == 0)
        return false;

    auto& item = slot.item;
    if (slot.statusCode == 200)
    {
        statusQueue.add (WS_DOWNLOADING_ITEM);
        const auto contentType = slot.transfer->GetHeader ("Content-Type");
        const auto disposition = slot.transfer->GetHeader ("Content-Disposition");
        if (! IsProductContentType (contentType))
        {
            LogLine ("Download product ID Status Code = " + juce::String (slot.statusCode));
            LogLine ("Download product failed. ID " + item.id + " . Type wrong. Type = " + contentType);
            return FinishProductSlot (slot);
        }

        juce::String whyNot;
        const auto result = ReadNextChunk (slot, whyNot);
        if (result == DownloadTransfer::TRead::more)
        {
            item.percent = PercentOf (item.bytesRead, item.totalLength);
            return false;
        }
        if (result == DownloadTransfer::TRead::failed)
        {
            LogLine ("Download product failed. ID " + item.id + " . " + whyNot);
            return FinishProductSlot (slot);
        }
        CompleteProductSlot (slot, contentType, disposition);
        return FinishProductSlot (slot);
    }

    if (slot.statusCode == 202)
    {
        LogLine ("Product " + item.product.name + " still preparing - delaying download for a bit.");
        slot.nextAttemptMs = NowMs() + 1000;
        slot.transfer->Cancel();
        slot.state = WebRequest::queued;
        return false;
    }

    LogLine ("Download product failed. ID " + item.id + " . Error code: " + juce::String (slot.statusCode) + ". ");
    return FinishProductSlot (slot);
}

void OmbrixWeb::CompleteProductSlot (TDownloadRequest& slot, const juce::String& contentType,
                                     const juce::String& disposition)
{
    LogLine ("Finished Download for => " + slot.item.product.name + " product id = " + slot.item.product.productID);
    auto copy = slot.item;
    copy.dataFile = slot.transfer->TakeFile();
    if (contentType == "application/zip")
        copy.kind = "zippedFile";
    copy.fileName = FileNameFromDisposition (disposition);
    ++finishedProductsCount;
    finishedItems.push_back (std::move (copy));
}

// Ends the slot's transfer; the slot takes the next waiting product (true)
// or stays idle. Under the lock.
bool OmbrixWeb::FinishProductSlot (TDownloadRequest& slot)
{
    if (slot.statusCode == 401)
    {
        RequestRelogin (slot.owner);
        AddStatusOnce (WS_DONE);
        CancelDownloads (false);
    }
    slot.state = WebRequest::idle;
    slot.transfer.reset();
    if (productDownloads.waiting.isEmpty())
    {
        slot.item.Reset ("product", {}, {});
        AddStatusOnce (WS_DONE);
        return false;
    }
    FillSlot (slot, productDownloads.waiting.getReference (0), false);
    productDownloads.waiting.remove (0);
    return true;
}

//==============================================================================
void OmbrixWeb::Thread_Handle_DownloadImage()
{
    while (HandleMediaRequest (true) && ! threadShouldExit()) {}
}

void OmbrixWeb::Thread_Handle_DownloadSound()
{
    while (HandleMediaRequest (false) && ! threadShouldExit()) {}
}

// One step of the image or sound request; true when it started the next
// entry at once and should be visited again.
bool OmbrixWeb::HandleMediaRequest (bool image)
{
    const juce::ScopedLock sl (lock);
    auto& request = image ? imageRequest : soundRequest;
    auto& item = request.item;
    const juce::String what = image ? "image" : "sound";
    const bool placeholder = image && item.id == item.product.placeholder_id;

    if (request.state == WebRequest::queued)
    {
        if (! IsDownloading())
            statusQueue.add (image ? WS_DOWNLOADING_IMAGE : WS_DOWNLOADING_SOUND);
        const auto url = BuildURL ((image ? "/api/images/" : "/api/sounds/") + juce::URL::addEscapeChars (item.id, false));
        LogLine ("Start Download for " + what + " " + item.id);
        if (! StartTransfer (request, url, "Download " + what + " " + item.id))
        {
            request.state = WebRequest::idle;
            request.transfer.reset();
            if (image)
                imageWaiting.clear();
            else
                soundWaiting.clear();
        }
        return false;
    }
    if (request.state != WebRequest::awaiting || request.transfer == nullptr || request.statusCode == 0)
        return false;

    auto finish = [&]
    {
        if (request.statusCode == 401)
            RequestRelogin (request.owner);
        request.transfer.reset();
        if (! image && ! soundWaiting.isEmpty())
            soundWaiting.remove (0);
        StartNextMedia (image);
        if (! request.IsBusy())
        {
            AddStatusOnce (WS_DONE);
            return false;
        }
        return true;
    };

    if (request.statusCode == 200)
    {
        const auto contentType = request.transfer->GetHeader ("Content-Type");
        if (! (image ? IsImageContentType (contentType) : IsSoundContentType (contentType)))
        {
            LogLine (juce::String (image ? "Get Image" : "Get Sound") + " Status Code = " + juce::String (request.statusCode));
            LogLine (juce::String (image ? "Download image" : "Download Sound") + " failed. ID " + item.id
                     + " . Type wrong. Type = " + contentType);
            if (image)
                catalog.RecordMissingImage (item.product, item.id, placeholder, 0, 0);
            return finish();
        }
        juce::String whyNot;
        const auto result = ReadNextChunk (request, whyNot);
        if (result == DownloadTransfer::TRead::more)
            return false;
        if (result == DownloadTransfer::TRead::failed)
        {
            if (image)
            {
                LogLine ("Download image failed/incorrect image size due to no data from server. ID " + item.id + " ("
                         + whyNot + ")");
                catalog.RecordMissingImage (item.product, item.id, placeholder, (int) juce::jmax ((juce::int64) 0, item.totalLength),
                                            (int) item.bytesRead);
            }
            else
            {
                LogLine ("Download sound failed. ID " + item.id + " . " + whyNot);
            }
            return finish();
        }
        LogLine ("Finished Download for " + what + " " + item.id);
        auto copy = item;
        copy.dataFile = request.transfer->TakeFile();
        finishedItems.push_back (std::move (copy));
        return finish();
    }

    LogLine ("Download " + what + " failed. ID " + item.id + " . Error code: " + juce::String (request.statusCode) + ". ");
    if (image)
        catalog.RecordMissingImage (item.product, item.id, placeholder, 0, 0);
    return finish();
}

//==============================================================================
bool OmbrixWeb::ProcessDownloadQueue()
{
    std::vector<TDownloadedItem> items;
    {
        const juce::ScopedLock sl (lock);
        items.swap (finishedItems);
    }

    juce::StringArray messages;
    bool handedProduct = false;
    for (auto& item : items)
    {
        {
            juce::FileInputStream in (item.dataFile);
            if (item.kind == "image")
            {
                if (in.openedOk() && catalog.SaveImageFile (item.id, in))
                    messages.add (WS_DOWNLOADED_IMAGE + item.id);
            }
            else if (item.kind == "sound")
            {
                if (in.openedOk() && catalog.SaveSoundFile (item.id, in))
                    messages.add (WS_DOWNLOADED_SOUND + item.id);
            }
            else
            {
                catalog.InstallProductZip (item.id, in, item.kind == "zippedFile", item.fileName);
                messages.add (WS_DOWNLOADED_FILE + item.id);
                handedProduct = true;
            }
        }
        item.dataFile.deleteFile();
    }

    for (auto& message : messages)
        sendActionMessage (message);

    if (! IsDownloading())
    {
        {
            const juce::ScopedLock sl (lock);
            queuedProductsCount = 0;
            finishedProductsCount = 0;
        }
        if (handedProduct)
            sendActionMessage (WS_ALL_PRODUCT_DOWNLOADS_DONE);
    }
    return handedProduct;
}

//==============================================================================
void OmbrixWeb::CancelDownloads (bool stopWorker)
{
    LogLine ("OmbrixWeb::CancelDownloads(" + juce::String (stopWorker ? "true" : "false") + ")");
    bool stopped = false;
    // The transfers belong to the worker: from any other thread it is
    // stopped around the change, whatever the caller asked, so that no
    // stream it reads is released under it.
    if (isThreadRunning() && juce::Thread::getCurrentThreadId() != getThreadId())
    {
        // Every exchange of the worker ends on the request to exit within its
        // time limit, so it is waited for rather than killed.
        signalThreadShouldExit();
        notify();
        waitForThreadToExit (-1);
        stopped = true;
    }
    {
        const juce::ScopedLock sl (lock);
        productDownloads.CancelAll();
        imageWaiting.clear();
        imageRequest.Drop();
        queuedProductsCount = 0;
        finishedProductsCount = 0;
    }
    if (stopped)
        startThread();
    LogLine ("OmbrixWeb::CancelDownloads exit");
}

void OmbrixWeb::DeleteAllModuleFiles (bool deleteModuleFolder, bool stopWorker)
{
    if (deleteModuleFolder)
        catalog.DeleteAllModuleFiles();
    catalog.DeleteCache();
    {
        // The next refresh fetches both listings whole.
        const juce::ScopedLock sl (lock);
        loginInfo.lastCatalogFetchTime = 0;
        loginInfo.lastLibraryFetchTime = 0;
    }
    if (IsLoggedIn())
    {
        CancelDownloads (stopWorker);
        Start (storedOwner, true, true);
    }
}

WebDownloadState::TBusySlot OmbrixWeb::GetLowestBusySlot() const
{
    const juce::ScopedLock sl (lock);
    TBusySlot answer;
    const int busy = productDownloads.FirstBusySlot();
    if (busy < 0)
        return answer;
    const auto& item = productDownloads.slots[(size_t) busy]->item;
    answer.productId = item.id;
    answer.productName = item.product.name;
    answer.percent = item.percent;
    return answer;
}

bool OmbrixWeb::HasWaitingWork() const
{
    const juce::ScopedLock sl (lock);
    return ! imageWaiting.isEmpty() || ! productDownloads.waiting.isEmpty() || ! finishedItems.empty();
}

DownloadTransfer::TRead OmbrixWeb::ReadNextChunk (TDownloadRequest& request, juce::String& whyNot)
{
    auto* transfer = request.transfer.get();
    DownloadTransfer::TRead result;
    {
        const juce::ScopedUnlock unlocked (lock);
        result = transfer->ReadChunk (downloadChunkBytes, whyNot);
    }
    request.item.bytesRead = transfer->GetBytesRead();
    request.item.totalLength = transfer->GetTotalLength();
    return result;
}
