// Runs the rack preset reader's fuzz entry over its seed corpus and damaged
// forms of every seed (the shared fuzz driver). The seeds are presets the
// preset manager saved from racks of placeholder modules, with busses and
// variations, and hand-made ones with odd entries.
//
//   rack_preset_fuzz <corpus folder>
//   rack_preset_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "FuzzDriver.h"
#include "PresetFuzzSupport.h"
#include "presetmanager/PresetManager.h"
#include "runtime/rack/BusManager.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/MissingModule.h"
#include "runtime/rack/SnapshotManager.h"
#include "runtime/engine/OmbrixObjects.h"

namespace
{
    juce::MemoryBlock Write (const juce::ValueTree& tree)
    {
        juce::MemoryOutputStream out;
        tree.writeToStream (out);
        return out.getMemoryBlock();
    }

    // What the manager writes for a rack of placeholders.
    juce::MemoryBlock SavedPreset (int cabinets, bool withBus, bool withVariation)
    {
        OmbrixObjects record;
        juce::MemoryBlock bytes;
        {
            CabinetMgr rack (&record);
            PresetManager manager (&record, nullptr);
            for (int c = 0; c < cabinets; ++c)
            {
                auto* cabinet = rack.AddCabinet (-1, false);
                for (int m = 0; m < 2; ++m)
                {
                    auto* module = new MissingModule (&record, juce::Uuid().toString());
                    module->setSize (60, 360);
                    cabinet->AddModule (module, 100 * m, true);
                }
            }
            if (withBus)
                rack.GetBusManager()->AddBusWithoutUndo (0, 2, BusInfo { 2, "Bus", 0xff00ff00, 0, 0 });
            if (withVariation)
                rack.GetSnapshotManager()->SaveVariation ("Var 1");
            PresetInfo info;
            info.name = "Seed";
            info.keywords = "seed words";
            juce::MemoryOutputStream out (bytes, false);
            manager.WritePresetFile (out, info);
            rack.ClearRack (false);
        }
        record.cabinetManager = nullptr;
        return bytes;
    }

    FuzzDriver::Seeds MakeSeeds()
    {
        PresetFuzz::FreshUserFolder();
        juce::MessageManager::getInstance();
        FuzzDriver::Seeds seeds;
        seeds.push_back ({ "empty-rack.ombrixpreset", SavedPreset (0, false, false) });
        seeds.push_back ({ "two-cabinets.ombrixpreset", SavedPreset (2, true, true) });

        juce::ValueTree odd ("main");
        odd.setProperty ("preset_File_Version", 7, nullptr).setProperty ("presetName", 12, nullptr);
        juce::ValueTree cabinets ("cabinets");
        cabinets.appendChild (juce::ValueTree ("cabinet_5"), nullptr);
        cabinets.appendChild (juce::ValueTree ("cabinet_0").setProperty ("isIoModuleCabinet", true, nullptr), nullptr);
        cabinets.appendChild (juce::ValueTree ("other"), nullptr);
        odd.appendChild (cabinets, nullptr);
        odd.appendChild (juce::ValueTree ("snapshots").setProperty ("num-snaps", 3, nullptr), nullptr);
        seeds.push_back ({ "odd-entries.ombrixpreset", Write (odd) });
        return seeds;
    }
}

int FuzzMain (int argc, char** argv)
{
    return FuzzDriver::Main (argc, argv, MakeSeeds);
}
