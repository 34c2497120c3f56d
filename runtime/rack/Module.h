#pragma once

#include "runtime/controls/base/ControlOwner.h"
#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/rack/ModuleBackground.h"
#include <unordered_set>
#include <vector>

class OmbrixJack;
class OmbrixMultiJack;
class Cabinet;
class CabinetMgr;
class ModuleNoteTape;

// One module standing in a cabinet of the rack: the component that owns the
// runtime controls a module puts on its panel, knows its jacks and thereby its
// cables, takes part in the rack's selection, dragging and context menu,
// paints its background and keeps its note tapes and its resource lookup.
// The Java-backed module derives from it. Message thread only.
class Module : public juce::Component,
               public OmbrixComponent,
               public juce::FileDragAndDropTarget,
               public ControlOwner
{
public:
    // Starts 200 pixels wide with the given height (rack modules are 360
    // high), opaque and focusable, with a fresh id, listed in the record's rack.
    explicit Module (OmbrixObjects* record, int height = 360);
    // A copy for duplication: the other's size and resource lookup, and one
    // more store reference on every resource it and its controls use. Neither
    // controls, jacks, tapes, background nor flags are copied; the id is new.
    Module (const Module& other);
    ~Module() override;

    //==========================================================================
    // Operations a kind of module overrides.
    virtual void SetStateInfo (Module* other, bool withUndo) {}
    virtual void RandomizeControls();
    virtual void ResetControls();
    virtual bool FillsCabinetWidth() { return false; }
    virtual bool CanBeRemoved() { return true; }
    virtual int GetModuleWidth() { return getWidth(); }
    virtual bool CanBeBypassed() { return false; }
    // The plain module keeps its flag; the Java-backed one records the change.
    virtual void SetBypassed (bool shouldBeBypassed, bool withUndo) {}
    virtual bool ExcludesMappingOfControl (OmbrixComponent* control) { return false; }
    virtual bool IsRackModule() { return true; }
    // The module under test of a test run.
    virtual bool IsTestModule() { return false; }
    virtual void ResetModule() {}
    // The rack's input/output module holds its Java mixing while the rack is
    // cleared for a preset and resumes once the old modules are collected;
    // other modules have nothing to hold.
    virtual void HoldForPresetLoad (bool hold) { juce::ignoreUnused (hold); }
    virtual bool ShowsControlTooltips() { return true; }
    virtual void SetAcceptedFileTypes (const juce::String& extensions) { acceptedFileTypes = extensions; }
    // The Java-backed module asks its class; a module without one has no text.
    virtual juce::String GetTooltipText (OmbrixComponent* control) { return {}; }
    // Opens the module's help page in the default browser (a module of the
    // catalog: its product's help page, else its page).
    virtual void ShowModuleHelp();
    virtual bool IsDevelopmentModule() { return false; }
    virtual bool SupportsVariationsFlag() { return true; }
    // Whether the control's mappings stay with the perform mappings rather
    // than go with the preset.
    virtual bool IsGlobalMappingControl (OmbrixComponent*) { return false; }
    // False for modules the rack places itself (the built-in panels).
    virtual bool IsMovable() { return true; }
    // Built into the program: no "About..." of its own.
    virtual bool IsBuiltInModule() { return false; }
    // The Java package of the module's class ("com.maker"); empty without one.
    virtual juce::String GetPackageName() { return {}; }

    // Whether its controls begin undo transactions and record undo steps;
    // every module kind of this program takes them.
    bool AllowsControlUndo() const override { return true; }

    // A control's value text is its module's tooltip text for it, which a
    // Java-backed module asks its Java class for; the plain module answers
    // nothing.
    juce::String GetModuleValueText (OmbrixComponent& control) override { return GetTooltipText (&control); }
    void EditComponentValue (OmbrixComponent& control, double value, const juce::String& text) override {}

    //==========================================================================
    // OmbrixComponent: state, skin and ids.
    void SaveState (juce::ValueTree& tree) override;
    void RestoreState (juce::ValueTree& tree) override;
    void ModuleIDChanged (const juce::String& oldID, const juce::String& newID) override;
    void ApplySkin (Skin& newSkin) override;
    juce::String GetSkinType() override { return "module"; }

    // juce::Component
    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    void moved() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

    // juce::FileDragAndDropTarget
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    //==========================================================================
    // Identity.
    void SetModuleUUIDFromString (const juce::String& hexText);
    // The 16 bytes of the module's id.
    juce::MemoryBlock GetModuleUUID() const;
    // The id as 32 lower-case hex digits.
    juce::String GetModuleIDText() const override;
    const juce::Uuid& GetUuid() const noexcept { return moduleUUID; }
    CabinetMgr* GetCabinetMgr() const;
    juce::Component& GetOwnerComponent() noexcept override { return *this; }
    // The module that holds a control; null when it has none (or its owner
    // is not a module of the rack).
    static Module* OwnerOf (const OmbrixComponent& control);
    void SetWidth (int width);

    //==========================================================================
    // Controls. The module owns the controls it adopts and frees them, each
    // through OmbrixComponent::ReleaseSkinAndDelete, in DeleteOmbrixComponents
    // (and its destructor), last added first. A borrowed control (the
    // designer's, which its document owns, or one a test keeps) is listed
    // alike but never freed: its owner removes it before freeing it, or its
    // entry goes empty.
    // Adopts the control; null is ignored.
    void AddOmbrixComponent (OwnedControl control);
    // Lists a control owned elsewhere; a control listed already stays as it is.
    void AddBorrowedComponent (OmbrixComponent& control);
    // Room for that many more controls, made before many are listed one
    // after another, so that the lists do not grow by steps meanwhile.
    void ReserveControls (int moreControls);
    // Takes the control off the module and hands it back when the module
    // owned it (null for a borrowed or unknown control, and for null). A
    // result left unused frees the control at once.
    OwnedControl RemoveOmbrixComponent (OmbrixComponent* control);
    // The same for many controls in one pass over the list, as a document of
    // tens of thousands closes: what the module owned comes back in the
    // order given (nulls and repeats are skipped).
    std::vector<OwnedControl> RemoveOmbrixComponents (const juce::Array<OmbrixComponent*>& leaving);
    void DeleteOmbrixComponents();
    OmbrixComponent* FindComponentByName (const juce::String& controlName) const override;
    OmbrixComponent* FindComponentByDisplayName (const juce::String& controlName) const;
    juce::WeakReference<OmbrixComponent> FindComponentByID (juce::uint32 id) const override;
    juce::WeakReference<OmbrixComponent> GetComponent (int index) const;
    int GetNumControls() const override { return controls.size(); }
    // The control at a place of the list, in the order controls were added;
    // null when it has gone.
    OmbrixComponent* GetControl (int index) const override { return controls[index].get(); }
    OmbrixMultiJack* GetMultiJack (int index) const;
    int GetNumMultiJacks() const { return multiJacks.size(); }
    void SetModuleCursor (const juce::MouseCursor& cursor);
    const juce::MouseCursor& GetNormalCursor() const noexcept { return normalCursor; }

    //==========================================================================
    // Jacks and cables. AddJack lists the jack here and in the cable layer,
    // each once; RemoveJack takes it out of both.
    void AddJack (OmbrixJack* jack);
    void RemoveJack (OmbrixJack* jack);
    int GetNumJacks() const { return jacks.size(); }
    OmbrixJack* GetJack (int index) const;
    // Moves the ends of the module's cables to its jacks (after the module
    // moved or was placed); the flag lets a cable animate its sag.
    void UpdateCables (bool allowAnimation);
    void RepaintCables();
    void DisconnectAllCables (bool withUndo);
    int CountConnectedJacks() const;
    // Writes what a placeholder needs to stand in for this module: its jacks
    // ("Jack<n>" children), then "NumJacks", "packageName", "width", "height".
    void SaveMissingInfo (juce::ValueTree& info);

    //==========================================================================
    // Selection, dragging and bounds.
    void SetSelected (bool shouldBeSelected);
    bool IsSelected() const noexcept { return selected; }
    void SetCabinet (Cabinet* newCabinet) noexcept { cabinet = newCabinet; }
    // The cabinet the module stands in (null while a drag carries it).
    Cabinet* GetCabinet() const noexcept { return cabinet; }
    // Its cabinet, or while it is dragged the one it came from.
    Cabinet* GetCurrentCabinet() const noexcept;
    void SetBeingDragged (bool dragging);
    bool IsBeingDragged() const noexcept { return beingDragged; }
    // Remembers where the module stands, or where it is sliding to.
    void SaveBounds();
    juce::Rectangle<int> GetSavedBounds() const;
    void FitHeightToCabinet();
    bool IsInDragStrip() const noexcept { return inDragStrip != 0; }
    bool IsFileDragHovering() const noexcept { return fileDragHover; }

    // -1, 0 or 1 as this module's x lies left of, at or right of the other's;
    // a module that is sliding counts as being at its destination.
    int CompareX (Module& other);
    // The x where the module is going (its destination while it slides).
    int GetDestinationX();

    //==========================================================================
    // Context menu: built, shown (through the rack's menu seam) and handled.
    enum MenuItem
    {
        menuModulePreset = 1, menuDuplicate = 4, menuRandomize = 6, menuReset = 7,
        menuBypass = 9, menuEnableVariations = 10, menuDisconnectCables = 11, menuRemove = 12, menuAbout = 13,
        menuSavePreset = 1000, menuManagePresets = 1001, menuFirstPreset = 1003
    };
    void ShowContextMenu (juce::Point<int> pressPoint);
    // The menu as ShowContextMenu shows it, with the sorted preset names it lists.
    juce::PopupMenu BuildContextMenu (juce::StringArray& presets);
    void HandleContextMenuChoice (int itemId, const juce::StringArray& presets);

    //==========================================================================
    // Resource lookup: per category, resource names and their ids.
    void AddResourceLookupEntry (const juce::String& idText, const juce::String& resourceName, const juce::String& category);
    // The resource a name stands for in a category (any category when empty);
    // the null id when the module has no such entry.
    juce::Uuid FindResourceID (const juce::String& resourceName, const juce::String& category) const override;
    // The name an id text stands for in any category; empty when none.
    juce::String FindResourceNameForId (const juce::String& idText) const;
    bool LoadResourceLookup (const juce::ValueTree& lookupTree);
    bool SaveResourceLookupToTree (juce::ValueTree& lookupTree);
    void AddResourceLookup (const juce::String& resourceName, const juce::String& category, const juce::Uuid& id);

    //==========================================================================
    // Background.
    void ClearBackground();
    const ModuleBackground& GetBackground() const noexcept { return background; }

    //==========================================================================
    // Note tapes, reset and randomise.
    ModuleNoteTape* AddNoteTape (const juce::String& text, juce::Point<int> position, bool withUndo);
    void RemoveNoteTape (ModuleNoteTape* tape);
    void RemoveAllNoteTapes (bool withUndo);
    void RemoveNoteTapeByID (int tapeID);
    int GetNumNoteTapes() const { return noteTapes.size(); }
    ModuleNoteTape* GetNoteTape (int index) const { return noteTapes[index]; }
    void RemoveAutomationAssignments (bool enabled);

    //==========================================================================
    const int dragStripHeight = 25;
    juce::String acceptedFileTypes;
    bool variationsAffectThisModule = true;
    // Set while a module preset restores the module: its multi-jacks then
    // keep their bus assignment.
    bool isLoadingModulePreset = false;
    bool bypassed = false;
    bool hasApiLevel = false;
    int apiLevel = -1;
    bool keyPressConsumed = false;
    bool contextMenuEnabled = true;
    // Set until a cabinet first places the module.
    bool neverPlaced = true;

protected:
    // Hands a help page to the desktop's opener; says in the log when no
    // browser could be started for it.
    static void OpenHelpPage (const juce::String& address);
    void UpdateDragStrip (const juce::MouseEvent& e);
    void UpdateCursor();
    // The module and every live control show the cursor.
    void ShowCursor (const juce::MouseCursor& cursor);
    // The rack's undo manager, or null without a rack.
    juce::UndoManager* GetRackUndoManager() const;
    // Calls the function for every jack that carries a cable its layer holds.
    void ForEachConnectedJack (const std::function<void (OmbrixJack&, int cableID)>& action) const;

    ModuleBackground background;
    // Every control in the order added, adopted or borrowed.
    juce::Array<juce::WeakReference<OmbrixComponent>> controls;
    juce::HashMap<juce::String, juce::StringPairArray> resourceLookupByName;
    juce::HashMap<juce::String, juce::StringPairArray> resourceLookupById;
    juce::Array<juce::WeakReference<OmbrixJack>> jacks;
    juce::Array<OmbrixMultiJack*> multiJacks;
    juce::OwnedArray<ModuleNoteTape> noteTapes;
    Cabinet* cabinet = nullptr;
    bool selected = false;
    bool beingDragged = false;
    Cabinet* dragCabinet = nullptr;
    juce::Point<int> savedPosition;
    int inDragStrip = 0;
    juce::Uuid moduleUUID;
    bool fileDragHover = false;
    juce::MouseCursor normalCursor;

private:
    // Drops what the module holds of a control besides its list entry and
    // its ownership: its multi-jack entry, mouse listener, owner and address.
    void DetachControl (OmbrixComponent& control);
    // Lists the control and wires it to the module (owner, mouse, multi-jacks).
    void ListControl (OmbrixComponent& control);
    // The adopted controls, in no particular order.
    std::vector<OwnedControl> ownedControls;
    // The address of every listed control, and maybe of some that went
    // without being removed: one not here is surely not listed, so that
    // listing many controls does not search the list for each.
    std::unordered_set<const OmbrixComponent*> listedAddresses;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Module)
};
