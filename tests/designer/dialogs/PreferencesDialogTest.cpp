#include "DialogsTestSupport.h"
#include "designer/dialogs/CPreferencesDialog.h"
#include "designer/dialogs/CPrefsPageCodeEditor.h"
#include "designer/dialogs/CPrefsPageFolders.h"
#include "support/LogCapture.h"
#include "web/client/BrowserSeam.h"

#include <vector>

// The preferences window and its pages against services that keep the values.
namespace PreferencesDialogTests
{
    using namespace DialogsTests;

    struct TClosedCounter : public CBetterPreferencesPanel::Listener
    {
        int closed = 0;
        void OnPreferencesClosed() override { ++closed; }
    };

    // Hears the window's end the way the panel does, to see what the
    // notifier carries.
    struct TNotifierProbe : public CModalKnowAbouter::Listener
    {
        juce::Array<int> results;
        juce::Array<juce::Uuid> ids;
        void OnModalStateFinished (int result, juce::Uuid id) override { results.add (result); ids.add (id); }
    };

    class PreferencesDialogTest : public DialogsTest
    {
    protected:
        void TearDown() override
        {
            dialog.reset();
            DialogsTest::TearDown();
        }

        CPreferencesDialog& Open (CGlobalsServer* server)
        {
            dialog = std::make_unique<CPreferencesDialog> (server);
            dialog->addListener (&first);
            dialog->addListener (&second);
            dialog->addListener (&first);
            dialog->addListener (nullptr);
            dialog->Show ("Preferences", juce::Colour (0xff555555));
            TestSupport::PumpUntil ([this] { return dialog->isShowing(); }, 5000);
            return *dialog;
        }

        juce::AudioDeviceManager manager;
        std::unique_ptr<CPreferencesDialog> dialog;
        TClosedCounter first, second;
    };
}

using namespace PreferencesDialogTests;

//==============================================================================
// The window's frame and layout, the page switching, and the close: every
// listener told once, with the null id and result 0 on the notifier.
TEST_F (PreferencesDialogTest, WindowLayoutPageSwitchingAndClose)
{
    manager.initialiseWithDefaultDevices (0, 0);
    services.deviceManager = &manager;
    auto& panel = Open (&services);
    auto* window = panel.GetWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_EQ (panel.getWidth(), 580);
    EXPECT_EQ (panel.getHeight(), 500);
    EXPECT_FALSE (window->isResizable());
    EXPECT_TRUE (window->isCurrentlyModal());
    static_cast<juce::Component*> (window)->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    TestSupport::PumpUntil ([] { return false; }, 50);
    EXPECT_TRUE (panel.isShowing()) << "Escape does not close the window";

    ASSERT_EQ (panel.GetNumButtons(), 4);
    const char* titles[] = { "Audio Settings", "Code Editor", "Miscellaneous", "Account" };
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (panel.GetButton (i)->getName(), titles[i]);
        EXPECT_EQ (panel.GetButton (i)->getBounds(), juce::Rectangle<int> (i * 100, 0, 100, 48));
        EXPECT_FALSE (panel.GetButton (i)->getWantsKeyboardFocus());
    }
    EXPECT_EQ (panel.GetCurrentPageName(), "Audio Settings");
    EXPECT_TRUE (panel.GetButton (0)->getToggleState());
    ASSERT_NE (dynamic_cast<CPrefsPageAudioDevices*> (panel.GetCurrentPage()), nullptr);
    EXPECT_EQ (panel.GetCurrentPage()->getBounds(), juce::Rectangle<int> (0, 53, 580, 447));
    Shoot (window, "preferences-audio-settings.png");

    // The same page on a second click, a new one after switching back.
    Press (panel.GetButton (1));
    auto* editorPage = panel.GetCurrentPage();
    ASSERT_NE (dynamic_cast<CPrefsPageCodeEditor*> (editorPage), nullptr);
    Press (panel.GetButton (1));
    EXPECT_EQ (panel.GetCurrentPage(), editorPage);
    Press (panel.GetButton (2));
    ASSERT_NE (dynamic_cast<CPrefsPageFolders*> (panel.GetCurrentPage()), nullptr);
    EXPECT_TRUE (panel.GetCurrentPage()->isShowing()) << "the page chosen is shown in the window";
    EXPECT_EQ (panel.GetCurrentPage()->getBounds(), juce::Rectangle<int> (0, 53, 580, 447));
    EXPECT_TRUE (panel.GetButton (2)->getToggleState());
    EXPECT_FALSE (panel.GetButton (1)->getToggleState());
    Shoot (window, "preferences-miscellaneous.png");
    services.tabSize = 7;
    Press (panel.GetButton (1));
    ASSERT_NE (dynamic_cast<CPrefsPageCodeEditor*> (panel.GetCurrentPage()), nullptr);
    EXPECT_EQ (Child<juce::TextEditor> (*panel.GetCurrentPage(), "tab size")->getText(), "7")
        << "a page made again shows what the services hold now";
    Shoot (window, "preferences-code-editor.png");

    TNotifierProbe probe;
    AttachGuardedModalNotifier (window, &panel, &probe, juce::Uuid::null());
    window->closeButtonPressed();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return first.closed > 0 && probe.results.size() > 0; }, 5000));
    TestSupport::PumpUntil ([] { return false; }, 50);
    EXPECT_EQ (first.closed, 1);
    EXPECT_EQ (second.closed, 1);
    EXPECT_EQ (probe.results[0], 0);
    EXPECT_TRUE (probe.ids[0].isNull());
    EXPECT_EQ (panel.GetWindow(), nullptr);
}

// The window's end tells each listener once, the last added first, also when
// one of them takes another off the list while it is told.
TEST_F (PreferencesDialogTest, AListenerRemovedWhileTheWindowEndsIsToldNeitherTwiceNorAfter)
{
    struct TNamedListener : public CBetterPreferencesPanel::Listener
    {
        juce::String name;
        juce::StringArray* told = nullptr;
        std::function<void()> onClosed;
        void OnPreferencesClosed() override
        {
            told->add (name);
            if (auto action = std::exchange (onClosed, nullptr))
                action();
        }
    };

    struct TCase
    {
        const char* what;
        char remover;
        const char* removed;
        const char* expected;
    };
    // The old walk told C twice when it took A off ("C C B").
    const TCase cases[] = {
        { "C removes A", 'C', "A", "C B" },
        { "C removes B", 'C', "B", "C A" },
        { "C removes itself", 'C', "C", "C B A" },
        { "B removes A", 'B', "A", "C B" },
        { "C removes A and B", 'C', "AB", "C" },
    };

    for (auto& k : cases)
    {
        CPreferencesDialog panel (&services);
        juce::StringArray told;
        TNamedListener listeners[3];
        for (int i = 0; i < 3; ++i)
        {
            listeners[i].name = juce::String::charToString ((juce::juce_wchar) ('A' + i));
            listeners[i].told = &told;
            panel.addListener (&listeners[i]);
        }
        listeners[k.remover - 'A'].onClosed = [&panel, &listeners, removed = juce::String (k.removed)]
        {
            for (auto letter : removed)
                panel.removeListener (&listeners[letter - 'A']);
        };
        // What the modal component manager calls when the window ends.
        CModalKnowAbouter notifier (juce::Uuid::null());
        notifier.AddListener (&panel);
        notifier.modalStateFinished (0);
        EXPECT_EQ (told.joinIntoString (" "), juce::String (k.expected)) << k.what;
    }
}

// Without a device manager the window opens on "Code Editor", and choosing
// "Audio Settings" later leaves the page area empty.
TEST_F (PreferencesDialogTest, WithoutADeviceManagerItOpensOnTheCodeEditor)
{
    auto& panel = Open (&services);
    EXPECT_EQ (panel.GetCurrentPageName(), "Code Editor");
    EXPECT_TRUE (panel.GetButton (1)->getToggleState());
    EXPECT_FALSE (panel.GetButton (0)->getToggleState());
    ASSERT_NE (dynamic_cast<CPrefsPageCodeEditor*> (panel.GetCurrentPage()), nullptr);
    Press (panel.GetButton (0));
    EXPECT_EQ (panel.GetCurrentPage(), nullptr);
}

//==============================================================================
// Opening the pages writes nothing back: a height of 13.5 shows as 13 and
// stays 13.5, and the JDK folder and opacity are not stored again.
TEST_F (PreferencesDialogTest, OpeningThePagesWritesNothing)
{
    services.jdk = "/opt/jdk";
    services.opacity = 0.25f;
    services.compression = 5;
    CPrefsPageFolders folders;
    folders.InitFromServer (&services);
    CPrefsPageCodeEditor editor;
    editor.InitFromServer (&services);
    TestSupport::PumpUntil ([] { return false; }, 100);
    EXPECT_TRUE (services.writes.isEmpty()) << services.writes.joinIntoString (", ");
    EXPECT_EQ (Child<juce::TextEditor> (folders, "JDK folder")->getText(), "/opt/jdk");
    EXPECT_TRUE (Child<juce::Button> (folders, "project file compression")->getToggleState()) << "level 5 shows ticked";
    EXPECT_EQ (Child<juce::TextEditor> (editor, "font height")->getText(), "13");
    EXPECT_FLOAT_EQ (services.font.getHeight(), 13.5f);
}

// Each control of the folders page writes its value; the compression box
// stores 0 and 9; "Locate..." stores the chosen folder.
TEST_F (PreferencesDialogTest, FoldersPageWritesEachEdit)
{
    services.compression = 5;
    GuiTestKit::TestWindow window (600, 400);
    CPrefsPageFolders page;
    window.addAndMakeVisible (page);
    page.InitFromServer (&services);

    auto& field = *Child<juce::TextEditor> (page, "JDK folder");
    field.setText ({}, false);
    TypeKeys (field, "/jdk");
    EXPECT_EQ (services.writes, juce::StringArray ({ "jdk=/", "jdk=/j", "jdk=/jd", "jdk=/jdk" }));
    services.writes.clear();
    PressReturn (field);
    EXPECT_EQ (services.writes, juce::StringArray ({ "jdk=/jdk" })) << "Return stores it again";

    services.writes.clear();
    prompts.folderAnswer = folder;
    Press (FindChild (page, "JDK button"));
    // The chooser says what the author is choosing.
    EXPECT_EQ (prompts.folderTitles, juce::StringArray ("Choose the JDK Folder"));
    prompts.folderAnswer = juce::File();
    Press (FindChild (page, "JDK button"));
    Press (FindChild (page, "project file compression"));
    Press (FindChild (page, "project file compression"));
    Press (FindChild (page, "backup button"));
    Press (FindChild (page, "auto update toggle button"));
    Child<juce::Slider> (page, "selection rect opacity slider")->setValue (0.5, juce::sendNotificationSync);
    Press (FindChild (page, "reset window size button"));
    TestSupport::PumpUntil ([] { return false; }, 50);
    const juce::StringArray expected { "jdk=" + folder.getFullPathName(), "compression=0", "compression=9",
                                       "backup=0", "autoUpdate=1", "opacity=0.5", "constrain" };
    EXPECT_EQ (services.writes, expected) << services.writes.joinIntoString (", ");
    EXPECT_EQ (field.getText(), folder.getFullPathName());

    // The log's folder opens in the file browser only while a file logger runs.
    juce::StringArray opened;
    BrowserSeam::SetOpener ([&opened] (const juce::String& address) { opened.add (address); });
    Press (FindChild (page, "log folder button"));
    EXPECT_TRUE (opened.isEmpty());
    {
        LogCapture log;
        Press (FindChild (page, "log folder button"));
        ASSERT_EQ (opened.size(), 1);
        EXPECT_TRUE (opened[0].startsWith ("file://")) << opened[0];
        EXPECT_EQ (juce::URL (opened[0]).getLocalFile(), TestSupport::GetTestRoot().getChildFile ("logs"));
    }
    BrowserSeam::SetOpener ({});

    // The box shows a stored level from 1 to 9 as ticked, any other unticked.
    for (const auto& [level, ticked] : { std::pair<int, bool> { 0, false }, { 1, true }, { 9, true }, { 10, false }, { -1, false } })
    {
        services.compression = level;
        CPrefsPageFolders shown;
        shown.InitFromServer (&services);
        EXPECT_EQ (Child<juce::Button> (shown, "project file compression")->getToggleState(), ticked) << level;
    }

    // Without services nothing is written anywhere.
    CPrefsPageFolders bare;
    bare.InitFromServer (nullptr);
    EXPECT_EQ (Child<juce::TextEditor> (bare, "JDK folder")->getText(), "");
    EXPECT_FALSE (Child<juce::Button> (bare, "backup button")->getToggleState());
}

// The Miscellaneous page's controls in the order they are made, at their
// places, with their texts.
TEST_F (PreferencesDialogTest, FoldersPageControlsStandWhereTheyBelong)
{
    CPrefsPageFolders page;
    const std::vector<TControlRow> rows {
        { "JDK folder", { 40, 88, 312, 24 }, nullptr },
        { "JDK label", { 40, 53, 240, 24 }, "prefs:jdk folder" },
        { "JDK button", { 367, 88, 133, 24 }, "prefs:LocateJDKBtn" },
        { "selection rect opacity slider", { 266, 134, 87, 24 }, nullptr },
        { "selection rect opacity label", { 40, 134, 209, 24 }, "prefs.selectionOpacity" },
        { "backup button", { 40, 176, 352, 24 }, "prefs.backupProject" },
        { "auto update toggle button", { 40, 258, 320, 24 }, "prefs.autoUpdate" },
        { "project file compression", { 40, 216, 328, 24 }, "prefs.compression" },
        { "log folder button", { 45, 309, 216, 24 }, "prefs:logFolderBtn" },
        { "reset window size button", { 40, 16, 296, 24 }, "prefs.wdoSize" },
    };
    ExpectControlsInOrder (page, rows);
    auto& slider = *Child<juce::Slider> (page, "selection rect opacity slider");
    EXPECT_EQ (slider.getRange(), juce::Range<double> (0.0, 1.0));
    EXPECT_EQ (slider.getInterval(), 0.0);
    EXPECT_EQ (slider.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (page.getWidth(), 600);
    EXPECT_EQ (page.getHeight(), 400);
}

// The Code Editor page's controls in the order they are made, at their
// places, with their texts.
TEST_F (PreferencesDialogTest, CodeEditorPageControlsStandWhereTheyBelong)
{
    CPrefsPageCodeEditor page;
    const std::vector<TControlRow> rows {
        { "font combo box", { 161, 13, 189, 24 }, nullptr },
        { "font label", { 38, 13, 112, 24 }, "prefs.Font" },
        { "font height", { 164, 55, 56, 24 }, nullptr },
        { "font height label", { 33, 55, 118, 24 }, "prefs.fontHeight" },
        { "tabs button", { 22, 106, 101, 24 }, "prefs.tabs" },
        { "spaces button", { 152, 106, 147, 24 }, "prefs.spaces" },
        { "tab size", { 159, 141, 56, 24 }, nullptr },
        { "tab size label", { 33, 141, 96, 24 }, "prefs.tabSize" },
        { "indent inside class", { 295, 230, 150, 24 }, "prefs.indent" },
        { "show compiler warnings", { 22, 316, 249, 24 }, "prefs.compilerWarnings" },
        { "verbose compiler output", { 22, 359, 328, 24 }, "prefs.verbose" },
        { "types tooltips checkbox", { 22, 187, 240, 24 }, "prefs.typesTooltips" },
        { "debugger tooltips checkbox", { 22, 230, 248, 24 }, "prefs.debuggerTooltips" },
        { "auto complete", { 295, 187, 216, 24 }, "prefs.autoComplete" },
        { "Library Tooltips", { 22, 273, 216, 24 }, "prefs.libraryTooltips" },
        { "external files auto update", { 22, 400, 328, 24 }, "prefs.externalFileUpdates" },
        { "auto update jar files button", { 295, 273, 300, 24 }, "prefs.externalJarFileUpdates" },
        { "auto update module source button", { 295, 316, 300, 24 }, "prefs.importModuleSource" },
    };
    ExpectControlsInOrder (page, rows);
    EXPECT_EQ (Child<juce::Label> (page, "tab size label")->getJustificationType(), juce::Justification::centredRight);
    EXPECT_EQ (Child<juce::Label> (page, "font label")->getJustificationType(), juce::Justification::centredLeft);
    EXPECT_EQ (Child<juce::TextEditor> (page, "tab size")->getText(), "4");
    EXPECT_EQ (Child<juce::Button> (page, "tabs button")->getRadioGroupId(), 1);
    EXPECT_EQ (Child<juce::Button> (page, "spaces button")->getRadioGroupId(), 1);
    EXPECT_EQ (page.getWidth(), 600);
    EXPECT_EQ (page.getHeight(), 400);
}

// The code editor page: only monospaced faces, each with its place in the
// full list + 1; the two number fields as typed; "Spaces" converts once; the
// restart notice only when auto-complete is ticked in a run without a port.
TEST_F (PreferencesDialogTest, CodeEditorPageFontsNumbersIndentAndAutoComplete)
{
    GuiTestKit::TestWindow window (600, 460);
    CPrefsPageCodeEditor page;
    window.addAndMakeVisible (page);
    page.InitFromServer (&services);

    auto& fonts = *Child<juce::ComboBox> (page, "font combo box");
    const auto all = juce::Font::findAllTypefaceNames();
    ASSERT_GT (fonts.getNumItems(), 0) << "a monospaced face is installed";
    for (int i = 0; i < fonts.getNumItems(); ++i)
    {
        const int id = fonts.getItemId (i);
        EXPECT_EQ (all[id - 1], fonts.getItemText (i));
        EXPECT_TRUE (CPrefsPageCodeEditor::IsMonospacedFont (juce::Font (fonts.getItemText (i), 24.0f, juce::Font::plain)));
    }
    EXPECT_LT (fonts.getNumItems(), all.size()) << "proportional faces are left out";
    EXPECT_FALSE (CPrefsPageCodeEditor::IsMonospacedFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 24.0f, juce::Font::plain)));
    fonts.setSelectedItemIndex (0, juce::sendNotificationSync);
    EXPECT_EQ (services.writes, juce::StringArray ({ "typeface=" + fonts.getItemText (0) }));

    struct { const char* field; const char* typed; juce::StringArray written; } cases[] = {
        { "font height", "12", { "height=12" } },     // the lone "1" is below 4
        { "font height", "3", {} },
        { "font height", "4", { "height=4" } },
        { "font height", "99", { "height=9", "height=99" } },
        { "font height", "1x2", { "height=12" } },     // only digits get in
        { "tab size", "5", { "tabSize=5" } },
        { "tab size", "0", {} },
        { "tab size", "45", { "tabSize=4", "tabSize=4" } },   // one character at most: "5" leaves "4"
    };
    for (auto& c : cases)
    {
        auto& field = *Child<juce::TextEditor> (page, c.field);
        field.setText ({}, false);
        services.writes.clear();
        TypeKeys (field, c.typed);
        EXPECT_EQ (services.writes, c.written) << c.field << " " << c.typed << ": " << services.writes.joinIntoString (", ");
    }

    services.writes.clear();
    Press (FindChild (page, "spaces button"));
    Press (FindChild (page, "spaces button"));
    EXPECT_EQ (services.conversions, 1);
    EXPECT_FALSE (services.tabs);

    // Ticked with no port: the notice; unticked: none; ticked with a port: none.
    Press (FindChild (page, "auto complete"));
    EXPECT_EQ (prompts.informations, juce::StringArray ({ "Restart Required" }));
    Press (FindChild (page, "auto complete"));
    services.debuggerPort = 9010;
    Press (FindChild (page, "auto complete"));
    EXPECT_EQ (prompts.informations.size(), 1);
    EXPECT_TRUE (services.autoComplete);
    Press (FindChild (page, "show compiler warnings"));
    EXPECT_FALSE (services.warnings);
    Shoot (&window, "preferences-code-editor-page.png");
}
