// The controller's side of a build of the source pane: the output pane shows
// a foreground build's lines from an empty log, a background build's lines
// are collected, and the menus follow the build's end.

#include "app/shell/CMainInterface.h"

void CMainInterface::CompileStarting()
{
    if (IsBackgroundBuild())
        return;
    if (outputPane != nullptr)
        outputPane->ClearOutput();
    RebuildMenus();
}

void CMainInterface::CompilerOutput (const juce::String& text)
{
    if (IsBackgroundBuild())
    {
        backgroundBuildMessages.add (text);
        return;
    }
    if (outputPane != nullptr)
        outputPane->AddOutputText (text);
}

void CMainInterface::BuildFinished (bool success, const juce::String& jarPath)
{
    juce::ignoreUnused (jarPath);
    if (! success)
    {
        road.publishPending = false;
        testModePhase = 2;
        RebuildMenus();
    }

    // Rendering the built module into a module file belongs to the test-mode
    // road; without it a failed build only ends the background mark.
    if (bCompilePending && ! success && ! IsBackgroundBuild())
        SetBackgroundBuild (false);
    else if (! bCompilePending && IsBackgroundBuild())
        StartBackgroundBuild (true);

    RebuildMenus();
}

void CMainInterface::OutputLineClicked (int row, const juce::Uuid& rowId, const juce::MouseEvent& e, const juce::String& text)
{
    if (sourcePane == nullptr || e.mouseWasDraggedSinceMouseDown() || e.mods.isRightButtonDown())
        return;
    sourcePane->GoToMessageLocation (row, rowId, text);
}
