#include "platform/ProgramFolders.h"
#include "platform/PlatformFolders.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <cstdlib>

namespace
{
    // Points the product data root at a given folder for one test.
    struct CommonDataRoot
    {
        explicit CommonDataRoot (const juce::String& path)
        {
            ::setenv ("TRELLANE_COMMON_DATA", path.toRawUTF8(), 1);
        }
        ~CommonDataRoot() { ::unsetenv ("TRELLANE_COMMON_DATA"); }
    };
}

TEST (ProgramFolders, LayoutFollowsTheDataRootDocumentsAndTemporaryFolders)
{
    auto root = TestSupport::GetTestRoot().getChildFile ("program-folders-common");
    root.deleteRecursively();
    root.createDirectory();
    CommonDataRoot common (root.getFullPathName());

    auto program = root.getChildFile ("Ombrix Trellane");
    auto documents = PlatformFolders::GetDocumentsFolder().getChildFile ("Ombrix Trellane");
    documents.deleteRecursively();

    using namespace ProgramFolders;
    struct Case { juce::String actual; juce::File expected; };
    const Case cases[] = {
        { GetProgramDataFolder(), program },
        { GetHelpFolder(), program.getChildFile ("help") },
        { GetFactoryResourcesFolder(), program.getChildFile ("resources") },
        { GetFactoryKnobsFolder(), program.getChildFile ("resources/knobs") },
        { GetFactoryJacksFolder(), program.getChildFile ("resources/jacks") },
        { GetFactoryButtonsFolder(), program.getChildFile ("resources/buttons") },
        { GetFactoryLabelsFolder(), program.getChildFile ("resources/buttons/labels") },
        { GetFactorySlidersFolder(), program.getChildFile ("resources/sliders") },
        { GetFactoryVuMetersFolder(), program.getChildFile ("resources/vumeters") },
        { GetFactoryDigitalReadoutFolder(), program.getChildFile ("resources/digital-readout") },
        { GetFactorySwitchesFolder(), program.getChildFile ("resources/switches") },
        { GetFactoryLedFolder(), program.getChildFile ("resources/led") },
        { GetFactoryTemplatesFolder(), program.getChildFile ("resources/templates") },
        { GetFactoryScrewsFolder(), program.getChildFile ("resources/screws") },
        { GetUserWorkFolder(), documents },
        { GetControlSetsFolder(), documents.getChildFile ("control sets") },
        { GetSkinsFolder(), documents.getChildFile ("resources/skins") },
        { GetUserOverlaysFolder(), documents.getChildFile ("resources/overlays") },
        { GetTempFolder(), PlatformFolders::GetTemporaryFolder().getChildFile ("OmbrixTrellane") },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.actual, c.expected.getFullPathName());

    EXPECT_TRUE (documents.isDirectory()) << "the work folder is made on demand";
    EXPECT_TRUE (juce::File (GetTempFolder()).isDirectory());
    EXPECT_FALSE (program.exists()) << "built-in folders are never created";
    EXPECT_FALSE (juce::File (GetControlSetsFolder()).exists());
}
