#pragma once

#include "platform/JuceIncludes.h"
#include <functional>

// The test client's tempo window: not modal; its close button only hides it.
// Every move and every change of visibility is reported, so that the owner
// can keep the place and visibility in the test-mode state.
class CTempoWindow : public juce::DialogWindow
{
public:
    // A dialog window on a light grey ground, so that it wears the dialogs'
    // title bar with its title readable; Escape closes it as the button does.
    CTempoWindow (const juce::String& title, std::function<void()> stateChanged)
        : juce::DialogWindow (title, juce::Colour::fromRGB (211, 211, 211), true),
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

    // Moves before the window is first shown are its placing, and its state
    // string does not follow them yet: only moves on the screen are reported.
    void moved() override
    {
        juce::DialogWindow::moved();
        if (isShowing())
            onStateChanged();
    }

    bool escapeKeyPressed() override
    {
        closeButtonPressed();
        return true;
    }

private:
    std::function<void()> onStateChanged;

    JUCE_DECLARE_NON_COPYABLE (CTempoWindow)
};
