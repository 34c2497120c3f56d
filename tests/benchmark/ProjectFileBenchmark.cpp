// Save and open of a project of 1000 controls against writing and reading the
// same tree with the framework's bare calls, measured in the same run:
//
//   project_file_benchmark [rounds]
//
// Prints the times in milliseconds and their ratio (the goal is 2 or less).

#include "ProjectFileFixture.h"

#include <cstdio>

namespace
{
double Milliseconds (const std::function<void()>& work, int rounds)
{
    double best = 1.0e30;
    for (int i = 0; i < rounds; ++i)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        work();
        best = juce::jmin (best, juce::Time::getMillisecondCounterHiRes() - start);
    }
    return best;
}
}

int main (int argc, char** argv)
{
    const int rounds = argc > 1 ? juce::jmax (1, juce::String (argv[1]).getIntValue()) : 5;
    juce::ScopedJuceInitialiser_GUI framework;
    const auto folder = juce::File::createTempFile ("project-benchmark");
    folder.createDirectory();
    const auto temp = folder.getChildFile ("temp");
    const auto project = folder.getChildFile ("Large.obxm");
    const auto raw = folder.getChildFile ("Large.tree");

    double projectMs = 0, rawMs = 0;
    {
        TProjectDocument source (temp);
        for (int i = 0; i < 1000; ++i)
            source.AddKnob ({ (i * 7) % 120, (i * 13) % 300 });
        source.module->RegenerateSourceKeepingUserCode (nullptr, nullptr, false);

        projectMs = Milliseconds ([&]
        {
            if (! source.module->SaveProjectFile (project, false))
                std::printf ("save failed: %s\n", source.module->GetLastProjectFileError().toRawUTF8());
            TProjectDocument opened (temp);
            if (! opened.module->LoadFromProjectFile (project))
                std::printf ("open failed: %s\n", opened.module->GetLastProjectFileError().toRawUTF8());
        }, rounds);

        const double saveMs = Milliseconds ([&] { source.module->SaveProjectFile (project, false); }, rounds);
        const double openMs = Milliseconds ([&] { TProjectDocument opened (temp); opened.module->LoadFromProjectFile (project); }, rounds);
        const double emptyMs = Milliseconds ([&] { TProjectDocument opened (temp); }, rounds);
        std::printf ("save alone: %.1f ms, open alone: %.1f ms (of which a new empty document: %.1f ms)\n",
                     saveMs, openMs, emptyMs);

        const auto tree = ProjectTests::ReadFileTree (project);
        // The bare calls, reading through a buffer as any careful reader
        // would; the framework's file stream alone asks for every byte.
        rawMs = Milliseconds ([&]
        {
            raw.deleteFile();
            {
                juce::FileOutputStream out (raw, 16384);
                tree.writeToStream (out);
            }
            juce::FileInputStream file (raw);
            juce::BufferedInputStream in (file, 16384);
            const auto back = juce::ValueTree::readFromStream (in);
            if (! back.isValid())
                std::printf ("raw read failed\n");
        }, rounds);
    }

    std::printf ("project file: %lld bytes\n", (long long) project.getSize());
    std::printf ("project save + open of 1000 controls: %.1f ms\n", projectMs);
    std::printf ("bare tree write + read of the same tree: %.1f ms\n", rawMs);
    std::printf ("ratio: %.2f (goal: 2 or less)\n", projectMs / juce::jmax (0.001, rawMs));
    folder.deleteRecursively();
    return 0;
}
