#pragma once

#include "platform/JuceIncludes.h"

#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>
#include <string>
#include <vector>

// A command's words as the null-ended argument array that posix_spawn takes.
// The array points into this object's own copies of the words, so it stays
// valid for as long as this object lives. Any thread.
class TSpawnArguments
{
public:
    explicit TSpawnArguments (const juce::StringArray& command)
    {
        for (auto& word : command)
            words.push_back (word.toStdString());
        for (auto& word : words)
            pointers.push_back (word.data());
        pointers.push_back (nullptr);
    }

    TSpawnArguments (const TSpawnArguments&) = delete;
    TSpawnArguments& operator= (const TSpawnArguments&) = delete;

    // The program (the first word) and the whole array.
    const char* Program() const { return pointers[0]; }
    char* const* Argv() const { return pointers.data(); }

private:
    std::vector<std::string> words;
    std::vector<char*> pointers;
};

// Starts the command's program, looked up on the path, with its output and
// its errors written into one pipe in the order it wrote them (both ends
// closed on exec). Returns the child's process id and gives the pipe's read
// end to the caller, who closes it; -1 when no pipe could be made or the
// program could not be started. Any thread.
inline pid_t SpawnWithOutputPipe (const juce::StringArray& command, int& readEnd)
{
    readEnd = -1;
    int fds[2] = { -1, -1 };
    if (command.isEmpty() || ::pipe2 (fds, O_CLOEXEC) != 0)
        return -1;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init (&actions);
    posix_spawn_file_actions_adddup2 (&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2 (&actions, fds[1], STDERR_FILENO);
    const TSpawnArguments arguments (command);
    pid_t child = -1;
    const int failed = ::posix_spawnp (&child, arguments.Program(), &actions, nullptr, arguments.Argv(), environ);
    posix_spawn_file_actions_destroy (&actions);
    ::close (fds[1]);
    if (failed != 0)
    {
        ::close (fds[0]);
        return -1;
    }
    readEnd = fds[0];
    return child;
}
