#pragma once

#include "app/shell/CMainInterface.h"

// The program's main window. It holds the controller as its content and the
// process's settings file: the file is read when the window is built and
// written, with the window's own state, when the window goes.
class CMainWindow : public juce::DocumentWindow
{
public:
    CMainWindow (const juce::String& title, const juce::String& commandLine);
    ~CMainWindow() override;

    void closeButtonPressed() override;

    CMainInterface& GetMainInterface() { return mainInterface; }

private:
    CMainInterface mainInterface;
    std::unique_ptr<juce::PropertiesFile> settingsFile;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CMainWindow)
};
