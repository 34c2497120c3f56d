#pragma once

#include "platform/JuceIncludes.h"
#include <memory>
#include <string>

// Sends what the process writes to its standard output and error into the
// process log: the virtual machine's messages, a Java module's System.out
// and System.err (an uncaught exception's stack trace among them) and any
// native code's prints. A thread reads both streams through pipes and writes
// each complete line as one log line, so that lines of two writers never cut
// into each other within the log, and output and error never share a line.
// The framework's own diagnostics (std::cerr) keep going where the error
// stream went before: they stay out of the log, as everywhere else.
// Start and Stop on one thread (the message thread); one object per process.
class CStandardStreamsLog : private juce::Thread
{
public:
    CStandardStreamsLog();
    // Stops, when still started.
    ~CStandardStreamsLog() override;

    // Puts the pipes in place of the standard output and error and starts
    // the reader. False, with the streams left as they were, when the pipes
    // or the reader cannot be made, or when already started.
    bool Start();
    // Gives the streams back what they had before Start, logs what was
    // written up to now (a last line without its line break too) and stops
    // the reader. Nothing happens when not started.
    void Stop();

    bool IsStarted() const noexcept { return started; }

private:
    void run() override;
    void TakeBytes (int stream, const char* bytes, size_t count);
    void FlushLine (int stream);

    struct TStream
    {
        int targetFd = -1;  // 1 or 2
        int readFd = -1;    // the pipe's read end, the reader's
        int savedFd = -1;   // what the target was before Start
        bool open = false;  // the reader still reads it
        std::string pending;
    };

    TStream streams[2];
    bool started = false;
    std::unique_ptr<std::streambuf> diagnosticsBuffer;
    std::streambuf* replacedDiagnosticsBuffer = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CStandardStreamsLog)
};
