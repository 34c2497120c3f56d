#pragma once

#include "runtime/controls/panel/OmbrixSlider.h"

// A small horizontal slider that pops up over the host main component and
// goes away at the first mouse-down outside it; every value change is
// announced with a change message. Message thread.
class PopupSlider : public juce::Component,
                    public juce::Slider::Listener,
                    public juce::ChangeBroadcaster
{
public:
    // Steps of a tenth of the range.
    PopupSlider (double minimum, double maximum);
    ~PopupSlider() override;

    double GetValue() const;
    // Without a change message.
    void SetValue (double value);

    OmbrixSlider& GetSlider() noexcept { return slider; }

    void sliderValueChanged (juce::Slider*) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    // Puts the pop-up (when given) in the host main component above the
    // anchor (else the anchor's top-level component) at the anchor's point,
    // and has it hear every mouse-down from then on.
    static void ShowPopupComponent (juce::Component* popup, juce::Component* anchor, juce::Point<int> position);

private:
    OmbrixSlider slider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupSlider)
};
