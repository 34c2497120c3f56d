#pragma once

#include "runtime/rack/Cable.h"
#include "runtime/rack/CableSettings.h"
#include "runtime/rack/CableDrawers.h"
#include <optional>

class OmbrixJack;
class OmbrixMultiJack;
class OmbrixObjects;
class CabinetMgr;
class Cabinet;
class Module;

// The rack's cable layer: it owns every cable, keeps the list of live jacks,
// tracks the module, jack and cable under the pointer, drives the timers that
// animate cables and move their signal dots, and holds the components that
// paint cables. It is the way in for patching, for cable records and for
// cable colours. It lies over the cabinets and lets every click through.
//
// Message thread.
class CableMgr : public juce::Component,
                 public juce::MultiTimer,
                 public juce::ChangeListener
{
public:
    // The rack is the record's cabinet manager when none is given.
    explicit CableMgr (OmbrixObjects* globals, CabinetMgr* rack = nullptr);
    ~CableMgr() override;

    CabinetMgr* GetRack() const noexcept;
    OmbrixObjects* GetRecord() const noexcept { return globals; }
    const CableSettings& GetCableSettings() const noexcept { return settings; }
    CableSettings& GetCableSettingsForChange() noexcept { return settings; }

    // ---- Jacks
    void AddJack (OmbrixJack* jack);
    // The jack leaves the layer: it leaves the jack list, every cable plugged
    // into it is removed and no pending gesture keeps it.
    void RemoveJack (OmbrixJack* jack);
    int GetNumJacks() const noexcept { return jacks.size(); }
    OmbrixJack* GetJack (int index) const;
    bool HasJack (const OmbrixJack* jack) const;
    OmbrixJack* FindJackByID (int jackID) const;
    // The showing registered jack under a point of this layer, or null.
    OmbrixJack* FindJackAt (juce::Point<int> layerPoint) const;
    OmbrixJack* GetHoveredJack() const;
    Module* GetModuleUnderPointer() const;

    // ---- Cables
    const juce::OwnedArray<Cable>& GetCables() const noexcept { return cables; }
    Cable* FindCable (int cableID) const;
    // Two different jacks of partner kinds (an input and the output of the same family).
    static bool CanConnect (const OmbrixJack* a, const OmbrixJack* b);
    Cable* AddCable (int cableType);
    // A new cable from jack a to jack b; none when a is unknown or the kinds
    // are no pair (the refused cable and its Java peer are deleted again).
    Cable* CreateCableBetween (int jackA, int jackB, bool withUndo, std::optional<juce::Colour> colour = {});
    Cable* ReconnectCable (Cable* cable, int jackA, int jackB, bool withUndo, std::optional<juce::Colour> colour,
                           int previousA, int previousB);
    bool RemoveCable (int cableID, bool withUndo);
    void RemoveAllCables();
    // Plugs a new cable between the jacks, first unplugging what either held
    // (with undo when asked); null when they are no pair.
    Cable* ConnectJacks (OmbrixJack* a, OmbrixJack* b, bool withUndo);
    juce::Array<juce::WeakReference<Cable>> FindCablesInArea (juce::Rectangle<int> area) const;
    juce::Rectangle<int> GetCableBounds (const Cable& cable) const { return cable.GetBounds (false); }
    void SetCablesHiddenOver (juce::Rectangle<int> layerArea, bool hidden);
    void UpdateCablePositions (bool onlySelected = false, bool force = false);

    // ---- Records
    void SaveCables (juce::ValueTree& parent, Cabinet* onlyCabinet = nullptr, Module* onlyModule = nullptr) const;
    void LoadCables (const juce::ValueTree& tree, const juce::StringPairArray* idMap, bool withUndo);

    // ---- Colours and settings
    juce::Colour PickCableColour() const;
    void SetAnimationIntensity (double intensity, bool store);
    void SetNewCableColour (bool random, juce::Colour colour);
    void SetCableThickness (double factor);
    void LoadState (const juce::ValueTree& state);
    // Takes a settings record's animation intensity (not stored), thickness,
    // transparency and colour choice into the layer and repaints it. The host
    // settings hand their cable block over through ApplyHostCablePrefs.
    void ApplyCablePrefs (const CableSettings& record);
    bool IsRandomColour() const noexcept { return randomColour; }
    float GetTransparencyLevel() const noexcept { return transparencyLevel; }
    void SetTransparencyLevel (float level);
    bool IsShowingCables() const noexcept { return showingCables; }
    void SetShowingCables (bool show);
    int GetDotStepPeriod() const noexcept { return dotStepPeriod; }

    // ---- Gestures (points in this layer's coordinates)
    void BeginCableDrag (OmbrixJack* jack, juce::Point<int> layerPoint, bool takeAll);
    void DragCable (juce::Point<int> layerPoint, const juce::MouseEvent& e);
    void FinishCableDrag (OmbrixJack* jack, juce::Point<int> layerPoint, const juce::MouseEvent& e);
    bool IsDraggingCable() const noexcept { return draggedCable != nullptr; }
    Cable* GetDraggedCable() const noexcept { return draggedCable.get(); }
    bool HasDragMoved() const noexcept { return dragMoved; }
    void HandleMouseMove (const juce::MouseEvent& e);
    void JackClicked (OmbrixJack* jack);
    void MultiJackClicked (OmbrixMultiJack* multiJack);
    void SetCableDragActive (bool active);
    bool IsClickToConnectActive() const noexcept { return clickToConnect; }
    OmbrixJack* GetPendingClickJack() const { return pendingJack.get(); }
    void HighlightCompatibleJacks (bool on, OmbrixJack* jack);
    void SetHoveredJack (juce::uint32 jackComponentID);
    juce::uint32 GetHoveredJackID() const noexcept { return hoveredJackID; }
    int GetHoveredCableID() const noexcept { return hoveredCableID; }
    juce::uint32 GetModuleUnderPointerID() const noexcept { return moduleUnderPointerID; }
    juce::Point<int> GetLastMousePosition() const noexcept { return lastMousePosition; }

    // ---- Drawing
    // Whether a module drag or a cabinet drag runs in the rack.
    bool IsRackDragging() const;
    bool IsModuleDragged (const Module* module) const;
    void SetModuleDragging (bool dragging, juce::Component* draggedComponent);
    void RepaintCableArea (Cable* cable, juce::Rectangle<int> area);
    void RepaintAroundComponent (juce::Component* component);
    void RepaintSignalArea (juce::Rectangle<int> area);
    void SetBufferedToImage (bool on);
    const juce::Drawable* GetPlugPicture (int cableType) const;
    const juce::Image& GetPolyTexture() const noexcept { return polyTexture; }
    const juce::Image& GetDotImage() const noexcept { return dotImage; }
    CableMgrCableDrawer& GetCableDrawer() const noexcept { return *cableDrawer; }
    CableMgrCableDrawer* GetModuleDragDrawer() const noexcept { return moduleDragDrawer.get(); }
    CableMgrSignalDrawer& GetSignalDrawer() const noexcept { return *signalDrawer; }

    // Whether multi-jacks may grow and shrink as their jacks are patched.
    bool multiJackResize = true;
    // Whether the hovered jack is repainted as it changes.
    bool highlightJacks = true;

    // ---- juce::Component, juce::MultiTimer
    void resized() override;
    void mouseUp (const juce::MouseEvent& e) override;
    void timerCallback (int timerID) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override {}

private:
    friend class CableMgrCableDrawer;
    friend class CableMgrSignalDrawer;

    juce::UndoManager* GetUndoManager() const;
    void PerformUndo (CableUndo* action);
    juce::Component* GetTargetRoot() const;
    OmbrixJack* FindDropTarget (juce::Point<int> layerPoint, Cable* cable, bool forDrop, bool& blocked);
    bool CableBelongsToDrag (Cable& cable) const;
    void ReleaseEnd (Cable& cable, OmbrixJack& jack);
    // Drag auto-repeat and the rack's drag timer, on or off together.
    void SetDragRepeat (bool on);

    OmbrixObjects* globals;
    CabinetMgr* rackOverride = nullptr;
    float transparencyLevel = 0.3f;
    bool randomColour = true;
    juce::Colour fixedColour { (juce::uint8) 255, (juce::uint8) 179, (juce::uint8) 0, (juce::uint8) 255 };
    juce::OwnedArray<Cable> cables;
    juce::Array<juce::WeakReference<OmbrixJack>> jacks;

    juce::WeakReference<Cable> draggedCable;
    bool dragMoved = false;
    bool newCable = false;
    int pickedUp1 = 0, pickedUp2 = 0;
    juce::WeakReference<OmbrixJack> anchorJack;
    juce::Component::SafePointer<OmbrixMultiJack> hoveredDropMultiJack;

    std::unique_ptr<CableMgrSignalDrawer> signalDrawer;
    std::unique_ptr<CableMgrCableDrawer> cableDrawer;
    std::unique_ptr<CableMgrCableDrawer> moduleDragDrawer;
    DragCableDrawer dragDrawer;
    juce::Component::SafePointer<juce::Component> draggedComponent;
    bool showingCables = true;
    juce::uint32 hoveredJackID = 0;
    int hoveredCableID = 0;
    juce::uint32 moduleUnderPointerID = 0;
    std::unique_ptr<juce::Drawable> plugPictures[3];
    juce::Image polyTexture;
    juce::Image dotImage;
    bool timerRestart = false;
    bool clickToConnect = false;
    int pendingKind = 6;
    juce::WeakReference<OmbrixJack> pendingJack;
    juce::Component::SafePointer<OmbrixMultiJack> pendingMultiJack;
    juce::Point<float> dragStart;
    juce::Point<int> lastMousePosition;
    int dotStepPeriod = 150;
    CableSettings settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CableMgr)
};
