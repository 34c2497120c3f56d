// Runs the preset-file fuzz entry over its seed corpus and damaged forms of
// every seed.
//
//   preset_file_fuzz <corpus folder>
//   preset_file_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "PresetFuzzSupport.h"
#include "FuzzDriver.h"

namespace
{
    FuzzDriver::Seeds MakePresetFileSeeds()
    {
        juce::ValueTree main ("main");
        main.setProperty ("presetName", "Warm Pad", nullptr).setProperty ("presetType", 3, nullptr);
        main.setProperty ("optionalKeywords", "soft", nullptr).setProperty ("preset_File_Version", 2, nullptr);
        juce::ValueTree snapshots ("snapshots");
        // The count and the index agree with the two children added next, snapshot_0 and
        // snapshot_1, so damaged forms of this seed start from a consistent tree.
        snapshots.setProperty ("num-snaps", 2, nullptr).setProperty ("active-snapshot", 1, nullptr);
        snapshots.appendChild (juce::ValueTree ("snapshot_0").setProperty ("name", "Soft", nullptr), nullptr);
        snapshots.appendChild (juce::ValueTree ("snapshot_1").setProperty ("name", "Hard", nullptr), nullptr);
        main.appendChild (snapshots, nullptr);

        // Still a well-formed tree, but with the number 12 where the first seed has text and text
        // where it has the number 3. The binary stream keeps each value's type, so a reader meets
        // them as written here.
        juce::ValueTree typed ("main");
        typed.setProperty ("presetName", 12, nullptr).setProperty ("presetType", "three", nullptr);
        // The count claims 1000000 snapshots while the node has no child at all, so the number has
        // nothing behind it.
        typed.appendChild (juce::ValueTree ("snapshots").setProperty ("num-snaps", 1000000, nullptr), nullptr);
        return { { "preset.ombrixpreset", PresetFuzz::Bytes (main) },
                 { "wrong-types.ombrixpreset", PresetFuzz::Bytes (typed) } };
    }
}

int FuzzMain (int argc, char** argv)
{
    return FuzzDriver::Main (argc, argv, MakePresetFileSeeds);
}
