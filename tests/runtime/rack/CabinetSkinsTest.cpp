/*
 * Checks that a skin name selects its rail height and image tiles, and that names outside the
 * table, such as the lower-case "vinyl" or an empty one, get a 360 pixel rail and full-size tiles.
 */
#include "runtime/controls/rack/CabinetBackground.h"
#include <gtest/gtest.h>

TEST (CabinetSkins, EveryNameHasItsRailHeightAndFullSizeTiles)
{
    struct Case { const char* name; int railHeight; };
    for (auto c : { Case { "Vinyl", 360 }, Case { "Metal Foil", 252 }, Case { "Splatter", 89 }, Case { "Steel", 252 },
                    Case { "vinyl", 360 }, Case { "", 360 } })
    {
        EXPECT_EQ (CabinetSkins::RailHeight (c.name), c.railHeight) << c.name;
        EXPECT_EQ (CabinetSkins::Get (c.name, CabinetSkins::leftRail).getBounds(), juce::Rectangle<int> (0, 0, 15, c.railHeight));
        EXPECT_EQ (CabinetSkins::Get (c.name, CabinetSkins::normalTile).getBounds(), juce::Rectangle<int> (0, 0, 755, 360));
    }
}
