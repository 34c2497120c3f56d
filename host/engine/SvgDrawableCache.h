#pragma once

#include "platform/JuceIncludes.h"

// The process-wide cache of parsed SVG drawables. Each SVG is parsed once per
// address of its bytes and shared by every user, counting the users; the last
// user's release deletes it. An entry keeps a copy of its bytes and answers
// only for those same bytes at that address, so a text freed while its
// drawable is still in use cannot hand its drawing to a text made later at
// the same address.
//
// Message thread only: the cache has no lock. A cache nobody deleted goes
// with the framework's shutdown, its drawables with it.
class SvgDrawableCache : private juce::DeletedAtShutdown
{
public:
    // An empty cache; becomes the process-wide instance when there is none.
    SvgDrawableCache();
    ~SvgDrawableCache();

    // The process-wide instance; created first when there is none and create
    // is set, otherwise null when there is none.
    static SvgDrawableCache* GetInstance (bool create);

    // The drawable parsed from these bytes at this address (one more user), or
    // null when they are not an SVG that gives a drawable composite (with the
    // check's or the picture trial's reason in whyNot when refused). The
    // name is the file or resource the bytes came from: the program's own
    // files are not tried (XmlInputCheck::CreateDrawable).
    juce::Drawable* GetDrawable (const void* data, int size, juce::String* whyNot = nullptr, const juce::String& name = {});
    // The same through the process-wide instance, created when needed.
    static juce::Drawable* GetSharedDrawable (const void* data, int size, juce::String* whyNot = nullptr,
                                              const juce::String& name = {});

    // One more user of a cached drawable; null when no entry holds it.
    static juce::Drawable* RetainDrawable (juce::Drawable* drawable);
    // One user fewer; the last one deletes the drawable. Nothing when there
    // is no process-wide instance or no entry holds it.
    static void ReleaseDrawable (juce::Drawable* drawable);

    // Deletes every drawable of the instance and clears the process-wide
    // pointer; the caller then deletes the instance.
    static void DeleteAll (SvgDrawableCache* cache);

    int GetNumEntries() const noexcept { return entries.size(); }
    // The number of users of a cached drawable, 0 when not cached.
    int GetUseCount (const juce::Drawable* drawable) const;

private:
    struct Entry
    {
        std::unique_ptr<juce::DrawableComposite> drawable;
        const void* key = nullptr;
        juce::MemoryBlock bytes;
        int useCount = 1;
    };

    juce::OwnedArray<Entry> entries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvgDrawableCache)
};
