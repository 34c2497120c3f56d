#include "app/shell/CMainWindow.h"
#include "app/shell/TerminationSignals.h"
#include "runtime/callbacks/OmbrixCallbacks.h"

// The application object: one main window whose controller decides the
// process role (designer, test client or launcher proxy).
class OmbrixDevEnvApplication : public juce::JUCEApplication,
                                private juce::Timer
{
public:
    OmbrixDevEnvApplication()
    {
        InstallTerminationHandlers();
        InstallOmbrixCallbacks();
    }

    ~OmbrixDevEnvApplication() override
    {
        mainWindow.reset();
    }

    const juce::String getApplicationName() override    { return "Ombrix Trellane"; }
    const juce::String getApplicationVersion() override { return CMainInterface::versionText; }
    bool moreThanOneInstanceAllowed() override          { return true; }

    void initialise (const juce::String& commandLine) override
    {
        mainWindow = std::make_unique<CMainWindow> (getApplicationName(), commandLine, getCommandLineParameterArray());
        mainWindow->SetApplication (this);

        if (! mainWindow->GetMainInterface().IsLauncherProxy())
            startTimer (100);
    }

    void shutdown() override
    {
        stopTimer();
        mainWindow.reset();
    }

    void systemRequestedQuit() override
    {
        if (mainWindow != nullptr && ! mainWindow->GetMainInterface().CanQuit())
            return;
        quit();
    }

    void memoryWarningReceived() override {}
    bool backButtonPressed() override { return false; }

private:
    void timerCallback() override
    {
        // A termination signal cannot be asked whether to save: it ends the
        // program in order, as it always did.
        if (TakeTerminationRequest())
            quit();
    }

    std::unique_ptr<CMainWindow> mainWindow;
};

START_JUCE_APPLICATION (OmbrixDevEnvApplication)
