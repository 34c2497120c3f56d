#include "source/CToolProcess.h"

#include <unistd.h>

CToolProcess::CToolProcess() : juce::Thread ("tool output") {}

CToolProcess::~CToolProcess()
{
    Kill();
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
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return false;
    started = true;
    startThread();
    return true;
}

bool CToolProcess::IsRunning() const
{
    return started && const_cast<juce::ChildProcess&> (process).isRunning();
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
    return started ? process.getExitCode() : 0;
}

void CToolProcess::Kill()
{
    if (! started)
        return;
    if (IsRunning())
        process.kill();
    // The reader sees the end of the pipe once the process is gone.
    stopThread (5000);
}

void CToolProcess::run()
{
    // One byte per call: the framework's read waits until it has all it was
    // asked for, and a line must reach the owner as soon as it is complete.
    char byte = 0;
    juce::MemoryBlock chunk;
    while (! threadShouldExit())
    {
        if (process.readProcessOutput (&byte, 1) <= 0)
            break;
        chunk.append (&byte, 1);
        if (byte != '\n')
            continue;
        juce::StringArray lines;
        splitter.Append (chunk.getData(), chunk.getSize(), lines);
        chunk.reset();
        const juce::ScopedLock sl (linesLock);
        readLines.addArray (lines);
    }

    juce::StringArray lines;
    splitter.Append (chunk.getData(), chunk.getSize(), lines);
    splitter.Finish (lines);
    {
        const juce::ScopedLock sl (linesLock);
        readLines.addArray (lines);
    }
    outputFinished = true;
}
