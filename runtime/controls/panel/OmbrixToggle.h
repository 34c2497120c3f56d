#pragma once

#include "runtime/controls/panel/OmbrixButton.h"

// The on/off button a Java module puts on its panel. A left press flips it;
// toggles with the same radio group number on one parent form a group in
// which a click switches one member on and the others off and never switches
// a member off. Its value (1.0 on, 0.0 off) goes to the Java peer, each press
// is one undo transaction, and its state is saved with the module.
//
// Message thread, except SetValueThreadSafe.
class OmbrixToggle : public OmbrixButton
{
public:
    // A radio group number of 0 or less leaves the toggle outside any group.
    OmbrixToggle (OmbrixObjects* globals, int radioGroup);
    ~OmbrixToggle() override;

    // States 0 to 3; other states are ignored.
    void SetToggledStateImageOverlay (const juce::Uuid& id, int state);
    void SetToggledOverlayStateTextColor (juce::uint32 argb, int state);

    bool IsRadioMember() const { return getRadioGroupId() != 0; }

    // ---- OmbrixButton
    void SetDragMode (bool on) override;
    void UpdateHasOverlayImage() override;

    // ---- OmbrixComponent
    bool SavesState() override { return true; }
    void SaveState (juce::ValueTree& state) override;
    void RestoreState (juce::ValueTree& state) override;
    void CollectResources (juce::Array<OmbResource*>& out) override;
    void ApplySkin (Skin& newSkin) override;
    juce::String GetSkinType() override { return "toggle"; }
    void SetValue (double value, bool updateDisplay, bool notifyJava) override;
    void SetNormalizedValue (double proportion, bool updateDisplay, bool notifyJava, bool notifyListeners) override;
    void SetValueThreadSafe (double value, bool updateDisplay, bool notifyJava, bool quietRadioSiblings = false) override;
    bool IsRandomizable() override { return true; }

    // ---- juce::Button
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void clicked() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

    // The text colour for a state while on: the toggled colour of the state,
    // else the toggled normal colour, else the off normal colour.
    juce::uint32 OnStateColour (int state) const;

    SkinImageSet toggledStateImages;
    SkinImageSet toggledOverlayImages[4];
    juce::Uuid toggledOverlayImageIDs[4] { juce::Uuid::null(), juce::Uuid::null(), juce::Uuid::null(), juce::Uuid::null() };
    juce::uint32 toggledOverlayTextColours[4] { 0xff000000, 0, 0, 0 };

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixToggle)
    JUCE_DECLARE_NON_COPYABLE (OmbrixToggle)
};
