#include "app/shell/CTestClientProcess.h"
#include "platform/ParentProcessWatch.h"
#include "platform/SpawnArguments.h"

#include <cerrno>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace
{
// How long the destructor waits for a client it had to kill.
constexpr int clientProcessLastWaitMs = 2000;
}

CTestClientProcess::~CTestClientProcess()
{
    if (processId > 0 && IsRunning())
    {
        Kill();
        WaitForEnd (clientProcessLastWaitMs);
    }
}

bool CTestClientProcess::Start (const juce::StringArray& command)
{
    if (processId > 0 || command.isEmpty() || command[0].isEmpty())
        return false;

    const TSpawnArguments arguments (command);

    // The client's environment names this process as the one it must not
    // outlive.
    std::vector<std::string> entries;
    const std::string ownName = std::string (ParentProcessWatch::variableName) + "=";
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry)
        if (std::strncmp (*entry, ownName.c_str(), ownName.size()) != 0)
            entries.emplace_back (*entry);
    entries.push_back (ParentProcessWatch::EntryForChild());
    std::vector<char*> environment;
    for (auto& entry : entries)
        environment.push_back (entry.data());
    environment.push_back (nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_addopen (&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen (&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    pid_t child = -1;
    const int failed = ::posix_spawnp (&child, arguments.Program(), &actions, nullptr, arguments.Argv(), environment.data());
    posix_spawn_file_actions_destroy (&actions);
    if (failed != 0 || child <= 0)
        return false;

    processId = (int) child;
    return true;
}

bool CTestClientProcess::IsRunning()
{
    if (processId <= 0 || ended)
        return false;

    int status = 0;
    pid_t answer;
    do
        answer = ::waitpid ((pid_t) processId, &status, WNOHANG);
    while (answer < 0 && errno == EINTR);

    // Ended and collected now, or collected by someone else before: either
    // way there is no process left to watch.
    if (answer == (pid_t) processId || answer < 0)
        ended = true;
    return ! ended;
}

bool CTestClientProcess::WaitForEnd (int timeoutMs)
{
    const auto start = juce::Time::getMillisecondCounter();
    while (IsRunning())
    {
        if ((int) (juce::Time::getMillisecondCounter() - start) >= timeoutMs)
            return false;
        juce::Thread::sleep (10);
    }
    return true;
}

bool CTestClientProcess::SendSignal (int signalNumber)
{
    // A process that has ended but is not yet collected still owns its id,
    // so the signal can never reach another process.
    return IsRunning() && ::kill ((pid_t) processId, signalNumber) == 0;
}

bool CTestClientProcess::AskToEnd() { return SendSignal (SIGTERM); }
bool CTestClientProcess::Kill()     { return SendSignal (SIGKILL); }
