#include "designer/controls/ControlFactory.h"
#include "designer/controls/CEditableControl.h"
#include <gtest/gtest.h>

TEST (ControlTypeTable, KnownIdsAndTheGapsBetweenThem)
{
    for (int id = -1; id <= 40; ++id)
    {
        bool gap = id < 1 || id > 35 || id == 5 || id == 11 || (id >= 14 && id <= 17) || id == 20 || id == 34;
        EXPECT_EQ (IsKnownControlType (id), ! gap) << id;
        EXPECT_EQ (FindControlTypeInfo (id) != nullptr, ! gap) << id;
        EXPECT_EQ (CreateControlOfType (nullptr, id, nullptr), nullptr) << id;
    }
}
