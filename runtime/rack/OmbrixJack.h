#pragma once

#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/controls/skins/SkinImageSet.h"
#include <atomic>

class Cable;
class CableMgr;
class Module;
class OmbrixMultiJack;
class PopupColorPicker;

// A patch socket on a module's panel: audio, MIDI or poly, input or output.
// It draws its skin for the mouse state and the plug of the cable plugged
// into it; mouse gestures on it pull cables out and plug them in through the
// cable layer; a right click opens the jack menu (cable colour, disconnect).
// Every plug-in and unplug is reported to the Java peer.
//
// Message thread, except SetCableID (the calling thread, see there) and the
// getters of the cable ID and the kind.
class OmbrixJack : public juce::Component,
                   public OmbrixComponent
{
public:
    enum Kind { audioInput, audioOutput, midiInput, midiOutput, polyInput, polyOutput };

    // With a module: registered in the module's and the cable layer's jack lists.
    OmbrixJack (Module* module, int kind);
    // Without a module (skin previews): no registration.
    OmbrixJack (OmbrixObjects* globals, int kind);
    // Leaves the jack lists; the cable layer drops every cable that names it.
    ~OmbrixJack() override;

    // ---- The kinds
    // The kind a cable from this kind may end on (2 for an unknown kind).
    static int OppositeKind (int kind) noexcept;
    static juce::String SkinTypeForKind (int kind);
    int GetKind() const noexcept { return kind; }
    int GetOppositeJackType() const noexcept { return OppositeKind (kind); }

    // ---- Cables
    // Records the plugged cable (0 for none) and tells the Java peer:
    // "Connect" with the cable's Java object when one is plugged in,
    // "Disconnect" when it is unplugged. A multi-jack parent grows when its
    // last free jack is patched and gives a free jack back when it has more
    // than it needs. Runs on the calling thread; what it changes on screen is
    // done on the message thread.
    void SetCableID (int cableID, bool undoable);
    int GetCableID() const noexcept { return cableID.load(); }
    Cable* GetCable() const;
    CableMgr* GetCableMgr() const;
    OmbrixMultiJack* GetMultiJack() const;
    Module* GetModule() const;
    // A point of the jack in the cable layer's coordinates (screen
    // coordinates when there is no cable layer).
    juce::Point<int> ToCableMgrPoint (juce::Point<int> jackPoint) const;

    // ---- The jack menu
    enum MenuItem { menuCableColour = 1, menuDisconnect = 2 };
    void ShowJackMenu (juce::Point<int> mouseDownPosition);
    // The menu as ShowJackMenu shows it, the picker its colour entry.
    juce::PopupMenu BuildJackMenu (PopupColorPicker* picker) const;
    // Carries out a chosen entry (with the colour the picker holds).
    void HandleJackMenuResult (int result, juce::Colour chosenColour);

    bool IsHovered() const noexcept { return hovered; }
    bool IsCableDragStarted() const noexcept { return cableDragStarted; }
    int GetPlugMetric() const noexcept { return plugMetric; }
    // The state drawn: 0 normal, 1 hover, 3 disabled.
    int GetPaintState() const;

    // ---- juce::Component
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void enablementChanged() override { repaint(); }
    void paint (juce::Graphics& g) override;
    void modifierKeysChanged (const juce::ModifierKeys& modifiers) override;

    // ---- OmbrixComponent
    void ApplySkin (Skin& newSkin) override;
    juce::String GetSkinType() override { return SkinTypeForKind (kind); }
    // Freed with its skin, which its destruction releases.
    bool ReleasesSkinFirst() const override { return false; }

    SkinImageSet imageSet;
    // The peer's "Connect" and "Disconnect", looked up when the jack is bound.
    jmethodID javaConnect = nullptr;
    jmethodID javaDisconnect = nullptr;

private:
    void RepaintWithParent();
    void ResizeMultiJack (bool connected, bool undoable);

    juce::WeakReference<Module> module;
    const int kind;
    bool cableDragStarted = false;
    std::atomic<int> cableID { 0 };
    bool hovered = false;
    int plugMetric = 15;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixJack)
    JUCE_DECLARE_NON_COPYABLE (OmbrixJack)
};
