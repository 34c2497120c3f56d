#pragma once

#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/controls/skins/SkinImageSet.h"

class OmbrixJack;
class Module;
class CableMgr;
class BusManager;
class PopupColorPicker;

// A platter that bundles jacks of one kind, its sub-jacks. It grows by one
// sub-jack (through its Java peer) when the last free one is patched and
// gives one back when it has more than six and two are free. Records and
// undo steps name a sub-jack by the platter's name and the sub-jack's index.
//
// Sub-jacks that Java made are controls of the module, which frees them
// (a removed one is handed back to the platter, which frees it a little
// later); the six of a placeholder platter belong to the platter.
//
// Message thread, except the create native (which holds the lock).
class OmbrixMultiJack : public juce::Component,
                        public OmbrixComponent,
                        public juce::MultiTimer,
                        public juce::ComponentListener,
                        public juce::SettableTooltipClient
{
public:
    // The platter a Java module makes: no sub-jacks until Java adds them.
    OmbrixMultiJack (OmbrixObjects* globals, Module* module, int jackKind);
    OmbrixMultiJack (OmbrixObjects* globals, int jackKind) : OmbrixMultiJack (globals, nullptr, jackKind) {}
    // The placeholder form: six sub-jacks of its own.
    static std::unique_ptr<OmbrixMultiJack> CreatePlaceholder (OmbrixObjects* globals, Module* module, int jackKind);
    ~OmbrixMultiJack() override;

    // The way in for every sub-jack: hidden while it moves in, held weakly,
    // a child of the platter, placed in the row and given the platter's skin.
    virtual void AddJackComponent (OmbrixJack* jack);
    // Asks the Java peer for one more sub-jack; the new one, or null.
    virtual OmbrixJack* AddJack (bool withUndo);
    // Gives the sub-jack back: the Java peer hears of it and the jack leaves
    // the platter and its module at once; it is deleted a little later on
    // the message thread, so a caller inside the jack returns safely. False
    // when no sub-jack has the ID (or Java answered false).
    virtual bool RemoveJack (juce::uint32 jackComponentID, bool withUndo);
    // The first sub-jack without a cable; one more from Java when all have one.
    OmbrixJack* FindFreeJack();
    // Asks Java for as many sub-jacks as are missing up to n.
    void EnsureJackCount (int n);

    int GetNumJacks() const noexcept { return subJacks.size(); }
    OmbrixJack* GetJack (int index) const;
    int IndexOfJack (const OmbrixJack* jack) const;
    bool MoveJack (OmbrixJack* jack, int newIndex);
    OmbrixJack* FindJackByID (juce::uint32 componentID) const;
    int CountConnectedJacks() const;
    OmbrixJack* GetFirstConnectedJack() const;
    bool HasConnectedJack() const { return GetFirstConnectedJack() != nullptr; }
    int GetJackKind() const noexcept { return jackKind; }
    // The kind that takes a cable from the first sub-jack.
    int GetConnectableJackType() const;
    bool IsOpen() const noexcept { return open; }
    bool IsAnimating() const noexcept { return animating; }
    bool IsHovered() const noexcept { return hovered; }
    // Repaints the cables of every sub-jack.
    void RepaintCables();
    // Brings the ends of the sub-jacks' cables to where the jacks now stand.
    void UpdateCableEnds();

    // ---- The platter (closed it looks like one jack; open its sub-jacks
    // stand on a circle, each turned towards its cable's far end)
    // Opens it over the rack; a long delay keeps it open longer after a touch.
    void Expand (bool longDelay);
    void Collapse();
    void StepAnimation();
    juce::Rectangle<int> GetExpandedBounds() const;
    juce::Rectangle<int> GetHomeBounds() const noexcept { return homeBounds; }
    juce::Rectangle<int> GetTargetBounds() const noexcept { return targetBounds; }
    // Starts the open-on-hover wait while a cable is dragged over it.
    void SetCableHover (bool on);
    // The component the open platter lies in: the one that holds the cable
    // layer (the rack), else the rack itself.
    juce::Component* GetOpenContainer() const;
    // The bus label drawn on the cable layer, in its coordinates.
    void PaintBusLabel (juce::Graphics& g);
    // Grows or shrinks the labels of the other multi-jacks on the same bus.
    void HighlightBusMates (bool on);
    void FadeInHighlight();
    void FadeOutHighlight();
    void BlinkHighlight();
    void FlashBusLabel() { BlinkHighlight(); }
    float GetHighlightLevel() const noexcept { return highlightLevel; }

    // ---- Busses
    int GetBusChannel() const noexcept { return busChannel; }
    int GetBusKind() const;
    // Puts the multi-jack on a bus of its kind (0: none) and tells Java the
    // 0-based bus index. The same channel again does nothing.
    void AssignBus (int channel, bool withUndo);
    BusManager* GetBusManager() const;
    CableMgr* GetCableLayer() const;

    // ---- The pop-up menu
    enum MenuItems { menuCableColour = 1, menuDisconnect = 2, menuConvertBus = 5,
                     menuBusOff = 1000, menuAddBus = 1033 };
    juce::PopupMenu BuildMenu (PopupColorPicker* picker) const;
    void HandleMenuResult (int result, PopupColorPicker* picker);
    void ShowMenu (juce::Point<int> position);

    // Set by the cable layer while it greys the platter during a gesture.
    bool dragDisabled = false;
    // The peer's "AssignBus", "AddJack" and "RemoveJack".
    jmethodID javaAssignBus = nullptr, javaAddJack = nullptr, javaRemoveJack = nullptr;
    // The width and height of one sub-jack's cell.
    int cellSize = 31;

    // ---- OmbrixComponent
    // A platter always takes the mouse: its clicks and drags are the host's
    // cable gestures and its menu, not the module's. Whether Java hears of
    // them still follows the wants-mouse-notifications switch, so a module
    // that switches notifications off (as generated code does) keeps jacks
    // that take cables instead of letting the press through to the module.
    bool IsInteractive() override { return true; }
    bool SavesState() override { return true; }
    void SaveState (juce::ValueTree& tree) override;
    void RestoreState (juce::ValueTree& tree) override;
    juce::String GetValueText() override;
    bool ShowsValueTooltip() override { return busChannel > 0; }
    juce::String getTooltip() override { return GetValueText(); }
    void ApplySkin (Skin& newSkin) override;
    juce::String GetSkinType() override;
    // Freed with its skin, which its destruction releases.
    bool ReleasesSkinFirst() const override { return false; }
    void SetName (const juce::String& newName) override;

    // ---- juce::Component, juce::MultiTimer
    void paint (juce::Graphics& g) override;
    void resized() override;
    void moved() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;
    void enablementChanged() override { repaint(); }
    bool hitTest (int x, int y) override;
    void timerCallback (int timerID) override;
    // The multi-jack listens to itself: its cables follow wherever it goes.
    void componentMovedOrResized (juce::Component& component, bool wasMoved, bool wasResized) override;

    // Timer ids.
    enum Timers { hoverTimer = 10, animationTimer = 11, closeTimer = 12, deletionTimer = 13, highlightTimer = 15 };

private:
    void ArrangeOnCircle();
    void DeletePendingJacks();
    bool IsInteractiveNow();
    bool MouseIsInside() const;
    jlong CallJavaAddJack();

    const int jackKind;
    bool open = false;
    bool animating = false;
    bool hovered = false;
    bool cableDragStarted = false;
    bool openedOnPress = false;
    juce::WeakReference<OmbrixJack> pressedJack;
    juce::Rectangle<int> homeBounds, animationStartBounds, targetBounds;
    juce::Component::SafePointer<juce::Component> homeParent;
    juce::int64 animationStartTime = 0;
    int busChannel = 0;
    float highlightLevel = 0.0f;
    bool highlightRising = false, highlightBlink = false;
    SkinImageSet closedImages;
    SkinImageSet platterImages;
    juce::Array<juce::WeakReference<OmbrixJack>> subJacks;
    // Sub-jacks given back, freed by the deletion timer or with the platter:
    // those the module handed back and the platter's own.
    std::vector<OwnedControl> pendingDeletion;
    juce::OwnedArray<OmbrixJack> ownJacks;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixMultiJack)
    JUCE_DECLARE_NON_COPYABLE (OmbrixMultiJack)
};
