#pragma once

#include "platform/JuceIncludes.h"

// The designer's test client as a child process: started without a shell,
// its output going nowhere (nobody reads it, and a full pipe would block the
// client), its environment naming this process as the one it ends with
// (ParentProcessWatch), and waited for as soon as it is seen to have ended,
// so that a finished client never stays behind as a defunct process. The
// designer can ask it to end (SIGTERM) and make it end (SIGKILL). One process
// per object. Message thread.
class CTestClientProcess
{
public:
    CTestClientProcess() = default;
    // A client that still runs is killed and waited for (a short while): the
    // object never leaves a process behind that nobody watches.
    ~CTestClientProcess();

    // Starts the program (first word) with its arguments; false when it
    // could not be started or the object was used already.
    bool Start (const juce::StringArray& command);

    // True while the process runs; once it has ended, collects its status.
    bool IsRunning();
    // Waits up to the time for the end; true when it has ended (and was
    // collected).
    bool WaitForEnd (int timeoutMs);
    // Asks the process to end (SIGTERM); false when it had ended already.
    bool AskToEnd();
    // Ends the process at once (SIGKILL); false when it had ended already.
    bool Kill();

    // The process id; -1 before a successful start.
    int GetProcessId() const noexcept { return processId; }

private:
    bool SendSignal (int signalNumber);

    int processId = -1;
    bool ended = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CTestClientProcess)
};
