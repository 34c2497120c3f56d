// The host main component in a window over a real rack of Java modules in
// the process's JVM, with the preset manager and its shared database on real
// preset files: its services, layout, commands, drops, project state and
// answers.

#include "presetmanager/PresetManagerTestSupport.h"
#include "host/GuiTestKit.h"
#include "hostmain/OmbrixInterface.h"
#include "hostmain/ToolbarButtons.h"
#include "hostmain/ToolbarColorPicker.h"
#include "hostmain/ToolbarPresetDisplay.h"
#include "prefs/OmbrixPrefs.h"
#include "prefs/hostpages/AboutBox.h"
#include "prefs/hostpages/OmbrixPreferencePanel.h"
#include "platform/TranslationTable.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/OmbrixToolTipManager.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/rack/mapping/PerformPanelModule.h"
#include "runtime/controls/panel/PopupColorPicker.h"
#include "services/CredentialCipher.h"
#include "web/LoginWindow.h"
#include "support/OpenerTrial.h"
#include "support/TestSupport.h"
#include "support/TestZip.h"
#include "runtime/rack/MissingModule.h"
#include "runtime/rack/RackCatalog.h"
#include "runtime/rack/mapping/MappingTableCells.h"
#include "runtime/engine/JavaEngine.h"
#include "web/catalog/ModulePropertiesStore.h"

using namespace PresetManagerTests;

namespace
{
// A browser that shows nothing and counts what the preset manager and the main component ask of
// it. MainBench gives it to the manager, so a save question or a drop list ends here as a number
// instead of a window. The counters run on through a test, which is why the tests compare them
// with a value taken before the step.
struct SaveWindowRecorder : public PresetBrowser
{
    juce::String GetShownCollection() const override { return shown; }
    void SetShownCollection (const juce::String& collection) override { shown = collection; }
    void RefreshCollections() override {}
    void SelectCategoryRow (int) override {}
    void SelectPresetRow (int, bool) override {}
    void UpdatePresetListContent (bool) override {}
    bool ShowDropList (juce::Component*, int) override { ++dropsShown; return true; }
    bool IsDropListShowing() const override { return dropShowing; }
    void ShowSaveWindow (bool afterwards, const juce::String&, const PresetInfo*) override
    {
        // The flag holds the latest call's value while the counter adds up, so a test that reads
        // newPresetAfterwards has to do so before the next save window is asked for.
        ++saveWindows;
        newPresetAfterwards = afterwards;
    }
    juce::ActionBroadcaster* GetBroadcaster() override { return &broadcaster; }
    juce::ActionListener* GetListener() override { return nullptr; }

    juce::String shown { PresetManager::userCollectionName };
    int saveWindows = 0;
    bool newPresetAfterwards = false;
    // The drop list's showing is the test's to set: the real list closes
    // itself on a click outside it.
    bool dropShowing = false;
    int dropsShown = 0;
    juce::ActionBroadcaster broadcaster;
};

// A library stand-in with three pages and a tab bar.
struct FakeLibrary : public HostLibraryPanel
{
    FakeLibrary()
    {
        // The text and the grey background make the library's area recognisable in the screenshot
        // that the layout test writes.
        panel.setText ("Library", juce::dontSendNotification);
        panel.setJustificationType (juce::Justification::centredTop);
        panel.setColour (juce::Label::backgroundColourId, juce::Colour (0xff282828));
    }
    juce::Component& GetComponent() override { return panel; }
    // The range check lets -1 and 3 come back as null, which is what the layout test expects of
    // GetLibraryPage for a kind outside 0 to 2.
    juce::Component* GetPage (int kind) override { return juce::isPositiveAndBelow (kind, 3) ? &pages[kind] : nullptr; }
    // Here kind is used as the index without a check, so it has to be 0, 1 or 2. The three values
    // land in the order view, filter, sort: a project's "LibViewType1" of 2 ends in types[1][0],
    // and its "LibSortType2" of 1 in types[2][2].
    void SetPageTypes (int kind, int v, int f, int s) override { types[kind] = { v, f, s }; }
    bool GetPageTypes (int kind, int& v, int& f, int& s) override
    {
        v = types[kind][0]; f = types[kind][1]; s = types[kind][2];
        return true;
    }
    void SelectTab (int index) override { tab = index; }
    int GetSelectedTab() override { return tab; }
    void FocusSearchField() override { ++searchFocus; }

    juce::Label panel;
    juce::Component pages[3];
    std::array<std::array<int, 3>, 3> types {};
    // The tab starts at -1, a value no tab has, so that a selected first tab (0) can be told from
    // a tab that was not set.
    int tab = -1, searchFocus = 0;
};

// Writes the smallest preset the tests load: a binary value tree with a version, a name, a type
// and an empty "cabinets" child. The returned file is complete, because the stream is flushed and
// closed as the function ends. An existing file of that path is replaced.
juce::File WritePreset (const juce::File& file, const juce::String& name)
{
    // The output stream does not create missing folders, and most callers name a category folder
    // that is not there yet.
    file.getParentDirectory().createDirectory();
    juce::ValueTree main ("main");
    main.setProperty ("preset_File_Version", 1, nullptr);
    main.setProperty ("presetName", name, nullptr);
    main.setProperty ("presetType", 2, nullptr);
    main.appendChild (juce::ValueTree ("cabinets"), nullptr);
    // A FileOutputStream on an existing file appends to it, so without this a second write would
    // leave the old tree in front, and a reader would get that one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    main.writeToStream (out);
    return file;
}

// Presets in a category of the user collection, scanned into the database.
void AddUserPresets (PresetClient& client, const juce::String& category, int count)
{
    // With "Strings" and 5 this writes "Strings 0" to "Strings 4" under "User Presets/Strings", so
    // the number in a name follows the order of writing. The category is the name of the folder.
    for (int i = 0; i < count; ++i)
    {
        const auto name = category + " " + juce::String (i);
        WritePreset (PresetDBTests::UserRoot().getChildFile ("User Presets/" + category + "/" + name + ".ombrixpreset"), name);
    }
    // The scan brings the files into the database. The callers still wait for GetCategoryCount to
    // reach their number before they choose the category, since the manager's lists may follow
    // later.
    PresetDBTests::RunScanner (*client.manager.GetDatabase());
}

// Serialises a tree as a project or preset stream would hold it. The block is returned by value,
// so a MemoryInputStream made directly from the result has to keep its own copy, which is why the
// callers pass true for that.
juce::MemoryBlock StreamOf (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

// The class of the fixture module the bench's catalog knows.
juce::String ClassOf (const TableRackCatalog& catalog)
{
    // The lookup's result is not looked at, so the id has to be one the bench's catalog holds. The
    // tests give the class found here, together with the bench's module file, to products of their
    // own such as "5" or "m1", which then load the same fixture module.
    TRackProduct product;
    catalog.FindProductByID ("variation-1", product);
    return product.fullyQualifiedPackage;
}

// Gives the id of the dialog on screen, or an empty string when there is no window or it is not
// showing. Comparing with "" is therefore the tests' way to say that nothing was asked.
juce::String ShownDialog (SafeMsgDialog& dialog)
{
    auto* window = dialog.GetWindow();
    // A window alone is not enough: IsShowing is asked too, so a window object that still exists
    // after its question was answered does not count as an open one.
    return window != nullptr && dialog.IsShowing() ? window->dialogId : juce::String();
}

// Lists the button texts in the order the dialog keeps them, leaving out hidden ones. A yes/no
// question gives "Yes", "No", a plain message "OK".
juce::StringArray VisibleButtons (SafeMsgDialog& dialog)
{
    juce::StringArray texts;
    for (auto* button : dialog.buttons)
        if (button->isVisible())
            texts.add (button->getButtonText());
    return texts;
}

// Answers the open dialog as its button with the result would.
void Answer (SafeMsgDialog& dialog, int result)
{
    // The buttons carry their result number as the component id, so the loop finds the one to
    // press without knowing its text. It leaves after the first match, as pressing a button closes
    // the dialog and there is nothing more to press.
    for (auto* button : dialog.buttons)
        if (button->getComponentID().getIntValue() == result)
        {
            dialog.buttonClicked (button);
            break;
        }
    // The dialog may close a little later than the press. When no button has the result, nothing
    // is pressed, and this runs out after three seconds without failing by itself; the checks that
    // follow in the test then show it.
    PumpUntil ([&] { return ! dialog.IsShowing(); }, 3000);
}

// Builds a mouse event by hand for calling the component's mouse methods directly. "on" is the
// component that receives it and "origin" the one where it began, which lets a test imitate a
// wheel turned over a child. Press and current position are equal and nothing was dragged, so it
// also serves as a plain button release.
juce::MouseEvent WheelEvent (juce::Component& on, juce::Component& origin, juce::ModifierKeys mods)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 200.0f, 200.0f }, mods, 1.0f, 0.0f,
                             0.0f, 0.0f, 0.0f, &on, &origin, juce::Time::getCurrentTime(), { 200.0f, 200.0f },
                             juce::Time::getCurrentTime(), 0, false);
}

// A main component filling a window over a rack of one cabinet; without a
// browser of the application's, pages go to the desktop's opener.
struct MainBench : PresetClient
{
    // Sets up in the order the main component needs: the manager is in the record and has its
    // browser, and the rack has its cabinet, before the component is built on them. The component
    // comes last and is then put in the window at full size.
    explicit MainBench (bool withLibrary = true, int width = 1265, int height = 700, bool withBrowser = true)
        : window (width, height)
    {
        record.presetManager = &manager;
        manager.SetBrowser (&browser);
        cabinet.AddCabinet (-1, false);
        HostMainParts parts;
        // Without a library the part stays unset, which is how a test gets a main component that
        // has no library panel to lay out.
        if (withLibrary)
            parts.makeLibraryPanel = [this] (OmbrixInterface&) {
                auto made = std::make_unique<FakeLibrary>();
                // The raw pointer is kept before the ownership goes to the main component. It is
                // good for as long as the component lives and must not be used or deleted after
                // that.
                library = made.get();
                return made;
            };
        // Addresses are kept without their query parameters, so the tests compare them with
        // toString (false). With withBrowser false the part stays unset and the list remains
        // empty.
        if (withBrowser)
            parts.openInBrowser = [this] (const juce::URL& url) { opened.add (url.toString (false)); };
        parts.askToUpdateSoftware = [this] { ++updateAsks; };
        // Puts a mark into the settings file that the host state writes, so a test can read from
        // the saved file whether the updater's part was called.
        parts.saveSoftwareUpdaterSettings = [] (juce::PropertiesFile& file) { file.setValue ("updaterMark", "kept"); };
        parts.quitApplication = [this] { ++quits; };
        // Each request for the device state gets a fresh copy, or null while the test has set
        // none. A test can therefore change or drop deviceState later without touching what the
        // component has already taken.
        host = new OmbrixInterface (&record, std::move (parts), [this] {
            return deviceState != nullptr ? std::make_unique<juce::XmlElement> (*deviceState) : nullptr;
        });
        // The tests start out as a plug-in would and switch this flag themselves where a
        // stand-alone host behaves differently.
        host->standalone = false;
        // From here on the record holds the pointer through which the bench deletes the component
        // again; the window merely shows it and does not own it.
        record.hostInterface = host;
        window.addAndMakeVisible (host);
        host->setBounds (window.getLocalBounds());
    }
    ~MainBench()
    {
        // Closes the settings gate again. A failed ASSERT leaves a test at once, perhaps with the
        // gate still open, and this keeps that from reaching the next test.
        HostInstanceCount = 0;
        // What the record's teardown does, before the rack the component
        // stands on goes.
        delete record.hostInterface;
        record.hostInterface = nullptr;
        record.presetManager = nullptr;
        // The manager belongs to the base class and so outlives the browser, which is a member
        // here. Without this it would be left with a pointer to a destroyed object.
        manager.SetBrowser (nullptr);
    }

    GuiTestKit::TestWindow window;
    // The audio device's last settings, as the host's device holder gives them.
    std::unique_ptr<juce::XmlElement> deviceState;
    SaveWindowRecorder browser;
    // Null for a bench without a library, otherwise owned by the main component.
    FakeLibrary* library = nullptr;
    // Deleted through the record in the destructor, before the window and the other members go.
    // Tests that need it gone earlier end the bench's scope.
    OmbrixInterface* host = nullptr;
    juce::StringArray opened;
    int updateAsks = 0, quits = 0;
};
} // namespace

//==============================================================================
TEST (MainComponentServices, UpdateQuestionMessagesAndTheCableColour)
{
    MainBench b;
    auto& dialog = b.host->GetMessageDialog();

    // Singular for one (and none), plural for more; a second question while
    // one is open asks nothing.
    struct { int count; const char* body; } cases[] = {
        { 0, "There is an update to a module.  Would you like to download it?" },
        { 1, "There is an update to a module.  Would you like to download it?" },
        { 2, "There are updates to your modules.  Would you like to download them?" },
    };
    // The same bench serves the three counts, so a round has to leave the dialog closed: a
    // question still open would swallow the next one. A count of 2 is the first to give the plural
    // title and text.
    for (const auto& c : cases)
    {
        b.host->AskToDownloadModuleUpdates (c.count);
        ASSERT_EQ (ShownDialog (dialog), "askToDownloadModule") << c.count;
        EXPECT_EQ (dialog.messageLabel.getText(), c.body);
        EXPECT_EQ (dialog.GetWindow()->title, c.count > 1 ? "Download Updates?" : "Download Update?");
        EXPECT_TRUE (dialog.icon.getImage() == SafeMsgDialog::GetIconImage (SafeMsgDialog::questionIcon));
        // Five updates would bring the plural text. In the rounds for 0 and 1 the body would
        // therefore change if this second question replaced the first.
        b.host->AskToDownloadModuleUpdates (5);
        EXPECT_EQ (dialog.messageLabel.getText(), c.body) << "the open question stays";
        Answer (dialog, SafeMsgDialog::resultNo);
    }

    // The catalog asks through the web client's active main component: the
    // one that has the focus, none once it lost it.
    auto* web = OmbrixWeb::GetInstance();
    // Keyboard focus can be taken only by a component that is on screen, so the test waits for the
    // window first.
    ASSERT_TRUE (PumpUntil ([&] { return b.host->isShowing(); }, 3000));
    b.host->grabKeyboardFocus();
    ASSERT_TRUE (PumpUntil ([&] { return b.host->hasKeyboardFocus (false); }, 3000));
    EXPECT_EQ (web->GetActiveMainComponent(), b.host);
    // The catalog's callback looks up the active main component at the moment it is called. With
    // the focus inside, the question appears in this component's dialog; after the focus is gone
    // the same call below finds no one and shows nothing.
    web->GetCatalog().askToDownloadUpdates (3);
    EXPECT_EQ (ShownDialog (dialog), "askToDownloadModule");
    Answer (dialog, SafeMsgDialog::resultNo);
    juce::Component::unfocusAllComponents();
    EXPECT_EQ (web->GetActiveMainComponent(), nullptr);
    web->GetCatalog().askToDownloadUpdates (3);
    EXPECT_EQ (ShownDialog (dialog), "");
    // Onto a child from outside, onto a child from the main component
    // itself, and away again.
    auto* child = b.host->GetViewport();
    child->setWantsKeyboardFocus (true);
    // The first round moves the focus straight to the viewport from nowhere, the second lets the
    // main component have it first. Moving from the component to its own child fires a loss and a
    // gain, and the pair must leave the component active; losing it from the child must clear it.
    for (bool fromItself : { false, true })
    {
        juce::Component::unfocusAllComponents();
        if (fromItself)
        {
            b.host->grabKeyboardFocus();
            ASSERT_TRUE (PumpUntil ([&] { return b.host->hasKeyboardFocus (false); }, 3000));
            EXPECT_EQ (web->GetActiveMainComponent(), b.host);
        }
        child->grabKeyboardFocus();
        ASSERT_TRUE (PumpUntil ([&] { return child->hasKeyboardFocus (false); }, 3000));
        EXPECT_EQ (web->GetActiveMainComponent(), b.host) << fromItself;
        juce::Component::unfocusAllComponents();
        EXPECT_EQ (web->GetActiveMainComponent(), nullptr) << "focus left it from a child";
    }
    // Puts the viewport back as it was, so that it does not take part in focus changes in the rest
    // of the test.
    child->setWantsKeyboardFocus (false);

    // A question and a message, each under its id with its data and the
    // icon its caller chose.
    b.host->ShowMessageOrAsk ("someQuestion", "Title", "Body", SafeMsgDialog::warningIcon, true, "payload");
    // The fifth argument chooses the kind: true gives a Yes/No question, false a message with OK
    // alone. The payload travels with the dialog and is what the answer's handler later reads.
    EXPECT_EQ (ShownDialog (dialog), "someQuestion");
    EXPECT_EQ (dialog.userData.toString(), "payload");
    EXPECT_EQ (VisibleButtons (dialog), juce::StringArray ({ "Yes", "No" }));
    EXPECT_TRUE (dialog.icon.getImage() == SafeMsgDialog::GetIconImage (SafeMsgDialog::warningIcon));
    Answer (dialog, SafeMsgDialog::resultYes);
    b.host->ShowMessageOrAsk ("modBox", "Module says", "Hello", SafeMsgDialog::informationIcon, false, "note");
    EXPECT_EQ (ShownDialog (dialog), "modBox");
    EXPECT_EQ (dialog.GetWindow()->title, "Module says");
    EXPECT_EQ (dialog.messageLabel.getText(), "Hello");
    EXPECT_EQ (dialog.userData.toString(), "note");
    EXPECT_EQ (VisibleButtons (dialog), juce::StringArray ({ "OK" }));
    EXPECT_TRUE (dialog.icon.getImage() == SafeMsgDialog::GetIconImage (SafeMsgDialog::informationIcon));
    Answer (dialog, SafeMsgDialog::resultOk);

    // The global cable colour: the layer (whose settings record keeps it
    // too) and the picker, stand-alone or not.
    auto* cables = b.cabinet.GetCableMgr();
    ASSERT_NE (cables, nullptr);
    auto* picker = dynamic_cast<CustomToolbarColorPicker*> (b.host->FindToolbarItem (MainToolbarItemFactory::cableColour));
    ASSERT_NE (picker, nullptr);
    // The two rounds use different colours, green and blue, so the second cannot pass on what the
    // first one left in the layer or the picker.
    for (bool standalone : { false, true })
    {
        const juce::Colour colour (standalone ? 0xff0000ffu : 0xff00ff00u);
        b.host->standalone = standalone;
        b.host->SetGlobalCableColour (colour.getARGB(), false);
        EXPECT_FALSE (cables->IsRandomColour());
        EXPECT_EQ (cables->PickCableColour(), colour);
        EXPECT_EQ (cables->GetCableSettings().CableColor, colour);
        EXPECT_FALSE (cables->GetCableSettings().RandomCableColor);
        EXPECT_EQ (picker->circle.colour, colour);
        EXPECT_FALSE (picker->circle.randomColour);
    }
    // With random colours on, the layer no longer hands out the colour given, so the test asks for
    // the flag instead. The picker still keeps the colour for when random is switched off.
    b.host->SetGlobalCableColour (0xff123456, true);
    EXPECT_TRUE (cables->IsRandomColour());
    EXPECT_TRUE (cables->GetCableSettings().RandomCableColor);
    EXPECT_TRUE (picker->circle.randomColour);
    EXPECT_EQ (picker->circle.colour, juce::Colour (0xff123456));
    b.host->SetGlobalCableColour (0xff00ff00, false);

    // A free jack's menu offers the global colour, which its choice sets.
    b.host->standalone = false;
    OmbrixJack jack (&b.record, OmbrixJack::polyOutput);
    juce::ReferenceCountedObjectPtr<PopupColorPicker> swatches (new PopupColorPicker());
    const auto menu = jack.BuildJackMenu (swatches.get());
    // The iterator points into the menu it walks, so the menu has to stay alive in a variable of
    // its own.
    juce::PopupMenu::MenuItemIterator first (menu);
    ASSERT_TRUE (first.next());
    EXPECT_EQ (first.getItem().text, "Set Global Cable Color");
    EXPECT_TRUE (first.getItem().isEnabled);
    // The choice is handed to the jack directly, without opening the menu. It has to travel from
    // the jack over the record to the main component, because the toolbar's picker changes along
    // with the layer.
    jack.HandleJackMenuResult (OmbrixJack::menuCableColour, juce::Colours::cyan);
    EXPECT_EQ (cables->PickCableColour(), juce::Colours::cyan);
    EXPECT_EQ (picker->circle.colour, juce::Colours::cyan);

    // Without a picker on the toolbar the layer still takes it.
    b.host->GetToolbar().clear();
    // Clearing a toolbar deletes its items, so the picker pointer from above is not read any more;
    // the lookup inside finds no item and the layer alone takes the colour.
    b.host->SetGlobalCableColour (0xffff0000, true);
    EXPECT_TRUE (cables->IsRandomColour());
}

//==============================================================================
TEST (MainComponentStructure, LayoutWheelZoomFirstPaintAndTheLibrarySide)
{
    MainBench b;
    ASSERT_NE (b.library, nullptr);
    auto* viewport = b.host->GetViewport();
    ASSERT_NE (viewport, nullptr);
    EXPECT_TRUE (b.host->IsLibraryShowing());
    // The kinds 0 to 2 come straight from the panel's own pages. The two calls after the loop try
    // the kinds next to that range on both sides and get null.
    for (int kind : { 0, 1, 2 })
        EXPECT_EQ (b.host->GetLibraryPage (kind), &b.library->pages[kind]) << kind;
    EXPECT_EQ (b.host->GetLibraryPage (3), nullptr);
    EXPECT_EQ (b.host->GetLibraryPage (-1), nullptr);
    EXPECT_EQ (b.host->FindToolbarItem (9999), nullptr);

    // The library on the left by default (gate closed: the record's default);
    // the rack's wish for 80 percent leaves the library its least width.
    EXPECT_EQ (b.host->GetToolbar().getBounds(), juce::Rectangle<int> (0, 0, 1265, 37));
    // The arithmetic behind the numbers: the toolbar takes 37 of 700 pixels, which leaves 663. 80
    // percent of 1265 would give the rack 1012 and the library 253, less than its 400, so the
    // library gets 400, the bar 3, and the rack the remaining 862 from x 403.
    EXPECT_EQ (b.library->panel.getBounds(), juce::Rectangle<int> (0, 37, 400, 663));
    EXPECT_EQ (b.host->GetResizerBar().getBounds(), juce::Rectangle<int> (400, 37, 3, 663));
    EXPECT_EQ (viewport->getBounds(), juce::Rectangle<int> (403, 37, 1265 - 403, 663));
    EXPECT_EQ (b.host->GetRememberedWidth(), 1265);

    // Gate open with the library on the right: it follows; closed again the
    // default comes back and nothing was stored.
    auto* prefs = OmbrixPrefs::GetInstance();
    // A count of 1 opens the settings gate: the component then reads the stored settings. At 0 it
    // works with defaults, whatever the record holds, and the following steps rely on switching
    // between the two.
    HostInstanceCount = 1;
    prefs->settings.LibraryOnLeft = false;
    b.host->ApplyLibraryLayout();
    EXPECT_EQ (viewport->getX(), 0);
    EXPECT_EQ (b.library->panel.getRight(), 1265);
    prefs->settings.HiDefMode = true;
    b.host->ApplyInterfaceScale();
    EXPECT_TRUE (b.host->getTransform().isOnlyTranslation() == false);
    // At double scale the component's own room is halved: 1265 / 2 is 632 in whole numbers, and
    // the toolbar gets one pixel more, 633, so that the odd last pixel of the window is covered.
    EXPECT_EQ (b.host->GetToolbar().getWidth(), 1265 / 2 + 1);
    HostInstanceCount = 0;
    // HiDefMode is still true in the record at this point. The identity transform shows that the
    // closed gate leads to the default and not to the stored value.
    b.host->ApplyInterfaceScale();
    EXPECT_TRUE (b.host->getTransform().isIdentity());
    b.host->ApplyLibraryLayout();
    EXPECT_EQ (b.library->panel.getX(), 0);
    // With the gate closed the delay still reaches the rack's tool tips at once, but is not
    // stored. The second call, with the gate open, is the one that changes the setting.
    b.host->SetTooltipDelay (1234);
    EXPECT_NE (prefs->settings.tooltipDelayMils, 1234) << "no active settings to store it in";
    ASSERT_NE (b.cabinet.GetToolTipManager(), nullptr);
    EXPECT_EQ (b.cabinet.GetToolTipManager()->hoverDelayMs, 1234);
    HostInstanceCount = 1;
    b.host->SetTooltipDelay (900);
    EXPECT_EQ (prefs->settings.tooltipDelayMils, 900);
    HostInstanceCount = 0;
    // The settings are one shared object, so the values changed for these steps are put back
    // before the layout is tested further.
    prefs->settings.LibraryOnLeft = true;
    prefs->settings.HiDefMode = false;

    // Hidden library: the viewport takes everything under the toolbar.
    b.host->ShowLibrary (false);
    EXPECT_FALSE (b.host->IsLibraryShowing());
    EXPECT_EQ (viewport->getBounds(), juce::Rectangle<int> (0, 37, 1265, 663));
    // Hiding the library by call has to show on the toolbar's toggle as well, since the user can
    // get there by the command or by a restored project without touching the toggle.
    auto* libraryToggle = dynamic_cast<CustomToolbarToggle*> (b.host->FindToolbarItem (MainToolbarItemFactory::showLibrary));
    ASSERT_NE (libraryToggle, nullptr);
    EXPECT_FALSE (libraryToggle->toggle.getToggleState());
    ASSERT_NE (b.cabinet.GetControlMappingManager(), nullptr);
    EXPECT_FALSE (b.cabinet.GetControlMappingManager()->isTimerRunning()) << "the mappings' timer stops with the library";

    // 30 pixels high: all of it is toolbar.
    b.host->setSize (1265, 30);
    // At 30 pixels the toolbar's usual 37 do not fit. It takes the 30 there are, and the viewport
    // gets a height of 0 rather than the negative 30 - 37.
    EXPECT_EQ (b.host->GetToolbar().getHeight(), 30);
    EXPECT_EQ (viewport->getHeight(), 0);
    b.host->setSize (1265, 700);

    // Ctrl+wheel zooms in tens within 30 .. 150; a wheel begun on a child does not.
    juce::MouseWheelDetails up { 0.0f, 0.5f, false, false, false }, down { 0.0f, -0.5f, false, false, false };
    const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
    // Two rounds start at the ends of the range and must stay there; from 100 one turn gives 110
    // or 90. The zoom is set anew in each round, so the rounds do not depend on one another.
    struct { int from; bool upward; int to; } wheel[] = { { 150, true, 150 }, { 30, false, 30 }, { 100, true, 110 }, { 100, false, 90 } };
    for (const auto& w : wheel)
    {
        viewport->SetZoomPercent (w.from);
        b.host->mouseWheelMove (WheelEvent (*b.host, *b.host, ctrl), w.upward ? up : down);
        EXPECT_EQ (viewport->GetZoomPercent(), w.to) << w.from;
    }
    viewport->SetZoomPercent (100);
    // The event is delivered to the main component but names the toolbar as its origin, as a wheel
    // passed up from a child does. The next event starts on the component itself but has no ctrl.
    // Neither zooms.
    b.host->mouseWheelMove (WheelEvent (*b.host, b.host->GetToolbar(), ctrl), up);
    EXPECT_EQ (viewport->GetZoomPercent(), 100);
    b.host->mouseWheelMove (WheelEvent (*b.host, *b.host, {}), up);
    EXPECT_EQ (viewport->GetZoomPercent(), 100);
    const juce::MouseWheelDetails sideways { 0.5f, 0.0f, false, false, false };
    b.host->mouseWheelMove (WheelEvent (*b.host, *b.host, ctrl), sideways);
    EXPECT_EQ (viewport->GetZoomPercent(), 100) << "a sideways wheel does not zoom";

    // The first paint of the process is noted once.
    ASSERT_TRUE (PumpUntil ([] { return OmbrixInterface::HasFirstPaintHappened(); }, 5000));
    // A width of -1 cannot come from a real window. If it is still there after the second
    // component has gone, that component did not write the host state.
    OmbrixPrefs::GetInstance()->settings.PluginWindowWidth = -1;
    {
        // The second bench shares the process's web client and settings with the first. Its inner
        // scope ends while the first is alive, which makes it the component that is not the last
        // one.
        MainBench second (false, 400, 300);
        ASSERT_TRUE (PumpUntil ([&] { return second.host->isShowing(); }, 3000));
        second.host->repaint();
        // A condition that is never true turns the wait into a fixed 100 milliseconds of message
        // handling, here to give the repaint time to happen.
        PumpUntil ([] { return false; }, 100);
        // The note of the first paint belongs to the process, not to a component, so a component
        // made after it has nothing left to report.
        EXPECT_FALSE (second.host->firstPaintPending);
        EXPECT_EQ (OmbrixWeb::GetRefCount(), 2);
    }
    EXPECT_EQ (OmbrixWeb::GetRefCount(), 1) << "one of two main components leaves the web client";
    EXPECT_EQ (OmbrixPrefs::GetInstance()->settings.PluginWindowWidth, -1) << "and the host state to the last one";

    // Shown again, the bar and the library come in front of the rack.
    b.host->ShowLibrary (true);
    // A higher child index is nearer the front. The bar comes directly behind the library, and
    // both lie in front of the viewport and the toolbar.
    const int libraryIndex = b.host->getIndexOfChildComponent (&b.library->panel);
    EXPECT_EQ (b.host->getIndexOfChildComponent (&b.host->GetResizerBar()), libraryIndex - 1);
    EXPECT_GT (libraryIndex, b.host->getIndexOfChildComponent (viewport));
    EXPECT_GT (libraryIndex, b.host->getIndexOfChildComponent (&b.host->GetToolbar()));
    // Showing the library starts the mappings' timer again, at 20 milliseconds, after hiding it
    // had stopped it.
    EXPECT_EQ (b.cabinet.GetControlMappingManager()->getTimerInterval(), 20);
    // The module gives the picture below something to show. The picture is written for looking at
    // and is compared with nothing.
    ASSERT_NE (b.Place (b.cabinet.GetCabinet (0), 0), nullptr);
    PumpUntil ([] { return false; }, 200);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "host-main-component.png",
                                  b.window.createComponentSnapshot (b.window.getLocalBounds()));
}

TEST (MainComponentStructure, AFullScreenWindowKeepsItsRememberedSizeAndTheLastOneTakesTheWebClient)
{
    {
        // This test wires the record by hand instead of using MainBench, because it needs the
        // component inside a real document window that can go full screen, and has to watch its
        // deletion step by step.
        PresetClient client;
        client.record.presetManager = &client.manager;
        juce::DocumentWindow window ("Host", juce::Colours::black, 0, true);
        // Built with no parts at all, so it has no library panel. That is why the state saved at
        // the end says that the library is not showing.
        auto* host = new OmbrixInterface (&client.record);
        host->standalone = false;
        client.record.hostInterface = host;
        // Non-owned content: the record deletes the component, and the window must not do it a
        // second time.
        window.setContentNonOwned (host, false);
        window.setBounds (50, 50, 800, 600);
        window.setVisible (true);
        host->setSize (800, 600);
        // The width is read back instead of assumed, so the comparison holds even if the window
        // gave the component another size than the 800 asked for.
        const int width = host->GetRememberedWidth();
        window.setFullScreen (true);
        // A new size while the window is full screen. It is laid out as usual, yet must not
        // replace the remembered size, or the next start would open a window as large as the
        // screen.
        host->setSize (700, 500);
        host->resized();
        EXPECT_EQ (host->GetRememberedWidth(), width);
        EXPECT_EQ (OmbrixWeb::GetRefCount(), 1);
        // The last main component saves the host state as it goes.
        auto& settings = OmbrixPrefs::GetInstance()->settings;
        // Both values are set to what the component cannot save here, so that the two checks after
        // the deletion prove a write.
        settings.PluginWindowWidth = -1;
        settings.ShowingLibrary = true;
        // The window lets go of the component before it is deleted, and the record's pointers are
        // cleared after it, so nothing that is still alive refers to it.
        window.clearContentComponent();
        delete client.record.hostInterface;
        client.record.hostInterface = nullptr;
        client.record.presetManager = nullptr;
        EXPECT_EQ (settings.PluginWindowWidth, width);
        EXPECT_FALSE (settings.ShowingLibrary);
    }
    EXPECT_EQ (OmbrixWeb::GetRefCount(), 0) << "the last main component deletes the web client";
}

// The settings and logo buttons of a main component that is given no other
// parts open the host's own preference pages and about box over it, and the
// page last shown is what the host state keeps.
TEST (MainComponentStructure, TheSettingsAndLogoButtonsOpenTheHostPagesAndTheAboutBox)
{
    MainBench b;
    juce::AudioDeviceManager devices;
    ASSERT_NE (b.host->GetPreferencesPanel(), nullptr);
    EXPECT_EQ (PrefsHost::Of (&b.record), b.host) << "the pages reach this main component";

    // Calling the listener method with the toolbar item has the effect of a click, whose
    // announcement arrives the same way. The cast is needed because the lookup returns a toolbar
    // component and the listener takes a broadcaster.
    b.host->changeListenerCallback (dynamic_cast<juce::ChangeBroadcaster*> (b.host->FindToolbarItem (MainToolbarItemFactory::settings)));
    OmbrixPreferencePanel* shown = nullptr;
    // Walks the component tree to any depth. It is a std::function because a plain lambda cannot
    // name itself for the recursion.
    std::function<void (juce::Component&)> find = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (auto* panel = dynamic_cast<OmbrixPreferencePanel*> (child))
                shown = panel;
            find (*child);
        }
    };
    // The search starts at the window and not at the main component, so it finds the dialog
    // wherever it was put inside the window.
    find (b.window);
    ASSERT_NE (shown, nullptr) << "the pages open in the main component's window";
    ASSERT_NE (shown->GetDialog(), nullptr);
    EXPECT_TRUE (shown->GetDialog()->IsOpen());
    // Pages are found by their translated names, so the test translates them too and holds in any
    // language table.
    b.host->GetPreferencesPanel()->SetCurrentPage (Translate ("Interface"));
    EXPECT_EQ (b.host->GetPreferencesPanel()->GetCurrentPageName(), Translate ("Interface"));
    // Without the host's audio devices the Audio/MIDI page is a General page.
    b.host->GetPreferencesPanel()->SetCurrentPage (Translate ("Audio/MIDI"));
    EXPECT_EQ (b.host->GetPreferencesPanel()->GetCurrentPageName(), Translate ("General"));
    b.host->GetPreferencesPanel()->SetCurrentPage (Translate ("Interface"));
    shown->GetDialog()->Close();

    HostInstanceCount = 1;
    b.host->SaveHostState();
    // The stored name is that of the page chosen last, although the dialog has been closed since:
    // closing the pages does not forget where they were.
    EXPECT_EQ (OmbrixPrefs::GetInstance()->settings.LastPrefPage, Translate ("Interface"));
    HostInstanceCount = 0;

    b.host->changeListenerCallback (dynamic_cast<juce::ChangeBroadcaster*> (b.host->FindToolbarItem (MainToolbarItemFactory::logo)));
    ASSERT_NE (b.host->GetAboutBox(), nullptr);
    ASSERT_NE (b.host->GetAboutBox()->GetDialog(), nullptr);
    EXPECT_TRUE (b.host->GetAboutBox()->GetDialog()->IsOpen());
    b.host->GetAboutBox()->GetDialog()->Close();
}

// The account page's ask toggle, clicked in the pages the settings button
// opens, sets the host setting and the catalog's flag at once.
TEST (MainComponentStructure, TheAccountPagesAskToggleSetsTheCatalogsFlagAtOnce)
{
    MainBench b;
    auto& settings = OmbrixPrefs::GetInstance()->settings;
    auto& catalog = OmbrixWeb::GetInstance()->GetCatalog();
    const bool kept = settings.bAskToUpdateModules;
    // Setting and catalog both start at false, so the first click has to change both to be seen.
    // The kept value goes back at the end of the test.
    settings.bAskToUpdateModules = false;
    catalog.SetAskBeforeUpdating (false);
    b.host->changeListenerCallback (dynamic_cast<juce::ChangeBroadcaster*> (b.host->FindToolbarItem (MainToolbarItemFactory::settings)));
    b.host->GetPreferencesPanel()->SetCurrentPage (Translate ("Account"));
    juce::ToggleButton* ask = nullptr;
    std::function<void (juce::Component&)> find = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            // The name tells this toggle from the others on the account page. It is checked
            // together with the cast, as the page has components of other kinds.
            if (auto* toggle = dynamic_cast<juce::ToggleButton*> (child); toggle != nullptr && toggle->getName() == "Ask Before Updating")
                ask = toggle;
            find (*child);
        }
    };
    find (b.window);
    ASSERT_NE (ask, nullptr) << "the account page in the main component's window";
    ASSERT_TRUE (PumpUntil ([&] { return ask->isShowing(); }, 3000));

    // The first click switches on, the second off again. Testing both directions shows that the
    // click carries the toggle's state and does not just set the flag.
    for (bool expected : { true, false })
    {
        GuiTestKit::Click (*ask, ask->getLocalBounds().getCentre());
        EXPECT_EQ (ask->getToggleState(), expected);
        EXPECT_EQ (settings.bAskToUpdateModules, expected);
        EXPECT_EQ (catalog.GetAskBeforeUpdating(), expected) << "while the pages are still open";
    }
    // The pages are closed before the bench goes, because their dialog stands in the bench's
    // window.
    if (auto* panel = dynamic_cast<OmbrixPreferencePanel*> (ask->findParentComponentOfClass<OmbrixPreferencePanel>()))
        if (panel->GetDialog() != nullptr)
            panel->GetDialog()->Close();
    settings.bAskToUpdateModules = kept;
}

// The web client's status strip comes with the main component: while it
// shows, the rack and the library leave its row free at the foot, it stays
// in front when the library is shown, and it goes with the main component.
TEST (MainComponentStructure, TheStatusStripTakesItsRowAtTheFootAndGoesWithTheComponent)
{
    // A safe pointer turns null when its component is deleted. It is declared outside the bench's
    // scope so that it can be asked after the main component is gone.
    juce::Component::SafePointer<WebStatusNoticeWindow> strip;
    {
        MainBench b;
        strip = b.host->noticeWindow;
        ASSERT_NE (strip.getComponent(), nullptr);
        b.host->ShowLibrary (false);
        // Action messages are delivered later by the message loop. The strip therefore appears,
        // and the layout follows it, during the waits below and not in this call.
        OmbrixWeb::GetInstance()->sendActionMessage ("logging_in");
        ASSERT_TRUE (PumpUntil ([&] { return strip->getParentComponent() == b.host; }, 5000));
        // What is left for the rack: the 663 pixels under the toolbar less the strip. The library
        // is hidden before, so the rack should have that height over the full width of 1265.
        const int below = 700 - 37 - WebStatusNoticeWindow::stripHeight;
        ASSERT_TRUE (PumpUntil ([&] { return b.host->GetViewport()->getHeight() == below; }, 5000))
            << "the strip's showing reaches the main component, which lays itself out again";
        EXPECT_EQ (b.host->GetViewport()->getBounds(), juce::Rectangle<int> (0, 37, 1265, below));
        EXPECT_EQ (strip->getBounds(), juce::Rectangle<int> (0, 700 - WebStatusNoticeWindow::stripHeight, 1265,
                                                             WebStatusNoticeWindow::stripHeight));
        b.host->ShowLibrary (true);
        // The last child is the frontmost. Showing the library brings it to the front, so the
        // strip has to be raised again after it.
        EXPECT_EQ (b.host->getIndexOfChildComponent (strip.getComponent()), b.host->getNumChildComponents() - 1)
            << "in front of the library";
        EXPECT_EQ (b.library->panel.getHeight(), below);
        // At twice the scale the strip keeps the foot of the halved room.
        HostInstanceCount = 1;
        OmbrixPrefs::GetInstance()->settings.HiDefMode = true;
        b.host->ApplyInterfaceScale();
        // In halved coordinates the window is 700 / 2 = 350 high and 1265 / 2 = 632 wide in whole
        // numbers. The strip keeps its own height and ends at 350.
        EXPECT_EQ (strip->getBounds(), juce::Rectangle<int> (0, 350 - WebStatusNoticeWindow::stripHeight, 632,
                                                             WebStatusNoticeWindow::stripHeight));
        OmbrixPrefs::GetInstance()->settings.HiDefMode = false;
        b.host->ApplyInterfaceScale();
        HostInstanceCount = 0;
    }
    EXPECT_EQ (strip.getComponent(), nullptr) << "deleted with the main component";
}

// A main component holds the module properties: the store it makes reads
// its files, the last holder writes them at the end, and a store someone
// else still holds is left to them.
TEST (MainComponentStructure, TheLastHolderWritesTheModulePropertiesAtTheEnd)
{
    // The test depends on no other holder being left over, since a store that already exists would
    // not read the file again and would not be written when the bench ends.
    ASSERT_EQ (ModulePropertiesStore::GetInstance(), nullptr);
    const auto file = ModulePropertiesStore::GetModulePropertiesFile();
    {
        MainBench b;
        auto* store = ModulePropertiesStore::GetInstance();
        ASSERT_NE (store, nullptr);
        // The value is held in the store in memory. It reaches the file when the bench's end
        // releases the last hold.
        store->SetModuleProperty ("fixtures/Written", "mode", "3");
    }
    EXPECT_EQ (ModulePropertiesStore::GetInstance(), nullptr);
    // In the file the class and the property name are joined by a hyphen into one key.
    EXPECT_TRUE (file.loadFileAsString().contains ("fixtures/Written-mode")) << file.getFullPathName();
    {
        MainBench b;
        ASSERT_NE (ModulePropertiesStore::GetInstance(), nullptr);
        EXPECT_EQ (ModulePropertiesStore::GetInstance()->GetModuleProperty ("fixtures/Written", "mode"), "3")
            << "read back from the file";
        // A second hold beside the main component's. When the bench ends, the count falls from 2
        // to 1, so the store lives on and its new value stays out of the file.
        ModulePropertiesStore::Acquire();
        ModulePropertiesStore::GetInstance()->SetModuleProperty ("fixtures/Kept", "mode", "4");
    }
    ASSERT_NE (ModulePropertiesStore::GetInstance(), nullptr) << "the other holder keeps it";
    EXPECT_EQ (ModulePropertiesStore::GetInstance()->GetReferenceCount(), 1);
    EXPECT_FALSE (file.loadFileAsString().contains ("fixtures/Kept-mode")) << "not written while another holds it";
    // Gives back the hold taken above, so that the store does not stay for tests that expect none.
    ModulePropertiesStore::Release();
}

// Applied settings reach the catalog, the Java engine's mixing threads, the
// preference pages, the cable layer and every knob, read from the settings
// without the gate.
TEST (MainComponentStructure, AppliedSettingsReachTheCatalogTheMixingThePagesAndTheCables)
{
    MainBench b;
    // The module is a Java one, so placing it makes sure that the engine runs before the test asks
    // for the existing instance.
    ASSERT_NE (b.Place (b.cabinet.GetCabinet (0), 0), nullptr);
    auto* engine = JavaEngine::GetExistingInstance();
    ASSERT_NE (engine, nullptr);
    auto javaMixThreads = [engine]
    {
        // Asks the Java side itself for its number of threads, through a static method without
        // arguments that returns an int. That shows what arrived there and not what the C++ side
        // meant to send.
        auto* env = engine->GetJNIEnv();
        jclass objectsClass = engine->FindClass ("ombrix/core/OmbrixObjects");
        const int count = env->CallStaticIntMethod (objectsClass, env->GetStaticMethodID (objectsClass, "GetNumberOfMixThreads", "()I"));
        // This code is not called from a Java method, so no return to Java would free the local
        // reference; it is deleted by hand after each query.
        env->DeleteLocalRef (objectsClass);
        return count;
    };
    auto& settings = OmbrixPrefs::GetInstance()->settings;
    // A copy of the whole record. Putting it back at the end is not enough by itself, which is why
    // ApplySettings runs once more then and returns the catalog, the engine and the cables to the
    // former values.
    const auto kept = settings;
    auto& catalog = OmbrixWeb::GetInstance()->GetCatalog();
    auto* cables = b.cabinet.GetCableMgr();
    ASSERT_NE (cables, nullptr);

    // Three threads in the settings arrive in Java as 2 while the switch is on, and as 1 while it
    // is off. The second case has an empty page name and must leave the pages where the first one
    // put them.
    struct { bool ask, multiple; int threads, javaThreads; const char* page; float transparency; juce::uint32 colour; } cases[] = {
        { true, true, 3, 2, "Interface", 0.25f, 0xff102030 },
        { false, false, 3, 1, "", 0.75f, 0xff405060 },
    };
    for (const auto& c : cases)
    {
        settings.bAskToUpdateModules = c.ask;
        settings.bUseMultipleThreadsForMixingV2 = c.multiple;
        settings.numThreadsForMixingV2 = c.threads;
        settings.LastPrefPage = juce::String (c.page).isEmpty() ? juce::String() : Translate (c.page);
        settings.cables.TransparencyLevel = c.transparency;
        // Random colours are off in both rounds, because PickCableColour could otherwise return
        // something else than the colour set.
        settings.cables.RandomCableColor = false;
        settings.cables.CableColor = juce::Colour (c.colour);
        b.host->ApplySettings();
        EXPECT_EQ (catalog.GetAskBeforeUpdating(), c.ask);
        EXPECT_EQ (javaMixThreads(), c.javaThreads);
        EXPECT_EQ (b.host->GetPreferencesPanel()->GetCurrentPageName(), Translate ("Interface")) << "an empty page name keeps the page";
        EXPECT_FLOAT_EQ (cables->GetTransparencyLevel(), c.transparency);
        EXPECT_EQ (cables->PickCableColour(), juce::Colour (c.colour));
    }
    settings = kept;
    b.host->ApplySettings();
}

// Applied settings give every knob of every module the stored drag style.
TEST (MainComponentStructure, AppliedSettingsGiveEveryKnobTheKnobStyle)
{
    MainBench b;
    auto* module = b.Place (b.cabinet.GetCabinet (0), 0);
    ASSERT_NE (module, nullptr);
    // The knobs are collected once and keep their places in the module, so the rounds below look
    // at the same ones.
    juce::Array<OmbrixKnob*> knobs;
    std::function<void (juce::Component&)> find = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (auto* knob = dynamic_cast<OmbrixKnob*> (child))
                knobs.add (knob);
            find (*child);
        }
    };
    find (*module);
    // Without this number an empty list would let the loop pass without having looked at a knob.
    ASSERT_EQ (knobs.size(), 2) << "the fixture's two knobs";

    auto& settings = OmbrixPrefs::GetInstance()->settings;
    const auto kept = settings.KnobStyle;
    // Three different styles, so at least two rounds have to change the knobs, whatever style they
    // were built with.
    for (auto style : { juce::Slider::RotaryHorizontalDrag, juce::Slider::Rotary, juce::Slider::RotaryVerticalDrag })
    {
        settings.KnobStyle = style;
        b.host->ApplySettings();
        for (auto* knob : knobs)
            EXPECT_EQ (knob->getSliderStyle(), style);
    }
    settings.KnobStyle = kept;
}

// A module added from the add menu, in a cabinet below the view, comes
// into view; scrolling to a module brings it and its cabinet's row into
// view at any zoom.
TEST (MainComponentStructure, AddedModulesAndScrollToModuleComeIntoView)
{
    MainBench b (true, 900, 640);
    auto* viewport = b.host->GetViewport();
    ASSERT_NE (viewport, nullptr);
    // Together with the bench's own cabinet this makes three rows in a smaller window, so the
    // cabinet that the menu choice adds is the fourth and lies below the view that starts at the
    // top.
    b.cabinet.AddCabinet (-1, false);
    b.cabinet.AddCabinet (-1, false);
    b.host->resized();
    viewport->setViewPosition (0, 0);
    auto inView = [&] (juce::Component& c)
    {
        // The module's bounds are turned into the content holder's coordinates, the ones the view
        // area uses, so the test also holds when the rack is zoomed. The whole module has to be in
        // view, not a part of it.
        return viewport->getViewArea().contains (viewport->GetContentHolder().getLocalArea (&c, c.getLocalBounds()));
    };

    b.catalog.AddProduct ({ "5", "Five", ClassOf (b.catalog), b.file.getFullPathName() });
    // Choices from 1000 up name a product: 1005 less 1000 is the product id "5". The new cabinet
    // is added at the end with the module in it.
    b.host->PerformAddMenuChoice (1005);
    ASSERT_EQ (b.cabinet.GetCabinetCount(), 4);
    auto* last = b.cabinet.GetCabinet (3);
    ASSERT_EQ (last->GetNumModules(), 1);
    EXPECT_TRUE (inView (*last->GetModule (0))) << "the new module, three rows down";

    // A module far to the right of the first row, zoomed in, the view at
    // the bottom left.
    viewport->SetZoomPercent (150);
    auto* far = b.Place (b.cabinet.GetCabinet (0), 1500);
    ASSERT_NE (far, nullptr);
    b.host->resized();
    // The viewport limits a position to what there is, so this huge value just means the very
    // bottom.
    viewport->setViewPosition (0, 100000);
    // The module has to be out of view here, or the scrolling below would have nothing to do and
    // the check after it would say nothing.
    ASSERT_FALSE (inView (*far));
    b.cabinet.ScrollToModule (far);
    EXPECT_TRUE (inView (*far));
    auto* first = b.cabinet.GetCabinet (0);
    // The row's top edge in the holder's coordinates equals the view's y, so the cabinet is shown
    // from its top and not just far enough to reach the module.
    EXPECT_EQ (viewport->getViewPositionY(), viewport->GetContentHolder().getLocalArea (first, first->getLocalBounds()).getY())
        << "the first row from its top";
    const auto shown = viewport->getViewPosition();
    b.cabinet.ScrollToModule (far);
    EXPECT_EQ (viewport->getViewPosition(), shown) << "a module in view scrolls nothing";
}

//==============================================================================
TEST (MainComponentCommands, IdsRulesZoomUndoTipsAndTheAddMenu)
{
    MainBench b;
    juce::Array<juce::CommandID> ids;
    b.host->getAllCommands (ids);
    // From 0x7000 to 0x7012 there are 19 numbers. 0x7009 and 0x700A are not commands, which leaves
    // 17.
    ASSERT_EQ (ids.size(), 17);
    EXPECT_FALSE (ids.contains (0x7009));
    EXPECT_FALSE (ids.contains (0x700A));
    EXPECT_EQ (ids.getFirst(), 0x7000);
    EXPECT_EQ (ids.getLast(), 0x7012);

    // Fills a fresh info for the id and reads the disabled flag, as the command manager does
    // before it offers a command.
    auto enabled = [&] (int id)
    {
        juce::ApplicationCommandInfo info (id);
        b.host->getCommandInfo (id, info);
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    };
    // The first argument is the changed mark itself. The second says whether the next change of
    // the undo manager is to be passed over, as is wanted after a load.
    b.host->SetPresetDirty (false, false);
    EXPECT_FALSE (enabled (0x7002)) << "a clean preset";
    b.host->SetPresetDirty (true, false);
    EXPECT_TRUE (enabled (0x7002));
    EXPECT_FALSE (enabled (0x7003)) << "dirty, but no file";
    // Undo is disabled for another reason than the save commands: the rack has no step to take
    // back yet.
    EXPECT_FALSE (enabled (0x7004));
    juce::ApplicationCommandInfo redo (0x7005);
    b.host->getCommandInfo (0x7005, redo);
    ASSERT_EQ (redo.defaultKeypresses.size(), 1);
    EXPECT_EQ (redo.defaultKeypresses[0], juce::KeyPress ('y', juce::ModifierKeys::commandModifier, 0));

    auto* viewport = b.host->GetViewport();
    // From 145 a step of ten would give 155 and is held at 150; from 35 it would give 25 and is
    // held at 30. The commands share the range of the ctrl+wheel.
    struct { int from, command, to; } zooms[] = { { 145, 0x700C, 150 }, { 35, 0x700D, 30 }, { 100, 0x700C, 110 } };
    for (const auto& z : zooms)
    {
        viewport->SetZoomPercent (z.from);
        EXPECT_TRUE (b.host->perform (juce::ApplicationCommandTarget::InvocationInfo (z.command)));
        EXPECT_EQ (viewport->GetZoomPercent(), z.to) << z.from;
    }
    EXPECT_FALSE (b.host->perform (juce::ApplicationCommandTarget::InvocationInfo (0x7009)));

    // The undo manager's changes: skipped once after a load, then dirty,
    // with the tips renewed.
    auto* undoButton = dynamic_cast<CustomToolbarButton*> (b.host->FindToolbarItem (MainToolbarItemFactory::undo));
    ASSERT_NE (undoButton, nullptr);
    // The undo manager sends its changes later by the message loop. Calling the listener directly
    // makes the effect visible at once and lets the test count the changes exactly.
    b.host->changeListenerCallback (&b.cabinet.GetUndoManager());
    EXPECT_EQ (undoButton->getTooltip(), " (" + juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0).getTextDescription() + ")")
        << "nothing to undo: the key text alone";
    EXPECT_FALSE (undoButton->isEnabled());
    b.host->SetPresetDirty (false, true);
    // A marker text in place of the real tip. If the passed-over change renewed the tips, this
    // text would be gone.
    undoButton->SetTipText ("unchanged");
    b.host->changeListenerCallback (&b.cabinet.GetUndoManager());
    EXPECT_FALSE (b.host->IsPresetDirty());
    EXPECT_EQ (undoButton->getTooltip(), "unchanged");
    // The previous change used up the skip, so this one counts: the preset becomes changed.
    b.host->changeListenerCallback (&b.cabinet.GetUndoManager());
    EXPECT_TRUE (b.host->IsPresetDirty());

    // The preset field drops the list down unless the list was open when
    // the press began: that click only closed it. An open list closes on
    // any press, after the pressed component heard it, as the real one does.
    struct TListClosedByPresses : juce::MouseListener
    {
        // A global listener hears a press after the component that was pressed. It signs itself
        // off in its destructor, so it does not stay with the desktop when the test ends early.
        explicit TListClosedByPresses (SaveWindowRecorder& b) : browser (b) { juce::Desktop::getInstance().addGlobalMouseListener (this); }
        ~TListClosedByPresses() override { juce::Desktop::getInstance().removeGlobalMouseListener (this); }
        void mouseDown (const juce::MouseEvent&) override { browser.dropShowing = false; }
        SaveWindowRecorder& browser;
    } closedByPresses (b.browser);
    auto* field = b.host->FindToolbarItem (MainToolbarItemFactory::presetDisplay);
    ASSERT_NE (field, nullptr);
    // The third round repeats the first after an open list was closed by a press. It shows that
    // the memory of the open list belongs to that one click and does not block the next.
    for (bool open : { false, true, false })
    {
        b.browser.dropShowing = open;
        const int shownBefore = b.browser.dropsShown;
        // The point lies well to the right of the star, which sits at the left edge of the display
        // and would take the click for itself.
        GuiTestKit::Click (*field, { 100, 18 });
        // Where nothing should happen the test can only wait a while and look, so it takes 300
        // milliseconds. Where a list is expected it waits up to five seconds and goes on as soon
        // as it comes.
        PumpUntil ([&] { return b.browser.dropsShown != shownBefore; }, open ? 300 : 5000);
        EXPECT_EQ (b.browser.dropsShown, shownBefore + (open ? 0 : 1)) << open;
        EXPECT_FALSE (b.browser.dropShowing);
    }

    // The add menu: 2 an empty cabinet, 1005 a cabinet with product "5".
    b.catalog.AddProduct ({ "5", "Five", ClassOf (b.catalog), b.file.getFullPathName() });
    const int before = b.cabinet.GetCabinetCount();
    b.host->PerformAddMenuChoice (2);
    EXPECT_EQ (b.cabinet.GetCabinetCount(), before + 1);
    b.host->PerformAddMenuChoice (1005);
    ASSERT_EQ (b.cabinet.GetCabinetCount(), before + 2);
    auto* last = b.cabinet.GetCabinet (b.cabinet.GetCabinetCount() - 1);
    // The cabinet is there at once, its module may take longer, since it is loaded through the
    // Java engine.
    ASSERT_TRUE (PumpUntil ([&] { return last->GetNumModules() == 1; }, 10000));
    // 7 is neither the empty cabinet nor a product choice, so the number of cabinets stays.
    b.host->PerformAddMenuChoice (7);
    EXPECT_EQ (b.cabinet.GetCabinetCount(), before + 2);

    // The star of a preset without a file does nothing.
    ASSERT_NE (b.host->GetFavouriteButton(), nullptr);
    EXPECT_FALSE (b.host->GetFavouriteButton()->isEnabled());
    // A disabled button cannot be clicked, but its handler can still be called. The handler has to
    // look for the preset's file itself and add nothing to the favourites.
    b.host->buttonClicked (b.host->GetFavouriteButton());
    EXPECT_EQ (b.manager.GetCategoryCount ("<Favorites>"), 0);
}

// Every command's short name, description, category and one default key,
// and no flags beyond the disabled one; other ids leave the info untouched.
TEST (MainComponentCommands, EachCommandHasItsNamesCategoryAndOneKey)
{
    MainBench b;
    const int cmd = juce::ModifierKeys::commandModifier, shift = juce::ModifierKeys::shiftModifier;
    // The rows stand in the order in which getAllCommands lists the ids, because the loop pairs
    // them by index. The text character is 0 except for the QWERTY keyboard's command, whose key
    // also carries its letter.
    const struct { int id; const char* name; const char* description; const char* category; int key, mods; juce::juce_wchar text; } commands[] = {
        { 0x7000, "New Preset", "Create a blank preset", "Presets", 'n', cmd, 0 },
        { 0x7001, "New Preset", "Create a blank preset", "Presets", 'n', cmd | shift, 0 },
        { 0x7002, "Save Preset", "Save the current preset", "Presets", 's', cmd, 0 },
        { 0x7003, "Save Preset", "Save the current preset", "Presets", 's', cmd | shift, 0 },
        { 0x7004, "Undo", "Undo the last operation", "Application", 'z', cmd, 0 },
        { 0x7005, "Redo", "Redo the last undone operation", "Application", 'y', cmd, 0 },
        { 0x7006, "Show/Hide Performance Module", "Show/Hide the perform module.", "Application", '2', cmd, 0 },
        { 0x7007, "Show/Hide Library", "Show/Hide the library.", "Application", '1', cmd, 0 },
        { 0x7008, "Zoom to Fit", "Zoom to fit", "Application", '`', 0, 0 },
        { 0x700B, "Zoom to 100%", "Zoom To default of 100%.", "Application", '0', 0, 0 },
        { 0x700C, "Zoom In", "Zoom in.", "Application", '=', cmd, 0 },
        { 0x700D, "Zoom Out", "Zoom out.", "Application", '-', cmd, 0 },
        { 0x700E, "Next Preset", "Move to next preset.", "Presets", juce::KeyPress::rightKey, cmd, 0 },
        { 0x700F, "Previous Preset", "Move to the previous preset.", "Presets", juce::KeyPress::leftKey, cmd, 0 },
        { 0x7010, "Show/Hide QWERTY Keyboard", "Show/Hide QWERTY Keyboard.", "Application", 'k', cmd, 'k' },
        { 0x7011, "Highlight Search Bar", "Highlight the Search Bar.", "Application", 'f', cmd, 0 },
        { 0x7012, "Show/Hide Cables", "Show/Hide all cables.", "Application", 'd', cmd, 0 },
    };
    juce::Array<juce::CommandID> ids;
    b.host->getAllCommands (ids);
    // Checked before the loop, which uses the ids' index to read the table.
    ASSERT_EQ (ids.size(), (int) std::size (commands));
    for (int i = 0; i < ids.size(); ++i)
    {
        const auto& c = commands[i];
        EXPECT_EQ (ids[i], c.id);
        juce::ApplicationCommandInfo info (c.id);
        b.host->getCommandInfo (c.id, info);
        EXPECT_EQ (info.shortName, Translate (c.name)) << c.id;
        EXPECT_EQ (info.description, Translate (c.description)) << c.id;
        EXPECT_EQ (info.categoryName, c.category) << c.id;
        // With the disabled flag masked out nothing may remain, so the check holds whatever state
        // the preset and the undo history are in.
        EXPECT_EQ (info.flags & ~juce::ApplicationCommandInfo::isDisabled, 0) << c.id;
        ASSERT_EQ (info.defaultKeypresses.size(), 1) << c.id;
        const auto& key = info.defaultKeypresses.getReference (0);
        EXPECT_EQ (key.getKeyCode(), c.key) << c.id;
        EXPECT_EQ (key.getModifiers().getRawFlags(), c.mods) << c.id;
        EXPECT_EQ (key.getTextCharacter(), c.text) << c.id;
    }
    // An id between the commands: the info must come back as it was made, with no name and no key.
    juce::ApplicationCommandInfo other (0x7009);
    b.host->getCommandInfo (0x7009, other);
    EXPECT_TRUE (other.shortName.isEmpty());
    EXPECT_TRUE (other.defaultKeypresses.isEmpty());
    // Commands that the main component does not know go on to the rack, which is the next in the
    // chain.
    EXPECT_EQ (b.host->getNextCommandTarget(), &b.cabinet);
}

// The toolbar's items act as the commands they stand for: New Preset asks
// about a changed preset, Save Preset opens the save window, the preset
// display drops the list down unless it shows, Undo and Redo step the rack,
// the transparency and colour items set the cable layer, and the show/hide items
// turn their views and toggles over.
TEST (MainComponentCommands, ToolbarItemsActAsTheirCommands)
{
    MainBench b;
    // Gives the item in the form the listener method takes, or null if the toolbar lacks it or it
    // announces nothing.
    auto item = [&b] (int id) { return dynamic_cast<juce::ChangeBroadcaster*> (b.host->FindToolbarItem (id)); };
    auto& dialog = b.host->GetMessageDialog();

    b.host->SetPresetDirty (true, false);
    // Road 0 is the toolbar's button, road 1 the command. Cancel leaves the preset changed, so the
    // second road starts from the same state as the first without setting it again.
    for (int road = 0; road < 2; ++road)
    {
        if (road == 0)
            b.host->changeListenerCallback (item (MainToolbarItemFactory::newPreset));
        else
            b.host->perform (juce::ApplicationCommandTarget::InvocationInfo (0x7000));
        ASSERT_EQ (ShownDialog (dialog), "newDoc") << road;
        EXPECT_EQ (dialog.GetWindow()->title, "Save Your Changes?");
        EXPECT_EQ (dialog.messageLabel.getText(), "Would you like to save your changes before proceeding?");
        EXPECT_EQ (VisibleButtons (dialog).size(), 3);
        Answer (dialog, SafeMsgDialog::resultCancel);
        EXPECT_TRUE (b.host->IsPresetDirty());
    }

    const int saves = b.browser.saveWindows;
    b.host->changeListenerCallback (item (MainToolbarItemFactory::savePreset));
    // The preset was made changed above and has no file to save into, so the button cannot save in
    // place and opens the window instead.
    EXPECT_EQ (b.browser.saveWindows, saves + 1) << "no file: the save window";

    auto* display = dynamic_cast<ToolbarPresetDisplay*> (b.host->FindToolbarItem (MainToolbarItemFactory::presetDisplay));
    ASSERT_NE (display, nullptr);
    const int dropsBefore = b.browser.dropsShown;
    b.browser.dropShowing = false;
    b.host->changeListenerCallback (display);
    EXPECT_EQ (b.browser.dropsShown, dropsBefore + 1);
    // The recorder does not set this by itself when a list is asked for, so the test plays the
    // open list here and closes it again afterwards.
    b.browser.dropShowing = true;
    b.host->changeListenerCallback (display);
    EXPECT_EQ (b.browser.dropsShown, dropsBefore + 1) << "a showing list is not dropped again";
    b.browser.dropShowing = false;

    const int cabinets = b.cabinet.GetCabinetCount();
    // An empty cabinet is the rack's simplest undo step. The button for undo has to bring the
    // count back, and redo has to raise it again.
    b.host->PerformAddMenuChoice (2);
    ASSERT_EQ (b.cabinet.GetCabinetCount(), cabinets + 1);
    b.host->changeListenerCallback (item (MainToolbarItemFactory::undo));
    EXPECT_EQ (b.cabinet.GetCabinetCount(), cabinets);
    b.host->changeListenerCallback (item (MainToolbarItemFactory::redo));
    EXPECT_EQ (b.cabinet.GetCabinetCount(), cabinets + 1);

    auto* cables = b.cabinet.GetCableMgr();
    ASSERT_NE (cables, nullptr);
    auto* transparency = dynamic_cast<CustomTransparencyButton*> (b.host->FindToolbarItem (MainToolbarItemFactory::transparency));
    ASSERT_NE (transparency, nullptr);
    for (bool standalone : { false, true })
    {
        b.host->standalone = standalone;
        const float level = standalone ? 0.3f : 0.7f;
        // Moving the slider alone is not what is tested: the main component reads the slider's
        // value when the item announces itself. The levels 0.7 and 0.3 differ, so the second round
        // cannot pass on the first one's value.
        transparency->GetPopupSlider().SetValue (level);
        b.host->changeListenerCallback (transparency);
        EXPECT_NEAR (cables->GetTransparencyLevel(), level, 1e-6) << standalone;
        EXPECT_NEAR (cables->GetCableSettings().TransparencyLevel, level, 1e-6) << "the layer's own record, stand-alone or not";
    }
    b.host->standalone = false;

    auto* picker = dynamic_cast<CustomToolbarColorPicker*> (b.host->FindToolbarItem (MainToolbarItemFactory::cableColour));
    ASSERT_NE (picker, nullptr);
    // The picker's circle is the source here. The main component copies its colour and its random
    // flag into the cable layer when the picker announces a change.
    picker->circle.colour = juce::Colour (0xff123456);
    picker->circle.randomColour = false;
    b.host->changeListenerCallback (picker);
    EXPECT_FALSE (cables->IsRandomColour());
    EXPECT_EQ (cables->PickCableColour(), juce::Colour (0xff123456));

    const bool cablesShown = cables->IsShowingCables();
    auto* cablesToggle = dynamic_cast<CustomToolbarToggle*> (b.host->FindToolbarItem (MainToolbarItemFactory::showCables));
    ASSERT_NE (cablesToggle, nullptr);
    b.host->changeListenerCallback (cablesToggle);
    EXPECT_EQ (cables->IsShowingCables(), ! cablesShown);
    EXPECT_EQ (cablesToggle->toggle.getToggleState(), ! cablesShown);
    // The toggle switched the cables once, the command switches them back. Both roads have to
    // leave the toggle in step with the layer.
    b.host->perform (juce::ApplicationCommandTarget::InvocationInfo (0x7012));
    EXPECT_EQ (cables->IsShowingCables(), cablesShown);
    EXPECT_EQ (cablesToggle->toggle.getToggleState(), cablesShown) << "the command's switch shows on the toggle";

    const bool libraryShown = b.host->IsLibraryShowing();
    b.host->changeListenerCallback (item (MainToolbarItemFactory::showLibrary));
    EXPECT_EQ (b.host->IsLibraryShowing(), ! libraryShown);
    b.host->perform (juce::ApplicationCommandTarget::InvocationInfo (0x7007));
    EXPECT_EQ (b.host->IsLibraryShowing(), libraryShown);

    // Highlighting the search bar shows the library on its first tab with
    // the search field in focus.
    b.host->ShowLibrary (false);
    // The library is hidden before, so the command has to show it first. The tab goes from -1 to 0
    // and the search field is asked for the focus exactly once.
    b.host->perform (juce::ApplicationCommandTarget::InvocationInfo (0x7011));
    EXPECT_TRUE (b.host->IsLibraryShowing());
    EXPECT_EQ (b.library->tab, 0);
    EXPECT_EQ (b.library->searchFocus, 1);
}

// Next and previous preset, by command and by toolbar click, step the
// right way; with ctrl held the New and Save buttons skip their question
// and their window.
TEST (MainComponentCommands, PresetStepsAndTheButtonsCtrlRoads)
{
    MainBench b;
    AddUserPresets (b, "Strings", 5);
    ASSERT_TRUE (PumpUntil ([&] { return b.manager.GetCategoryCount ("Strings") == 5; }));
    ASSERT_TRUE (b.manager.SetCurrentCategory ("Strings"));
    // Starting at 1 of the five presets leaves room for two steps forward and two back without
    // reaching either end of the list.
    ASSERT_TRUE (b.manager.SelectPreset (1));
    ASSERT_TRUE (PumpUntil ([&] { return ! b.manager.IsLoadingPreset(); }));
    ASSERT_TRUE (PumpUntil ([&] { return b.host->isShowing(); }, 3000));

    // A real click in the middle of the item, in contrast to the direct call of the listener used
    // further below. The component must be showing for it, hence the wait above.
    auto click = [&b] (int itemId)
    {
        auto* item = b.host->FindToolbarItem (itemId);
        ASSERT_NE (item, nullptr);
        GuiTestKit::Click (*item, item->getLocalBounds().getCentre());
    };
    // A row holds either a command or a toolbar item, the other being 0. From index 1 the steps
    // lead to 2, 3, 2 and back to 1, so each direction is tried once by command and once by click.
    struct { int command, item, index; } steps[] = {
        { 0x700E, 0, 2 }, { 0, MainToolbarItemFactory::nextPreset, 3 },
        { 0x700F, 0, 2 }, { 0, MainToolbarItemFactory::previousPreset, 1 },
    };
    for (const auto& step : steps)
    {
        if (step.command != 0)
            b.host->perform (juce::ApplicationCommandTarget::InvocationInfo (step.command));
        else
            click (step.item);
        // The load has to be finished too, so that the next step does not fall into a load that is
        // still running.
        EXPECT_TRUE (PumpUntil ([&] { return b.manager.GetCurrentPresetIndex() == step.index && ! b.manager.IsLoadingPreset(); }, 5000))
            << step.command << " " << step.item << " gave " << b.manager.GetCurrentPresetIndex();
    }

    // A preset with a file, changed: ctrl+Save saves it in place, plain Save
    // opens the save window; ctrl+New makes a new preset without asking. The
    // display's own events would reset the framework's modifiers under a
    // synthetic click, so the held key reaches the button's announcement.
    auto announce = [&b] (int itemId)
    {
        // Hands the item to the listener without a mouse event, so the modifier state set by
        // TCtrlHeld is still in place when the main component reads it.
        b.host->changeListenerCallback (dynamic_cast<juce::ChangeBroadcaster*> (b.host->FindToolbarItem (itemId)));
    };
    auto& dialog = b.host->GetMessageDialog();
    PresetInfo current;
    b.manager.GetCurrentPresetInfo (current);
    // Saving in place needs a file. Without this check the ctrl road would end in the save window
    // for a reason that has nothing to do with the key.
    ASSERT_TRUE (current.location.isNotEmpty());
    const auto file = juce::File (current.location);
    const auto written = file.getLastModificationTime();
    struct TCtrlHeld
    {
        // Holds the command key, ctrl on most platforms, in the framework's global state for one
        // scope. The destructor lets it go again even if a check ends the test in between.
        TCtrlHeld() { juce::ModifierKeys::currentModifiers = juce::ModifierKeys (juce::ModifierKeys::commandModifier); }
        ~TCtrlHeld() { juce::ModifierKeys::currentModifiers = {}; }
    };
    const int saves = b.browser.saveWindows;
    b.host->SetPresetDirty (true, false);
    click (MainToolbarItemFactory::savePreset);
    EXPECT_TRUE (PumpUntil ([&] { return b.browser.saveWindows == saves + 1; }, 3000)) << "plain: the save window";
    {
        // The file is made a minute older, so that a save shows in its time stamp even on a file
        // system with coarse times.
        file.setLastModificationTime (written - juce::RelativeTime::seconds (60));
        // Read back from the disk instead of calculated, since the file system may round the time
        // it was given.
        const auto before = file.getLastModificationTime();
        TCtrlHeld ctrl;
        announce (MainToolbarItemFactory::savePreset);
        EXPECT_TRUE (PumpUntil ([&] { return file.getLastModificationTime() != before; }, 3000)) << "saved in place";
        EXPECT_EQ (b.browser.saveWindows, saves + 1);
    }
    b.host->SetPresetDirty (true, false);
    {
        TCtrlHeld ctrl;
        announce (MainToolbarItemFactory::newPreset);
        // An index of -1 means that the current preset is not in the list, as is the case for a
        // new one.
        EXPECT_TRUE (PumpUntil ([&] { return b.manager.GetCurrentPresetIndex() == -1; }, 3000)) << "a new preset";
        EXPECT_EQ (ShownDialog (dialog), "") << "not asked";
    }
}

// The undo and redo tips name the step to undo or redo with the key of
// their command; with nothing to undo or redo the tip is the key alone and
// the button is disabled.
TEST (MainComponentCommands, UndoAndRedoTipsNameTheirStepsAndKeys)
{
    MainBench b;
    auto* undoButton = dynamic_cast<CustomToolbarButton*> (b.host->FindToolbarItem (MainToolbarItemFactory::undo));
    auto* redoButton = dynamic_cast<CustomToolbarButton*> (b.host->FindToolbarItem (MainToolbarItemFactory::redo));
    ASSERT_NE (undoButton, nullptr);
    ASSERT_NE (redoButton, nullptr);
    const auto cmd = juce::ModifierKeys::commandModifier;
    // The tips end with the key in brackets after a blank. With a step to undo the whole tip reads
    // "Undo Add Empty Cabinet" and then this part; without one, this part is the tip.
    const auto undoKey = " (" + juce::KeyPress ('z', cmd, 0).getTextDescription() + ")";
    const auto redoKey = " (" + juce::KeyPress ('y', cmd, 0).getTextDescription() + ")";
    auto& undo = b.cabinet.GetUndoManager();

    b.host->PerformAddMenuChoice (2);
    // The undo manager's own message would come later, so the change is passed on by hand and the
    // tips can be checked straight away.
    b.host->changeListenerCallback (&undo);
    EXPECT_EQ (undoButton->getTooltip(), Translate ("Undo") + " " + Translate ("Add Empty Cabinet") + undoKey);
    EXPECT_TRUE (undoButton->isEnabled());
    EXPECT_EQ (redoButton->getTooltip(), redoKey);
    EXPECT_FALSE (redoButton->isEnabled());

    // The step is taken back on the undo manager itself and not by the button. The two tips have
    // to change places all the same, because they follow the manager's state.
    ASSERT_TRUE (undo.undo());
    b.host->changeListenerCallback (&undo);
    EXPECT_EQ (redoButton->getTooltip(), Translate ("Redo") + " " + Translate ("Add Empty Cabinet") + redoKey);
    EXPECT_TRUE (redoButton->isEnabled());
    EXPECT_EQ (undoButton->getTooltip(), undoKey);
    EXPECT_FALSE (undoButton->isEnabled());
}

// The preset display: the entry's name with "*" after an edited factory
// preset (not after a variation) and the EDITED mark while changed; the star
// (a preset's, or a variation's under its main preset) at the display's left,
// enabled only for a preset with a file, turns the favourite over.
TEST (MainComponentCommands, ThePresetDisplayItsStarAndAPresetChange)
{
    MainBench b;
    auto* display = dynamic_cast<ToolbarPresetDisplay*> (b.host->FindToolbarItem (MainToolbarItemFactory::presetDisplay));
    ASSERT_NE (display, nullptr);
    auto preset = b.UserPreset ("Bass", "Deep");
    // This flag, and not the changed mark, puts the "*" after the name. The changed mark set below
    // brings the separate EDITED sign.
    preset.bIsEditedFactoryPreset = true;
    b.manager.SetCurrentPresetInfo (preset);
    b.host->SetPresetDirty (true, false);
    b.host->UpdatePresetDisplay();
    EXPECT_EQ (display->GetLabelText(), "Deep*");
    EXPECT_TRUE (display->edited);

    // Asks for the button anew at every use, so the test does not hold on to one pointer while the
    // display is updated.
    auto star = [&b] { return b.host->GetFavouriteButton(); };
    ASSERT_NE (star(), nullptr);
    EXPECT_EQ (star()->getName(), "fav");
    EXPECT_EQ (star()->getParentComponent(), display);
    EXPECT_TRUE (star()->isVisible());
    // The star is 13 pixels square and centred in whole numbers: 13 / 2 is 6, so in a display 37
    // high it would start at 18 - 6 - 1 = 11.
    EXPECT_EQ (star()->getBounds(), juce::Rectangle<int> (2, display->getHeight() / 2 - 13 / 2 - 1, 13, 13));
    EXPECT_EQ (star()->getEdgeIndent(), 3);
    EXPECT_TRUE (star()->isEnabled());
    EXPECT_EQ (star()->getTooltip(), "Set As Favorite");
    // The first click adds the favourite, the second further down removes it. The empty second
    // argument of IsFavoritePreset stands for the preset itself, without a variation.
    b.host->buttonClicked (star());
    EXPECT_TRUE (b.manager.IsFavoritePreset (preset.presetID, {}));
    b.host->UpdatePresetDisplay();
    EXPECT_EQ (star()->getTooltip(), "Unfavorite");
    b.host->buttonClicked (star());
    EXPECT_FALSE (b.manager.IsFavoritePreset (preset.presetID, {}));

    // The copy keeps the flag of the edited factory preset, so the missing "*" below comes from it
    // being a variation and not from a cleared flag.
    auto variation = preset;
    variation.mainPresetID = preset.presetID;
    variation.presetID = juce::Uuid().toString();
    variation.displayName = "Verse";
    b.manager.SetCurrentPresetInfo (variation);
    b.host->SetPresetDirty (false, false);
    b.host->UpdatePresetDisplay();
    EXPECT_EQ (display->GetLabelText(), "Verse") << "no mark after a variation";
    EXPECT_FALSE (display->edited);
    b.host->buttonClicked (star());
    // A variation's favourite is stored under the main preset's id with the variation's name. The
    // main preset itself must not become a favourite by it, which the next line checks.
    EXPECT_TRUE (b.manager.IsFavoritePreset (preset.presetID, "Verse"));
    EXPECT_FALSE (b.manager.IsFavoritePreset (preset.presetID, {}));
    b.host->UpdatePresetDisplay();
    EXPECT_EQ (star()->getTooltip(), "Unfavorite");
    b.host->buttonClicked (star());
    EXPECT_FALSE (b.manager.IsFavoritePreset (preset.presetID, "Verse"));

    // A preset change clears both marks and, in a stand-alone host that
    // reloads its last preset, notes the preset's file for the next start.
    auto& settings = OmbrixPrefs::GetInstance()->settings;
    const bool reloads = settings.LoadLastPresetStandalone;
    settings.LoadLastPresetStandalone = true;
    // The gate has to be open, or the stored LoadLastPresetStandalone would not be read and no
    // file would be noted.
    HostInstanceCount = 1;
    b.manager.SetCurrentPresetInfo (preset);
    for (bool standalone : { false, true })
    {
        b.host->standalone = standalone;
        settings.LastPresetLoadedForStandalone.clear();
        // Both marks are set before the change, so that their being cleared can be seen. The path
        // is emptied for the same reason: as a plug-in it has to stay empty.
        b.host->SetPresetDirty (true, true);
        b.host->changeListenerCallback (&b.manager);
        EXPECT_FALSE (b.host->IsPresetDirty());
        EXPECT_FALSE (b.host->IsSkippingNextUndoDirty());
        EXPECT_FALSE (display->edited);
        EXPECT_EQ (settings.LastPresetLoadedForStandalone, standalone ? preset.location : juce::String()) << standalone;
    }
    // The settings outlive this test's steps, so the gate, the reload switch and the noted file
    // are all put back.
    HostInstanceCount = 0;
    b.host->standalone = false;
    settings.LoadLastPresetStandalone = reloads;
    settings.LastPresetLoadedForStandalone.clear();
}

// The right-click menu of the main component itself: the rack's add-module
// menu under "Add Module..." and "Add Empty Cabinet" (2) with the rack's key;
// a click released there first deselects the rack.
TEST (MainComponentCommands, TheAddMenuOffersTheRacksModulesAndItsCabinetKey)
{
    MainBench b;
    // Kept in a variable because the iterator below refers to it while it walks.
    const auto menu = b.host->BuildAddMenu();
    juce::PopupMenu::MenuItemIterator items (menu);
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, Translate ("Add Module..."));
    EXPECT_NE (items.getItem().subMenu, nullptr);
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, Translate ("Add Empty Cabinet"));
    // The same number that PerformAddMenuChoice takes for an empty cabinet, so the menu's entry
    // and its handler fit together.
    EXPECT_EQ (items.getItem().itemID, 2);
    EXPECT_EQ (items.getItem().shortcutKeyDescription,
               juce::KeyPress ('b', juce::ModifierKeys::ctrlModifier, 0).getTextDescription());
    EXPECT_FALSE (items.next());

    // Any click released on the main component itself deselects the rack.
    ASSERT_NE (b.Place (b.cabinet.GetCabinet (0), 0), nullptr);
    // Modules and a cabinet are selected both, as the rack keeps the two selections apart and the
    // click has to empty each of them.
    b.cabinet.SelectAllModules (nullptr);
    b.cabinet.SelectCabinet (b.cabinet.GetCabinet (0)->GetCabinetID(), true, false, false);
    ASSERT_GT (b.cabinet.GetNumSelectedModules(), 0);
    ASSERT_FALSE (b.cabinet.GetSelectedCabinets().isEmpty());
    // The wheel helper serves as a button release here. A left click is used to show that
    // deselecting does not depend on the right button that opens the menu.
    b.host->mouseUp (WheelEvent (*b.host, *b.host, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier)));
    EXPECT_EQ (b.cabinet.GetNumSelectedModules(), 0);
    EXPECT_TRUE (b.cabinet.GetSelectedCabinets().isEmpty());
}

// The host's texts come from the program's own table, which the framework's
// table follows only later, on a thread of its own.
TEST (MainComponentCommands, CommandsAndTheAddMenuReadTheProgramsTable)
{
    MainBench b;
    // The table's text is a list of lines, each with the English text and its translation in
    // quotes. Texts that are not listed stay as they are.
    TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (
        "\"New Preset\" = \"Neues Preset\"\n\"Add Empty Cabinet\" = \"Leeres Gehaeuse\"\n"));
    // Puts the former state back when the test ends, also after a failed ASSERT. It is declared
    // after the bench and so runs before the main component is taken down.
    struct TTableBack { ~TTableBack() { TranslationTable::SetCurrent (nullptr); } } back;

    juce::ApplicationCommandInfo info (0x7000);
    b.host->getCommandInfo (0x7000, info);
    EXPECT_EQ (info.shortName, juce::String ("Neues Preset"));

    const auto menu = b.host->BuildAddMenu();
    juce::PopupMenu::MenuItemIterator items (menu);
    ASSERT_TRUE (items.next());
    // Called twice on purpose: the cabinet entry is the second one in the menu.
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, juce::String ("Leeres Gehaeuse"));
}

//==============================================================================
// A mapping's range knob, typed into or dragged, marks the preset changed
// and clears the skip that the last load left.
TEST (MainComponentProjectState, AMappingsRangeKnobMarksThePresetChanged)
{
    MainBench b;
    ControlKnobContainer cell (&b.record);
    // The skip is set as it is after a load. The edit has to clear it as well, or the next change
    // of the undo manager would be passed over although the user had already changed something.
    b.host->SetPresetDirty (false, true);
    // The user types a percentage: 45 becomes 0.45 in the knob, whose own range runs in fractions.
    cell.knob.EditValue (45.0, "45");
    EXPECT_NEAR (cell.knob.getValue(), 0.45, 1e-9);
    EXPECT_TRUE (b.host->IsPresetDirty());
    EXPECT_FALSE (b.host->IsSkippingNextUndoDirty());

    b.host->SetPresetDirty (false, false);
    // No value is changed between start and end; finishing the drag is enough to mark the preset.
    cell.knob.startedDragging();
    cell.knob.stoppedDragging();
    EXPECT_TRUE (b.host->IsPresetDirty()) << "the end of a drag";
}

// Every edit of the variations marks the preset changed at once, also the
// first one after a load (whose undo step the main component does not
// count); recalling one is no change.
TEST (MainComponentProjectState, VariationEditsMarkThePresetChanged)
{
    MainBench b;
    auto* variations = b.cabinet.GetSnapshotManager();
    ASSERT_NE (variations, nullptr);
    // The edits build on each other, so their order matters. After two saves the list is V1, V2;
    // the rename makes it First, V2; the move V2, First; deleting index 0 leaves First; and
    // clearing leaves none.
    struct { const char* edit; std::function<bool()> run; } edits[] = {
        { "save", [&] { return variations->SaveVariation ("V1"); } },
        { "save again", [&] { return variations->SaveVariation ("V2"); } },
        { "rename", [&] { return variations->RenameVariation ("V1", "First"); } },
        { "move", [&] { variations->MoveVariation ("First", 1, true, true); return variations->GetVariationName (1) == "First"; } },
        { "delete", [&] { return variations->DeleteVariation (0, true); } },
        { "clear", [&] { variations->ClearVariations(); return variations->GetNumberOfVariations() == 0; } },
    };
    for (const auto& e : edits)
    {
        // The skip is set anew before each edit. Were the edits counted through the undo manager
        // alone, the mark would be missing each time.
        b.host->SetPresetDirty (false, true);
        ASSERT_TRUE (e.run()) << e.edit;
        EXPECT_TRUE (b.host->IsPresetDirty()) << e.edit;
    }

    // The list is empty after the last edit, so a variation is saved first. That marks the preset
    // as changed, and the mark has to be cleared before the recall.
    ASSERT_TRUE (variations->SaveVariation ("V3"));
    b.host->SetPresetDirty (false, false);
    ASSERT_TRUE (variations->LoadVariation (0));
    EXPECT_FALSE (b.host->IsPresetDirty()) << "a recall";
}

// A control's menu opens inside the main component, as the host's other
// menus do.
TEST (MainComponentServices, AControlsMenuOpensInsideTheMainComponent)
{
    MainBench b;
    auto* module = b.Place (b.cabinet.GetCabinet (0), 0);
    ASSERT_NE (module, nullptr);
    OmbrixKnob* knob = nullptr;
    std::function<void (juce::Component&)> find = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            // Keeps the first knob met on the way down and goes on walking without replacing it.
            if (knob == nullptr)
                knob = dynamic_cast<OmbrixKnob*> (child);
            find (*child);
        }
    };
    find (*module);
    ASSERT_NE (knob, nullptr);
    ASSERT_TRUE (PumpUntil ([&] { return knob->isShowing(); }, 3000));

    // The menu waits for its choice in a loop of its own, whose first message
    // is this look at it, posted before the click; it then dismisses it.
    struct { bool ran = false, seen = false; juce::Component* parent = nullptr; } watch;
    // Posted before the click, so it waits in the queue until the menu's own loop takes it out.
    // The struct is captured by reference, and the wait for "ran" below makes sure the message has
    // run before the struct goes out of scope.
    juce::MessageManager::callAsync ([&watch]
    {
        watch.ran = true;
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
        {
            watch.seen = true;
            watch.parent = modal->getParentComponent();
        }
        // Closing the menu ends its loop. Without this the click below would not return.
        juce::PopupMenu::dismissAllActiveMenus();
    });
    GuiTestKit::Click (*knob, knob->getLocalBounds().getCentre(), {},
                       juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    ASSERT_TRUE (PumpUntil ([&watch] { return watch.ran; }, 3000));
    // Tells a menu that did not open apart from one that opened with another parent, which the
    // last line checks.
    ASSERT_TRUE (watch.seen) << "no menu opened";
    EXPECT_EQ (watch.parent, b.host);
}

TEST (MainComponentDrops, PresetsZipsAndLibraryDrags)
{
    MainBench b;
    auto& dialog = b.host->GetMessageDialog();
    // An ordinary folder in the bench's own, which lies outside the user and factory preset
    // folders. Only that matters for the drops.
    const auto desktop = b.folder.getChildFile ("Desktop");
    const auto outside = WritePreset (desktop.getChildFile ("Pad.ombrixpreset"), "Pad");
    const auto second = WritePreset (desktop.getChildFile ("Keys.ombrixpreset"), "Keys");
    const auto capital = WritePreset (desktop.getChildFile ("Loud.OMBRIXPRESET"), "Loud");
    const auto mine = WritePreset (PresetDBTests::UserRoot().getChildFile ("User Presets/Bass/Mine.ombrixpreset"), "Mine");

    // Extensions are compared with their case: neither "OMBRIXPRESET" nor "ZIP" counts. One
    // fitting file in the list is enough, as the two accepted drags show, and the names alone
    // decide, for "Set.zip" is not even on the disk.
    EXPECT_FALSE (b.host->isInterestedInFileDrag ({ capital.getFullPathName(), desktop.getChildFile ("a.ZIP").getFullPathName() }));
    EXPECT_FALSE (b.host->isInterestedInFileDrag ({}));
    EXPECT_TRUE (b.host->isInterestedInFileDrag ({ capital.getFullPathName(), outside.getFullPathName() }));
    EXPECT_TRUE (b.host->isInterestedInFileDrag ({ desktop.getChildFile ("notes.txt").getFullPathName(),
                                                   desktop.getChildFile ("Set.zip").getFullPathName() }));

    // A preset from the user folder: no save window; one from the desktop: the save window.
    b.host->filesDropped ({ mine.getFullPathName() }, 0, 0);
    // Loading goes on after the drop has returned, so the window count is looked at when the load
    // is over.
    ASSERT_TRUE (PumpUntil ([&] { return ! b.manager.IsLoadingPreset(); }));
    EXPECT_EQ (b.browser.saveWindows, 0);
    const auto factory = WritePreset (PresetDBTests::FactoryRoot().getChildFile ("Drop Set/Pads/Factory Pad.ombrixpreset"), "Factory Pad");
    b.host->filesDropped ({ factory.getFullPathName() }, 0, 0);
    ASSERT_TRUE (PumpUntil ([&] { return ! b.manager.IsLoadingPreset(); }));
    EXPECT_EQ (b.manager.GetCurrentPresetLocation(), factory.getFullPathName());
    EXPECT_EQ (b.browser.saveWindows, 0) << "a factory preset needs no saving either";
    // Removes the whole "Drop Set" folder, two levels above the file, so that the factory folder
    // is left as it was.
    factory.getParentDirectory().getParentDirectory().deleteRecursively();
    b.host->filesDropped ({ outside.getFullPathName() }, 0, 0);
    ASSERT_TRUE (PumpUntil ([&] { return ! b.manager.IsLoadingPreset(); }));
    EXPECT_EQ (b.browser.saveWindows, 1);
    EXPECT_EQ (b.manager.GetCurrentPresetLocation(), outside.getFullPathName());

    // Two presets on a dirty preset: one question, carrying the first path.
    b.host->SetPresetDirty (true, false);
    // The question appears before anything is loaded, and the path it carries is what the No
    // answer loads later. The second file of the drop is not asked about.
    b.host->filesDropped ({ second.getFullPathName(), mine.getFullPathName() }, 0, 0);
    ASSERT_EQ (ShownDialog (dialog), "droppedPresetFile");
    EXPECT_EQ (dialog.userData.toString(), second.getFullPathName());
    // No: the dropped file loads as a clean preset.
    Answer (dialog, SafeMsgDialog::resultNo);
    ASSERT_TRUE (PumpUntil ([&] { return ! b.manager.IsLoadingPreset(); }));
    EXPECT_EQ (b.manager.GetCurrentPresetLocation(), second.getFullPathName());
    EXPECT_FALSE (b.host->IsPresetDirty());
    // Yes: only the save window.
    b.host->SetPresetDirty (true, false);
    const int windows = b.browser.saveWindows;
    b.host->filesDropped ({ outside.getFullPathName() }, 0, 0);
    Answer (dialog, SafeMsgDialog::resultYes);
    // Yes opens the save window and leaves the dropped file alone: the current preset is still the
    // one from before.
    EXPECT_EQ (b.browser.saveWindows, windows + 1);
    EXPECT_EQ (b.manager.GetCurrentPresetLocation(), second.getFullPathName());

    // A zip that is no preset collection stops the drop with its message.
    b.host->SetPresetDirty (false, false);
    const auto junk = desktop.getChildFile ("junk.zip");
    junk.replaceWithText ("not a zip at all");
    // The zip comes first in the list and ends the drop, so the preset after it is not loaded. The
    // preset was marked clean above, which keeps the question about changes out of this step.
    b.host->filesDropped ({ junk.getFullPathName(), outside.getFullPathName() }, 0, 0);
    EXPECT_EQ (ShownDialog (dialog), "wrongZipFile");
    EXPECT_EQ (b.manager.GetCurrentPresetLocation(), second.getFullPathName()) << "the files after it are left";
    Answer (dialog, SafeMsgDialog::resultOk);

    // Library drags: a module over the toolbar is not announced, over the
    // viewport it is; a source in another window is refused.
    b.catalog.AddProduct ({ "m1", "Module", ClassOf (b.catalog), b.file.getFullPathName(), "modules", 3 });
    juce::Component source;
    // The source has to be inside the host's window for its drags to be accepted; the "foreign"
    // one below is put into another window to show the opposite.
    b.host->addAndMakeVisible (source);
    using Details = juce::DragAndDropTarget::SourceDetails;
    const auto overViewport = b.host->GetViewport()->getBounds().getCentre();
    // A description is a kind, a blank and an id. A library module's id is looked up in the
    // catalog while the drag is on its way, a cabinet's is not: "cabinet 7" is accepted here
    // although no such product was added.
    EXPECT_TRUE (b.host->isInterestedInDragSource (Details ("library-module m1", &source, overViewport)));
    EXPECT_FALSE (b.host->isInterestedInDragSource (Details ("library-module nobody", &source, overViewport)));
    EXPECT_TRUE (b.host->isInterestedInDragSource (Details ("cabinet 7", &source, overViewport)));
    GuiTestKit::TestWindow other (100, 100);
    juce::Component foreign;
    other.addAndMakeVisible (foreign);
    EXPECT_FALSE (b.host->isInterestedInDragSource (Details ("library-module m1", &foreign, overViewport)));

    // A product not built yet (build number 0) cannot be dragged in.
    b.catalog.AddProduct ({ "m0", "Unbuilt", ClassOf (b.catalog), b.file.getFullPathName(), "modules", 0 });
    EXPECT_FALSE (b.host->isInterestedInDragSource (Details ("library-module m0", &source, overViewport)));

    // What the rack hears: its module drag starts and ends with the
    // viewport's border, however often the pointer crosses it.
    b.host->itemDragEnter (Details ("library-module m1", &source, { 300, 10 }));
    // The point (300, 10) lies in the toolbar, whose height is 37. The component has accepted the
    // drag, but the rack is told nothing until the pointer reaches the viewport.
    EXPECT_FALSE (b.host->IsLibraryDragActive());
    EXPECT_FALSE (b.cabinet.IsModuleDragActive());
    b.host->itemDragMove (Details ("library-module m1", &source, overViewport));
    EXPECT_TRUE (b.host->IsLibraryDragActive());
    EXPECT_TRUE (b.cabinet.IsModuleDragActive());
    b.host->itemDragMove (Details ("library-module m1", &source, { 300, 10 }));
    EXPECT_FALSE (b.host->IsLibraryDragActive());
    EXPECT_FALSE (b.cabinet.IsModuleDragActive()) << "left over the toolbar";
    b.host->itemDragMove (Details ("library-module m1", &source, overViewport));
    EXPECT_TRUE (b.host->IsLibraryDragActive());
    EXPECT_TRUE (b.cabinet.IsModuleDragActive()) << "back over the viewport";
    // Leaving the component during an active drag has to end the rack's drag too, or the rack
    // would keep waiting for a module.
    b.host->itemDragExit (Details ("library-module m1", &source, overViewport));
    EXPECT_FALSE (b.host->IsLibraryDragActive());
    EXPECT_FALSE (b.cabinet.IsModuleDragActive());
}

// The rack gets a library module and a known saved cabinet dropped over the
// viewport, nothing dropped over the toolbar or of a cabinet the catalog does
// not know. A preset that does not load leaves the new empty preset, which
// counts as changed (its variations were cleared), and the drop goes on with
// the next file.
TEST (MainComponentDrops, LibraryDropsReachTheRackAndFailedPresetsGoOn)
{
    MainBench b;
    auto& dialog = b.host->GetMessageDialog();
    using Details = juce::DragAndDropTarget::SourceDetails;
    juce::Component source;
    b.host->addAndMakeVisible (source);
    auto* cabinet = b.cabinet.GetCabinet (0);
    ASSERT_NE (cabinet, nullptr);
    // A point in the first cabinet, 40 pixels below its top and at most 500 from its left, held 20
    // inside its right edge if the cabinet is narrow. It is given in the main component's
    // coordinates, as the drop's details are.
    const auto overCabinet = b.host->getLocalPoint (cabinet, juce::Point<int> (juce::jmin (500, cabinet->getWidth() - 20), 40));
    ASSERT_TRUE (b.host->GetViewport()->getBounds().contains (overCabinet));
    const juce::Point<int> overToolbar (300, 10);

    b.catalog.AddProduct ({ "m1", "Module", ClassOf (b.catalog), b.file.getFullPathName(), "modules", 3 });
    b.host->itemDragEnter (Details ("library-module m1", &source, overCabinet));
    // The drag begins over the rack and moves out before the drop, so the rack has already been
    // told of it once. The drop over the toolbar must still add nothing.
    b.host->itemDragMove (Details ("library-module m1", &source, overToolbar));
    b.host->itemDropped (Details ("library-module m1", &source, overToolbar));
    EXPECT_EQ (cabinet->GetNumModules(), 0) << "dropped over the toolbar";
    b.host->itemDragEnter (Details ("library-module m1", &source, overCabinet));
    b.host->itemDropped (Details ("library-module m1", &source, overCabinet));
    ASSERT_TRUE (PumpUntil ([&] { return cabinet->GetNumModules() == 1; }));
    EXPECT_FALSE (b.host->IsLibraryDragActive());

    // A saved cabinet of that cabinet, known to the catalog as "c1".
    juce::MemoryOutputStream saved;
    // The cabinet is saved with the module dropped above, so the copy that comes back can be
    // recognised by its one module.
    b.cabinet.MakeSavedCabinet (*cabinet, false).writeToStream (saved);
    const auto cabinetFile = b.folder.getChildFile ("cabinets/Saved.cabinet");
    ASSERT_TRUE (RackLocalProducts::WriteLocalProductFile (cabinetFile, "cabinets", "Saved", "Mine", saved.getMemoryBlock(), {}));
    TRackProduct savedCabinet;
    savedCabinet.productID = "c1";
    savedCabinet.name = "Saved";
    savedCabinet.productType = "cabinets";
    savedCabinet.filePath = cabinetFile.getFullPathName();
    b.catalog.AddProduct (savedCabinet);
    // The first two rows have one thing wrong each, the place or the id, and add nothing. The
    // third has both right and adds one cabinet.
    struct { const char* description; juce::Point<int> at; int added; } drops[] = {
        { "cabinet c1", overToolbar, 0 }, { "cabinet c9", overCabinet, 0 }, { "cabinet c1", overCabinet, 1 },
    };
    for (const auto& d : drops)
    {
        const int before = b.cabinet.GetCabinetCount();
        b.host->itemDropped (Details (d.description, &source, d.at));
        EXPECT_EQ (b.cabinet.GetCabinetCount(), before + d.added) << d.description << " " << d.at.toString();
    }
    // New cabinets go to the end, so the last one is the dropped one. Its module is loaded after
    // the drop has returned.
    auto* added = b.cabinet.GetCabinet (b.cabinet.GetCabinetCount() - 1);
    ASSERT_TRUE (PumpUntil ([&] { return added->GetNumModules() == 1; }));
    b.host->removeChildComponent (&source);

    // The whole gesture: a library row dragged with the mouse onto the
    // first cabinet puts a second module there.
    struct TLibraryRow : juce::Component
    {
        void mouseDrag (const juce::MouseEvent&) override
        {
            // mouseDrag comes many times during one gesture, so the drag is started only when none
            // is running yet. The container is looked for upwards from the row, which is why the
            // row has to be a child of the host.
            if (auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this); container != nullptr
                && ! container->isDragAndDropActive())
                container->startDragging ("library-module m1", this);
        }
    } row;
    b.host->addAndMakeVisible (row);
    // 120 pixels in from the right edge and just below the toolbar, so the row lies away from the
    // place where it is dropped.
    row.setBounds (b.host->GetToolbar().getRight() - 120, 40, 100, 20);
    ASSERT_TRUE (PumpUntil ([&] { return row.isShowing(); }, 3000));
    // The gesture is given in the row's own coordinates. The target is 200 pixels left of the
    // module that was dropped first, so the second one gets a place of its own.
    const auto target = row.getLocalPoint (b.host, overCabinet.translated (-200, 0));
    GuiTestKit::Drag (row, { 50, 10 }, target, 8);
    EXPECT_TRUE (PumpUntil ([&] { return cabinet->GetNumModules() == 2; }, 5000)) << "dropped by the mouse";
    EXPECT_FALSE (b.host->IsLibraryDragActive());
    b.host->removeChildComponent (&row);

    const auto broken = b.folder.getChildFile ("Broken.ombrixpreset");
    broken.replaceWithText ("no preset in here");
    const auto good = WritePreset (b.folder.getChildFile ("Good.ombrixpreset"), "Good");
    const auto earlier = WritePreset (b.folder.getChildFile ("Earlier.ombrixpreset"), "Earlier");
    b.host->filesDropped ({ earlier.getFullPathName() }, 0, 0);
    ASSERT_TRUE (PumpUntil ([&] { return ! b.manager.IsLoadingPreset(); }));
    // A preset with a location has to be current first, or the empty location after the failed
    // load would prove nothing.
    ASSERT_EQ (b.manager.GetCurrentPresetLocation(), earlier.getFullPathName());
    b.host->SetPresetDirty (false, false);

    EXPECT_FALSE (b.host->OnLoadFile (broken.getFullPathName()));
    EXPECT_EQ (b.manager.GetCurrentPresetLocation(), "") << "the new preset made before the load stays";
    EXPECT_EQ (ShownDialog (dialog), "");
    b.host->SetPresetDirty (false, false);
    // The preset is clean, so the broken file is tried without a question. Its failure leaves a
    // changed empty preset, and that makes the next file, the good one, raise the question with
    // its own path.
    b.host->filesDropped ({ broken.getFullPathName(), good.getFullPathName() }, 0, 0);
    ASSERT_EQ (ShownDialog (dialog), "droppedPresetFile");
    EXPECT_EQ (dialog.userData.toString(), good.getFullPathName());
    Answer (dialog, SafeMsgDialog::resultNo);
    ASSERT_TRUE (PumpUntil ([&] { return ! b.manager.IsLoadingPreset(); }));
    EXPECT_EQ (b.manager.GetCurrentPresetLocation(), good.getFullPathName());

    // The wrong zip's message as the user reads it.
    b.host->SetPresetDirty (false, false);
    const auto junk = b.folder.getChildFile ("junk.zip");
    junk.replaceWithText ("not a zip at all");
    b.host->filesDropped ({ junk.getFullPathName() }, 0, 0);
    ASSERT_EQ (ShownDialog (dialog), "wrongZipFile");
    EXPECT_EQ (dialog.GetWindow()->title, "Unable to import presets!");
    EXPECT_TRUE (dialog.messageLabel.getText().isNotEmpty());
    Answer (dialog, SafeMsgDialog::resultOk);
}

//==============================================================================
TEST (MainComponentProjectState, RestoreProgramChangeAndSave)
{
    MainBench b;
    auto* viewport = b.host->GetViewport();

    // Garbage: false, and nothing changes.
    viewport->SetZoomPercent (70);
    b.host->ShowLibrary (false);
    // An empty stream, a text and two bytes that begin like data but break off. None of them
    // contains a zero byte, so strlen gives the full length.
    for (const char* bytes : { "", "garbage that is no tree", "\x01\x05" })
    {
        // No copy is taken: the literal lives longer than the stream.
        juce::MemoryInputStream in (bytes, std::strlen (bytes), false);
        EXPECT_FALSE (b.host->RestoreProjectState (in)) << bytes;
    }
    EXPECT_EQ (viewport->GetZoomPercent(), 70);
    EXPECT_FALSE (b.host->IsLibraryShowing());

    // No "boringStuff": the defaults.
    {
        juce::MemoryOutputStream out;
        juce::ValueTree ("project").writeToStream (out);
        juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
        EXPECT_TRUE (b.host->RestoreProjectState (in));
    }
    EXPECT_EQ (b.host->GetRememberedWidth(), 1265);
    EXPECT_EQ (b.host->GetRememberedHeight(), 700);
    // The zoom was 70 and the library hidden before. Both changed, so the missing node set the
    // defaults and did not simply leave the state alone.
    EXPECT_EQ (viewport->GetZoomPercent(), 100);
    EXPECT_TRUE (b.host->IsLibraryShowing());
    EXPECT_TRUE (b.cabinet.GetCableMgr()->IsShowingCables());
    EXPECT_EQ (ShownDialog (b.host->GetMessageDialog()), "") << "no module is missing";

    // Values of the wrong type read as their defaults' types do; the
    // library pages take theirs.
    {
        juce::ValueTree project ("project"), ui ("boringStuff");
        // Height is left out on purpose: it falls back to the default 700, which the saved record
        // shows further down.
        ui.setProperty ("Window Width", 900, nullptr);
        ui.setProperty ("Showing Cables", false, nullptr);
        // A text read as a number gives 0, and the viewport holds 0 at its lowest step, 30. The
        // same goes for a damaged project, which then still opens with a usable zoom.
        ui.setProperty ("Zoom Percent", "eighty", nullptr);
        // The digit at the end of these names is the library page, so the three values go to three
        // different pages and a mix-up would show.
        ui.setProperty ("LibViewType1", 2, nullptr);
        ui.setProperty ("LibFilterType0", 3, nullptr);
        ui.setProperty ("LibSortType2", 1, nullptr);
        ui.setProperty ("ActiveLibTab", 4, nullptr);
        project.appendChild (ui, nullptr);
        juce::MemoryOutputStream out;
        project.writeToStream (out);
        juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
        EXPECT_TRUE (b.host->RestoreProjectState (in));
    }
    EXPECT_EQ (b.host->GetRememberedWidth(), 900);
    EXPECT_FALSE (b.cabinet.GetCableMgr()->IsShowingCables());
    EXPECT_EQ (viewport->GetZoomPercent(), 30) << "a text zooms to the lowest step";
    EXPECT_EQ (b.library->types[1][0], 2);
    EXPECT_EQ (b.library->types[0][1], 3);
    EXPECT_EQ (b.library->types[2][2], 1);
    EXPECT_EQ (b.library->tab, 4);

    // Program changes over 8 presets.
    AddUserPresets (b, "Pads", 8);
    ASSERT_TRUE (PumpUntil ([&] { return b.manager.GetCategoryCount ("Pads") == 8; }));
    ASSERT_TRUE (b.manager.SetCurrentCategory ("Pads"));
    ASSERT_EQ (b.manager.GetNumPresets(), 8);
    b.host->SetPresetDirty (false, false);
    // Programs wrap around the list: 10 over 8 presets leaves 2, and 13 further down leaves 5. The
    // second argument allows the question about unsaved changes.
    b.host->ProgramChange (10, true);
    EXPECT_EQ (b.manager.GetCurrentPresetIndex(), 2);
    ASSERT_TRUE (PumpUntil ([&] { return ! b.manager.IsLoadingPreset(); }));
    b.host->ProgramChange (-1, true);
    EXPECT_EQ (b.manager.GetCurrentPresetIndex(), 2) << "a negative program selects nothing";
    // Dirty: the question carries the index; No selects it.
    auto& dialog = b.host->GetMessageDialog();
    b.host->SetPresetDirty (true, false);
    b.host->ProgramChange (13, true);
    ASSERT_EQ (ShownDialog (dialog), "programChangeSwitchDirty");
    // The question keeps the index after the wrap, 5, and not the program number 13, so the answer
    // can select it directly.
    EXPECT_EQ ((int) dialog.userData, 5);
    Answer (dialog, SafeMsgDialog::resultNo);
    EXPECT_EQ (b.manager.GetCurrentPresetIndex(), 5);
    ASSERT_TRUE (PumpUntil ([&] { return ! b.manager.IsLoadingPreset(); }));
    // The switch off does nothing, even dirty (gate open to read it).
    HostInstanceCount = 1;
    OmbrixPrefs::GetInstance()->settings.bProgramChangesChangePresets = false;
    b.host->SetPresetDirty (true, false);
    // Program 3 would be index 3. Neither a question nor a new index shows that the switch is
    // asked before the changed mark.
    b.host->ProgramChange (3, true);
    EXPECT_EQ (ShownDialog (dialog), "");
    EXPECT_EQ (b.manager.GetCurrentPresetIndex(), 5);
    OmbrixPrefs::GetInstance()->settings.bProgramChangesChangePresets = true;
    HostInstanceCount = 0;

    // The saved host state keeps the access token only enciphered.
    auto* web = OmbrixWeb::GetInstance();
    LoginInfo login;
    login.email = "author@example.org";
    login.accessToken = "secret-token-42";
    web->SetLoginInfo (login);
    b.deviceState = std::make_unique<juce::XmlElement> ("DEVICESETUP");
    b.deviceState->setAttribute ("deviceType", "ALSA");
    // Takes a copy of the device settings. The source is emptied right after it, so the saved file
    // can have them only from this copy.
    b.host->CaptureAudioDeviceState();
    b.deviceState.reset();
    b.host->SaveHostState();
    const auto file = SettingsFileHolder::GetFileFor (OmbrixPrefs::GetHostFileOptions());
    ASSERT_TRUE (file.existsAsFile());
    const auto text = file.loadFileAsString();
    EXPECT_FALSE (text.contains ("secret-token-42"));
    // The file is opened again with the options it was written with and read by a second object,
    // so the checks see what is on the disk and not what the component holds in memory.
    juce::PropertiesFile saved (file, OmbrixPrefs::GetHostFileOptions());
    EXPECT_EQ (DecryptString (saved.getValue ("accessToken"), "pelt_quorn"), "secret-token-42");
    EXPECT_EQ (saved.getValue ("username"), "author@example.org");
    EXPECT_TRUE (saved.containsKey ("lastCatalogCheck"));
    auto device = saved.getXmlValue ("audioDeviceSettings");
    ASSERT_NE (device, nullptr) << "the snapshot taken before, not the holder's state now";
    EXPECT_EQ (device->getStringAttribute ("deviceType"), "ALSA");
    // The web client is shared, so the login is taken out again before the test goes on.
    web->SetLoginInfo ({});

    // The rest of the file's keys and the settings record's share, in a
    // plug-in and stand-alone.
    EXPECT_EQ (saved.getValue ("UserPresetFolder"), b.manager.GetDatabase()->GetUserPresetFolder());
    EXPECT_EQ (saved.getValue ("CurrentCollection"), PresetManager::userCollectionName);
    EXPECT_EQ (saved.getValue ("CurrentCategory"), "Pads");
    EXPECT_TRUE (saved.containsKey ("NumRecentPresets"));
    EXPECT_EQ (saved.getValue ("NumRecentPresets"), "");
    EXPECT_TRUE (saved.containsKey ("lastProductCheck"));
    EXPECT_EQ (saved.getValue ("CabinetTheme"), OmbrixPrefs::GetInstance()->settings.CabinetTheme);
    for (const char* key : { "legacyLogin", "legacyLoginV2" })
    {
        // The keys have to be present and hold false. The true given as the fallback would come
        // back if a key could not be read.
        EXPECT_TRUE (saved.containsKey (key)) << key;
        EXPECT_FALSE (saved.getBoolValue (key, true)) << key;
    }
    auto& record = OmbrixPrefs::GetInstance()->settings;
    const auto kept = record;
    EXPECT_EQ (record.PluginWindowWidth, 900);
    EXPECT_EQ (record.PluginWindowHeight, 700);
    EXPECT_FALSE (record.ShowingCables);
    EXPECT_TRUE (record.ShowingLibrary);
    EXPECT_EQ (record.TabPanelWidth, b.library->panel.getWidth());
    EXPECT_EQ (record.libViews[1].LibViewType, 2);
    EXPECT_EQ (record.ActiveLibTab, 4);
    // Stand-alone and plug-in keep separate window sizes. The plug-in's was checked above; this
    // sentinel of 1 shows that the stand-alone save writes the other pair of values.
    record.WindowWidth = 1;
    b.host->standalone = true;
    b.host->SaveHostState();
    EXPECT_EQ (record.WindowWidth, 900);
    b.host->standalone = false;
    // Puts back the record, including the width that the stand-alone save has just written.
    record = kept;
}

// The host's deferred jobs run in their order, each once however often the
// update runs: the project's category is in place before the program change
// counts its presets, and the update check saves the host state.
TEST (MainComponentProjectState, PendingJobsRunInTheirOrderEachOnce)
{
    MainBench b;
    AddUserPresets (b, "Keys", 8);
    ASSERT_TRUE (PumpUntil ([&] { return b.manager.GetCategoryCount ("Keys") == 8; }));
    juce::ValueTree project ("project"), ui ("boringStuff");
    ui.setProperty ("CurrentCollection", PresetManager::userCollectionName, nullptr);
    ui.setProperty ("CurrentCategory", "Keys", nullptr);
    project.appendChild (ui, nullptr);
    const auto settingsFile = SettingsFileHolder::GetFileFor (OmbrixPrefs::GetHostFileOptions());
    // The file must not be there beforehand, so that finding it later proves that the pending jobs
    // saved it.
    settingsFile.deleteFile();

    b.host->SetPresetDirty (false, false);
    b.host->projectStream = std::make_unique<juce::MemoryInputStream> (StreamOf (project), true);
    // The flags are set directly and together, as they would be if several requests came in before
    // the message loop got round to them.
    b.host->projectStreamPending = b.host->programChangePending = b.host->updateCheckPending = true;
    // 10 over the 8 presets of "Keys" gives index 2. That result comes about only if the project's
    // category is chosen before the program change runs.
    b.host->programChangeNumber = 10;
    b.host->programChangeAsk = true;
    b.host->handleAsyncUpdate();
    // The second run finds the flags cleared. Were a job done twice, the update question would be
    // counted twice below.
    b.host->handleAsyncUpdate();
    EXPECT_TRUE (b.host->projectStream == nullptr);
    EXPECT_EQ (b.manager.GetCategoryName (false), "Keys");
    EXPECT_EQ (b.manager.GetCurrentPresetIndex(), 2);
    EXPECT_EQ (b.updateAsks, 1);
    ASSERT_TRUE (PumpUntil ([&] { return ! b.manager.IsLoadingPreset(); }));
    ASSERT_TRUE (settingsFile.existsAsFile());
    juce::PropertiesFile saved (settingsFile, OmbrixPrefs::GetHostFileOptions());
    EXPECT_EQ (saved.getValue ("CurrentCategory"), "Keys");
    EXPECT_EQ (saved.getValue ("updaterMark"), "kept") << "the only main component saves the updater's settings";
    EXPECT_TRUE (saved.containsKey ("ModuleNoteStyle")) << "the rack's own part";
    EXPECT_TRUE (saved.getValue ("Perform Mappings").contains ("performer")) << "the perform mappings";

    // A focus request: the main component takes the keyboard focus.
    ASSERT_TRUE (PumpUntil ([&] { return b.host->isShowing(); }, 3000));
    juce::Component::unfocusAllComponents();
    // Set like the other jobs, but run by the real asynchronous update. The focus is taken away
    // first, so having it afterwards is due to the request.
    b.host->focusRequestPending = true;
    b.host->triggerAsyncUpdate();
    EXPECT_TRUE (PumpUntil ([&] { return b.host->hasKeyboardFocus (false); }, 3000));
    EXPECT_FALSE (b.host->focusRequestPending);
}

// A project's preset comes back with its list entry, the cable items of the
// toolbar take the project's cable layer, and an editor holding the component
// takes the project's window size in its place.
TEST (MainComponentProjectState, ThePresetTheCableItemsAndAnEditorsSizeComeBack)
{
    // Just enough of an audio processor to build an editor on; the methods do nothing, as no audio
    // runs here.
    struct Processor : juce::AudioProcessor
    {
        const juce::String getName() const override { return "host"; }
        void prepareToPlay (double, int) override {}
        void releaseResources() override {}
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
        double getTailLengthSeconds() const override { return 0.0; }
        bool acceptsMidi() const override { return true; }
        bool producesMidi() const override { return false; }
        juce::AudioProcessorEditor* createEditor() override { return nullptr; }
        bool hasEditor() const override { return true; }
        int getNumPrograms() override { return 1; }
        int getCurrentProgram() override { return 0; }
        void setCurrentProgram (int) override {}
        const juce::String getProgramName (int) override { return {}; }
        void changeProgramName (int, const juce::String&) override {}
        void getStateInformation (juce::MemoryBlock&) override {}
        void setStateInformation (const void*, int) override {}
    };
    struct Editor : juce::AudioProcessorEditor
    {
        explicit Editor (juce::AudioProcessor& p) : juce::AudioProcessorEditor (p) {}
    };

    MainBench b;
    auto* picker = dynamic_cast<CustomToolbarColorPicker*> (b.host->FindToolbarItem (MainToolbarItemFactory::cableColour));
    auto* transparency = dynamic_cast<CustomTransparencyButton*> (b.host->FindToolbarItem (MainToolbarItemFactory::transparency));
    ASSERT_NE (picker, nullptr);
    ASSERT_NE (transparency, nullptr);
    // Colour, random flag and slider start at values other than the project's. The slider is set
    // without a notification, so the cable layer does not hear of it.
    picker->circle.colour = juce::Colours::black;
    picker->circle.randomColour = true;
    transparency->GetPopupSlider().GetSlider().setValue (0.9, juce::dontSendNotification);

    juce::ValueTree project ("project"), ui ("boringStuff"), cables ("cableMgr"), preset ("presetInfo");
    ui.setProperty ("Window Width", 900, nullptr).setProperty ("Window Height", 500, nullptr);
    cables.setProperty ("TransparencyLevel", 0.3, nullptr).setProperty ("CableColor", "ff123456", nullptr);
    cables.setProperty ("RandomCableColor", false, nullptr);
    preset.setProperty ("preset_File_Version", 1, nullptr).setProperty ("presetName", "Restored", nullptr);
    preset.setProperty ("preset_ID", "id-1", nullptr).setProperty ("file_location", "/presets/Restored.ombrixpreset", nullptr);
    preset.setProperty ("mainPreset_ID", "main-1", nullptr).setProperty ("displayName", "Restored Shown", nullptr);
    preset.setProperty ("mainPreset_DisplayName", "Main Shown", nullptr);
    preset.appendChild (juce::ValueTree ("cabinets"), nullptr);
    project.appendChild (ui, nullptr);
    project.appendChild (cables, nullptr);
    project.appendChild (preset, nullptr);

    // The processor is declared first and so outlives the editor, whose destructor still refers to
    // it.
    Processor processor;
    Editor editor (processor);
    editor.setBounds (40, 30, 200, 100);
    // Adding the component to the editor takes it out of the bench's window, since a component has
    // one parent. The size of the project then goes to this new parent.
    editor.addAndMakeVisible (b.host);
    juce::MemoryInputStream in (StreamOf (project), true);
    EXPECT_TRUE (b.host->RestoreProjectState (in));
    // The position 40, 30 stays and the size becomes that of the project, 900 by 500.
    EXPECT_EQ (editor.getBounds(), juce::Rectangle<int> (40, 30, 900, 500));
    // Moves the component back, so that the bench's window holds it again for the rest of the test
    // and its end.
    b.window.addAndMakeVisible (b.host);
    b.host->setBounds (b.window.getLocalBounds());

    EXPECT_EQ (picker->circle.colour, juce::Colour (0xff123456));
    EXPECT_FALSE (picker->circle.randomColour);
    EXPECT_NEAR (transparency->GetPopupSlider().GetSlider().getValue(), 0.3, 1e-6);

    ASSERT_TRUE (PumpUntil ([&] { return ! b.manager.IsLoadingPreset(); }));
    PresetInfo current;
    b.manager.GetCurrentPresetInfo (current);
    // The entry comes from the project's preset node. No file is written at the path it names, so
    // nothing here can have been read from there.
    EXPECT_EQ (current.presetID, "id-1");
    EXPECT_EQ (current.location, "/presets/Restored.ombrixpreset");
    EXPECT_EQ (current.mainPresetID, "main-1");
    EXPECT_EQ (current.displayName, "Restored Shown");
    EXPECT_EQ (current.mainPresetDisplayName, "Main Shown");
}

//==============================================================================
TEST (MainComponentAnswers, WebStatusMessagesAndDialogAnswers)
{
    MainBench b;
    auto& settings = OmbrixPrefs::GetInstance()->settings;

    struct { const char* message; bool renews; } statuses[] = {
        { "logged_in", true }, { "all_product_downloads_done", true },
        { "initiated_user_downloads", false }, { "something_else", false },
    };
    for (const auto& s : statuses)
    {
        // Time 0 is the earliest stamp the check can tell from a renewed one, so any renewal shows
        // as a value above 0.
        settings.lastAutoCheckTime = juce::Time (0);
        b.host->actionListenerCallback (s.message);
        EXPECT_EQ (settings.lastAutoCheckTime.toMilliseconds() > 0, s.renews) << s.message;
    }

    // With an update in the catalog the downloads' start renews it too.
    auto& catalog = OmbrixWeb::GetInstance()->GetCatalog();
    const auto moduleFile = b.folder.getChildFile ("installed.module");
    moduleFile.replaceWithText ("module");
    juce::DynamicObject::Ptr listing = new juce::DynamicObject();
    listing->setProperty ("id", "u1");
    // The listing carries just an id. The remaining fields are filled in on the copy that the
    // catalog returns and are handed back by UpdateProduct.
    catalog.ParseProductJSON (juce::var (listing.get()));
    CatalogProduct installed;
    ASSERT_GE (catalog.FindProductByID ("u1", installed), 0);
    installed.productType = "modules";
    installed.bOwnedByUser = true;
    // The installed revision is 1 and the catalog offers build 2, so the product counts as one
    // available update. The line that counts them guards this before the message is sent.
    installed.revisionNumber = 1;
    installed.compatibleBuild = 2;
    installed.fullyQualifiedPackage = "a/Old";
    installed.filePath = moduleFile.getFullPathName();
    catalog.UpdateProduct (installed, false);
    ASSERT_EQ (catalog.CountUpdatesAvailable(), 1);
    settings.lastAutoCheckTime = juce::Time (0);
    b.host->actionListenerCallback ("initiated_user_downloads");
    EXPECT_GT (settings.lastAutoCheckTime.toMilliseconds(), 0);
    // Takes the product with the update out again, so later messages in this test meet a catalog
    // without updates.
    catalog.RemoveProduct ("u1", false);

    // Changed preferences apply at once, read without the gate.
    settings.bAskToUpdateModules = true;
    b.host->actionListenerCallback ("Prefs_Changed");
    EXPECT_TRUE (catalog.GetAskBeforeUpdating());
    settings.bAskToUpdateModules = false;
    OmbrixInterface::SetAskToUpdateModules (false);
    // This change goes through the static setter, without a message and without a main component
    // being named.
    EXPECT_FALSE (catalog.GetAskBeforeUpdating());

    b.host->GetViewport()->SetZoomPercent (80);
    // The viewport has already changed; the message is what makes the toolbar's tip follow it.
    b.host->actionListenerCallback ("Zoom_Change");
    auto* zoom = dynamic_cast<CustomToolbarButton*> (b.host->FindToolbarItem (MainToolbarItemFactory::zoom));
    ASSERT_NE (zoom, nullptr);
    EXPECT_EQ (zoom->getTooltip(), "Zoom (80%)");

    // Unlearn everything: one undo step that brings every mapping back.
    auto* mappings = b.cabinet.GetControlMappingManager();
    ASSERT_NE (mappings, nullptr);
    for (int key : { 'A', 'B' })
    {
        MappingData data;
        data.kind = MappingData::keyboard;
        data.keyCode = key;
        data.target.controlName = "Knob";
        data.target.moduleUuidHex = "0f1e2d3c4b5a69788796a5b4c3d2e1f0";
        mappings->AddMapping (data);
    }
    ASSERT_EQ (mappings->GetNumMappings(), 2);
    auto& dialog = b.host->GetMessageDialog();
    b.host->AskYesNoQuestion ("unlearnall", "Are You Sure?", "All controls will be unlearned.");
    ASSERT_EQ (ShownDialog (dialog), "unlearnall");
    // Adding the mappings may have left undo steps. With the history empty, the single undo below
    // can only be taking back the unlearning.
    b.cabinet.GetUndoManager().clearUndoHistory();
    Answer (dialog, SafeMsgDialog::resultYes);
    EXPECT_EQ (mappings->GetNumMappings(), 0);
    EXPECT_TRUE (b.cabinet.GetUndoManager().canUndo());
    ASSERT_TRUE (b.cabinet.GetUndoManager().undo());
    // Both mappings are back after one undo, so the removal was recorded as one step and not as
    // one for each mapping.
    EXPECT_EQ (mappings->GetNumMappings(), 2) << "one step";

    // Answers that change nothing: unknown ids, Cancel, "delete-item" without data.
    b.catalog.AddProduct ({ "keep", "Keep", "a.b.C", "" });
    // True means that the dialog may close. An id nobody knows is no reason to hold it open.
    EXPECT_TRUE (b.host->dialogButtonPressed ("no-such-dialog", SafeMsgDialog::resultYes));
    juce::DynamicObject::Ptr listed = new juce::DynamicObject();
    listed->setProperty ("id", "p9");
    catalog.ParseProductJSON (juce::var (listed.get()));
    const int products = catalog.GetNumProducts();
    CatalogProduct found;
    ASSERT_GE (catalog.FindProductByID ("p9", found), 0);
    // The data of the dialog is the product's id. Empty data removes nothing even on Yes; "p9"
    // removes exactly that product, so the count falls by one.
    for (const char* id : { "", "p9" })
    {
        b.host->ShowMessageOrAsk ("delete-item", "Delete?", "Delete it?", 1, true, id);
        Answer (dialog, SafeMsgDialog::resultYes);
        EXPECT_EQ (catalog.GetNumProducts(), products - (juce::String (id).isEmpty() ? 0 : 1)) << id;
    }
    EXPECT_TRUE (b.host->dialogButtonPressed ("newDoc", SafeMsgDialog::resultCancel));
    EXPECT_EQ (b.browser.saveWindows, 0);
    // "newDoc" Yes: the save window, with a new preset after the save; the
    // other questions' Yes saves alone.
    EXPECT_TRUE (b.host->dialogButtonPressed ("newDoc", SafeMsgDialog::resultYes));
    EXPECT_EQ (b.browser.saveWindows, 1);
    EXPECT_TRUE (b.browser.newPresetAfterwards);
    // The flag is true from "newDoc" before this loop, so the first of these answers has to set it
    // back to false.
    for (const char* id : { "quitSave", "droppedPresetFile", "programChangeSwitchDirty" })
    {
        EXPECT_TRUE (b.host->dialogButtonPressed (id, SafeMsgDialog::resultYes));
        EXPECT_FALSE (b.browser.newPresetAfterwards) << id;
    }
    // The user guide from the help item.
    auto* help = dynamic_cast<juce::ChangeBroadcaster*> (b.host->FindToolbarItem (MainToolbarItemFactory::help));
    ASSERT_NE (help, nullptr);
    b.host->changeListenerCallback (help);
    // The whole list is compared, so the test also shows that no other page was opened before.
    EXPECT_EQ (b.opened, juce::StringArray (OmbrixInterface::GetUserGuideURL().toString (false)));
}

// Without the application's browser the help item's user guide goes to the
// desktop's opener, which holds none of the program's descriptors and
// leaves no defunct child.
TEST (MainComponentAnswers, TheUserGuideWithoutTheApplicationsBrowser)
{
    MainBench b (true, 1265, 700, false);
    auto* help = dynamic_cast<juce::ChangeBroadcaster*> (b.host->FindToolbarItem (MainToolbarItemFactory::help));
    ASSERT_NE (help, nullptr);
    // Runs the click under the trial, which expects one start of the opener and records with what
    // address, descriptors and signals it came up.
    const auto trial = OpenerTrial::Run (1, [&] { b.host->changeListenerCallback (help); });
    ASSERT_TRUE (trial.allStarted);
    ASSERT_EQ (trial.starts.size(), 1);
    const auto& start = trial.starts.getReference (0);
    // The opener gets the address with its query parameters, unlike the bench's list, which leaves
    // them out.
    EXPECT_EQ (start.address, OmbrixInterface::GetUserGuideURL().toString (true));
    for (const auto& target : start.descriptors)
        EXPECT_FALSE (trial.held.contains (target)) << "the opener holds the program's " << target;
    EXPECT_EQ (start.ignoredSignals, juce::String (OpenerTrial::noIgnoredSignals));
    EXPECT_EQ (trial.defunctChildren, 0);
    // The bench's own list stays empty, since no browser part was given to the component.
    EXPECT_TRUE (b.opened.isEmpty());
}

//==============================================================================
// The last preset comes back at start: the cached session stays unsaved, any
// other file is clean, a path that is gone or a folder is forgotten.
TEST (MainComponentProjectState, TheLastPresetReloads)
{
    MainBench b;
    auto& settings = OmbrixPrefs::GetInstance()->settings;
    const auto cache = juce::File (OmbrixWeb::GetInstance()->GetCatalog().GetCachePath ({}));
    // This file in the catalog's cache folder is the cached session, the one case in the table
    // that comes back as changed.
    const auto session = WritePreset (cache.getChildFile ("LastSession.ombrixpreset"), "Session");
    const auto other = WritePreset (b.folder.getChildFile ("Other.ombrixpreset"), "Other");
    const auto broken = b.folder.getChildFile ("Broken.ombrixpreset");
    broken.replaceWithText ("no preset in here");
    // The list entry the reloaded preset takes.
    settings.lastPreset = {};
    settings.lastPreset.presetID = "last-id";
    settings.lastPreset.displayName = "Last Shown";

    // The last three are a file that is no preset, a path that does not exist and a folder. None
    // of them loads, and the stored path is emptied so that the next start does not try it again.
    struct { juce::File file; bool dirty; bool kept; } cases[] = {
        { session, true, true }, { other, false, true }, { broken, false, false },
        { b.folder.getChildFile ("Gone.ombrixpreset"), false, false }, { b.folder, false, false },
    };
    for (const auto& c : cases)
    {
        b.host->SetPresetDirty (false, false);
        settings.LastPresetLoadedForStandalone = c.file.getFullPathName();
        // The flag is what a start would set. The test waits for it to be cleared, which marks the
        // end of the job.
        b.host->restoreLastPresetPending = true;
        b.host->triggerAsyncUpdate();
        ASSERT_TRUE (PumpUntil ([&] { return ! b.host->restoreLastPresetPending; }));
        // A preset change right after the load keeps the cached session unsaved.
        b.host->changeListenerCallback (&b.manager);
        EXPECT_EQ (b.host->IsPresetDirty(), c.dirty) << c.file.getFileName();
        // A path that loaded stays stored for the next start. This is checked after a preset
        // change has run through the listener, which as a plug-in leaves it alone.
        EXPECT_EQ (settings.LastPresetLoadedForStandalone.isNotEmpty(), c.kept) << c.file.getFileName();
        if (c.kept)
        {
            PresetInfo current;
            b.manager.GetCurrentPresetInfo (current);
            EXPECT_EQ (current.presetID, "last-id") << c.file.getFileName();
            EXPECT_EQ (current.displayName, "Last Shown") << c.file.getFileName();
            // Empties the current entry, so the next file has to bring the id and the name again
            // and cannot pass with those of this round.
            b.manager.SetCurrentPresetInfo ({});
        }
        // The protection of the cached session lasts for one change. This second one clears the
        // mark as any ordinary preset change does.
        b.host->changeListenerCallback (&b.manager);
        EXPECT_FALSE (b.host->IsPresetDirty()) << "the next change counts again";
    }
    settings.LastPresetLoadedForStandalone.clear();
    settings.lastPreset = {};
}

// The rack's perform panel: a project shows or hides it with its toolbar
// toggle (shown when the project does not say), the command switches both,
// and the host state keeps whether it shows.
TEST (MainComponentProjectState, ThePerformPanelFollowsTheProjectTheCommandAndTheHostState)
{
    MainBench b;
    // The rack gets a plain pointer to this local object, so the test takes it back from the rack
    // at the end, before the panel is destroyed.
    PerformPanelModule panel (&b.record);
    ASSERT_TRUE (panel.IsLoaded());
    b.cabinet.SetPerformPanelModule (&panel);
    auto* toggle = dynamic_cast<CustomToolbarToggle*> (b.host->FindToolbarItem (MainToolbarItemFactory::showPerformer));
    ASSERT_NE (toggle, nullptr);
    auto restore = [&b] (juce::ValueTree project)
    {
        juce::MemoryOutputStream out;
        project.writeToStream (out);
        juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
        return b.host->RestoreProjectState (in);
    };
    juce::ValueTree hidden ("project"), ui ("boringStuff");
    // The project says no here and says nothing in the second one. Restoring them in this order
    // makes the default visible, as the panel is hidden when the second comes.
    ui.setProperty ("Showing Perform", false, nullptr);
    hidden.appendChild (ui, nullptr);
    ASSERT_TRUE (restore (hidden));
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (toggle->toggle.getToggleState());
    ASSERT_TRUE (restore (juce::ValueTree ("project")));
    EXPECT_TRUE (panel.isVisible()) << "shown by default";
    EXPECT_TRUE (toggle->toggle.getToggleState());

    b.host->perform (juce::ApplicationCommandTarget::InvocationInfo (0x7006));
    EXPECT_FALSE (panel.isVisible());
    EXPECT_FALSE (toggle->toggle.getToggleState());
    auto& settings = OmbrixPrefs::GetInstance()->settings;
    // The setting is given the opposite of what the panel shows, so the save has to change it. The
    // second save then turns it back to true.
    settings.ShowingPerform = true;
    b.host->SaveHostState();
    EXPECT_FALSE (settings.ShowingPerform);
    b.host->perform (juce::ApplicationCommandTarget::InvocationInfo (0x7006));
    EXPECT_TRUE (panel.isVisible());
    EXPECT_TRUE (toggle->toggle.getToggleState());
    b.host->SaveHostState();
    EXPECT_TRUE (settings.ShowingPerform);
    b.cabinet.SetPerformPanelModule (nullptr);
}

// "login_failed" opens one login window, however often it comes while it
// is open; once it was closed, a later failure shows it again.
TEST (MainComponentAnswers, OneLoginWindowForRepeatedFailuresAndAgainAfterItClosed)
{
    MainBench b;
    auto* web = OmbrixWeb::GetInstance();
    ASSERT_EQ (web->GetLoginWindow(), nullptr);
    b.host->actionListenerCallback ("login_failed");
    ASSERT_TRUE (PumpUntil ([&] { return web->IsLoginWindowShowing(); }, 3000));
    auto* first = web->GetLoginWindow();
    // The number of desktop windows is compared, so a second login window would be noticed even if
    // the web client still returned the first one.
    const int windows = juce::Desktop::getInstance().getNumComponents();
    b.host->actionListenerCallback ("login_failed");
    // Gives a window that opens late the time to appear before the count is taken.
    PumpUntil ([] { return false; }, 100);
    EXPECT_EQ (web->GetLoginWindow(), first);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windows);

    ASSERT_NE (first->GetDialog(), nullptr);
    // Closed through its dialog, as a user would. After that the web client no longer reports it
    // as showing, and the next failure may open it again.
    first->GetDialog()->Close();
    ASSERT_TRUE (PumpUntil ([&] { return ! web->IsLoginWindowShowing(); }, 3000));
    b.host->actionListenerCallback ("login_failed");
    EXPECT_TRUE (PumpUntil ([&] { return web->IsLoginWindowShowing(); }, 3000)) << "the second failure";
    if (auto* dialog = web->GetLoginWindow()->GetDialog())
        dialog->Close();
}

// "no_internet" shows the login window only while one is asked for, and takes
// the request over; the downloads' end quits when the host asks for it; the
// notice window's messages lay the component out again; the catalog's
// readiness runs the update check; the remaining answers act on Yes or No.
TEST (MainComponentAnswers, ALoginRequestQuittingAndTheRemainingAnswers)
{
    MainBench b;
    auto* web = OmbrixWeb::GetInstance();
    b.host->actionListenerCallback ("no_internet");
    EXPECT_FALSE (web->IsLoginWindowShowing());
    // Marks that a login is wanted. The same message that did nothing before now shows the window
    // and uses the request up, so a further one would not open another.
    web->RequestRelogin (b.host);
    ASSERT_TRUE (web->IsLoginWindowRequested());
    b.host->actionListenerCallback ("no_internet");
    EXPECT_FALSE (web->IsLoginWindowRequested());
    ASSERT_TRUE (PumpUntil ([&] { return web->IsLoginWindowShowing(); }, 3000));
    ASSERT_NE (web->GetLoginWindow()->GetDialog(), nullptr);
    web->GetLoginWindow()->GetDialog()->Close();
    ASSERT_TRUE (PumpUntil ([&] { return ! web->IsLoginWindowShowing(); }, 3000));

    auto* prefs = OmbrixPrefs::GetInstance();
    // Either message quits when nothing is left to download, but only with the flag set. The
    // catalog has no updates here, so the start of the downloads counts as their end.
    struct { const char* message; bool quitWhenDone; int quits; } quitting[] = {
        { "all_product_downloads_done", false, 0 }, { "all_product_downloads_done", true, 1 },
        { "initiated_user_downloads", false, 0 }, { "initiated_user_downloads", true, 1 },
    };
    for (const auto& q : quitting)
    {
        prefs->quitWhenDownloadsDone = q.quitWhenDone;
        const int before = b.quits;
        b.host->actionListenerCallback (q.message);
        EXPECT_EQ (b.quits - before, q.quits) << q.message << " " << q.quitWhenDone;
    }
    prefs->quitWhenDownloadsDone = false;

    for (const char* message : { "WebStatusShow", "WebStatusHide" })
    {
        // A wrong size on purpose: the toolbar gets its 37 pixel row back only if the message
        // makes the component lay itself out.
        b.host->GetToolbar().setBounds (5, 5, 10, 10);
        b.host->actionListenerCallback (message);
        EXPECT_EQ (b.host->GetToolbar().getBounds(), juce::Rectangle<int> (0, 0, 1265, 37)) << message;
    }

    b.host->actionListenerCallback ("catalog_ready");
    // The message sets the flag at once, while the check itself runs later from the message loop.
    // That is why one is tested directly and the other waited for.
    EXPECT_TRUE (b.host->updateCheckPending);
    ASSERT_TRUE (PumpUntil ([&] { return ! b.host->updateCheckPending; }));
    EXPECT_EQ (b.updateAsks, 1);

    const auto shown = WritePreset (b.folder.getChildFile ("Shown.ombrixpreset"), "Shown");
    // The numbers are what one answer adds. "newDoc" with No makes the new preset at once,
    // "quitSave" quits on No and saves on Yes, and Cancel does neither.
    struct { const char* id; int result; int saveWindows, quits; bool newPreset, opened; } answers[] = {
        { "newDoc", SafeMsgDialog::resultNo, 0, 0, true, false },
        { "quitSave", SafeMsgDialog::resultYes, 1, 0, false, false },
        { "quitSave", SafeMsgDialog::resultNo, 0, 1, false, false },
        { "quitSave", SafeMsgDialog::resultCancel, 0, 0, false, false },
        { "updateSoftwareNeeded", SafeMsgDialog::resultNo, 0, 0, false, false },
        { "updateSoftwareNeeded", SafeMsgDialog::resultYes, 0, 0, false, true },
    };
    for (const auto& a : answers)
    {
        // Loaded anew for each answer, so an empty location afterwards can only come from the new
        // preset that the answer made.
        ASSERT_TRUE (b.manager.LoadPresetFile (shown.getFullPathName(), false));
        const int windows = b.browser.saveWindows, quits = b.quits, opened = b.opened.size();
        EXPECT_TRUE (b.host->dialogButtonPressed (a.id, a.result));
        EXPECT_EQ (b.browser.saveWindows - windows, a.saveWindows) << a.id << " " << a.result;
        EXPECT_EQ (b.quits - quits, a.quits) << a.id << " " << a.result;
        EXPECT_EQ (b.manager.GetCurrentPresetLocation().isEmpty(), a.newPreset) << a.id << " " << a.result;
        EXPECT_EQ (b.opened.size() - opened, a.opened ? 1 : 0) << a.id << " " << a.result;
    }
    EXPECT_EQ (b.opened[b.opened.size() - 1], juce::URL (web->GetBaseURL() + "/my/library").toString (false));
}

//==============================================================================
// A dropped collection zip asks for its name and imports under it; an empty
// name imports nothing and says so.
TEST (MainComponentDrops, ACollectionZipIsImportedUnderTheNameGiven)
{
    MainBench b;
    auto& dialog = b.host->GetMessageDialog();
    juce::MemoryOutputStream preset;
    juce::ValueTree main ("main");
    main.setProperty ("preset_File_Version", 1, nullptr).setProperty ("presetName", "Soft", nullptr);
    main.appendChild (juce::ValueTree ("cabinets"), nullptr);
    main.writeToStream (preset);
    const auto zip = b.folder.getChildFile ("Pads.zip");
    // Two entries with the same contents in one category folder. They give the number 2 in the
    // question and the folder "Warm" on the disk.
    const auto bytes = TestZip::Make ({ TestZip::File ("Warm/Soft.ombrixpreset", preset.getMemoryBlock()),
                                        TestZip::File ("Warm/Hard.ombrixpreset", preset.getMemoryBlock()) });
    ASSERT_TRUE (zip.replaceWithData (bytes.getData(), bytes.getSize()));

    // The name is made a legal folder name first.
    struct { const char* name; bool imported; } cases[] = { { "My: Pads", true }, { "", false } };
    for (const auto& c : cases)
    {
        b.host->filesDropped ({ zip.getFullPathName() }, 0, 0);
        ASSERT_EQ (ShownDialog (dialog), "importPresetName");
        EXPECT_EQ (dialog.messageLabel.getText(), "Import this collection of 2 presets?");
        EXPECT_EQ (b.host->GetImportZipPath(), zip.getFullPathName());
        ASSERT_NE (dialog.textField.getComponent(), nullptr);
        // The field is filled with the zip's own name without its extension, in the second round
        // as well.
        EXPECT_EQ (dialog.textField->getText(), "Pads");
        dialog.textField->setText (c.name);
        Answer (dialog, SafeMsgDialog::resultOk);
        // The colon cannot stand in a folder name and is taken out, so "My: Pads" becomes "My
        // Pads". In the second round the file is the one from the first; the empty name has
        // neither removed nor replaced it.
        const auto imported = PresetDBTests::UserRoot().getChildFile ("My Pads/Warm/Soft.ombrixpreset");
        EXPECT_EQ (imported.existsAsFile(), true) << c.name;
        if (c.imported)
            EXPECT_EQ (b.manager.GetShownCollection(), "My Pads") << "the lists show the new collection";
        if (! c.imported)
        {
            // The error takes the place of the name question after that has closed, so the test
            // waits for its id.
            ASSERT_TRUE (PumpUntil ([&] { return ShownDialog (dialog) == "errorImporting"; }, 3000));
            Answer (dialog, SafeMsgDialog::resultOk);
        }
    }
}

// A rack holding two placeholders of missing modules says so once.
TEST (MainComponentProjectState, MissingModulesAreReportedOnce)
{
    MainBench b;
    auto* cabinet = b.cabinet.GetCabinet (0);
    // The placeholders stand in for modules that could not be loaded. There are two of them, so
    // that one message for the rack can be told from one for each module.
    cabinet->AddModule (new MissingModule (&b.record, juce::Uuid().toString()), 0, true);
    cabinet->AddModule (new MissingModule (&b.record, juce::Uuid().toString()), 400, true);
    // Collects the log while the project is restored. Dialogs write their title there, which lets
    // the test count how often the message came up, even if a second one replaced the first.
    struct Capture : juce::Logger
    {
        void logMessage (const juce::String& line) override { lines.add (line); }
        juce::StringArray lines;
    } capture;
    auto* previous = juce::Logger::getCurrentLogger();
    juce::Logger::setCurrentLogger (&capture);
    juce::MemoryOutputStream out;
    juce::ValueTree ("project").writeToStream (out);
    juce::MemoryInputStream in (out.getData(), out.getDataSize(), false);
    ASSERT_TRUE (b.host->RestoreProjectState (in));
    auto& dialog = b.host->GetMessageDialog();
    ASSERT_TRUE (PumpUntil ([&] { return ShownDialog (dialog) == "missing-modules"; }, 3000));
    // Waits a little longer after the first message, so that a second one would still get into the
    // log.
    PumpUntil ([] { return false; }, 100);
    // The former logger goes back before the capturing one, a local object, is destroyed.
    juce::Logger::setCurrentLogger (previous);
    int shown = 0;
    for (const auto& line : capture.lines)
        shown += line.startsWith ("MsgDlg: Some modules could not be loaded!") ? 1 : 0;
    EXPECT_EQ (shown, 1);
    Answer (dialog, SafeMsgDialog::resultOk);
}

// A value typed into the bubble of a perform panel control reaches the perform
// mappings; the host setting "AddUndoForControls" decides the typed value's
// undo step (the defaults' "on" while the settings gate is closed).
TEST (MainComponentServices, TypedPerformValuesReachTheirMappingsAndTheUndoSetting)
{
    MainBench b;
    auto* module = b.Place (b.cabinet.GetCabinet (0), 0);
    ASSERT_NE (module, nullptr);
    OmbrixKnob* knob = nullptr;
    for (auto* child : module->getChildren())
        if (knob == nullptr)
            knob = dynamic_cast<OmbrixKnob*> (child);
    ASSERT_NE (knob, nullptr);

    PerformPanelModule panel (&b.record);
    ASSERT_TRUE (panel.IsLoaded());
    b.cabinet.SetPerformPanelModule (&panel);
    auto* mappings = b.cabinet.GetControlMappingManager();
    ASSERT_NE (mappings, nullptr);
    auto* performKnob = panel.GetPerformControlComponent (0);
    ASSERT_NE (performKnob, nullptr);
    // A perform control is known to the mappings by the name in its tool tip, so the name is taken
    // from the panel itself and must not be empty.
    const auto performName = panel.GetPerformControlTooltip (performKnob);
    ASSERT_TRUE (performName.isNotEmpty());
    mappings->AssignToPerformControl (knob, performName);

    // The typed value goes from the perform control through the mapping to the module's knob,
    // which has to follow to 0.25.
    b.host->ControlValueTyped (*performKnob, 0.25);
    EXPECT_NEAR (knob->GetNormalizedValue(), 0.25, 1e-9);
    b.host->ControlValueTyped (*knob, 0.75);   // not a perform control: no mapping moves
    EXPECT_NEAR (knob->GetNormalizedValue(), 0.25, 1e-9);

    // The gate is closed here, so the answer comes from the defaults. With it open the stored
    // value counts, which is why the test then tries false as well as true.
    EXPECT_TRUE (b.host->AddsUndoForControls());
    auto& settings = OmbrixPrefs::GetInstance()->settings;
    HostInstanceCount = 1;
    settings.AddUndoForControls = false;
    EXPECT_FALSE (b.host->AddsUndoForControls());
    settings.AddUndoForControls = true;
    EXPECT_TRUE (b.host->AddsUndoForControls());
    HostInstanceCount = 0;

    // The mapping refers to the module and to the panel's control, so it is removed before the
    // panel is taken from the rack and destroyed.
    mappings->RemoveMappingsOfModule (*module, false);
    b.cabinet.SetPerformPanelModule (nullptr);
}
