#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/controls/skins/SkinImageSet.h"
#include "platform/PictureTrial.h"
#include "support/HostilePictures.h"
#include "support/KeptLog.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

// A module file's pictures reach the store as its resources, as the test
// client loads the module, and are drawn by its controls' image sets: each
// hostile form is tried apart and refused, named in the log, before the
// client's own process reads it; an honest picture of every kind is shown.
TEST (ModuleFilePictures, HostilePicturesOfAModuleAreRefusedByTheirTrialAndHonestOnesShown)
{
    juce::ScopedJuceInitialiser_GUI gui;
    struct TPicture { juce::String name; juce::MemoryBlock bytes; bool honest; juce::Uuid id; };
    std::vector<TPicture> pictures {
        { "png", TestPictures::Png (40, 30), true, {} },
        { "jpeg", TestPictures::Jpeg (64, 48), true, {} },
        { "gif", TestPictures::SoundGif (9, 7), true, {} },
        { "svg", HostilePictures::HonestSvg(), true, {} },
    };
    for (auto& form : HostilePictures::AllForms())
        pictures.push_back ({ form.name, form.bytes, false, {} });

    // The module file's resource list, as it stores it.
    juce::ValueTree list ("resources");
    for (const auto& picture : pictures)
    {
        juce::ValueTree child ("resource");
        child.setProperty ("id", picture.id.toString(), nullptr);
        child.setProperty ("type", (int) ResourceKindImageFile, nullptr);
        child.setProperty ("data", picture.bytes, nullptr);
        list.appendChild (child, nullptr);
    }
    auto* store = ResourceManager::GetInstance();
    store->AddResourcesFromTree (list);

    TKeptLog log;
    juce::Logger::setCurrentLogger (&log);
    const auto before = PictureTrial::GetNumChildrenStarted();
    for (const auto& picture : pictures)
    {
        SkinImageSet set;
        EXPECT_EQ (set.SetImageFromResourceID (picture.id, true, 1.0f), picture.honest) << picture.name;
        if (! picture.honest)
        {
            EXPECT_TRUE (log.Text().contains ("Picture resource " + picture.id.toString() + " refused: it "))
                << picture.name << "\n" << log.Text();
        }
    }
    juce::Logger::setCurrentLogger (nullptr);
    // The checks refuse most hostile forms before any child starts.
    EXPECT_GE (PictureTrial::GetNumChildrenStarted() - before, 1);
    for (const auto& picture : pictures)
        store->ReleaseResource (picture.id);
}
