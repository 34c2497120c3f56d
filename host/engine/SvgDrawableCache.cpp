/*
 * Hands out shared pointers to parsed drawings and counts their users. GetDrawable finds an entry
 * by address and bytes or parses a new one, while RetainDrawable and ReleaseDrawable find it again
 * by the drawable's own pointer. These two search processCache only, so they do not know the
 * drawables of a second cache. Every successful get or retain needs one release.
 */
#include "host/engine/SvgDrawableCache.h"
#include "platform/XmlInputCheck.h"

namespace
{
    SvgDrawableCache* processCache = nullptr;
}

SvgDrawableCache::SvgDrawableCache()
{
    if (processCache == nullptr)
        processCache = this;
}

SvgDrawableCache::~SvgDrawableCache()
{
    // A second cache that goes leaves the registered one in place.
    if (processCache == this)
        processCache = nullptr;
}

SvgDrawableCache* SvgDrawableCache::GetInstance (bool create)
{
    if (processCache == nullptr && create)
        new SvgDrawableCache();   // registers itself as the process-wide cache
    return processCache;
}

juce::Drawable* SvgDrawableCache::GetDrawable (const void* data, int size, juce::String* whyNot, const juce::String& name)
{
    if (data == nullptr || size <= 0)
        return nullptr;

    // An entry answers for its own bytes at their address: a text freed and
    // another one made at the same address is a new drawing, not the old one.
    for (auto* entry : entries)
    {
        if (entry->key == data && entry->bytes.matches (data, (size_t) size))
        {
            ++entry->useCount;
            return entry->drawable.get();
        }
    }

    // Skin pictures come from files: damaged pictures and unsafe SVG text are
    // refused before the framework decodes or parses them.
    auto parsed = XmlInputCheck::CreateDrawable (data, (size_t) size, whyNot, name);
    auto* composite = dynamic_cast<juce::DrawableComposite*> (parsed.get());
    if (composite == nullptr)
        return nullptr;

    // Ownership is given up only after the cast succeeded; until then parsed deletes a drawable of
    // another type on return.
    parsed.release();
    // A new entry starts with a useCount of 1, which already stands for this caller.
    auto* entry = entries.add (new Entry());
    entry->drawable.reset (composite);
    entry->key = data;
    entry->bytes.replaceAll (data, (size_t) size);
    return composite;
}

juce::Drawable* SvgDrawableCache::GetSharedDrawable (const void* data, int size, juce::String* whyNot, const juce::String& name)
{
    return GetInstance (true)->GetDrawable (data, size, whyNot, name);
}

juce::Drawable* SvgDrawableCache::RetainDrawable (juce::Drawable* drawable)
{
    if (processCache == nullptr || drawable == nullptr)
        return nullptr;

    juce::Drawable* found = nullptr;
    for (auto* entry : processCache->entries)
    {
        if (entry->drawable.get() == drawable)
        {
            ++entry->useCount;
            found = drawable;
        }
    }
    return found;
}

void SvgDrawableCache::ReleaseDrawable (juce::Drawable* drawable)
{
    if (processCache == nullptr || drawable == nullptr)
        return;

    auto& list = processCache->entries;
    for (int i = list.size(); --i >= 0;)
    {
        if (list[i]->drawable.get() == drawable)
        {
            // From a count of 2 the first release leaves 1, and the second removes the entry,
            // which deletes the drawable.
            if (list[i]->useCount >= 2)
                --list[i]->useCount;
            else
                list.remove (i);
            return;
        }
    }
}

void SvgDrawableCache::DeleteAll (SvgDrawableCache* cache)
{
    if (cache == nullptr)
        return;
    // Deletes the entries whatever their use counts, so no user may still hold one of the
    // drawables.
    cache->entries.clear (true);
    cache->entries.minimiseStorageOverheads();
    if (processCache == cache)
        processCache = nullptr;
}

int SvgDrawableCache::GetUseCount (const juce::Drawable* drawable) const
{
    for (auto* entry : entries)
        if (entry->drawable.get() == drawable)
            return entry->useCount;
    return 0;
}
