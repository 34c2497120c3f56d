#include "app/shell/CMainWindow.h"
#include "app/shell/CDesignerSettings.h"
#include "app/shell/TerminationSignals.h"
#include "platform/DisplayFlush.h"
#include "host/ui/WindowRaise.h"
#include "services/TimeStampLogger.h"

namespace
{
    const char* const windowStateKey = CDesignerSettings::mainWindowStateKey;

    // A whole number as the framework writes it into a window state, within
    // the range of an int.
    bool ReadInt (const juce::String& token, int& value)
    {
        auto digits = token.startsWithChar ('-') ? token.substring (1) : token;
        if (digits.isEmpty() || digits.length() > 10 || ! digits.containsOnly ("0123456789"))
            return false;
        auto wide = token.getLargeIntValue();
        if (wide < std::numeric_limits<int>::min() || wide > std::numeric_limits<int>::max())
            return false;
        value = (int) wide;
        return true;
    }
}

juce::String CMainWindow::LimitWindowState (const juce::String& state, juce::Rectangle<int> screens)
{
    juce::StringArray tokens;
    tokens.addTokens (state, false);
    tokens.removeEmptyStrings();

    const bool fullScreen = tokens[0] == "fs";
    const int first = fullScreen ? 1 : 0;
    const int count = tokens.size() - first;
    if ((count != 4 && count != 9) || (count == 9 && tokens[first + 4] != "frame") || screens.isEmpty())
        return {};

    int x = 0, y = 0, width = 0, height = 0;
    if (! ReadInt (tokens[first], x) || ! ReadInt (tokens[first + 1], y)
        || ! ReadInt (tokens[first + 2], width) || ! ReadInt (tokens[first + 3], height)
        || width <= 0 || height <= 0)
        return {};

    // A window larger than all screens together gives the framework an image
    // it cannot allocate; the window keeps to the screens' area.
    width = juce::jmin (width, screens.getWidth());
    height = juce::jmin (height, screens.getHeight());
    x = (int) juce::jlimit ((juce::int64) screens.getX(), (juce::int64) screens.getRight() - width, (juce::int64) x);
    y = (int) juce::jlimit ((juce::int64) screens.getY(), (juce::int64) screens.getBottom() - height, (juce::int64) y);

    juce::String result;
    if (fullScreen)
        result << "fs ";
    result << x << ' ' << y << ' ' << width << ' ' << height;

    if (count == 9)
    {
        // The window manager's frame: a few pixels, never more than a screen.
        result << " frame";
        for (int i = first + 5; i < first + 9; ++i)
        {
            int side = 0;
            if (! ReadInt (tokens[i], side) || side < 0 || side > screens.getHeight())
                return {};
            result << ' ' << side;
        }
    }

    return result;
}

juce::Point<int> CMainWindow::ClientPlaceClearOfGutter (juce::Point<int> place, juce::Rectangle<int> clientBounds,
                                                         const juce::String& gutterPlace, juce::Rectangle<int> screens)
{
    juce::StringArray tokens;
    tokens.addTokens (gutterPlace, false);
    tokens.removeEmptyStrings();
    int values[4] = {};
    if (tokens.size() != 4)
        return place;
    for (int i = 0; i < 4; ++i)
        if (! ReadInt (tokens[i], values[i]))
            return place;
    const juce::Rectangle<int> gutter (values[0], values[1], values[2], values[3]);
    const auto client = clientBounds.withPosition (place);
    if (gutter.isEmpty() || ! client.intersects (gutter))
        return place;

    // Beside the gutter with a little room: to its left, over the designer's
    // palette and design, where the client fits; else to its right.
    constexpr int gap = 8;
    const int leftX = gutter.getX() - gap - client.getWidth();
    const int rightX = gutter.getRight() + gap;
    if (screens.isEmpty() || leftX >= screens.getX())
        return { leftX, place.y };
    if (rightX + client.getWidth() <= screens.getRight())
        return { rightX, place.y };
    return place;
}

juce::Point<int> CMainWindow::ClientPlaceBelowDesigner (const juce::String& designerState, juce::Rectangle<int> designerDefault,
                                                         juce::Rectangle<int> clientBounds, int menuBarHeight, int frameTop,
                                                         juce::Rectangle<int> screens)
{
    auto designer = designerDefault;
    const auto limited = LimitWindowState (designerState, screens);
    if (limited.isNotEmpty())
    {
        juce::StringArray tokens;
        tokens.addTokens (limited, false);
        const int first = tokens[0] == "fs" ? 1 : 0;
        designer.setPosition (tokens[first].getIntValue(), tokens[first + 1].getIntValue());
    }

    // A little room to the right as well, so that the designer's left edge
    // shows which window lies underneath.
    constexpr int gap = 8;
    auto place = juce::Point<int> (designer.getX() + menuBarHeight + gap, designer.getY() + menuBarHeight + frameTop + gap);
    if (! screens.isEmpty())
    {
        place.x = juce::jmax (screens.getX(), juce::jmin (place.x, screens.getRight() - clientBounds.getWidth()));
        place.y = juce::jmax (screens.getY() + frameTop, juce::jmin (place.y, screens.getBottom() - clientBounds.getHeight()));
    }
    return place;
}

CMainWindow::CMainWindow (const juce::String& title, const juce::String& commandLine, const juce::StringArray& arguments)
    : juce::DocumentWindow (title, juce::Colours::lightgrey, juce::DocumentWindow::allButtons),
      mainInterface (commandLine, arguments)
{
    // The launcher proxy has already asked the program to quit.
    if (mainInterface.IsLauncherProxy())
        return;

    // The native title bar, and with it the resizable border, are chosen
    // before the window is shown: switching either on a shown window with
    // the native title bar throws the window away and makes it again.
    centreWithSize (1000, 700);
    setUsingNativeTitleBar (true);
    setResizable (true, false);
    setVisible (true);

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

    auto minimum = ComputeMinimumSize();
    setResizeLimits (minimum.getWidth(), minimum.getHeight(), 999999, 999999);

    // From here on the window holds settings worth saving: a termination
    // request waits for the message loop, which quits in order.
    QueueTerminationRequests();

    auto options = CMainInterface::MakeBaseFileOptions();
    mainInterface.MakeSettingsOptions (options);
    settingsFile = mainInterface.OpenProcessSettingsFile (options);

    const auto designerDefault = getBounds();
    bool bPlaceKept = false;
    auto state = settingsFile->getValue (windowStateKey);
    if (state.isNotEmpty())
    {
        auto screens = juce::Desktop::getInstance().getDisplays().getRectangleList (false).getBounds();
        auto limited = LimitWindowState (state, screens);
        if (limited.isEmpty() || ! restoreWindowStateFromString (limited))
            LogLine ("main window state <" + state + "> could not be restored, keeping the default placement");
        else
        {
            if (limited != state.trim())
                LogLine ("main window state <" + state + "> limited to the screens: <" + limited + ">");
            KeepSavedSize (limited);
            bPlaceKept = true;
        }
    }

    mainInterface.LoadFromPropertiesFile (*settingsFile);

    // A test client logs in with the account that the designer saved. It
    // only reads the designer's file: a file it cannot read stays where it is
    // for the designer, which may be writing it just now.
    if (mainInterface.IsAnyClient())
    {
        auto designerOptions = options;
        designerOptions.applicationName = "Ombrix Trellane";
        auto designerFile = CDesignerSettings::OpenForeignFile (designerOptions);
        mainInterface.LoadLoginInfo (*designerFile);

        // Both windows start from the same first placement, and the client,
        // shown last, would lie over the designer's menu bar, where the run
        // is stopped. The designer wrote its place just before it started
        // the client.
        if (! bPlaceKept)
        {
            auto screens = juce::Desktop::getInstance().getDisplays().getRectangleList (true).getBounds();
            int frameTop = 0;
            if (auto* peer = getPeer())
                if (auto frame = peer->getFrameSizeIfPresent())
                    frameTop = (*frame).getTop();
            auto* menuBar = getMenuBarComponent();
            const auto below = ClientPlaceBelowDesigner (designerFile->getValue (windowStateKey), designerDefault, getBounds(),
                                                         menuBar != nullptr ? menuBar->getHeight() : 0, frameTop, screens);
            setTopLeftPosition (ClientPlaceClearOfGutter (below, getBounds(),
                                                          designerFile->getValue (CDesignerSettings::sourceGutterPlaceKey), screens));
        }
    }

    menuModel->RebuildDesignerMenus();
    // A project named on the command line opens once the window has been
    // painted, where its progress can be seen, not before the window shows.
    projectCommandLine = commandLine;

    // A test client tells the designer that it stands.
    mainInterface.SendHasLaunched();

    // Start-up problems are told once the window stands, so that their
    // alerts open above it rather than under it.
    mainInterface.ReportStartupProblems (this);
    paintSignal.WindowBuilt (*this);
    bBuilt = true;
    // A built window already on the screen is painted now rather than at
    // the display's next frame tick, which came some 14 ms later; one that
    // a window manager still places is painted once it is shown.
    if (auto* peer = getPeer(); peer != nullptr && IsWindowOnScreen (*this))
        peer->performAnyPendingRepaintsNow();
    if (projectCommandLine.isNotEmpty())
        OpenCommandLineProjectAfterPaint (0);
}

void CMainWindow::OpenCommandLineProjectAfterPaint (int waitedMs)
{
    // A window that is not painted within a few seconds (hidden, or on a
    // display that never draws it) still gets its project.
    constexpr int stepMs = 20, longestWaitMs = 3000;
    if (! bPaintedSinceBuilt && waitedMs < longestWaitMs)
    {
        juce::Timer::callAfterDelay (stepMs, [safe = juce::Component::SafePointer<CMainWindow> (this), waitedMs]
        {
            if (safe != nullptr)
                safe->OpenCommandLineProjectAfterPaint (waitedMs + stepMs);
        });
        return;
    }

    // The open holds the message thread, and the display takes a painted
    // frame only once the frame before it has been handed over: the window's
    // first frame is given a moment to go, so that the open's progress panel
    // can follow it.
    juce::Timer::callAfterDelay (100, [safe = juce::Component::SafePointer<CMainWindow> (this)]
    {
        if (safe == nullptr)
            return;
        const auto text = safe->projectCommandLine;
        safe->projectCommandLine.clear();
        if (text.isNotEmpty())
            safe->mainInterface.OpenProjectFromCommandLine (text);
    });
}

void CMainWindow::AnotherInstanceStarted (const juce::String& commandLine)
{
    // The launcher proxy's window is never built.
    if (bBuilt)
        mainInterface.OpenProjectFromCommandLine (commandLine);
}

void CMainWindow::KeepSavedSize (const juce::String& limitedState)
{
    if (isFullScreen() || isMinimised())
        return;

    // The framework keeps the window together with the window manager's
    // frame on the screen. A window that reached the screen's edges when it
    // was saved (maximised, or pulled there) would come back smaller by the
    // frame, at every start a little more, and its panes' layout, saved for
    // its size, would never fit it again. It takes the size it was saved
    // with, which the screens' area already bounds.
    // The window's own limits still hold: a state saved before the panes
    // asked for more room keeps the minimum that the framework gave it.
    auto saved = SavedWindowSize (limitedState);
    if (saved.isEmpty())
        return;
    if (auto* limits = getConstrainer())
        saved.setSize (juce::jlimit (limits->getMinimumWidth(), limits->getMaximumWidth(), saved.getWidth()),
                       juce::jlimit (limits->getMinimumHeight(), limits->getMaximumHeight(), saved.getHeight()));
    if (saved.getWidth() == getWidth() && saved.getHeight() == getHeight())
        return;

    LogLine ("main window came back at " + juce::String (getWidth()) + " x " + juce::String (getHeight())
             + ", given its saved size " + juce::String (saved.getWidth()) + " x " + juce::String (saved.getHeight()));
    setSize (saved.getWidth(), saved.getHeight());
}

juce::Rectangle<int> CMainWindow::SavedWindowSize (const juce::String& limitedState)
{
    juce::StringArray tokens;
    tokens.addTokens (limitedState, false);
    tokens.removeEmptyStrings();
    const int first = tokens[0] == "fs" ? 1 : 0;

    int width = 0, height = 0;
    if (tokens.size() < first + 4 || ! ReadInt (tokens[first + 2], width) || ! ReadInt (tokens[first + 3], height)
        || width <= 0 || height <= 0)
        return {};
    return { width, height };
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

void CMainWindow::paintOverChildren (juce::Graphics&)
{
    // The start-up signal's message goes first. The frame painted now is
    // handed to the display after this returns and waits in the framework's
    // connection until the message loop next reads the display's events: the
    // first paint's follow-up (the JDK probes, three child processes, some
    // milliseconds to some tens) sends it on before it starts them.
    paintSignal.WindowPainted();
    if (bBuilt && ! bPaintedSinceBuilt)
        juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<CMainWindow> (this)]
        {
            SendHeldRequestsToDisplay();
            if (safe != nullptr)
                safe->mainInterface.StartAfterFirstPaint();
        });
    if (bBuilt)
        bPaintedSinceBuilt = true;
}

void CMainWindow::activeWindowStatusChanged()
{
    juce::DocumentWindow::activeWindowStatusChanged();

    // The launcher proxy's window is never built.
    if (bBuilt)
        mainInterface.MainWindowActivationChanged (isActiveWindow());
}
