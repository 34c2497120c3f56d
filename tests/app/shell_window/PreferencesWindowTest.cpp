#include "app/shell_window/ProjectWindowFixture.h"
#include "app/shell/CMainMenuBarModel.h"
#include "designer/controls/CButtonPropertyComponent.h"
#include "designer/controls/CDesignerPrompts.h"
#include "designer/dialogs/CPrefsPageFolders.h"
#include "designer/module/CPropertiesPane.h"
#include "host/GuiTestKit.h"
#include "platform/PlatformFolders.h"
#include "platform/TranslationTable.h"

// The preferences window, the about box and the module's four file and
// background dialogs, each opened the author's way in the running designer:
// from the menu bar or the module's property buttons.
namespace PreferencesWindowTests
{
    juce::PropertiesFile::Options SettingsOptions()
    {
        auto options = CMainInterface::MakeBaseFileOptions();
        options.applicationName = "Ombrix Trellane";
        options.folderName = "Ombrix Trellane";
        options.filenameSuffix = "settings";
        return options;
    }

    // The designer's settings as they stand on disk now.
    juce::String StoredValue (const juce::String& key)
    {
        const auto file = PlatformFolders::GetPropertiesFileFor (SettingsOptions());
        juce::PropertiesFile stored (file, SettingsOptions());
        return stored.getValue (key, "(missing)");
    }

    juce::Component* FindNamed (juce::Component& parent, const juce::String& name)
    {
        for (auto* c : parent.getChildren())
            if (c->getName() == name)
                return c;
        return nullptr;
    }

    void Click (juce::Component* c)
    {
        ASSERT_NE (c, nullptr);
        ASSERT_TRUE (c->isShowing()) << c->getName();
        GuiTestKit::Click (*c, c->getLocalBounds().getCentre());
    }

    class PreferencesWindowTest : public ProjectWindowTest
    {
    protected:
        void SetUp() override
        {
            ProjectWindowTest::SetUp();
            if (IsSkipped())
                return;
            ASSERT_TRUE (TestSupport::PumpUntil ([this] { return window->isShowing(); }, 20000));
        }

        // Edit > Preferences as the menu bar gives it.
        CPreferencesDialog& OpenPreferences()
        {
            window->GetMenuBarModel()->menuItemSelected (CommandIds::editPreferences, 0);
            auto* dialog = Controller().GetPreferencesDialog();
            EXPECT_NE (dialog, nullptr);
            EXPECT_TRUE (TestSupport::PumpUntil ([&] { return dialog != nullptr && dialog->isShowing(); }, 20000));
            return *dialog;
        }

        void ClosePreferences (CPreferencesDialog& dialog)
        {
            auto* frame = dialog.GetWindow();
            ASSERT_NE (frame, nullptr);
            frame->closeButtonPressed();
            ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog.GetWindow() == nullptr; }, 20000));
        }

        juce::UndoManager& Undo() { return *Controller().GetUndoManager (false); }

        TScriptedDesignerPrompts answers;
        ScopedDesignerPrompts answering { answers };
    };
}

using namespace PreferencesWindowTests;

//==============================================================================
// Edit > Preferences opens on "Audio Settings" with the device running; the
// "Miscellaneous" page's controls each reach their settings key, read back
// from the file once the window has closed, and the closing stores the
// device state and stops the device.
TEST_F (PreferencesWindowTest, EditPreferencesOpensTheWindowAndItsChangesReachTheSettingsFile)
{
    auto& controller = Controller();
    controller.SetCompressionLevel (5);
    auto& dialog = OpenPreferences();
    EXPECT_EQ (dialog.GetCurrentPageName(), "Audio Settings");
    EXPECT_NE (dynamic_cast<CPrefsPageAudioDevices*> (dialog.GetCurrentPage()), nullptr);
    EXPECT_TRUE (controller.IsAudioRunning()) << "the device runs while the window is open";
    ShootDesignerWithDialogs (*window, { dialog.GetWindow() }, "preferences-in-designer-audio.png");

    Click (dialog.GetButton (3));
    EXPECT_EQ (dialog.GetCurrentPageName(), "Account");
    ShootDesignerWithDialogs (*window, { dialog.GetWindow() }, "preferences-in-designer-account.png");

    Click (dialog.GetButton (2));
    auto* page = dynamic_cast<CPrefsPageFolders*> (dialog.GetCurrentPage());
    ASSERT_NE (page, nullptr);
    EXPECT_TRUE (dynamic_cast<juce::Button*> (FindNamed (*page, "project file compression"))->getToggleState());

    const auto jdk = folder.getChildFile ("my jdk");
    jdk.createDirectory();
    answers.folderAnswer = jdk;
    Click (FindNamed (*page, "JDK button"));
    Click (FindNamed (*page, "project file compression"));
    Click (FindNamed (*page, "backup button"));
    Click (FindNamed (*page, "auto update toggle button"));
    dynamic_cast<juce::Slider*> (FindNamed (*page, "selection rect opacity slider"))->setValue (0.5, juce::sendNotificationSync);
    ShootDesignerWithDialogs (*window, { dialog.GetWindow() }, "preferences-in-designer-miscellaneous.png");
    ClosePreferences (dialog);

    EXPECT_FALSE (controller.IsAudioRunning()) << "the closing stops the device it started";
    const std::pair<const char*, juce::String> stored[] = {
        { "jdk folder", jdk.getFullPathName() },
        { "compress project files", "0" },
        { "backup files when saving", "0" },
        { "auto update", "1" },
        { "selection rect opacity", "0.5" },
    };
    for (auto& s : stored)
        EXPECT_EQ (StoredValue (s.first), s.second) << s.first;

    // Ticked again in a new window (a new dialog, the old one gone): 9.
    juce::Component::SafePointer<juce::Component> first (&dialog);
    auto& again = OpenPreferences();
    EXPECT_EQ (first.getComponent(), nullptr);
    Click (again.GetButton (2));
    page = dynamic_cast<CPrefsPageFolders*> (again.GetCurrentPage());
    ASSERT_NE (page, nullptr);
    EXPECT_FALSE (dynamic_cast<juce::Button*> (FindNamed (*page, "project file compression"))->getToggleState());
    Click (FindNamed (*page, "project file compression"));
    ClosePreferences (again);
    EXPECT_EQ (StoredValue ("compress project files"), "9");
}

// While a module file is being built the window leaves the audio device
// alone: it does not start it for its audio page.
TEST_F (PreferencesWindowTest, WhileAModuleFileIsBuiltTheWindowLeavesTheAudioAlone)
{
    auto& controller = Controller();
    ASSERT_FALSE (controller.IsAudioRunning());
    controller.SetCompilePending (true);
    auto& dialog = OpenPreferences();
    EXPECT_FALSE (controller.IsAudioRunning()) << "not started for the window";
    ClosePreferences (dialog);
    EXPECT_FALSE (controller.IsAudioRunning());
    controller.SetCompilePending (false);
}

// Help > About shows the box, the same one at every opening.
TEST_F (PreferencesWindowTest, HelpAboutShowsTheBox)
{
    const juce::Component* first = nullptr;
    for (int opening = 0; opening < 2; ++opening)
    {
        window->GetMenuBarModel()->menuItemSelected (CommandIds::helpAbout, 0);
        auto* box = Controller().GetAboutBox();
        ASSERT_NE (box, nullptr);
        if (first == nullptr)
            first = box;
        EXPECT_EQ (box, first) << "the box is made once";
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return box->isShowing(); }, 20000));
        EXPECT_EQ (box->getWidth(), 400);
        EXPECT_EQ (box->getHeight(), 220);
        EXPECT_EQ (box->getTopLevelComponent()->getName(), "About");
        auto* label = dynamic_cast<juce::Label*> (FindNamed (*box, "version label"));
        ASSERT_NE (label, nullptr);
        EXPECT_EQ (label->getText(), "Version 2.9.2");
        if (opening == 0)
            ShootDesignerWithDialogs (*window, { box->getTopLevelComponent() }, "about-in-designer.png");
        static_cast<juce::Component*> (box->getTopLevelComponent())->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! box->isShowing(); }, 20000));
    }
}

//==============================================================================
// The module's four property buttons open their dialogs; an OK after a change
// is one step under Edit > Undo, which takes it back, and the background's
// whole visit is one step too.
TEST_F (PreferencesWindowTest, TheModulesPropertyButtonsOpenTheirDialogsAndEachEditIsOneUndoStep)
{
    auto& module = Module();
    auto& undo = Undo();
    const auto jar = folder.getChildFile ("lib/helpers.jar");
    jar.getParentDirectory().createDirectory();
    jar.replaceWithText ("not really a jar");
    const auto sample = folder.getChildFile ("sounds/click.raw");
    sample.getParentDirectory().createDirectory();
    sample.replaceWithText ("raw bytes");

    struct TCase
    {
        const char* rowKey;
        const char* shot;
        juce::File file;
        const char* addButton;
        const char* okButton;
        const char* undoKey;
        juce::ValueTree list;
    };
    TCase cases[] = {
        { "jar files", "module-jar-files-in-designer.png", jar, "Add Button", "OK Button", "undo.editJarList", module.GetExtraJarFilesTree() },
        { "extra resources", "module-resources-in-designer.png", sample, "new button", "ok button", "undo.editExtraResources", module.GetExtraResourcesTree() },
    };
    for (auto& c : cases)
    {
        juce::Button* button = nullptr;
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return (button = FindShownRowButton (Controller(), Translate (c.rowKey))) != nullptr; }, 20000)) << c.rowKey;
        undo.beginNewTransaction();
        const int steps = undo.getUndoDescriptions().size();
        Click (button);
        juce::Component* content = nullptr;
        ASSERT_TRUE (TestSupport::PumpUntil ([&]
        {
            auto* modal = dynamic_cast<juce::DialogWindow*> (juce::Component::getCurrentlyModalComponent());
            content = modal != nullptr ? modal->getContentComponent() : nullptr;
            return content != nullptr && content->isShowing();
        }, 20000)) << c.rowKey;
        answers.filesAnswer = { c.file };
        Click (FindNamed (*content, c.addButton));
        ShootDesignerWithDialogs (*window, { content->getTopLevelComponent() }, c.shot);
        EXPECT_EQ (c.list.getNumChildren(), 0) << "nothing reaches the module before OK";
        Click (FindNamed (*content, c.okButton));
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return c.list.getNumChildren() == 1; }, 20000)) << c.rowKey;
        EXPECT_EQ (c.list.getChild (0)["extra-file file name"].toString(), c.file.getFileName());
        EXPECT_EQ (undo.getUndoDescriptions().size(), steps + 1) << c.rowKey;
        EXPECT_EQ (undo.getUndoDescription(), Translate (c.undoKey));
        undo.undo();
        EXPECT_EQ (c.list.getNumChildren(), 0) << c.rowKey;
    }

    // The Java files' dialog opens on its own list.
    Click (FindShownRowButton (Controller(), Translate ("java files")));
    auto* java = module.GetExtraJarFilesDialog (true);
    ASSERT_NE (java, nullptr);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return java->GetWindow() != nullptr && java->isShowing(); }, 20000));
    EXPECT_EQ (java->GetWindow()->getName(), Translate ("javaFilesDlg"));
    ShootDesignerWithDialogs (*window, { java->GetWindow() }, "module-java-files-in-designer.png");
    java->GetWindow()->exitModalState (0);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return java->GetWindow() == nullptr; }, 20000));

    // The background: screws off and on, and a picture mode, in one visit.
    undo.beginNewTransaction();
    const int steps = undo.getUndoDescriptions().size();
    const bool screws = (bool) module.GetModuleTree()["show screws"];
    Click (FindShownRowButton (Controller(), Translate ("module.bg")));
    auto* background = module.GetBackgroundDialog();
    ASSERT_NE (background, nullptr);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return background->GetWindow() != nullptr && background->isShowing(); }, 20000));
    Click (FindNamed (*background, "screws checkbox"));
    Click (FindNamed (*background, "screws checkbox"));
    Click (FindNamed (*background, "image radio button"));
    ShootDesignerWithDialogs (*window, { background->GetWindow() }, "module-background-in-designer.png");
    static_cast<juce::Component*> (background->GetWindow())->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return background->GetWindow() == nullptr; }, 20000));
    EXPECT_EQ (module.GetModuleTree()["CEditableModule.skin"].toString(), "custom");
    EXPECT_EQ ((bool) module.GetModuleTree()["show screws"], screws);
    EXPECT_EQ (undo.getUndoDescriptions().size(), steps + 1);
    EXPECT_EQ (undo.getUndoDescription(), Translate ("module.background"));
    undo.undo();
    EXPECT_NE (module.GetModuleTree()["CEditableModule.skin"].toString(), "custom");
}

//==============================================================================
// When the catalog arrives naming a newer release, the designer asks once;
// "Do not ask again" is kept in the settings file and read back by the next
// designer, which then asks no more.
TEST_F (PreferencesWindowTest, TheCatalogsNewerReleaseIsAskedAboutOnceAndNeverAgainAfterTheAuthorSaysSo)
{
    auto listNewer = [] (SoftwareUpdater& updater)
    {
        updater.findRelease = [] (const juce::String& id, SoftwareUpdater::TRelease& release)
        {
            release.releaseBuild = "9.0.0";
            return id == "159";
        };
    };
    auto* updater = Controller().GetSoftwareUpdater();
    ASSERT_NE (updater, nullptr);
    updater->LoadSettings (*std::make_unique<juce::PropertiesFile> (folder.getChildFile ("none.settings"), SettingsOptions()));
    listNewer (*updater);

    Controller().actionListenerCallback ("catalog_getInfo_success");
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return updater->GetQuestionDialog().IsShowing(); }, 20000));
    const auto asked = updater->GetLastAskTime();
    EXPECT_GT (asked.toMilliseconds(), 0);
    ShootDesignerWithDialogs (*window, { updater->GetQuestionDialog().GetWindow() }, "update-question-in-designer.png");
    // A second arrival within six days puts no second question.
    Controller().actionListenerCallback ("catalog_getInfo_success");
    TestSupport::PumpUntil ([] { return false; }, 100);
    EXPECT_EQ (updater->GetLastAskTime(), asked);

    auto& question = updater->GetQuestionDialog();
    question.toggleBox.setToggleState (true, juce::dontSendNotification);
    for (auto* b : question.buttons)
        if (b->getButtonText() == "No")
            Click (b);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! question.IsShowing(); }, 20000));
    EXPECT_FALSE (updater->GetAllowAsk());

    // The window goes and writes its settings; the next designer reads them.
    window.reset();
    EXPECT_EQ (StoredValue ("bAllowAskDialog"), "0");
    EXPECT_TRUE (StoredValue ("lastUpdateAsk").containsChar ('T'));
    window = std::make_unique<CMainWindow> ("Ombrix Trellane", "", juce::StringArray());
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return window->isShowing(); }, 20000));
    updater = Controller().GetSoftwareUpdater();
    ASSERT_NE (updater, nullptr);
    EXPECT_FALSE (updater->GetAllowAsk());
    listNewer (*updater);
    Controller().actionListenerCallback ("catalog_getInfo_success");
    TestSupport::PumpUntil ([] { return false; }, 300);
    EXPECT_FALSE (updater->GetQuestionDialog().IsShowing());
}

//==============================================================================
// The designer starts with its indentation preferences saved in the settings
// file: the new project it opens is written in them, line for line as the
// "new" command writes it. "Indent Class Members" then moves the class body
// by exactly one unit each way, off and on again, the generated lines never
// past the margin.
TEST_F (PreferencesWindowTest, TheStartUpProjectIsWrittenInTheSavedIndentationAndTheClassBoxMovesItOneUnit)
{
    struct TCase
    {
        const char* name;
        bool indentClass, usesTabs;
        int tabSize;
        juce::String unit;
    };
    const TCase cases[] = {
        { "class indented with blanks of 4", true, false, 4, "    " },
        { "class indented with tabs", true, true, 3, "\t" },
        { "tabs, class at the margin", false, true, 3, "\t" },
    };
    const char* keys[] = { "code editor indent class", "code editor uses tabs", "code editor tab size" };

    // The keys as the other tests left them, given back at the end.
    window.reset();
    juce::StringArray before;
    for (auto* key : keys)
        before.add (StoredValue (key));
    auto store = [] (const char* const* names, const juce::StringArray& values)
    {
        juce::PropertiesFile file (PlatformFolders::GetPropertiesFileFor (SettingsOptions()), SettingsOptions());
        for (int i = 0; i < values.size(); ++i)
            if (values[i] == "(missing)")
                file.removeValue (names[i]);
            else
                file.setValue (names[i], values[i]);
        ASSERT_TRUE (file.save());
    };

    // The source as it stands; each new module names a background skin of
    // its own, which is left out.
    auto text = [this]
    {
        juce::StringArray lines;
        for (int i = 0; i < Source().getNumLines(); ++i)
            if (! Source().getLine (i).contains ("SetSkin("))
                lines.add (Source().getLine (i));
        return lines.joinIntoString ({});
    };
    auto lineTagged = [this] (const juce::String& tag)
    {
        const int line = Pane().FindSourceLineWithId (tag);
        return line < 0 ? juce::String ("(none)") : Source().getLine (line).trimCharactersAtEnd ("\r\n");
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        store (keys, { c.indentClass ? "1" : "0", c.usesTabs ? "1" : "0", juce::String (c.tabSize) });
        window = std::make_unique<CMainWindow> ("Ombrix Trellane", "", juce::StringArray());
        ASSERT_TRUE (WaitUntilShowing());
        ASSERT_EQ (Controller().GetCodeEditorIndentClass(), c.indentClass);

        const juce::String base (c.indentClass ? c.unit : juce::String());
        const auto atStart = text();
        EXPECT_EQ (lineTagged ("ctorDecl"), base + Module().GetConstructorDeclarationLine());
        EXPECT_TRUE (lineTagged ("super").startsWith (base + c.unit + "super(")) << lineTagged ("super");
        Controller().NewProject();
        EXPECT_EQ (text(), atStart) << "the start-up project is the new project of these preferences";

        if (&c == &cases[0])
        {
            auto& dialog = OpenPreferences();
            Click (dialog.GetButton (1));
            auto* page = dialog.GetCurrentPage();
            ASSERT_NE (page, nullptr);
            auto* box = dynamic_cast<juce::Button*> (FindNamed (*page, "indent inside class"));
            ASSERT_NE (box, nullptr);
            EXPECT_TRUE (box->getToggleState());

            Click (box);
            EXPECT_FALSE (Controller().GetCodeEditorIndentClass());
            const auto unindented = text();
            EXPECT_EQ (lineTagged ("ctorDecl"), Module().GetConstructorDeclarationLine());
            EXPECT_TRUE (lineTagged ("super").startsWith (c.unit + "super(")) << lineTagged ("super");
            ShootDesignerWithDialogs (*window, { dialog.GetWindow() }, "indent-class-members-off.png");

            Click (box);
            EXPECT_EQ (text(), atStart) << "on again gives the text back";
            ClosePreferences (dialog);

            // Unticked, the text is what a new project of that preference gets.
            Controller().SetCodeEditorIndentClass (false, false);
            Controller().NewProject();
            EXPECT_EQ (text(), unindented);
        }
        window.reset();
    }
    store (keys, before);
}

// The code editor's preferences, as the preferences page hands them to the
// services, reach every open editor tab at once, not only the next one.
TEST_F (PreferencesWindowTest, TheCodeEditorPreferencesReachTheOpenEditor)
{
    auto& controller = Controller();
    auto* editor = Pane().GetModuleSourceEditor();
    ASSERT_NE (editor, nullptr);
    ASSERT_NE (editor->GetEditorComponent(), nullptr);
    const auto typeface = controller.GetCodeEditorFont().getTypefaceName();
    const auto tabSize = controller.GetCodeEditorTabSize();
    const auto usesTabs = controller.GetCodeEditorUsesTabs();
    const auto height = controller.GetCodeEditorFont().getHeight();

    const int otherSize = tabSize == 7 ? 5 : 7;
    controller.SetCodeEditorTabSize (otherSize, false);
    EXPECT_EQ (editor->GetCodeEditorTabSize(), otherSize);
    controller.SetCodeEditorUsesTabs (! usesTabs, false);
    EXPECT_EQ (editor->GetCodeEditorUsesTabs(), ! usesTabs);
    const auto otherFace = juce::Font::getDefaultSansSerifFontName();
    ASSERT_NE (otherFace, typeface);
    controller.SetCodeEditorTypeface (otherFace);
    EXPECT_EQ (editor->GetEditorComponent()->getFont().getTypefaceName(), otherFace);
    controller.SetCodeEditorFontHeight (height + 3.0f);
    EXPECT_FLOAT_EQ (editor->GetEditorComponent()->getFont().getHeight(), height + 3.0f);

    controller.SetCodeEditorTabSize (tabSize, false);
    controller.SetCodeEditorUsesTabs (usesTabs, false);
    controller.SetCodeEditorTypeface (typeface);
    controller.SetCodeEditorFontHeight (height);
}

// The window is titled with the translation of "PrefsDlg" and drawn on its
// grey, 0xff555555.
TEST_F (PreferencesWindowTest, ThePreferencesWindowIsTitledPreferencesOnItsGrey)
{
    auto& dialog = OpenPreferences();
    auto* frame = dialog.GetWindow();
    ASSERT_NE (frame, nullptr);
    EXPECT_EQ (frame->getName(), "Preferences");
    EXPECT_EQ (frame->getBackgroundColour(), juce::Colour (0xff555555));
    ClosePreferences (dialog);
}

// While a test client runs, the window leaves the designer's audio device
// alone too: it is not started for the audio page, nor stopped at the close.
TEST_F (PreferencesWindowTest, WhileATestClientRunsTheWindowLeavesTheAudioAlone)
{
    auto& controller = Controller();
    ASSERT_FALSE (controller.IsAudioRunning());
    controller.SetTestModePhaseForTest (1);
    auto& dialog = OpenPreferences();
    EXPECT_FALSE (controller.IsAudioRunning()) << "not started for the window";
    ClosePreferences (dialog);
    EXPECT_FALSE (controller.IsAudioRunning());
    controller.SetTestModePhaseForTest (2);
}
