#pragma once

#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/ModuleRackServices.h"
#include "runtime/engine/OmbrixObjects.h"
#include "NoModulePresets.h"
#include <map>

// A rack of modules in a real window, with doubles for what the rack core,
// the mapping manager, the tooltips and the preset store would do: each does
// what the rack's own operation is documented to do, and records the call.
namespace RackDisplay
{
struct FakeRack : public ModuleRackServices,
                  public NoModulePresets
{
    explicit FakeRack (CabinetMgr& rack) : cabinet (rack) {}

    // Selection as the rack keeps it: optionally everything else first, then
    // the module toggled (a selected one stays when its cabinet is meant).
    void SelectModule (juce::uint32 id, bool selectCabinetWhenSelected, bool deselectOthers) override;
    void BeginModuleDrag (Module& dragged, juce::Point<int>, juce::Point<int>) override { dragStarts.add (&dragged); }
    void MoveDraggedModules (juce::Point<int>) override { ++dragMoves; }
    void FinishModuleDrag (juce::Point<int>) override { ++dragEnds; }
    juce::Component* GetRackComponent() override { return rackComponent; }
    Module* DuplicateSelectedModules (bool forDrag, Module* module) override;
    void RemoveSelectedModules() override { ++removals; }
    void ShowTextInputDialog (const juce::String& dialogID, const juce::String& title, const juce::String& prompt,
                              const juce::var& context, const juce::String& text) override;
    void RemoveMappingsOfModule (Module&, bool withUndo) override { mappingRemovals.add (withUndo); }
    juce::uint32 GetAutomationTargetModule (int index) override;
    void UnassignAutomationParameter (int index) override { unassigned.add (index); }
    void SetTooltipsSuspended (bool suspended) override { tooltipCalls.add (suspended); }
    bool AllowsDraggingFromAnySpot() override { return dragFromAnySpot; }
    juce::String FindProductHelpURL (const juce::String&) override { return {}; }
    // The menu is kept for the test, and the prepared choice is the answer.
    int ShowMenu (const juce::PopupMenu& menu, juce::Rectangle<int> target, juce::Component*) override;

    juce::StringArray GetModulePresets (const juce::String&) override { return presetNames; }
    // Applies the stored state of the preset, when there is one.
    bool LoadModulePresetByName (Module& module, const juce::String& presetName) override;
    void RevealModulePresets (const juce::String& package) override { revealed.add (package); }

    CabinetMgr& cabinet;
    juce::Component* rackComponent = nullptr;
    bool dragFromAnySpot = false;
    Module* duplicate = nullptr;
    int duplications = 0, removals = 0, dragMoves = 0, dragEnds = 0;
    juce::Array<Module*> dragStarts;
    juce::Array<bool> mappingRemovals, tooltipCalls;
    juce::Array<int> unassigned;
    std::map<int, juce::uint32> automationTargets;
    juce::StringArray dialogs, revealed, presetNames;
    std::map<juce::String, juce::ValueTree> presetStates;
    // The menus shown, and the answer to the next one (0: dismissed).
    juce::Array<juce::PopupMenu> menus;
    juce::Array<juce::Rectangle<int>> menuTargets;
    int nextChoice = 0;
};

// A module kind with settable answers for removal and bypass, and a bypass
// that it keeps itself, as the Java-backed module does.
class BenchModule : public Module
{
public:
    using Module::Module;
    bool CanBeRemoved() override { return removable; }
    bool CanBeBypassed() override { return bypassable; }
    bool FillsCabinetWidth() override { return fillsWidth; }
    void SetBypassed (bool shouldBeBypassed, bool) override { bypassed = shouldBeBypassed; repaint(); }
    juce::String GetPackageName() override { return "com.maker"; }

    bool removable = true, bypassable = false, fillsWidth = false;
};

// The menu's entries as the test reads them: id (0 for a separator), text,
// enabled and ticked, and the entries of a submenu after its own.
struct MenuEntry
{
    int id;
    juce::String text;
    bool enabled, ticked;
};
std::vector<MenuEntry> EntriesOf (const juce::PopupMenu& menu);
std::vector<MenuEntry> SubmenuEntriesOf (const juce::PopupMenu& menu, const juce::String& submenuText);

class Bench
{
public:
    Bench();
    ~Bench();

    // A module of 200 × 360 in the rack window at a place; the bench owns it.
    BenchModule& AddModule (int x = 20);

    // Mouse events through the window's peer, at a point of a component.
    void Move (juce::Component& target, juce::Point<int> at);
    void Press (juce::Component& target, juce::Point<int> at, juce::ModifierKeys buttons);
    void Drag (juce::Component& target, juce::Point<int> at);
    void Release (juce::Component& target, juce::Point<int> at);
    void RightClick (juce::Component& target, juce::Point<int> at);

    // The module as the screen shows it, after the pending paints.
    juce::Image Snapshot (juce::Component& target);
    // Writes the picture under the build's screenshot folder.
    static void SaveScreenshot (const juce::Image& picture, const juce::String& fileName);

    struct MessageThread { MessageThread() { juce::MessageManager::getInstance(); } } messageThread;
    OmbrixObjects objects;
    CabinetMgr cabinet;
    FakeRack rack { cabinet };
    Cabinet row { &objects, 660 };
    // Opaque, so it paints its own ground where the rack leaves it bare.
    struct TBenchWindow : public juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }
    };
    TBenchWindow window;
    juce::OwnedArray<BenchModule> modules;

private:
    void Send (juce::Component& target, juce::Point<int> at, juce::ModifierKeys buttons);
    juce::ModifierKeys held;
    juce::int64 clock = 0;
};
}
