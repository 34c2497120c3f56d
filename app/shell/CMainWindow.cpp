#include "app/shell/CMainWindow.h"
#include "app/services/TimeStampLogger.h"
#include "platform/PlatformFolders.h"

namespace
{
    const char* const windowStateKey = "main window state";
}

CMainWindow::CMainWindow (const juce::String& title, const juce::String& commandLine, const juce::StringArray& arguments)
    : juce::DocumentWindow (title, juce::Colours::lightgrey, juce::DocumentWindow::allButtons),
      mainInterface (commandLine, arguments)
{
    // The launcher proxy has already asked the program to quit.
    if (mainInterface.IsLauncherProxy())
        return;

    centreWithSize (1000, 700);
    setVisible (true);
    setUsingNativeTitleBar (true);

    mainInterface.SetMainWindow (this);
    mainInterface.SetTooltipWindow (&tooltipWindow);
    mainInterface.InstallKeyBindings();
    if (auto* panes = mainInterface.GetPaneManager())
        panes->SetOwnerWindow (this);

    menuModel = std::make_unique<CMainMenuBarModel> (&mainInterface);
    setMenuBar (menuModel.get());
    menuModel->SetMainInterface (&mainInterface);
    if (auto* undo = mainInterface.GetUndoManager (false))
        undo->addChangeListener (menuModel.get());
    mainInterface.SetMenuBarModel (menuModel.get());

    setContentNonOwned (&mainInterface, true);

    auto windowTitle = mainInterface.GetWindowTitle();
    if (windowTitle != getName())
        setName (windowTitle);

    setResizable (true, false);
    auto minimum = ComputeMinimumSize();
    setResizeLimits (minimum.getWidth(), minimum.getHeight(), 999999, 999999);

    auto options = CMainInterface::MakeBaseFileOptions();
    mainInterface.MakeSettingsOptions (options);
    settingsFile = CMainInterface::OpenSettingsFile (options);

    auto state = settingsFile->getValue (windowStateKey);
    if (state.isNotEmpty() && ! restoreWindowStateFromString (state))
        LogLine ("main window state could not be restored, keeping the default placement");

    mainInterface.LoadFromPropertiesFile (*settingsFile);

    // A test client logs in with the account that the designer saved. It
    // only reads the designer's file: a file it cannot read stays where it is
    // for the designer, which may be writing it just now.
    if (mainInterface.IsAnyClient())
    {
        auto designerOptions = options;
        designerOptions.applicationName = "Ombrix Trellane";
        juce::PropertiesFile designerFile (PlatformFolders::GetPropertiesFileFor (designerOptions), designerOptions);
        mainInterface.LoadLoginInfo (designerFile);
    }

    menuModel->RebuildDesignerMenus();
    mainInterface.OpenProjectFromCommandLine (commandLine);
}

CMainWindow::~CMainWindow()
{
    if (settingsFile != nullptr)
    {
        settingsFile->setValue (windowStateKey, getWindowStateAsString());
        mainInterface.SaveToPropertiesFile (*settingsFile);
    }

    if (menuModel != nullptr)
    {
        if (auto* undo = mainInterface.GetUndoManager (false))
            undo->removeChangeListener (menuModel.get());
        setMenuBar (nullptr);
        mainInterface.SetMenuBarModel (nullptr);
        menuModel.reset();
    }

    settingsFile.reset();
    mainInterface.SetMainWindow (nullptr);
    mainInterface.SetTooltipWindow (nullptr);
    clearContentComponent();
}

void CMainWindow::SetApplication (juce::JUCEApplication* app)
{
    application = app;
    mainInterface.SetApplication (app);
}

juce::Rectangle<int> CMainWindow::ComputeMinimumSize()
{
    // The native title bar draws no border of ours.
    const int border = isUsingNativeTitleBar() ? 0 : (isResizable() && ! isFullScreen() ? 4 : 1);

    if (mainInterface.IsAnyClient())
        return { 150 + 2 * border, 200 + 2 * border };

    auto* panes = mainInterface.GetPaneManager();
    if (panes == nullptr)
        return { 1000, 600 };

    return { juce::jmax (1000, panes->GetMinimumWidth() + 2 * border),
             juce::jmax (600, panes->GetMinimumHeight() + 2 * border) };
}

void CMainWindow::closeButtonPressed()
{
    if (auto* app = juce::JUCEApplication::getInstance())
        app->systemRequestedQuit();
}

void CMainWindow::activeWindowStatusChanged()
{
    juce::DocumentWindow::activeWindowStatusChanged();

    if (auto* panes = mainInterface.GetPaneManager())
        panes->BringDetachedWindowsToFront (isActiveWindow());
}
