// Runs the project reader fuzz entry over its seed corpus and damaged forms
// of every seed (the shared fuzz driver), then over projects whose image
// controls hold hostile pictures (damaged, declaring huge sizes, or costing
// the reader far more than their size), which the driver makes itself.
//
//   project_reader_fuzz <corpus folder>
//   project_reader_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "FuzzDriver.h"
#include "ZipFuzzSeeds.h"
#include "support/TestPictures.h"

namespace
{
    juce::MemoryBlock Plain (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock Zipped (const juce::ValueTree& tree, const char* entryName)
    {
        juce::ZipFile::Builder builder;
        builder.addEntry (new juce::MemoryInputStream (Plain (tree), true), 9, entryName,
                          juce::Time (2024, 5, 1, 12, 0));
        juce::MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }

    juce::ValueTree Project (const juce::String& width, const juce::String& className, const juce::var& tabSize)
    {
        juce::ValueTree root ("module");
        root.setProperty ("CEditableModule.name", "Fuzzed", nullptr)
            .setProperty ("class name", className, nullptr)
            .setProperty ("package name", "com.example.fuzz", nullptr)
            .setProperty ("module type", "ModuleType.ModuleType_Filters", nullptr)
            .setProperty ("width Inches", width, nullptr)
            .setProperty ("CEditableModule.width", 180.0, nullptr)
            .setProperty ("tab size", tabSize, nullptr)
            .setProperty ("background color", "ff102030", nullptr)
            .setProperty ("test mode module UUID", "00112233445566778899aabbccddeeff", nullptr);
        root.appendChild (juce::ValueTree ("code"), nullptr);
        juce::ValueTree controls ("controls");
        controls.appendChild (juce::ValueTree ("control").setProperty ("Control Type", 1, nullptr)
                                  .setProperty ("left", 10, nullptr).setProperty ("top", 20, nullptr), nullptr);
        root.appendChild (controls, nullptr);
        juce::ValueTree code ("module code");
        code.setProperty ("MODULE.SOURCE", "package com.example.fuzz;\npublic class Fuzz {}\n", nullptr);
        juce::ValueTree lines ("line properties");
        lines.appendChild (juce::ValueTree ("line info").setProperty ("line number", 1, nullptr)
                               .setProperty ("read only", 1, nullptr), nullptr);
        code.appendChild (lines, nullptr);
        root.appendChild (code, nullptr);
        juce::ValueTree names ("resource names");
        names.appendChild (juce::ValueTree ("image").setProperty ("panel.png", "00112233445566778899aabbccddeeff", nullptr), nullptr);
        root.appendChild (names, nullptr);
        return root;
    }

    // The project with an image control showing the picture.
    juce::ValueTree WithPicture (juce::ValueTree project, const juce::MemoryBlock& picture, const juce::String& fileName)
    {
        auto controls = project.getChildWithName ("controls");
        controls.appendChild (juce::ValueTree ("control").setProperty ("Control Type", 23, nullptr)
                                  .setProperty ("left", 30, nullptr).setProperty ("top", 40, nullptr)
                                  .setProperty ("width", 60, nullptr).setProperty ("height", 50, nullptr)
                                  .setProperty ("imageBuffer", picture, nullptr)
                                  .setProperty ("imageFileName", fileName, nullptr), nullptr);
        return project;
    }

    // Projects as the designer writes them, plain and zipped, and ones with
    // values no designer writes: widths, names and tab sizes out of range.
    FuzzDriver::Seeds MakeSeeds()
    {
        FuzzDriver::Seeds seeds;
        seeds.push_back ({ "picture.obxm", Plain (WithPicture (Project ("2.5", "Fuzz", 3), TestPictures::Jpeg (8, 8), "knob.jpg")) });
        seeds.push_back ({ "plain.obxm", Plain (Project ("2.5", "Fuzz", 3)) });
        seeds.push_back ({ "zipped.obxm", Zipped (Project ("3.0", "Fuzz", 4), "compressed_project") });
        seeds.push_back ({ "odd values.obxm", Plain (Project ("99999999999.99999999999", "class", 0)) });
        seeds.push_back ({ "renamed entry.obxm", Zipped (Project ("2.", "A1", "text"), "other") });
        return seeds;
    }
}

namespace
{
    // Each accepted input renders a module background, so the damaged forms
    // are a sample of the shared driver's: cuts, bit flips and huge counts
    // spread over the whole seed.
    void RunSampledForms (const juce::MemoryBlock& seed, juce::Random& random, int& runs)
    {
        const int size = (int) seed.getSize();
        FuzzDriver::Run (seed);
        ++runs;
        for (int cut = 0; cut < size; cut += juce::jmax (1, size / 32))
        {
            FuzzDriver::Run (juce::MemoryBlock (seed.getData(), (size_t) cut));
            ++runs;
        }
        for (int i = 0; i < 80 && size > 0; ++i)
        {
            auto copy = seed;
            const int bit = random.nextInt (size * 8);
            static_cast<uint8_t*> (copy.getData())[bit / 8] ^= (uint8_t) (1u << (bit % 8));
            FuzzDriver::Run (copy);
            ++runs;
        }
        const uint8_t huge[] = { 0x04, 0xff, 0xff, 0xff, 0x7f };
        for (int at = 0; at < size; at += juce::jmax (1, size / 32))
        {
            auto copy = seed;
            copy.copyFrom (huge, at, juce::jmin ((size_t) 5, (size_t) (size - at)));
            FuzzDriver::Run (copy);
            ++runs;
        }
    }
}

namespace
{
    // Every refused picture is logged; thousands of runs need none of it.
    struct TQuietLog : public juce::Logger
    {
        void logMessage (const juce::String&) override {}
    };
}

int FuzzMain (int argc, char** argv)
{
    TQuietLog quiet;
    const struct TLogInstalled
    {
        explicit TLogInstalled (juce::Logger* log) { juce::Logger::setCurrentLogger (log); }
        ~TLogInstalled() { juce::Logger::setCurrentLogger (nullptr); }
    } installed (&quiet);

    if (argc != 2 || juce::String (argv[1]) == "--write-seeds")
        return FuzzDriver::Main (argc, argv, MakeSeeds);

#if ! defined (__SANITIZE_ADDRESS__) && ! defined (__SANITIZE_THREAD__)
    rlimit limit { 1024L * 1024 * 1024, 1024L * 1024 * 1024 };
    setrlimit (RLIMIT_AS, &limit);
#endif
    const int result = FuzzDriver::RunOverCorpus (argv[1], 20240611, RunSampledForms);
    if (result != 0)
        return result;
    const auto readBefore = FuzzDriver::SamplingState().read;
    const auto leftBefore = FuzzDriver::SamplingState().left;
    const auto jpeg = TestPictures::Jpeg (8, 8);
    std::vector<std::pair<juce::String, juce::MemoryBlock>> pictures {
        { "missing-table.jpg", TestPictures::JpegWithMissingTable() },
        { "cut.jpg", juce::MemoryBlock (jpeg.getData(), juce::jmin ((size_t) 299, jpeg.getSize() / 2)) },
        { "huge.png", TestPictures::BlackOneBitPng (20000, 20000) },
        { "huge.jpg", TestPictures::JpegDeclaring (60000, 60000) },
        { "circle.gif", TestPictures::GifWithCodesInACircle() } };
    int costly = 0;
    for (auto& bytes : TestPictures::CostlyPictures())
        pictures.push_back ({ "costly-" + juce::String (++costly) + ".pic", std::move (bytes) });
    for (const auto& [what, drawing] : TestPictures::CostlyDrawings())
        pictures.push_back ({ "costly-" + juce::String (++costly) + ".svg",
                              juce::MemoryBlock (drawing.toRawUTF8(), drawing.getNumBytesAsUTF8()) });
    for (const auto& [name, picture] : pictures)
        FuzzDriver::Run (Plain (WithPicture (Project ("2.5", "Fuzz", 3), picture, name)));
    FuzzDriver::PrintInputsRead ("projects with hostile pictures", readBefore, leftBefore);
    // Zipped projects with a bad entry name or an entry that holds more than
    // it declares, which the driver makes itself.
    juce::MemoryOutputStream project;
    project.writeString ("not a project");
    return ZipFuzzSeeds::RunHostileForms ({ "compressed_project%" },
                                          TestZip::File ("compressed_project", project.getMemoryBlock()));
}
