#pragma once

#include "debugger/CDebugComm.h"
#include "support/LogCapture.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace JdwpTests
{
// The compiled fixture classes (with or without debug information) and their
// sources.
juce::File FixtureClasses (bool withDebugInfo = true);
juce::File FixtureSource (const juce::String& fileName);

// The 0-based line of the source line that carries "@marker"; -1 when none.
int MarkerLine (const juce::String& fileName, const juce::String& marker);

// Waits until the condition holds; false when the time ran out.
bool WaitUntil (std::function<bool()> condition, int timeoutMs = 10000);
// The number of classes the session has read, under its lock: its reader
// thread adds them.
int LoadedClassCount (CDebugComm& comm);

// Waits until the connection is attached and its start-up requests (sizes,
// version, classes) are answered; false when the time ran out.
bool WaitForAttach (CDebugComm& comm, int timeoutMs = 10000);

// A Java virtual machine started with the JDK's debugger agent, suspended
// before its main class, listening on a port of 127.0.0.1 that it chose. Its
// output is collected; it is killed when the fixture ends.
class TDebuggeeVM
{
public:
    TDebuggeeVM() = default;
    ~TDebuggeeVM();

    // Starts `java` on the main class and waits for the agent's port; false
    // with the output so far in `error` when it does not come in time.
    // Unless `suspended`, the program runs while the debugger connects.
    bool Start (const juce::String& mainClass, const juce::File& classes, juce::String& error, int timeoutMs = 20000,
                bool suspended = true);
    // Writes a line to the program's standard input; false when it is gone.
    bool SendLine (const juce::String& line);

    int GetPort() const noexcept { return port; }
    juce::String GetOutput() const;
    bool WaitForOutput (const juce::String& text, int timeoutMs = 10000) const;
    // True once the process ended within the time, with its exit code.
    bool WaitForExit (int timeoutMs, int& exitCode);
    bool IsRunning();

private:
    void Kill();

    pid_t pid = -1;
    int outputPipe = -1;
    int inputPipe = -1;
    int port = 0;
    bool reaped = false;
    int exitStatus = -1;
    std::thread reader;
    mutable std::mutex outputLock;
    mutable std::condition_variable outputChanged;
    std::string output;
};

// Records what a debugger connection tells its listeners, for waiting on.
class TEventRecorder : public CDebugComm::Listener
{
public:
    struct TEvent
    {
        juce::String kind;   // "hit", "step", "resumed", "paused", "stack"
        TDebugLocation location;
        juce::Uuid breakpointID;
        TJdwpID threadID = 0;
    };

    void OnBreakpointHit (const TDebugLocation& location, const juce::Uuid& id) override { Add ({ "hit", location, id }); }
    void OnStepCompleted (const TDebugLocation& location) override { Add ({ "step", location }); }
    void OnExecutionResumed() override { Add ({ "resumed" }); }
    void OnExecutionPaused() override { Add ({ "paused" }); }
    void OnCallStackReceived (const TJdwpID& thread) override { Add ({ "stack", {}, {}, thread }); }

    // Waits for the next event of a kind not yet taken; false on time-out.
    bool Next (const juce::String& kind, TEvent& event, int timeoutMs = 15000);
    int Count (const juce::String& kind) const;

private:
    void Add (TEvent event);

    mutable std::mutex lock;
    std::condition_variable changed;
    std::vector<TEvent> events;
    std::map<juce::String, size_t> taken;
};

// A debugger connection to a fixture virtual machine: the machine started
// with the agent, the connection's thread attached and its start-up requests
// done, a recorder listening. The machine is still suspended before main.
class TDebugSession
{
public:
    // `server`, when given, hears the connection's output-pane lines.
    explicit TDebugSession (const juce::String& mainClass = "Demo", bool withDebugInfo = true,
                            CGlobalsServer* server = nullptr);
    ~TDebugSession();

    // Whether the connection stands; `problem` says why not.
    bool IsReady() const noexcept { return ready; }
    juce::String problem;

    // The 1-based source line of a location, from its method's line table
    // (the entry with the greatest code index at or below it); -1 unknown.
    int LineOf (const TDebugLocation& location);
    // "Class.method" of a location.
    juce::String MethodOf (const TDebugLocation& location);

    // Queues a breakpoint edit and waits until the connection's thread took it.
    void QueueBreakpoint (const juce::String& signature, int line, bool add);

    TDebuggeeVM vm;
    CDebugComm comm;
    TEventRecorder events;

private:
    bool ready = false;
    std::unique_ptr<class TCaptureProxy> capture;
};
} // namespace JdwpTests
