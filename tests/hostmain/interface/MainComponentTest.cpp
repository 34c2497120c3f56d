// The host main component in a window over a real rack of Java modules in
// the process's JVM, with the preset manager and its shared database on real
// preset files: its services, layout, commands, drops, project state and
// answers.

#include "presetmanager/PresetManagerTestSupport.h"
#include "host/GuiTestKit.h"
#include "hostmain/OmbrixInterface.h"
#include "hostmain/ToolbarButtons.h"
#include "hostmain/ToolbarColorPicker.h"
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
#include "support/TestSupport.h"
#include "support/TestZip.h"
#include "runtime/rack/MissingModule.h"
#include "runtime/rack/mapping/MappingTableCells.h"

using namespace PresetManagerTests;

namespace
{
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
    void ShowSaveWindow (bool, const juce::String&, const PresetInfo*) override { ++saveWindows; }
    juce::ActionBroadcaster* GetBroadcaster() override { return &broadcaster; }
    juce::ActionListener* GetListener() override { return nullptr; }

    juce::String shown { PresetManager::userCollectionName };
    int saveWindows = 0;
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
        panel.setText ("Library", juce::dontSendNotification);
        panel.setJustificationType (juce::Justification::centredTop);
        panel.setColour (juce::Label::backgroundColourId, juce::Colour (0xff282828));
    }
    juce::Component& GetComponent() override { return panel; }
    juce::Component* GetPage (int kind) override { return juce::isPositiveAndBelow (kind, 3) ? &pages[kind] : nullptr; }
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
    int tab = -1, searchFocus = 0;
};

juce::File WritePreset (const juce::File& file, const juce::String& name)
{
    file.getParentDirectory().createDirectory();
    juce::ValueTree main ("main");
    main.setProperty ("preset_File_Version", 1, nullptr);
    main.setProperty ("presetName", name, nullptr);
    main.setProperty ("presetType", 2, nullptr);
    main.appendChild (juce::ValueTree ("cabinets"), nullptr);
    file.deleteFile();
    juce::FileOutputStream out (file);
    main.writeToStream (out);
    return file;
}

// The class of the fixture module the bench's catalog knows.
juce::String ClassOf (const TableRackCatalog& catalog)
{
    TRackProduct product;
    catalog.FindProductByID ("variation-1", product);
    return product.fullyQualifiedPackage;
}

juce::String ShownDialog (SafeMsgDialog& dialog)
{
    auto* window = dialog.GetWindow();
    return window != nullptr && dialog.IsShowing() ? window->dialogId : juce::String();
}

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
    for (auto* button : dialog.buttons)
        if (button->getComponentID().getIntValue() == result)
        {
            dialog.buttonClicked (button);
            break;
        }
    PumpUntil ([&] { return ! dialog.IsShowing(); }, 3000);
}

juce::MouseEvent WheelEvent (juce::Component& on, juce::Component& origin, juce::ModifierKeys mods)
{
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 200.0f, 200.0f }, mods, 1.0f, 0.0f,
                             0.0f, 0.0f, 0.0f, &on, &origin, juce::Time::getCurrentTime(), { 200.0f, 200.0f },
                             juce::Time::getCurrentTime(), 0, false);
}

// A main component filling a window over a rack of one cabinet.
struct MainBench : PresetClient
{
    explicit MainBench (bool withLibrary = true, int width = 1265, int height = 700)
        : window (width, height)
    {
        record.presetManager = &manager;
        manager.SetBrowser (&browser);
        cabinet.AddCabinet (-1, false);
        HostMainParts parts;
        if (withLibrary)
            parts.makeLibraryPanel = [this] (OmbrixInterface&) {
                auto made = std::make_unique<FakeLibrary>();
                library = made.get();
                return made;
            };
        parts.openInBrowser = [this] (const juce::URL& url) { opened.add (url.toString (false)); };
        host = new OmbrixInterface (&record, std::move (parts), [this] {
            return deviceState != nullptr ? std::make_unique<juce::XmlElement> (*deviceState) : nullptr;
        });
        host->standalone = false;
        record.hostInterface = host;
        window.addAndMakeVisible (host);
        host->setBounds (window.getLocalBounds());
    }
    ~MainBench()
    {
        HostInstanceCount = 0;
        // What the record's teardown does, before the rack the component
        // stands on goes.
        delete record.hostInterface;
        record.hostInterface = nullptr;
        record.presetManager = nullptr;
        manager.SetBrowser (nullptr);
    }

    GuiTestKit::TestWindow window;
    // The audio device's last settings, as the host's device holder gives them.
    std::unique_ptr<juce::XmlElement> deviceState;
    SaveWindowRecorder browser;
    FakeLibrary* library = nullptr;
    OmbrixInterface* host = nullptr;
    juce::StringArray opened;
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
    for (const auto& c : cases)
    {
        b.host->AskToDownloadModuleUpdates (c.count);
        ASSERT_EQ (ShownDialog (dialog), "askToDownloadModule") << c.count;
        EXPECT_EQ (dialog.messageLabel.getText(), c.body);
        EXPECT_EQ (dialog.GetWindow()->title, c.count > 1 ? "Download Updates?" : "Download Update?");
        b.host->AskToDownloadModuleUpdates (5);
        EXPECT_EQ (dialog.messageLabel.getText(), c.body) << "the open question stays";
        Answer (dialog, SafeMsgDialog::resultNo);
    }

    // The catalog asks through the web client's active main component: the
    // one that has the focus, none once it lost it.
    auto* web = OmbrixWeb::GetInstance();
    b.host->focusGained (juce::Component::focusChangedDirectly);
    EXPECT_EQ (web->GetActiveMainComponent(), b.host);
    web->GetCatalog().askToDownloadUpdates (3);
    EXPECT_EQ (ShownDialog (dialog), "askToDownloadModule");
    Answer (dialog, SafeMsgDialog::resultNo);
    b.host->focusLost (juce::Component::focusChangedDirectly);
    EXPECT_EQ (web->GetActiveMainComponent(), nullptr);
    web->GetCatalog().askToDownloadUpdates (3);
    EXPECT_EQ (ShownDialog (dialog), "");

    // A question and a message, each under its id with its data.
    b.host->ShowMessageOrAsk ("someQuestion", "Title", "Body", 1, true, "payload");
    EXPECT_EQ (ShownDialog (dialog), "someQuestion");
    EXPECT_EQ (dialog.userData.toString(), "payload");
    EXPECT_EQ (VisibleButtons (dialog), juce::StringArray ({ "Yes", "No" }));
    Answer (dialog, SafeMsgDialog::resultYes);
    b.host->ShowMessageOrAsk ("modBox", "Module says", "Hello", 3, false, {});
    EXPECT_EQ (ShownDialog (dialog), "modBox");
    EXPECT_EQ (VisibleButtons (dialog), juce::StringArray ({ "OK" }));
    Answer (dialog, SafeMsgDialog::resultOk);

    // The global cable colour: the layer (whose settings record keeps it
    // too) and the picker, stand-alone or not.
    auto* cables = b.cabinet.GetCableMgr();
    ASSERT_NE (cables, nullptr);
    auto* picker = dynamic_cast<CustomToolbarColorPicker*> (b.host->FindToolbarItem (MainToolbarItemFactory::cableColour));
    ASSERT_NE (picker, nullptr);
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

    // A free jack's menu offers the global colour, which its choice sets.
    b.host->standalone = false;
    OmbrixJack jack (&b.record, OmbrixJack::polyOutput);
    juce::ReferenceCountedObjectPtr<PopupColorPicker> swatches (new PopupColorPicker());
    const auto menu = jack.BuildJackMenu (swatches.get());
    juce::PopupMenu::MenuItemIterator first (menu);
    ASSERT_TRUE (first.next());
    EXPECT_EQ (first.getItem().text, "Set Global Cable Color");
    EXPECT_TRUE (first.getItem().isEnabled);
    jack.HandleJackMenuResult (OmbrixJack::menuCableColour, juce::Colours::cyan);
    EXPECT_EQ (cables->PickCableColour(), juce::Colours::cyan);
    EXPECT_EQ (picker->circle.colour, juce::Colours::cyan);

    // Without a picker on the toolbar the layer still takes it.
    b.host->GetToolbar().clear();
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

    // The library on the left by default (gate closed: the record's default);
    // the rack's wish for 80 percent leaves the library its least width.
    EXPECT_EQ (b.host->GetToolbar().getBounds(), juce::Rectangle<int> (0, 0, 1265, 37));
    EXPECT_EQ (b.library->panel.getBounds(), juce::Rectangle<int> (0, 37, 400, 663));
    EXPECT_EQ (b.host->GetResizerBar().getBounds(), juce::Rectangle<int> (400, 37, 3, 663));
    EXPECT_EQ (viewport->getBounds(), juce::Rectangle<int> (403, 37, 1265 - 403, 663));
    EXPECT_EQ (b.host->GetRememberedWidth(), 1265);

    // Gate open with the library on the right: it follows; closed again the
    // default comes back and nothing was stored.
    auto* prefs = OmbrixPrefs::GetInstance();
    HostInstanceCount = 1;
    prefs->settings.LibraryOnLeft = false;
    b.host->ApplyLibraryLayout();
    EXPECT_EQ (viewport->getX(), 0);
    EXPECT_EQ (b.library->panel.getRight(), 1265);
    prefs->settings.HiDefMode = true;
    b.host->ApplyInterfaceScale();
    EXPECT_TRUE (b.host->getTransform().isOnlyTranslation() == false);
    EXPECT_EQ (b.host->GetToolbar().getWidth(), 1265 / 2 + 1);
    HostInstanceCount = 0;
    b.host->ApplyInterfaceScale();
    EXPECT_TRUE (b.host->getTransform().isIdentity());
    b.host->ApplyLibraryLayout();
    EXPECT_EQ (b.library->panel.getX(), 0);
    b.host->SetTooltipDelay (1234);
    EXPECT_NE (prefs->settings.tooltipDelayMils, 1234) << "no active settings to store it in";
    ASSERT_NE (b.cabinet.GetToolTipManager(), nullptr);
    EXPECT_EQ (b.cabinet.GetToolTipManager()->hoverDelayMs, 1234);
    HostInstanceCount = 1;
    b.host->SetTooltipDelay (900);
    EXPECT_EQ (prefs->settings.tooltipDelayMils, 900);
    HostInstanceCount = 0;
    prefs->settings.LibraryOnLeft = true;
    prefs->settings.HiDefMode = false;

    // Hidden library: the viewport takes everything under the toolbar.
    b.host->ShowLibrary (false);
    EXPECT_FALSE (b.host->IsLibraryShowing());
    EXPECT_EQ (viewport->getBounds(), juce::Rectangle<int> (0, 37, 1265, 663));
    auto* libraryToggle = dynamic_cast<CustomToolbarToggle*> (b.host->FindToolbarItem (MainToolbarItemFactory::showLibrary));
    ASSERT_NE (libraryToggle, nullptr);
    EXPECT_FALSE (libraryToggle->toggle.getToggleState());

    // 30 pixels high: all of it is toolbar.
    b.host->setSize (1265, 30);
    EXPECT_EQ (b.host->GetToolbar().getHeight(), 30);
    EXPECT_EQ (viewport->getHeight(), 0);
    b.host->setSize (1265, 700);

    // Ctrl+wheel zooms in tens within 30 .. 150; a wheel begun on a child does not.
    juce::MouseWheelDetails up { 0.0f, 0.5f, false, false, false }, down { 0.0f, -0.5f, false, false, false };
    const juce::ModifierKeys ctrl (juce::ModifierKeys::ctrlModifier);
    struct { int from; bool upward; int to; } wheel[] = { { 150, true, 150 }, { 30, false, 30 }, { 100, true, 110 }, { 100, false, 90 } };
    for (const auto& w : wheel)
    {
        viewport->SetZoomPercent (w.from);
        b.host->mouseWheelMove (WheelEvent (*b.host, *b.host, ctrl), w.upward ? up : down);
        EXPECT_EQ (viewport->GetZoomPercent(), w.to) << w.from;
    }
    viewport->SetZoomPercent (100);
    b.host->mouseWheelMove (WheelEvent (*b.host, b.host->GetToolbar(), ctrl), up);
    EXPECT_EQ (viewport->GetZoomPercent(), 100);
    b.host->mouseWheelMove (WheelEvent (*b.host, *b.host, {}), up);
    EXPECT_EQ (viewport->GetZoomPercent(), 100);

    // The first paint of the process is noted once.
    ASSERT_TRUE (PumpUntil ([] { return OmbrixInterface::HasFirstPaintHappened(); }, 5000));
    {
        MainBench second (false, 400, 300);
        ASSERT_TRUE (PumpUntil ([&] { return second.host->isShowing(); }, 3000));
        second.host->repaint();
        PumpUntil ([] { return false; }, 100);
        EXPECT_FALSE (second.host->firstPaintPending);
        EXPECT_EQ (OmbrixWeb::GetRefCount(), 2);
    }
    EXPECT_EQ (OmbrixWeb::GetRefCount(), 1) << "one of two main components leaves the web client";

    b.host->ShowLibrary (true);
    ASSERT_NE (b.Place (b.cabinet.GetCabinet (0), 0), nullptr);
    PumpUntil ([] { return false; }, 200);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "host-main-component.png",
                                  b.window.createComponentSnapshot (b.window.getLocalBounds()));
}

TEST (MainComponentStructure, AFullScreenWindowKeepsItsRememberedSizeAndTheLastOneTakesTheWebClient)
{
    {
        PresetClient client;
        client.record.presetManager = &client.manager;
        juce::DocumentWindow window ("Host", juce::Colours::black, 0, true);
        auto* host = new OmbrixInterface (&client.record);
        client.record.hostInterface = host;
        window.setContentNonOwned (host, false);
        window.setBounds (50, 50, 800, 600);
        window.setVisible (true);
        host->setSize (800, 600);
        const int width = host->GetRememberedWidth();
        window.setFullScreen (true);
        host->setSize (700, 500);
        host->resized();
        EXPECT_EQ (host->GetRememberedWidth(), width);
        EXPECT_EQ (OmbrixWeb::GetRefCount(), 1);
        window.clearContentComponent();
        delete client.record.hostInterface;
        client.record.hostInterface = nullptr;
        client.record.presetManager = nullptr;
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

    b.host->changeListenerCallback (dynamic_cast<juce::ChangeBroadcaster*> (b.host->FindToolbarItem (MainToolbarItemFactory::settings)));
    OmbrixPreferencePanel* shown = nullptr;
    std::function<void (juce::Component&)> find = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (auto* panel = dynamic_cast<OmbrixPreferencePanel*> (child))
                shown = panel;
            find (*child);
        }
    };
    find (b.window);
    ASSERT_NE (shown, nullptr) << "the pages open in the main component's window";
    ASSERT_NE (shown->GetDialog(), nullptr);
    EXPECT_TRUE (shown->GetDialog()->IsOpen());
    b.host->GetPreferencesPanel()->SetCurrentPage (Translate ("Interface"));
    EXPECT_EQ (b.host->GetPreferencesPanel()->GetCurrentPageName(), Translate ("Interface"));
    // Without the host's audio devices the Audio/MIDI page is a General page.
    b.host->GetPreferencesPanel()->SetCurrentPage (Translate ("Audio/MIDI"));
    EXPECT_EQ (b.host->GetPreferencesPanel()->GetCurrentPageName(), Translate ("General"));
    b.host->GetPreferencesPanel()->SetCurrentPage (Translate ("Interface"));
    shown->GetDialog()->Close();

    HostInstanceCount = 1;
    b.host->SaveHostState();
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
    settings.bAskToUpdateModules = false;
    catalog.SetAskBeforeUpdating (false);
    b.host->changeListenerCallback (dynamic_cast<juce::ChangeBroadcaster*> (b.host->FindToolbarItem (MainToolbarItemFactory::settings)));
    b.host->GetPreferencesPanel()->SetCurrentPage (Translate ("Account"));
    juce::ToggleButton* ask = nullptr;
    std::function<void (juce::Component&)> find = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (auto* toggle = dynamic_cast<juce::ToggleButton*> (child); toggle != nullptr && toggle->getName() == "Ask Before Updating")
                ask = toggle;
            find (*child);
        }
    };
    find (b.window);
    ASSERT_NE (ask, nullptr) << "the account page in the main component's window";
    ASSERT_TRUE (PumpUntil ([&] { return ask->isShowing(); }, 3000));

    for (bool expected : { true, false })
    {
        GuiTestKit::Click (*ask, ask->getLocalBounds().getCentre());
        EXPECT_EQ (ask->getToggleState(), expected);
        EXPECT_EQ (settings.bAskToUpdateModules, expected);
        EXPECT_EQ (catalog.GetAskBeforeUpdating(), expected) << "while the pages are still open";
    }
    if (auto* panel = dynamic_cast<OmbrixPreferencePanel*> (ask->findParentComponentOfClass<OmbrixPreferencePanel>()))
        if (panel->GetDialog() != nullptr)
            panel->GetDialog()->Close();
    settings.bAskToUpdateModules = kept;
}

// Applied settings give every knob of every module the stored drag style.
TEST (MainComponentStructure, AppliedSettingsGiveEveryKnobTheKnobStyle)
{
    MainBench b;
    auto* module = b.Place (b.cabinet.GetCabinet (0), 0);
    ASSERT_NE (module, nullptr);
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
    ASSERT_EQ (knobs.size(), 2) << "the fixture's two knobs";

    auto& settings = OmbrixPrefs::GetInstance()->settings;
    const auto kept = settings.KnobStyle;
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
    b.cabinet.AddCabinet (-1, false);
    b.cabinet.AddCabinet (-1, false);
    b.host->resized();
    viewport->setViewPosition (0, 0);
    auto inView = [&] (juce::Component& c)
    {
        return viewport->getViewArea().contains (viewport->GetContentHolder().getLocalArea (&c, c.getLocalBounds()));
    };

    b.catalog.AddProduct ({ "5", "Five", ClassOf (b.catalog), b.file.getFullPathName() });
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
    viewport->setViewPosition (0, 100000);
    ASSERT_FALSE (inView (*far));
    b.cabinet.ScrollToModule (far);
    EXPECT_TRUE (inView (*far));
    auto* first = b.cabinet.GetCabinet (0);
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
    ASSERT_EQ (ids.size(), 17);
    EXPECT_FALSE (ids.contains (0x7009));
    EXPECT_FALSE (ids.contains (0x700A));
    EXPECT_EQ (ids.getFirst(), 0x7000);
    EXPECT_EQ (ids.getLast(), 0x7012);

    auto enabled = [&] (int id)
    {
        juce::ApplicationCommandInfo info (id);
        b.host->getCommandInfo (id, info);
        return (info.flags & juce::ApplicationCommandInfo::isDisabled) == 0;
    };
    b.host->SetPresetDirty (false, false);
    EXPECT_FALSE (enabled (0x7002)) << "a clean preset";
    b.host->SetPresetDirty (true, false);
    EXPECT_TRUE (enabled (0x7002));
    EXPECT_FALSE (enabled (0x7003)) << "dirty, but no file";
    EXPECT_FALSE (enabled (0x7004));
    juce::ApplicationCommandInfo redo (0x7005);
    b.host->getCommandInfo (0x7005, redo);
    ASSERT_EQ (redo.defaultKeypresses.size(), 1);
    EXPECT_EQ (redo.defaultKeypresses[0], juce::KeyPress ('y', juce::ModifierKeys::commandModifier, 0));

    auto* viewport = b.host->GetViewport();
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
    b.host->changeListenerCallback (&b.cabinet.GetUndoManager());
    EXPECT_EQ (undoButton->getTooltip(), " (" + juce::KeyPress ('z', juce::ModifierKeys::commandModifier, 0).getTextDescription() + ")")
        << "nothing to undo: the key text alone";
    EXPECT_FALSE (undoButton->isEnabled());
    b.host->SetPresetDirty (false, true);
    undoButton->SetTipText ("unchanged");
    b.host->changeListenerCallback (&b.cabinet.GetUndoManager());
    EXPECT_FALSE (b.host->IsPresetDirty());
    EXPECT_EQ (undoButton->getTooltip(), "unchanged");
    b.host->changeListenerCallback (&b.cabinet.GetUndoManager());
    EXPECT_TRUE (b.host->IsPresetDirty());

    // The preset field drops the list down unless the list was open when
    // the press began: that click only closed it. An open list closes on
    // any press, after the pressed component heard it, as the real one does.
    struct TListClosedByPresses : juce::MouseListener
    {
        explicit TListClosedByPresses (SaveWindowRecorder& b) : browser (b) { juce::Desktop::getInstance().addGlobalMouseListener (this); }
        ~TListClosedByPresses() override { juce::Desktop::getInstance().removeGlobalMouseListener (this); }
        void mouseDown (const juce::MouseEvent&) override { browser.dropShowing = false; }
        SaveWindowRecorder& browser;
    } closedByPresses (b.browser);
    auto* field = b.host->FindToolbarItem (MainToolbarItemFactory::presetDisplay);
    ASSERT_NE (field, nullptr);
    for (bool open : { false, true, false })
    {
        b.browser.dropShowing = open;
        const int shownBefore = b.browser.dropsShown;
        GuiTestKit::Click (*field, { 100, 18 });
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
    ASSERT_TRUE (PumpUntil ([&] { return last->GetNumModules() == 1; }, 10000));
    b.host->PerformAddMenuChoice (7);
    EXPECT_EQ (b.cabinet.GetCabinetCount(), before + 2);

    // The star of a preset without a file does nothing.
    ASSERT_NE (b.host->GetFavouriteButton(), nullptr);
    EXPECT_FALSE (b.host->GetFavouriteButton()->isEnabled());
    b.host->buttonClicked (b.host->GetFavouriteButton());
    EXPECT_EQ (b.manager.GetCategoryCount ("<Favorites>"), 0);
}

//==============================================================================
// A mapping's range knob, typed into or dragged, marks the preset changed
// and clears the skip that the last load left.
TEST (MainComponentProjectState, AMappingsRangeKnobMarksThePresetChanged)
{
    MainBench b;
    ControlKnobContainer cell (&b.record);
    b.host->SetPresetDirty (false, true);
    cell.knob.EditValue (45.0, "45");
    EXPECT_NEAR (cell.knob.getValue(), 0.45, 1e-9);
    EXPECT_TRUE (b.host->IsPresetDirty());
    EXPECT_FALSE (b.host->IsSkippingNextUndoDirty());

    b.host->SetPresetDirty (false, false);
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
        b.host->SetPresetDirty (false, true);
        ASSERT_TRUE (e.run()) << e.edit;
        EXPECT_TRUE (b.host->IsPresetDirty()) << e.edit;
    }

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
    juce::MessageManager::callAsync ([&watch]
    {
        watch.ran = true;
        if (auto* modal = juce::Component::getCurrentlyModalComponent())
        {
            watch.seen = true;
            watch.parent = modal->getParentComponent();
        }
        juce::PopupMenu::dismissAllActiveMenus();
    });
    GuiTestKit::Click (*knob, knob->getLocalBounds().getCentre(), {},
                       juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    ASSERT_TRUE (PumpUntil ([&watch] { return watch.ran; }, 3000));
    ASSERT_TRUE (watch.seen) << "no menu opened";
    EXPECT_EQ (watch.parent, b.host);
}

TEST (MainComponentDrops, PresetsZipsAndLibraryDrags)
{
    MainBench b;
    auto& dialog = b.host->GetMessageDialog();
    const auto desktop = b.folder.getChildFile ("Desktop");
    const auto outside = WritePreset (desktop.getChildFile ("Pad.ombrixpreset"), "Pad");
    const auto second = WritePreset (desktop.getChildFile ("Keys.ombrixpreset"), "Keys");
    const auto capital = WritePreset (desktop.getChildFile ("Loud.OMBRIXPRESET"), "Loud");
    const auto mine = WritePreset (PresetDBTests::UserRoot().getChildFile ("User Presets/Bass/Mine.ombrixpreset"), "Mine");

    EXPECT_FALSE (b.host->isInterestedInFileDrag ({ capital.getFullPathName(), desktop.getChildFile ("a.ZIP").getFullPathName() }));
    EXPECT_FALSE (b.host->isInterestedInFileDrag ({}));
    EXPECT_TRUE (b.host->isInterestedInFileDrag ({ capital.getFullPathName(), outside.getFullPathName() }));

    // A preset from the user folder: no save window; one from the desktop: the save window.
    b.host->filesDropped ({ mine.getFullPathName() }, 0, 0);
    ASSERT_TRUE (PumpUntil ([&] { return ! b.manager.IsLoadingPreset(); }));
    EXPECT_EQ (b.browser.saveWindows, 0);
    b.host->filesDropped ({ outside.getFullPathName() }, 0, 0);
    ASSERT_TRUE (PumpUntil ([&] { return ! b.manager.IsLoadingPreset(); }));
    EXPECT_EQ (b.browser.saveWindows, 1);
    EXPECT_EQ (b.manager.GetCurrentPresetLocation(), outside.getFullPathName());

    // Two presets on a dirty preset: one question, carrying the first path.
    b.host->SetPresetDirty (true, false);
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
    EXPECT_EQ (b.browser.saveWindows, windows + 1);
    EXPECT_EQ (b.manager.GetCurrentPresetLocation(), second.getFullPathName());

    // A zip that is no preset collection stops the drop with its message.
    b.host->SetPresetDirty (false, false);
    const auto junk = desktop.getChildFile ("junk.zip");
    junk.replaceWithText ("not a zip at all");
    b.host->filesDropped ({ junk.getFullPathName(), outside.getFullPathName() }, 0, 0);
    EXPECT_EQ (ShownDialog (dialog), "wrongZipFile");
    EXPECT_EQ (b.manager.GetCurrentPresetLocation(), second.getFullPathName()) << "the files after it are left";
    Answer (dialog, SafeMsgDialog::resultOk);

    // Library drags: a module over the toolbar is not announced, over the
    // viewport it is; a source in another window is refused.
    b.catalog.AddProduct ({ "m1", "Module", ClassOf (b.catalog), b.file.getFullPathName(), "modules", 3 });
    juce::Component source;
    b.host->addAndMakeVisible (source);
    using Details = juce::DragAndDropTarget::SourceDetails;
    const auto overViewport = b.host->GetViewport()->getBounds().getCentre();
    EXPECT_TRUE (b.host->isInterestedInDragSource (Details ("library-module m1", &source, overViewport)));
    EXPECT_FALSE (b.host->isInterestedInDragSource (Details ("library-module nobody", &source, overViewport)));
    EXPECT_TRUE (b.host->isInterestedInDragSource (Details ("cabinet 7", &source, overViewport)));
    GuiTestKit::TestWindow other (100, 100);
    juce::Component foreign;
    other.addAndMakeVisible (foreign);
    EXPECT_FALSE (b.host->isInterestedInDragSource (Details ("library-module m1", &foreign, overViewport)));

    b.host->itemDragEnter (Details ("library-module m1", &source, { 300, 10 }));
    EXPECT_FALSE (b.host->IsLibraryDragActive());
    b.host->itemDragMove (Details ("library-module m1", &source, overViewport));
    EXPECT_TRUE (b.host->IsLibraryDragActive());
    b.host->itemDragMove (Details ("library-module m1", &source, { 300, 10 }));
    EXPECT_FALSE (b.host->IsLibraryDragActive());
    b.host->itemDragMove (Details ("library-module m1", &source, overViewport));
    EXPECT_TRUE (b.host->IsLibraryDragActive());
    b.host->itemDragExit (Details ("library-module m1", &source, overViewport));
    EXPECT_FALSE (b.host->IsLibraryDragActive());
}

//==============================================================================
TEST (MainComponentProjectState, RestoreProgramChangeAndSave)
{
    MainBench b;
    auto* viewport = b.host->GetViewport();

    // Garbage: false, and nothing changes.
    viewport->SetZoomPercent (70);
    b.host->ShowLibrary (false);
    for (const char* bytes : { "", "garbage that is no tree", "\x01\x05" })
    {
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
    EXPECT_EQ (viewport->GetZoomPercent(), 100);
    EXPECT_TRUE (b.host->IsLibraryShowing());
    EXPECT_TRUE (b.cabinet.GetCableMgr()->IsShowingCables());

    // Values of the wrong type read as their defaults' types do; the
    // library pages take theirs.
    {
        juce::ValueTree project ("project"), ui ("boringStuff");
        ui.setProperty ("Window Width", 900, nullptr);
        ui.setProperty ("Showing Cables", false, nullptr);
        ui.setProperty ("Zoom Percent", "eighty", nullptr);
        ui.setProperty ("LibViewType1", 2, nullptr);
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
    EXPECT_EQ (b.library->tab, 4);

    // Program changes over 8 presets.
    for (int i = 0; i < 8; ++i)
        WritePreset (PresetDBTests::UserRoot().getChildFile ("User Presets/Pads/Pad " + juce::String (i) + ".ombrixpreset"),
                     "Pad " + juce::String (i));
    PresetDBTests::RunScanner (*b.manager.GetDatabase());
    ASSERT_TRUE (PumpUntil ([&] { return b.manager.GetCategoryCount ("Pads") == 8; }));
    ASSERT_TRUE (b.manager.SetCurrentCategory ("Pads"));
    ASSERT_EQ (b.manager.GetNumPresets(), 8);
    b.host->SetPresetDirty (false, false);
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
    EXPECT_EQ ((int) dialog.userData, 5);
    Answer (dialog, SafeMsgDialog::resultNo);
    EXPECT_EQ (b.manager.GetCurrentPresetIndex(), 5);
    ASSERT_TRUE (PumpUntil ([&] { return ! b.manager.IsLoadingPreset(); }));
    // The switch off does nothing, even dirty (gate open to read it).
    HostInstanceCount = 1;
    OmbrixPrefs::GetInstance()->settings.bProgramChangesChangePresets = false;
    b.host->SetPresetDirty (true, false);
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
    b.host->CaptureAudioDeviceState();
    b.deviceState.reset();
    b.host->SaveHostState();
    const auto file = SettingsFileHolder::GetFileFor (OmbrixPrefs::GetHostFileOptions());
    ASSERT_TRUE (file.existsAsFile());
    const auto text = file.loadFileAsString();
    EXPECT_FALSE (text.contains ("secret-token-42"));
    juce::PropertiesFile saved (file, OmbrixPrefs::GetHostFileOptions());
    EXPECT_EQ (DecryptString (saved.getValue ("accessToken"), "pelt_quorn"), "secret-token-42");
    EXPECT_EQ (saved.getValue ("username"), "author@example.org");
    EXPECT_TRUE (saved.containsKey ("lastCatalogCheck"));
    auto device = saved.getXmlValue ("audioDeviceSettings");
    ASSERT_NE (device, nullptr) << "the snapshot taken before, not the holder's state now";
    EXPECT_EQ (device->getStringAttribute ("deviceType"), "ALSA");
    web->SetLoginInfo ({});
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
    catalog.ParseProductJSON (juce::var (listing.get()));
    CatalogProduct installed;
    ASSERT_GE (catalog.FindProductByID ("u1", installed), 0);
    installed.productType = "modules";
    installed.bOwnedByUser = true;
    installed.revisionNumber = 1;
    installed.compatibleBuild = 2;
    installed.fullyQualifiedPackage = "a/Old";
    installed.filePath = moduleFile.getFullPathName();
    catalog.UpdateProduct (installed, false);
    ASSERT_EQ (catalog.CountUpdatesAvailable(), 1);
    settings.lastAutoCheckTime = juce::Time (0);
    b.host->actionListenerCallback ("initiated_user_downloads");
    EXPECT_GT (settings.lastAutoCheckTime.toMilliseconds(), 0);
    catalog.RemoveProduct ("u1", false);

    // Changed preferences apply at once, read without the gate.
    settings.bAskToUpdateModules = true;
    b.host->actionListenerCallback ("Prefs_Changed");
    EXPECT_TRUE (catalog.GetAskBeforeUpdating());
    settings.bAskToUpdateModules = false;
    OmbrixInterface::SetAskToUpdateModules (false);
    EXPECT_FALSE (catalog.GetAskBeforeUpdating());

    b.host->GetViewport()->SetZoomPercent (80);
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
    b.cabinet.GetUndoManager().clearUndoHistory();
    Answer (dialog, SafeMsgDialog::resultYes);
    EXPECT_EQ (mappings->GetNumMappings(), 0);
    EXPECT_TRUE (b.cabinet.GetUndoManager().canUndo());
    ASSERT_TRUE (b.cabinet.GetUndoManager().undo());
    EXPECT_EQ (mappings->GetNumMappings(), 2) << "one step";

    // Answers that change nothing: unknown ids, Cancel, "delete-item" without data.
    b.catalog.AddProduct ({ "keep", "Keep", "a.b.C", "" });
    EXPECT_TRUE (b.host->dialogButtonPressed ("no-such-dialog", SafeMsgDialog::resultYes));
    juce::DynamicObject::Ptr listed = new juce::DynamicObject();
    listed->setProperty ("id", "p9");
    catalog.ParseProductJSON (juce::var (listed.get()));
    const int products = catalog.GetNumProducts();
    CatalogProduct found;
    ASSERT_GE (catalog.FindProductByID ("p9", found), 0);
    for (const char* id : { "", "p9" })
    {
        b.host->ShowMessageOrAsk ("delete-item", "Delete?", "Delete it?", 1, true, id);
        Answer (dialog, SafeMsgDialog::resultYes);
        EXPECT_EQ (catalog.GetNumProducts(), products - (juce::String (id).isEmpty() ? 0 : 1)) << id;
    }
    EXPECT_TRUE (b.host->dialogButtonPressed ("newDoc", SafeMsgDialog::resultCancel));
    EXPECT_EQ (b.browser.saveWindows, 0);
    // "newDoc" Yes: the save window; No: a new preset.
    EXPECT_TRUE (b.host->dialogButtonPressed ("newDoc", SafeMsgDialog::resultYes));
    EXPECT_EQ (b.browser.saveWindows, 1);
    // The user guide from the help item.
    auto* help = dynamic_cast<juce::ChangeBroadcaster*> (b.host->FindToolbarItem (MainToolbarItemFactory::help));
    ASSERT_NE (help, nullptr);
    b.host->changeListenerCallback (help);
    EXPECT_EQ (b.opened, juce::StringArray (OmbrixInterface::GetUserGuideURL().toString (false)));
}

//==============================================================================
// The last preset comes back at start: the cached session stays unsaved, any
// other file is clean, a path that is gone or a folder is forgotten.
TEST (MainComponentProjectState, TheLastPresetReloads)
{
    MainBench b;
    auto& settings = OmbrixPrefs::GetInstance()->settings;
    const auto cache = juce::File (OmbrixWeb::GetInstance()->GetCatalog().GetCachePath ({}));
    const auto session = WritePreset (cache.getChildFile ("LastSession.ombrixpreset"), "Session");
    const auto other = WritePreset (b.folder.getChildFile ("Other.ombrixpreset"), "Other");

    struct { juce::File file; bool dirty; bool kept; } cases[] = {
        { session, true, true }, { other, false, true },
        { b.folder.getChildFile ("Gone.ombrixpreset"), false, false }, { b.folder, false, false },
    };
    for (const auto& c : cases)
    {
        b.host->SetPresetDirty (false, false);
        settings.LastPresetLoadedForStandalone = c.file.getFullPathName();
        b.host->restoreLastPresetPending = true;
        b.host->triggerAsyncUpdate();
        ASSERT_TRUE (PumpUntil ([&] { return ! b.host->restoreLastPresetPending; }));
        // A preset change right after the load keeps the cached session unsaved.
        b.host->changeListenerCallback (&b.manager);
        EXPECT_EQ (b.host->IsPresetDirty(), c.dirty) << c.file.getFileName();
        EXPECT_EQ (settings.LastPresetLoadedForStandalone.isNotEmpty(), c.kept) << c.file.getFileName();
        b.host->changeListenerCallback (&b.manager);
        EXPECT_FALSE (b.host->IsPresetDirty()) << "the next change counts again";
    }
    settings.LastPresetLoadedForStandalone.clear();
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
    const int windows = juce::Desktop::getInstance().getNumComponents();
    b.host->actionListenerCallback ("login_failed");
    PumpUntil ([] { return false; }, 100);
    EXPECT_EQ (web->GetLoginWindow(), first);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), windows);

    ASSERT_NE (first->GetDialog(), nullptr);
    first->GetDialog()->Close();
    ASSERT_TRUE (PumpUntil ([&] { return ! web->IsLoginWindowShowing(); }, 3000));
    b.host->actionListenerCallback ("login_failed");
    EXPECT_TRUE (PumpUntil ([&] { return web->IsLoginWindowShowing(); }, 3000)) << "the second failure";
    if (auto* dialog = web->GetLoginWindow()->GetDialog())
        dialog->Close();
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
    const auto bytes = TestZip::Make ({ TestZip::File ("Warm/Soft.ombrixpreset", preset.getMemoryBlock()),
                                        TestZip::File ("Warm/Hard.ombrixpreset", preset.getMemoryBlock()) });
    ASSERT_TRUE (zip.replaceWithData (bytes.getData(), bytes.getSize()));

    struct { const char* name; bool imported; } cases[] = { { "My Pads", true }, { "", false } };
    for (const auto& c : cases)
    {
        b.host->filesDropped ({ zip.getFullPathName() }, 0, 0);
        ASSERT_EQ (ShownDialog (dialog), "importPresetName");
        EXPECT_EQ (dialog.messageLabel.getText(), "Import this collection of 2 presets?");
        EXPECT_EQ (b.host->GetImportZipPath(), zip.getFullPathName());
        ASSERT_NE (dialog.textField.getComponent(), nullptr);
        EXPECT_EQ (dialog.textField->getText(), "Pads");
        dialog.textField->setText (c.name);
        Answer (dialog, SafeMsgDialog::resultOk);
        const auto imported = PresetDBTests::UserRoot().getChildFile ("My Pads/Warm/Soft.ombrixpreset");
        EXPECT_EQ (imported.existsAsFile(), true) << c.name;
        if (! c.imported)
        {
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
    cabinet->AddModule (new MissingModule (&b.record, juce::Uuid().toString()), 0, true);
    cabinet->AddModule (new MissingModule (&b.record, juce::Uuid().toString()), 400, true);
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
    PumpUntil ([] { return false; }, 100);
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
    const auto performName = panel.GetPerformControlTooltip (performKnob);
    ASSERT_TRUE (performName.isNotEmpty());
    mappings->AssignToPerformControl (knob, performName);

    b.host->ControlValueTyped (*performKnob, 0.25);
    EXPECT_NEAR (knob->GetNormalizedValue(), 0.25, 1e-9);
    b.host->ControlValueTyped (*knob, 0.75);   // not a perform control: no mapping moves
    EXPECT_NEAR (knob->GetNormalizedValue(), 0.25, 1e-9);

    EXPECT_TRUE (b.host->AddsUndoForControls());
    auto& settings = OmbrixPrefs::GetInstance()->settings;
    HostInstanceCount = 1;
    settings.AddUndoForControls = false;
    EXPECT_FALSE (b.host->AddsUndoForControls());
    settings.AddUndoForControls = true;
    EXPECT_TRUE (b.host->AddsUndoForControls());
    HostInstanceCount = 0;

    mappings->RemoveMappingsOfModule (*module, false);
    b.cabinet.SetPerformPanelModule (nullptr);
}
