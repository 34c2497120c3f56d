/*
 * Holds one resource's id, kind and bytes, filled from a file, a memory block or a saved tree, and
 * turns the bytes into a skin tree on demand. The first skin request parses the bytes and keeps
 * the result under parsedLock; later requests reuse it until LoadFromTree discards it. Callers get
 * either a private copy of the tree or a shared reading, never the kept tree itself.
 */
#include "runtime/controls/skins/OmbResource.h"
#include "runtime/controls/skins/Skin.h"
#include "platform/ValueTreeReader.h"

const char* const ResourceTypeNames[5] = { "", "image", "color", "data", "audio" };

namespace
{
    const juce::Identifier idProperty ("id");
    const juce::Identifier typeProperty ("type");
    const juce::Identifier dataProperty ("data");
}

OmbResource::OmbResource (const juce::Uuid& newId, int newKind, const juce::File& path)
{
    // Only a file with content, read to its last byte, fills the record.
    juce::MemoryBlock bytes;
    // Reads into a local block, so a failed or partial read leaves the record's data empty and its
    // id unset from newId.
    if (path.getSize() > 0 && path.loadFileAsData (bytes))
    {
        data.swapWith (bytes);
        id = newId;
        kind = newKind;
        name = path.getFullPathName();
    }
}

OmbResource::OmbResource (const juce::Uuid& newId, int newKind, const juce::MemoryBlock& bytes)
    : id (newId), kind (newKind), data (bytes)
{
}

OmbResource::OmbResource (const juce::ValueTree& child)
{
    LoadFromTree (child);
}

OmbResource::OmbResource (const juce::Uuid& newId)
    : id (newId)
{
}

OmbResource::~OmbResource()
{
    masterReference.clear();
}

void OmbResource::LoadFromTree (const juce::ValueTree& child)
{
    {
        // Forgets everything derived from the old bytes; otherwise a reloaded resource would go on
        // answering with its previous skin. The parse count runs on across reloads.
        const juce::ScopedLock hold (parsedLock);
        parsedSkin = {};
        parseRefusal.clear();
        parsed = false;
        reading = nullptr;
    }
    data.reset();
    id = juce::Uuid (child.getProperty (idProperty).toString());

    // Without an id nothing more is read: the data stays empty and the kind keeps its earlier
    // value.
    if (id.isNull())
        return;

    kind = (int) child.getProperty (typeProperty);
    // A property that is not binary gives null here, which leaves the data empty.
    if (auto* block = child.getProperty (dataProperty).getBinaryData())
        data = *block;
}

void OmbResource::SaveToTree (juce::ValueTree& child) const
{
    child.setProperty (idProperty, id.toString(), nullptr);
    child.setProperty (typeProperty, kind, nullptr);
    child.setProperty (dataProperty, juce::var (data), nullptr);
}

// The caller must hold parsedLock, since this writes the shared parse results.
void OmbResource::ParseSkin_Locked() const
{
    if (parsed)
        return;
    // A project opens hundreds of controls sharing a few skins: the bytes
    // are read once, not in a bounded parse per control.
    parsedSkin = ValueTreeReader::Read (data, &parseRefusal);
    // Set after a refused parse too, so unreadable bytes are not parsed again and each later
    // caller gets the same stored reason.
    parsed = true;
    ++parseCount;
}

juce::ValueTree OmbResource::ReadSkinTree (juce::String* whyNot) const
{
    const juce::ScopedLock hold (parsedLock);
    ParseSkin_Locked();
    if (! parsedSkin.isValid())
    {
        if (whyNot != nullptr)
            *whyNot = parseRefusal;
        return {};
    }
    // A ValueTree is a handle to shared nodes, so returning the kept tree would let a caller's
    // edits reach every later reader.
    return parsedSkin.createCopy();
}

SkinReading::Ptr OmbResource::ReadSkin (juce::String* whyNot) const
{
    const juce::ScopedLock hold (parsedLock);
    ParseSkin_Locked();
    if (! parsedSkin.isValid())
    {
        if (whyNot != nullptr)
            *whyNot = parseRefusal;
        return nullptr;
    }
    // The skins wearing a reading that was written to keep it; the next
    // ones get a tree as the bytes hold it.
    if (reading == nullptr || reading->IsStale())
        reading = new SkinReading (parsedSkin.createCopy());
    // Skins share this reading until it goes stale: three calls with no writes between them parse
    // once and return the same object.
    return reading;
}

int OmbResource::GetSkinParseCount() const
{
    const juce::ScopedLock hold (parsedLock);
    return parseCount;
}

bool OmbResource::LoadSkin (Skin& skin) const
{
    juce::String whyNot;
    // Takes the private copy, not the shared reading, so the skin may change its tree freely.
    auto tree = ReadSkinTree (&whyNot);
    if (! tree.isValid())
    {
        juce::Logger::writeToLog ("OmbResource: resource " + id.toString() + " is not a readable skin: " + whyNot);
        return false;
    }
    return skin.LoadFromTree (tree);
}
