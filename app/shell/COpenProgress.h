#pragma once

#include "platform/JuceIncludes.h"

//==============================================================================
// A panel over the designer's window while a project opens: what opens and
// how far it has come. The open runs on the message thread, so each step that
// moves the bar paints it at once rather than when the message loop next
// runs. Message thread only.
class COpenProgress : public juce::Component
{
public:
    // Shown centred in `parent`, above its other children.
    COpenProgress (juce::Component& parent, const juce::String& text);

    // 0 to 1. Paints when the bar has moved by a visible step.
    void SetProgress (double fraction);
    double GetProgress() const noexcept { return progress; }
    // How many times the panel was painted by SetProgress.
    int GetPaintedSteps() const noexcept { return paintedSteps; }

    void paint (juce::Graphics& g) override;

private:
    juce::String text;
    double progress = 0.0;
    double paintedProgress = -1.0;
    int paintedSteps = 0;

    JUCE_DECLARE_NON_COPYABLE (COpenProgress)
};
