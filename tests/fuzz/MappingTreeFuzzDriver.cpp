// Runs the mapping-tree fuzz entry over its seed corpus and damaged forms of
// every seed (the shared fuzz driver).
//
//   mapping_tree_fuzz <corpus folder>
//   mapping_tree_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "FuzzDriver.h"

namespace
{
    // The result is JUCE's binary form of the tree, the form the entry point reads back from its
    // raw input.
    juce::MemoryBlock Write (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    // Fills in what the kinds share; the caller chains on what its own kind needs, such as data
    // for kind 1 or keycode for kind 2. Nothing is checked here, so damaged values pass through as
    // given. The moduleUUID must stay equal to the one the entry's rack gives its module, or the
    // seeds name a module that is not there.
    juce::ValueTree Mapping (int index, const juce::String& control, int kind, double low, double high, double curve)
    {
        juce::ValueTree m ("c_" + juce::String (index));
        m.setProperty ("moduleUUID", "0f1e2d3c4b5a69788796a5b4c3d2e1f0", nullptr).setProperty ("controlName", control, nullptr)
         .setProperty ("controller_min", low, nullptr).setProperty ("controller_max", high, nullptr)
         .setProperty ("controlType", kind, nullptr).setProperty ("curve", curve, nullptr);
        return m;
    }

    // Mappings as the rack saves them, of every kind, and damaged ones.
    FuzzDriver::Seeds MakeSeeds()
    {
        FuzzDriver::Seeds seeds;
        // Controller 20 and note 60, both on channel 1, are also what the entry plays after
        // loading, so the saved seed gives it mappings to drive.
        const juce::uint8 controller[] = { 0xb0, 20, 0 };
        const juce::uint8 note[] = { 0x90, 60, 100 };
        const juce::uint8 stop[] = { 0xf0, 0x7f, 0x7f, 0x06, 0x01, 0xf7 };

        juce::ValueTree saved ("controllerMappings");
        saved.appendChild (Mapping (0, "Cutoff", 1, 0.1, 0.9, 0.5).setProperty ("data", juce::MemoryBlock (controller, 3), nullptr), nullptr);
        saved.appendChild (Mapping (2, "Power", 1, 0.0, 1.0, 0.0).setProperty ("data", juce::MemoryBlock (note, 3), nullptr), nullptr);
        saved.appendChild (Mapping (3, "Cutoff", 2, 0.2, 0.8, 0.0).setProperty ("keycode", 'A', nullptr), nullptr);
        saved.appendChild (Mapping (4, "Cutoff", 3, 0.0, 1.0, -1.0).setProperty ("perfControllerName", "Knob 1", nullptr), nullptr);
        saved.appendChild (Mapping (5, "Cutoff", 4, 0.0, 1.0, 0.0).setProperty ("autoParamIndex", 6, nullptr)
                                                                    .setProperty ("autoParamName", "Cutoff", nullptr), nullptr);
        saved.appendChild (Mapping (6, "Power", 1, 0.0, 1.0, 0.0).setProperty ("data", juce::MemoryBlock (stop, 6), nullptr), nullptr);
        seeds.push_back ({ "saved.mappings", Write (saved) });

        juce::ValueTree damaged ("controllerMappings");
        const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
        // The range has no width and lies above 1, the curve is outside -1..1, and the message has
        // no bytes.
        damaged.appendChild (Mapping (0, "Cutoff", 1, 1.5, 1.5, 7.0).setProperty ("data", juce::MemoryBlock(), nullptr), nullptr);
        // The block is 5000 zero bytes, far past the 64 that the entry allows a kept message.
        damaged.appendChild (Mapping (1, "Cutoff", 1, nan, inf, -inf).setProperty ("data", juce::MemoryBlock (5000, true), nullptr), nullptr);
        // Starting one byte in drops the status byte and leaves only 20, 0.
        damaged.appendChild (Mapping (2, "Cutoff", 1, -0.5, 0.5, 0.0).setProperty ("data", juce::MemoryBlock (controller + 1, 2), nullptr), nullptr);
        damaged.appendChild (Mapping (3, "Missing", 2, 0.0, 1.0, 0.0), nullptr);
        damaged.appendChild (Mapping (4, "Cutoff", 9, 0.0, 1.0, 0.0), nullptr);
        // The entry accepts parameter indexes 0 to 127 only.
        damaged.appendChild (Mapping (5, "Cutoff", 4, 0.0, 1.0, 0.0).setProperty ("autoParamIndex", 900, nullptr), nullptr);
        // Both values have the wrong type: text where bytes belong, and a string that replaces the
        // number Mapping set.
        damaged.appendChild (Mapping (6, "Cutoff", 1, 0.0, 1.0, 0.0).setProperty ("data", "text", nullptr)
                                                                    .setProperty ("controlType", "1", nullptr), nullptr);
        damaged.appendChild (juce::ValueTree ("c_7").setProperty ("moduleUUID", 12, nullptr), nullptr);
        seeds.push_back ({ "damaged.mappings", Write (damaged) });
        return seeds;
    }
}

int FuzzMain (int argc, char** argv)
{
    return FuzzDriver::Main (argc, argv, MakeSeeds);
}
