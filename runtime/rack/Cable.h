#pragma once

#include "runtime/controls/base/OmbrixComponent.h"
#include <jni.h>

class OmbrixJack;
class OmbrixObjects;
class CableMgr;

// A patch cable between two jacks. For the engine it is a component with a
// Java cable object that the jacks hand to their peers; for the user it is a
// sagging curve from jack centre to jack centre that swings into place when
// its ends move and carries dots that show the signal.
//
// The jacks are named by component ID and found again in the layer's jack
// list; the pointers kept are only caches. Points are in the layer's
// coordinates. Message thread, except reading the ID and the Java peer.
class Cable : public OmbrixComponent
{
public:
    struct SignalDot
    {
        float distance = 0.0f;
        juce::Point<float> point;
    };

    // 0 audio (kinds 0 and 1), 1 MIDI (2 and 3), 2 poly (4 and 5).
    static int CableTypeForJackKind (int jackKind) noexcept;
    // The jack's centre in the layer, with exact halves or whole-pixel ones.
    static juce::Point<float> CentreOf (const CableMgr& layer, const OmbrixJack& jack, bool wholePixels);

    // An unconnected cable of the type with a random colour; the Java peer is
    // made when the engine runs.
    Cable (OmbrixObjects* globals, CableMgr& layer, int type);
    ~Cable() override;
    // Freed with its skin, which its destruction releases.
    bool ReleasesSkinFirst() const override { return false; }

    int GetID() const noexcept { return (int) componentID; }
    int GetType() const noexcept { return type; }
    jobject GetJavaPeer() const noexcept { return javaPeer; }

    // ---- Jacks
    // Plugs the cable into the two jacks (0 for a loose end). Jacks it held
    // before are unplugged first. Two jacks of the same kind are refused:
    // both are unplugged, both IDs become 0 and the result is false.
    bool ConnectJacks (int jackA, int jackB, bool recordMultiJackChanges);
    int GetJack1ID() const noexcept { return jack1ID; }
    int GetJack2ID() const noexcept { return jack2ID; }
    int GetConnectedJack1ID() const noexcept { return connected1ID; }
    int GetConnectedJack2ID() const noexcept { return connected2ID; }
    OmbrixJack* GetJack1 (bool refresh = false) const;
    OmbrixJack* GetJack2 (bool refresh = false) const;
    bool IsPluggedInto (const OmbrixJack* jack) const;
    OmbrixJack* GetOtherEnd (const OmbrixJack* jack) const;

    // ---- Colour
    juce::Colour GetColour() const noexcept { return baseColour; }
    juce::Colour GetDrawingColour() const noexcept { return drawingColour; }
    void SetColour (juce::Colour newColour);

    // ---- Geometry
    bool UpdateEndPoints (bool allowAnimation, bool force);
    void DragEndTo (juce::Point<float> point);
    void RecalculatePath (bool allowAnimation);
    void Animate (bool force);
    void MoveAway();
    juce::Rectangle<int> GetBounds (bool withPlugs) const;
    void RepaintCable();
    // Whether the point lies in the area the drawn curve closes with the
    // straight line between its ends (the pointer test of the layer).
    bool PathContains (juce::Point<float> point, float tolerance) const;
    // Distance from the point to the nearest point of the drawn path, in
    // whole pixels as the hover test counts them.
    int DistanceFromPath (juce::Point<float> point) const;

    juce::Point<float> GetEnd1() const noexcept { return end1; }
    juce::Point<float> GetEnd2() const noexcept { return end2; }
    juce::Point<float> GetRestControlPoint() const noexcept { return restControl; }
    juce::Point<float> GetDrawnControlPoint() const noexcept { return drawnControl; }
    juce::Point<float> GetTargetControlPoint() const noexcept { return targetControl; }
    void SetDrawnControlPoint (juce::Point<float> p) noexcept { drawnControl = p; }
    const juce::Path& GetDrawnPath() const noexcept { return drawnPath; }
    float GetThickness() const noexcept { return thickness; }
    float GetSagFactor() const noexcept { return sagFactor; }
    float GetDotDirection() const noexcept { return dotDirection; }
    bool IsMovedAway() const noexcept { return movedAway; }

    // A hidden cable is not drawn (while a text editor it would cover is in use).
    bool IsHidden() const noexcept { return hidden; }
    void SetHidden (bool shouldBeHidden);

    // ---- Drawing
    void Paint (juce::Graphics& g, float opacity);
    // Plug pictures and plug dots of the named ends; with jackCoordinates the
    // graphics context is that of the jack of the end drawn.
    void PaintPlugs (juce::Graphics& g, bool firstEnd, bool secondEnd, bool jackCoordinates);

    // ---- Signal
    double GetSignalLevel();
    void AddDot();
    void AdvanceDots (bool stepping);
    void EraseDots();
    void ClearDots() { dots.clear(); }
    const juce::Array<SignalDot>& GetDots() const noexcept { return dots; }

private:
    const CableMgr& Layer() const noexcept { return layer; }
    OmbrixJack* LookUp (int id, juce::WeakReference<OmbrixJack>& cache, bool refresh) const;
    float ThicknessFor (const OmbrixJack& jack) const;
    void UpdateThickness();
    // Repaints where the cable was, takes the new ends and sag, rebuilds the
    // curve and repaints where it is now.
    void PlaceEnds (juce::Point<float> newEnd1, juce::Point<float> newEnd2, float sag, bool allowAnimation);
    void BuildDrawnPaths (bool innerClampedAtZero, bool shadowAlways);
    bool RackIsDragging() const;

    CableMgr& layer;
    int jack1ID = 0, jack2ID = 0;
    int connected1ID = 0, connected2ID = 0;
    int type = 0;
    float thickness = 8.0f;
    juce::Rectangle<int> lastBounds { 0, 0, 10000000, 10000000 };
    juce::Point<float> end1, end2;
    bool endDragged = false;
    bool pathBuilt = false;
    juce::Colour baseColour, drawingColour;
    float dotDirection = 1.0f;
    juce::Array<SignalDot> dots;
    juce::Path drawnPath, innerPath, restPath, shadowPath;
    float drawnLength = 0.0f;
    bool movedAway = false, movedAwayRight = false;
    int animationCountdown = 0;
    juce::Point<float> drawnControl, targetControl, restControl, nearestPoint;
    float sagFactor = 1.0f;
    bool hidden = false;
    jmethodID levelMethod = nullptr;
    mutable juce::WeakReference<OmbrixJack> jack1Cache, jack2Cache;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Cable)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Cable)
};

// One cable change in the rack's undo history: connect, disconnect, move or
// recolour. Ends are named by module id text, multi-jack name and index, and
// found again at every step, so the step outlives the cables and jacks it
// names as long as their modules and multi-jacks exist again.
class CableUndo : public juce::UndoableAction
{
public:
    enum Kind { connect = 0, disconnect = 1, move = 2, recolour = 3 };

    struct Side
    {
        juce::String module1, name1;
        int index1 = -1;
        juce::String module2, name2;
        int index2 = -1;
        int kind = connect;
        juce::uint32 colourA = 0, colourB = 0;
    };

    // A recolour from the jack or multi-jack menu: the first perform applies it.
    CableUndo (OmbrixObjects* globals, Cable* cable, juce::Colour newColour);
    // A connect or disconnect already made by the caller.
    CableUndo (OmbrixObjects* globals, int kind, int jackA, int jackB, juce::Colour colour);
    // A move (or a disconnect of a picked-up pair) already made by the caller.
    CableUndo (OmbrixObjects* globals, int kind, int undoA, int undoB, juce::Colour colour, int redoA, int redoB);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 64; }

    const Side& GetUndoSide() const noexcept { return undoSide; }
    const Side& GetRedoSide() const noexcept { return redoSide; }

private:
    void Fill (Side& side, int jackA, int jackB) const;
    bool FindJacks (const Side& side, OmbrixJack*& a, OmbrixJack*& b, bool& modulesFound) const;

    OmbrixObjects* globals;
    Side undoSide, redoSide;
    bool skipFirstPerform = false;
};
