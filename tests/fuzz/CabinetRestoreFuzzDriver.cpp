// Runs the cabinet restore fuzz entry over its seed corpus and damaged forms
// of every seed (the shared fuzz driver).
//
//   cabinet_restore_fuzz <corpus folder>
//   cabinet_restore_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "FuzzDriver.h"

namespace
{
    // The binary ValueTree form, which is what the fuzz entry hands to its reader.
    juce::MemoryBlock Write (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    // One saved module. The values are juce::var so that a seed can also hold a wrong type:
    // juce::var() stores a void property instead of leaving it out, and "12x" or 1.0e300 go in as
    // they are. Without withInfo the entry has no missingInfo child at all.
    juce::ValueTree Entry (int index, const juce::var& type, const juce::var& id, const juce::var& x, const juce::var& width,
                           bool withInfo, const juce::var& infoWidth = 120, const juce::var& infoHeight = 360)
    {
        juce::ValueTree entry ("module_" + juce::String (index));
        entry.setProperty ("module-type", type, nullptr).setProperty ("module-id", id, nullptr)
             .setProperty ("module-locationX", x, nullptr).setProperty ("module-width", width, nullptr);
        if (withInfo)
        {
            juce::ValueTree info ("missingInfo");
            // Gives Jack0 at x 10, "In", type 0, and Jack1 at x 50, "Out", type 1. NumJacks below
            // must stay equal to this count for the undamaged seeds to agree with themselves.
            for (int j = 0; j < 2; ++j)
                info.appendChild (juce::ValueTree ("Jack" + juce::String (j))
                                      .setProperty ("x", 10 + 40 * j, nullptr).setProperty ("y", 300, nullptr)
                                      .setProperty ("w", 37, nullptr).setProperty ("h", 37, nullptr)
                                      .setProperty ("name", j == 0 ? "In" : "Out", nullptr).setProperty ("type", j, nullptr),
                                  nullptr);
            info.setProperty ("NumJacks", 2, nullptr).setProperty ("packageName", type, nullptr)
                .setProperty ("width", infoWidth, nullptr).setProperty ("height", infoHeight, nullptr);
            entry.appendChild (info, nullptr);
        }
        // The explicit length of 3 keeps the literal's terminating zero out of the state data.
        entry.setProperty ("ModuleStateData", juce::MemoryBlock ("\x01\x02\x03", 3), nullptr);
        return entry;
    }

    // Cabinets as the tests save them, and damaged ones: ids missing,
    // repeated, upper-case or malformed; sizes and places far out of range.
    FuzzDriver::Seeds MakeSeeds()
    {
        FuzzDriver::Seeds seeds;

        // The plausible cabinet: the second module starts at 217, one past the first one's width
        // of 216. The child names skip from module_0 to module_2, so the numbering has a gap even
        // here.
        juce::ValueTree saved ("cabinet_0");
        saved.setProperty ("auto-align", false, nullptr);
        saved.appendChild (Entry (0, "fixtures/RecordingModule", "0f1e2d3c4b5a69788796a5b4c3d2e1f0", 0, 216, true), nullptr);
        saved.appendChild (Entry (2, "fixtures/WideModule", "00112233445566778899aabbccddeeff", 217, 400, true, 400), nullptr);
        seeds.push_back ({ "saved.cabinet", Write (saved) });

        // Entries 0 and 1 carry the same id, differing only in letter case; the fuzz entry stops
        // if two restored modules share an id. Entry 2 has a void id, entry 3 a malformed one and
        // a negative position, and entry 4 comes without missingInfo.
        juce::ValueTree ids ("cabinet_1");
        ids.setProperty ("auto-align", true, nullptr);
        ids.appendChild (Entry (0, "com/maker/A", "00112233445566778899AABBCCDDEEFF", 0, 120, true), nullptr);
        ids.appendChild (Entry (1, "com/maker/B", "00112233445566778899aabbccddeeff", 200, 120, true), nullptr);
        ids.appendChild (Entry (2, "com/maker/C", juce::var(), 400, 120, true), nullptr);
        ids.appendChild (Entry (3, "com/maker/D", "not-an-id", -5, 120, true), nullptr);
        ids.appendChild (Entry (4, "com/maker/E", "0f1e2d3c4b5a69788796a5b4c3d2e1f0", 600, 120, false), nullptr);
        seeds.push_back ({ "ids.cabinet", Write (ids) });

        // Each entry strains the placeholder bounds the fuzz entry checks: a width above zero and
        // up to MissingModule::maxDisplaySize, and a position within 2000000 either side of zero.
        juce::ValueTree sizes ("cabinet_2");
        sizes.appendChild (Entry (0, "com/maker/Huge", "aa112233445566778899aabbccddeeff", 0, 1 << 30, true, 1 << 30, 1 << 30), nullptr);
        sizes.appendChild (Entry (1, "com/maker/Zero", "bb112233445566778899aabbccddeeff", 10, 0, true, 0, 360), nullptr);
        // The cast comes before the shift, so 1 << 40 is computed in 64 bits; the result does not
        // fit a 32-bit position.
        sizes.appendChild (Entry (2, "com/maker/Far", "cc112233445566778899aabbccddeeff", (juce::int64) 1 << 40, -7, true), nullptr);
        // Both numbers fit 32 bits, but they lie at the ends of the range: x + width is 0, while x
        // - 2 would already overflow.
        sizes.appendChild (Entry (3, "com/maker/Neg", "dd112233445566778899aabbccddeeff", -2147483647, 2147483647, true, -3, 50), nullptr);
        sizes.appendChild (Entry (4, "com/maker/Text", "ee112233445566778899aabbccddeeff", "12x", 1.0e300, true, "wide", 360), nullptr);
        seeds.push_back ({ "sizes.cabinet", Write (sizes) });
        return seeds;
    }
}

// MakeSeeds is handed over uncalled and runs only for --write-seeds. A normal run reads the files
// in the corpus folder, so a change to the seeds above has no effect until they are written again.
int FuzzMain (int argc, char** argv)
{
    return FuzzDriver::Main (argc, argv, MakeSeeds);
}
