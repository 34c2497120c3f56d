#pragma once

#include "platform/JuceIncludes.h"
#include <functional>
#include <vector>

// The process log: a file logger whose every line starts with the local time
// of day as "HH:MM:SS.mmm " (lines end in CR LF). Any thread may write.
class TimeStampLogger : public juce::FileLogger
{
public:
    // Starts a fresh log in the given file: an earlier log of the same name is
    // deleted and the folder is created when missing. A file that cannot be
    // written leaves the log silent. The welcome message heads the file's
    // opening block.
    explicit TimeStampLogger (const juce::File& logFile, const juce::String& welcomeMessage = {});
    // Lines still held are written; held actions do not run.
    ~TimeStampLogger() override;

    void logMessage (const juce::String& message) override;
    // Writes a line stamped with the given local time, held like any other
    // line of the calling thread.
    void LogMessageAt (const juce::Time& localTime, const juce::String& message);

    // The line written for a text at the given local time (no line break).
    static juce::String FormatLine (const juce::Time& localTime, const juce::String& text);

    // From now on the lines the calling thread writes wait, stamped with the
    // time they were written, until ReleaseHeldLines; other threads' lines
    // are written at once. A thread that goes ahead of work another thread
    // still logs about keeps the log in the order of the steps this way.
    void HoldLinesOfThisThread();
    // Runs the action in its place among the held lines, or at once when no
    // lines are held.
    void RunInLineOrder (std::function<void()> action);
    // Writes the held lines and runs the held actions, in order; the thread's
    // lines are written at once again.
    void ReleaseHeldLines();

private:
    struct THeldEntry
    {
        juce::String line;
        std::function<void()> action;
    };

    // Writes the line and its break to the log file, kept open.
    void WriteLine (const juce::String& line);

    juce::CriticalSection writeLock;
    int descriptor = -1;

    juce::CriticalSection holdLock;
    juce::Thread::ThreadID holdingThread = nullptr;
    std::vector<THeldEntry> heldEntries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TimeStampLogger)
};

// The process-wide logger, null while none exists. Only its owner (the main
// controller) sets and clears it, through InstallProcessLogger.
TimeStampLogger* GetProcessLogger() noexcept;

// Makes the logger the process logger and the framework's current logger, or
// clears both when given null. The caller keeps ownership and must clear the
// pointer before deleting the logger; once this returns, no LogLine call is
// still writing to the logger it replaced.
void InstallProcessLogger (TimeStampLogger* logger) noexcept;

// Writes a text to the process log; does nothing when there is no logger.
void LogLine (const juce::String& text);

// For work that starts before the process log (the Java engine of a test
// client): from now on the lines written through the framework's logger are
// kept with the time they were written, also after a process logger has been
// installed, until ReleaseKeptLines. Any thread may write; call from the
// message thread before any logger is installed.
void KeepFrameworkLinesUntilReleased();

// Writes the kept lines to the process logger in the order they came, with
// their times, and sends the framework's lines to it from then on (kept lines
// are dropped when there is none). Message thread; nothing when no lines are
// kept.
void ReleaseKeptLines();

// Whether framework lines are being kept.
bool AreFrameworkLinesKept() noexcept;
