#pragma once

#include "platform/JuceIncludes.h"
#include "debugger/ClassFileLines.h"
#include "debugger/TDebugLocation.h"
#include "source/CPaneDebugger.h"

#include <atomic>
#include <functional>
#include <memory>

class CCodeEditor;
class CGlobalsServer;
class CodeEditorLine;
class TBrowseInfo;

//==============================================================================
// The debugging side of the source pane: the breakpoints of the editor tabs
// become requests for the debugger, the debug commands go to it, and its
// events are taken in. It is the one keeper of the place where the debugged
// program last stopped: the pane marks that place in its tabs, and the
// controller hands the same location to the output pane.
//
// It reaches the debugger through CPaneDebugger (by default the designer's
// own connection, created on first use), the pane through its Host and the
// rest of the designer through the services interface (null allowed: the
// session then neither marks the project nor asks the settings). Message
// thread unless a member says otherwise.
class CSourceDebugSession
{
public:
    // What the session needs of the pane that holds the editor tabs.
    class Host
    {
    public:
        virtual ~Host() = default;

        // The editor tabs, the module source first.
        virtual const juce::OwnedArray<CCodeEditor>& GetDebuggedTabs() const = 0;
        // Brings a tab to the front without taking the keyboard focus.
        virtual void ShowDebuggedTab (CCodeEditor& editor) = 0;
        // Repaints the pane around the tabs.
        virtual void RepaintPane() = 0;
        // Any thread: the message reaches the pane's action listener later,
        // on the message thread.
        virtual void PostPaneMessage (const juce::String& message) = 0;
        // Any thread: the work runs later on the message thread, unless the
        // pane has gone by then.
        virtual void RunOnMessageThread (std::function<void()> work) = 0;
        // Any thread: the pane's listeners hear of the debugged program.
        virtual void ReportBreakpointHit (const TDebugLocation& location) = 0;
        virtual void ReportStepCompleted (const TDebugLocation& location) = 0;
        virtual void ReportExecutionPaused() = 0;
        virtual void ReportExecutionResumed() = 0;
        virtual void ReportCallStack (const TJdwpID& threadID) = 0;
        // The outline lists these definitions from now on.
        virtual void ListDefinitions (const TBrowseInfo& definitions) = 0;
        // Starts a launcher thread that prepares a session of the pane's own.
        virtual void LaunchDebuggerThread() = 0;
        // What the classes of the module's last build say of their source
        // lines; none when nothing was built.
        virtual juce::Array<TClassFileLines> GetBuiltClassLines() { return {}; }
    };

    // An editor's token lines and the definitions they hold.
    struct TParsedLines;

    // `events` hears the designer's own connection once the session creates
    // it; host, server and events outlive the session.
    CSourceDebugSession (Host& host, CGlobalsServer* server, CDebugComm::Listener* events);
    ~CSourceDebugSession();

    // Tests put a stand-in in place of the designer's connection (not owned;
    // null returns to the connection).
    void SetPaneDebugger (CPaneDebugger* debugger) noexcept { paneDebugger = debugger; }
    // The stand-in, else the designer's connection; null when there is none.
    CPaneDebugger* GetPaneDebugger();
    // Lets go of the designer's connection, whose events then stop.
    void ReleaseOwnDebugger();

    //==========================================================================
    // Breakpoints

    // A toggle in any tab: the project is modified; while debugging the
    // debugger gets an add or a remove request for the line.
    void OnBreakpointToggled (int line, bool isSet, CCodeEditor* editor);
    // Every set breakpoint of every tab, in tab and line order, then the
    // module class's constructor breakpoint.
    void SendEditorBreakpoints();
    // As SendEditorBreakpoints; returns at once. `whenAnswered` then runs on
    // the message thread once the debugger has answered every request, or
    // after two seconds when it has not (logged). A later call,
    // OnDebuggingStopped and the session's end drop a wait still pending,
    // and its `whenAnswered` never runs.
    void SendBreakpointsAndWait (std::function<void()> whenAnswered);
    void ClearDebuggerBreakpoints();

    //==========================================================================
    // The session's start and end, and the debug commands

    // Any thread (a launcher thread after a background build). Nothing in a
    // test client. Off the message thread it only waits for the connection;
    // the tabs learn their classes, and the class information is asked for,
    // later on the message thread.
    void OnDebuggingStarting (bool fromBackgroundBuild);
    void OnDebuggingStopped();
    bool IsDebugging() const noexcept { return bDebugging; }
    // The main window's commands 6000 to 6006; only 6006 works while the
    // session is idle.
    void HandleDebugCommand (int commandId);
    // After a background build: a session of the pane's own that only
    // collects the module's class information. Nothing for false. Message
    // thread.
    void LaunchDebugger (bool start);
    void SetDebuggerLaunchedByPane (bool launched) noexcept { bDebuggerLaunchedByPane = launched; }
    bool IsDebuggerLaunchedByPane() const noexcept { return bDebuggerLaunchedByPane; }

    //==========================================================================
    // The debugger's events, on the thread that decoded them. A stop is kept
    // here, posted as "debugger execution stopped" and reported; the
    // constructor breakpoint's stop only records the module instance and runs
    // on.
    void OnBreakpointHit (const TDebugLocation& location, const juce::Uuid& breakpointID);
    void OnStepCompleted (const TDebugLocation& location);
    void OnExecutionResumed();
    void OnExecutionPaused();
    void OnCallStackReceived (const TJdwpID& threadID);

    bool IsExecutionStopped() const noexcept { return bExecutionStopped; }
    // Any thread: where the program last stopped. After a pause, which names
    // no place, the empty location with thread id -1.
    TDebugLocation GetStopLocation() const;

    // Marks the stop's line in the tab of its class (an inner class in its
    // outer class's tab), brings that tab forward and scrolls to the line.
    // A stop in a class without a tab marks the nearest calling frame that
    // has one, and the output pane says so.
    void OnDebuggerExecutionStopped (const TDebugLocation& location);
    // Fills the module source's browse info from the debugger's record of its
    // class; a session the pane started for that alone then ends.
    void OnDebuggerBrowseInfoUpdated();

private:
    // The stand-in or the adapter made so far; never makes one (any thread).
    CPaneDebugger* ExistingPaneDebugger() const noexcept;
    // The tabs re-read their classes, and the class information of the
    // running program is asked for (message thread).
    void PrepareDebuggedTabs();
    // The tab that holds a class's code (dotted name), or null.
    CCodeEditor* FindTabOfClass (const juce::String& className) const;
    // The class whose code holds the line; empty when none can be named,
    // with `refused` set when the line lies in an anonymous class's body
    // that the built classes do not show.
    juce::String BreakpointSignature (CCodeEditor& editor, int line, const TParsedLines& parsed, bool& refused) const;
    void AddBreakpoint (CCodeEditor* editor, int line, const TParsedLines& parsed);
    void RemoveBreakpoint (CCodeEditor* editor, int line, const TParsedLines& parsed);
    // Logs and queues one request for the class that holds the line; an add
    // refused for an anonymous body is said in the output pane.
    void QueueBreakpointRequest (CCodeEditor& editor, int line, const TParsedLines& parsed, bool add);
    void CaptureModuleInstance (CPaneDebugger& debugger, const TDebugLocation& location);
    void KeepStop (const TDebugLocation& location);
    void ClearExecutionLines();
    juce::String GetModulePackageName() const;
    // Any thread.
    void DropAnswersWait();

    Host& host;
    CGlobalsServer* const server;
    CDebugComm::Listener* const eventListener;

    std::atomic<bool> bDebugging { false };
    std::atomic<bool> bExecutionStopped { false };
    std::atomic<bool> bDebuggerLaunchedByPane { false };
    // Counts starts and ends, so that a start's work handed to the message
    // thread knows when it came too late.
    std::atomic<int> startNumber { 0 };
    // Written on the debugger's thread, read on the message thread.
    mutable juce::CriticalSection stopLock;
    TDebugLocation stopLocation;
    // The last stop said to have no source (message thread).
    TDebugLocation noSourceStop;

    // The breakpoint answers waited for; the completions reach it through
    // weak references, so that a dropped wait or a gone session ends them.
    struct TAnswersWait;
    mutable juce::CriticalSection answersWaitLock;
    std::shared_ptr<TAnswersWait> answersWait;

    CPaneDebugger* paneDebugger = nullptr;
    std::unique_ptr<CPaneDebugger> ownDebugger;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CSourceDebugSession)
};
