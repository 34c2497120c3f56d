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
    EXPECT_EQ (cache->GetDrawable (svgText, 5), first);   // same address, other size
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
