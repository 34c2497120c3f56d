#pragma once

#include "platform/JuceIncludes.h"

#include <cstdio>
#include <functional>

// Runs `runForms` (a seed, the run's random source, the count of inputs so
// far) over every file of the corpus folder in name order and prints a line
// per seed and the total. 0 when every seed was read, 1 for a missing or
// unreadable corpus.
inline int RunOverCorpus (const char* folderArgument, juce::int64 randomSeed,
                          const std::function<void (const juce::MemoryBlock&, juce::Random&, int&)>& runForms)
{
    juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (folderArgument));
    auto files = folder.findChildFiles (juce::File::findFiles, false);
    files.sort();
    if (files.isEmpty())
    {
        std::fprintf (stderr, "no seeds in %s\n", folder.getFullPathName().toRawUTF8());
        return 1;
    }

    juce::Random random (randomSeed);
    int runs = 0;
    for (auto& file : files)
    {
        juce::MemoryBlock seed;
        if (! file.loadFileAsData (seed))
            return 1;
        runForms (seed, random, runs);
        std::printf ("%s: ok\n", file.getFileName().toRawUTF8());
    }
    std::printf ("%d inputs read without fault\n", runs);
    return 0;
}
