#pragma once

#include "web/catalog/CatalogProduct.h"
#include "web/client/DownloadTransfer.h"
#include "web/client/WebRequest.h"

// The result of one transfer: a product build ("product" while it is
// fetched, "zippedFile" once it came as a zip archive), an image or a sound.
// The bytes wait in a file of their own until the catalog takes them.
struct TDownloadedItem
{
    juce::String kind;
    juce::String id;
    // Products: the requested build, a decimal number or "latest".
    juce::String build;
    // Products: the file name the answer gave (empty when none).
    juce::String fileName;
    int percent = 0;
    juce::int64 bytesRead = 0;
    juce::int64 totalLength = -1;
    juce::File dataFile;
    CatalogProduct product;

    // Back to an empty item of the kind for the product.
    void Reset (const juce::String& newKind, const juce::String& newID, const CatalogProduct& forProduct);
};

// One transfer in flight: a product slot, the image request or the sound
// request. Idle, queued (waiting for its next attempt time) or awaiting (the
// request sent, the answer being read).
struct TDownloadRequest
{
    int state = WebRequest::idle;
    int statusCode = 0;
    juce::String headerBlock;
    std::unique_ptr<DownloadTransfer> transfer;
    juce::WeakReference<juce::Component> owner;
    juce::int64 nextAttemptMs = 0;
    TDownloadedItem item;

    bool IsBusy() const noexcept { return state != WebRequest::idle; }
    // Ends the transfer and forgets its bytes; the slot keeps its id.
    void Drop();
};

// The products waiting to be fetched, first in first out, and the slots that
// fetch them side by side.
class ProductDownloadQueue
{
public:
    explicit ProductDownloadQueue (int slotCount);

    juce::Array<CatalogProduct> waiting;
    std::vector<std::unique_ptr<TDownloadRequest>> slots;

    void CancelAll();
    bool IsQueuedOrDownloading (const juce::String& productID) const;
    bool IsWaiting (const juce::String& productID) const;
    void MoveToFront (const juce::String& productID);
    void RemovePending (const juce::String& productID);
    int FirstBusySlot() const;
    int FirstIdleSlot() const;
};

// The build a product is fetched in: its compatible build, or "latest" when
// the service named none.
juce::String DownloadBuildOf (const CatalogProduct& product);

// The file name in a "Content-Disposition" value: the text after the marker
// filename=" up to the next double quote (or the end); empty without the marker.
juce::String FileNameFromDisposition (const juce::String& disposition);
