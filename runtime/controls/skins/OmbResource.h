#pragma once

#include "platform/JuceIncludes.h"

class Skin;
class SkinReading;

// Kinds of content a stored resource holds. The store itself only gives
// meaning to None (a failed load) and ImageFile; other values pass through.
enum ResourceKind
{
    ResourceKindNone = 0,
    ResourceKindImageFile = 1,
    ResourceKindData = 2,
    ResourceKindSkin = 4,
    ResourceKindAudio = 5
};

// Display names of the resource types, indexes 0 to 4.
extern const char* const ResourceTypeNames[5];

// One block of shared binary content (an image file, audio, data or a
// serialised skin) identified by a 16-byte id.
//
// Two counts are kept apart: the framework reference count only decides when
// the record may be destroyed (the store holds one, and so does every
// OmbResource::Ptr a reader keeps), while the use count is the store's count
// of outstanding acquisitions, which decides when the record leaves the store.
class OmbResource : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<OmbResource>;

    // Reads the whole file; on failure the record keeps kind 0, no data and
    // a random id.
    OmbResource (const juce::Uuid& id, int kind, const juce::File& path);
    // Copies the bytes; the name stays empty.
    OmbResource (const juce::Uuid& id, int kind, const juce::MemoryBlock& bytes);
    // Reads the record from a tree child written by SaveToTree.
    explicit OmbResource (const juce::ValueTree& child);
    // A search key: the id only, kind 0, no data.
    explicit OmbResource (const juce::Uuid& id);
    ~OmbResource() override;

    // Drops the current bytes and reads "id", "type" and "data" from the
    // child; kind and data are read only when the id is not all zero.
    void LoadFromTree (const juce::ValueTree& child);
    // Writes "id" (32 lower-case hex digits), "type" and "data", without undo.
    void SaveToTree (juce::ValueTree& child) const;

    // Reads the bytes as a binary ValueTree and hands it to
    // Skin::LoadFromTree; that result, false when the bytes hold no tree.
    bool LoadSkin (Skin& skin) const;

    // The bytes read as a binary ValueTree, parsed once per record and handed
    // out as a fresh deep copy each time, for a caller that wants a tree of
    // its own. Reloading the record's bytes drops the parsed tree. An invalid
    // tree, with whyNot set, when the bytes hold none. Any thread.
    juce::ValueTree ReadSkinTree (juce::String* whyNot = nullptr) const;
    // The same parse as one tree that every skin loaded from the record
    // wears, with what a load takes from it (Skin::LoadFromResource). A
    // reading someone wrote to is replaced by a new one for the next caller,
    // and reloading the bytes drops it. Null, with whyNot set, when the
    // bytes hold no tree. Any thread.
    juce::ReferenceCountedObjectPtr<SkinReading> ReadSkin (juce::String* whyNot = nullptr) const;
    // How many times the bytes have been parsed by ReadSkinTree or ReadSkin.
    int GetSkinParseCount() const;

    juce::MemoryBlock GetData() const           { return data; }
    const void* GetDataPointer() const noexcept  { return data.getData(); }
    size_t GetDataSize() const noexcept          { return data.getSize(); }
    const juce::Uuid& GetId() const noexcept     { return id; }
    int GetKind() const noexcept                 { return kind; }
    const juce::String& GetName() const noexcept { return name; }

    // The number of outstanding acquisitions through the store.
    int GetUseCount() const noexcept { return useCount.load(); }

private:
    friend class ResourceManager;

    juce::Uuid id;
    int kind = ResourceKindNone;
    juce::MemoryBlock data;
    juce::String name;
    std::atomic<int> useCount { 0 };

    // Parses the bytes the first time; parsedLock held.
    void ParseSkin_Locked() const;

    // The parsed skin tree is kept, never handed out, so nobody can change
    // it: the shared reading wears a copy of it.
    juce::CriticalSection parsedLock;
    mutable juce::ValueTree parsedSkin;
    mutable juce::ReferenceCountedObjectPtr<SkinReading> reading;
    mutable juce::String parseRefusal;
    mutable bool parsed = false;
    mutable int parseCount = 0;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbResource)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OmbResource)
};
