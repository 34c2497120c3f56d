#pragma once

#include "app/shell/CMainWindow.h"
#include "app/shell/CProjectPrompts.h"
#include "app/shell/CommandIds.h"
#include "app/shell_window/ShellWindowFixture.h"
#include "designer/controls/CButtonPropertyComponent.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/module/CPropertiesPane.h"
#include "designer/controls/ControlPropertyKeys.h"
#include "designer/module/CEditableModule.h"
#include "designer/module/CGuiDesignerPanel.h"
#include "source/CSourcePane.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <csignal>
#include <functional>

// The shown property row's button of that row name; null when none shows.
inline juce::Button* FindShownRowButton (CMainInterface& controller, const juce::String& rowName)
{
    auto* pane = dynamic_cast<CPropertiesPane*> (controller.GetPropertiesPaneHolder());
    if (pane == nullptr)
        return nullptr;
    auto* panel = pane->GetPropertyPanel();
    for (int s = 0; s < panel->GetNumSections(); ++s)
        for (auto* row : panel->GetSection (s)->GetComponents())
            if (auto* button = dynamic_cast<CNotifierButtonPropertyComponent*> (row))
                if (button->getName() == rowName && button->isShowing())
                    return &button->GetButton();
    return nullptr;
}

// Answers the controller's questions and file choosers from a script, and
// records what it was asked.
struct TScriptedProjectPrompts : public CProjectPrompts
{
    int yesNoCancelAnswer = 0;        // 1 yes, 2 no, 0 cancel
    bool yesNoAnswer = true;
    int changedFileAnswer = 0;        // 1 overwrite, 2 save as, 0 cancel
    juce::File fileAnswer;
    juce::StringArray asked, errors;
    juce::Array<juce::File> offered;   // the start of each file chooser

    int AskYesNoCancel (const juce::String& title, const juce::String&) override { asked.add (title); return yesNoCancelAnswer; }
    bool AskYesNo (const juce::String& title, const juce::String&) override { asked.add (title); return yesNoAnswer; }
    int AskAboutChangedFile (const juce::String& title, const juce::String&) override
    {
        asked.add (title);
        return changedFileAnswer;
    }
    void ShowError (const juce::String& title, const juce::String& message) override { errors.add (title + ": " + message); }
    juce::File ChooseFileToOpen (const juce::String& title, const juce::File&, const juce::String&) override
    {
        asked.add (title);
        return fileAnswer;
    }
    juce::File ChooseFileToSave (const juce::String& title, const juce::File& start, const juce::String&) override
    {
        asked.add (title);
        offered.add (start);
        return fileAnswer;
    }
};

// Answers the designer's own questions, menus and file choosers from a
// script, as an author who says yes and saves; records what was shown.
struct TScriptedDesignerPrompts : public CDesignerPrompts
{
    bool yesNoAnswer = true;
    int yesNoCancelAnswer = 2;         // 1 yes, 2 no, 0 cancel
    juce::String menuChoice;           // the item picked by its text; none: dismissed
    juce::File fileAnswer;             // the one file chosen (none: cancelled)
    juce::Array<juce::File> filesAnswer;
    juce::File folderAnswer;           // the folder chosen (none: cancelled)
    juce::StringArray informed, warned, menusShown;   // titles; menus as "item|item"

    bool AskYesNo (const juce::String&, const juce::String&) override { return yesNoAnswer; }
    int AskYesNoCancel (const juce::String&, const juce::String&) override { return yesNoCancelAnswer; }
    void ShowInformation (const juce::String& title, const juce::String&) override { informed.add (title); }
    void ShowWarning (const juce::String& title, const juce::String&) override { warned.add (title); }
    int ShowMenu (const juce::PopupMenu& menu, juce::Component*) override
    {
        int chosen = 0;
        juce::StringArray texts;
        for (juce::PopupMenu::MenuItemIterator i (menu); i.next();)
        {
            texts.add (i.getItem().text);
            if (i.getItem().text == menuChoice)
                chosen = i.getItem().itemID;
        }
        menusShown.add (texts.joinIntoString ("|"));
        return chosen;
    }
    void ChooseColour (const juce::String&, juce::Colour, bool, std::function<void (juce::Colour)>,
                       std::function<void (juce::Colour)>) override {}
    juce::File ChooseFileToOpen (const juce::String&, const juce::File&, const juce::String&) override { return fileAnswer; }
    juce::Array<juce::File> ChooseFilesToOpen (const juce::String&, const juce::File&, const juce::String&) override
    {
        return filesAnswer;
    }
    juce::File ChooseFolder (const juce::String&, const juce::File&) override { return folderAnswer; }
};

// The designer as the screen shows it with its dialogs over it: the main
// window's picture with each given window drawn at its place. Drawn from the
// windows themselves, so that another program's window on the same display
// cannot cover it.
// A window that goes while the picture settles (a menu dismissed) is left out.
inline void ShootDesignerWithDialogs (juce::Component& designer, juce::Array<juce::Component*> windows, const char* fileName)
{
    juce::Array<juce::Component::SafePointer<juce::Component>> above;
    for (auto* window : windows)
        above.add (window);
    TestSupport::PumpUntil ([] { return false; }, 300);
    const auto area = designer.getScreenBounds();
    juce::Image picture (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    {
        juce::Graphics g (picture);
        g.drawImageAt (designer.createComponentSnapshot (designer.getLocalBounds()), 0, 0);
        for (auto& safe : above)
            if (auto* window = safe.getComponent())
            {
                const auto at = window->getScreenPosition() - area.getPosition();
                g.drawImageAt (window->createComponentSnapshot (window->getLocalBounds()), at.x, at.y);
            }
    }
    EXPECT_TRUE (TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), fileName, picture));
}

// One designer window with scripted prompts, and a fresh folder for its files.
class ProjectWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! ShellWindowFixture::HasDisplay())
            GTEST_SKIP() << "needs an X display";
        folder = TestSupport::GetTestRoot().getChildFile ("projects")
                     .getChildFile (::testing::UnitTest::GetInstance()->current_test_info()->name());
        folder.deleteRecursively();
        folder.createDirectory();
        window = std::make_unique<CMainWindow> ("Ombrix Trellane", "", juce::StringArray());
    }

    void TearDown() override
    {
        window.reset();
        folder.setReadOnly (false, true);
        folder.deleteRecursively();
    }

    CMainInterface& Controller() { return window->GetMainInterface(); }
    CEditableModule& Module() { return *Controller().GetModule(); }
    CSourcePane& Pane() { return *Controller().GetSourcePaneComponent(); }
    COmbrixCodeDocument& Source() { return Pane().GetModuleSourceEditor()->GetDocument(); }

    CEditableControl* AddKnob (int x, int y)
    {
        auto* control = Module().AddNewControl (1, { x, y }, true, {}, false, false, true);
        Controller().GetUndoManager (false)->beginNewTransaction();
        return control;
    }

    // Gives the design surface the keyboard focus once the window has the
    // display's: until then the framework gives no component the focus.
    bool FocusTheSurface()
    {
        auto& surface = Module();
        return TestSupport::PumpUntil ([&surface]
        {
            if (! surface.hasKeyboardFocus (true))
                surface.grabKeyboardFocus();
            return surface.hasKeyboardFocus (true);
        }, 5000);
    }

    int LineWith (const juce::String& text)
    {
        for (int i = 0; i < Source().getNumLines(); ++i)
            if (Source().getLine (i).contains (text))
                return i;
        return -1;
    }

    // Saves through the save-as chooser into the folder under the name.
    juce::File SaveAs (const juce::String& typedName)
    {
        prompts.fileAnswer = folder.getChildFile (typedName);
        EXPECT_TRUE (Controller().SaveProjectAs());
        return juce::File (Controller().GetProjectPath());
    }

    // The main window on the screen, as the author sees it.
    bool WaitUntilShowing() { return TestSupport::PumpUntil ([this] { return window->isShowing(); }, 20000); }

    // The designer's window made active, then a window of the test's own made
    // active in its place, as another program's window would be; none when
    // either does not happen.
    std::unique_ptr<juce::DocumentWindow> ActivateAnotherWindow()
    {
        window->toFront (true);
        if (! TestSupport::PumpUntil ([this] { return window->isActiveWindow(); }, 10000))
            return {};
        auto elsewhere = std::make_unique<juce::DocumentWindow> ("Elsewhere", juce::Colours::grey, 0);
        elsewhere->setUsingNativeTitleBar (true);
        elsewhere->setBounds (20, 20, 240, 120);
        elsewhere->setVisible (true);
        elsewhere->toFront (true);
        if (! TestSupport::PumpUntil ([this] { return ! window->isActiveWindow(); }, 10000))
            return {};
        return elsewhere;
    }

    // Readies the designer for the test road: the JDK folder, the program
    // started as its test client, the title of each road warning added to
    // the list, and the save question before a build taken as answered.
    void PrepareTestRoad (const juce::String& jdkFolder, const juce::String& clientExecutable, juce::StringArray& warnings)
    {
        auto& controller = Controller();
        controller.SetJdkFolder (jdkFolder);
        controller.SetTestClientExecutableForTest (clientExecutable);
        controller.showRoadWarning = [&warnings] (const juce::String& title, const juce::String&) { warnings.add (title); };
        auto flags = controller.GetRoadFlags();
        flags.askedToSave = true;
        controller.SetRoadFlagsForTest (flags);
    }

    // Ends the test client that findPid finds, if one still runs. It is asked
    // to end before it is forced to: a process killed while it opens the
    // audio devices leaves the sound server's shared lock taken, and every
    // later audio start waits on it.
    static void EndTestClient (const std::function<int()>& findPid)
    {
        if (auto pid = findPid(); pid > 0)
        {
            ::kill (pid, SIGTERM);
            if (! TestSupport::PumpUntil ([&findPid] { return findPid() < 0; }, 10000))
                ::kill (pid, SIGKILL);
        }
    }

    ShellWindowFixture::Gui gui;
    TScriptedProjectPrompts prompts;
    ScopedProjectPrompts installed { prompts };
    juce::File folder;
    std::unique_ptr<CMainWindow> window;
};
