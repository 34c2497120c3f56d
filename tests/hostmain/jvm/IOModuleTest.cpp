#include "host/GuiTestKit.h"
#include "hostmain/IOModule.h"
#include "hostmain/OmbrixInterface.h"
#include "hostmain/ToolbarTempoControl.h"
#include "runtime/rack/SnapshotManager.h"
#include "host/dialogs/SafeMsgDialog.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "support/engine/EngineTestSupport.h"
#include "platform/PlatformFolders.h"
#include "prefs/OmbrixPrefs.h"
#include "runtime/engine/JavaEngine.h"
#include "web/OmbrixWeb.h"
#include "support/OpenerTrial.h"
#include <dlfcn.h>

namespace
{
// A rack with its special cabinets, the input/output module in the first,
// on a real JVM.
struct IOBench
{
    IOBench()
    {
        rack = std::make_unique<CabinetMgr> (&record);
        rack->makeIoModule = [] (OmbrixObjects* r) -> Module* { return new IOModule (r); };
        rack->CreateSpecialCabinets();
        io = dynamic_cast<IOModule*> (rack->GetIOModule());
        if (io != nullptr)
            TakeCalls();
    }
    ~IOBench()
    {
        rack.reset();
        record.cabinetManager = nullptr;
    }

    // Calls a static method of the panel's Java class.
    jobject CallStatic (const char* name, const char* signature, bool wantObject, jlong* number = nullptr)
    {
        auto* env = engine.GetJNIEnv();
        auto cls = env->GetObjectClass (io->GetJavaObject());
        auto method = env->GetStaticMethodID (cls, name, signature);
        jobject result = nullptr;
        if (wantObject)
            result = env->CallStaticObjectMethod (cls, method);
        else if (number != nullptr)
            *number = env->CallStaticLongMethod (cls, method);
        env->DeleteLocalRef (cls);
        return result;
    }
    // The Java calls since the last time: "SetTempo 1.0;".
    juce::String TakeCalls()
    {
        auto text = static_cast<jstring> (CallStatic ("TakeCalls", "()Ljava/lang/String;", true));
        const char* chars = engine.GetStringUTFChars (text);
        juce::String calls (chars);
        engine.ReleaseStringUTFChars (text, chars);
        engine.GetJNIEnv()->DeleteLocalRef (text);
        return calls;
    }
    jlong CollectionCount()
    {
        jlong count = 0;
        CallStatic ("CollectionCount", "()J", false, &count);
        return count;
    }

    JavaEngine& engine = EngineTestSupport::Engine();
    const bool messagesReady = (juce::MessageManager::getInstance(), true);
    OmbrixObjects record;
    std::unique_ptr<CabinetMgr> rack;
    IOModule* io = nullptr;
};

void Pump (int ms) { TestSupport::PumpUntil ([] { return false; }, ms); }
}

TEST (IOModule, LoadsInItsSpecialCabinetAndAnswersTheRack)
{
    IOBench b;
    ASSERT_NE (b.io, nullptr);
    ASSERT_TRUE (b.io->IsJavaObjectReady());
    EXPECT_EQ (b.io->GetClassName (false), "ombrix/system/IOPanel");
    EXPECT_EQ (b.io->GetModuleWidth(), 921);
    EXPECT_EQ (b.io->GetUuid(), juce::Uuid (IOModule::fixedUuid));
    EXPECT_TRUE (b.io->GetTileImage().isValid());
    EXPECT_EQ (b.io->GetNumJacks(), 33);
    auto* cabinet = b.rack->GetCabinet (0);
    ASSERT_NE (cabinet, nullptr);
    EXPECT_EQ (cabinet->GetCabinetID(), b.rack->specialCabinetID);
    EXPECT_FALSE (cabinet->clearedWithRack);
    EXPECT_FALSE (cabinet->acceptsNewModules);
    EXPECT_EQ (b.rack->GetCabinetCount(), 2);
    // The rack is as wide as the panel, which then fills its cabinet.
    EXPECT_EQ (b.rack->GetRequiredWidth (false), 921 + cabinet->GetLeftRailWidth() + cabinet->GetRightRailWidth());
    EXPECT_FALSE (b.io->variationsAffectThisModule);
    for (bool answer : { b.io->FillsCabinetWidth(), b.io->IsBuiltInModule() })
        EXPECT_TRUE (answer);
    for (bool answer : { b.io->CanBeRemoved(), b.io->IsMovable(), b.io->AllowsControlUndo(), b.io->SupportsVariationsFlag() })
        EXPECT_FALSE (answer);

    // Mappings: "Snap-" controls go with the preset, the rest stay.
    EXPECT_TRUE (b.io->IsGlobalMappingControl (nullptr));
    EXPECT_FALSE (b.io->IsGlobalMappingControl (b.io->FindComponentByName ("Snap-Next")));
    EXPECT_TRUE (b.io->IsGlobalMappingControl (b.io->FindComponentByName ("Save Variation")));

    // Its menu offers no duplicate, no enabled removal and, built into the
    // program, no enabled "About...".
    juce::StringArray presets;
    const auto menu = b.io->BuildContextMenu (presets);
    int about = 0;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        EXPECT_NE (it.getItem().text, "Duplicate");
        if (it.getItem().text == "Remove" || it.getItem().text == "About...")
        {
            EXPECT_FALSE (it.getItem().isEnabled) << it.getItem().text;
        }
        about += it.getItem().itemID == Module::menuAbout ? 1 : 0;
    }
    EXPECT_EQ (about, 1);

    // Removing a selection that holds it leaves it in place.
    b.rack->SelectModule (b.io->OmbrixComponent::componentID, true, true);
    b.rack->RemoveSelectedModules();
    EXPECT_EQ (b.rack->GetIOModule(), b.io);
    EXPECT_EQ (cabinet->GetNumModules(), 1);

    // A module file without a height gives a panel 127 high.
    auto tree = juce::ValueTree::readFromData (IOModule::CarriedModuleFile().getData(), IOModule::CarriedModuleFile().getSize());
    tree.getChildWithName ("info").removeProperty ("height", nullptr);
    juce::MemoryOutputStream noHeight;
    tree.writeToStream (noHeight);
    IOModule carried (&b.record), low (&b.record, noHeight.getMemoryBlock());
    EXPECT_TRUE (low.IsJavaObjectReady());
    EXPECT_EQ (carried.getHeight(), 149);
    EXPECT_EQ (low.getHeight(), 127);
}

// Its help page (its page of the user guide) reaches the desktop's opener,
// which holds none of the program's descriptors and ignores no signal the
// program ignores; no defunct child stays behind.
TEST (IOModule, ItsHelpPageStartsTheOpenerAloneAndLeavesNoDefunctChild)
{
    IOBench b;
    ASSERT_NE (b.io, nullptr);
    const auto trial = OpenerTrial::Run (1, [&b] { b.io->ShowModuleHelp(); });
    ASSERT_TRUE (trial.allStarted);
    ASSERT_EQ (trial.starts.size(), 1);
    const auto& start = trial.starts.getReference (0);
    EXPECT_TRUE (start.address.startsWith ("https://") && start.address.endsWith ("/guide/io-panel")) << start.address;
    for (const auto& target : start.descriptors)
        EXPECT_FALSE (trial.held.contains (target)) << "the opener holds the program's " << target;
    EXPECT_EQ (start.ignoredSignals, juce::String (OpenerTrial::noIgnoredSignals));
    EXPECT_EQ (trial.defunctChildren, 0);
}

TEST (IOModule, TempoAndMixingPausesReachJavaOnce)
{
    IOBench b;
    ASSERT_NE (b.io, nullptr);
    struct Step { double asked; double stored; const char* calls; };
    const Step steps[] = {
        { 0.5, 1.0, "SetTempo 1.0;" }, { 1000.0, 450.0, "SetTempo 450.0;" }, { 450.0, 450.0, "" },
        { 90.0, 90.0, "SetTempo 90.0;" },
    };
    for (const auto& s : steps)
    {
        b.io->SetTempo (s.asked);
        EXPECT_EQ (b.io->tempo, s.stored) << s.asked;
        EXPECT_EQ (b.TakeCalls(), s.calls) << s.asked;
    }

    // Resuming collects first; pausing does not.
    const auto before = b.CollectionCount();
    b.io->PauseMixing (false, false);
    auto calls = b.TakeCalls();
    ASSERT_TRUE (calls.startsWith ("PauseMixing false gc ")) << calls;
    EXPECT_GT (calls.fromLastOccurrenceOf (" ", false, false).getLargeIntValue(), (juce::int64) before);
    const auto paused = b.CollectionCount();
    b.io->PauseMixing (true, false);
    EXPECT_EQ (b.TakeCalls(), "PauseMixing true gc " + juce::String ((juce::int64) paused) + ";");
    EXPECT_TRUE (b.io->IsMixingPaused());

    // Two deferred requests before the update: one call, with the last.
    std::thread audio ([&] { b.io->PauseMixing (true, true); b.io->PauseMixing (false, true); });
    audio.join();
    EXPECT_TRUE (b.io->IsMixingPaused());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! b.io->IsMixingPaused(); }));
    Pump (50);
    calls = b.TakeCalls();
    EXPECT_TRUE (calls.startsWith ("PauseMixing false gc ")) << calls;
    EXPECT_EQ (calls.indexOf ("PauseMixing"), calls.lastIndexOf ("PauseMixing")) << calls;
}

TEST (IOModule, AClearedRackResetsItAndTheSelectorOpensTheVariationsMenu)
{
    IOBench b;
    ASSERT_NE (b.io, nullptr);
    b.io->SetTempo (90.0);
    b.io->AddNoteTape ("a note", { 10, 10 }, false);
    ASSERT_EQ (b.io->GetNumNoteTapes(), 1);
    ASSERT_GT (b.io->GetNumMultiJacks(), 0);
    auto* platter = b.io->GetMultiJack (0);
    platter->AssignBus (3, false);
    ASSERT_EQ (platter->GetBusChannel(), 3);
    b.rack->AddCabinet (-1, false);
    ASSERT_EQ (b.rack->GetCabinetCount(), 3);
    b.TakeCalls();

    b.rack->ClearRack (true);
    EXPECT_EQ (b.rack->GetCabinetCount(), 2);
    EXPECT_EQ (b.rack->GetIOModule(), b.io);
    EXPECT_TRUE (b.TakeCalls().contains ("SetStateInformation 120.0")); // the state right after loading
    EXPECT_EQ (b.io->GetNumNoteTapes(), 0);
    EXPECT_EQ (platter->GetBusChannel(), 0);

    // Cleared for a preset, it holds its mixing while the rack clears and
    // takes it up again after the collection.
    b.rack->AddCabinet (-1, false);
    b.TakeCalls();
    b.rack->ClearForPresetLoad();
    EXPECT_EQ (b.rack->GetCabinetCount(), 2);
    {
        const auto calls = b.TakeCalls();
        const int held = calls.indexOf ("PauseMixing true");
        const int reset = calls.indexOf ("SetStateInformation");
        const int resumed = calls.indexOf ("PauseMixing false");
        EXPECT_GE (held, 0) << calls;
        EXPECT_GT (reset, held) << calls;
        EXPECT_GT (resumed, reset) << calls;
        EXPECT_FALSE (b.io->IsMixingPaused());
    }

    // "Variation Name Selector" opens the menu under itself.
    GuiTestKit::TestWindow window (1000, 400);
    window.addAndMakeVisible (*b.rack);
    b.rack->setBounds (0, 0, 1000, 400);
    // Left as made, "Save Variation" asks the rack's own store for a name.
    {
        auto* save = dynamic_cast<juce::Button*> (b.io->FindComponentByName ("Save Variation")->component);
        ASSERT_NE (save, nullptr);
        GuiTestKit::Click (*save, { 5, 5 });
        auto* store = b.rack->GetSnapshotManager();
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return store->GetNameDialog() != nullptr && store->GetNameDialog()->IsShowing(); }, 5000));
        store->GetNameDialog()->GetWindow()->Close();
    }
    juce::Array<juce::Point<int>> menus;
    int names = 0;
    b.io->showVariationsMenu = [&] (juce::Point<int> at) { menus.add (at); };
    b.io->askForVariationName = [&] { ++names; };
    TestSupport::PumpUntil ([] { return false; }, 100);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "host-io-module-in-its-cabinet.png",
                                  window.createComponentSnapshot (window.getLocalBounds()));
    auto* selector = b.io->FindComponentByName ("Variation Name Selector");
    ASSERT_NE (selector, nullptr);
    auto* button = dynamic_cast<juce::Button*> (selector->component);
    ASSERT_NE (button, nullptr);
    GuiTestKit::Click (*button, { 5, 5 });
    ASSERT_EQ (menus.size(), 1);
    EXPECT_EQ (menus[0], button->getScreenPosition() + juce::Point<int> (0, button->getHeight()));
    auto* save = dynamic_cast<juce::Button*> (b.io->FindComponentByName ("Save Variation")->component);
    GuiTestKit::Click (*save, { 5, 5 });
    EXPECT_EQ (names, 1);
    window.removeChildComponent (b.rack.get());
}

// The panel marks a shared web client on the staging service at its first
// update; on the production service it stays unmarked. The native library
// learns the recording folder of the active host settings (the default one
// while none are active). Notes given to the module are collected at the
// block's start.
TEST (IOModule, TheStagingMarkTheRecordingFolderAndTheNotesItIsGiven)
{
    IOBench b;
    ASSERT_NE (b.io, nullptr);
    ASSERT_NE (nativeLibraryHandle, nullptr);
    auto recordingPath = reinterpret_cast<jstring (*) (JNIEnv*, jclass)> (dlsym (nativeLibraryHandle, "JavaEngine_GetRecordingPath"));
    ASSERT_NE (recordingPath, nullptr);
    auto nativeFolder = [&]
    {
        auto text = recordingPath (b.engine.GetJNIEnv(), nullptr);
        const char* chars = b.engine.GetStringUTFChars (text);
        juce::String folder (chars);
        b.engine.ReleaseStringUTFChars (text, chars);
        b.engine.GetJNIEnv()->DeleteLocalRef (text);
        return folder;
    };

    OmbrixWeb::AddRef();
    auto* web = OmbrixWeb::GetInstance();
    auto& settings = OmbrixPrefs::GetInstance()->settings;
    // The shared client and the settings as they were, whatever happens.
    struct TBack
    {
        ~TBack()
        {
            settings.RecordingFolder = folder;
            OmbrixWeb::GetInstance()->SetUseTestServer (false);
            OmbrixWeb::Release();
        }
        HostSettings& settings;
        juce::String folder;
    } back { settings, settings.RecordingFolder };
    settings.RecordingFolder = "/recordings/of/the/host";
    struct { bool staging; bool active; const char* folder; } cases[] = {
        { true, true, "/recordings/of/the/host" }, { false, false, nullptr },
    };
    for (const auto& c : cases)
    {
        web->SetUseTestServer (c.staging);
        HostInstanceCount = c.active ? 1 : 0;
        IOModule io (&b.record);
        HostInstanceCount = 0;
        ASSERT_TRUE (io.IsJavaObjectReady());
        EXPECT_EQ (nativeFolder(), c.folder != nullptr ? juce::String (c.folder)
                                                       : PlatformFolders::GetDocumentsFolder().getChildFile ("Ombrix Modular").getFullPathName());
        io.handleUpdateNowIfNeeded();
        auto& label = io.GetStatusLabel();
        EXPECT_EQ (label.getParentComponent() == &io, c.staging);
        if (! c.staging)
            continue;
        EXPECT_TRUE (label.isVisible());
        EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (1, 1, 100, 15));
        EXPECT_EQ (label.getText(), "Staging/Test Server");
        EXPECT_EQ (label.findColour (juce::Label::backgroundColourId), juce::Colour (0xffffffff));
        EXPECT_EQ (label.findColour (juce::Label::textColourId), juce::Colour (0xff000000));
    }

    const auto note = juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90);
    b.io->HandleMidiMessage (note);
    b.io->HandleMidiMessage (juce::MidiMessage::noteOff (1, 60));
    ASSERT_EQ (b.io->GetMidiInput().getNumEvents(), 2);
    const auto first = *b.io->GetMidiInput().begin();
    EXPECT_EQ (first.samplePosition, 0);
    EXPECT_TRUE (first.getMessage().isNoteOn());
    EXPECT_EQ (first.getMessage().getNoteNumber(), 60);
}

// A tempo typed into the main component's toolbar field reaches the rack's
// input/output module and its Java side.
TEST (IOModule, TheToolbarsTempoFieldSetsItsTempo)
{
    IOBench b;
    ASSERT_NE (b.io, nullptr);
    auto host = std::make_unique<OmbrixInterface> (&b.record);
    auto* field = dynamic_cast<ToolbarTempoControl*> (host->FindToolbarItem (MainToolbarItemFactory::tempo));
    ASSERT_NE (field, nullptr);
    b.TakeCalls();
    field->GetLabel().setText ("133", juce::sendNotificationSync);
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return b.io->tempo == 133.0; }, 3000));
    EXPECT_EQ (b.TakeCalls(), "SetTempo 133.0;");
    host.reset();
}

// A stand-alone host keeps the input/output module's tempo for its next start.
TEST (IOModule, AStandaloneHostStateKeepsItsTempo)
{
    IOBench b;
    ASSERT_NE (b.io, nullptr);
    auto host = std::make_unique<OmbrixInterface> (&b.record);
    host->standalone = true;
    b.io->SetTempo (97.0);
    auto& settings = OmbrixPrefs::GetInstance()->settings;
    settings.LastStandaloneTempo = 0.0f;
    host->SaveHostState();
    EXPECT_EQ (settings.LastStandaloneTempo, 97.0f);
    host.reset();
}

// Stretched past its skin, the panel shows its tile from the left edge on.
TEST (IOModule, ThePanelBeyondItsSkinShowsTheTile)
{
    IOBench b;
    ASSERT_NE (b.io, nullptr);
    const auto tile = b.io->GetTileImage();
    ASSERT_TRUE (tile.isValid());
    b.io->setSize (1300, b.io->getHeight());
    const auto shot = b.io->createComponentSnapshot (b.io->getLocalBounds(), true, 1.0f);
    for (int x : { 1000, 1111, 1290 })
        EXPECT_EQ (shot.getPixelAt (x, 30), tile.getPixelAt (x % tile.getWidth(), 30 % tile.getHeight())) << x;
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "io-module-stretched.png", shot);
}
