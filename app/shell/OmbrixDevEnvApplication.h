#pragma once

#include "app/shell/CMainWindow.h"

// The program's main, for the application the function makes. A first
// argument of the picture trial makes the process a trial child, which
// starts no application, window, display connection or engine; every other
// role starts the application, with the trials of pictures from outside on.
int RunProgramMain (int argc, char* argv[], juce::JUCEApplicationBase* (*createApplication)());

// The application object: one main window whose controller decides the
// process role (designer, test client or launcher proxy).
class OmbrixDevEnvApplication : public juce::JUCEApplication,
                                private juce::Timer
{
public:
    OmbrixDevEnvApplication();
    ~OmbrixDevEnvApplication() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String& commandLine) override;

    void memoryWarningReceived() override {}
    bool backButtonPressed() override { return false; }

    CMainWindow* GetMainWindow() const noexcept { return mainWindow.get(); }

    // How often the message thread looks for a queued termination request.
    static constexpr int terminationPollMs = 100;

private:
    void timerCallback() override;

    std::unique_ptr<CMainWindow> mainWindow;
};
