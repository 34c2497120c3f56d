#include "services/TimeStampLogger.h"
#include <atomic>

namespace
{
    std::atomic<TimeStampLogger*> processLogger { nullptr };

    // Writers hold it shared while they write; replacing the logger holds it
    // exclusively, so a logger taken out of service is no longer in use.
    juce::ReadWriteLock& ProcessLoggerLock()
    {
        static juce::ReadWriteLock lock;
        return lock;
    }

    juce::File PrepareFile (const juce::File& logFile)
    {
        logFile.getParentDirectory().createDirectory();
        return logFile;
    }
}

TimeStampLogger::TimeStampLogger (const juce::File& logFile, const juce::String& welcomeMessage)
    : juce::FileLogger (PrepareFile (logFile), welcomeMessage, 0)
{
}

TimeStampLogger::~TimeStampLogger()
{
    for (auto& entry : heldEntries)
        if (! entry.action)
            juce::FileLogger::logMessage (entry.line);
}

juce::String TimeStampLogger::FormatLine (const juce::Time& localTime, const juce::String& text)
{
    juce::String line;
    line << localTime.formatted ("%H:%M:%S") << "."
         << juce::String (localTime.getMilliseconds()).paddedLeft ('0', 3) << " " << text;
    return line;
}

void TimeStampLogger::logMessage (const juce::String& message)
{
    // The stamp is taken before the framework logger's lock, so two lines
    // written at nearly the same time may appear in either order.
    auto line = FormatLine (juce::Time::getCurrentTime(), message);
    {
        const juce::ScopedLock sl (holdLock);
        if (holdingThread != nullptr && holdingThread == juce::Thread::getCurrentThreadId())
        {
            heldEntries.push_back ({ line, {} });
            return;
        }
    }
    juce::FileLogger::logMessage (line);
}

void TimeStampLogger::HoldLinesOfThisThread()
{
    const juce::ScopedLock sl (holdLock);
    jassert (holdingThread == nullptr || holdingThread == juce::Thread::getCurrentThreadId());
    holdingThread = juce::Thread::getCurrentThreadId();
}

void TimeStampLogger::RunInLineOrder (std::function<void()> action)
{
    {
        const juce::ScopedLock sl (holdLock);
        if (holdingThread != nullptr && holdingThread == juce::Thread::getCurrentThreadId())
        {
            heldEntries.push_back ({ {}, std::move (action) });
            return;
        }
    }
    if (action)
        action();
}

void TimeStampLogger::ReleaseHeldLines()
{
    std::vector<THeldEntry> entries;
    {
        const juce::ScopedLock sl (holdLock);
        if (holdingThread != juce::Thread::getCurrentThreadId())
            return;
        holdingThread = nullptr;
        entries.swap (heldEntries);
    }

    // An action's own lines are written as it runs, so they keep their place.
    for (auto& entry : entries)
    {
        if (entry.action)
            entry.action();
        else
            juce::FileLogger::logMessage (entry.line);
    }
}

TimeStampLogger* GetProcessLogger() noexcept
{
    return processLogger.load();
}

void InstallProcessLogger (TimeStampLogger* logger) noexcept
{
    const juce::ScopedWriteLock sl (ProcessLoggerLock());
    processLogger.store (logger);
    juce::Logger::setCurrentLogger (logger);
}

void LogLine (const juce::String& text)
{
    const juce::ScopedReadLock sl (ProcessLoggerLock());
    if (auto* logger = processLogger.load())
        logger->logMessage (text);
}
