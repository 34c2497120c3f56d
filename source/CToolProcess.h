#pragma once

#include "platform/JuceIncludes.h"
#include "source/ToolOutputLines.h"

#include <functional>

// One run of a JDK tool (or of the launcher proxy) as a child process whose
// standard output and error are read on a thread of its own and cut into
// lines there, so that the message thread never waits for a tool. The owner
// takes the lines with TakeLines and learns the end from HasEnded, which is
// only true once every line has been read.
//
// The process is spawned and waited for here rather than through the
// framework's child process, whose exit code reads 0 for a tool that a signal
// ended: a signal must count as a failure.
//
// A tool's output ends a moment before the tool has ended. The reader waits
// for that moment (up to outputEndWaitMs) before it reports the end, so that
// the owner finds the tool ended and its exit code known when it is told; a
// tool that closes its output and goes on running is reported after the wait
// and is then seen ending by the owner's own polling (IsRunning, HasEnded).
class CToolProcess : private juce::Thread
{
public:
    CToolProcess();
    ~CToolProcess() override;

    // True when the program can be run: a path naming an executable file, or
    // a bare name found as one in a folder of the search path. The framework
    // forks before it runs the program, so without this check a missing tool
    // would look started.
    static bool IsRunnable (const juce::String& program);

    // Starts the command (program first); false when the program cannot be
    // run or the process did not start. A process object is used once.
    bool Start (const juce::StringArray& command);

    bool WasStarted() const noexcept { return started; }
    // The process is still running (its output may not be read to the end yet).
    bool IsRunning() const;
    // The process has ended and all its output has been cut into lines.
    bool HasEnded() const;
    // Moves the lines read so far to the end of lines; answers how many.
    int TakeLines (juce::StringArray& lines);
    // The exit code once the process has ended; 128 + the signal's number
    // when a signal ended it, as a shell reports it.
    juce::uint32 GetExitCode();
    // Ends a running process and waits for the reader.
    void Kill();
    // Called once on the reader thread when the process's output has ended
    // and the process has ended too, or has not ended within outputEndWaitMs
    // of its output's end (or was killed meanwhile); set before Start.
    void SetOutputEndedCallback (std::function<void()> callback) { outputEnded = std::move (callback); }

    // How long the reader waits for the process to end once its output has.
    static constexpr int outputEndWaitMs = 1000;

private:
    void run() override;
    // Reader thread: waits up to outputEndWaitMs for the child to end, and
    // collects its status when it has; false when it is still running.
    bool AwaitEndAfterOutput();

    // Collects the ended child's status once; true when it has ended.
    bool Reap (bool wait) const;

    int childId = -1;
    int outputPipe = -1;
    // Readable once the child has ended; -1 where the system gives none.
    int childHandle = -1;
    mutable juce::CriticalSection statusLock;
    mutable bool reaped = false;
    mutable int waitStatus = 0;
    CToolOutputLines splitter;
    juce::CriticalSection linesLock;
    juce::StringArray readLines;
    std::atomic<bool> outputFinished { false };
    std::function<void()> outputEnded;
    bool started = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CToolProcess)
};
