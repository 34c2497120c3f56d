// The debugger's events at the controller: the source pane's reports become
// action messages, and their handlers bring the window forward and show the
// stop in the output pane.

#include "app/shell/CMainInterface.h"
#include "app/shell/CDebuggerQueries.h"
#include "debugger/CDebugComm.h"
#include "platform/TranslationTable.h"

namespace
{
    // "%module%.%method%, line %line%", or as much of it as is known; "" when
    // nothing is.
    juce::String DescribeStep (CDebugComm& debugger, const TDebugLocation& location)
    {
        juce::String className, methodName;
        int line = -1;
        switch (debugger.ResolveLocation (location, className, methodName, line, true))
        {
            case 3: return className + "." + methodName + ", line " + juce::String (line);
            case 2: return className + "." + methodName;
            case 1: return className;
            default: return {};
        }
    }
}

// The stop itself is kept by the source pane's debug session; the reports
// only compose the action messages, whose handlers read it back from there.
void CMainInterface::BreakpointHit (const TDebugLocation& location)
{
    // The fixed words stand first and the place follows them, so ShowDebuggerStop can cut off a
    // known prefix and keep the rest.
    juce::String text ("breakpoint hit");
    if (sourcePane != nullptr && debugComm != nullptr)
        text << ": " << debugComm->DescribeStop (location);
    sendActionMessage (text);
}

void CMainInterface::StepCompleted (const TDebugLocation& location)
{
    juce::String text ("debug step completed");
    if (sourcePane != nullptr && debugComm != nullptr)
    {
        const auto description = DescribeStep (*debugComm, location);
        juce::String thread;
        if (description.isNotEmpty())
        {
            // Several threads may run the same code: the line names the one
            // that stepped, as a breakpoint's line does.
            if (location.threadID != 0 && location.threadID != (TJdwpID) -1
                && debugComm->GetThreadName (location.threadID, thread) && thread.isNotEmpty())
                text << ": \"thread=" << thread << "\", " << description;
            else
                text << ": " << description;
        }
    }
    sendActionMessage (text);
}

void CMainInterface::ExecutionPaused()
{
    sendActionMessage ("debug execution paused");
}

void CMainInterface::ExecutionResumed()
{
    sendActionMessage ("debug execution resumed");
}

void CMainInterface::CallStackUpdated (const juce::uint8* threadId)
{
    // A call stack means something only while the debuggee stands still, so a report that comes
    // outside a session or after a resume is dropped.
    if (threadId == nullptr || outputPane == nullptr || debugComm == nullptr || ! IsDebugging() || ! IsDebuggeeStopped())
        return;
    TJdwpID thread = 0;
    // The caller must pass at least sizeof (TJdwpID) bytes. They are copied rather than read
    // through a cast pointer, since a byte buffer need not be aligned for the id type.
    std::memcpy (&thread, threadId, sizeof (thread));
    if (thread == 0)
        return;
    const auto row = debugComm->FindThreadEntry (thread);
    // A thread the debugger has no entry for gives a null row, and the pane keeps what it shows.
    if (! row.isNull())
        outputPane->PostUpdateCallStack (row);
}

void CMainInterface::DebugLocationSelected (const TDebugLocation& location)
{
    // A chosen location takes the same route through the source pane as a real stop.
    if (sourcePane != nullptr)
        sourcePane->OnDebuggerExecutionStopped (location);
}

void CMainInterface::ShowDebuggerStop (const juce::String& logKey, const juce::String& message, const juce::String& prefix)
{
    // Comes before the pane is tested, so the window is brought forward even when there is no
    // output pane to write to.
    BringMainWindowToFront();
    if (outputPane == nullptr)
        return;
    outputPane->OnDebugExecutionPaused (sourcePane != nullptr ? sourcePane->GetStopLocation() : TDebugLocation());
    juce::String line = Translate (logKey);
    if (prefix.isNotEmpty())
    {
        // Appends what follows the prefix, found without regard to case. For the message
        // "breakpoint hit: Main.run" and the prefix "breakpoint hit", ": Main.run" is added to the
        // translated text; a prefix that is not found adds nothing.
        const int at = message.indexOfIgnoreCase (prefix);
        if (at >= 0)
            line << message.substring (at + prefix.length());
    }
    outputPane->AddOutputText (line);
    RebuildMenus();
}

void CMainInterface::ShowDebuggerResumed()
{
    if (outputPane != nullptr)
    {
        outputPane->OnDebugExecutionResumed();
        outputPane->AddOutputText (Translate ("dbg.resume"));
    }
    juce::ValueTree resumed ("execution resumed");
    // The receiver dispatches on this number, not on the tree's name: HandleMasterMessage turns 17
    // into the action childReceivesDebugResume.
    resumed.setProperty ("commandName", 17, nullptr);
    SendToClient (resumed);
    RebuildMenus();
}

//==============================================================================
void CMainInterface::OnDebuggingStarting (bool fromBackgroundBuild)
{
    if (sourcePane != nullptr)
        sourcePane->OnDebuggingStarting (fromBackgroundBuild);
    if (outputPane != nullptr)
        outputPane->OnDebuggingStarting (fromBackgroundBuild);
}

void CMainInterface::OnDebuggingStopped()
{
    if (sourcePane != nullptr)
        sourcePane->OnDebuggingStopped();
    if (outputPane != nullptr)
        outputPane->OnDebuggingStopped();
}

juce::OwnedArray<CJavaVariable>* CMainInterface::GetSourceTabClassVariables (const juce::String& className)
{
    // debuggerQueries is not tested here, so it must exist whenever sourcePane does.
    return sourcePane != nullptr ? debuggerQueries->GetSourceTabClassVariables (sourcePane->GetEditorTabs(), className) : nullptr;
}

juce::uint8* CMainInterface::GetSourceTabObjectID (int tabIndex)
{
    return sourcePane != nullptr ? CDebuggerQueries::GetSourceTabObjectID (sourcePane->GetEditorTabs(), tabIndex) : nullptr;
}

juce::uint8* CMainInterface::GetSourceTabRefTypeID (int tabIndex)
{
    return sourcePane != nullptr ? debuggerQueries->GetSourceTabRefTypeID (sourcePane->GetEditorTabs(), tabIndex) : nullptr;
}

juce::String CMainInterface::GetMainSourceClassSignature()
{
    // Without a source pane the query still runs, with a null editor, unlike the tab queries
    // above, which answer null themselves.
    return CDebuggerQueries::MainSourceClassSignature (sourcePane != nullptr ? sourcePane->GetModuleSourceEditor() : nullptr);
}
