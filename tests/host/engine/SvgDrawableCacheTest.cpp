#include "host/engine/SvgDrawableCache.h"
#include <gtest/gtest.h>

namespace
{
    const char svgText[] = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\">"
                           "<rect width=\"10\" height=\"10\" fill=\"#ff0000\"/></svg>";
}

TEST (SvgDrawableCache, SharesByAddressCountsUsersAndDeletesAll)
{
    juce::MessageManager::getInstance();
    auto* cache = SvgDrawableCache::GetInstance (true);
    ASSERT_NE (cache, nullptr);

    auto* first = cache->GetDrawable (svgText, (int) sizeof (svgText) - 1);
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (cache->GetDrawable (svgText, (int) sizeof (svgText) - 1), first);
    EXPECT_EQ (cache->GetUseCount (first), 2);
    // The same address with fewer bytes is other bytes: "<svg " draws nothing.
    EXPECT_EQ (cache->GetDrawable (svgText, 5), nullptr);
    EXPECT_EQ (cache->GetUseCount (first), 2);

    juce::String copy (svgText);
    auto* second = cache->GetDrawable (copy.toRawUTF8(), (int) copy.getNumBytesAsUTF8());
    ASSERT_NE (second, nullptr);
    EXPECT_NE (second, first);

    EXPECT_EQ (SvgDrawableCache::RetainDrawable (first), first);
    juce::DrawableRectangle stranger;
    EXPECT_EQ (SvgDrawableCache::RetainDrawable (&stranger), nullptr);

    SvgDrawableCache::ReleaseDrawable (first);
    SvgDrawableCache::ReleaseDrawable (first);
    EXPECT_EQ (cache->GetNumEntries(), 2);
    SvgDrawableCache::ReleaseDrawable (first);
    EXPECT_EQ (cache->GetNumEntries(), 1);
    SvgDrawableCache::ReleaseDrawable (&stranger);

    const char notSvg[] = "hello";
    EXPECT_EQ (cache->GetDrawable (notSvg, 5), nullptr);
    EXPECT_EQ (cache->GetNumEntries(), 1);

    SvgDrawableCache::DeleteAll (cache);
    delete cache;
    EXPECT_EQ (SvgDrawableCache::GetInstance (false), nullptr);
    SvgDrawableCache::ReleaseDrawable (second);   // no instance: nothing happens
}

// Only drawings that parse into a composite are cached: a picture gives an
// image drawable, which is dropped. The shared form makes the process-wide
// cache when there is none; a second cache made meanwhile stays private.
TEST (SvgDrawableCache, PicturesAreNotCachedAndTheSharedFormMakesTheCache)
{
    juce::MessageManager::getInstance();
    ASSERT_EQ (SvgDrawableCache::GetInstance (false), nullptr);

    auto* shared = SvgDrawableCache::GetSharedDrawable (svgText, (int) sizeof (svgText) - 1);
    ASSERT_NE (shared, nullptr);
    auto* cache = SvgDrawableCache::GetInstance (false);
    ASSERT_NE (cache, nullptr);
    EXPECT_EQ (cache->GetUseCount (shared), 1);

    {
        SvgDrawableCache privateCache;
        EXPECT_EQ (SvgDrawableCache::GetInstance (false), cache);
    }
    EXPECT_EQ (SvgDrawableCache::GetInstance (false), cache);

    juce::Image picture (juce::Image::RGB, 4, 4, true);
    juce::MemoryOutputStream png;
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, png));
    EXPECT_EQ (cache->GetDrawable (png.getData(), (int) png.getDataSize()), nullptr);
    EXPECT_EQ (cache->GetNumEntries(), 1);

    SvgDrawableCache::DeleteAll (cache);
    delete cache;
    EXPECT_EQ (SvgDrawableCache::GetInstance (false), nullptr);
}

// A text freed while its drawable is in use, and another drawing made at the
// same address afterwards (as a freed string's storage is handed on), is
// parsed as itself: it does not get the first text's drawing.
TEST (SvgDrawableCache, OtherBytesAtAnAddressSeenBeforeAreAnotherDrawing)
{
    juce::MessageManager::getInstance();
    auto* cache = SvgDrawableCache::GetInstance (true);
    ASSERT_NE (cache, nullptr);

    const juce::String red (svgText), blue = red.replace ("#ff0000", "#0000ff");
    ASSERT_EQ (red.getNumBytesAsUTF8(), blue.getNumBytesAsUTF8());
    juce::HeapBlock<char> storage (red.getNumBytesAsUTF8());
    const auto size = (int) red.getNumBytesAsUTF8();
    std::memcpy (storage.get(), red.toRawUTF8(), (size_t) size);
    auto* first = cache->GetDrawable (storage.get(), size);
    ASSERT_NE (first, nullptr);

    std::memcpy (storage.get(), blue.toRawUTF8(), (size_t) size);
    auto* second = cache->GetDrawable (storage.get(), size);
    ASSERT_NE (second, nullptr);
    EXPECT_NE (second, first);
    juce::Image drawn (juce::Image::ARGB, 10, 10, true);
    {
        juce::Graphics g (drawn);
        second->drawWithin (g, drawn.getBounds().toFloat(), juce::RectanglePlacement::stretchToFit, 1.0f);
    }
    EXPECT_EQ (drawn.getPixelAt (5, 5).getARGB(), 0xff0000ffu);
    EXPECT_EQ (cache->GetDrawable (storage.get(), size), second) << "the blue bytes are kept as the blue drawing";

    SvgDrawableCache::DeleteAll (cache);
    delete cache;
}
