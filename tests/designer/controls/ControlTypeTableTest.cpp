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
        // The classes built so far, each carrying its own type id.
        auto control = CreateControlOfType (nullptr, id, nullptr);
        bool built = ! gap;
        EXPECT_EQ (control != nullptr, built) << id;
        if (control != nullptr)
        {
            EXPECT_EQ (control->GetControlType(), id);
            EXPECT_EQ (control->GetJavaClassName(), juce::String (FindControlTypeInfo (id)->javaClass));
            EXPECT_EQ (control->GetDefaultSkinId(), juce::String (FindControlTypeInfo (id)->defaultSkinId));

            // Every class builds its runtime widget before the editable base,
            // so the base's settings hold for all: the control takes keys and
            // clicks itself. A plain text label gives its focus up again (the
            // selection hands it back).
            auto* widget = control->GetRuntimeComponent();
            ASSERT_NE (widget, nullptr) << id;
            EXPECT_EQ (widget->getWantsKeyboardFocus(), id != 25) << id;
            bool self = false, children = false;
            widget->getInterceptsMouseClicks (self, children);
            EXPECT_TRUE (self) << id;
            // The names and tags each class reports of itself (the table holds
            // a new slider's, which is vertical).
            EXPECT_EQ (control->GetDisplayName(), juce::String (FindControlTypeInfo (id)->displayNameKey)) << id;
            EXPECT_EQ (control->GetSkinTag(), juce::String (FindControlTypeInfo (id)->skinTag)) << id;
            const juce::String tag (FindControlTypeInfo (id)->skinTag);
            EXPECT_EQ (control->IsSkinTag (tag.toUpperCase()), tag.isNotEmpty()) << id;
        }
    }

    // The list box and the canvas start at their own native sizes.
    EXPECT_EQ (CreateControlOfType (nullptr, 6, nullptr)->GetNativeWidth(), 100);
    EXPECT_EQ (CreateControlOfType (nullptr, 6, nullptr)->GetControlTree()["height"].toString(), "150");
    EXPECT_EQ (CreateControlOfType (nullptr, 19, nullptr)->GetNativeWidth(), 50);
    EXPECT_EQ (CreateControlOfType (nullptr, 19, nullptr)->GetControlTree()["height"].toString(), "50");
}
