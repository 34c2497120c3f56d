// A test client's rack coming back from a saved test-mode state: the road as
// a test client runs it, over the designer window's real design pane and
// rack, with the built-in test-signal module on the process's own virtual
// machine.

#include "app/shell_window/ProjectWindowFixture.h"
#include "app/shell/CMainWindow.h"
#include "presetmanager/PresetManager.h"
#include "runtime/engine/OmbrixObjects.h"
#include "prefs/presetdb/PresetDB.h"
#include "runtime/rack/JavaModule.h"
#include "app/shell/RecordingRoadHost.h"
#include "app/shell/CTrellaneCabinetManager.h"
#include "designer/module/CTestModeModules.h"
#include "designer/module/CTestSignalsModule.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "support/LogCapture.h"
#include "hostmain/AboutModuleBox.h"
#include "web/OmbrixWeb.h"

namespace
{
// The real test-signal module beside a plain module under test: no build needed.
struct TRealSignalsModules : public CTestModeModules
{
    std::unique_ptr<Module> MakeTestModeModule (OmbrixObjects* record, CGlobalsServer*, const juce::String&,
                                                const juce::Uuid&) override
    {
        auto module = std::make_unique<Module> (record);
        module->setSize (300, 360);
        return module;
    }
    std::unique_ptr<Module> MakeTestSignalsModule (OmbrixObjects* record, CGlobalsServer* services) override
    {
        return CTestSignalsModule::MakeForTestMode (record, services);
    }
    void ResetPlayback (Module&, bool) override {}
    int GetSavedModuleX (bool) override { return 0; }
};

// The road's host as a test client with the window's pane and rack.
struct TClientRackHost : public RecordingRoadHost
{
    CGuiDesignerPanel* pane = nullptr;
    CGuiDesignerPanel* GetDesignPanel() override { return pane; }
    CTrellaneCabinetManager* GetCabinetManager() override
    {
        return pane != nullptr ? dynamic_cast<CTrellaneCabinetManager*> (pane->GetRack()) : nullptr;
    }
};

// The tempo the test-signal module's Java side holds.
double JavaTempoOf (Module& module)
{
    auto* java = dynamic_cast<JavaModule*> (&module);
    auto* engine = JavaEngine::GetExistingInstance();
    auto* env = engine != nullptr ? engine->GetJNIEnv() : nullptr;
    if (java == nullptr || env == nullptr || java->GetJavaObject() == nullptr)
        return -1.0;
    jclass cls = env->GetObjectClass (java->GetJavaObject());
    jfieldID field = env->GetFieldID (cls, "tempo", "D");
    const double value = field != nullptr ? env->GetDoubleField (java->GetJavaObject(), field) : -1.0;
    env->ExceptionClear();
    env->DeleteLocalRef (cls);
    return value;
}

// A saved module the catalog does not hold, so that the rack shows its
// placeholder in its place.
juce::ValueTree UninstalledModuleEntry (int index)
{
    juce::ValueTree module ("module_0");
    module.setProperty ("module-type", "com.maker.Extra" + juce::String (index), nullptr);
    module.setProperty ("module-id", juce::Uuid().toString(), nullptr);
    module.setProperty ("module-locationX", 600, nullptr);
    module.appendChild (juce::ValueTree ("missingInfo", { { "packageName", "com/maker/Extra" + juce::String (index) },
                                                          { "width", 100 }, { "height", 360 } }), nullptr);
    return module;
}
} // namespace

class TestRackRestoreTest : public ProjectWindowTest
{
protected:
    void SetUp() override
    {
        ProjectWindowTest::SetUp();
        if (IsSkipped())
            return;
        pane = Controller().GetDesignPanel();
        ASSERT_NE (pane, nullptr);
        pane->SetTestModeModules (std::make_unique<TRealSignalsModules>());
        host.client = true;
        host.pane = pane;
        road = std::make_unique<CTestModeRoad> (host, &Controller());
        moduleFile = folder.getChildFile ("Tested.module");
        moduleFile.replaceWithText ("module");
    }

    void TearDown() override
    {
        if (road != nullptr)
            road->StopTestMode();
        road.reset();
        ProjectWindowTest::TearDown();
    }

    ::Module& Signals()
    {
        auto* signals = pane->GetTestSignalsModule();
        jassert (signals != nullptr);
        return *signals;
    }

    CGuiDesignerPanel* pane = nullptr;
    TClientRackHost host;
    std::unique_ptr<CTestModeRoad> road;
    juce::File moduleFile;
};

// The test-signal module's own settings (here its audio file) are captured
// when the test stops and put back into the next run's module.
TEST_F (TestRackRestoreTest, TheTestSignalModulesSettingsComeBackInTheNextRun)
{
    auto sound = folder.getChildFile ("signals.wav");
    {
        juce::AudioBuffer<float> tone (1, 4800);
        tone.clear();
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (new juce::FileOutputStream (sound), 48000.0, 1, 16, {}, 0));
        ASSERT_NE (writer, nullptr);
        writer->writeFromAudioSampleBuffer (tone, 0, 4800);
    }

    ASSERT_TRUE (road->LaunchTestModeModule (moduleFile.getFullPathName()));
    auto* signals = dynamic_cast<CTestSignalsModule*> (pane->GetTestSignalsModule());
    ASSERT_NE (signals, nullptr) << "the real module is there";
    ASSERT_TRUE (signals->GetAudioFilePath().isEmpty());
    signals->LoadAudioFile (sound.getFullPathName());
    juce::Component::SafePointer<juce::Component> first (signals);

    road->StopTestMode();
    EXPECT_EQ (sound.getFullPathName(), road->GetTestModeState().testSignalsModuleAdditionalStuff["audio file"].toString());

    // The next run's module is a new one, made without a file.
    ASSERT_TRUE (road->LaunchTestModeModule (moduleFile.getFullPathName()));
    ASSERT_EQ (first.getComponent(), nullptr);
    signals = dynamic_cast<CTestSignalsModule*> (pane->GetTestSignalsModule());
    ASSERT_NE (signals, nullptr);
    EXPECT_EQ (sound.getFullPathName(), signals->GetAudioFilePath());
}

// The run's tempo reaches the test-signal module's Java side at launch, and
// later tempo changes too; the tempo window opens when it was open before.
TEST_F (TestRackRestoreTest, TheTempoReachesTheTestSignalModuleAndTheTempoWindowReopens)
{
    LogCapture log;
    road->SetTempo (97.0);
    road->GetTestModeState().tempoDialogVisible = false;
    ASSERT_TRUE (road->LaunchTestModeModule (moduleFile.getFullPathName()));
    EXPECT_NEAR (97.0, JavaTempoOf (Signals()), 1.0e-9);
    EXPECT_TRUE (log.Contains ("LaunchTestModeModule: tempo 97 set on the test signals module"));
    EXPECT_EQ (0, host.tempoWindowShows);

    road->SetTempo (133.5);
    EXPECT_NEAR (133.5, JavaTempoOf (Signals()), 1.0e-9);
    EXPECT_NEAR (133.5, road->GetTestModeState().tempo, 1.0e-9) << "the state keeps the tempo it plays at";
    road->StopTestMode();

    // The next run's module is another object: the tempo goes to it.
    road->GetTestModeState().tempoDialogVisible = true;
    ASSERT_TRUE (road->LaunchTestModeModule (moduleFile.getFullPathName()));
    EXPECT_NEAR (133.5, JavaTempoOf (Signals()), 1.0e-9);
    EXPECT_EQ (1, host.tempoWindowShows);
    road->StopTestMode();

    // Without a running test-signal module the tempo is only kept.
    road->SetTempo (150.0);
    EXPECT_NEAR (150.0, road->GetTempo(), 1.0e-9);
}

// Saved extra cabinets come back only for a logged-in author: the first into
// the rack's own cabinet, the next into a cabinet appended for it.
TEST_F (TestRackRestoreTest, SavedCabinetsComeBackOnlyWhenLoggedIn)
{
    auto makeCabinet = [] (int index, const juce::String& type)
    {
        juce::ValueTree cabinet ("cabinet." + juce::String (index));
        juce::ValueTree module ("module_0");
        module.setProperty ("module-type", type, nullptr);
        module.setProperty ("module-id", juce::Uuid().toString(), nullptr);
        module.setProperty ("module-locationX", 600, nullptr);
        cabinet.appendChild (module, nullptr);
        return cabinet;
    };
    auto* rack = pane->GetRack();
    for (const bool loggedIn : { false, true })
    {
        SCOPED_TRACE (loggedIn);
        // A stop captures the rack anew: each run is given the cabinets again.
        auto& state = road->GetTestModeState();
        state.cabinets.clear();
        state.cabinets.add (makeCabinet (0, "com.maker.FirstExtra"));
        state.cabinets.add (makeCabinet (1, "com.maker.SecondExtra"));
        host.loggedIn = loggedIn;
        LogCapture log;
        ASSERT_TRUE (road->LaunchTestModeModule (moduleFile.getFullPathName()));
        EXPECT_EQ (loggedIn ? 2 : 1, rack->GetCabinetCount());
        EXPECT_EQ (loggedIn, log.Contains ("Loading Module: com.maker.FirstExtra"));
        EXPECT_EQ (loggedIn, log.Contains ("Loading Module: com.maker.SecondExtra"));
        EXPECT_NE (pane->GetTestModeModuleComponent(), nullptr);
        EXPECT_TRUE (rack->isVisible());
        road->StopTestMode();
        EXPECT_EQ (1, rack->GetCabinetCount());
    }
}

// A stop captures the author's further modules cabinet by cabinet, without the
// test-signal module and the module under test, and leaves out an empty last
// cabinet; what it captured comes back in the next run.
TEST_F (TestRackRestoreTest, AStopCapturesTheFurtherModulesOfEachCabinet)
{
    auto* rack = pane->GetRack();
    auto& state = road->GetTestModeState();
    state.cabinets.clear();
    for (int i = 0; i < 2; ++i)
    {
        juce::ValueTree cabinet ("cabinet." + juce::String (i));
        cabinet.appendChild (UninstalledModuleEntry (i), nullptr);
        state.cabinets.add (cabinet);
    }
    host.loggedIn = true;

    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE (run);
        ASSERT_TRUE (road->LaunchTestModeModule (moduleFile.getFullPathName()));
        ASSERT_EQ (2, rack->GetCabinetCount());
        rack->AddCabinet (-1, false);
        road->StopTestMode();

        ASSERT_EQ (2, state.cabinets.size());
        for (int i = 0; i < 2; ++i)
        {
            const auto& cabinet = state.cabinets.getReference (i);
            EXPECT_EQ ("cabinet." + juce::String (i), cabinet.getType().toString());
            ASSERT_EQ (1, cabinet.getNumChildren()) << cabinet.toXmlString();
            EXPECT_EQ ("com.maker.Extra" + juce::String (i), cabinet.getChild (0).getProperty ("module-type").toString());
        }
        EXPECT_TRUE (state.testModule.isValid());
        EXPECT_TRUE (state.testSignalsModule.getNumChildren() > 0 || state.testSignalsModule.getNumProperties() > 0);
    }
}

// In a test client, whose preset manager made the shared preset database,
// the module menu's "Module Preset" entries work for real on the built-in
// test-signal module: "Save As..." asks "Save Module Preset", the answer
// writes the preset, the name comes into the submenu and choosing it
// restores the module as one "Load Module Preset" step.
TEST (ClientModulePresets, TheTestSignalModulesPresetsGoThroughTheSharedDatabase)
{
    if (! ShellWindowFixture::HasDisplay()) GTEST_SKIP() << "needs an X display";
    ShellWindowFixture::Gui gui;
    CMainWindow window ("Ombrix Trellane", "NON_DEBUG_CLIENT9", { "NON_DEBUG_CLIENT9" });
    auto& client = window.GetMainInterface();
    auto* rack = client.GetCabinetManager();
    ASSERT_NE (rack, nullptr);
    ASSERT_NE (rack->GetRecord()->presetManager, nullptr);
    auto made = CTestSignalsModule::MakeForTestMode (rack->GetRecord(), &client);
    auto* signals = dynamic_cast<JavaModule*> (made.get());
    ASSERT_NE (signals, nullptr);
    ASSERT_TRUE (signals->IsJavaObjectReady());
    auto* cabinet = rack->AddCabinet (-1, false);
    ASSERT_TRUE (cabinet->AddModule (made.release(), 0, true));

    LogCapture log;
    signals->HandleContextMenuChoice (Module::menuSavePreset, {});
    EXPECT_TRUE (log.Text().contains ("Save Module Preset")) << log.Text();
    rack->TextInputAnswered ("save_module_preset", "Bright", signals->GetModuleIDText());
    const auto package = signals->GetPackageName();
    auto* database = rack->GetRecord()->presetManager->GetDatabase();
    EXPECT_EQ (database->GetModulePresets (package), juce::StringArray ("Bright"));

    juce::StringArray presets;
    const auto menu = signals->BuildContextMenu (presets);
    EXPECT_EQ (presets, juce::StringArray ("Bright"));
    bool listed = false;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        listed = listed || (it.getItem().itemID == Module::menuFirstPreset && it.getItem().text == "Bright");
    EXPECT_TRUE (listed);

    // The submenu on the screen, for its picture.
    const juce::PopupMenu* submenu = nullptr;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next() && submenu == nullptr;)
        if (auto* sub = it.getItem().subMenu.get())
            for (juce::PopupMenu::MenuItemIterator inner (*sub); inner.next();)
                if (inner.getItem().itemID == Module::menuFirstPreset)
                    submenu = sub;
    ASSERT_NE (submenu, nullptr);
    auto& desktop = juce::Desktop::getInstance();
    const int windowsBefore = desktop.getNumComponents();
    juce::PopupMenu (*submenu).showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea ({ 200, 200, 1, 1 }));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return desktop.getNumComponents() > windowsBefore
                                                      && desktop.getComponent (desktop.getNumComponents() - 1)->isShowing()
                                                      && desktop.getComponent (desktop.getNumComponents() - 1)->getHeight() > 0; }));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    auto* shown = desktop.getComponent (desktop.getNumComponents() - 1);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "client-module-preset-submenu.png",
                                  shown->createComponentSnapshot (shown->getLocalBounds()));
    juce::PopupMenu::dismissAllActiveMenus();
    TestSupport::PumpUntil ([&] { return desktop.getNumComponents() == windowsBefore; });

    signals->HandleContextMenuChoice (Module::menuFirstPreset, presets);
    EXPECT_EQ (rack->GetUndoManager().getUndoDescription(), "Load Module Preset");
    database->GetModulePresetFolder().getChildFile (package).deleteRecursively();
    rack->RemoveCabinet (cabinet, true, false);
}

// "Manage..." of the module menu shows the folder of the module's presets
// with the desktop's opener, handed over as one address; on a system that
// has no opener the client says where the presets are instead of doing
// nothing.
TEST (ClientModulePresets, ManageShowsThePresetsFolderOrSaysWhereItIs)
{
    if (! ShellWindowFixture::HasDisplay()) GTEST_SKIP() << "needs an X display";
    ShellWindowFixture::Gui gui;
    CMainWindow window ("Ombrix Trellane", "NON_DEBUG_CLIENT9", { "NON_DEBUG_CLIENT9" });
    auto& client = window.GetMainInterface();
    auto* rack = client.GetCabinetManager();
    ASSERT_NE (rack, nullptr);
    auto made = CTestSignalsModule::MakeForTestMode (rack->GetRecord(), &client);
    auto* signals = dynamic_cast<JavaModule*> (made.get());
    ASSERT_NE (signals, nullptr);
    auto* cabinet = rack->AddCabinet (-1, false);
    ASSERT_TRUE (cabinet->AddModule (made.release(), 0, true));
    rack->TextInputAnswered ("save_module_preset", "Bright", signals->GetModuleIDText());
    const auto package = signals->GetPackageName();
    auto* database = rack->GetRecord()->presetManager->GetDatabase();
    const auto folder = database->GetModulePresetFolder().getChildFile (package);
    ASSERT_EQ (database->GetModulePresets (package), juce::StringArray ("Bright"));

    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    auto bin = TestSupport::GetTestRoot().getChildFile ("manage-presets-bin");
    bin.deleteRecursively();
    ASSERT_TRUE (bin.createDirectory());

    // No opener anywhere on the search path: a message names the folder.
    LogCapture log;
    ::setenv ("PATH", bin.getFullPathName().toRawUTF8(), 1);
    signals->HandleContextMenuChoice (Module::menuManagePresets, { "Bright" });
    ::setenv ("PATH", path.toRawUTF8(), 1);
    EXPECT_TRUE (log.Text().contains ("RevealModulePresets: " + folder.getFullPathName())) << log.Text();
    juce::AlertWindow* alert = nullptr;
    ASSERT_TRUE (TestSupport::PumpUntil ([&]
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents() && alert == nullptr; ++i)
            alert = dynamic_cast<juce::AlertWindow*> (desktop.getComponent (i));
        return alert != nullptr && alert->isShowing();
    }, 10000)) << "no message came up";
    EXPECT_EQ (alert->getName(), "Module Presets");
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "client-manage-presets-no-browser.png",
                                  alert->createComponentSnapshot (alert->getLocalBounds()));
    alert->exitModalState (0);
    ASSERT_TRUE (TestSupport::PumpUntil ([] { return juce::Component::getCurrentlyModalComponent() == nullptr; }, 10000));

    // A stand-in for the desktop's opener first on the path gets the folder.
    auto record = bin.getChildFile ("opened.txt");
    auto opener = bin.getChildFile ("xdg-open");
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + record.getFullPathName() + "\"\n", false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));
    ::setenv ("PATH", (bin.getFullPathName() + ":" + path).toRawUTF8(), 1);
    signals->HandleContextMenuChoice (Module::menuManagePresets, { "Bright" });
    const bool opened = TestSupport::PumpUntil ([&] { return record.loadFileAsString().trim().isNotEmpty(); }, 10000);
    ::setenv ("PATH", path.toRawUTF8(), 1);
    ASSERT_TRUE (opened) << "the opener was not started";
    EXPECT_EQ (record.loadFileAsString().trim(), juce::URL (folder).toString (false));

    folder.deleteRecursively();
    bin.deleteRecursively();
    rack->RemoveCabinet (cabinet, true, false);
}

// In a test client on the screen: a right click on a module of the rack
// opens its menu, whose last entry "About..." (chosen with the keys) shows
// what the catalog knows of the module in the rack's information box.
TEST (ClientModuleMenu, AboutOpensTheInformationBoxOfAModuleTheCatalogKnows)
{
    if (! ShellWindowFixture::HasDisplay()) GTEST_SKIP() << "needs an X display";
    ShellWindowFixture::Gui gui;
    CMainWindow window ("Ombrix Trellane", "NON_DEBUG_CLIENT9", { "NON_DEBUG_CLIENT9" });
    auto& client = window.GetMainInterface();
    auto* rack = client.GetCabinetManager();
    ASSERT_NE (rack, nullptr);
    // A module of the author's own (the test-signal source has no menu).
    auto made = std::make_unique<JavaModule> (rack->GetRecord(), false);
    juce::ValueTree info ("info");
    info.setProperty ("class", "com/example/pub/SignalKit", nullptr);
    info.setProperty ("buildNumber", 3, nullptr);
    made->ReadModuleInfo (info);
    made->setSize (200, 360);
    auto* signals = made.get();
    auto* cabinet = rack->AddCabinet (-1, false);
    ASSERT_TRUE (cabinet->AddModule (made.release(), 0, true));
    ASSERT_EQ (signals->GetClassPath(), "com/example/pub/SignalKit");
    const auto product = juce::JSON::parse (R"({"id": 156, "name": "Signal Kit", "type": "modules", "icon_id": "0",
        "package_name": "com.example.pub", "class_name": "SignalKit", "manufacturer_name": "Zorvik"})");
    OmbrixWeb::GetInstance()->GetCatalog().ParseProductJSON (product);

    // Tall enough for the module's cabinet under the rack's first one.
    window.setBounds (0, 0, 1000, 1150);
    window.setVisible (true);
    auto* peer = window.getPeer();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { peer = window.getPeer(); return signals->isShowing() && peer != nullptr; }, 10000));
    TestSupport::PumpUntil ([] { return false; }, 300);
    // A spot of the module's own panel, with no control over it.
    juce::Point<int> spot (-1, -1);
    for (int y = 10; y < signals->getHeight() - 10 && spot.x < 0; y += 10)
        for (int px = 10; px < signals->getWidth() - 10 && spot.x < 0; px += 10)
            if (window.getComponentAt (window.getLocalPoint (signals, juce::Point<int> (px, y))) == signals)
                spot = { px, y };
    ASSERT_GE (spot.x, 0) << "no free spot on the module";
    // A pop-up menu closes itself at once unless the program has the focus:
    // the pointer rests on the window, away from where the menu comes up
    // (an item under it would take the highlight from the keys), and the
    // window is brought to the front.
    const auto onScreen = window.localPointToGlobal (juce::Point<int> (window.getWidth() - 20, window.getHeight() - 20));
    TestSupport::RunXdotool ({ "mousemove", juce::String (onScreen.x), juce::String (onScreen.y) });
    window.toFront (true);
    ASSERT_TRUE (TestSupport::PumpUntil ([] { return juce::Process::isForegroundProcess(); }, 10000))
        << "the client's window never got the focus";

    // The menu runs its own loop inside the click; the timer, which runs in
    // that loop, chooses the menu's last entry with the keys once it shows.
    auto& desktop = juce::Desktop::getInstance();
    const int windowsBefore = desktop.getNumComponents();
    bool chosen = false;
    int ticksShown = 0;
    struct TTicker : public juce::Timer
    {
        std::function<void()> tick;
        void timerCallback() override { tick(); }
    } ticker;
    ticker.tick = [&]
    {
        if (chosen || desktop.getNumComponents() <= windowsBefore)
            return;
        auto* menu = desktop.getComponent (desktop.getNumComponents() - 1);
        if (! menu->isShowing() || menu->getHeight() == 0)
            return;
        // The menu takes keys once it has settled on the screen.
        if (++ticksShown < 3)
            return;
        menu->keyPressed (juce::KeyPress (juce::KeyPress::upKey));
        menu->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        chosen = true;
    };
    ticker.startTimer (200);

    // A right click as the window system sends it.
    const auto at = window.getLocalPoint (signals, spot).toFloat();
    const auto right = juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier);
    const auto time = juce::Time::currentTimeMillis();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {}, 0.0f, 0.0f, time);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withFlags (right.getRawFlags());
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, right, 0.0f, 0.0f, time + 1);
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys::currentModifiers.withoutMouseButtons();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, {}, 0.0f, 0.0f, time + 2);
    TestSupport::PumpUntil ([&] { return chosen; }, 20000);

    auto& box = rack->GetAboutModuleBox();
    EXPECT_TRUE (chosen) << "no menu came up";
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return box.GetWindow() != nullptr && box.GetWindow()->IsOpen(); }, 20000))
        << "no information box";
    ticker.stopTimer();
    EXPECT_EQ (box.GetModuleName().getText(), "Signal Kit");
    TestSupport::PumpUntil ([] { return false; }, 300);
    TestSupport::ShootScreenArea (window.getScreenBounds(), juce::File (TRELLANE_SCREENSHOT_DIR).getChildFile ("client-about-module-box.png"));
    box.GetWindow()->Close();
    rack->RemoveCabinet (cabinet, true, false);
}

// An empty cabinet between two others is kept as an empty entry, so that the
// modules after it come back into their own cabinet at the next run.
TEST_F (TestRackRestoreTest, AnEmptyCabinetInTheMiddleKeepsTheOrderOfTheOthers)
{
    auto* rack = pane->GetRack();
    auto& state = road->GetTestModeState();
    state.cabinets.clear();
    for (int i = 0; i < 3; ++i)
    {
        juce::ValueTree cabinet ("cabinet." + juce::String (i));
        if (i != 1)
            cabinet.appendChild (UninstalledModuleEntry (i), nullptr);
        state.cabinets.add (cabinet);
    }
    host.loggedIn = true;

    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE (run);
        ASSERT_TRUE (road->LaunchTestModeModule (moduleFile.getFullPathName()));
        ASSERT_EQ (3, rack->GetCabinetCount());
        road->StopTestMode();

        ASSERT_EQ (3, state.cabinets.size());
        EXPECT_EQ (0, state.cabinets.getReference (1).getNumChildren()) << state.cabinets.getReference (1).toXmlString();
        ASSERT_EQ (1, state.cabinets.getReference (2).getNumChildren());
        EXPECT_EQ (juce::String ("com.maker.Extra2"), state.cabinets.getReference (2).getChild (0).getProperty ("module-type").toString());
    }
}
