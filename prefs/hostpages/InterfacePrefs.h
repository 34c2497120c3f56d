#pragma once

#include "prefs/AccountPrefs.h"

// The "Interface" page of the host preferences: cabinet theme, knob drag
// style, tooltip delay and behaviour, library side, double-click behaviour,
// doubled interface scale, mouse wheel, module dragging, program changes,
// play delay, cabinet alignment and the default window size. Every control
// writes its host setting the moment it changes; the theme, library side,
// scale and tooltip delay are applied at once. Message thread only.
class InterfacePrefs : public juce::Component,
                       public PrefPage,
                       public juce::Button::Listener,
                       public juce::ComboBox::Listener,
                       public juce::Slider::Listener
{
public:
    explicit InterfacePrefs (OmbrixObjects* objects);
    ~InterfacePrefs() override;

    // The cabinet themes in the order of the theme box (ids 1 to 10).
    static const juce::StringArray& GetCabinetThemes();

    void RefreshFromSettings() override;
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void sliderValueChanged (juce::Slider*) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    OmbrixObjects* objects;
    std::unique_ptr<juce::ToggleButton> libraryLeft;
    std::unique_ptr<juce::Label> libraryCaption;
    std::unique_ptr<juce::ToggleButton> libraryRight;
    std::unique_ptr<juce::Label> doubleClickCaption;
    std::unique_ptr<juce::ToggleButton> editValue, defaultValue;
    std::unique_ptr<juce::Label> themeCaption;
    std::unique_ptr<juce::ComboBox> themeBox;
    std::unique_ptr<juce::Slider> tooltipSlider;
    std::unique_ptr<juce::Label> tooltipCaption, unitLabel;
    std::unique_ptr<juce::ToggleButton> zoomToggle, tooltipOnChange, wheelToggle;
    std::unique_ptr<juce::TextButton> windowSizeButton;
    std::unique_ptr<juce::ToggleButton> programChange, delayPlay, autoAlign, tooltipUnderMouse, dragAnywhere;
    std::unique_ptr<juce::Label> knobCaption;
    std::unique_ptr<juce::ComboBox> knobBox;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InterfacePrefs)
};
