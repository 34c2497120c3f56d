// Runs the collection database fuzz entry over its seed corpus and damaged
// forms of every seed.
//
//   preset_database_fuzz <corpus folder>
//   preset_database_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "PresetFuzzSupport.h"
#include "FuzzDriver.h"

namespace
{
    FuzzDriver::Seeds MakeDatabaseSeeds()
    {
        juce::ValueTree root ("Collection");
        root.setProperty ("Collection_ID", "0123456789abcdef0123456789abcdef", nullptr);
        root.setProperty ("Collection_Name", "Pads", nullptr);
        juce::ValueTree tree ("Collection_PresetTree"), category ("Warm"), preset ("Soft");
        preset.setProperty ("id", "fedcba9876543210fedcba9876543210", nullptr).setProperty ("presetType", 0, nullptr);
        preset.setProperty ("displayName", "", nullptr).setProperty ("location", "../../etc/passwd", nullptr);
        juce::Array<juce::var> snaps { "One", 2 };
        preset.setProperty ("snaps", snaps, nullptr).setProperty ("bFakeDeleted", "yes", nullptr);
        preset.setProperty ("file_date", "not a date", nullptr);
        category.appendChild (preset, nullptr);
        tree.appendChild (category, nullptr);
        root.appendChild (tree, nullptr);
        return { { "collection.presetdb", PresetFuzz::Bytes (root) } };
    }
}

int FuzzMain (int argc, char** argv)
{
    return FuzzDriver::Main (argc, argv, MakeDatabaseSeeds);
}
