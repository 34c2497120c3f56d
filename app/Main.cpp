#include "app/shell/CMainWindow.h"

class CTrellaneApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Ombrix Trellane"; }
    const juce::String getApplicationVersion() override { return "0.1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise (const juce::String&) override
    {
        mainWindow = std::make_unique<CMainWindow> (getApplicationName());
    }

    void shutdown() override { mainWindow.reset(); }

private:
    std::unique_ptr<CMainWindow> mainWindow;
};

START_JUCE_APPLICATION (CTrellaneApplication)
