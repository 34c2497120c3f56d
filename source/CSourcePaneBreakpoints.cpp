// Breakpoints of the editor tabs as requests for the debugger, the debug
// commands, and the start and end of debugging as the pane sees them.

#include "source/CSourcePane.h"
#include "services/TimeStampLogger.h"
#include "debugger/CDebugComm.h"
#include "editor/CodeEditorLine.h"
#include "editor/TBrowseInfo.h"

namespace
{
    constexpr int debuggerWaitMs = 2000;
    constexpr int debuggerWaitStepMs = 100;

    // Token lines of the whole document and the definitions they hold.
    struct TParsedLines
    {
        juce::OwnedArray<CodeEditorLine> lines;
        TBrowseInfo browseInfo;
    };

    bool ParseEditorLines (CCodeEditor& editor, TParsedLines& parsed)
    {
        auto* component = editor.GetEditorComponent();
        if (component == nullptr)
            return false;
        component->TokenizeLines (&parsed.lines, true);
        parsed.browseInfo.ParseVariables (parsed.lines);
        return true;
    }
}

//==============================================================================
// The designer's own connection

void CDebugCommPaneDebugger::QueueRequest (TBreakpointRequest* request) { debugger.QueueRequest (request); }
bool CDebugCommPaneDebugger::HasQueuedRequests()
{
    const juce::ScopedLock sl (debugger.commLock);
    return ! debugger.incomingRequests.isEmpty();
}
void CDebugCommPaneDebugger::ClearBreakpoints()
{
    debugger.ClearDebuggerRequests();
    debugger.ClearAllBreakpoints();
}
void CDebugCommPaneDebugger::SetConstructorBreakpoint (const juce::String& signature) { debugger.SetConstructorBreakpoint (signature); }
void CDebugCommPaneDebugger::Resume() { debugger.Resume(); }
void CDebugCommPaneDebugger::UpdateDebugBrowseInfo() { debugger.UpdateDebugBrowseInfo(); }
void CDebugCommPaneDebugger::Pause()
{
    debugger.SetRunState (CDebugComm::runStatePauseRequested);
    debugger.Pause();
}
void CDebugCommPaneDebugger::Step (int depth) { debugger.SendStepRequest (depth); }
bool CDebugCommPaneDebugger::Connect (int timeoutMs)
{
    if (! debugger.isThreadRunning())
        debugger.startThread();
    for (int waited = 0; ! debugger.IsAttached() && waited < timeoutMs; waited += debuggerWaitStepMs)
        juce::Thread::sleep (debuggerWaitStepMs);
    return debugger.IsAttached();
}
void CDebugCommPaneDebugger::Disconnect (int timeoutMs)
{
    if (debugger.isThreadRunning())
        debugger.StopThreads (timeoutMs);
}

//==============================================================================
CPaneDebugger* CSourcePane::GetPaneDebugger()
{
    if (paneDebugger != nullptr)
        return paneDebugger;
    if (ownDebugger == nullptr)
        if (auto* debugComm = GetDebugComm())
            ownDebugger = std::make_unique<CDebugCommPaneDebugger> (*debugComm, this);
    return ownDebugger.get();
}

juce::String CSourcePane::BreakpointSignature (CCodeEditor& editor, int line, const TBrowseInfo& browseInfo)
{
    if (editor.className.isEmpty())
        return {};
    if (editor.packageName.isEmpty() && GetModulePackageName().isEmpty())
        return {};

    auto signature = editor.GetClassSignature();
    auto classAtLine = browseInfo.GetClassNameAtLine (line);
    auto nested = classAtLine.containsChar ('$') ? classAtLine.fromFirstOccurrenceOf ("$", true, false) : juce::String();
    if (nested.isNotEmpty())
        signature = (signature.containsChar (';') ? signature.upToLastOccurrenceOf (";", false, false) : signature) + nested + ";";
    return signature;
}

void CSourcePane::AddBreakpoint (CCodeEditor* editor, int line, const TBrowseInfo& browseInfo,
                                 const juce::OwnedArray<CodeEditorLine>& tokenLines)
{
    if (editor == nullptr || editor->LineIsSwitchLabel (line, &tokenLines))
        return;
    QueueBreakpointRequest (*editor, line, browseInfo, true);
}

void CSourcePane::RemoveBreakpoint (CCodeEditor* editor, int line, const TBrowseInfo& browseInfo)
{
    if (editor != nullptr)
        QueueBreakpointRequest (*editor, line, browseInfo, false);
}

void CSourcePane::QueueBreakpointRequest (CCodeEditor& editor, int line, const TBrowseInfo& browseInfo, bool add)
{
    auto signature = BreakpointSignature (editor, line, browseInfo);
    auto* debugger = GetPaneDebugger();
    if (signature.isEmpty() || debugger == nullptr)
        return;
    LogLine (juce::String (add ? "Add" : "Remove") + " breakpoint for class <" + signature + ">, line number " + juce::String (line));
    debugger->QueueRequest (new TBreakpointRequest (signature, line, add));
}

void CSourcePane::OnBreakpointToggled (int line, bool isSet, CCodeEditor* editor)
{
    SetProjectModified (true);
    if (editor == nullptr || ! bDebugging || line < 0 || line >= editor->GetDocument().getNumLines())
        return;

    TParsedLines parsed;
    if (! ParseEditorLines (*editor, parsed))
        return;
    if (isSet)
        AddBreakpoint (editor, line, parsed.browseInfo, parsed.lines);
    else
        RemoveBreakpoint (editor, line, parsed.browseInfo);
}

void CSourcePane::SendEditorBreakpoints()
{
    for (auto* editor : editorTabs)
    {
        if (editor == nullptr)
            continue;
        TParsedLines parsed;
        if (! ParseEditorLines (*editor, parsed))
            continue;
        auto& document = editor->GetDocument();
        for (int line = 0; line < document.getNumLines(); ++line)
            if (document.HasBreakpoint (line))
                AddBreakpoint (editor, line, parsed.browseInfo, parsed.lines);
    }
    if (! editorTabs.isEmpty())
        if (auto* debugger = GetPaneDebugger())
            debugger->SetConstructorBreakpoint (editorTabs[0]->GetClassSignature());
}

void CSourcePane::SendBreakpointsAndWait()
{
    SendEditorBreakpoints();
    auto* debugger = GetPaneDebugger();
    for (int i = 0; i < 20 && debugger != nullptr && debugger->HasQueuedRequests(); ++i)
        juce::Time::waitForMillisecondCounter (juce::Time::getMillisecondCounter() + 100);
    if (debugger != nullptr && debugger->HasQueuedRequests())
        LogLine ("SendBreakpointsAndWait: breakpoint requests are still pending");
    juce::Time::waitForMillisecondCounter (juce::Time::getMillisecondCounter() + 100);
}

void CSourcePane::ClearDebuggerBreakpoints()
{
    if (auto* debugger = GetPaneDebugger())
        debugger->ClearBreakpoints();
}

void CSourcePane::OnDebuggingStarting (bool fromBackgroundBuild)
{
    juce::ignoreUnused (fromBackgroundBuild);
    if (GetGlobalsServer() != nullptr && GetGlobalsServer()->IsDebugClient())
        return;
    bDebugging = true;

    auto* debugger = GetPaneDebugger();
    if (debugger != nullptr && ! debugger->Connect (debuggerWaitMs))
        LogLine ("OnDebuggingStarting: the debugger did not connect within " + juce::String (debuggerWaitMs) + " ms");

    auto package = GetModulePackageName();
    for (auto* editor : editorTabs)
        if (editor != nullptr)
            editor->OnDebuggingStarting (GetDebugComm(), package);

    // The editor's type tooltips read the classes of the running program.
    if (debugger != nullptr && GetGlobalsServer() != nullptr && GetGlobalsServer()->GetShouldEditorDisplayTypeTooltips())
        debugger->UpdateDebugBrowseInfo();
}

void CSourcePane::LaunchDebugger (bool start)
{
    if (! start)
        return;
    bDebuggerLaunchedByPane = true;
    GetBuildPipeline().LaunchDebuggerThread();
}

void CSourcePane::StartDebuggingFromLauncher()
{
    OnDebuggingStarting (true);
}

void CSourcePane::OnDebuggingStopped()
{
    bDebugging = false;
    bDebuggerLaunchedByPane = false;
    if (auto* debugger = GetPaneDebugger())
        debugger->Disconnect (debuggerWaitMs);
    for (auto* editor : editorTabs)
        if (editor != nullptr)
            editor->GetDocument().ClearExecutionLines();
}

void CSourcePane::HandleDebugCommand (int commandId)
{
    enum { resume = 6000, pause, stop, stepIn, stepOver, stepOut, deleteBreakpoints };
    if (! bDebugging && commandId != deleteBreakpoints)
        return;

    auto* debugger = GetPaneDebugger();
    switch (commandId)
    {
        case resume:   if (debugger != nullptr) debugger->Resume(); break;
        case pause:    if (debugger != nullptr) debugger->Pause(); break;
        case stepIn:   if (debugger != nullptr) debugger->Step (0); break;
        case stepOver: if (debugger != nullptr) debugger->Step (1); break;
        case stepOut:  if (debugger != nullptr) debugger->Step (2); break;
        case deleteBreakpoints:
        {
            if (bDebugging)
                ClearDebuggerBreakpoints();
            int cleared = 0;
            for (auto* editor : editorTabs)
            {
                if (editor == nullptr)
                    continue;
                cleared += editor->GetDocument().ClearAllBreakpoints();
                if (auto* component = editor->GetEditorComponent())
                    component->repaint();
            }
            if (cleared > 0)
                SetProjectModified (true);
            repaint();
            break;
        }
        default: break;
    }
}
