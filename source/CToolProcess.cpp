#include "source/CToolProcess.h"
#include "platform/SpawnArguments.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

CToolProcess::CToolProcess() : juce::Thread ("tool output") {}

CToolProcess::~CToolProcess()
{
    Kill();
    if (started)
        Reap (true);
    if (outputPipe >= 0)
        ::close (outputPipe);
    if (childHandle >= 0)
        ::close (childHandle);
}

bool CToolProcess::IsRunnable (const juce::String& program)
{
    auto isExecutableFile = [] (const juce::File& file)
    {
        return file.existsAsFile() && ::access (file.getFullPathName().toRawUTF8(), X_OK) == 0;
    };

    if (program.isEmpty())
        return false;
    if (program.containsChar ('/'))
        return juce::File::isAbsolutePath (program) ? isExecutableFile (juce::File (program))
                                                    : isExecutableFile (juce::File::getCurrentWorkingDirectory().getChildFile (program));

    auto searchPath = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    for (auto& folder : juce::StringArray::fromTokens (searchPath, ":", {}))
        if (folder.isNotEmpty() && juce::File::isAbsolutePath (folder)
            && isExecutableFile (juce::File (folder).getChildFile (program)))
            return true;
    return false;
}

bool CToolProcess::Start (const juce::StringArray& command)
{
    if (started || command.isEmpty() || ! IsRunnable (command[0]))
        return false;

    // The tool writes its output and its errors into the one pipe, in the
    // order it wrote them.
    int readEnd = -1;
    const pid_t child = SpawnWithOutputPipe (command, readEnd);
    if (child < 0)
        return false;

    childId = (int) child;
    outputPipe = readEnd;
    // Taken before anyone can collect the child, so that it names this child
    // (closed on exec by the system, as the pipe's ends are).
    childHandle = (int) ::syscall (SYS_pidfd_open, child, 0u);
    started = true;
    startThread();
    return true;
}

bool CToolProcess::Reap (bool wait) const
{
    const juce::ScopedLock sl (statusLock);
    if (reaped || childId <= 0)
        return reaped;
    int status = 0;
    pid_t answer;
    do
        answer = ::waitpid ((pid_t) childId, &status, wait ? 0 : WNOHANG);
    while (answer < 0 && errno == EINTR);
    if (answer == (pid_t) childId)
    {
        waitStatus = status;
        reaped = true;
    }
    else if (answer < 0)
    {
        // Someone else collected it: nothing more can be learnt.
        waitStatus = 0;
        reaped = true;
    }
    return reaped;
}

bool CToolProcess::IsRunning() const
{
    return started && ! Reap (false);
}

bool CToolProcess::HasEnded() const
{
    return started && outputFinished.load() && ! IsRunning();
}

int CToolProcess::TakeLines (juce::StringArray& lines)
{
    const juce::ScopedLock sl (linesLock);
    auto count = readLines.size();
    lines.addArray (readLines);
    readLines.clear();
    return count;
}

juce::uint32 CToolProcess::GetExitCode()
{
    if (! started || ! Reap (false))
        return 0;
    const juce::ScopedLock sl (statusLock);
    if (WIFSIGNALED (waitStatus))
        return (juce::uint32) (128 + WTERMSIG (waitStatus));
    return WIFEXITED (waitStatus) ? (juce::uint32) WEXITSTATUS (waitStatus) : 0u;
}

void CToolProcess::Kill()
{
    if (! started)
        return;
    if (IsRunning())
        ::kill ((pid_t) childId, SIGKILL);
    // The reader sees the end of the pipe once the process is gone.
    stopThread (5000);
}

void CToolProcess::run()
{
    // A read answers with whatever has arrived, so a line reaches the owner
    // as soon as it is complete; an unfinished one waits for its rest.
    char buffer[4096];
    while (! threadShouldExit())
    {
        const auto got = ::read (outputPipe, buffer, sizeof (buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        juce::StringArray lines;
        splitter.Append (buffer, (size_t) got, lines);
        if (lines.isEmpty())
            continue;
        const juce::ScopedLock sl (linesLock);
        readLines.addArray (lines);
    }

    juce::StringArray lines;
    splitter.Finish (lines);
    {
        const juce::ScopedLock sl (linesLock);
        readLines.addArray (lines);
    }
    AwaitEndAfterOutput();
    outputFinished = true;
    if (outputEnded)
        outputEnded();
}

bool CToolProcess::AwaitEndAfterOutput()
{
    // Waited in short slices, so that a stop request (Kill, the destructor)
    // is seen at once even where the kill does not wake the wait.
    constexpr int sliceMs = 50;
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) outputEndWaitMs;
    for (;;)
    {
        if (Reap (false))
            return true;
        const int left = (int) (deadline - juce::Time::getMillisecondCounter());
        if (left <= 0 || threadShouldExit())
            return false;
        if (childHandle >= 0)
        {
            pollfd request { childHandle, POLLIN, 0 };
            ::poll (&request, 1, juce::jmin (sliceMs, left));
        }
        else
        {
            // No handle to wait on: look again soon.
            juce::Thread::sleep (1);
        }
    }
}
