#pragma once

#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/rack/CabinetBackground.h"

#include "runtime/rack/RackCatalog.h"

class Module;
class CabinetMgr;
class DragModContainer;

// One row of the rack: a strip between two side rails that holds modules side
// by side, keeps them in a list ordered by x, finds room for arrivals, shows
// where dragged modules would land, and writes and reads its part of saved
// state. Modules are children of the background (the module area), not of the
// cabinet. The component id is the cabinet's id. Message thread.
class Cabinet : public juce::Component,
                public OmbrixComponent
{
public:
    Cabinet (OmbrixObjects* record, int width);
    // An empty cabinet like the other: its record, width and auto-align flag.
    Cabinet (const Cabinet& source);
    ~Cabinet() override;

    // The cabinet's id: its component id.
    juce::uint32 GetCabinetID() const noexcept { return OmbrixComponent::componentID; }

    // Height of the module area every module is made as tall as.
    static constexpr int moduleAreaHeight = 360;
    static constexpr int moduleSpacing = 1;

    //==========================================================================
    // Modules. AddModule places the module (near x unless exact and x >= 0)
    // and answers true once it is in the list.
    bool AddModule (Module* module, juce::Point<int> position, bool exact);
    // Whether a module of the catalog product may be made in this cabinet;
    // every product here, a program's own cabinets may refuse some.
    virtual bool AcceptsProduct (const TRackProduct& product) const { juce::ignoreUnused (product); return true; }
    bool AddModule (Module* module, int x, bool exact) { return AddModule (module, { x, 0 }, exact); }
    void RemoveModule (Module* module, bool deleteModule, bool withUndo);
    Module* FindModuleByID (const juce::String& idText) const;
    Module* FindModuleByComponentID (juce::uint32 id) const;
    // -1 when the module is not in this cabinet.
    int IndexOfModule (const Module* module) const;
    Module* GetModule (int index) const;
    int GetNumModules() const;
    int GetInnerHeight() const { return background.getHeight(); }
    // What a module fits its height to.
    int GetCabinetHeight() const { return moduleAreaHeight; }
    void SetSelected (bool shouldBeSelected);
    bool IsSelected() const noexcept { return selected; }
    void SetCabinetWidth (int width);
    int GetContentWidth (bool skipDragged) const;
    // Puts the module at x at once (no animation), keeping the list in x order.
    void MoveModuleTo (Module* module, int x);
    CabinetMgr* GetCabinetMgr() const;
    void RememberModulePositions();
    void ResetModules();
    void DeleteAllModules();
    CabinetBackground& GetBackground() noexcept { return background; }

    //==========================================================================
    // Placement, drop preview and alignment.
    juce::Rectangle<int> GetModuleTargetBounds (Module* module, bool useRemembered) const;
    int IndexOfModuleIntersecting (juce::Rectangle<int> area, bool useRemembered) const;
    juce::Array<Module*> GetModulesIntersecting (juce::Rectangle<int> area, bool useRemembered) const;
    void MoveModuleAnimated (Module* module, juce::Rectangle<int> area, bool saveBounds);
    int PlaceModule (Module* module, int x);
    int PlaceModuleInFirstGap (Module* module, int x);
    int GetGapBesideModule (int index, bool rightSide, bool useRemembered) const;
    void ComputeDropPosition (juce::Rectangle<int> group, juce::Point<int> pointer);
    int GetRoomToTheRight (int start, int limit, int& lastMoved) const;
    int GetRoomToTheLeft (int end, int limit, int& firstMoved) const;
    void PushModulesRight (int start, int amount, juce::Array<Module*>& moved);
    void PushModulesLeft (int first, int last, int amount, juce::Array<Module*>& moved);
    void ShowDropZones (int x, DragModContainer* container);
    void BeginDropPreview (DragModContainer* container);
    void ClearDropTarget();
    void RestoreModulePositions (bool all);
    void AlignModules (bool toRight, bool nameTransaction);

    // Preview state the drag container and the rack drive.
    void SetDragContainer (DragModContainer* container) noexcept { dragContainer = container; }
    void SetShowDropZones (bool show) noexcept { showDropZones = show; }
    bool IsShowingDropZones() const noexcept { return showDropZones; }
    void ResetDropPreview() noexcept { lastPreviewArea.setWidth (0); }
    void SetDropX (int x) noexcept { dropX = x; }
    int GetDropX() const noexcept { return dropX; }
    const juce::Array<juce::Rectangle<int>>& GetDropZones() const noexcept { return dropZones; }

    //==========================================================================
    // Skins and drawing.
    void ApplySkin (const juce::String& skinName);
    int GetLeftRailWidth() const noexcept { return leftRailWidth; }
    int GetRightRailWidth() const noexcept { return rightRailWidth; }
    int GetMarginHeight() const noexcept { return marginHeight; }
    // The rack's special cabinets show no light strips: their module area
    // takes the whole height.
    void SetMarginHeight (int height)
    {
        marginHeight = juce::jmax (0, height);
        resized();
    }
    // Where the rails' tiling starts down: the cabinet's y modulo the rail height.
    int GetRailAnchorY() const;
    // Gesture state of the present press.
    bool IsCabinetDragActive() const noexcept;
    bool IsLassoActive() const noexcept;

    //==========================================================================
    // Saved state.
    bool SavesState() override { return savesState; }
    void SaveState (juce::ValueTree& node) override;
    void RestoreState (juce::ValueTree& node) override;
    virtual void LoadModulesFromTree (const juce::ValueTree& node, juce::HashMap<juce::String, juce::String>* idMap, bool withUndo);
    // Writes the cabinet's own setting (its auto-alignment) into the node,
    // as SaveState does before the modules.
    void SaveAlignment (juce::ValueTree& node) const;
    // Writes one "module_<index>" entry for the module into the parent.
    void SaveModules (Module* module, juce::ValueTree& parent, int index);
    // Re-creates one module from its entry; null when no real module was made.
    Module* LoadModuleFromPresetTree (const juce::ValueTree& entry, const juce::String& type,
                                      const juce::String& id, int x, bool withUndo);

    //==========================================================================
    // juce::Component
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    bool acceptsNewModules = true;
    bool duplicable = true;
    bool savesState = true;
    bool clearedWithRack = true;
    bool autoAlign = false;

private:
    int FindModuleInsertIndexByX (Module* module) const;
    void InsertInXOrder (Module* module);
    void LayoutRack();
    void BeginLasso (const juce::MouseEvent& e);
    // The saved id, or a fresh one (logged) when it is missing, malformed or
    // taken; the id used joins usedIDs.
    juce::String CheckedID (const juce::String& id, const juce::String& type, juce::StringArray& usedIDs) const;

    juce::OwnedArray<Module> modules;
    juce::CriticalSection modulesLock;
    CabinetBackground background { *this };
    juce::Rectangle<int> lastPreviewArea;
    juce::Point<int> lastPreviewPoint;
    int dropX = 0;
    bool selected = false;
    bool cabinetDragActive = false;
    bool lassoCandidate = false;
    bool lassoActive = false;
    bool showDropZones = false;
    juce::Image leftRail, rightRail, leftRailSelected, rightRailSelected;
    int leftRailWidth = 0;
    int rightRailWidth = 0;
    int marginHeight = 0;
    DragModContainer* dragContainer = nullptr;
    juce::Array<juce::Rectangle<int>> dropZones;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Cabinet)
    Cabinet& operator= (const Cabinet&) = delete;
};
