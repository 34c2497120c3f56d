#pragma once

#include "runtime/controls/base/OmbrixComponent.h"

// What the knob, the linear slider and the switch share: a JUCE slider that
// listens to itself and draws itself through a look shared by all of them,
// reports every value change to its Java peer (except the ones Java itself
// asked for), makes one undo step of a drag, keeps values from other sources
// off while the user holds it, and passes the mouse on to the Java peer.
//
// A base only: the controls add their range, their grid, their drawing and
// the mouse rules of their own.
//
// Message thread, except the base's thread-safe setters.
class OmbrixValueSlider;

// The one look that every knob, slider and switch wears: the framework's
// with the drawing of the slider itself handed to the control, so that a
// module of many controls does not build a look and its colour table for
// each of them.
class OmbrixValueSliderLook : public juce::LookAndFeel_V4
{
public:
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                           float startAngle, float endAngle, juce::Slider& slider) override;
    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                           float minPosition, float maxPosition, juce::Slider::SliderStyle style,
                           juce::Slider& slider) override;
};

class OmbrixValueSlider : public juce::Slider,
                          public OmbrixComponent,
                          public juce::Slider::Listener
{
public:
    ~OmbrixValueSlider() override = default;

    double GetMaximumPrime() const { return juce::jmax (getMaximum(), getMinimum()); }

    // ---- OmbrixComponent
    bool SavesState() override { return true; }
    void RestoreState (juce::ValueTree& state) override;
    void SaveState (juce::ValueTree& state) override;
    // Dropped while the mouse is down. The value shown and sent is the
    // control's LegalValue of x.
    void SetValue (double value, bool updateDisplay, bool notifyJava) override;
    // Through the range's skew when it has one, else linear, within 0..1.
    double GetNormalizedValue() override;
    double GetValue() override { return getValue(); }
    bool IsRandomizable() override { return true; }
    bool CanEditValue() override { return true; }
    bool ShowsValueTooltip() override { return true; }
    // Whether the value bubble goes once the pointer leaves the spot (after
    // a double click).
    virtual bool ValueTooltipHidesOnMove() const { return false; }
    bool IsInteractive() override { return true; }

    // ---- JUCE
    // These skip a disabled control. Enter and exit keep the hover flag and
    // repaint for the hover image.
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    // A popup-menu press is kept from the JUCE slider.
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    // A popup-menu release that did not move opens the value menu when the
    // control has a globals record.
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override {}
    void startedDragging() override;
    void stoppedDragging() override;
    void sliderValueChanged (juce::Slider*) override;
    juce::String getTooltip() override { return GetValueText(); }
    // The learn overlays over the drawn control.
    void paintOverChildren (juce::Graphics& g) override;

    // The control's own drawing, through the shared look; a kind that does
    // not draw itself is drawn by the framework's look.
    virtual void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                   float startAngle, float endAngle, juce::Slider& slider);
    virtual void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                   float minPosition, float maxPosition, juce::Slider::SliderStyle style,
                                   juce::Slider& slider);

    jmethodID javaSetValue = nullptr;
    double valueAtDragStart = 0.0;
    bool mouseIsDown = false;
    // The mouse has dragged the control since the press.
    bool dragging = false;
    // The last press went to a learn: its release steps no switch and its
    // double click sets no value.
    bool learnPress = false;
    // The next value-change callback must not call Java: the change came
    // from a setter that tells Java itself.
    bool skipJava = false;
    bool hovering = false;

protected:
    // Sets what every one of them sets: no text box, no rack scrolling by a
    // drag, a buffered image, automation, and itself as its listener. The
    // control installs the shared look once its own settings are made, and
    // takes it off first in its destructor.
    OmbrixValueSlider (OmbrixObjects* globals, juce::Slider::SliderStyle style);

    // What the control installs as its look and feel.
    juce::LookAndFeel& GetSharedLook() noexcept { return *sharedLook; }

    // The value the control takes for a requested one: unchanged unless the
    // control keeps its own grid.
    virtual double LegalValue (double requested) const { return requested; }
    // The value Java is told of for one the control takes.
    virtual double ValueForJava (double value) const { return value; }
    // The name of the undo transaction a drag begins.
    virtual juce::String DragTransactionName() const { return "Set " + displayName; }
    // Called at the end of a release, once the mouse-down flag is down.
    virtual void PressEnded() {}
    // Hands a press to a running learn; true (and Java told of the press)
    // when the learn took it.
    bool TakeLearnPress (const juce::MouseEvent& e);
    // Whether a value change of a disabled control is passed over (no Java
    // call, no value bubble).
    virtual bool ValueChangesNeedEnabled() const { return true; }

    // minimum + (maximum′ − minimum) × p, no skew.
    double ValueAtProportion (double proportion) const;
    // The same with p first taken through the range's skew when it has one.
    double ValueAtTravel (double proportion);
    // (value − minimum) / (maximum′ − minimum) within 0..1, 0 for an empty range.
    double LinearProportionOfValue() const;

    // Shows v when asked and it differs from the shown value (through the
    // listeners, Java left out, or quietly), then tells Java when asked.
    void ApplyValue (double v, bool updateDisplay, bool notifyJava, bool notifyListeners);
    void TellJava (double value);

    // Made with the first control and gone with the last.
    juce::SharedResourcePointer<OmbrixValueSliderLook> sharedLook;

    JUCE_DECLARE_NON_COPYABLE (OmbrixValueSlider)
};
