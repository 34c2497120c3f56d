#include "app/shell/CMainWindow.h"

namespace
{
    const char* const windowStateKey = "main window state";
}

CMainWindow::CMainWindow (const juce::String& title, const juce::String& commandLine)
    : juce::DocumentWindow (title, juce::Colours::lightgrey, juce::DocumentWindow::allButtons),
      mainInterface (CMainInterface::ProcessRole::designer, commandLine)
{
    mainInterface.StartDesigner();
    mainInterface.SetMainWindow (this);

    setUsingNativeTitleBar (true);
    setResizable (true, false);
    setResizeLimits (100, 100, 999999, 999999);
    setContentNonOwned (&mainInterface, false);
    centreWithSize (1000, 700);

    auto options = CMainInterface::MakeBaseFileOptions();
    mainInterface.MakeSettingsOptions (options);
    settingsFile = CMainInterface::OpenSettingsFile (options);

    auto state = settingsFile->getValue (windowStateKey);
    if (state.isNotEmpty())
        restoreWindowStateFromString (state);

    mainInterface.LoadFromPropertiesFile (*settingsFile);
    setVisible (true);
}

CMainWindow::~CMainWindow()
{
    if (settingsFile != nullptr)
    {
        settingsFile->setValue (windowStateKey, getWindowStateAsString());
        mainInterface.SaveToPropertiesFile (*settingsFile);
        settingsFile.reset();
    }

    mainInterface.SetMainWindow (nullptr);
    clearContentComponent();
}

void CMainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
