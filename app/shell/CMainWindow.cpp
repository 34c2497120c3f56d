#include "app/shell/CMainWindow.h"

CMainWindow::CMainWindow (const juce::String& title)
    : juce::DocumentWindow (title, juce::Colours::darkgrey, juce::DocumentWindow::allButtons)
{
    setUsingNativeTitleBar (true);
    setResizable (true, true);
    centreWithSize (1024, 768);
    setVisible (true);
}

CMainWindow::~CMainWindow() = default;

void CMainWindow::closeButtonPressed()
{
    juce::JUCEApplication::getInstance()->systemRequestedQuit();
}
