#include "JavaModuleTestSupport.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/MissingModule.h"
#include "runtime/rack/RackUndo.h"

using namespace JavaModuleTests;
using EngineTestSupport::Logger;

namespace
{
// A catalog table that keeps which products a placeholder asked it to
// prepare.
struct PreparingRackCatalog : public TableRackCatalog
{
    void PrepareMissingProduct (const juce::String& productID) override { prepared.add (productID); }
    juce::StringArray prepared;
};

// A rack of real Java modules made from fixture module files, with a catalog
// that knows the fixtures it is told of.
struct JavaRack
{
    JavaRack()
    {
        EngineTestSupport::Engine();
        rack = std::make_unique<CabinetMgr> (&record);
        rack->SetCatalog (&catalog);
    }
    ~JavaRack()
    {
        rack.reset();
        record.cabinetManager = nullptr;
    }

    // Writes the fixture's module file and enters it in the catalog.
    juce::File Know (const juce::String& fixture)
    {
        const auto file = WriteModuleFile (record, fixture);
        TRackProduct product;
        product.productID = "id-" + fixture;
        product.name = fixture;
        product.fullyQualifiedPackage = "fixtures/" + fixture;
        product.filePath = file.getFullPathName();
        catalog.AddProduct (product);
        return file;
    }

    template <typename Kind = JavaModule>
    JavaModule& Load (Cabinet& cabinet, const juce::File& file, int x)
    {
        auto* module = new Kind (&record, false);
        EXPECT_TRUE (module->LoadFromFile (file.getFullPathName()));
        cabinet.AddModule (module, x, true);
        return *module;
    }

    Cabinet& NewCabinet() { return *rack->AddCabinet (-1, false); }
    juce::UndoManager& Undo() { return rack->GetUndoManager(); }

    const bool messagesReady = (juce::MessageManager::getInstance(), true);
    OmbrixObjects record;
    PreparingRackCatalog catalog;
    std::unique_ptr<CabinetMgr> rack;
};

// A module whose state the rack does not save.
struct UnsavedModule : public JavaModule
{
    using JavaModule::JavaModule;
    bool SavesState() override { return false; }
};

juce::ValueTree ThroughFile (const juce::ValueTree& tree)
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile ("rack.cabinet");
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        tree.writeToStream (out);
    }
    juce::FileInputStream in (file);
    return juce::ValueTree::readFromStream (in);
}

juce::StringArray PropertyNames (const juce::ValueTree& tree)
{
    juce::StringArray names;
    for (int i = 0; i < tree.getNumProperties(); ++i)
        names.add (tree.getPropertyName (i).toString());
    return names;
}

juce::StringArray RackLines()
{
    juce::StringArray found;
    for (auto& line : Logger().GetLines())
        for (auto* prefix : { "Loading Module: ", "Load module success :", "Module ", "Missing module",
                              "FAILED To load module :", "Cabinet::LoadModuleFromPresetTree:" })
            if (line.startsWith (prefix) && (juce::String (prefix) != "Module " || line.contains (" is width ")))
            {
                found.add (line.trimEnd());
                break;
            }
    return found;
}

juce::ValueTree Entry (int index, const juce::String& type, const juce::String& id, int x, int width)
{
    return juce::ValueTree ("module_" + juce::String (index))
        .setProperty ("module-type", type, nullptr).setProperty ("module-id", id, nullptr)
        .setProperty ("module-locationX", x, nullptr).setProperty ("module-width", width, nullptr);
}
}

TEST (CabinetModules, SavedCabinetRoundTripsThroughAFile)
{
    JavaRack rack;
    const auto recording = rack.Know ("RecordingModule");
    const auto wide = rack.Know ("WideModule");
    auto& cabinet = rack.NewCabinet();
    cabinet.autoAlign = true;
    auto& first = rack.Load (cabinet, recording, 0);
    rack.Load<UnsavedModule> (cabinet, recording, 217);
    auto& third = rack.Load (cabinet, wide, 434);
    // Sliding to a new place: the entry holds where it is going.
    cabinet.MoveModuleAnimated (&third, { 500, 0, third.getWidth(), 360 }, true);

    juce::ValueTree node ("cabinet_0");
    cabinet.SaveState (node);
    const auto read = ThroughFile (node);
    ASSERT_EQ (read.getNumChildren(), 2);
    EXPECT_TRUE ((bool) read["auto-align"]);
    const auto entry0 = read.getChild (0), entry2 = read.getChild (1);
    EXPECT_EQ (entry0.getType().toString(), "module_0");
    EXPECT_EQ (entry2.getType().toString(), "module_2");
    EXPECT_EQ (PropertyNames (entry0).joinIntoString (",").upToFirstOccurrenceOf (",ModuleStateData", false, false),
               "module-type,module-id,module-locationX,module-width");
    EXPECT_EQ (entry0["module-type"].toString(), "fixtures/RecordingModule");
    EXPECT_EQ (entry0["module-id"].toString(), first.GetModuleIDText());
    EXPECT_EQ ((int) entry2["module-locationX"], 500);
    EXPECT_EQ ((int) entry2["module-width"], third.getWidth());
    const auto info = entry0.getChildWithName ("missingInfo");
    ASSERT_TRUE (info.isValid());
    EXPECT_EQ (info["packageName"].toString(), "fixtures/RecordingModule");
    EXPECT_EQ ((int) info["width"], 216);
    EXPECT_EQ ((int) info["height"], 360);
    EXPECT_TRUE (entry0.hasProperty ("ModuleStateData"));

    // Loading into a new cabinet restores ids, places, widths and state.
    auto& loaded = rack.NewCabinet();
    // The same ids are in the rack already: the saved ones load in a rack of their own.
    rack.rack->RemoveCabinet (&cabinet, true, false);
    Logger().Clear();
    auto copy = read;
    loaded.RestoreState (copy);
    ASSERT_EQ (loaded.GetNumModules(), 2);
    EXPECT_TRUE (loaded.autoAlign);
    EXPECT_EQ (loaded.GetModule (0)->GetModuleIDText(), entry0["module-id"].toString());
    EXPECT_EQ (loaded.GetModule (1)->GetModuleIDText(), entry2["module-id"].toString());
    EXPECT_EQ (loaded.GetModule (0)->getX(), 0);
    EXPECT_EQ (loaded.GetModule (1)->getX(), 500);
    EXPECT_EQ (loaded.GetModule (1)->getWidth(), (int) entry2["module-width"]);
    const juce::StringArray expected {
        "Loading Module: fixtures/RecordingModule",
        "Load module success :fixtures/RecordingModule ID:" + entry0["module-id"].toString() + " Build=0",
        "Loading Module: fixtures/WideModule",
        "Load module success :fixtures/WideModule ID:" + entry2["module-id"].toString() + " Build=0" };
    EXPECT_EQ (RackLines(), expected);
    EXPECT_EQ (LinesStartingWith (Logger().GetLines(), "call SetStateInformation").size(), 1);
    EXPECT_TRUE (read.isEquivalentTo (ThroughFile (node)));
}

TEST (CabinetModules, WidthMismatchesShiftLaterModulesByTheirSum)
{
    JavaRack rack;
    rack.Know ("RecordingModule");
    auto& cabinet = rack.NewCabinet();
    const juce::String type ("fixtures/RecordingModule");
    juce::ValueTree node ("cabinet_0");
    node.appendChild (Entry (0, type, "00000000000000000000000000000001", 0, 176), nullptr);    // now 216: +40
    node.appendChild (Entry (1, type, "00000000000000000000000000000002", 1000, 226), nullptr); // now 216: -10
    node.appendChild (Entry (2, type, "00000000000000000000000000000003", 2000, 216), nullptr);

    Logger().Clear();
    cabinet.RestoreState (node);
    ASSERT_EQ (cabinet.GetNumModules(), 3);
    EXPECT_EQ (cabinet.GetModule (0)->getX(), 0);
    EXPECT_EQ (cabinet.GetModule (1)->getX(), 1040);
    EXPECT_EQ (cabinet.GetModule (2)->getX(), 2030);
    const auto widthLines = LinesStartingWith (RackLines(), "Module ");
    EXPECT_EQ (widthLines, (juce::StringArray { "Module " + type + " is width 216 but was saved as width 176",
                                                "Module " + type + " is width 216 but was saved as width 226" }));
}

TEST (CabinetModules, IdsAreCheckedAndAnIdMapGivesFreshOnes)
{
    JavaRack rack;
    rack.Know ("RecordingModule");
    auto& cabinet = rack.NewCabinet();
    const juce::String type ("fixtures/RecordingModule");
    juce::ValueTree node ("cabinet_0");
    node.appendChild (Entry (0, type, "00112233445566778899AABBCCDDEEFF", 0, 216), nullptr);  // upper case: itself
    node.appendChild (Entry (1, type, "00112233445566778899aabbccddeeff", 300, 216), nullptr); // repeated
    node.appendChild (Entry (2, type, "", 600, 216), nullptr);                                 // missing
    node.appendChild (Entry (3, type, "xyz", 900, 216), nullptr);                              // malformed
    const auto original = node.createCopy();

    Logger().Clear();
    cabinet.RestoreState (node);
    EXPECT_TRUE (node.isEquivalentTo (original));
    ASSERT_EQ (cabinet.GetNumModules(), 4);
    juce::StringArray ids;
    for (int i = 0; i < 4; ++i)
        ids.addIfNotAlreadyThere (cabinet.GetModule (i)->GetModuleIDText());
    EXPECT_EQ (ids.size(), 4);
    EXPECT_EQ (ids[0], "00112233445566778899aabbccddeeff");
    EXPECT_EQ (LinesStartingWith (Logger().GetLines(), "Cabinet: module").size(), 3);

    // Loading a saved cabinet twice under an id map: fresh ids every time.
    juce::ValueTree saved ("cabinet");
    saved.appendChild (Entry (0, type, "0000000000000000000000000000000a", 0, 216), nullptr);
    juce::StringArray fresh;
    for (int load = 0; load < 2; ++load)
    {
        auto& into = rack.NewCabinet();
        juce::HashMap<juce::String, juce::String> idMap;
        into.LoadModulesFromTree (saved, &idMap, false);
        ASSERT_EQ (into.GetNumModules(), 1);
        const auto id = into.GetModule (0)->GetModuleIDText();
        EXPECT_EQ (idMap["0000000000000000000000000000000a"], id);
        EXPECT_NE (id, "0000000000000000000000000000000a");
        fresh.add (id);
    }
    EXPECT_NE (fresh[0], fresh[1]);
}

TEST (CabinetModules, UnknownClassWithMissingInfoIsKeptAndComesBackWhenKnown)
{
    JavaRack rack;
    auto& source = rack.NewCabinet();
    const auto recording = WriteModuleFile (rack.record, "RecordingModule");
    auto& module = rack.Load (source, recording, 0);
    juce::ValueTree saved ("cabinet_0");
    source.SaveState (saved);
    auto entry = saved.getChild (0);
    entry.setProperty ("module-locationX", 250, nullptr);
    entry.setProperty ("ModuleStateData", juce::MemoryBlock ("\x05\x06\x07\x08\x09", 5), nullptr);
    const auto id = module.GetModuleIDText();
    rack.rack->RemoveCabinet (&source, true, false);

    // The catalog does not know the class: a dark placeholder at its place.
    auto& cabinet = rack.NewCabinet();
    Logger().Clear();
    cabinet.RestoreState (saved);
    ASSERT_EQ (cabinet.GetNumModules(), 1);
    auto* placeholder = dynamic_cast<MissingModule*> (cabinet.GetModule (0));
    ASSERT_NE (placeholder, nullptr);
    EXPECT_EQ (placeholder->getBounds(), juce::Rectangle<int> (250, 0, 216, 360));
    EXPECT_EQ (placeholder->GetModuleIDText(), id);
    const auto lines = RackLines();
    EXPECT_TRUE (lines.contains ("Missing module - but preset has missing info...showing missing module."));
    EXPECT_GT (lines.indexOf ("FAILED To load module :fixtures/RecordingModule ID:" + id),
               lines.indexOf ("Missing module - but preset has missing info...showing missing module."));

    // Saved back whole, state included, under its present place.
    cabinet.MoveModuleTo (placeholder, 300);
    juce::ValueTree again ("cabinet_0");
    cabinet.SaveState (again);
    ASSERT_EQ (again.getNumChildren(), 1);
    auto expected = entry.createCopy();
    expected.setProperty ("module-locationX", 300, nullptr);
    EXPECT_TRUE (again.getChild (0).isEquivalentTo (expected));

    // Once the catalog knows it, the same entry makes the real module.
    rack.Know ("RecordingModule");
    rack.rack->RemoveCabinet (&cabinet, true, false);
    auto& later = rack.NewCabinet();
    Logger().Clear();
    later.RestoreState (again);
    ASSERT_EQ (later.GetNumModules(), 1);
    EXPECT_EQ (dynamic_cast<MissingModule*> (later.GetModule (0)), nullptr);
    EXPECT_EQ (later.GetModule (0)->GetModuleIDText(), id);
    EXPECT_EQ (later.GetModule (0)->getX(), 300);
    EXPECT_TRUE (Logger().GetLines().contains ("call SetStateInformation 5"));
}

// A placeholder, well made or not, asks the catalog to prepare its product
// when the catalog knows the product but has no file of it here.
TEST (CabinetModules, BadMissingInfoAndUnknownEntriesLeaveLaterEntriesLoading)
{
    JavaRack rack;
    rack.Know ("RecordingModule");
    for (const juce::String name : { "Gone", "Huge" })
    {
        TRackProduct notInstalled;
        notInstalled.productID = "id-" + name;
        notInstalled.fullyQualifiedPackage = "com/maker/" + name;
        rack.catalog.AddProduct (notInstalled);
    }
    auto& cabinet = rack.NewCabinet();
    juce::ValueTree node ("cabinet_0");
    auto zero = Entry (0, "com/maker/Gone", "000000000000000000000000000000a1", 0, 100);
    zero.appendChild (juce::ValueTree ("missingInfo").setProperty ("packageName", "com/maker/Gone", nullptr)
                                                      .setProperty ("width", 0, nullptr).setProperty ("height", 360, nullptr),
                      nullptr);
    auto huge = Entry (1, "com/maker/Huge", "000000000000000000000000000000a2", 200, 100);
    huge.appendChild (juce::ValueTree ("missingInfo").setProperty ("packageName", "com/maker/Huge", nullptr)
                                                      .setProperty ("width", 1 << 30, nullptr).setProperty ("height", 360, nullptr),
                      nullptr);
    node.appendChild (zero, nullptr);
    node.appendChild (huge, nullptr);
    node.appendChild (Entry (2, "com/maker/Plain", "000000000000000000000000000000a3", 400, 100), nullptr);
    node.appendChild (Entry (3, "fixtures/RecordingModule", "000000000000000000000000000000a4", 9000, 216), nullptr);

    Logger().Clear();
    cabinet.RestoreState (node);
    ASSERT_EQ (cabinet.GetNumModules(), 2);
    EXPECT_EQ (cabinet.GetModule (0)->getWidth(), MissingModule::maxDisplaySize);
    EXPECT_EQ (cabinet.GetModule (1)->GetModuleIDText(), "000000000000000000000000000000a4");
    const auto lines = RackLines();
    EXPECT_TRUE (lines.contains ("Missing module info was bad -> deleting."));
    EXPECT_TRUE (lines.contains ("Cabinet::LoadModuleFromPresetTree: Could not find module in catalog -> com/maker/Plain"));
    EXPECT_TRUE (lines.contains ("FAILED To load module :com/maker/Plain ID:000000000000000000000000000000a3"));
    // "Plain" is no product the catalog knows, and it has no placeholder.
    EXPECT_EQ (rack.catalog.prepared, juce::StringArray ({ "id-Gone", "id-Huge" }));
}

TEST (CabinetModules, CatalogAdditionUndoesAndRedoesUnderOneId)
{
    JavaRack rack;
    rack.Know ("RecordingModule");
    auto& cabinet = rack.NewCabinet();

    rack.Undo().beginNewTransaction ("Add Module");
    ASSERT_TRUE (rack.Undo().perform (new ModuleAddDelUndo (&rack.record, "fixtures/RecordingModule",
                                                             (int) cabinet.GetCabinetID(), 40)));
    ASSERT_EQ (cabinet.GetNumModules(), 1);
    const auto id = cabinet.GetModule (0)->GetModuleIDText();
    EXPECT_EQ (cabinet.GetModule (0)->getX(), 40);
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE (rack.Undo().undo());
        EXPECT_EQ (cabinet.GetNumModules(), 0);
        ASSERT_TRUE (rack.Undo().redo());
        ASSERT_EQ (cabinet.GetNumModules(), 1);
        EXPECT_EQ (cabinet.GetModule (0)->GetModuleIDText(), id);
    }

    // The product has gone: the redo fails and the history is dropped.
    ASSERT_TRUE (rack.Undo().undo());
    rack.catalog.RemoveProduct ("id-RecordingModule");
    rack.Undo().redo();
    EXPECT_EQ (cabinet.GetNumModules(), 0);
    EXPECT_FALSE (rack.Undo().canUndo());
    EXPECT_FALSE (rack.Undo().canRedo());
}

TEST (CabinetModules, AdditionToACabinetThatHasGoneMakesNoModule)
{
    JavaRack rack;
    rack.Know ("RecordingModule");
    auto& cabinet = rack.NewCabinet();
    const int goneId = (int) cabinet.GetCabinetID();
    rack.rack->RemoveCabinet (&cabinet, true, false);

    rack.Undo().beginNewTransaction ("Add Module");
    EXPECT_FALSE (rack.Undo().perform (new ModuleAddDelUndo (&rack.record, "fixtures/RecordingModule", goneId, 0)));
    EXPECT_TRUE (rack.rack->GetModules().isEmpty());
    EXPECT_FALSE (rack.Undo().canUndo());
}

TEST (CabinetModules, RemovalWithUndoBringsTheModuleBackWithItsState)
{
    JavaRack rack;
    const auto file = rack.Know ("RecordingModule");
    auto& cabinet = rack.NewCabinet();
    auto& module = rack.Load (cabinet, file, 120);
    rack.rack->SelectModule (module.OmbrixComponent::componentID, true, true);
    const auto id = module.GetModuleIDText();

    Logger().Clear();
    rack.Undo().beginNewTransaction ("Remove Module");
    cabinet.RemoveModule (&module, true, true);
    EXPECT_EQ (rack.Undo().getUndoDescription(), "Remove RecordingModule");
    EXPECT_EQ (cabinet.GetNumModules(), 0);
    EXPECT_TRUE (rack.rack->selectedModules.isEmpty());

    ASSERT_TRUE (rack.Undo().undo());
    ASSERT_EQ (cabinet.GetNumModules(), 1);
    EXPECT_EQ (cabinet.GetModule (0)->GetModuleIDText(), id);
    EXPECT_EQ (cabinet.GetModule (0)->getX(), 120);
    EXPECT_TRUE (Logger().GetLines().contains ("call SetStateInformation 3"));

    ASSERT_TRUE (rack.Undo().redo());
    EXPECT_EQ (cabinet.GetNumModules(), 0);
}

TEST (CabinetModules, RemovedCabinetComesBackWithItsModulesIdIndexAndSelection)
{
    JavaRack rack;
    const auto file = rack.Know ("RecordingModule");
    rack.NewCabinet();
    auto& cabinet = rack.NewCabinet();
    rack.NewCabinet();
    auto& a = rack.Load (cabinet, file, 0);
    auto& b = rack.Load (cabinet, file, 300);
    const juce::StringArray ids { a.GetModuleIDText(), b.GetModuleIDText() };
    const auto cabinetId = cabinet.GetCabinetID();
    rack.rack->SelectCabinet (cabinetId, true, true, false);

    rack.Undo().beginNewTransaction ("Remove Cabinet");
    rack.rack->RemoveCabinet (&cabinet, true, true);
    EXPECT_EQ (rack.rack->FindCabinetByID (cabinetId), nullptr);

    ASSERT_TRUE (rack.Undo().undo());
    auto* back = rack.rack->FindCabinetByID (cabinetId);
    ASSERT_NE (back, nullptr);
    EXPECT_EQ (rack.rack->IndexOfCabinet (back), 1);
    EXPECT_TRUE (back->IsSelected());
    EXPECT_EQ (rack.rack->GetSelectedCabinets(), (juce::Array<juce::uint32> { cabinetId }));
    ASSERT_EQ (back->GetNumModules(), 2);
    EXPECT_EQ (back->GetModule (0)->GetModuleIDText(), ids[0]);
    EXPECT_EQ (back->GetModule (1)->GetModuleIDText(), ids[1]);
    EXPECT_EQ (back->GetModule (1)->getX(), 300);

    ASSERT_TRUE (rack.Undo().redo());
    EXPECT_EQ (rack.rack->FindCabinetByID (cabinetId), nullptr);
}

// An entry of the input/output module's class gives the rack's one such
// module its id and state; no second one is made.
TEST (CabinetModules, TheIOModulesEntryRestoresTheOneThere)
{
    JavaRack rack;
    const auto file = rack.Know ("RecordingModule");
    rack.rack->makeIoModule = [&file] (OmbrixObjects* r) -> Module*
    {
        auto* io = new JavaModule (r, false);
        EXPECT_TRUE (io->LoadFromFile (file.getFullPathName()));
        return io;
    };
    rack.rack->CreateSpecialCabinets();
    auto* io = rack.rack->GetIOModule();
    ASSERT_NE (io, nullptr);
    auto& cabinet = rack.NewCabinet();
    const juce::String type ("fixtures/RecordingModule"), id ("0000000000000000000000000000000a");
    juce::ValueTree node ("cabinet_0");
    node.appendChild (Entry (0, type, id, 300, 216), nullptr);

    Logger().Clear();
    cabinet.RestoreState (node);
    EXPECT_EQ (cabinet.GetNumModules(), 0);
    EXPECT_EQ (rack.rack->GetIOModule(), io);
    EXPECT_EQ (io->GetModuleIDText(), id);
    EXPECT_EQ (LinesStartingWith (RackLines(), "Load module success :" + type + " ID:" + id).size(), 1);
}
