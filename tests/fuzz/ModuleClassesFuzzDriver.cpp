// Runs the module class archive fuzz entry over its seed corpus and damaged
// forms of every seed, then over module files that the driver makes itself:
// class archives with bad entry names, entries that lie about their size in
// both directions, and honest classes too large for a class or, together,
// for a module, which pack into a few KiB each.
//
//   module_classes_fuzz <corpus folder>
//   module_classes_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "FuzzDriver.h"
#include "ZipFuzzSeeds.h"
#include "runtime/engine/JavaEngine.h"

namespace
{
    // A module file as the designer writes it, with one "code" child per archive.
    juce::MemoryBlock ModuleFile (const std::vector<juce::MemoryBlock>& archives)
    {
        juce::ValueTree module ("module"), code ("code"), info ("info");
        module.appendChild (code, nullptr);
        module.appendChild (juce::ValueTree ("resources"), nullptr);
        module.appendChild (info, nullptr);
        info.setProperty ("class", "fuzz/Module", nullptr);
        for (size_t i = 0; i < archives.size(); ++i)
        {
            juce::ValueTree child ("java " + juce::String ((int) i));
            child.setProperty ("class", "fuzz/Module", nullptr);
            child.setProperty ("jarData", archives[i], nullptr);
            code.appendChild (child, nullptr);
        }
        juce::MemoryOutputStream out;
        module.writeToStream (out);
        return out.getMemoryBlock();
    }

    // An archive packed by the framework's writer; each class holds `size`
    // bytes of one value.
    juce::MemoryBlock Packed (const std::vector<std::pair<juce::String, juce::int64>>& classes, int padding = 0)
    {
        juce::ZipFile::Builder builder;
        for (auto& [name, bytes] : classes)
        {
            juce::MemoryBlock body ((size_t) bytes);
            body.fillWith (0xca);
            builder.addEntry (new juce::MemoryInputStream (body, true), 9, name, juce::Time (2024, 0, 1, 0, 0));
        }
        for (int i = 0; i < padding; ++i)
            builder.addEntry (new juce::MemoryInputStream ("x", 1, false), 0, "META-INF/p" + juce::String (i),
                              juce::Time (2024, 0, 1, 0, 0));
        juce::MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }

    FuzzDriver::Seeds MakeSeeds()
    {
        return { { "two-classes.module", ModuleFile ({ Packed ({ { "fuzz/Module.class", 300 }, { "fuzz/Helper.class", 120 } }) }) },
                 { "lazy-archive.module", ModuleFile ({ Packed ({ { "fuzz/Module.class", 200 } }, 101) }) },
                 { "two-archives.module", ModuleFile ({ Packed ({ { "fuzz/Module.class", 64 } }),
                                                        Packed ({ { "fuzz/lib/Tool.class", 80 } }) }) } };
    }

    // 0 when every hostile module file ran without fault.
    int RunHostileForms()
    {
        const TestZip::TEntry good { "fuzz/Good.class", juce::MemoryBlock (64, true), false, -1 };
        std::vector<juce::MemoryBlock> archives;
        auto fill = [] (std::string pattern, const std::string& piece) { return pattern.replace (pattern.find ('%'), 1, piece); };

        // Bad names where a class name is taken from them.
        for (const std::string pattern : { "fuzz/%.class", "%/Module.class", "fuzz/Module.class%", "%" })
            for (const auto& piece : ZipFuzzSeeds::BadNamePieces())
            {
                TestZip::TEntry bad { "", good.data, false, -1, fill (pattern, piece) };
                archives.push_back (TestZip::Make ({ good, bad }));
            }

        // Sizes that lie: far more declared than held, at once and lazily,
        // and far more held than declared.
        juce::MemoryBlock large (64 * 1024, true);
        std::vector<TestZip::TEntry> padding;
        for (int i = 0; i < 101; ++i)
            padding.push_back (TestZip::File ("META-INF/p" + juce::String (i), "x"));
        for (const juce::int64 declared : { (juce::int64) 0, (juce::int64) 16, (juce::int64) large.getSize() - 1,
                                            ClassArchiveLimits::maxClassBytes, (juce::int64) 0xffffffff })
        {
            archives.push_back (TestZip::Make ({ good, { "fuzz/Lying.class", large, false, declared } }));
            auto lazy = padding;
            lazy.push_back ({ "fuzz/Lying.class", large, false, declared });
            archives.push_back (TestZip::Make (lazy));
        }

        // Honest sizes: a class at its limit and one past it, and classes
        // each within the limit that together are past the module's.
        using ClassArchiveLimits::maxClassBytes;
        archives.push_back (Packed ({ { "fuzz/AtLimit.class", maxClassBytes } }));
        archives.push_back (Packed ({ { "fuzz/Huge.class", maxClassBytes + 1 } }));
        archives.push_back (Packed ({ { "fuzz/A.class", maxClassBytes }, { "fuzz/B.class", maxClassBytes },
                                      { "fuzz/C.class", maxClassBytes }, { "fuzz/D.class", maxClassBytes },
                                      { "fuzz/E.class", 1 } }));

        int runs = 0;
        for (const auto& archive : archives)
        {
            // Alone, after a good archive, and cut short.
            FuzzDriver::Run (ModuleFile ({ archive }));
            FuzzDriver::Run (ModuleFile ({ Packed ({ { "fuzz/Module.class", 300 } }), archive }));
            FuzzDriver::Run (ModuleFile ({ juce::MemoryBlock (archive.getData(), archive.getSize() / 2) }));
            runs += 3;
        }
        // Each archive within the class limit, together past the module's.
        const auto near = Packed ({ { "fuzz/Big.class", maxClassBytes } });
        FuzzDriver::Run (ModuleFile ({ near, near, near, near, near }));
        ++runs;
        std::printf ("%d hostile module files read without fault\n", runs);
        return 0;
    }
}

int main (int argc, char** argv)
{
    const int result = FuzzDriver::Main (argc, argv, MakeSeeds);
    if (result != 0 || argc != 2)
        return result;
    return RunHostileForms();
}
