#include "app/shell_window/ProjectWindowFixture.h"
#include "platform/PictureTrial.h"
#include "support/HostilePictures.h"
#include "platform/PlatformFolders.h"

// Pictures that cost the framework's readers far more than their size, as
// the pictures of a project's image controls: the designer opens the project
// without ever running a reader on them itself.

class HostilePicturesOpen : public ProjectWindowTest
{
};

// A project named on the command line whose image controls hold each hostile
// form (a drawing's dash array, a dense stroked path, many sibling shapes, a
// long transform list, a picture of text chunks) opens in the shown window
// with all its controls; each picture is refused with its name and the
// trial's reason in the log. Before the trial the first of them ended this
// process, and the others held the open for many seconds each.
TEST_F (HostilePicturesOpen, ACommandLineProjectsHostilePicturesAreRefusedAndTheProjectOpens)
{
    ASSERT_TRUE (WaitUntilShowing());
    auto* image = Module().AddNewControl (23, { 10, 10 }, true, {}, false, false, true);
    ASSERT_NE (image, nullptr);
    const auto model = image->GetControlTree().createCopy();

    const auto forms = HostilePictures::AllForms();
    juce::ValueTree root ("module");
    juce::ValueTree list ("controls");
    int n = 0;
    for (const auto& form : forms)
    {
        auto control = model.createCopy();
        const auto name = "image" + juce::String (++n);
        for (auto* key : { "variable name", "CEditableControl.name", "display name" })
            control.setProperty (key, name, nullptr);
        control.setProperty ("UUID", juce::Uuid().toString(), nullptr);
        control.setProperty ("left", 10 + 40 * n, nullptr);
        control.setProperty ("Z-Order", n - 1, nullptr);
        control.setProperty ("imageFileName", form.name, nullptr);
        control.setProperty ("imageFullPath", "/gone/" + juce::String (form.name), nullptr);
        control.setProperty ("imageBuffer", form.bytes, nullptr);
        list.appendChild (control, nullptr);
    }
    root.appendChild (list, nullptr);
    const auto project = folder.getChildFile ("Hostile Pictures.obxm");
    {
        juce::FileOutputStream out (project);
        ASSERT_TRUE (out.openedOk());
        root.writeToStream (out);
    }

    const auto childrenBefore = PictureTrial::GetNumChildrenStarted();
    window.reset();
    window = std::make_unique<CMainWindow> ("Ombrix Trellane", project.getFullPathName().quoted(), juce::StringArray());
    ASSERT_TRUE (TestSupport::PumpUntil ([this, &project] { return Controller().GetProjectPath() == project.getFullPathName(); },
                                         120000));
    EXPECT_TRUE (window->isShowing());
    EXPECT_EQ (Module().GetControls().size(), (int) forms.size());
    EXPECT_GE (PictureTrial::GetNumChildrenStarted() - childrenBefore, 1);
    // The designer's own log, which its window's controller writes.
    const auto text = PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix Trellane/Trellane.log").loadFileAsString();
    for (const auto& form : forms)
    {
        const auto refused = "Picture " + juce::String (form.name) + " refused: it ";
        // The checks refuse most forms before a trial; the dense stroked path
        // passes them and is refused by what its painting costs the trial.
        EXPECT_TRUE (juce::String (form.name).startsWith ("dense")
                         ? (text.contains (refused + "ran out of memory in the picture trial")
                            || text.contains (refused + "crashed the picture trial")
                            || text.contains (refused + "took longer than"))
                         : text.contains (refused))
            << form.name << "\n" << text;
    }
    TestSupport::PumpUntil ([] { return false; }, 300);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "designer-hostile-pictures-project.png",
                                  window->createComponentSnapshot (window->getLocalBounds()));
}
