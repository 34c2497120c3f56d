/*
 * Loads every skin file found under eight resource folders, draws each section whose first image
 * is present into a small bitmap, and requires at least one visible pixel from it. The folders are
 * registered with the shared ResourceManager before the first skin loads, and the ids gathered on
 * the way are then compared with a fixed list. Screws and button labels are checked only as files
 * on disk.
 */
#include "runtime/controls/skins/Skin.h"
#include "runtime/controls/skins/SkinImageSet.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace
{
    juce::File BuiltInResources()
    {
        return TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane").getChildFile ("resources");
    }
}

// Every shipped skin loads, names the default ids the controls start with,
// and draws something for every section that has images.
TEST (BuiltInSkins, LoadAndDrawEverySection)
{
    auto root = BuiltInResources();
    // Stops here with the path when the resources have not been built, instead of as a row of
    // failed counts and ids further down.
    ASSERT_TRUE (root.isDirectory()) << root.getFullPathName();
    const char* folders[] = { "knobs", "jacks", "buttons", "sliders", "vumeters", "digital-readout", "switches", "led" };
    for (auto* folder : folders)
        ResourceManager::GetInstance()->AddSearchFolder (root.getChildFile (folder).getFullPathName());

    juce::StringArray idsFound;
    int sectionsDrawn = 0;
    {
        // The array deletes its skins when this block ends. The resource count further down relies
        // on that, because skins still alive there could hold entries in the store.
        juce::OwnedArray<Skin> skins;
        for (auto* folder : folders)
            for (auto& file : root.getChildFile (folder).findChildFiles (juce::File::findFiles, true, "*.skin"))
            {
                // The array owns the skin before it loads, so a failed assertion, which returns
                // from the test at once, does not leak it.
                auto* skin = skins.add (new Skin());
                ASSERT_TRUE (skin->LoadFromFile (file.getFullPathName())) << file.getFullPathName();
                EXPECT_TRUE (skin->HasID());
                EXPECT_TRUE (skin->GetName().isNotEmpty());
                EXPECT_GT (skin->GetDefaultWidth(), 0);
                // Id and type are joined, so an entry in the list below matches only when both
                // agree.
                idsFound.add (Skin::IdToText (skin->GetID()) + ":" + skin->GetSkinType());

                for (int s = 0; s < skin->GetSectionCount(); ++s)
                {
                    if (skin->HasSectionImage (s, 0) != 1)
                        continue;
                    SkinImageSet set;
                    ASSERT_TRUE (set.LoadFromSkin (*skin, skin->GetSectionName (s))) << file.getFileName() << " " << skin->GetSectionName (s);
                    // The last argument clears the image to transparent, so a pixel with alpha
                    // above 0 can only come from Draw.
                    juce::Image image (juce::Image::ARGB, 48, 48, true);
                    {
                        // The context ends with this block, before the pixels are read, so that
                        // all drawing has reached the image.
                        juce::Graphics g (image);
                        set.Draw (g, 0, false, 0.0f, juce::Rectangle<int> (0, 0, 48, 48));
                    }
                    int opaque = 0;
                    for (int y = 0; y < 48; ++y)
                        for (int x = 0; x < 48; ++x)
                            opaque += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
                    EXPECT_GT (opaque, 0) << file.getFileName() << " " << skin->GetSectionName (s);
                    ++sectionsDrawn;
                }
            }
    }
    // Guards against a run in which nearly every section was skipped: at least 21 must have been
    // drawn.
    EXPECT_GT (sectionsDrawn, 20);

    for (auto* expected : { "5b03a1dcf89f4f9dad05f22ff125ff00:knob", "459e412bc7ea49489951726e1e4db3e5:vert-slider",
                            "29142411994246a3b8b09f6aedadb860:horiz-slider", "3c831cf89a814ec7bd41ae7b2d1d8393:button",
                            "924580c23a274f3b842ddb022b031084:toggle", "d69c8f35874a4a3aa1e5cdd7dbf0f04d:jack",
                            "6aed033a810243b497e24720c5ccfdba:midijack", "5e576e7982c7401cb80f4236872f36e0:polyjack",
                            "3741049ddda04d1ea77c4990d82e8617:vert-vumeter", "d75da00c94d245eb93d491c0d52905d3:led",
                            "c0314d110819469ba06e47e07c6d396a:digital-counter", "e176734c54ba478ea9a188b2e0df274d:switch",
                            "622362001b9246cd8d2a88ab13cb0b02:analog-vumeter" })
        EXPECT_TRUE (idsFound.contains (expected)) << expected;

    // All skins gone: the store is empty again.
    EXPECT_EQ (ResourceManager::GetInstance()->GetNumResources(), 0);
    ResourceManager::DeleteInstance();

    // Six numbers in two kinds make twelve files, from screw-head-01-new.svg to
    // screw-head-06-worn.svg.
    for (int i = 1; i <= 6; ++i)
        for (auto* kind : { "new", "worn" })
            EXPECT_TRUE (root.getChildFile ("screws").getChildFile ("screw-head-0" + juce::String (i) + "-" + kind + ".svg").existsAsFile());
    EXPECT_GT (root.getChildFile ("buttons").getChildFile ("labels").findChildFiles (juce::File::findFiles, false, "*.svg").size(), 0);
}
