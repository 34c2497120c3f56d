// Runs the favourites fuzz entry over its seed corpus and damaged forms of
// every seed.
//
//   preset_favorites_fuzz <corpus folder>
//   preset_favorites_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "PresetFuzzSupport.h"
#include "FuzzDriver.h"

namespace
{
    FuzzDriver::Seeds MakeFavoritesSeeds()
    {
        const juce::String text =
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<Stuff>\r\n  <Favorites>\r\n"
            "    <f0 id=\"0123456789abcdef0123456789abcdef\" snapName=\"\" name=\"Soft\"\r\n"
            "        category=\"Warm\" collection=\"Pads\" location=\"/x/Pads/Warm/Soft.ombrixpreset\"/>\r\n"
            "    <f2 id=\"gone\" snapName=\"Hard\" name=\"Soft\" category=\"Warm\" collection=\"../..\"/>\r\n"
            "  </Favorites>\r\n  <RecentPresets>\r\n"
            "    <r0 presetID=\"gone\" snapName=\"\" timeUsed=\"20240101T101010.000Z\"/>\r\n"
            "  </RecentPresets>\r\n</Stuff>\r\n";
        juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
        bytes.append ("", 1);
        return { { "favorites.xml", bytes } };
    }
}

int FuzzMain (int argc, char** argv)
{
    return FuzzDriver::Main (argc, argv, MakeFavoritesSeeds);
}
