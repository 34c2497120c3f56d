#pragma once

#include "app/shell/CMainInterface.h"
#include "app/shell/CMainMenuBarModel.h"
#include "ui/helpers/CFocusedTooltipWindow.h"
#include "ui/helpers/CUncoveredAreaRepainter.h"
#include "ui/helpers/HeldLoopInput.h"
#include "platform/FirstPaintSignal.h"

// The program's main window. It holds the controller as its content, the
// menu bar model and the process's settings file: the file is read when the
// window is built and written, with the window's own state, when it goes.
class CMainWindow : public juce::DocumentWindow
{
public:
    CMainWindow (const juce::String& title, const juce::String& commandLine,
                 const juce::StringArray& arguments = {});
    ~CMainWindow() override;

    void closeButtonPressed() override;
    void activeWindowStatusChanged() override;
    void paintOverChildren (juce::Graphics&) override;

    // The command line another start of the program handed over: the project
    // it names opens here, after the question to save a changed one.
    void AnotherInstanceStarted (const juce::String& commandLine);

    CMainInterface& GetMainInterface() { return mainInterface; }
    CMainMenuBarModel* GetMenuBarModel() { return menuModel.get(); }
    void SetApplication (juce::JUCEApplication* app);

    // A stored window state limited to the screens' area: the size to the
    // area's, the position so that the window lies on it. Empty for a state
    // that is no window placement (missing numbers, sizes of 0 or less,
    // numbers beyond an int), which keeps the default placement.
    static juce::String LimitWindowState (const juce::String& state, juce::Rectangle<int> screens);

    // The width and height of a window state that LimitWindowState gave;
    // empty when it holds none.
    static juce::Rectangle<int> SavedWindowSize (const juce::String& limitedState);

    // The top-left corner of a test client's window that keeps no place of
    // its own: just below the designer's menu bar (the designer's window
    // given in the framework's state form; the designer's first placement
    // when the state holds none), so that the designer's menus stay in reach
    // above the client. The client's own frame, its top edge frameTop high,
    // is kept on the screens' area where it fits.
    // The client's place moved sideways, where the screens' area allows, so
    // that the client does not lie over the designer's source gutter (where
    // the author sets breakpoints); the place as it was when it does not, or
    // when the client fits on neither side. The gutter is "x y width height"
    // in screen coordinates; an empty or unreadable one changes nothing.
    static juce::Point<int> ClientPlaceClearOfGutter (juce::Point<int> place, juce::Rectangle<int> clientBounds,
                                                      const juce::String& gutterPlace, juce::Rectangle<int> screens);
    static juce::Point<int> ClientPlaceBelowDesigner (const juce::String& designerState, juce::Rectangle<int> designerDefault,
                                                      juce::Rectangle<int> clientBounds, int menuBarHeight, int frameTop,
                                                      juce::Rectangle<int> screens);

    // The smallest size the window may take for the role and its panes.
    juce::Rectangle<int> ComputeMinimumSize();

private:
    // After the stored state was restored: a window that came back smaller
    // than it was saved (the frame of the window manager kept on the screen)
    // takes its saved size again, so that the pane layout finds the size it
    // was saved for. Nothing for a full-screen or minimised window.
    void KeepSavedSize (const juce::String& limitedState);
    // Opens the project named on the command line once the built window has
    // been painted, asking again every few milliseconds until it has.
    void OpenCommandLineProjectAfterPaint (int waitedMs);

    // First of the members: the controller's construction below may run the
    // message loop, whose focus check calls activeWindowStatusChanged, which
    // reads bBuilt.
    bool bBuilt = false;
    bool bPaintedSinceBuilt = false;
    std::unique_ptr<CMainMenuBarModel> menuModel;
    // Taken from the environment before the controller starts the programs
    // that would otherwise inherit it.
    FirstPaintSignal paintSignal;
    CMainInterface mainInterface;
    std::unique_ptr<juce::PropertiesFile> settingsFile;
    juce::String projectCommandLine;
    juce::JUCEApplication* application = nullptr;
    CFocusedTooltipWindow tooltipWindow;
    // Closed menus, dialogs and tooltips leave nothing behind on the windows.
    CUncoveredAreaRepainter uncoveredAreaRepainter;
    // Clicks and keys read off the display while the loop was busy are
    // dispatched at once, not with the next input.
    CHeldInputWatcher heldInputWatcher { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CMainWindow)
};
