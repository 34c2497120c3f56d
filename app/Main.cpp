#include "app/shell/CMainWindow.h"
#include <csignal>

namespace
{
    volatile std::sig_atomic_t terminationRequested = 0;

    extern "C" void OnTerminationSignal (int)
    {
        terminationRequested = 1;
    }
}

class CTrellaneApplication : public juce::JUCEApplication,
                             private juce::Timer
{
public:
    CTrellaneApplication()
    {
        // A termination request from the system (SIGTERM, SIGINT) is a quit
        // like any other, so that the settings are saved; the handler only
        // sets a flag that the message thread picks up.
        std::signal (SIGTERM, OnTerminationSignal);
        std::signal (SIGINT, OnTerminationSignal);
    }

    const juce::String getApplicationName() override    { return "Ombrix Trellane"; }
    const juce::String getApplicationVersion() override { return CMainInterface::versionText; }
    bool moreThanOneInstanceAllowed() override          { return true; }

    void initialise (const juce::String& commandLine) override
    {
        mainWindow.reset();
        mainWindow = std::make_unique<CMainWindow> (getApplicationName(), commandLine);
        startTimer (100);
    }

    void shutdown() override
    {
        stopTimer();
        mainWindow.reset();
    }

private:
    void timerCallback() override
    {
        if (terminationRequested != 0)
        {
            terminationRequested = 0;
            systemRequestedQuit();
        }
    }

    std::unique_ptr<CMainWindow> mainWindow;
};

START_JUCE_APPLICATION (CTrellaneApplication)
