/*
 * Checks that CleanComputerName trims spaces and cuts a one-character bracket mark, yet leaves
 * "a(1)" and "name (12)" whole.
 */
#include "web/client/ComputerName.h"
#include <gtest/gtest.h>

TEST (ComputerName, TrailingMarkIsCut)
{
    struct Case { const char* raw; const char* clean; };
    for (auto c : { Case { "studio (2)", "studio" }, Case { "box(x)", "box" }, Case { "a(1)", "a(1)" },
                    Case { " plain ", "plain" }, Case { "name (12)", "name (12)" } })
        EXPECT_EQ (CleanComputerName (c.raw), c.clean) << c.raw;
}
