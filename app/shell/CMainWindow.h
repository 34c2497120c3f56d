#pragma once

#include "platform/JuceIncludes.h"

// The program's main window.
class CMainWindow : public juce::DocumentWindow
{
public:
    explicit CMainWindow (const juce::String& title);
    ~CMainWindow() override;

    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CMainWindow)
};
