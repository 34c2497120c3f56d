#include "services/TimeStampLogger.h"
#include "platform/PlatformFolders.h"
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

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

    // Stands in as the framework's logger while lines are kept, and passes
    // on to the process logger the lines of writers that still reach it
    // after the release.
    class TKeptLines : public juce::Logger
    {
    public:
        void logMessage (const juce::String& message) override
        {
            const auto now = juce::Time::getCurrentTime();
            const juce::ScopedLock sl (lock);
            if (keeping)
            {
                lines.push_back ({ now, message });
                return;
            }
            LogLine (message);
        }

        juce::CriticalSection lock;
        bool keeping = false;
        std::vector<std::pair<juce::Time, juce::String>> lines;
    };

    // Never destroyed: a thread may still write to it while the process ends.
    TKeptLines& KeptLines()
    {
        static auto* kept = new TKeptLines();
        return *kept;
    }

    std::atomic<bool> linesKept { false };

    juce::File PrepareFile (const juce::File& logFile)
    {
        PlatformFolders::CreateProgramDataFolder (logFile.getParentDirectory());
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
            WriteLine (entry.line);
    const juce::ScopedLock sl (writeLock);
    if (descriptor >= 0)
        ::close (descriptor);
}

void TimeStampLogger::WriteLine (const juce::String& line)
{
    // The file stays open from the first line on: opening and closing it for
    // each line, as the framework's logger does, made a line cost more than
    // the work it told of (a project of many controls logs one per control).
    // Every write appends, as other writers of the file may; none is forced
    // to the disk.
    const auto text = (line + "\r\n").toStdString();
    const juce::ScopedLock sl (writeLock);
    if (descriptor < 0)
        descriptor = ::open (getLogFile().getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return;
    for (size_t done = 0; done < text.size();)
    {
        const auto written = ::write (descriptor, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        done += (size_t) written;
    }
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
    LogMessageAt (juce::Time::getCurrentTime(), message);
}

void TimeStampLogger::LogMessageAt (const juce::Time& localTime, const juce::String& message)
{
    auto line = FormatLine (localTime, message);
    {
        const juce::ScopedLock sl (holdLock);
        if (holdingThread != nullptr && holdingThread == juce::Thread::getCurrentThreadId())
        {
            heldEntries.push_back ({ line, {} });
            return;
        }
    }
    WriteLine (line);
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
            WriteLine (entry.line);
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
    // Kept lines stay kept: the framework's logger is handed over at their
    // release.
    if (! linesKept.load())
        juce::Logger::setCurrentLogger (logger);
}

void LogLine (const juce::String& text)
{
    const juce::ScopedReadLock sl (ProcessLoggerLock());
    if (auto* logger = processLogger.load())
        logger->logMessage (text);
}

void KeepFrameworkLinesUntilReleased()
{
    auto& kept = KeptLines();
    {
        const juce::ScopedLock sl (kept.lock);
        kept.keeping = true;
    }
    linesKept = true;
    juce::Logger::setCurrentLogger (&kept);
}

void ReleaseKeptLines()
{
    if (! linesKept.load())
        return;

    auto& kept = KeptLines();
    const juce::ScopedLock sl (kept.lock);
    {
        const juce::ScopedReadLock readLock (ProcessLoggerLock());
        if (auto* logger = processLogger.load())
            for (auto& [time, text] : kept.lines)
                logger->LogMessageAt (time, text);
    }
    kept.lines.clear();
    kept.keeping = false;
    linesKept = false;
    // Writers that already hold the stand-in pass their lines on through it.
    juce::Logger::setCurrentLogger (processLogger.load());
}

bool AreFrameworkLinesKept() noexcept
{
    return linesKept.load();
}
