#include "app/shell_window/ProjectWindowFixture.h"
#include <algorithm>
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
// long transform list, a picture of text chunks), an honest picture and one
// whose trial hangs opens in the shown window with all its controls while
// its pictures are tried together in one child off the message thread: the
// open ends before that trial, the honest picture shows once its verdict is
// in, and each refused picture is named in the log with its reason once.
// Tried one by one on the message thread, the hanging picture held the open
// for the trial's time limit, the same refusal was logged two or three
// times, and each picture took a child of its own.
TEST_F (HostilePicturesOpen, ACommandLineProjectsHostilePicturesAreRefusedAndTheProjectOpens)
{
    ASSERT_TRUE (WaitUntilShowing());
    auto* image = Module().AddNewControl (23, { 10, 10 }, true, {}, false, false, true);
    ASSERT_NE (image, nullptr);
    const auto model = image->GetControlTree().createCopy();

    auto forms = HostilePictures::AllForms();
    forms.push_back ({ "honest.png", false, TestPictures::Png (30, 20) });
    // Unique to this run, so that no kept verdict answers for it.
    const auto hangingText = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\"><desc>"
                             + juce::String (TestSupport::trialHangMark) + " " + juce::Uuid().toString()
                             + "</desc><rect width=\"20\" height=\"20\"/></svg>";
    forms.push_back ({ "hanging.svg", true, HostilePictures::Text (hangingText) });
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
        control.setProperty ("left", 30, nullptr);
        control.setProperty ("top", 40 * n, nullptr);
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
    PictureTrial::ForgetKnownVerdicts();
    PictureTrial::GetVerdictFile().deleteFile();

    // The designer's own log, which its window's controller writes.
    const auto logFile = PlatformFolders::GetUserApplicationDataFolder().getChildFile ("Ombrix Trellane/Trellane.log");
    const auto childrenBefore = PictureTrial::GetNumChildrenStarted();
    window.reset();
    window = std::make_unique<CMainWindow> ("Ombrix Trellane", project.getFullPathName().quoted(), juce::StringArray());
    ASSERT_TRUE (TestSupport::PumpUntil ([this, &project] { return Controller().GetProjectPath() == project.getFullPathName(); },
                                         120000));
    // The open has ended; the trial of the hanging picture goes on.
    auto text = logFile.loadFileAsString();
    EXPECT_TRUE (text.contains ("OpenProject: trying the project's pictures")) << text;
    EXPECT_FALSE (text.contains ("OpenProject: the project's pictures have been tried")) << text;
    EXPECT_TRUE (window->isShowing());
    EXPECT_EQ (Module().GetControls().size(), (int) forms.size());
    EXPECT_TRUE (Module().GetResourceIdByName ("honest.png").isNull()) << "shown before its verdict";

    ASSERT_TRUE (TestSupport::PumpUntil ([&logFile] {
        return logFile.loadFileAsString().contains ("OpenProject: the project's pictures have been tried");
    }, 60000));
    EXPECT_FALSE (Module().GetResourceIdByName ("honest.png").isNull()) << "the honest picture is not shown";
    // The dense path (where the build has it) ends its child; the rest
    // share the next.
    const bool dense = std::any_of (forms.begin(), forms.end(), [] (const auto& form) { return juce::String (form.name).startsWith ("dense"); });
    EXPECT_EQ (PictureTrial::GetNumChildrenStarted() - childrenBefore, dense ? 2 : 1);
    TestSupport::PumpUntil ([] { return false; }, 300);
    text = logFile.loadFileAsString();
    for (const auto& form : forms)
    {
        if (juce::String (form.name) == "honest.png")
            continue;
        const auto refused = "Picture " + juce::String (form.name) + " refused: it ";
        const int first = text.indexOf (refused);
        EXPECT_GE (first, 0) << form.name << "\n" << text;
        EXPECT_LT (text.indexOf (first + 1, refused), 0) << form.name << " refused more than once\n" << text;
    }
    EXPECT_TRUE (text.contains ("Picture hanging.svg refused: it took longer than")) << text;
    EXPECT_FALSE (text.contains ("Picture honest.png refused"));
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "designer-hostile-pictures-project.png",
                                  window->createComponentSnapshot (window->getLocalBounds()));
}
