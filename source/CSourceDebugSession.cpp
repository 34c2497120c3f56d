#include "source/CSourceDebugSession.h"
#include "source/AnonymousClassLines.h"
#include "platform/TranslationTable.h"
#include "services/CGlobalsServer.h"
#include "services/TimeStampLogger.h"
#include "debugger/CDebugComm.h"
#include "debugger/CJavaVariable.h"
#include "editor/CCodeEditor.h"
#include "editor/CodeEditorLine.h"
#include "editor/TBrowseInfo.h"
#include "ui/helpers/JavaSignatureText.h"

#include <optional>

namespace
{
    constexpr int sessionConnectWaitMs = 2000;
    constexpr int stopCallStackWaitMs = 100;
    // How long the road waits for the breakpoint answers before it goes on.
    constexpr int answersWaitLimitMs = 2000;
    const char* const repaintMessage = "Repaint Me";
    const char* const executionStoppedMessage = "debugger execution stopped";
}

// Token lines of the whole document and the definitions they hold.
struct CSourceDebugSession::TParsedLines
{
    juce::OwnedArray<CodeEditorLine> lines;
    TBrowseInfo browseInfo;

    // Read once for all the breakpoints of a tab.
    const juce::Array<AnonymousClassLines::TBody>& AnonymousBodies() const
    {
        if (! anonymousBodies.has_value())
            anonymousBodies = AnonymousClassLines::FindBodies (lines);
        return *anonymousBodies;
    }

private:
    mutable std::optional<juce::Array<AnonymousClassLines::TBody>> anonymousBodies;
};

namespace
{
    bool ParseEditorLines (CCodeEditor& editor, CSourceDebugSession::TParsedLines& parsed)
    {
        auto* component = editor.GetEditorComponent();
        if (component == nullptr)
            return false;
        component->TokenizeLines (&parsed.lines, true);
        parsed.browseInfo.ParseVariables (parsed.lines);
        return true;
    }

    // A pause names no place; the views still learn that the program stopped.
    TDebugLocation PausedLocation()
    {
        TDebugLocation location;
        location.threadID = (TJdwpID) -1;
        return location;
    }
}

CSourceDebugSession::CSourceDebugSession (Host& paneHost, CGlobalsServer* globalsServer, CDebugComm::Listener* events)
    : host (paneHost), server (globalsServer), eventListener (events)
{
}

CSourceDebugSession::~CSourceDebugSession()
{
    DropAnswersWait();
    ReleaseOwnDebugger();
}

CPaneDebugger* CSourceDebugSession::GetPaneDebugger()
{
    if (paneDebugger != nullptr)
        return paneDebugger;
    if (ownDebugger == nullptr && server != nullptr)
        if (auto* debugComm = server->GetDebugComm())
            ownDebugger = std::make_unique<CDebugCommPaneDebugger> (*debugComm, eventListener);
    return ownDebugger.get();
}

CPaneDebugger* CSourceDebugSession::ExistingPaneDebugger() const noexcept
{
    return paneDebugger != nullptr ? paneDebugger : ownDebugger.get();
}

void CSourceDebugSession::ReleaseOwnDebugger()
{
    ownDebugger.reset();
}

juce::String CSourceDebugSession::GetModulePackageName() const
{
    return server != nullptr ? server->GetModulePackageName() : juce::String();
}

//==============================================================================
// Breakpoints

juce::String CSourceDebugSession::BreakpointSignature (CCodeEditor& editor, int line, const TParsedLines& parsed,
                                                      bool& refused) const
{
    refused = false;
    if (editor.className.isEmpty())
        return {};
    if (editor.packageName.isEmpty() && GetModulePackageName().isEmpty())
        return {};

    auto signature = editor.GetClassSignature();

    // The code of an anonymous class's body is in the class the compiler
    // made for it; the class around it has no code at those lines, and the
    // debugger would place the breakpoint after the body.
    AnonymousClassLines::TBody body;
    if (AnonymousClassLines::FindBodyAt (parsed.AnonymousBodies(), line, body))
    {
        const auto topLevel = signature.fromFirstOccurrenceOf ("L", false, false).upToLastOccurrenceOf (";", false, false);
        const auto chosen = AnonymousClassLines::ChooseClassOfBody (host.GetBuiltClassLines(), topLevel, body);
        if (chosen.isEmpty())
        {
            refused = true;
            return {};
        }
        return "L" + chosen + ";";
    }

    auto classAtLine = parsed.browseInfo.GetClassNameAtLine (line);
    auto nested = classAtLine.containsChar ('$') ? classAtLine.fromFirstOccurrenceOf ("$", true, false) : juce::String();
    if (nested.isNotEmpty())
        signature = (signature.containsChar (';') ? signature.upToLastOccurrenceOf (";", false, false) : signature) + nested + ";";
    return signature;
}

void CSourceDebugSession::AddBreakpoint (CCodeEditor* editor, int line, const TParsedLines& parsed)
{
    if (editor == nullptr || editor->LineIsSwitchLabel (line, &parsed.lines))
        return;
    QueueBreakpointRequest (*editor, line, parsed, true);
}

void CSourceDebugSession::RemoveBreakpoint (CCodeEditor* editor, int line, const TParsedLines& parsed)
{
    if (editor != nullptr)
        QueueBreakpointRequest (*editor, line, parsed, false);
}

void CSourceDebugSession::QueueBreakpointRequest (CCodeEditor& editor, int line, const TParsedLines& parsed, bool add)
{
    bool refused = false;
    auto signature = BreakpointSignature (editor, line, parsed, refused);
    if (refused && add && server != nullptr)
        server->PostOutputPaneMessage (Translate ("dbg.anonymousBreakpointRefused")
                                           .replace ("%LINE%", juce::String (line + 1))
                                           .replace ("%TAB%", editor.tabName));
    auto* debugger = GetPaneDebugger();
    if (signature.isEmpty() || debugger == nullptr)
        return;
    LogLine (juce::String (add ? "Add" : "Remove") + " breakpoint for class <" + signature + ">, line number " + juce::String (line));
    debugger->QueueRequest (std::make_unique<TBreakpointRequest> (signature, line, add));
}

void CSourceDebugSession::OnBreakpointToggled (int line, bool isSet, CCodeEditor* editor)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (server != nullptr)
        server->SetProjectModified (true);
    if (editor == nullptr || ! bDebugging || line < 0 || line >= editor->GetDocument().getNumLines())
        return;

    TParsedLines parsed;
    if (! ParseEditorLines (*editor, parsed))
        return;
    if (isSet)
        AddBreakpoint (editor, line, parsed);
    else
        RemoveBreakpoint (editor, line, parsed);
}

void CSourceDebugSession::SendEditorBreakpoints()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto& tabs = host.GetDebuggedTabs();
    for (auto* editor : tabs)
    {
        if (editor == nullptr)
            continue;
        TParsedLines parsed;
        if (! ParseEditorLines (*editor, parsed))
            continue;
        auto& document = editor->GetDocument();
        for (int line = 0; line < document.getNumLines(); ++line)
            if (document.HasBreakpoint (line))
                AddBreakpoint (editor, line, parsed);
    }
    if (! tabs.isEmpty() && tabs[0] != nullptr)
        if (auto* debugger = GetPaneDebugger())
            debugger->SetConstructorBreakpoint (tabs[0]->GetClassSignature());
}

// The session owns the wait, and the wait owns the timer of its limit, so
// that a wait dropped, or a session that ends before the limit, leaves no
// callback pending behind it.
struct CSourceDebugSession::TAnswersWait : private juce::Timer
{
    std::function<void()> whenAnswered;
    std::atomic<bool> over { false };
    const double startedMs = juce::Time::getMillisecondCounterHiRes();

    ~TAnswersWait() override { stopTimer(); }

    void ArmLimit (int delayMs) { startTimer (delayMs); }

    // The framework's timers may fire a little early: the limit is checked
    // against the clock and armed again for what is left.
    void timerCallback() override
    {
        const auto left = answersWaitLimitMs - (juce::Time::getMillisecondCounterHiRes() - startedMs);
        if (left > 0)
        {
            startTimer (juce::jmax (1, (int) std::ceil (left)));
            return;
        }
        stopTimer();
        Finish (false);
    }

    // Message thread; the first of the answers and the limit wins.
    void Finish (bool answered)
    {
        if (over.exchange (true))
            return;
        if (! answered)
            LogLine ("SendBreakpointsAndWait: breakpoint requests are still pending");
        auto then = std::move (whenAnswered);
        if (then != nullptr)
            then();
    }
};

void CSourceDebugSession::SendBreakpointsAndWait (std::function<void()> whenAnswered)
{
    JUCE_ASSERT_MESSAGE_THREAD
    DropAnswersWait();
    SendEditorBreakpoints();

    auto wait = std::make_shared<TAnswersWait>();
    wait->whenAnswered = std::move (whenAnswered);
    {
        const juce::ScopedLock sl (answersWaitLock);
        answersWait = wait;
    }
    const std::weak_ptr<TAnswersWait> weak = wait;
    auto finish = [weak] (bool answered)
    {
        if (auto pending = weak.lock())
            pending->Finish (answered);
    };
    wait->ArmLimit (answersWaitLimitMs);
    // The answer may come on the debugger's thread: the road goes on from
    // the message thread, after the handler that sent the requests.
    auto answered = [finish] { juce::MessageManager::callAsync ([finish] { finish (true); }); };
    if (auto* debugger = GetPaneDebugger())
        debugger->WhenRequestsAnswered (std::move (answered));
    else
        answered();
}

void CSourceDebugSession::DropAnswersWait()
{
    const juce::ScopedLock sl (answersWaitLock);
    if (answersWait != nullptr)
        answersWait->over = true;
    answersWait.reset();
}

void CSourceDebugSession::ClearDebuggerBreakpoints()
{
    if (auto* debugger = GetPaneDebugger())
        debugger->ClearBreakpoints();
}

//==============================================================================
// Start, end and commands

void CSourceDebugSession::OnDebuggingStarting (bool fromBackgroundBuild)
{
    juce::ignoreUnused (fromBackgroundBuild);
    if (server != nullptr && server->IsDebugClient())
        return;
    bDebugging = true;
    // A new program starts running, whatever the last one was doing.
    bExecutionStopped = false;
    const int start = ++startNumber;

    // A launcher thread only waits for the connection: the tabs are the
    // message thread's, which opens and closes them meanwhile, and so is the
    // making of the connection's adapter (LaunchDebugger made it).
    const bool onMessageThread = juce::MessageManager::existsAndIsCurrentThread();
    auto* debugger = onMessageThread ? GetPaneDebugger() : ExistingPaneDebugger();
    if (debugger != nullptr && ! debugger->Connect (sessionConnectWaitMs))
        LogLine ("OnDebuggingStarting: the debugger did not connect within " + juce::String (sessionConnectWaitMs) + " ms");

    if (onMessageThread)
        PrepareDebuggedTabs();
    else
        host.RunOnMessageThread ([this, start]
        {
            // A session that ended, or started again, meanwhile has its own.
            if (bDebugging && startNumber == start)
                PrepareDebuggedTabs();
        });
}

void CSourceDebugSession::PrepareDebuggedTabs()
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto package = GetModulePackageName();
    auto* debugComm = server != nullptr ? server->GetDebugComm() : nullptr;
    for (auto* editor : host.GetDebuggedTabs())
        if (editor != nullptr)
            editor->OnDebuggingStarting (debugComm, package);

    // The editor's type tooltips read the classes of the running program.
    auto* debugger = GetPaneDebugger();
    if (debugger != nullptr && server != nullptr && server->GetShouldEditorDisplayTypeTooltips())
        debugger->UpdateDebugBrowseInfo();
}

void CSourceDebugSession::OnDebuggingStopped()
{
    // A stopped run's client is told nothing more.
    DropAnswersWait();
    bDebugging = false;
    ++startNumber;
    bDebuggerLaunchedByPane = false;
    bExecutionStopped = false;
    if (auto* debugger = GetPaneDebugger())
        debugger->Disconnect (sessionConnectWaitMs);
    ClearExecutionLines();
}

void CSourceDebugSession::LaunchDebugger (bool start)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! start)
        return;
    bDebuggerLaunchedByPane = true;
    // The launcher thread finds the adapter made.
    GetPaneDebugger();
    host.LaunchDebuggerThread();
}

void CSourceDebugSession::HandleDebugCommand (int commandId)
{
    JUCE_ASSERT_MESSAGE_THREAD
    enum { resume = 6000, pause, stop, stepIn, stepOver, stepOut, deleteBreakpoints };
    if (! bDebugging && commandId != deleteBreakpoints)
        return;

    auto* debugger = GetPaneDebugger();
    switch (commandId)
    {
        case resume:   if (debugger != nullptr) debugger->Resume(); break;
        case pause:    if (debugger != nullptr) debugger->Pause(); break;
        case stepIn:
        case stepOver:
        case stepOut:
            if (debugger == nullptr)
                break;
            // After a pause the menus and the output pane's buttons offer the
            // step as after any stop, but no thread stands at a line it could
            // start from: the author is told how to get one.
            if (! debugger->CanStep())
            {
                if (server != nullptr)
                    server->AddOutputText (Translate ("dbg.stepNeedsStop"));
                break;
            }
            debugger->Step (commandId - stepIn);
            break;
        case deleteBreakpoints:
        {
            if (bDebugging)
                ClearDebuggerBreakpoints();
            int cleared = 0;
            for (auto* editor : host.GetDebuggedTabs())
            {
                if (editor == nullptr)
                    continue;
                cleared += editor->GetDocument().ClearAllBreakpoints();
                if (auto* component = editor->GetEditorComponent())
                    component->repaint();
            }
            if (cleared > 0 && server != nullptr)
                server->SetProjectModified (true);
            host.RepaintPane();
            break;
        }
        default: break;
    }
}

void CSourceDebugSession::ClearExecutionLines()
{
    // Only the rows that lose their mark are painted again, and only from
    // the message thread.
    const bool repaint = juce::MessageManager::existsAndIsCurrentThread();
    for (auto* editor : host.GetDebuggedTabs())
    {
        if (editor == nullptr)
            continue;
        auto& document = editor->GetDocument();
        if (auto* component = repaint ? editor->GetEditorComponent() : nullptr)
            for (int line = 0; line < document.getNumLines(); ++line)
                if (auto* record = document.GetLineRecord (line); record != nullptr && record->executionPoint)
                    component->RepaintDocumentLine (line);
        document.ClearExecutionLines();
    }
}

//==============================================================================
// Events, on the debugger's thread

TDebugLocation CSourceDebugSession::GetStopLocation() const
{
    const juce::ScopedLock sl (stopLock);
    return stopLocation;
}

void CSourceDebugSession::KeepStop (const TDebugLocation& location)
{
    {
        const juce::ScopedLock sl (stopLock);
        stopLocation = location;
    }
    bExecutionStopped = true;
}

void CSourceDebugSession::OnBreakpointHit (const TDebugLocation& location, const juce::Uuid& breakpointID)
{
    auto* debugger = GetPaneDebugger();
    if (debugger != nullptr && ! breakpointID.isNull() && breakpointID == debugger->GetConstructorBreakpointID())
    {
        CaptureModuleInstance (*debugger, location);
        return;
    }
    KeepStop (location);
    host.PostPaneMessage (executionStoppedMessage);
    host.ReportBreakpointHit (location);
}

void CSourceDebugSession::CaptureModuleInstance (CPaneDebugger& debugger, const TDebugLocation& location)
{
    // The module's constructor is running: its "this" is the instance the
    // output pane inspects. The stop is never shown; the program runs on
    // whether or not the instance could be read.
    juce::OwnedArray<CJavaVariable> locals;
    if (debugger.GetLocalVariables (location, locals))
    {
        CJavaVariable* self = nullptr;
        for (auto* variable : locals)
            if (variable != nullptr && variable->fieldName == "this")
            {
                self = variable;
                break;
            }

        TCallStack frames;
        if (self != nullptr && debugger.GetCallStack (location.threadID, frames, stopCallStackWaitMs)
            && ! frames.frames.isEmpty() && frames.frames[0] != nullptr
            && debugger.GetValueOfLocalVariable (location, frames.frames[0]->frameID, *self)
            && self->objectID != 0)
        {
            const auto instance = self->objectID;
            host.RunOnMessageThread ([this, instance]
            {
                const auto& tabs = host.GetDebuggedTabs();
                if (tabs.isEmpty() || tabs[0] == nullptr)
                    return;
                tabs[0]->classId = (juce::int64) instance;
                if (server != nullptr)
                    server->SetModuleInstanceID (reinterpret_cast<const juce::uint8*> (&tabs[0]->classId));
            });
        }
        else
        {
            LogLine ("OnBreakpointHit: the module instance could not be read at its constructor");
        }
    }
    // A step the user began before the instance came along goes on.
    debugger.ResumeAfterHiddenStop();
}

void CSourceDebugSession::OnStepCompleted (const TDebugLocation& location)
{
    KeepStop (location);
    host.PostPaneMessage (executionStoppedMessage);
    host.ReportStepCompleted (location);
}

void CSourceDebugSession::OnExecutionResumed()
{
    bExecutionStopped = false;
    host.RunOnMessageThread ([this] { noSourceStop = {}; });
    host.ReportExecutionResumed();
    // The rows that lose their mark are painted again; nothing else in the
    // pane shows that the program runs.
    host.RunOnMessageThread ([this] { ClearExecutionLines(); });
}

void CSourceDebugSession::OnExecutionPaused()
{
    KeepStop (PausedLocation());
    host.ReportExecutionPaused();
    host.PostPaneMessage (repaintMessage);
}

void CSourceDebugSession::OnCallStackReceived (const TJdwpID& threadID)
{
    host.ReportCallStack (threadID);
}

//==============================================================================
// Shown on the message thread

CCodeEditor* CSourceDebugSession::FindTabOfClass (const juce::String& className) const
{
    // An inner class's code stands in its outer class's file.
    const auto shownClass = className.containsChar ('$') ? className.upToFirstOccurrenceOf ("$", false, false) : className;
    for (auto* editor : host.GetDebuggedTabs())
        if (editor != nullptr && editor->packageName + "." + editor->className == shownClass)
            return editor;
    return nullptr;
}

void CSourceDebugSession::OnDebuggerExecutionStopped (const TDebugLocation& location)
{
    JUCE_ASSERT_MESSAGE_THREAD
    ClearExecutionLines();

    juce::String className, methodName;
    int line = 1;
    auto* debugger = GetPaneDebugger();
    const int resolved = debugger != nullptr ? debugger->ResolveLocation (location, className, methodName, line) : 0;
    if (resolved == 0)
    {
        host.RepaintPane();
        return;
    }

    TCallStack stack;
    const bool haveStack = debugger->GetCallStack (location.threadID, stack, stopCallStackWaitMs);
    auto* editor = resolved >= 3 ? FindTabOfClass (className) : nullptr;
    int frameIndex = haveStack && ! stack.frames.isEmpty() ? 0 : -1;
    TDebugLocation shown = location;
    int shownLine = line;

    // A stop in a class without source (the SDK's, a library's): the mark
    // goes to the nearest calling frame that has a tab, and the output pane
    // says why the editor shows that line.
    if (editor == nullptr && haveStack)
    {
        for (int i = 1; i < stack.frames.size() && editor == nullptr; ++i)
        {
            auto* frame = stack.frames[i];
            juce::String frameClass, frameMethod;
            int frameLine = -1;
            if (frame == nullptr || debugger->ResolveLocation (frame->location, frameClass, frameMethod, frameLine) < 3)
                continue;
            if ((editor = FindTabOfClass (frameClass)) != nullptr)
            {
                frameIndex = i;
                shown = frame->location;
                shownLine = frameLine;
            }
        }
        // The stop is shown twice, through the pane's message and the output
        // pane's selection of its place: one line is enough.
        const bool sameStop = noSourceStop.threadID == location.threadID && noSourceStop.classID == location.classID
                              && noSourceStop.methodID == location.methodID
                              && noSourceStop.codeIndex == location.codeIndex;
        noSourceStop = location;
        if (server != nullptr && ! sameStop)
        {
            juce::String text ("Debugger: no source for " + className + (resolved >= 2 ? "." + methodName : juce::String()));
            if (editor != nullptr)
                text << "; the editor marks the nearest frame with source, " << stack.frames[frameIndex]->locationText;
            server->PostOutputPaneMessage (text);
        }
    }

    if (editor != nullptr)
    {
        const int lineIndex = shownLine - 1;
        if (juce::isPositiveAndBelow (lineIndex, editor->GetDocument().getNumLines()))
            editor->GetDocument().SetExecutionLine (lineIndex);
        host.ShowDebuggedTab (*editor);

        if (auto* component = editor->GetEditorComponent())
        {
            // The marked row is painted again, or the whole view when it
            // scrolls to the mark.
            const int first = component->getFirstLineOnScreen();
            if (lineIndex <= first || lineIndex > first + component->getNumLinesOnScreen())
            {
                component->ScrollToShowLine (lineIndex);
                component->repaint();
            }
            else
            {
                component->RepaintDocumentLine (lineIndex);
            }

            component->debugLocation = shown;
            component->debugStopLine = shownLine;
            component->debugCallStack = stack;
            component->debugFrameIndex = frameIndex;
            component->debugLocals.clear();
        }
        return;
    }
    host.RepaintPane();
}

void CSourceDebugSession::OnDebuggerBrowseInfoUpdated()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto* debugComm = server != nullptr ? server->GetDebugComm() : nullptr;
    const auto& tabs = host.GetDebuggedTabs();
    auto* editor = tabs.isEmpty() ? nullptr : tabs[0];
    auto* component = editor != nullptr ? editor->GetEditorComponent() : nullptr;
    if (debugComm != nullptr && component != nullptr)
    {
        const juce::ScopedLock dl (debugComm->commLock);
        if (auto* record = debugComm->FindClassInfo (editor->GetClassSignature()))
        {
            const auto dotted = JniSignatureToClassName (record->signature);
            auto simple = record->signature;
            while (simple.endsWithChar (';'))
                simple = simple.dropLastCharacters (1);
            if (simple.containsChar ('/'))
                simple = simple.fromLastOccurrenceOf ("/", false, false);
            const auto referenceType = (juce::uint64) record->classID;
            auto info = component->GetBrowseInfoCopy();
            info.ApplyDebugClassInfo (debugComm, simple, record->signature, &referenceType, dotted);
            component->InstallBrowseInfo (info);
            host.ListDefinitions (info);
        }
    }
    if (bDebuggerLaunchedByPane)
        OnDebuggingStopped();
}
