// Rack presets of Java modules in a real JVM: the whole rack written to a
// preset file by the preset manager and rebuilt from it, the reader's rules
// for odd and damaged files, and saves that must not lose the old preset.

#include "presetmanager/PresetManagerTestSupport.h"
#include "runtime/rack/BusManager.h"
#include "runtime/rack/Cable.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/OmbrixToolTipManager.h"
#include "runtime/rack/mapping/OmbrixMapping.h"
#include "runtime/controls/panel/OmbrixKnob.h"
#include "platform/ValueTreeReader.h"
#include "web/OmbrixWeb.h"

using namespace PresetManagerTests;

namespace
{
juce::StringArray PropertyNames (const juce::ValueTree& tree)
{
    juce::StringArray names;
    for (int i = 0; i < tree.getNumProperties(); ++i)
        names.add (tree.getPropertyName (i).toString());
    return names;
}

juce::StringArray ChildTypes (const juce::ValueTree& tree)
{
    juce::StringArray types;
    for (const auto& child : tree)
        types.add (child.getType().toString());
    return types;
}

void AddMidiMapping (ControlMappingManager& mappings, OmbrixComponent& control, int controller)
{
    MappingData data;
    data.kind = MappingData::midi;
    data.midiMessage = std::make_unique<juce::MidiMessage> (juce::MidiMessage::controllerEvent (1, controller, 0));
    data.target = ControlTarget::Of (control);
    mappings.AddMapping (data);
}

// Counts the web client's "saved_preset" broadcasts.
struct SavedListener : public juce::ActionListener
{
    SavedListener() { OmbrixWeb::AddRef(); OmbrixWeb::GetInstance()->addActionListener (this); }
    ~SavedListener() override { OmbrixWeb::GetInstance()->removeActionListener (this); OmbrixWeb::Release(); }
    void actionListenerCallback (const juce::String& message) override { count += message == "saved_preset" ? 1 : 0; }
    int count = 0;
};
}

// A rack of cabinets with Java modules in changed states, a cabinet that
// neither saves nor clears (as the design pane's), a bus, two mappings and
// three variations: the file holds what each owner wrote, in order, and a
// load after the rack changed brings every part back while the kept cabinet
// and its module stay as they are.
TEST (PresetFile, TheWholeRackIsSavedAndLoadedBack)
{
    PresetClient client;
    SavedListener saved;
    auto& rack = client.cabinet;
    auto* first = rack.AddCabinet (-1, false);
    auto* kept = rack.AddCabinet (-1, false);
    kept->savesState = false;
    kept->clearedWithRack = false;
    auto* second = rack.AddCabinet (-1, false);
    auto* a = client.Place (first, 0);
    auto* b = client.Place (first, 400);
    auto* k = client.Place (kept, 0);
    auto* c = client.Place (second, 0);
    SetStateByte (*a, 11);
    SetStateByte (*b, 12);
    SetStateByte (*k, 77);
    SetStateByte (*c, 13);
    const auto idA = a->GetModuleIDText(), idB = b->GetModuleIDText(), idC = c->GetModuleIDText();
    rack.GetBusManager()->AddBusWithoutUndo (0, 3, BusInfo { 3, "Drums", 0xff336699, 0, 0 });
    AddMidiMapping (*rack.GetControlMappingManager(), *a->FindComponentByName ("cutoff"), 20);
    AddMidiMapping (*rack.GetControlMappingManager(), *c->FindComponentByName ("level"), 21);
    for (auto* name : { "Var 10", "Var 2", "Var 1" })
        ASSERT_TRUE (rack.GetSnapshotManager()->SaveVariation (name));

    auto info = client.UserPreset ("Bass", "Round");
    info.keywords = "deep warm";
    info.presetType = 2;
    ASSERT_TRUE (client.manager.SavePreset (info));
    EXPECT_EQ (info.snapshotNames, (juce::StringArray { "Var 1", "Var 2", "Var 10" }));
    ASSERT_TRUE (PumpUntil ([&] { return saved.count == 1; }));

    const auto tree = ReadTree (juce::File (info.location));
    EXPECT_EQ (tree.getType().toString(), "main");
    EXPECT_EQ (PropertyNames (tree),
               (juce::StringArray { "preset_File_Version", "presetName", "presetType", "optionalKeywords" }));
    EXPECT_EQ ((int) tree["preset_File_Version"], 1);
    EXPECT_EQ (tree["presetName"].toString(), "Round");
    EXPECT_EQ ((int) tree["presetType"], 2);
    EXPECT_EQ (tree["optionalKeywords"].toString(), "deep warm");
    EXPECT_EQ (ChildTypes (tree),
               (juce::StringArray { "busManager", "cabinets", "cables", "controllerMappings", "snapshots" }));
    // Indexes count every cabinet: the kept one (1) is skipped, not reused.
    EXPECT_EQ (ChildTypes (tree.getChildWithName ("cabinets")), (juce::StringArray { "cabinet_0", "cabinet_2" }));
    EXPECT_EQ (tree.getChildWithName ("controllerMappings").getNumChildren(), 2);
    EXPECT_EQ (client.manager.GetLastKeywords(), "deep warm");
    EXPECT_EQ (client.manager.GetLastCategory(), "Bass");
    EXPECT_EQ (client.manager.GetLastPresetType(), 2);

    // The rack changes every way, then the preset comes back.
    SetStateByte (*a, 1);
    SetStateByte (*k, 78);
    rack.AddCabinet (-1, false);
    rack.GetSnapshotManager()->ClearVariations();
    // An automation parameter given after the save is free again.
    rack.GetControlMappingManager()->AddParameterMapping (2, a->FindComponentByName ("level"), "Level");
    ASSERT_EQ (rack.GetControlMappingManager()->GetAssignedIndices(), (juce::Array<int> { 2 }));
    EngineTestSupport::Logger().Clear();
    ASSERT_TRUE (client.manager.LoadPresetFile (info.location, false));
    EXPECT_FALSE (client.manager.IsLoadingPreset());
    EXPECT_TRUE (rack.GetControlMappingManager()->GetAssignedIndices().isEmpty());
    EXPECT_EQ (rack.GetControlMappingManager()->GetAutomationParameterName (2), "3");

    ASSERT_EQ (rack.GetCabinetCount(), 3);
    EXPECT_EQ (rack.GetCabinet (0), kept);
    ASSERT_EQ (kept->GetNumModules(), 1);
    EXPECT_EQ (kept->GetModule (0), k);
    EXPECT_EQ (StateByte (*k), 78);
    auto stateOf = [&rack] (const juce::String& id)
    {
        auto* module = dynamic_cast<JavaModule*> (rack.FindModuleByID (id));
        return module != nullptr ? StateByte (*module) : -1;
    };
    EXPECT_EQ (stateOf (idA), 11);
    EXPECT_EQ (stateOf (idB), 12);
    EXPECT_EQ (stateOf (idC), 13);
    EXPECT_EQ (rack.GetCabinet (1)->GetNumModules(), 2);
    EXPECT_EQ (rack.GetCabinet (2)->GetNumModules(), 1);
    BusInfo bus;
    ASSERT_GE (rack.GetBusManager()->FindBus (0, 3, bus), 0);
    EXPECT_EQ (bus.name, "Drums");
    ASSERT_EQ (rack.GetControlMappingManager()->GetNumMappings(), 2);
    juce::StringArray targets;
    for (int i = 0; i < 2; ++i)
    {
        const auto data = rack.GetControlMappingManager()->GetMappingData (i);
        targets.add (data.target.moduleUuidHex + "/" + data.target.controlName);
    }
    EXPECT_EQ (targets, (juce::StringArray { idA + "/cutoff", idC + "/level" }));
    EXPECT_EQ (rack.GetSnapshotManager()->GetVariationNames(), (juce::StringArray { "Var 10", "Var 2", "Var 1" }));
    EXPECT_FALSE (rack.GetUndoManager().canUndo());

    PresetInfo current;
    client.manager.GetCurrentPresetInfo (current);
    EXPECT_EQ (current.location, info.location);
    EXPECT_EQ (current.name, "Round");
    EXPECT_EQ (current.displayName, "Round");
    EXPECT_EQ (current.keywords, "deep warm");
    EXPECT_EQ (current.presetType, 2);
    EXPECT_FALSE (current.bIsEditedFactoryPreset);
    EXPECT_EQ (LinesWith ("Loading preset with version 1").size(), 1);
    EXPECT_EQ (LinesWith ("Loading preset with name Round").size(), 1);

    // Saved again over itself, the preset is listed once.
    ASSERT_TRUE (client.manager.SavePreset (info));
    client.manager.SetCurrentCategory ("Bass");
    EXPECT_EQ (client.manager.GetNumPresets(), 1);
    EXPECT_EQ (client.manager.GetCategoryCount ("Bass"), 1);
}

// The cables between modules come back with the preset, and modules that a
// file puts in one place are pushed apart, in the file's order.
TEST (PresetFile, CablesComeBackAndModulesDoNotOverlap)
{
    PresetClient client;
    auto& rack = client.cabinet;
    const auto patchFile = WriteModuleFile (client.record, "PatchModule");
    {
        auto probe = client.Load (patchFile);
        client.catalog.AddProduct ({ "patch-1", "Patch", probe->GetClassName (false), patchFile.getFullPathName() });
        client.Remove (probe);
    }
    auto* cabinet = rack.AddCabinet (-1, false);
    auto* from = client.Rack::Place (patchFile, cabinet, 0);
    auto* to = client.Rack::Place (patchFile, cabinet, 400);
    for (auto* module : { from, to })
    {
        ASSERT_EQ (module->GetNumMultiJacks(), 2);
        for (int p = 0; p < 2; ++p)
            module->GetMultiJack (p)->EnsureJackCount (2);
    }
    const auto jackOf = [] (Module& module, const char* name)
    {
        auto* multi = dynamic_cast<OmbrixMultiJack*> (module.FindComponentByName (name));
        return multi != nullptr && multi->GetJack (0) != nullptr ? (int) multi->GetJack (0)->OmbrixComponent::componentID : -1;
    };
    auto& cables = *rack.GetCableMgr();
    ASSERT_NE (cables.CreateCableBetween (jackOf (*from, "out"), jackOf (*to, "in"), false), nullptr);
    const auto ends = [&cables]
    {
        juce::StringArray joined;
        for (auto* cable : cables.GetCables())
            joined.add (cable->GetJack1()->GetModule()->GetModuleIDText() + " " + cable->GetJack1()->GetMultiJack()->name
                        + " > " + cable->GetJack2()->GetModule()->GetModuleIDText() + " " + cable->GetJack2()->GetMultiJack()->name);
        return joined;
    };
    const auto before = ends();
    ASSERT_EQ (before.size(), 1);

    auto info = client.UserPreset ("Patch", "Cabled");
    ASSERT_TRUE (client.manager.SavePreset (info));
    cables.RemoveAllCables();
    ASSERT_TRUE (client.manager.LoadPresetFile (info.location, false));
    EXPECT_EQ (ends(), before);

    // Both modules written at the left edge.
    auto tree = ReadTree (juce::File (info.location));
    auto entry = tree.getChildWithName ("cabinets").getChild (0);
    ASSERT_EQ (entry.getNumChildren(), 2);
    for (auto module : entry)
        module.setProperty ("module-locationX", 0, nullptr);
    ASSERT_TRUE (client.manager.LoadPresetFile (client.WriteTree (tree, "stacked").getFullPathName(), false));
    ASSERT_EQ (rack.GetCabinetCount(), 1);
    auto* loaded = rack.GetCabinet (0);
    ASSERT_EQ (loaded->GetNumModules(), 2);
    auto* left = loaded->GetModule (0);
    auto* right = loaded->GetModule (1);
    if (left->getX() > right->getX())
        std::swap (left, right);
    EXPECT_EQ (left->getX(), 0);
    EXPECT_GE (right->getX(), left->getRight());
}

// An empty rack still writes the four children every preset has, and a
// rack whose last variation went writes no "snapshots" again.
TEST (PresetFile, AnEmptyRackWritesTheFourChildren)
{
    PresetClient client;
    auto info = client.UserPreset ("Empty", "Nothing");
    // The file keeps the preset's own name, whatever the lists show.
    info.displayName = "Nothing at all";
    ASSERT_TRUE (client.manager.SavePreset (info));
    auto tree = ReadTree (juce::File (info.location));
    EXPECT_EQ (tree["presetName"].toString(), "Nothing");
    EXPECT_EQ (ChildTypes (tree), (juce::StringArray { "busManager", "cabinets", "cables", "controllerMappings" }));
    EXPECT_EQ (tree.getChildWithName ("cabinets").getNumChildren(), 0);
    EXPECT_TRUE (info.snapshotNames.isEmpty());

    auto& variations = *client.cabinet.GetSnapshotManager();
    ASSERT_TRUE (variations.SaveVariation ("Only"));
    ASSERT_TRUE (client.manager.SavePreset (info));
    EXPECT_TRUE (ReadTree (juce::File (info.location)).getChildWithName ("snapshots").isValid());
    ASSERT_TRUE (variations.DeleteVariation (0, false));
    ASSERT_TRUE (client.manager.SavePreset (info));
    EXPECT_FALSE (ReadTree (juce::File (info.location)).getChildWithName ("snapshots").isValid());
}

// What a reader accepts: any version, no version, entries of any name in
// file order, names beyond ASCII; without "cabinets" only the header is
// taken; a load replaces the rack's cabinets whatever it held.
TEST (PresetFile, TheReaderTakesWhatTheFormatAllows)
{
    PresetClient client;
    auto& rack = client.cabinet;
    auto* source = client.Place (rack.AddCabinet (-1, false), 0);
    juce::ValueTree moduleEntry;
    {
        juce::ValueTree saved ("cabinet");
        rack.GetCabinet (0)->SaveState (saved);
        moduleEntry = saved.getChild (0).createCopy();
    }
    rack.ClearRack (false);
    ASSERT_TRUE (moduleEntry.isValid());
    juce::ignoreUnused (source);

    const auto entry = [&moduleEntry] (const juce::String& type, bool withModule)
    {
        juce::ValueTree cabinet (type);
        if (withModule)
        {
            auto module = moduleEntry.createCopy();
            module.setProperty ("module-id", juce::Uuid().toString(), nullptr);
            cabinet.appendChild (module, nullptr);
        }
        return cabinet;
    };
    struct Case
    {
        const char* what;
        juce::var version;
        juce::StringArray entries;
        int cabinetsBefore;
        bool withCabinets;
    };
    const Case cases[] = {
        { "version 7", 7, { "cabinet_0" }, 0, true },
        { "no version", juce::var(), { "cabinet_0" }, 0, true },
        { "gaps and any name", 1, { "cabinet_0", "cabinet_5", "leftover" }, 0, true },
        { "two into five", 1, { "cabinet_0", "cabinet_1" }, 5, true },
        { "no cabinets", 1, {}, 2, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        rack.ClearRack (false);
        for (int i = 0; i < c.cabinetsBefore; ++i)
            rack.AddCabinet (-1, false);
        juce::ValueTree main ("main");
        if (! c.version.isVoid())
            main.setProperty ("preset_File_Version", c.version, nullptr);
        main.setProperty ("presetName", juce::String (c.what), nullptr);
        main.setProperty ("presetType", 1, nullptr);
        main.setProperty ("optionalKeywords", "k " + juce::String (c.what), nullptr);
        if (c.withCabinets)
        {
            juce::ValueTree cabinets ("cabinets");
            for (int i = 0; i < c.entries.size(); ++i)
                cabinets.appendChild (entry (c.entries[i], i != 1 || c.entries.size() < 3), nullptr);
            main.appendChild (cabinets, nullptr);
        }
        const auto file = client.WriteTree (main, c.what);
        if (! c.withCabinets)
        {
            ASSERT_TRUE (rack.GetSnapshotManager()->SaveVariation ("Before"));
        }
        const bool loaded = client.manager.LoadPresetFile (file.getFullPathName(), false);
        EXPECT_EQ (loaded, c.withCabinets);
        PresetInfo current;
        client.manager.GetCurrentPresetInfo (current);
        EXPECT_EQ (current.name, c.what);
        EXPECT_EQ (current.keywords, "k " + juce::String (c.what));
        EXPECT_EQ (client.manager.GetLastPresetType(), 1);
        if (! c.withCabinets)
        {
            // The header is taken and the variations go; the rack stays.
            EXPECT_EQ (rack.GetCabinetCount(), 2);
            EXPECT_EQ (rack.GetSnapshotManager()->GetNumberOfVariations(), 0);
            EXPECT_FALSE (rack.GetUndoManager().canUndo());
            continue;
        }
        ASSERT_EQ (rack.GetCabinetCount(), c.entries.size());
        EXPECT_EQ (current.location, file.getFullPathName());
        // The middle one of three entries was written without a module: the
        // order is the file's.
        for (int i = 0; i < c.entries.size(); ++i)
            EXPECT_EQ (rack.GetCabinet (i)->GetNumModules(), (i != 1 || c.entries.size() < 3) ? 1 : 0) << i;
    }

    // A name beyond ASCII goes through the file as it is; an empty name
    // loads as the empty text and logs no name line.
    rack.ClearRack (false);
    auto info = client.UserPreset ("Welt", juce::CharPointer_UTF8 ("P\xc3\xa2te \xe2\x80\x93 \xe9\x9f\xb3"));
    info.keywords = juce::CharPointer_UTF8 ("s\xc3\xbc\xc3\x9f");
    ASSERT_TRUE (client.manager.SavePreset (info));
    ASSERT_TRUE (client.manager.LoadPresetFile (info.location, false));
    PresetInfo current;
    client.manager.GetCurrentPresetInfo (current);
    EXPECT_EQ (current.name, info.name);
    EXPECT_EQ (current.keywords, info.keywords);

    juce::ValueTree unnamed ("main");
    unnamed.appendChild (juce::ValueTree ("cabinets"), nullptr);
    EngineTestSupport::Logger().Clear();
    ASSERT_TRUE (client.manager.LoadPresetFile (client.WriteTree (unnamed, "unnamed").getFullPathName(), false));
    client.manager.GetCurrentPresetInfo (current);
    EXPECT_TRUE (current.name.isEmpty());
    EXPECT_TRUE (current.displayName.isEmpty());
    EXPECT_TRUE (LinesWith ("Loading preset with name").isEmpty());
    EXPECT_TRUE (LinesWith ("Loading preset with version").isEmpty());
}

// An entry marked as the I/O module's cabinet goes into that cabinet when
// the rack has one, and is skipped with a log line when it has none.
TEST (PresetFile, TheIoModuleCabinetEntryGoesWhereItBelongs)
{
    PresetClient client;
    auto& rack = client.cabinet;
    client.Place (rack.AddCabinet (-1, false), 0);
    juce::ValueTree main ("main");
    juce::ValueTree cabinets ("cabinets");
    juce::ValueTree io ("cabinet_0");
    io.setProperty ("isIoModuleCabinet", true, nullptr);
    rack.GetCabinet (0)->SaveState (io);
    io.getChild (0).setProperty ("module-id", juce::Uuid().toString(), nullptr);
    cabinets.appendChild (io, nullptr);
    cabinets.appendChild (juce::ValueTree ("cabinet_1"), nullptr);
    main.appendChild (cabinets, nullptr);
    const auto file = client.WriteTree (main, "io");

    EngineTestSupport::Logger().Clear();
    ASSERT_TRUE (client.manager.LoadPresetFile (file.getFullPathName(), false));
    EXPECT_EQ (rack.GetCabinetCount(), 1);
    EXPECT_EQ (rack.GetCabinet (0)->GetNumModules(), 0);
    EXPECT_EQ (LinesWith ("LoadPreset: the rack has no I/O module cabinet, skipping cabinet_0").size(), 1);

    rack.ClearRack (false);
    rack.CreateSpecialCabinets();
    ASSERT_NE (rack.specialCabinetID, 0u);
    ASSERT_TRUE (client.manager.LoadPresetFile (file.getFullPathName(), false));
    auto* ioCabinet = rack.FindCabinetByID (rack.specialCabinetID);
    ASSERT_NE (ioCabinet, nullptr);
    EXPECT_EQ (ioCabinet->GetNumModules(), 1);
    // The two special cabinets and the one appended for the plain entry.
    EXPECT_EQ (rack.GetCabinetCount(), 3);
}

namespace
{
// The input/output module's side of a preset load: each hold it is asked
// for, with the rack's cabinet count at that moment.
struct MixingHolder : public Module
{
    explicit MixingHolder (OmbrixObjects* record) : Module (record) {}
    void HoldForPresetLoad (bool hold) override
    {
        auto* rack = CabinetMgr::Of (globals);
        holds.add (juce::String (hold ? "hold " : "release ") + juce::String (rack != nullptr ? rack->GetCabinetCount() : -1));
    }
    juce::StringArray holds;
};

// The perform panel's side: the labels it writes and each state it is
// given back.
struct PanelStandIn : public Module
{
    explicit PanelStandIn (OmbrixObjects* record) : Module (record) {}
    void SaveState (juce::ValueTree& tree) override { tree.setProperty ("labels", "Knob 1 (Cutoff)", nullptr); }
    void RestoreState (juce::ValueTree& tree) override
    {
        restored.add (tree["labels"].toString());
        if (onRestore)
            onRestore();
    }
    juce::StringArray restored;
    std::function<void()> onRestore;
};
}

// Only a rack with a perform panel writes "performanceNames", after the
// mappings; the panel takes its state back from a file that has it, and
// keeps its own when the file has none.
TEST (PresetFile, ThePerformPanelKeepsItsLabelsInThePreset)
{
    PresetClient client;
    auto& rack = client.cabinet;
    PanelStandIn* panel = nullptr;
    rack.makePerformPanelModule = [&panel] (OmbrixObjects* r) -> Module* { return panel = new PanelStandIn (r); };
    rack.CreateSpecialCabinets();
    ASSERT_EQ (rack.GetPerformPanelModule(), panel);

    auto info = client.UserPreset ("Perform", "Labels");
    ASSERT_TRUE (client.manager.SavePreset (info));
    const auto tree = ReadTree (juce::File (info.location));
    EXPECT_EQ (ChildTypes (tree),
               (juce::StringArray { "busManager", "cabinets", "cables", "controllerMappings", "performanceNames" }));
    EXPECT_EQ (tree.getChildWithName ("performanceNames")["labels"].toString(), "Knob 1 (Cutoff)");

    // No value tooltip opens while the preset rebuilds the rack, and they
    // open again once it is done.
    auto& tooltips = *rack.GetToolTipManager();
    juce::Array<bool> suppressedWhileRestoring;
    panel->onRestore = [&] { suppressedWhileRestoring.add (tooltips.IsSuppressed()); };
    ASSERT_TRUE (client.manager.LoadPresetFile (info.location, false));
    EXPECT_EQ (panel->restored, (juce::StringArray { "Knob 1 (Cutoff)" }));
    EXPECT_EQ (suppressedWhileRestoring, (juce::Array<bool> { true }));
    EXPECT_FALSE (tooltips.IsSuppressed());
    panel->onRestore = nullptr;
    juce::ValueTree plain ("main");
    plain.appendChild (juce::ValueTree ("cabinets"), nullptr);
    ASSERT_TRUE (client.manager.LoadPresetFile (client.WriteTree (plain, "plain").getFullPathName(), false));
    EXPECT_EQ (panel->restored.size(), 1);
}

// The panel takes its state back while the preset still loads: a perform
// control it moves then drives no mapped control, with a synchronous and
// with an asynchronous finish; once the load is over it drives it again.
TEST (PresetFile, PerformControlsMoveNothingWhileThePresetLoads)
{
    PresetClient client;
    auto& rack = client.cabinet;
    PanelStandIn* panel = nullptr;
    rack.makePerformPanelModule = [&panel] (OmbrixObjects* r) -> Module* { return panel = new PanelStandIn (r); };
    rack.CreateSpecialCabinets();
    ASSERT_NE (panel, nullptr);
    auto* module = client.Place (rack.AddCabinet (-1, false), 0);
    auto* mappings = rack.GetControlMappingManager();
    MappingData data;
    data.kind = MappingData::perform;
    data.perfControllerName = "Knob 1";
    data.target = ControlTarget::Of (*module->FindComponentByName ("cutoff"));
    mappings->AddMapping (data);
    auto info = client.UserPreset ("Perform", "Moves");
    ASSERT_TRUE (client.manager.SavePreset (info));

    PresetHostState host;
    client.manager.hostState = &host;
    juce::Array<bool> taken;
    panel->onRestore = [&] { taken.add (rack.GetControlMappingManager()->PerformControlChanged ("Knob 1", 0.9)); };
    for (const bool finishAsync : { false, true })
    {
        taken.clear();
        ASSERT_TRUE (client.manager.LoadPresetFile (info.location, finishAsync));
        ASSERT_EQ (mappings->GetNumMappings(), 1);
        EXPECT_EQ (taken, (juce::Array<bool> { false })) << finishAsync;
        EXPECT_EQ (mappings->PerformControlChanged ("Knob 1", 0.9), ! finishAsync);
        ASSERT_TRUE (PumpUntil ([&] { return ! client.manager.IsLoadingPreset(); }));
        EXPECT_TRUE (mappings->PerformControlChanged ("Knob 1", 0.9)) << finishAsync;
    }
}

// The input/output module holds its mixing while the rack clears, and again
// from then until the preset has rebuilt the rack; that release is posted.
// A file without cabinets asks for no hold.
TEST (PresetFile, TheIoModuleMixesNothingWhileThePresetRebuildsTheRack)
{
    PresetClient client;
    auto& rack = client.cabinet;
    MixingHolder* io = nullptr;
    rack.makeIoModule = [&io] (OmbrixObjects* r) -> Module* { return io = new MixingHolder (r); };
    rack.CreateSpecialCabinets();
    ASSERT_NE (io, nullptr);
    ASSERT_EQ (rack.GetIOModule(), io);
    ASSERT_EQ (rack.GetCabinetCount(), 2);

    juce::ValueTree main ("main");
    juce::ValueTree cabinets ("cabinets");
    cabinets.appendChild (juce::ValueTree ("cabinet_0"), nullptr);
    main.appendChild (cabinets, nullptr);
    ASSERT_TRUE (client.manager.LoadPresetFile (client.WriteTree (main, "held").getFullPathName(), false));
    EXPECT_EQ (io->holds, (juce::StringArray { "hold 2", "release 2", "hold 2" }));
    ASSERT_TRUE (PumpUntil ([&] { return io->holds.size() == 4; }));
    EXPECT_EQ (io->holds[3], "release 3");

    io->holds.clear();
    EXPECT_FALSE (client.manager.LoadPresetFile (client.WriteTree (juce::ValueTree ("main"), "bare").getFullPathName(), false));
    EXPECT_TRUE (io->holds.isEmpty()) << io->holds.joinIntoString (", ");

    // Saved, the I/O module's cabinet is marked as such, first, and no
    // other cabinet is.
    auto info = client.UserPreset ("Io", "Marked");
    ASSERT_TRUE (client.manager.SavePreset (info));
    const auto cabinetEntries = ReadTree (juce::File (info.location)).getChildWithName ("cabinets");
    ASSERT_EQ (ChildTypes (cabinetEntries), (juce::StringArray { "cabinet_0", "cabinet_2" }));
    EXPECT_EQ (cabinetEntries.getChild (0).getPropertyName (0).toString(), "isIoModuleCabinet");
    EXPECT_TRUE ((bool) cabinetEntries.getChild (0)["isIoModuleCabinet"]);
    EXPECT_FALSE (cabinetEntries.getChild (1).hasProperty ("isIoModuleCabinet"));
}

// Files that are no preset fail to load and leave the rack as it was, and
// the rack still loads a good preset afterwards.
TEST (PresetFile, DamagedFilesFailAndTheRackStaysUsable)
{
    PresetClient client;
    auto& rack = client.cabinet;
    auto* module = client.Place (rack.AddCabinet (-1, false), 0);
    SetStateByte (*module, 5);
    auto info = client.UserPreset ("Good", "Good");
    ASSERT_TRUE (client.manager.SavePreset (info));
    juce::MemoryBlock good;
    juce::File (info.location).loadFileAsData (good);
    ASSERT_GT (good.getSize(), 40u);

    juce::MemoryBlock huge;
    {
        // A root with a property count far beyond the bytes that follow.
        juce::MemoryOutputStream out (huge, false);
        out.write ("main", 5);
        out.writeCompressedInt (0x7ffffff0);
    }
    const struct { const char* what; juce::MemoryBlock bytes; } cases[] = {
        { "empty", {} },
        { "truncated", juce::MemoryBlock (good.getData(), good.getSize() / 2) },
        { "foreign", juce::MemoryBlock ("<?xml version=\"1.0\"?><main/>", 28) },
        { "huge count", huge },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = client.folder.getChildFile (juce::String (c.what) + ".ombrixpreset");
        ASSERT_TRUE (file.replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        // Writing no bytes removes the file: an empty one is made.
        ASSERT_TRUE (file.create());
        rack.SelectModule (module->OmbrixComponent::componentID, true, true);
        EXPECT_FALSE (client.manager.LoadPresetFile (file.getFullPathName(), false));
        EXPECT_FALSE (client.manager.IsLoadingPreset());
        ASSERT_EQ (rack.GetCabinetCount(), 1);
        EXPECT_EQ (rack.GetCabinet (0)->GetModule (0), module);
        // A file that opened clears the selection, whatever it held.
        EXPECT_FALSE (rack.IsModuleSelected (module->OmbrixComponent::componentID));
    }
    // One that does not open changes nothing.
    rack.SelectModule (module->OmbrixComponent::componentID, true, true);
    EXPECT_FALSE (client.manager.LoadPresetFile (client.folder.getChildFile ("missing.ombrixpreset").getFullPathName(), false));
    EXPECT_TRUE (rack.IsModuleSelected (module->OmbrixComponent::componentID));

    SetStateByte (*module, 6);
    ASSERT_TRUE (client.manager.LoadPresetFile (info.location, false));
    ASSERT_EQ (rack.GetCabinetCount(), 1);
    auto* loaded = dynamic_cast<JavaModule*> (rack.GetCabinet (0)->GetModule (0));
    ASSERT_NE (loaded, nullptr);
    EXPECT_EQ (StateByte (*loaded), 5);
}

// A save that cannot write keeps the old file and its entry and broadcasts
// nothing; names differing in case are two presets; a factory location is
// replaced in place; a load waiting for its finish refuses another.
TEST (PresetFile, SavesNeverLoseTheOldPreset)
{
    PresetClient client;
    SavedListener saved;
    client.Place (client.cabinet.AddCabinet (-1, false), 0);
    auto info = client.UserPreset ("Pads", "Pad");
    ASSERT_TRUE (client.manager.SavePreset (info));
    ASSERT_TRUE (PumpUntil ([&] { return saved.count == 1; }));
    juce::MemoryBlock before;
    juce::File (info.location).loadFileAsData (before);

    const auto folder = juce::File (info.location).getParentDirectory();
    if (LockFolder (folder, true))
    {
        client.cabinet.AddCabinet (-1, false);
        const bool written = client.manager.SavePreset (info);
        LockFolder (folder, false);
        EXPECT_FALSE (written);
        juce::MemoryBlock after;
        juce::File (info.location).loadFileAsData (after);
        EXPECT_EQ (after, before);
        PresetInfo entry;
        EXPECT_TRUE (client.manager.GetDatabase()->FindPresetByID (info.presetID, entry));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
        EXPECT_EQ (saved.count, 1);
    }

    // A save clears the mark of a changed rack.
    {
        PresetHostState marked;
        marked.presetModified = true;
        client.manager.hostState = &marked;
        ASSERT_TRUE (client.manager.SavePreset (info));
        EXPECT_FALSE (marked.presetModified);
        client.manager.hostState = nullptr;
    }

    // "pad" beside "Pad".
    auto lower = client.UserPreset ("Pads", "pad");
    ASSERT_TRUE (client.manager.SavePreset (lower));
    EXPECT_TRUE (juce::File (info.location).existsAsFile());
    EXPECT_TRUE (juce::File (lower.location).existsAsFile());
    client.manager.SetCurrentCategory ("Pads");
    EXPECT_EQ (client.manager.GetNumPresets(), 2);
    EXPECT_EQ (client.manager.FindPresetIndexByLocation (info.location) != client.manager.FindPresetIndexByLocation (lower.location), true);

    // Over a factory preset: the file is replaced, its entry stays.
    const auto factoryFile = PresetDBTests::WritePreset (PresetDBTests::FactoryRoot(), "Factory", "Keys", "Grand");
    PresetDBTests::RunScanner (*client.manager.GetDatabase());
    client.manager.UpdatePresetList (PresetManager::allCollectionsName);
    client.manager.SetCurrentCategory ("Keys");
    ASSERT_EQ (client.manager.GetNumPresets(), 1);
    PresetInfo factory;
    client.manager.GetPresetInfo (0, factory);
    ASSERT_EQ (factory.location, factoryFile.getFullPathName());
    const auto sizeBefore = factoryFile.getSize();
    ASSERT_TRUE (client.manager.SavePreset (factory));
    EXPECT_NE (factoryFile.getSize(), sizeBefore);
    PresetInfo stillThere;
    EXPECT_TRUE (client.manager.GetDatabase()->FindPresetByID (factory.presetID, stillThere));

    // A load that finishes later (with a host) refuses a second one meanwhile.
    PresetHostState host;
    host.presetModified = true;
    client.manager.hostState = &host;
    ASSERT_TRUE (client.manager.LoadPresetFile (info.location, true));
    EXPECT_TRUE (client.manager.IsLoadingPreset());
    EngineTestSupport::Logger().Clear();
    EXPECT_FALSE (client.manager.LoadPresetFile (lower.location, true));
    EXPECT_TRUE (LinesWith ("Loading preset file").isEmpty());
    EXPECT_FALSE (host.presetModified);
    // A change the rebuild queued before the finish is no change of the
    // author's: the finish clears the mark again and tells its listeners.
    host.presetModified = true;
    int changes = 0;
    struct Changes : juce::ChangeListener
    {
        explicit Changes (int& n) : count (n) {}
        void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
        int& count;
    } changeListener (changes);
    client.manager.dispatchPendingMessages();
    client.manager.addChangeListener (&changeListener);
    ASSERT_TRUE (PumpUntil ([&] { return ! client.manager.IsLoadingPreset(); }));
    EXPECT_FALSE (host.presetModified);
    EXPECT_TRUE (PumpUntil ([&] { return changes > 0; }));
    client.manager.removeChangeListener (&changeListener);
    EXPECT_TRUE (client.manager.LoadPresetFile (lower.location, false));
    client.manager.hostState = nullptr;

    // A user copy of a factory preset is marked as edited after a load.
    const auto userCopy = PresetDBTests::UserRoot().getChildFile ("Factory/Keys/Grand.ombrixpreset");
    userCopy.getParentDirectory().createDirectory();
    ASSERT_TRUE (factoryFile.copyFileTo (userCopy));
    ASSERT_TRUE (client.manager.LoadPresetFile (userCopy.getFullPathName(), false));
    PresetInfo current;
    client.manager.GetCurrentPresetInfo (current);
    EXPECT_TRUE (current.bIsEditedFactoryPreset);
    ASSERT_TRUE (client.manager.LoadPresetFile (factoryFile.getFullPathName(), false));
    client.manager.GetCurrentPresetInfo (current);
    EXPECT_FALSE (current.bIsEditedFactoryPreset);
}

namespace
{
class PresetFileResourceTeardown : public ::testing::Environment
{
public:
    void TearDown() override { ResourceManager::DeleteInstance(); }
};
[[maybe_unused]] auto* const presetFileResourceTeardown = ::testing::AddGlobalTestEnvironment (new PresetFileResourceTeardown());
}
