// Runs the collection zip fuzz entry over its seed corpus and damaged forms
// of every seed.
//
//   preset_zip_fuzz <corpus folder>
//   preset_zip_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "PresetFuzzSupport.h"
#include "FuzzDriver.h"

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

int main (int argc, char** argv)
{
    return FuzzDriver::Main (argc, argv, MakeZipSeeds);
}
