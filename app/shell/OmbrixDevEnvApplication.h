#pragma once

#include "app/shell/CMainWindow.h"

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
