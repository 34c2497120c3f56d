#pragma once

#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/controls/skins/SkinImageSet.h"

// The momentary push button a Java module puts on its panel: 1.0 while the
// left mouse button holds it, 0.0 after the release, each reported to the
// Java peer. Draws a skin image per state with an optional overlay image and
// text, can repeat while held, and in drag mode sweeps across the module's
// other drag-mode buttons, telling their peers when the sweep enters and
// leaves them.
//
// Message thread, except where a native says otherwise.
class OmbrixButton : public juce::Button,
                     public OmbrixComponent
{
public:
    explicit OmbrixButton (OmbrixObjects* globals);
    ~OmbrixButton() override;

    // ---- Overlay (the designer's editable buttons call these too)
    void SetImageOverlay (const juce::Uuid& id);
    // States 0 to 3; other states are ignored.
    void SetButtonStateImageOverlay (const juce::Uuid& id, int state);
    void SetOverlayText (const juce::String& text);
    void SetOverlayTextFont (const juce::String& fontName, float height, bool bold, bool italic);
    void ShowOverlay (bool show);
    void SetOverlayTextColor (juce::uint32 argb);
    void SetOverlayStateTextColor (juce::uint32 argb, int state);
    void SetOverlayTextJustification (int flags);
    // Width 0 switches the area off.
    void SetOverlayArea (juce::Rectangle<int> area);
    // Auto-repeat while held: 500 ms before the first repeat, then 150 ms.
    void SetAutoRepeat (bool on);

    virtual void SetDragMode (bool on);
    virtual void UpdateHasOverlayImage();

    // ---- OmbrixComponent
    void CollectResources (juce::Array<OmbResource*>& out) override;
    void ApplySkin (Skin& newSkin) override;
    juce::String GetSkinType() override { return "button"; }
    void SetValue (double value, bool updateDisplay, bool notifyJava) override;
    double GetValue() override { return value; }
    double GetNormalizedValue() override { return value; }
    bool ShowsValueTooltip() override { return showsValueTooltip; }
    bool IsInteractive() override { return true; }

    // ---- juce::Button
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void clicked() override;
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;
    juce::String getTooltip() override;

    // The colour of a state, falling back to the normal one when unset
    // (alpha 0).
    static juce::uint32 StateColour (const juce::uint32 (&colours)[4], int state);
    // The state index the button draws in: disabled, pushed, hover, normal.
    int GetDrawState (bool highlighted) const;
    // Whether Java may hear of changes now.
    bool JavaAllowed() const;

    // The sweep rectangle from the press position to the current one.
    static juce::Rectangle<int> SweepRectangle (juce::Point<int> downPosition, juce::Point<int> current);

    juce::int64 pressTime = 0;
    SkinImageSet stateImages;
    bool pressed = false;
    bool hasOverlayImage = false;
    SkinImageSet overlayImages[4];
    juce::Uuid overlayImageIDs[4] { juce::Uuid::null(), juce::Uuid::null(), juce::Uuid::null(), juce::Uuid::null() };
    bool overlayShown = false;
    juce::String overlayText;
    juce::uint32 overlayTextColours[4] { 0xff000000, 0, 0, 0 };
    juce::String overlayFontName;
    juce::Font overlayFont;
    std::optional<float> overlayFontHeight;
    int overlayJustification = juce::Justification::centred;
    bool overlayAreaSet = false;
    juce::Rectangle<int> overlayArea;
    double value = 0.0;
    bool dragMode = false;
    juce::Array<OmbrixButton*> dragTargets;
    bool showsValueTooltip = true;
    jmethodID javaSetValue = nullptr;
    jmethodID javaOnDragStart = nullptr;
    jmethodID javaOnDragOn = nullptr;
    jmethodID javaOnDragOff = nullptr;
    jmethodID javaOnDragEnd = nullptr;
    // Auto-repeat ticks of the current press; the first is silent.
    int repeatTicks = 0;
    // Set while the release runs, so that the click it completes sends
    // nothing of its own.
    bool releasing = false;

protected:
    // Draws the overlay set into the overlay place for a state.
    void DrawOverlayImage (juce::Graphics& g, const SkinImageSet& set, int state);
    void DrawOverlayText (juce::Graphics& g, juce::uint32 colour);
    void DrawLearnFrames (juce::Graphics& g) { PaintLearnOverlays (g); }
    bool SetOverlaySet (SkinImageSet& set, juce::Uuid& storedId, const juce::Uuid& id);
    void AddOverlayResources (juce::Array<OmbResource*>& out, const juce::Uuid (&ids)[4]);
    void SweepTo (const juce::MouseEvent& e);

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixButton)
    JUCE_DECLARE_NON_COPYABLE (OmbrixButton)
};
