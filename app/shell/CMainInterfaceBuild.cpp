// The controller's side of a build of the source pane: the output pane shows
// a foreground build's lines from an empty log, a background build's lines
// are collected, and the menus follow the build's end.

#include "app/shell/CMainInterface.h"
#include "platform/TranslationTable.h"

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
    if (! success)
    {
        testRoad->Flags().publishPending = false;
        testRoad->SetTestModePhase (2);
        StopTestMode();
        RebuildMenus();
    }

    if (bCompilePending)
    {
        if (success || IsBackgroundBuild())
        {
            FinishRenderToModule (jarPath);
            bCompilePending = false;
        }
        else
        {
            // The render stays pending until a build succeeds.
            SetBackgroundBuild (false);
            if (showRoadWarning)
                showRoadWarning ("render/build failure title", "render/build failure body");
            else
                juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                                        Translate ("render/build failure title"),
                                                        Translate ("render/build failure body"));
        }
    }
    else if (IsBackgroundBuild())
        StartBackgroundBuild (true);

    RebuildMenus();
}

void CMainInterface::OutputLineClicked (int row, const juce::Uuid& rowId, const juce::MouseEvent& e, const juce::String& text)
{
    if (sourcePane == nullptr || e.mouseWasDraggedSinceMouseDown() || e.mods.isRightButtonDown())
        return;
    sourcePane->GoToMessageLocation (row, rowId, text);
}
