#include "JavaModuleTestSupport.h"
#include "runtime/rack/Cabinet.h"

using namespace JavaModuleTests;

namespace
{
// The rack's cabinets with Java modules loaded from one fixture's file, and a
// catalog that names that file.
struct CatalogJavaRack : Rack
{
    CatalogJavaRack()
    {
        file = WriteModuleFile (record, "RecordingModule");
        auto probe = Load (file);
        product = { "recorder-1", "Recorder", probe->GetClassName (false), file.getFullPathName() };
        Remove (probe);
        catalog.AddProduct (product);
        cabinet.SetCatalog (&catalog);
    }
    ~CatalogJavaRack()
    {
        cabinet.ClearRack (false);
        cabinet.SetCatalog (nullptr);
    }

    JavaModule* Place (Cabinet* target, int x) { return Rack::Place (file, target, x); }

    juce::uint32 IdOf (Module* module) const { return module->OmbrixComponent::componentID; }

    juce::File file;
    TRackProduct product;
    TableRackCatalog catalog;
};
}

// Adding a catalog module is one step named after the product; the module is
// selected alone, and undo and redo bring back the same id each time. A redo
// whose product has left the catalog fails and the history goes.
TEST (RackJavaModules, AddingFromTheCatalog)
{
    CatalogJavaRack rack;
    auto& undo = rack.cabinet.GetUndoManager();
    auto* first = rack.cabinet.AddCabinet (-1, false);
    auto* target = rack.cabinet.AddCabinet (-1, false);
    auto* other = rack.Place (first, 0);
    rack.cabinet.SelectModule (rack.IdOf (other), true, true);

    ASSERT_TRUE (rack.cabinet.AddModuleWithUndo (rack.product, target->GetCabinetID(), true));
    ASSERT_EQ (target->GetNumModules(), 1);
    auto* added = target->GetModule (0);
    const auto id = added->GetModuleIDText();
    EXPECT_EQ (rack.cabinet.selectedModules, juce::Array<juce::uint32> { rack.IdOf (added) });
    EXPECT_FALSE (other->IsSelected());
    EXPECT_EQ (rack.cabinet.GetSelectedCabinet(), target);
    EXPECT_EQ (undo.getUndoDescription(), "Add Recorder");

    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE (undo.undo());
        EXPECT_EQ (target->GetNumModules(), 0);
        EXPECT_EQ (rack.cabinet.FindModuleByID (id), nullptr);
        ASSERT_TRUE (undo.redo());
        auto* again = rack.cabinet.FindModuleByID (id);
        ASSERT_NE (again, nullptr) << round;
        EXPECT_EQ (again->GetCurrentCabinet(), target);
    }

    ASSERT_TRUE (undo.undo());
    rack.catalog.RemoveProduct (rack.product.productID);
    undo.redo();
    EXPECT_FALSE (undo.canRedo());
    EXPECT_FALSE (undo.canUndo());
    EXPECT_EQ (target->GetNumModules(), 0);

    // A product the catalog does not know adds nothing and keeps the selection.
    rack.cabinet.SelectModule (rack.IdOf (other), true, true);
    EXPECT_FALSE (rack.cabinet.AddModuleWithUndo (rack.product, target->GetCabinetID(), true));
    EXPECT_EQ (target->GetNumModules(), 0);
    EXPECT_EQ (rack.cabinet.selectedModules, juce::Array<juce::uint32> { rack.IdOf (other) });
}

// The module menu's "Duplicate" on the rack: copies of the selected modules
// right of the cabinet's last module, in the sources' x order, as one step;
// undo takes both copies away. A selection of gone modules copies nothing.
TEST (RackJavaModules, DuplicatingTheSelection)
{
    CatalogJavaRack rack;
    auto& undo = rack.cabinet.GetUndoManager();
    auto* cabinet = rack.cabinet.AddCabinet (-1, false);
    auto* right = rack.Place (cabinet, 300);
    auto* left = rack.Place (cabinet, 0);
    auto* last = rack.Place (cabinet, 700);
    rack.cabinet.SelectModule (rack.IdOf (right), true, true);
    rack.cabinet.SelectModule (rack.IdOf (left), true, false);
    // Each source has a state of its own, which its copy takes.
    auto setState = [] (Module* module, char byte)
    {
        juce::ValueTree state ("stateInfo");
        state.setProperty ("ModuleStateData", juce::MemoryBlock (&byte, 1), nullptr);
        module->RestoreState (state);
    };
    auto stateOf = [] (Module* module)
    {
        juce::ValueTree state ("stateInfo");
        module->SaveState (state);
        auto* data = state["ModuleStateData"].getBinaryData();
        return data != nullptr ? data->toBase64Encoding() : juce::String();
    };
    setState (left, 7);
    setState (right, 9);
    undo.clearUndoHistory();

    left->HandleContextMenuChoice (Module::menuDuplicate, {});
    ASSERT_EQ (cabinet->GetNumModules(), 5);
    auto* copyOfLeft = cabinet->GetModule (3);
    auto* copyOfRight = cabinet->GetModule (4);
    EXPECT_EQ (copyOfLeft->getX(), last->getRight() + 1);
    EXPECT_EQ (copyOfRight->getX(), copyOfLeft->getRight() + 1);
    EXPECT_NE (copyOfLeft->GetModuleIDText(), left->GetModuleIDText());
    EXPECT_EQ (stateOf (copyOfLeft), stateOf (left));
    EXPECT_EQ (stateOf (copyOfRight), stateOf (right));
    EXPECT_NE (stateOf (left), stateOf (right));
    EXPECT_EQ (undo.getUndoDescription(), "Duplicate Modules");

    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (cabinet->GetNumModules(), 3);
    EXPECT_FALSE (undo.canUndo());

    // One selected module: the copy comes back and the step has its own name.
    // It carries the state the module's Java code keeps, not its class's
    // first state.
    auto* env = EngineTestSupport::Engine().GetJNIEnv();
    const auto stateField = [env] (JavaModule& module)
    {
        jclass cls = env->GetObjectClass (module.GetJavaObject());
        jfieldID field = env->GetFieldID (cls, "state", "[B");
        env->DeleteLocalRef (cls);
        return field;
    };
    jbyteArray changed = env->NewByteArray (2);
    env->SetObjectField (left->GetJavaObject(), stateField (*left), changed);
    env->DeleteLocalRef (changed);
    rack.cabinet.SelectModule (rack.IdOf (left), true, true);
    auto* copy = rack.cabinet.DuplicateSelectedModules (true, left);
    ASSERT_NE (copy, nullptr);
    EXPECT_EQ (undo.getUndoDescription(), "Duplicate Module");
    auto* copied = static_cast<jbyteArray> (env->GetObjectField (dynamic_cast<JavaModule*> (copy)->GetJavaObject(),
                                                                 stateField (*left)));
    EXPECT_EQ (env->GetArrayLength (copied), 2);
    env->DeleteLocalRef (copied);
    EXPECT_EQ (rack.cabinet.selectedModules, juce::Array<juce::uint32> { rack.IdOf (copy) });

    undo.clearUndoHistory();
    rack.cabinet.selectedModules = { 123456789u };
    EXPECT_EQ (rack.cabinet.DuplicateSelectedModules (true, nullptr), nullptr);
    EXPECT_FALSE (undo.canUndo());
}

// Removing a selected cabinet of two modules with undo, then undo: the
// cabinet comes back with its id at its index, selected, with both modules
// and their ids; redo removes them again.
TEST (RackJavaModules, RemovingACabinetOfTwoModules)
{
    CatalogJavaRack rack;
    auto& undo = rack.cabinet.GetUndoManager();
    rack.cabinet.AddCabinet (-1, false);
    auto* removed = rack.cabinet.AddCabinet (-1, false);
    rack.cabinet.AddCabinet (-1, false);
    const auto cabinetID = removed->GetCabinetID();
    const auto a = rack.Place (removed, 0)->GetModuleIDText();
    const auto b = rack.Place (removed, 300)->GetModuleIDText();
    rack.cabinet.SelectCabinet (cabinetID, true, true, true);
    undo.clearUndoHistory();

    undo.beginNewTransaction ("Remove Cabinet");
    rack.cabinet.RemoveCabinet (removed, true, true);
    EXPECT_EQ (rack.cabinet.GetCabinetCount(), 2);
    EXPECT_EQ (rack.cabinet.FindModuleByID (a), nullptr);
    EXPECT_TRUE (rack.cabinet.GetSelectedCabinets().isEmpty());

    ASSERT_TRUE (undo.undo());
    ASSERT_EQ (rack.cabinet.GetCabinetCount(), 3);
    auto* back = rack.cabinet.GetCabinet (1);
    EXPECT_EQ (back->GetCabinetID(), cabinetID);
    EXPECT_EQ (rack.cabinet.GetSelectedCabinets(), juce::Array<juce::uint32> { cabinetID });
    EXPECT_TRUE (back->IsSelected());
    ASSERT_EQ (back->GetNumModules(), 2);
    EXPECT_EQ (back->GetModule (0)->GetModuleIDText(), a);
    EXPECT_EQ (back->GetModule (1)->GetModuleIDText(), b);

    ASSERT_TRUE (undo.redo());
    EXPECT_EQ (rack.cabinet.GetCabinetCount(), 2);
    EXPECT_EQ (rack.cabinet.FindCabinetByID (cabinetID), nullptr);
    EXPECT_EQ (rack.cabinet.FindModuleByID (b), nullptr);
}
