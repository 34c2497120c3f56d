#include "runtime/controls/OmbResource.h"
#include "runtime/controls/Skin.h"

const char* const ResourceTypeNames[5] = { "", "image", "color", "data", "audio" };

namespace
{
    const juce::Identifier idProperty ("id");
    const juce::Identifier typeProperty ("type");
    const juce::Identifier dataProperty ("data");

    // Reads the file whole; succeeds only when it has content and every byte
    // arrives.
    bool ReadWholeFile (const juce::File& file, juce::MemoryBlock& into)
    {
        if (! file.existsAsFile())
            return false;

        juce::FileInputStream stream (file);
        if (! stream.openedOk())
            return false;

        auto length = stream.getTotalLength();
        if (length <= 0 || length > (juce::int64) std::numeric_limits<int>::max())
            return false;

        juce::MemoryBlock block ((size_t) length);
        if (stream.read (block.getData(), (int) length) != (int) length)
            return false;

        into.swapWith (block);
        return true;
    }
}

OmbResource::OmbResource (const juce::Uuid& newId, int newKind, const juce::File& path)
{
    if (ReadWholeFile (path, data))
    {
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
    data.reset();
    id = juce::Uuid (child.getProperty (idProperty).toString());

    if (id.isNull())
        return;

    kind = (int) child.getProperty (typeProperty);
    if (auto* block = child.getProperty (dataProperty).getBinaryData())
        data = *block;
}

void OmbResource::SaveToTree (juce::ValueTree& child) const
{
    child.setProperty (idProperty, id.toString(), nullptr);
    child.setProperty (typeProperty, kind, nullptr);
    child.setProperty (dataProperty, juce::var (data), nullptr);
}

bool OmbResource::LoadSkin (Skin& skin) const
{
    auto tree = juce::ValueTree::readFromData (data.getData(), data.getSize());
    if (! tree.isValid())
        return false;
    return skin.LoadFromTree (tree);
}
