/*
 * Finds processes by program name and tells whether one still runs, reading /proc afresh at each
 * call. The answers are snapshots: a process may end between the listing of ids and the reading of
 * its program link, which then gives an empty name.
 */
#include "source/ProcessList.h"

#include <unistd.h>

namespace
{
    constexpr int maxListedProcesses = 2048;

    juce::Array<int> RunningProcessIds()
    {
        juce::Array<int> ids;
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*",
                                                                juce::File::findDirectories))
        {
            auto name = entry.getFile().getFileName();
            // Process folders are named by their number alone; entries such as "self" or "sys" are
            // passed over.
            if (name.containsOnly ("0123456789"))
                ids.add (name.getIntValue());
            if (ids.size() >= maxListedProcesses)
                break;
        }
        return ids;
    }

    juce::String ProgramNameOf (int processId)
    {
        // readlink writes no closing zero, so one byte is held back for it.
        char target[4096];
        auto link = "/proc/" + juce::String (processId) + "/exe";
        auto length = ::readlink (link.toRawUTF8(), target, sizeof (target) - 1);
        if (length <= 0)
            return {};
        target[length] = 0;
        auto path = juce::String::fromUTF8 (target);
        // A program replaced on disk while it runs is shown with this suffix.
        path = path.upToLastOccurrenceOf (" (deleted)", false, false);
        return path.fromLastOccurrenceOf ("/", false, false);
    }
}

void ListProcessesByName (const juce::String& name, juce::Array<int>& ids)
{
    ids.clear();
    for (auto id : RunningProcessIds())
        if (ProgramNameOf (id) == name)
            ids.add (id);
}

bool IsProcessAlive (int processId)
{
    if (processId <= 0)
        return false;
    auto status = juce::File ("/proc/" + juce::String (processId) + "/stat").loadFileAsString();
    if (status.isEmpty())
        return false;
    // The state letter follows the program name in brackets.
    auto state = status.fromLastOccurrenceOf (")", false, false).trimStart();
    return state.isNotEmpty() && state[0] != 'Z' && state[0] != 'X';
}
