#pragma once

#include "platform/JuceIncludes.h"

//==============================================================================
// A panel over the designer's window while a project opens: what opens and
// how far it has come. The open runs on the message thread, so each step that
// moves the bar asks for its paint at once rather than when the message loop
// next runs. On an X display with shared-memory images the framework paints
// a window again only once the server has taken its last frame, which the
// held message loop does not hear of: there the panel stays as first shown
// until the open ends. Message thread only.
class COpenProgress : public juce::Component
{
public:
    // Shown centred in `parent`, above its other children.
    COpenProgress (juce::Component& parent, const juce::String& text);

    // 0 to 1. Paints when the bar has moved by a visible step.
    void SetProgress (double fraction);
    double GetProgress() const noexcept { return progress; }
    // How many times SetProgress asked a showing window to paint the panel.
    int GetPaintedSteps() const noexcept { return paintedSteps; }

    void paint (juce::Graphics& g) override;

private:
    juce::String text;
    double progress = 0.0;
    double paintedProgress = -1.0;
    int paintedSteps = 0;

    JUCE_DECLARE_NON_COPYABLE (COpenProgress)
};
