// The module file a test run plays: its resource lookup must name the skin of
// every control, or the client cannot resolve the names the generated code
// sets and draws nothing there. Checked for each way a project comes to be.

#include "app/shell_window/ProjectWindowFixture.h"
#include "app/shell/CSkinLibrary.h"
#include "platform/ValueTreeReader.h"

using namespace CommandIds;

namespace
{
// Knob, slider, button and an input jack: four skin types of the library.
constexpr int skinnedControlTypes[] = { 1, 2, 3, 7 };

enum class TWay { startUp, commandLine, recent, newProject };

class ModuleFileResourcesTest : public ProjectWindowTest
{
protected:
    // The project of the way, with the skinned controls on its panel.
    void OpenBy (TWay way)
    {
        // Each way starts with a designer as it comes up.
        window.reset();
        OpenWindow ({});
        switch (way)
        {
            case TWay::startUp:
                AddSkinnedControls();
                break;
            case TWay::commandLine:
            {
                auto project = MakeProjectFile();
                OpenWindow (project.getFullPathName().quoted());
                // The project opens once the window has been painted.
                EXPECT_TRUE (TestSupport::PumpUntil (
                    [&] { return Controller().GetProjectPath() == project.getFullPathName(); }, 60000));
                break;
            }
            case TWay::recent:
            {
                auto project = MakeProjectFile();
                OpenWindow ({});
                Controller().AddRecentFile (project.getFullPathName());
                EXPECT_TRUE (Controller().PerformMenuItem (recentFilesFirst));
                EXPECT_EQ (Controller().GetProjectPath(), project.getFullPathName());
                break;
            }
            case TWay::newProject:
                Controller().SetProjectModified (false);
                EXPECT_TRUE (Controller().PerformMenuItem (fileNew));
                AddSkinnedControls();
                break;
        }
    }

    void AddSkinnedControls()
    {
        int x = 20;
        for (int type : skinnedControlTypes)
        {
            ASSERT_NE (Module().AddNewControl (type, { x, 60 }, true, {}, false, false, true), nullptr) << type;
            x += 60;
        }
    }

    // A project with the controls, saved and closed.
    juce::File MakeProjectFile()
    {
        AddSkinnedControls();
        auto project = SaveAs ("Panel");
        window.reset();
        return project;
    }

    void OpenWindow (const juce::String& commandLine)
    {
        window = std::make_unique<CMainWindow> ("Ombrix Trellane", commandLine, juce::StringArray());
    }

    // "category/name" of each control's skin that the written module file
    // cannot resolve or does not carry; empty when it has them all.
    juce::StringArray UnresolvedSkins()
    {
        auto file = folder.getChildFile ("Panel.module");
        EXPECT_TRUE (Module().SaveToTree (file.getFullPathName(), true));
        juce::FileInputStream in (file);
        const auto written = ValueTreeReader::Read (in);
        auto lookup = written.getChildWithName ("resourceLookup");
        juce::StringArray carried;
        for (const auto& resource : written.getChildWithName ("resources"))
            carried.add (resource["id"].toString());

        juce::StringArray missing;
        int skinned = 0;
        for (auto* control : Module().GetControls())
        {
            const auto idText = control->GetControlTree()["skin"].toString();
            if (control->GetSkinTag().isEmpty() || idText.isEmpty())
                continue;
            ++skinned;
            const auto name = Controller().GetSkinLibrary().GetSkinNameForUUID (juce::Uuid (idText));
            if (lookup.getChildWithName (control->GetSkinTag())[juce::Identifier (name.isEmpty() ? "-" : name)].toString() != idText)
                missing.add (control->GetSkinTag() + "/" + name);
            // The skin and its pictures travel in the file, so that the client
            // draws the control from the module file alone.
            juce::Array<OmbResource*> used;
            if (auto* skin = Controller().GetSkinLibrary().FindSkinByUUIDAndType (juce::Uuid (idText), control->GetSkinTag()))
                skin->CollectResources (used);
            EXPECT_FALSE (used.isEmpty()) << control->GetSkinTag() << "/" << name;
            for (auto* resource : used)
                if (! carried.contains (juce::String::toHexString (resource->GetId().getRawData(), 16, 0)))
                    missing.add (control->GetSkinTag() + "/" + name + " picture " + resource->GetId().toString());
        }
        EXPECT_EQ (skinned, (int) std::size (skinnedControlTypes));
        return missing;
    }
};
} // namespace

TEST_F (ModuleFileResourcesTest, TheModuleFileResolvesEveryControlsSkinHoweverTheProjectWasOpened)
{
    const std::pair<TWay, const char*> ways[] = { { TWay::startUp, "the empty project of a start" },
                                                  { TWay::commandLine, "a project named on the command line" },
                                                  { TWay::recent, "a recent project" },
                                                  { TWay::newProject, "a new project" } };
    for (const auto& [way, name] : ways)
    {
        SCOPED_TRACE (name);
        folder.deleteRecursively();
        folder.createDirectory();
        OpenBy (way);
        ASSERT_NE (window, nullptr);
        ASSERT_NE (Controller().GetModule(), nullptr);
        const auto unresolved = UnresolvedSkins();
        EXPECT_TRUE (unresolved.isEmpty()) << unresolved.joinIntoString (", ");
    }
}
