// Runs the collection zip fuzz entry over its seed corpus and damaged forms
// of every seed, then over zips of bad entry names and lying sizes that the
// driver makes itself.
//
//   preset_zip_fuzz <corpus folder>
//   preset_zip_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "PresetFuzzSupport.h"
#include "FuzzDriver.h"
#include "ZipFuzzSeeds.h"

namespace
{
    juce::MemoryBlock Zip (const std::vector<std::pair<juce::String, juce::String>>& entries)
    {
        juce::ZipFile::Builder builder;
        for (auto& [path, text] : entries)
            builder.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 0, path,
                              juce::Time (2024, 0, 1, 0, 0));
        juce::MemoryOutputStream out;
        builder.writeToStream (out, nullptr);
        return out.getMemoryBlock();
    }

    FuzzDriver::Seeds MakeZipSeeds()
    {
        return { { "three-levels.zip", Zip ({ { "Pads/Warm/Soft.ombrixpreset", "soft" },
                                              { "Pads/Warm/readme.txt", "text" } }) },
                 { "climbing.zip", Zip ({ { "Warm/Soft.ombrixpreset", "soft" },
                                          { "../../Escape.ombrixpreset", "out" } }) } };
    }
}

int FuzzMain (int argc, char** argv)
{
    const int result = FuzzDriver::Main (argc, argv, MakeZipSeeds);
    if (result != 0 || argc != 2)
        return result;
    return ZipFuzzSeeds::RunHostileForms ({ "Pads/Warm/%.ombrixpreset", "%/Warm/Soft.ombrixpreset",
                                            "Warm/Soft.ombrixpreset%", "Pads/%" },
                                          TestZip::File ("Pads/Warm/Good.ombrixpreset", "good"));
}
