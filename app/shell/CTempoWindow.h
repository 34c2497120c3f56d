#pragma once

#include "platform/JuceIncludes.h"
#include <functional>

// The test client's tempo window: not modal; its close button only hides it.
// Every move and every change of visibility is reported, so that the owner
// can keep the place and visibility in the test-mode state.
class CTempoWindow : public juce::DocumentWindow
{
public:
    CTempoWindow (const juce::String& title, std::function<void()> stateChanged)
        : juce::DocumentWindow (title, juce::Colour (0xff282828), juce::DocumentWindow::closeButton),
          onStateChanged (std::move (stateChanged))
    {
        setUsingNativeTitleBar (false);
        setResizable (false, false);
    }

    void closeButtonPressed() override
    {
        setVisible (false);
        onStateChanged();
    }

    void moved() override
    {
        juce::DocumentWindow::moved();
        onStateChanged();
    }

private:
    std::function<void()> onStateChanged;

    JUCE_DECLARE_NON_COPYABLE (CTempoWindow)
};
