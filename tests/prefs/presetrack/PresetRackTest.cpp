// Variations and module presets of Java modules in a real JVM: the rack's
// variation manager worked through the module natives from a Java thread,
// the states it stores and restores, and module presets through the preset
// database behind the module menu.

#include "runtime/javamodule/JavaModuleTestSupport.h"
#include "prefs/presetdb/PresetDB.h"
#include "prefs/presetdb/RackPresetServices.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/MissingModule.h"
#include "runtime/rack/SnapshotManager.h"
#include "runtime/controls/skins/ResourceManager.h"
#include <cstdlib>
#include <unistd.h>

using namespace JavaModuleTests;

namespace
{
class ResourceStoreTeardown : public ::testing::Environment
{
public:
    void TearDown() override { ResourceManager::DeleteInstance(); }
};
[[maybe_unused]] auto* const resourceStoreTeardown = ::testing::AddGlobalTestEnvironment (new ResourceStoreTeardown());

void CallVoid (JavaModule& module, const char* method, const char* signature = "()V", int argument = 0)
{
    auto& engine = EngineTestSupport::Engine();
    jclass cls = engine.GetObjectClass (module.GetJavaObject());
    if (juce::String (signature) == "()V")
        engine.CallVoidMethod (module.GetJavaObject(), engine.GetMethodID (cls, method, signature));
    else
        engine.CallVoidMethod (module.GetJavaObject(), engine.GetMethodID (cls, method, signature), (jint) argument);
    engine.DeleteLocalRef (cls);
}

int StateByte (JavaModule& module)
{
    auto& engine = EngineTestSupport::Engine();
    auto* env = engine.GetJNIEnv();
    jclass cls = env->GetObjectClass (module.GetJavaObject());
    const int value = env->CallIntMethod (module.GetJavaObject(), env->GetMethodID (cls, "GetStateByte", "()I"));
    env->DeleteLocalRef (cls);
    return value;
}

void SetStateByte (JavaModule& module, int value) { CallVoid (module, "SetStateByte", "(I)V", value); }

bool WorkerDone (JavaModule& module)
{
    auto* env = EngineTestSupport::Engine().GetJNIEnv();
    jclass cls = env->GetObjectClass (module.GetJavaObject());
    const bool done = env->GetBooleanField (module.GetJavaObject(), env->GetFieldID (cls, "workerDone", "Z"));
    env->DeleteLocalRef (cls);
    return done;
}

// The rack's questions and messages, kept for the test.
struct RecordingDialogHost : public RackDialogHost
{
    void AskForText (const juce::String& id, int, const juce::String& title, const juce::String& prompt,
                     const juce::String&, const juce::var& data, const juce::String& confirm) override
    {
        asked.add (id + "|" + title + "|" + prompt + "|" + data.toString() + "|" + confirm);
    }
    void ShowMessage (const juce::String& id, int, const juce::String& title, const juce::String& message) override
    {
        shown.add (id + "|" + title + "|" + message);
    }
    juce::StringArray asked, shown;
};

// A rack of cabinets with variation modules, the real preset services over
// a database below the test's home.
struct PresetRack : Rack
{
    PresetRack()
    {
        file = WriteModuleFile (record, "VariationModule");
        cabinet.presetServices = &services;
        cabinet.dialogHost = &dialogs;
        services.SetDatabase (&db);
        juce::File (db.GetUserPresetFolder()).deleteRecursively();
    }
    ~PresetRack()
    {
        cabinet.ClearRack (false);
        cabinet.presetServices = nullptr;
        cabinet.dialogHost = nullptr;
    }

    JavaModule* Place (Cabinet* target, int x) { return Rack::Place (file, target, x); }

    SnapshotManager& variations() { return *cabinet.GetSnapshotManager(); }

    juce::File file;
    RackPresetServices services { cabinet };
    RecordingDialogHost dialogs;
    PresetDB db;
};

juce::StringArray LinesWith (const juce::String& text)
{
    juce::StringArray found;
    for (auto& line : EngineTestSupport::Logger().GetLines())
        if (line.contains (text))
            found.add (line);
    return found;
}
}

// A Java thread works the nine natives; each runs on the message thread and
// answers as the variation manager does. Undo then brings a variation back.
TEST (PresetRack, AJavaThreadWorksTheVariationNatives)
{
    PresetRack rack;
    auto* module = rack.Place (rack.cabinet.AddCabinet (-1, false), 0);
    ASSERT_TRUE (module->IsJavaObjectReady());
    EngineTestSupport::Logger().Clear();
    CallVoid (*module, "StartWorker");
    ASSERT_TRUE (PumpUntil ([&] { return WorkerDone (*module); }));
    const auto worker = LinesWith ("worker ");
    ASSERT_EQ (worker.size(), 1) << EngineTestSupport::Logger().GetLines().joinIntoString ("\n");
    EXPECT_EQ (worker[0], "worker blank=false saveA=true saveB=true count=2 index=1 name=B loadA=true byte=10 "
                          "loadMissing=false load5=false load1=true byte=20 names=A,B deleteB=true delete3=false "
                          "delete0=true count=0 index=-1");
    EXPECT_FALSE (LinesWith ("call OnVariationListChanged").isEmpty());

    // The last removal undone: A is back, current, and loaded.
    SetStateByte (*module, 99);
    ASSERT_TRUE (rack.cabinet.GetUndoManager().undo());
    EXPECT_EQ (rack.variations().GetVariationNames(), juce::StringArray ("A"));
    EXPECT_EQ (StateByte (*module), 10);
}

// What a variation stores of a rack with a placeholder among its modules,
// and what loading it does to modules switched off, removed or added.
TEST (PresetRack, VariationsStoreAndRestoreTheJavaModules)
{
    PresetRack rack;
    auto* cabinet = rack.cabinet.AddCabinet (-1, false);
    auto* left = rack.Place (cabinet, 0);
    auto* placeholder = new MissingModule (&rack.record, juce::Uuid().toString().removeCharacters ("-"));
    placeholder->setSize (60, 360);
    cabinet->AddModule (placeholder, 400, true);
    auto* right = rack.Place (cabinet, 800);
    ASSERT_EQ (rack.cabinet.CountModules (true), 3);
    SetStateByte (*left, 1);
    SetStateByte (*right, 2);

    EngineTestSupport::Logger().Clear();
    ASSERT_TRUE (rack.variations().SaveVariation ("V"));
    const auto state = rack.variations().GetVariation (0).state;
    EXPECT_EQ ((int) state["numModule"], 3);
    ASSERT_EQ (state.getNumChildren(), 2);
    // Counted from the right-most module: the placeholder's index is skipped.
    EXPECT_EQ (state.getChild (0).getType().toString(), "mod_0");
    EXPECT_EQ (state.getChild (0)["module-id"].toString(), right->GetModuleIDText());
    EXPECT_EQ (state.getChild (1).getType().toString(), "mod_2");
    EXPECT_EQ (state.getChild (1)["module-id"].toString(), left->GetModuleIDText());
    EXPECT_NE (state.getChild (0)["ModuleStateData"].getBinaryData(), nullptr);
    EXPECT_FALSE (state.getChild (0).hasProperty ("bVariationsAffectThisModule"));
    EXPECT_EQ (LinesWith ("call ForVariations get").size(), 2);

    // Switched off: the left module keeps its state and hears nothing; the
    // right one is restored between the two loading calls.
    SetStateByte (*left, 5);
    SetStateByte (*right, 6);
    left->variationsAffectThisModule = false;
    EngineTestSupport::Logger().Clear();
    ASSERT_TRUE (rack.variations().LoadVariation (0));
    EXPECT_EQ (StateByte (*left), 5);
    EXPECT_EQ (StateByte (*right), 2);
    EXPECT_EQ (Calls(), (juce::StringArray { "call SetVariationLoadingStatus true", "call ForVariations set 2",
                                             "call SetVariationLoadingStatus false", "call OnVariationListChanged",
                                             "call OnVariationListChanged" }));
    EXPECT_FALSE (rack.cabinet.loadingVariation);

    // The right module leaves and a new one comes: the load still answers
    // true, restores the left one and leaves the new one as it is.
    left->variationsAffectThisModule = true;
    cabinet->RemoveModule (right, true, false);
    auto* added = rack.Place (cabinet, 800);
    SetStateByte (*added, 42);
    SetStateByte (*left, 7);
    ASSERT_TRUE (rack.variations().LoadVariation (0));
    EXPECT_EQ (StateByte (*left), 1);
    EXPECT_EQ (StateByte (*added), 42);
}

// Deleting the current variation loads the one before it, unless that is
// the first, which only becomes current; undoing the save of a current
// variation loads the one that becomes current.
TEST (PresetRack, RemovingTheCurrentVariationLoadsItsNeighbourByTheRules)
{
    PresetRack rack;
    auto* module = rack.Place (rack.cabinet.AddCabinet (-1, false), 0);
    auto& variations = rack.variations();
    for (int i = 1; i <= 4; ++i)
    {
        SetStateByte (*module, i);
        ASSERT_TRUE (variations.SaveVariation ("V" + juce::String (i)));
    }

    ASSERT_TRUE (variations.LoadVariation (3));
    SetStateByte (*module, 9);
    ASSERT_TRUE (variations.DeleteVariation (3, true));
    EXPECT_EQ (variations.GetCurrentIndex(), 2);
    EXPECT_EQ (StateByte (*module), 3) << "the new current variation is loaded";

    ASSERT_TRUE (variations.LoadVariation (1));
    SetStateByte (*module, 9);
    ASSERT_TRUE (variations.DeleteVariation (1, true));
    EXPECT_EQ (variations.GetCurrentIndex(), 0);
    EXPECT_EQ (StateByte (*module), 9) << "the first only becomes current";

    // "V1", "V3" left; a new one saved is current, and undoing it loads "V3".
    SetStateByte (*module, 5);
    rack.cabinet.GetUndoManager().beginNewTransaction();
    ASSERT_TRUE (variations.SaveVariation ("V5"));
    ASSERT_EQ (variations.GetCurrentIndex(), 2);
    SetStateByte (*module, 9);
    ASSERT_TRUE (rack.cabinet.GetUndoManager().undo());
    EXPECT_EQ (variations.GetCurrentIndex(), 1);
    EXPECT_EQ (StateByte (*module), 3);
    SetStateByte (*module, 9);
    ASSERT_TRUE (rack.cabinet.GetUndoManager().redo());
    EXPECT_EQ (variations.GetNumberOfVariations(), 3);
    EXPECT_EQ (StateByte (*module), 5) << "redo inserts it again and loads it";

    // Undoing the removal of a current variation brings it back loaded.
    ASSERT_TRUE (rack.cabinet.GetUndoManager().undo());
    SetStateByte (*module, 9);
    ASSERT_TRUE (rack.cabinet.GetUndoManager().undo());
    EXPECT_EQ (variations.GetVariationName (1), "V2");
    EXPECT_EQ (StateByte (*module), 2);
}

// Module presets through the module menu: "Save As..." asks, the answer
// writes the file, the name appears in the submenu for every module of the
// package, and choosing it is one "Load Module Preset" step.
TEST (PresetRack, ModulePresetsThroughTheModuleMenu)
{
    PresetRack rack;
    auto* cabinet = rack.cabinet.AddCabinet (-1, false);
    auto* module = rack.Place (cabinet, 0);
    auto* other = rack.Place (cabinet, 400);
    const auto package = module->GetPackageName();
    ASSERT_EQ (package, "fixtures");

    module->HandleContextMenuChoice (Module::menuSavePreset, {});
    ASSERT_EQ (rack.dialogs.asked.size(), 1);
    EXPECT_EQ (rack.dialogs.asked[0], "save_module_preset|Save Module Preset|Choose a name for this module preset.|"
                                          + module->GetModuleIDText() + "|Save");
    SetStateByte (*module, 33);
    rack.cabinet.TextInputAnswered ("save_module_preset", "My.Lead", module->GetModuleIDText());
    EXPECT_TRUE (rack.dialogs.shown.isEmpty());
    const auto file = juce::File (rack.db.GetUserPresetFolder()).getChildFile ("__Module_Presets__/fixtures/My.Lead.modpreset");
    ASSERT_TRUE (file.existsAsFile());
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    const auto tree = juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
    EXPECT_EQ (tree.getType().toString(), "module preset");
    ASSERT_NE (tree["ModuleStateData"].getBinaryData(), nullptr);
    EXPECT_EQ ((int) (*tree["ModuleStateData"].getBinaryData())[0], 33);
    EXPECT_TRUE (tree.hasProperty ("bVariationsAffectThisModule"));

    EXPECT_EQ (rack.db.GetModulePresets ("fixtures"), juce::StringArray ("My.Lead"));
    EXPECT_TRUE (rack.db.GetModulePresets ("org.other").isEmpty());

    // The other module of the package lists it and loads it as one step.
    juce::StringArray presets;
    const auto menu = other->BuildContextMenu (presets);
    EXPECT_EQ (presets, juce::StringArray ("My.Lead"));
    bool listed = false;
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        listed = listed || (it.getItem().itemID == Module::menuFirstPreset && it.getItem().text == "My.Lead");
    EXPECT_TRUE (listed);
    SetStateByte (*other, 1);
    other->HandleContextMenuChoice (Module::menuFirstPreset, presets);
    EXPECT_EQ (StateByte (*other), 33);
    EXPECT_EQ (rack.cabinet.GetUndoManager().getUndoDescription(), "Load Module Preset");
    EXPECT_FALSE (other->isLoadingModulePreset);
    ASSERT_TRUE (rack.cabinet.GetUndoManager().undo());
    EXPECT_EQ (StateByte (*other), 1);

    // "Manage..." shows the first preset, or the package folder.
    juce::Array<juce::File> revealed;
    rack.db.revealFile = [&revealed] (const juce::File& f) { revealed.add (f); };
    other->HandleContextMenuChoice (Module::menuManagePresets, presets);
    rack.db.RevealModulePresets ("org.empty");
    ASSERT_EQ (revealed.size(), 2);
    EXPECT_EQ (revealed[0], file);
    EXPECT_EQ (revealed[1], rack.db.GetModulePresetFolder().getChildFile ("org.empty"));
}

// A name that would leave the folder, or a folder that takes no file, gives
// false: the rack says so through its dialog host and the old preset stays.
TEST (PresetRack, AModulePresetThatCannotBeSavedIsSaidSo)
{
    PresetRack rack;
    auto* module = rack.Place (rack.cabinet.AddCabinet (-1, false), 0);
    SetStateByte (*module, 8);
    ASSERT_TRUE (rack.db.SaveModulePreset (*module, "Keep"));
    const auto folder = rack.db.GetModulePresetFolder().getChildFile ("fixtures");
    juce::MemoryBlock before;
    folder.getChildFile ("Keep.modpreset").loadFileAsData (before);

    for (auto* name : { "../Escape", "a/b", ".." })
    {
        rack.cabinet.TextInputAnswered ("save_module_preset", name, module->GetModuleIDText());
        EXPECT_FALSE (rack.db.SaveModulePreset (*module, name)) << name;
    }
    EXPECT_EQ (rack.dialogs.shown.size(), 3);
    EXPECT_FALSE (rack.db.GetModulePresetFolder().getChildFile ("Escape.modpreset").exists());

    SetStateByte (*module, 9);
    const bool locked = geteuid() == 0
        ? std::system (("chattr +i \"" + folder.getFullPathName() + "\" 2>/dev/null").toRawUTF8()) == 0
        : folder.setReadOnly (true, false);
    if (! locked)
        GTEST_SKIP() << "the folder cannot be locked here";
    rack.cabinet.TextInputAnswered ("save_module_preset", "Keep", module->GetModuleIDText());
    const bool saved = rack.db.SaveModulePreset (*module, "Keep");
    if (geteuid() == 0)
        std::system (("chattr -i \"" + folder.getFullPathName() + "\" 2>/dev/null").toRawUTF8());
    else
        folder.setReadOnly (false, false);
    EXPECT_FALSE (saved);
    ASSERT_EQ (rack.dialogs.shown.size(), 4);
    EXPECT_TRUE (rack.dialogs.shown[3].startsWith ("module_preset_failed|Save Module Preset|"));
    juce::MemoryBlock after;
    folder.getChildFile ("Keep.modpreset").loadFileAsData (after);
    EXPECT_EQ (before, after);
}
