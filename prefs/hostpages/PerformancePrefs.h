#pragma once

#include "prefs/AccountPrefs.h"

// The "CPU" page of the host preferences: mixing on several threads and how
// many threads mix. Every change is handed at once to the Java engine, which
// mixes: the number of threads minus one while the toggle is on, 0 while it
// is off. Message thread only.
class PerformancePrefs : public juce::Component,
                         public PrefPage,
                         public juce::Button::Listener,
                         public juce::Slider::Listener
{
public:
    explicit PerformancePrefs (OmbrixObjects* objects);
    ~PerformancePrefs() override;

    // The largest thread count the slider offers: the machine's logical
    // processors, and never below the smallest count (2), so that the range
    // is not inverted on a one-processor machine.
    static int GetMaximumThreads();

    void RefreshFromSettings() override;
    void buttonClicked (juce::Button*) override;
    void sliderValueChanged (juce::Slider*) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

private:
    void EnableCountControls (bool on);

    OmbrixObjects* objects;
    std::unique_ptr<juce::ToggleButton> threadsToggle;
    std::unique_ptr<juce::Label> warningLabel;
    std::unique_ptr<juce::Slider> countSlider;
    std::unique_ptr<juce::Label> threadsWord, useWord;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PerformancePrefs)
};
