#include "platform/ProgramFolders.h"
#include "platform/PlatformFolders.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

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

// Whoever makes the shared temporary name first owns it: a link or another
// user's folder there is passed over, named, and this user gets a folder of
// its own beside it; with both names taken there is none.
TEST (ProgramFolders, TheTemporaryFolderIsThisUsersOwn)
{
    const auto tmp = TestSupport::GetTestRoot().getChildFile ("tmp-planted");
    TestSupport::ScopedTemporaryFolder scoped (tmp);
    const auto shared = tmp.getChildFile ("OmbrixTrellane");
    const auto ownName = tmp.getChildFile ("OmbrixTrellane-" + juce::String ((int) ::geteuid()));
    const auto pictures = TestSupport::GetTestRoot().getChildFile ("their-pictures");
    ASSERT_TRUE (pictures.createDirectory());

    ASSERT_TRUE (pictures.createSymbolicLink (shared, true));
    juce::String passedOver;
    EXPECT_EQ (ProgramFolders::GetTempFolder (&passedOver), ownName.getFullPathName());
    EXPECT_EQ (passedOver, "folder <" + shared.getFullPathName() + "> is a symbolic link");
    EXPECT_EQ (pictures.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);

    ASSERT_TRUE (shared.deleteFile());
    ASSERT_TRUE (ownName.deleteRecursively());
    ASSERT_TRUE (TestSupport::PlantForeignFolder (shared)) << "the tests run as root";
    ASSERT_TRUE (TestSupport::PlantForeignFolder (ownName));
    EXPECT_EQ (ProgramFolders::GetTempFolder (&passedOver), "");
    EXPECT_TRUE (passedOver.contains ("folder <" + shared.getFullPathName() + "> belongs to another user")) << passedOver;
    EXPECT_TRUE (passedOver.contains ("folder <" + ownName.getFullPathName() + "> belongs to another user")) << passedOver;

    // The user's own folder, made open by an earlier version, is tightened.
    ASSERT_TRUE (shared.deleteRecursively());
    ASSERT_TRUE (shared.createDirectory());
    ASSERT_EQ (0, ::chmod (shared.getFullPathName().toRawUTF8(), 0755));
    EXPECT_EQ (ProgramFolders::GetTempFolder (&passedOver), shared.getFullPathName());
    EXPECT_EQ (passedOver, "");
    EXPECT_TRUE (PlatformFolders::IsOwnPrivateFolder (shared));
}
