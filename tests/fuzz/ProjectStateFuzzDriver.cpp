// Runs the project-state fuzz entry over its seed corpus and damaged forms of
// every seed (the shared fuzz driver). The seeds are the streams the main
// component's tests hand it.
//
//   project_state_fuzz <corpus folder>
//   project_state_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "FuzzDriver.h"

namespace
{
    // Writes the binary ValueTree form, which keeps each property's type: a number stays a number
    // and text stays text when the entry reads the stream back.
    juce::MemoryBlock Write (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    FuzzDriver::Seeds MakeSeeds()
    {
        FuzzDriver::Seeds seeds;
        // A valid tree with no children is still a tree, so the entry expects it to be restored,
        // with the remembered width at the default of 1265.
        seeds.push_back ({ "empty.project", Write (juce::ValueTree ("project")) });

        juce::ValueTree typed ("project"), ui ("boringStuff");
        // These values differ from what the entry sets up first where it matters: zoom 80 replaces
        // 70 and lies within 30 .. 150, and the entry then expects a remembered width of 900.
        ui.setProperty ("Window Width", 900, nullptr).setProperty ("Window Height", 640, nullptr)
          .setProperty ("Showing Perform", true, nullptr).setProperty ("Showing Library", false, nullptr)
          .setProperty ("Showing Cables", false, nullptr).setProperty ("Zoom Percent", 80, nullptr)
          .setProperty ("ScrollX", 12, nullptr).setProperty ("ScrollY", 34, nullptr)
          .setProperty ("LibViewType1", 2, nullptr).setProperty ("LibFilterType0", 1, nullptr)
          .setProperty ("LibSortType2", 3, nullptr).setProperty ("ActiveLibTab", 4, nullptr)
          .setProperty ("CurrentCollection", "User Presets", nullptr).setProperty ("CurrentCategory", "Bass", nullptr);
        typed.appendChild (ui, nullptr);
        juce::ValueTree cables ("cableMgr");
        cables.setProperty ("transparency", 0.4, nullptr);
        typed.appendChild (cables, nullptr);
        seeds.push_back ({ "typed.project", Write (typed) });

        juce::ValueTree wrong ("project"), badUi ("boringStuff");
        // Text without digits converts to 0. The width property exists, so the entry expects 0
        // here and not 1265, while a zoom of 0 would break the 30 .. 150 check unless the reader
        // limits it.
        badUi.setProperty ("Window Width", "wide", nullptr).setProperty ("Zoom Percent", "eighty", nullptr)
             .setProperty ("Showing Cables", 7.5, nullptr).setProperty ("ActiveLibTab", -3, nullptr)
             .setProperty ("CurrentCategory", juce::MemoryBlock (16, true), nullptr);
        wrong.appendChild (badUi, nullptr);
        juce::ValueTree preset ("presetInfo"), main ("main");
        main.setProperty ("preset_File_Version", 1, nullptr).setProperty ("presetName", "Pad", nullptr);
        juce::ValueTree cabinets ("cabinets"), cabinet ("cabinet");
        cabinet.setProperty ("cabinetID", 3, nullptr);
        cabinets.appendChild (cabinet, nullptr);
        main.appendChild (cabinets, nullptr);
        // Trees are handles to shared nodes, so properties set on the preset after this still
        // belong to the same node. A node can have only one parent, which is why each seed builds
        // its own.
        preset.appendChild (main, nullptr);
        preset.setProperty ("preset_ID", "p1", nullptr).setProperty ("file_location", "/nowhere/Pad.ombrixpreset", nullptr)
              .setProperty ("displayName", "Pad", nullptr);
        wrong.appendChild (preset, nullptr);
        seeds.push_back ({ "wrong-types.project", Write (wrong) });
        return seeds;
    }
}

int FuzzMain (int argc, char** argv)
{
    return FuzzDriver::Main (argc, argv, MakeSeeds);
}
