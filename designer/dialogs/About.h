#pragma once

#include "platform/JuceIncludes.h"

// The about box: the program's name, its version and the copyright line,
// which takes the current year once, when the box is made. No buttons; the
// window's close button or Escape closes it. Message thread only.
class About : public juce::Component
{
public:
    About();

    // The program's version as the box shows it.
    static constexpr const char* programVersion = "2.9.2";

    void paint (juce::Graphics&) override;

private:
    juce::Label title, copyright, version;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (About)
};
