// The debugger's events as the source pane takes them: stops kept and shown,
// the module instance captured at the constructor breakpoint, and the class
// information the debugger gathered brought into the module source's editor.

#include "source/CSourcePane.h"
#include "services/TimeStampLogger.h"
#include "debugger/CDebugComm.h"
#include "debugger/CJavaVariable.h"
#include "ui/helpers/JavaSignatureText.h"

namespace
{
    // Upper limit in milliseconds for a call stack query; it also bounds how long showing a stop
    // may hold up the message thread.
    constexpr int stopCallStackWaitMs = 100;
    const char* const repaintMessage = "Repaint Me";
    const char* const executionStoppedMessage = "debugger execution stopped";
}

//==============================================================================
// The designer's own connection: the queries behind a stop

CDebugCommPaneDebugger::CDebugCommPaneDebugger (CDebugComm& debugComm, CDebugComm::Listener* events)
    : debugger (debugComm), eventListener (events)
{
    // A null listener is allowed and gives an object that just answers queries. The destructor
    // repeats the test so that removal matches registration. The debugger is held by reference and
    // must outlive this object.
    if (eventListener != nullptr)
        debugger.AddListener (eventListener);
}

CDebugCommPaneDebugger::~CDebugCommPaneDebugger()
{
    if (eventListener != nullptr)
        debugger.RemoveListener (eventListener);
}

juce::Uuid CDebugCommPaneDebugger::GetConstructorBreakpointID()
{
    // The ID is copied under the debugger's lock, so the caller can compare it without holding
    // that lock.
    const juce::ScopedLock sl (debugger.commLock);
    return debugger.ConstructorBreakpointID;
}

bool CDebugCommPaneDebugger::GetLocalVariables (const TDebugLocation& location, juce::OwnedArray<CJavaVariable>& variables)
{
    return debugger.GetLocalVariables (location, variables, false);
}

bool CDebugCommPaneDebugger::GetCallStack (const TJdwpID& threadID, TCallStack& callStack, int waitMs)
{
    return debugger.GetCallStack (threadID, callStack, waitMs);
}

bool CDebugCommPaneDebugger::GetValueOfLocalVariable (const TDebugLocation& location, const TJdwpID& frameID,
                                                      CJavaVariable& variable)
{
    return debugger.GetValueOfLocalVariable (location, &frameID, &variable);
}

int CDebugCommPaneDebugger::ResolveLocation (const TDebugLocation& location, juce::String& className,
                                             juce::String& methodName, int& line)
{
    return debugger.ResolveLocation (location, className, methodName, line, true);
}

//==============================================================================
// Events, on the debugger's thread

TDebugLocation CSourcePane::GetStopLocation() const
{
    // Returns a copy made under the lock, since a new stop can replace the location from the
    // debugger's thread at any time.
    const juce::ScopedLock sl (stopLock);
    return stopLocation;
}

void CSourcePane::KeepStop (const TDebugLocation& location)
{
    {
        const juce::ScopedLock sl (stopLock);
        stopLocation = location;
    }
    // Set after the location is stored, so the pane is not marked as stopped while still holding
    // the previous location.
    bExecutionStopped = true;
}

void CSourcePane::OnBreakpointHit (const TDebugLocation& location, const juce::Uuid& breakpointID)
{
    auto* debugger = GetPaneDebugger();
    // The null test matters: when no constructor breakpoint is set and its ID is null, a hit
    // without an ID would otherwise match it.
    if (debugger != nullptr && ! breakpointID.isNull() && breakpointID == debugger->GetConstructorBreakpointID())
    {
        CaptureModuleInstance (*debugger, location);
        // Returns before KeepStop and the notifications, so neither the pane's state nor its
        // listeners learn of this hit.
        return;
    }
    KeepStop (location);
    sendActionMessage (executionStoppedMessage);
    CallPaneListeners ([&location] (Listener& l) { l.BreakpointHit (location); });
}

void CSourcePane::CaptureModuleInstance (CPaneDebugger& debugger, const TDebugLocation& location)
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
                // Points into locals, which owns the variable, so self is valid only as long as
                // locals is.
                self = variable;
                break;
            }

        TCallStack frames;
        // The conditions build on each other: the stack supplies the top frame's ID, that ID is
        // needed to read the value of "this", and the read fills objectID. An object ID of 0 is a
        // null reference and is refused.
        if (self != nullptr && debugger.GetCallStack (location.threadID, frames, stopCallStackWaitMs)
            && ! frames.frames.isEmpty() && frames.frames[0] != nullptr
            && debugger.GetValueOfLocalVariable (location, frames.frames[0]->frameID, *self)
            && self->objectID != 0)
        {
            // Copied by value, because locals is gone by the time the message thread runs the
            // lambda.
            const auto instance = self->objectID;
            juce::Component::SafePointer<CSourcePane> safePane (this);
            juce::MessageManager::callAsync ([safePane, instance]
            {
                auto* pane = safePane.getComponent();
                // The pane may have been deleted, or its tabs closed, between posting and running.
                if (pane == nullptr || pane->editorTabs.isEmpty() || pane->editorTabs[0] == nullptr)
                    return;
                // Stored in the tab before the server is told, because the server gets a pointer
                // to these bytes and not to a temporary.
                pane->editorTabs[0]->classId = (juce::int64) instance;
                if (auto* server = pane->GetGlobalsServer())
                    server->SetModuleInstanceID (reinterpret_cast<const juce::uint8*> (&pane->editorTabs[0]->classId));
            });
        }
        else
        {
            LogLine ("OnBreakpointHit: the module instance could not be read at its constructor");
        }
    }
    // Reached on success and on failure alike; without it the program would hang in its
    // constructor with no stop shown to the user.
    debugger.Resume();
}

void CSourcePane::OnStepCompleted (const TDebugLocation& location)
{
    KeepStop (location);
    sendActionMessage (executionStoppedMessage);
    CallPaneListeners ([&location] (Listener& l) { l.StepCompleted (location); });
}

void CSourcePane::OnExecutionResumed()
{
    // The stop location is left as it was, so GetStopLocation still returns the last stop while
    // the program runs.
    bExecutionStopped = false;
    CallPaneListeners ([] (Listener& l) { l.ExecutionResumed(); });
    juce::Component::SafePointer<CSourcePane> safePane (this);
    // The tabs and their documents belong to the message thread, so clearing the markers is posted
    // there; the safe pointer covers a pane deleted in the meantime.
    juce::MessageManager::callAsync ([safePane]
    {
        if (auto* pane = safePane.getComponent())
            for (auto* editor : pane->editorTabs)
                if (editor != nullptr)
                    editor->GetDocument().ClearExecutionLines();
    });
    sendActionMessage (repaintMessage);
}

void CSourcePane::OnExecutionPaused()
{
    // A pause comes without a location. Storing an empty one keeps the previous stop from passing
    // for the current position.
    KeepStop ({});
    CallPaneListeners ([] (Listener& l) { l.ExecutionPaused(); });
    sendActionMessage (repaintMessage);
}

void CSourcePane::OnCallStackReceived (const TJdwpID& threadID)
{
    // The pointer refers to the caller's ID and is good only during the call; a listener that
    // needs it later must copy the bytes.
    CallPaneListeners ([&threadID] (Listener& l) { l.CallStackUpdated (reinterpret_cast<const juce::uint8*> (&threadID)); });
}

//==============================================================================
// Shown on the message thread

void CSourcePane::OnDebuggerExecutionStopped (const TDebugLocation& location)
{
    // Old markers go first, in every tab, so none remains if the new location cannot be resolved
    // or belongs to a class without a tab.
    for (auto* editor : editorTabs)
        if (editor != nullptr)
            editor->GetDocument().ClearExecutionLines();

    juce::String className, methodName;
    int line = 1;
    auto* debugger = GetPaneDebugger();
    // A result below 3 counts as unresolved: no tab is selected and the pane is just redrawn.
    if (debugger == nullptr || debugger->ResolveLocation (location, className, methodName, line) < 3)
    {
        repaint();
        return;
    }

    // An inner class's code stands in its outer class's file.
    const auto shownClass = className.containsChar ('$') ? className.upToFirstOccurrenceOf ("$", false, false) : className;
    for (auto* editor : editorTabs)
    {
        // Compares the full dotted name, so equal class names in different packages are kept
        // apart. A stop in app.Main$Row is looked for as app.Main.
        if (editor == nullptr || editor->packageName + "." + editor->className != shownClass)
            continue;

        const int lineIndex = line - 1;
        if (juce::isPositiveAndBelow (lineIndex, editor->GetDocument().getNumLines()))
            editor->GetDocument().SetExecutionLine (lineIndex);
        SelectSourceTab (editor, false);

        if (auto* component = editor->GetEditorComponent())
        {
            const int first = component->getFirstLineOnScreen();
            // A stop on the topmost line scrolls too, which brings the lines before it into view.
            if (lineIndex <= first || lineIndex > first + component->getNumLinesOnScreen())
                component->ScrollToShowLine (lineIndex);

            component->debugLocation = location;
            component->debugStopLine = line;
            // The previous stop's frames are dropped before the query. If it fails or returns
            // nothing, the index stays -1 for no frame; otherwise 0 selects the top frame.
            component->debugCallStack.Clear();
            component->debugFrameIndex = -1;
            if (debugger->GetCallStack (location.threadID, component->debugCallStack, stopCallStackWaitMs)
                && ! component->debugCallStack.frames.isEmpty())
                component->debugFrameIndex = 0;
            // The locals belong to the previous stop and must not be shown for this one.
            component->debugLocals.clear();
        }
        break;
    }
    repaint();
}

void CSourcePane::OnDebuggerBrowseInfoUpdated()
{
    auto* debugComm = GetDebugComm();
    auto* editor = GetModuleSourceEditor();
    auto* component = editor != nullptr ? editor->GetEditorComponent() : nullptr;
    if (debugComm != nullptr && component != nullptr)
    {
        // Held until the end of the block, because record points into the debugger's own data and
        // is read several times below.
        const juce::ScopedLock dl (debugComm->commLock);
        if (auto* record = debugComm->FindClassInfo (editor->GetClassSignature()))
        {
            const auto dotted = JniSignatureToClassName (record->signature);
            auto simple = record->signature;
            // Reduces the JNI signature to the bare class name: "Lapp/ui/Main;" loses its
            // semicolon and then everything up to the last slash, leaving "Main".
            while (simple.endsWithChar (';'))
                simple = simple.dropLastCharacters (1);
            if (simple.containsChar ('/'))
                simple = simple.fromLastOccurrenceOf ("/", false, false);
            const auto referenceType = (juce::uint64) record->classID;
            // The debugger's details are merged into a copy, which then replaces the installed
            // info as a whole, so no reader meets a half-updated one.
            auto info = component->GetBrowseInfoCopy();
            info.ApplyDebugClassInfo (debugComm, simple, record->signature, &referenceType, dotted);
            component->InstallBrowseInfo (info);
            SetListedDefinitions (info);
        }
    }
    // Runs whether or not a class record was found, so a debugger the pane launched itself does
    // not stay on.
    if (bDebuggerLaunchedByPane)
        OnDebuggingStopped();
}
