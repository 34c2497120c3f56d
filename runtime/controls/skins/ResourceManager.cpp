/*
 * Keeps shared resource records in one array sorted by id and counts how often each has been
 * acquired. An add looks the id up first: a known id is acquired again, and only an unknown one
 * makes a new record, which enters the array with a count of one. Each successful add or acquiring
 * lookup therefore needs one ReleaseResource with the same id, and the release that ends the count
 * takes the record out. The _NoLock methods rely on a caller that already holds storeLock.
 */
#include "runtime/controls/skins/ResourceManager.h"
#include "platform/FolderListing.h"
#include <set>
#include <mutex>

namespace
{
    std::atomic<ResourceManager*> instance { nullptr };
    std::mutex instanceMutex;

    bool IsImageExtension (const juce::String& path)
    {
        // The name may be relative: only its extension is read.
        auto extension = juce::File::createFileWithoutCheckingPath (path).getFileExtension().toLowerCase();
        return extension == ".svg" || extension == ".png" || extension == ".jpg"
            || extension == ".gif" || extension == ".bmp";
    }
}

ResourceManager::ResourceManager()
{
    ResourceManager* expected = nullptr;
    // Only the first store alive is published; a further one built directly works on its own
    // records and leaves the singleton as it is.
    instance.compare_exchange_strong (expected, this);
}

ResourceManager::~ResourceManager()
{
    ResourceManager* self = this;
    instance.compare_exchange_strong (self, nullptr);

    const juce::ScopedLock sl (storeLock);
    searchFolders.clear();
    for (int i = records.size(); --i >= 0;)
    {
        records.getObjectPointerUnchecked (i)->useCount.store (0);
        records.remove (i);
    }
}

ResourceManager* ResourceManager::GetInstance()
{
    if (auto* existing = instance.load())
        return existing;

    std::lock_guard<std::mutex> guard (instanceMutex);
    // Checked again under the mutex: two threads can both have found null above, and the second
    // would otherwise build another store.
    if (auto* existing = instance.load())
        return existing;

    // The constructor publishes the pointer.
    auto* created = new ResourceManager();
    return created;
}

void ResourceManager::DeleteInstance()
{
    std::lock_guard<std::mutex> guard (instanceMutex);
    delete instance.load();
}

// Binary search over the sorted ids, giving -1 when absent. Each pass tests the record at start,
// then halves the range. With three records and the id of the last, start goes from 0 to 1 to 2,
// where the id matches. When half equals start, only the record just tested is left, so the search
// ends.
int ResourceManager::IndexOfResource_NoLock (const juce::Uuid& id) const
{
    int start = 0, end = records.size();
    for (;;)
    {
        if (start >= end)
            return -1;
        if (records.getObjectPointerUnchecked (start)->GetId() == id)
            return start;

        auto half = (start + end) / 2;
        if (half == start)
            return -1;

        if (! (id < records.getObjectPointerUnchecked (half)->GetId()))
            start = half;
        else
            end = half;
    }
}

OmbResource::Ptr ResourceManager::Acquire_NoLock (int index)
{
    auto* record = records.getObjectPointerUnchecked (index);
    ++record->useCount;
    return record;
}

void ResourceManager::Insert_NoLock (OmbResource* record)
{
    // After any equal id, as a sorted insert does.
    int position = 0;
    while (position < records.size() && ! (record->GetId() < records.getObjectPointerUnchecked (position)->GetId()))
        ++position;

    // The new record counts as acquired by whoever added it, so callers must not also call
    // Acquire_NoLock.
    record->useCount.store (1);
    records.insert (position, record);
}

OmbResource::Ptr ResourceManager::AddResource (const juce::Uuid& id, int kind, const juce::MemoryBlock& bytes)
{
    const juce::ScopedLock sl (storeLock);
    auto index = IndexOfResource_NoLock (id);
    if (index >= 0)
        return Acquire_NoLock (index);

    OmbResource::Ptr record (new OmbResource (id, kind, bytes));
    Insert_NoLock (record.get());
    return record;
}

OmbResource::Ptr ResourceManager::AddFileResource (const juce::Uuid& id, int kind, const juce::String& fileName)
{
    const juce::ScopedLock sl (storeLock);
    auto index = IndexOfResource_NoLock (id);
    if (index >= 0)
        return Acquire_NoLock (index);

    auto resolved = ResolveFileName_NoLock (fileName);
    OmbResource::Ptr record;
    if (juce::File::isAbsolutePath (resolved))
        record = new OmbResource (id, kind, juce::File (resolved));

    // An empty name marks a read that failed. Such a record carries a random id, so a lookup by
    // the requested id would never find it in the store.
    if (record == nullptr || record->GetName().isEmpty())
    {
        juce::Logger::outputDebugString ("Error: Resource NOT found (so not adding it): " + fileName);
        return nullptr;
    }

    Insert_NoLock (record.get());
    return record;
}

OmbResource::Ptr ResourceManager::AddImageFile (const juce::String& fileName, const juce::Uuid& id)
{
    // The extension is tested before the id is looked up, so a name without an image extension
    // gives null even when the id is already stored.
    auto resolved = ResolveFileName (fileName);
    if (! IsImageExtension (resolved))
        return nullptr;
    return AddFileResource (id, ResourceKindImageFile, resolved);
}

void ResourceManager::AddResourcesFromTree (const juce::ValueTree& tree)
{
    const juce::ScopedLock sl (storeLock);
    for (const auto& child : tree)
    {
        juce::Uuid id (child.getProperty ("id").toString());
        auto index = IndexOfResource_NoLock (id);
        if (index >= 0)
        {
            // The returned Ptr is dropped but the use count stays raised: two children with the
            // same id need two releases.
            Acquire_NoLock (index);
            continue;
        }

        OmbResource::Ptr record (new OmbResource (child));
        Insert_NoLock (record.get());
    }
}

OmbResource::Ptr ResourceManager::FindResource (const juce::Uuid& id, bool addReference)
{
    const juce::ScopedLock sl (storeLock);
    auto index = IndexOfResource_NoLock (id);
    if (index < 0)
        return nullptr;

    if (addReference)
        return Acquire_NoLock (index);
    return records.getObjectPointerUnchecked (index);
}

OmbResource::Ptr ResourceManager::FindResourceByFileName (const juce::String& path)
{
    const juce::ScopedLock sl (storeLock);
    for (int i = records.size(); --i >= 0;)
        if (records.getObjectPointerUnchecked (i)->GetName() == path)
            return Acquire_NoLock (i);
    return nullptr;
}

void ResourceManager::ReleaseResource (const juce::Uuid& id)
{
    const juce::ScopedLock sl (storeLock);
    auto index = IndexOfResource_NoLock (id);
    if (index < 0)
        return;

    auto* record = records.getObjectPointerUnchecked (index);
    if (record->useCount.load() <= 1)
    {
        record->useCount.store (0);
        // This gives up the store's own reference only; the object lives on while some Ptr still
        // holds it.
        records.remove (index);
    }
    else
    {
        --record->useCount;
    }
}

void ResourceManager::AddFolderTree_NoLock (const juce::File& folder, std::set<juce::String>& seen)
{
    // Links are followed, so a link that points back up the tree would make
    // the walk endless: each real folder is walked once.
    auto real = folder.getLinkedTarget().getFullPathName();
    if (! seen.insert (real).second)
        return;

    for (const auto& child : FindChildFolders (folder))
    {
        // Added before the descent, so a folder comes ahead of its own subfolders in the search
        // order. A link to a folder already walked is still listed under its own path.
        searchFolders.addIfNotAlreadyThere (child.getFullPathName());
        AddFolderTree_NoLock (child, seen);
    }
}

void ResourceManager::AddSearchFolder (const juce::String& folder)
{
    const juce::ScopedLock sl (storeLock);
    searchFolders.addIfNotAlreadyThere (folder);

    std::set<juce::String> seen;
    if (juce::File::isAbsolutePath (folder))
        AddFolderTree_NoLock (juce::File (folder), seen);
}

int ResourceManager::IndexOfResource (const juce::Uuid& id) const
{
    const juce::ScopedLock sl (storeLock);
    return IndexOfResource_NoLock (id);
}

int ResourceManager::GetNumResources() const
{
    const juce::ScopedLock sl (storeLock);
    return records.size();
}

juce::StringArray ResourceManager::GetSearchFolders() const
{
    const juce::ScopedLock sl (storeLock);
    return searchFolders;
}

int ResourceManager::GetUseCount (const juce::Uuid& id) const
{
    const juce::ScopedLock sl (storeLock);
    auto index = IndexOfResource_NoLock (id);
    return index >= 0 ? records.getObjectPointerUnchecked (index)->GetUseCount() : 0;
}

juce::String ResourceManager::ResolveFileName (const juce::String& fileName) const
{
    const juce::ScopedLock sl (storeLock);
    return ResolveFileName_NoLock (fileName);
}

// The first folder that has the file wins. When none has it, the result is the name joined to the
// last folder, not an empty string, so callers must still check that the file exists: with folders
// /a and /b and x.png in neither, /b/x.png comes back.
juce::String ResourceManager::ResolveFileName_NoLock (const juce::String& fileName) const
{
    if (juce::File::isAbsolutePath (fileName) || searchFolders.isEmpty())
        return fileName;

    juce::String candidate;
    for (const auto& folder : searchFolders)
    {
        candidate = juce::File::addTrailingSeparator (folder) + fileName;
        if (juce::File::isAbsolutePath (candidate) && juce::File (candidate).existsAsFile())
            return candidate;
    }
    return candidate;
}
