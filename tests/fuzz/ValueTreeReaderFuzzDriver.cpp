// Runs the value tree reader's fuzz entry over a seed corpus and over
// damaged forms of every seed: each truncation, bit flips, and counts made
// huge. A crash, a broken promise or an allocation the address-space limit
// refuses ends the run with a failure. Then wide trees the driver makes
// itself.
//
//   valuetree_reader_fuzz <corpus folder>
//   valuetree_reader_fuzz --write-seeds <corpus folder>   (remakes the seeds)
//
// The damaging and the corpus run are the shared fuzz driver's.

#include "platform/ValueTreeReader.h"
#include "FuzzDriver.h"
#include "WideForms.h"

namespace
{
    juce::MemoryBlock Write (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    // Trees shaped like the files the program reads: a skin with images, a
    // project's line information, a browse-info file, nested values.
    std::vector<std::pair<juce::String, juce::MemoryBlock>> MakeSeeds()
    {
        std::vector<std::pair<juce::String, juce::MemoryBlock>> seeds;

        juce::ValueTree skin ("skin");
        skin.setProperty ("ID", "{2a4c0e7e-0000-4000-8000-000000000001}", nullptr)
            .setProperty ("name", juce::String::fromUTF8 ("Knob \xc3\xa9t\xc3\xa9"), nullptr)
            .setProperty ("type", 3, nullptr);
        juce::ValueTree states ("states");
        for (int i = 0; i < 3; ++i)
        {
            juce::ValueTree state ("state");
            juce::MemoryBlock image;
            for (int b = 0; b < 40 + i; ++b)
                image.append (&b, 1);
            state.setProperty ("index", i, nullptr).setProperty ("data", image, nullptr);
            states.appendChild (state, nullptr);
        }
        skin.appendChild (states, nullptr);
        seeds.push_back ({ "skin.bin", Write (skin) });

        juce::ValueTree lines ("line properties");
        for (int i = 0; i < 4; ++i)
        {
            juce::ValueTree info ("line info");
            info.setProperty ("line number", i * 3, nullptr).setProperty ("read only", i % 2, nullptr);
            if (i == 2)
                info.setProperty ("breakpoint", 1, nullptr).setProperty ("line text", "    x = 1;\r\n", nullptr);
            juce::ValueTree tag ("CONSTRUCTOR");
            tag.setProperty ("ID", "CONSTRUCTOR", nullptr).setProperty ("Control ID", "c-" + juce::String (i), nullptr);
            info.appendChild (tag, nullptr);
            lines.appendChild (info, nullptr);
        }
        seeds.push_back ({ "line-info.bin", Write (lines) });

        juce::ValueTree browse ("browse info");
        browse.setProperty ("java version", "17.0.9", nullptr)
              .setProperty ("classID", juce::MemoryBlock ("\x01\x02\x03\x04\x05\x06\x07\x08", 8), nullptr)
              .setProperty ("big", (juce::int64) 1 << 40, nullptr)
              .setProperty ("ratio", 0.25, nullptr)
              .setProperty ("flag", true, nullptr)
              .setProperty ("list", juce::Array<juce::var> { 1, "a", juce::Array<juce::var> { 2.0, false } }, nullptr);
        browse.appendChild (juce::ValueTree ("item").setProperty ("name", "Ljava/lang/String;", nullptr), nullptr);
        seeds.push_back ({ "browse-info.bin", Write (browse) });

        juce::ValueTree deep ("d");
        auto t = deep;
        for (int i = 0; i < 40; ++i)
        {
            juce::ValueTree child ("d");
            t.appendChild (child, nullptr);
            t = child;
        }
        seeds.push_back ({ "nested.bin", Write (deep) });

        // A module file: JAR images, resources, the resource lookup and the
        // information block with its jacks; a foreign file with its extension.
        juce::ValueTree module ("module");
        juce::ValueTree code ("code"), resources ("resources"), lookup ("resourceLookup"), info ("info");
        const juce::String moduleId ("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
        for (int i = 0; i < 2; ++i)
            code.appendChild (juce::ValueTree ("java " + juce::String (i))
                                  .setProperty ("id", moduleId, nullptr)
                                  .setProperty ("class", "com/maker/Osc", nullptr)
                                  .setProperty ("jarData", juce::MemoryBlock ("PK\x03\x04\x14\0\0\0\x08\0", 10), nullptr),
                              nullptr);
        resources.appendChild (juce::ValueTree ("r0").setProperty ("id", "00112233445566778899aabbccddeeff", nullptr)
                                                      .setProperty ("type", 4, nullptr)
                                                      .setProperty ("data", juce::MemoryBlock ("\x04\x07\x09", 3), nullptr),
                               nullptr);
        lookup.appendChild (juce::ValueTree ("binary").setProperty ("table", "00112233445566778899aabbccddeeff", nullptr), nullptr);
        juce::ValueTree jacks ("jacks");
        info.appendChild (jacks, nullptr);
        info.setProperty ("class", "com/maker/Osc", nullptr).setProperty ("height", 360, nullptr)
            .setProperty ("width", 216, nullptr).setProperty ("copyright", "(c) maker", nullptr)
            .setProperty ("apiLevel", 3, nullptr);
        jacks.setProperty ("NumJacks", 3, nullptr);
        jacks.appendChild (juce::ValueTree ("j0").setProperty ("type", 0, nullptr).setProperty ("name", "In", nullptr), nullptr);
        jacks.appendChild (juce::ValueTree ("j2").setProperty ("type", 1, nullptr).setProperty ("name", "Out", nullptr), nullptr);
        for (auto child : { code, resources, lookup, info })
            module.appendChild (child, nullptr);
        seeds.push_back ({ "osc.module", Write (module) });
        juce::MemoryBlock foreign;
        foreign.append ("PK\x03\x04\x14\0\0\0\x08\0module.xml<module/>", 30);
        seeds.push_back ({ "foreign.module", foreign });

        // Hostile shapes: counts and sizes far beyond the data, deep nesting.
        juce::MemoryBlock hugeCount;
        hugeCount.append ("T\0\x04\xff\xff\xff\x7f", 7);
        seeds.push_back ({ "huge-property-count.bin", hugeCount });
        juce::MemoryBlock hugeValue;
        hugeValue.append ("T\0\x01\x01p\0\x04\xff\xff\xff\x7f\x08", 12);
        seeds.push_back ({ "huge-binary-value.bin", hugeValue });
        juce::MemoryBlock tooDeep;
        for (int i = 0; i < 5000; ++i)
            tooDeep.append ("n\0\0\x01\x01", 5);
        seeds.push_back ({ "too-deep.bin", tooDeep });
        return seeds;
    }

    // Wide trees, made here rather than stored: more different names and
    // more properties than the reader's bounds (a reader that takes them in
    // grows with the square of them, well past the time limit), on one tree
    // and spread over many, and a wide tree within the bounds; each whole
    // and cut at a few spaced points.
    int RunWideForms()
    {
        const juce::MemoryBlock forms[] = {
            WideForms::Tree (300000, true, 0),
            WideForms::Tree (0, false, 300000),
            WideForms::Tree (300000, false, 0),
            WideForms::ManyTrees (1100, 1400),
            WideForms::Tree (3000, true, 3000),
        };
        const auto readBefore = FuzzDriver::SamplingState().read;
        const auto leftBefore = FuzzDriver::SamplingState().left;
        // Each read of a form past the bounds is about a second's work, up to
        // the bound, and many times that under a sanitizer: a sampled run
        // reads each form whole and at one of its cut points, another each
        // run.
        auto& sampling = FuzzDriver::SamplingState();
        const int sampleLimit = sampling.limit;
        if (sampleLimit > 0)
            sampling.limit = 2;
        for (const auto& bytes : forms)
            FuzzDriver::RunSampled ([&]
            {
                FuzzDriver::Run (bytes);
                for (size_t part = 1; part < 8; ++part)
                    FuzzDriver::Run (juce::MemoryBlock (bytes.getData(), bytes.getSize() * part / 8));
            });
        sampling.limit = sampleLimit;
        FuzzDriver::PrintInputsRead ("wide inputs", readBefore, leftBefore);
        return 0;
    }
}

int FuzzMain (int argc, char** argv)
{
    const int result = FuzzDriver::Main (argc, argv, MakeSeeds);
    if (result != 0 || argc != 2)
        return result;
    return RunWideForms();
}
