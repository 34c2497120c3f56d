#pragma once

// What the preset database's fuzz entries share: a home folder of their own
// (the database's folders lie below it), fresh for each process, and the
// input written where the database looks for it.

#include "prefs/presetdb/PresetDB.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace PresetFuzz
{
    [[noreturn]] inline void Broken (const char* promise)
    {
        std::fprintf (stderr, "the preset database broke its promise: %s\n", promise);
        std::abort();
    }

    // The process's home below the temporary folder, set before the first
    // database asks for its folders, and removed at exit.
    inline juce::File Home()
    {
        // A plain buffer: the exit handler runs after the statics are gone.
        // In memory where the system offers it: every save is flushed to the
        // disk, thousands of times a run.
        static char path[64] = "/dev/shm/trellane-preset-fuzz-XXXXXX";
        static const bool made = []
        {
            if (mkdtemp (path) == nullptr)
            {
                std::snprintf (path, sizeof (path), "%s", "/tmp/trellane-preset-fuzz-XXXXXX");
                if (mkdtemp (path) == nullptr)
                    Broken ("a temporary home can be made");
            }
            setenv ("HOME", path, 1);
            setenv ("XDG_CONFIG_HOME", (std::string (path) + "/.config").c_str(), 1);
            std::atexit ([] { juce::File (path).deleteRecursively(); });
            return true;
        }();
        juce::ignoreUnused (made);
        return juce::File (path);
    }

    // An empty user preset folder, the input's file in it when a name is given.
    inline juce::File FreshUserFolder()
    {
        Home();
        const juce::File user (PresetDB::GetDefaultUserPresetFolder());
        user.deleteRecursively();
        juce::File (PresetDB::GetFactoryPresetsFolder()).deleteRecursively();
        user.createDirectory();
        return user;
    }

    // Every file below the home that lies outside the folder (the input
    // itself excepted): what an entry must never have written.
    inline bool WroteOutside (const juce::File& folder, const juce::File& input, const juce::File& alsoAllowed = {})
    {
        for (auto& file : Home().findChildFiles (juce::File::findFiles, true, "*"))
            if (file != input && ! IsInsidePresetFolder (file, folder)
                && (alsoAllowed == juce::File() || ! IsInsidePresetFolder (file, alsoAllowed)))
                return true;
        return false;
    }

    // The input as a file, empty ones included (replaceWithData would delete
    // the file for no bytes).
    inline void WriteInput (const juce::File& file, const uint8_t* data, size_t size)
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        if (! out.openedOk() || (size > 0 && ! out.write (data, size)))
            Broken ("the input can be written");
    }

    inline juce::MemoryBlock Bytes (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }
}
