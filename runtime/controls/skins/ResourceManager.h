#pragma once

#include "runtime/controls/skins/OmbResource.h"
#include <set>

// The process-wide store of shared resources: records sorted by id, each with
// a count of the users that acquired it, plus the folders in which relative
// file names are looked up.
//
// Any thread may call it: Java threads read records while the message thread
// adds and releases them, so every operation takes the store lock. A record
// handed out stays alive while the caller holds its Ptr, even when another
// thread releases it from the store meanwhile. The singleton that no owner
// deleted goes with the framework's shutdown.
class ResourceManager : private juce::DeletedAtShutdown
{
public:
    ResourceManager();
    virtual ~ResourceManager();

    // The singleton, created on first use.
    static ResourceManager* GetInstance();
    // Destroys the singleton (records released from the last to the first).
    static void DeleteInstance();

    // The record with that id, acquired; a new record copying the bytes is
    // stored when the id is absent (an existing one keeps kind and bytes).
    OmbResource::Ptr AddResource (const juce::Uuid& id, int kind, const juce::MemoryBlock& bytes);

    // The record with that id, acquired, or a new one read from the file
    // (resolved against the search folders); null when the id is absent and
    // the file cannot be read.
    OmbResource::Ptr AddFileResource (const juce::Uuid& id, int kind, const juce::String& fileName);

    // AddFileResource with kind 1 when the resolved name has an image
    // extension (svg, png, jpg, gif, bmp, any case); else null.
    OmbResource::Ptr AddImageFile (const juce::String& fileName, const juce::Uuid& id);

    // Acquires every child's resource (children in the tree form of
    // OmbResource::SaveToTree), storing the new ones.
    void AddResourcesFromTree (const juce::ValueTree& tree);

    // The record or null; acquired once when found and addReference is set.
    OmbResource::Ptr FindResource (const juce::Uuid& id, bool addReference);

    // The last stored record whose name equals the path exactly, acquired;
    // null when none.
    OmbResource::Ptr FindResourceByFileName (const juce::String& path);

    // Gives back one acquisition; the last one removes the record from the
    // store. An id that is not stored is ignored.
    void ReleaseResource (const juce::Uuid& id);

    // Adds the folder and every folder below it to the search folders.
    void AddSearchFolder (const juce::String& folder);

    int IndexOfResource (const juce::Uuid& id) const;
    int GetNumResources() const;
    juce::StringArray GetSearchFolders() const;

    // The number of outstanding acquisitions of the record, 0 when absent.
    int GetUseCount (const juce::Uuid& id) const;

    // The file a name resolves to through the search folders (absolute
    // names are taken as they are).
    juce::String ResolveFileName (const juce::String& fileName) const;

private:
    int IndexOfResource_NoLock (const juce::Uuid& id) const;
    OmbResource::Ptr Acquire_NoLock (int index);
    void Insert_NoLock (OmbResource* record);
    juce::String ResolveFileName_NoLock (const juce::String& fileName) const;
    void AddFolderTree_NoLock (const juce::File& folder, std::set<juce::String>& seen);

    juce::CriticalSection storeLock;
    juce::ReferenceCountedArray<OmbResource> records;
    juce::StringArray searchFolders;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ResourceManager)
};
