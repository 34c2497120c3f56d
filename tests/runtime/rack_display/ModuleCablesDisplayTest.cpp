/*
 * Runs modules on a Bench and checks what ties them to things outside themselves: the cables in
 * their jacks and their references in the resource store. The cable test plugs jacks through a
 * CableMgr lent to the cabinet, sends the menu command to one module, then undoes it and deletes a
 * module. The copy test reads the store's use counts before and after copying a module and
 * compares the differences.
 */
#include "RackBench.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/controls/skins/ResourceManager.h"
#include <gtest/gtest.h>

using namespace RackDisplay;

namespace
{
    // The name is built from kind and x, so two jacks on one module must differ in one of them.
    // The jack is handed over in an OwnedControl; callers never delete the pointer they get back.
    OmbrixJack* AddJack (Module& module, int kind, int x)
    {
        auto* jack = new OmbrixJack (&module, kind);
        // Undo steps find jacks again by name.
        jack->SetName ("jack" + juce::String (kind) + "at" + juce::String (x));
        jack->setBounds (x, 300, 30, 30);
        module.addAndMakeVisible (jack);
        module.AddOmbrixComponent (OwnedControl (jack));
        return jack;
    }
}

// "Disconnect Cables" unplugs the cables of every selected module and of the
// module itself, in one undo step; it is enabled only while a cable is in.
TEST (ModuleCables, DisconnectCablesOfTheSelectionAndTheModule)
{
    Bench bench;
    auto layer = std::make_unique<CableMgr> (&bench.objects);
    bench.cabinet.SetCableMgr (layer.get());
    auto& a = bench.AddModule (20);
    auto& b = bench.AddModule (240);
    auto& c = bench.AddModule (460);
    auto* aOut = AddJack (a, OmbrixJack::audioOutput, 20);
    auto* bIn = AddJack (b, OmbrixJack::audioInput, 20);
    auto* cOut = AddJack (c, OmbrixJack::audioOutput, 20);
    auto* cIn = AddJack (c, OmbrixJack::audioInput, 80);
    // This input is never plugged, so the count of 1 for module a below shows that only connected
    // jacks are counted.
    AddJack (a, OmbrixJack::audioInput, 80);

    juce::StringArray presets;
    // Builds the menu afresh on each call, so the answer reflects the cables plugged at that
    // moment.
    auto disconnectEnabled = [&presets] (Module& module)
    {
        for (auto& entry : EntriesOf (module.BuildContextMenu (presets)))
            if (entry.id == Module::menuDisconnectCables)
                return entry.enabled;
        return false;
    };
    EXPECT_FALSE (disconnectEnabled (a));
    ASSERT_NE (layer->ConnectJacks (aOut, bIn, false), nullptr);
    // This cable joins two jacks of the same module, so it adds 2 to c's count though it is one
    // cable.
    ASSERT_NE (layer->ConnectJacks (cOut, cIn, false), nullptr);
    EXPECT_EQ (a.CountConnectedJacks(), 1);
    EXPECT_EQ (c.CountConnectedJacks(), 2);
    EXPECT_TRUE (disconnectEnabled (a));

    // Only c is selected; the menu is a's.
    bench.rack.SelectModule (c.OmbrixComponent::componentID, true, true);
    a.HandleContextMenuChoice (Module::menuDisconnectCables, presets);
    // Both cables are gone: a's because the menu is its own, c's because c is selected.
    EXPECT_EQ (layer->GetCables().size(), 0);
    EXPECT_EQ (a.CountConnectedJacks() + b.CountConnectedJacks() + c.CountConnectedJacks(), 0);

    auto& undo = bench.cabinet.GetUndoManager();
    EXPECT_EQ (undo.getUndoDescription(), "Disconnect Cables");
    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (layer->GetCables().size(), 2);
    // One undo brought both cables back and nothing is left, so connecting them with false
    // recorded no step.
    EXPECT_FALSE (undo.canUndo());

    // A module that goes takes its cables with it, without undo steps.
    bench.modules.removeObject (&a);
    EXPECT_EQ (layer->GetCables().size(), 1);
    EXPECT_FALSE (undo.canUndo());

    // The modules go while the cabinet still has its cable manager. Then the cabinet drops the
    // pointer, because the layer, declared after the bench, is destroyed before it.
    bench.modules.clear();
    bench.cabinet.SetCableMgr (nullptr);
}

// A copy of a module keeps the resources of the original alive: one more
// store reference on each, so deleting the original leaves them in the store.
TEST (ModuleCopy, CopyHoldsTheResourcesOfTheOriginal)
{
    Bench bench;
    auto* store = ResourceManager::GetInstance();
    juce::Image picture (juce::Image::ARGB, 4, 4, true);
    juce::MemoryOutputStream png;
    juce::PNGImageFormat().writeImageToStream (picture, png);
    // A default juce::Uuid is random, so each run stores its resources under fresh IDs.
    const juce::Uuid imageID;
    store->AddResource (imageID, ResourceKindImageFile, png.getMemoryBlock());

    juce::ValueTree skinTree ("skin");
    const juce::Uuid skinID;
    skinTree.setProperty ("ID", skinID.toString(), nullptr);
    // The skin refers to the image by ID in Sections, background, back.
    juce::ValueTree sections ("Sections"), section ("background"), state ("back");
    state.setProperty ("Type", "image", nullptr);
    state.setProperty ("ID", imageID.toString(), nullptr);
    section.appendChild (state, nullptr);
    sections.appendChild (section, nullptr);
    skinTree.appendChild (sections, nullptr);
    juce::MemoryOutputStream skinBytes;
    skinTree.writeToStream (skinBytes);
    store->AddResource (skinID, ResourceKindSkin, skinBytes.getMemoryBlock());

    auto& original = bench.AddModule();
    original.SetWidth (180);
    original.AddResourceLookupEntry (imageID.toString(), "Panel", "image");
    ASSERT_TRUE (original.skin.LoadFromResource (skinID));
    // Read after the lookup entry and the skin are in place. Both name the image, yet the copy
    // must raise its count by just one.
    const int imageUses = store->GetUseCount (imageID), skinUses = store->GetUseCount (skinID);

    auto* copy = bench.modules.add (new BenchModule (original));
    EXPECT_EQ (store->GetUseCount (imageID), imageUses + 1);
    EXPECT_EQ (store->GetUseCount (skinID), skinUses + 1);
    EXPECT_EQ (copy->getWidth(), 180);
    EXPECT_NE (copy->GetModuleIDText(), original.GetModuleIDText());
    // The entry was added as "Panel", so the search ignores letter case.
    EXPECT_EQ (copy->FindResourceID ("panel", "image"), imageID);
    EXPECT_TRUE (bench.cabinet.GetModules().contains (copy));

    // Saved, the lookup keeps the entries of resources in use only.
    original.AddResourceLookupEntry (juce::Uuid().toString(), "Unused", "image");
    original.AddResourceLookupEntry (juce::Uuid().toString(), "Gone", "audio");
    juce::ValueTree saved ("resourceLookup");
    original.SaveResourceLookupToTree (saved);
    // The two random IDs are not in the store, so their entries are dropped. "Gone" was the only
    // audio entry, so no audio child is written at all.
    ASSERT_EQ (saved.getNumChildren(), 1);
    EXPECT_EQ (saved.getChild (0).getType().toString(), "image");
    EXPECT_EQ (saved.getChild (0).getNumProperties(), 1);
    EXPECT_EQ (saved.getChild (0).getProperty ("Panel").toString(), imageID.toString());

    bench.modules.removeObject (&original);
    EXPECT_NE (store->FindResource (imageID, false), nullptr);
    EXPECT_NE (store->FindResource (skinID, false), nullptr);
}
