#pragma once

#include "runtime/controls/rack/Cable.h"
#include <map>

class OmbrixJack;
class OmbrixObjects;

// The least of the rack's cable layer that the jacks need: the list of jacks
// that cables may reach, the cables and their connection and removal, the
// gestures that pull a cable out of a jack and plug it in elsewhere, the
// Ctrl-click connection mode and the hovered jack. It is the component laid
// over the rack in which cables are drawn; it lets every click through.
//
// Message thread.
class CableMgr : public juce::Component
{
public:
    explicit CableMgr (OmbrixObjects* globals);
    ~CableMgr() override;

    // ---- Jacks
    // Adds the jack to the jack list, once.
    void AddJack (OmbrixJack* jack);
    // The jack leaves the layer: it leaves the jack list, every cable plugged
    // into it is removed (the jack at the other end is unplugged and told so)
    // and no pending gesture keeps it. Jacks call it when they are deleted.
    void RemoveJack (OmbrixJack* jack);
    int GetNumJacks() const noexcept { return jacks.size(); }
    OmbrixJack* GetJack (int index) const;
    bool HasJack (const OmbrixJack* jack) const;
    // The showing registered jack under a point of this layer, or null.
    OmbrixJack* FindJackAt (juce::Point<int> layerPoint) const;

    // ---- Cables
    const juce::OwnedArray<Cable>& GetCables() const noexcept { return cables; }
    Cable* FindCable (int cableID) const;
    // Whether a cable may join the two jacks: two different jacks of partner
    // kinds (an input and the output of the same family).
    static bool CanConnect (const OmbrixJack* a, const OmbrixJack* b);
    // Plugs a new cable from a to b (a jack that holds a cable gives it up
    // first). With undoable, the connection is a step of the rack's undo
    // manager. Returns the new cable, or null when the jacks cannot be joined.
    Cable* ConnectJacks (OmbrixJack* a, OmbrixJack* b, bool undoable);
    // Unplugs the cable from both jacks and deletes it, with an undo step when
    // asked.
    void RemoveCable (int cableID, bool undoable);
    // The area a cable is drawn in, in this layer's coordinates; empty while
    // either end is missing.
    juce::Rectangle<int> GetCableBounds (const Cable& cable) const;
    // Hides or shows again every cable drawn over the area (this layer's
    // coordinates).
    void SetCablesHiddenOver (juce::Rectangle<int> layerArea, bool hidden);
    // Unplugs every cable from both its jacks, without undo, and deletes it.
    void RemoveAllCables();
    // Redraws the cables whose ends moved since they were last placed (every
    // cable when forced); only those with an end on a selected module when
    // asked.
    void UpdateCablePositions (bool onlySelected = false, bool force = false);

    // ---- Gestures (points in this layer's coordinates)
    void BeginCableDrag (OmbrixJack* jack, juce::Point<int> layerPoint, bool fromPlatter);
    void DragCable (juce::Point<int> layerPoint, const juce::MouseEvent& e);
    void FinishCableDrag (OmbrixJack* jack, juce::Point<int> layerPoint, const juce::MouseEvent& e);
    bool IsDraggingCable() const noexcept { return dragging; }
    void HandleMouseMove (const juce::MouseEvent& e);
    void JackClicked (OmbrixJack* jack);
    void SetCableDragActive (bool active);
    bool IsClickToConnectActive() const noexcept { return clickToConnect; }
    OmbrixJack* GetPendingClickJack() const;
    void SetHoveredJack (juce::uint32 jackComponentID);
    juce::uint32 GetHoveredJackID() const noexcept { return hoveredJackID; }
    int GetHoveredCableID() const noexcept { return hoveredCableID; }
    // Where the pointer last moved over a control, in the layer's coordinates.
    juce::Point<int> GetLastMousePosition() const noexcept { return lastMousePosition; }

    // Whether multi-jacks may grow and shrink as their jacks are patched.
    bool multiJackResize = true;
    // Whether the hovered jack is repainted as it changes.
    bool highlightJacks = true;
    juce::Colour cableColour { (juce::uint8) 255, (juce::uint8) 179, (juce::uint8) 0, (juce::uint8) 255 };
    static constexpr float cableThickness = 3.0f;

    void paint (juce::Graphics& g) override;

private:
    friend class CableConnectionUndo;

    juce::UndoManager* GetUndoManager() const;
    Cable* Connect (OmbrixJack* a, OmbrixJack* b, int wantedID, juce::Colour colour);
    void Disconnect (int cableID);
    Cable* FindCableBetween (const OmbrixJack* a, const OmbrixJack* b) const;
    juce::Point<int> CentreOf (const OmbrixJack& jack) const;
    void RepaintJack (juce::uint32 jackComponentID);

    OmbrixObjects* globals;
    juce::OwnedArray<Cable> cables;
    // Where each cable ran when its position was last refreshed, by cable ID.
    std::map<int, juce::Rectangle<int>> placedCables;
    juce::Array<juce::WeakReference<OmbrixJack>> jacks;
    int nextCableID = 1;

    bool dragging = false;
    juce::WeakReference<OmbrixJack> dragSource;
    juce::Point<int> dragPoint;
    int movingCableID = 0;

    bool clickToConnect = false;
    juce::WeakReference<OmbrixJack> pendingClickJack;
    juce::uint32 hoveredJackID = 0;
    int hoveredCableID = 0;
    juce::Point<int> lastMousePosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CableMgr)
};
