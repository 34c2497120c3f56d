#include "KindsTestFixture.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "ui/widgets/CFancyComboBox.h"
#include "ui/widgets/CFancyDropdown.h"

using namespace KindTests;

namespace
{
    using KindSkinTest = KindsTest;
    const char* const orangeRingId = "ad9307a8d6cc76183716ed7129dc3b4d";
}

// Each kind starts with its class's built-in skin and that skin's size; the
// scroll bar has none and its own size.
TEST_F (KindSkinTest, DefaultSkinAndNativeSizePerKind)
{
    UseBuiltInSkins();
    struct TDefault
    {
        CEditableControl* control;
        const char* skin;
        int width, height;
        bool aspectLocked;
    };
    auto& horizontal = *new CDesignSurface<CEditableSlider> (nullptr, &services, false);
    made.emplace_back (&horizontal);
    const TDefault rows[] = {
        { &Knob(), "5b03a1dcf89f4f9dad05f22ff125ff00", 48, 48, true },
        { &Slider(), "459e412bc7ea49489951726e1e4db3e5", 28, 120, true },
        { &horizontal, "29142411994246a3b8b09f6aedadb860", 120, 28, true },
        { &Scrollbar(), "DEFAULT", 12, 100, false },
    };
    for (auto& row : rows)
    {
        auto& tree = row.control->GetControlTree();
        const auto what = row.control->GetDisplayName();
        EXPECT_EQ (tree[ControlKeys::skin].toString(), row.skin) << what;
        EXPECT_EQ ((int) tree[ControlKeys::width], row.width) << what;
        EXPECT_EQ ((int) tree[ControlKeys::height], row.height) << what;
        EXPECT_EQ (row.control->GetRuntimeComponent()->getWidth(), row.width) << what;
        EXPECT_EQ (row.control->GetNativeWidth(), row.width) << what;
        EXPECT_EQ (row.control->GetNativeHeight(), row.height) << what;
        EXPECT_EQ (row.control->IsAspectRatioLocked(), row.aspectLocked) << what;
        EXPECT_EQ (row.control->HasSkins(), juce::String (row.skin) != "DEFAULT") << what;
    }
    EXPECT_EQ (Knob ("k2").GetSkinTag(), "knob");
    EXPECT_TRUE (Knob ("k3").IsSkinTag ("KNOB"));
    EXPECT_FALSE (Knob ("k4").IsSkinTag ("dial-ring"));
    EXPECT_EQ (horizontal.GetSkinTag(), "horiz-slider");
}

// The ring is drawn outside the knob: choosing one grows the knob around its
// centre as one undo step with the choice, and taking it away shrinks it back,
// also while undo is suspended, without recording anything then.
TEST_F (KindSkinTest, TheRingGrowsAndShrinksTheKnobAroundItsCentre)
{
    UseBuiltInSkins();
    services.skinNames[orangeRingId] = "Orange Ring";
    auto& knob = Knob();
    knob.SetControlPosition (100, 100, nullptr);
    const auto plain = knob.getBounds();
    ASSERT_EQ (plain, juce::Rectangle<int> (100, 100, 48, 48));

    Edit (knob, KK::hasKnobRing, true);
    EXPECT_EQ (knob.getBounds(), plain);                  // no ring chosen yet
    EXPECT_EQ (knob.GetNumExtraSkins(), 0);

    services.undo.clearUndoHistory();
    Edit (knob, KK::knobRingUUID, orangeRingId);
    const int m = (int) knob.GetControlTree()[KK::ringSize];
    EXPECT_GT (m, 0);
    EXPECT_EQ (knob.getBounds(), plain.expanded (m));
    EXPECT_EQ (knob.getBounds().getCentre(), plain.getCentre());
    EXPECT_EQ ((int) knob.GetControlTree()[ControlKeys::left], 100 - m);
    EXPECT_EQ ((int) knob.GetControlTree()[ControlKeys::width], 48 + 2 * m);
    EXPECT_EQ (knob.GetNumExtraSkins(), 1);
    juce::String idText, skinName, skinType;
    EXPECT_TRUE (knob.GetExtraSkinInfo (0, idText, skinName, skinType));
    EXPECT_EQ (skinName + "/" + skinType, "Orange Ring/dial-ring");
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 1);
    EXPECT_EQ (services.undo.getUndoDescription(), "Change knob1 Dial Skin");

    EXPECT_TRUE (services.Undo());
    EXPECT_EQ (knob.getBounds(), plain);
    EXPECT_EQ ((int) knob.GetControlTree()[KK::ringSize], 0);
    EXPECT_TRUE (services.Redo());
    EXPECT_EQ (knob.getBounds(), plain.expanded (m));

    // Widening scales the ring, in the resize's own undo step.
    const auto before = services.undo.getUndoDescriptions().size();
    Edit (knob, ControlKeys::width, 2 * (48 + 2 * m));
    EXPECT_EQ ((int) knob.GetControlTree()[KK::ringSize], 2 * m);
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), before + 1);
    EXPECT_TRUE (services.Undo());
    EXPECT_EQ ((int) knob.GetControlTree()[KK::ringSize], m);
    EXPECT_EQ (knob.getWidth(), 48 + 2 * m);

    // Taken away while undo is suspended (a step replayed, a project
    // opening): written straight into the tree, nothing recorded.
    const auto steps = services.undo.getUndoDescriptions().size();
    ++services.undoSuspendCount;
    Edit (knob, KK::hasKnobRing, false);
    --services.undoSuspendCount;
    EXPECT_EQ (knob.getBounds(), plain);
    EXPECT_EQ ((int) knob.GetControlTree()[KK::ringSize], 0);
    EXPECT_EQ ((int) knob.GetControlTree()[ControlKeys::width], 48);
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), steps);
    EXPECT_EQ (services.undo.getNumActionsInCurrentTransaction(), 0);

    // Taken away from the panel: a step named for hiding the dial.
    Edit (knob, KK::hasKnobRing, true);
    EXPECT_EQ (knob.getBounds(), plain.expanded (m));
    Edit (knob, KK::hasKnobRing, false);
    EXPECT_EQ (knob.getBounds(), plain);
    EXPECT_EQ (services.undo.getUndoDescription(), "Hide knob1 Dial");

    // A ring chosen on one of two selected knobs gives the other its ring too.
    auto& other = Knob ("knob2");
    other.SetControlPosition (300, 100, nullptr);
    services.selectedCount = 2;
    TSelectionCopier knobs (services, { &knob, &other });
    knob.AddListener (&knobs);
    Edit (knob, KK::hasKnobRing, true);
    other.GetPanelTree().setProperty (KK::hasKnobRing, false, nullptr);
    ASSERT_FALSE (other.HasKnobRing());
    Edit (knob, KK::knobRingUUID, juce::String());
    Edit (knob, KK::knobRingUUID, orangeRingId);
    EXPECT_TRUE (other.HasKnobRing());
    EXPECT_EQ (other.getBounds(), juce::Rectangle<int> (300, 100, 48, 48).expanded (m));
    knob.RemoveListener (&knobs);
}

// With custom sizes off the slider's track thickness follows its width (a
// vertical slider) and its thumb its skin's handle, whatever resized it, and
// the same undo step takes the size and the sizes back; with custom sizes on
// the stored sizes stand.
TEST_F (KindSkinTest, AResizeRewritesTheTrackAndThumbSizesUnlessTheyAreCustom)
{
    UseBuiltInSkins();
    auto& slider = Slider();
    ASSERT_FALSE (slider.HasCustomComponentSizes());
    const int thumbWidth = slider.GetThumbWidth(), thumbHeight = slider.GetThumbHeight();
    ASSERT_GT (thumbWidth, 0);
    ASSERT_GT (thumbHeight, 0);

    struct TResize
    {
        int width, height, track;
    };
    const TResize rows[] = { { 40, 150, 40 }, { 20, 150, 20 }, { 4, 150, 8 } };
    for (auto& row : rows)
    {
        services.undo.beginNewTransaction();
        slider.SetControlSize (row.width, row.height, &services.undo, false);
        EXPECT_EQ (slider.GetTrackWidth(), row.track) << row.width;
        EXPECT_EQ (slider.GetThumbWidth(), thumbWidth) << row.width;
        EXPECT_EQ (slider.GetThumbHeight(), thumbHeight) << row.width;
    }
    ASSERT_TRUE (services.Undo());
    EXPECT_EQ ((int) slider.GetControlTree()[ControlKeys::width], 20);
    EXPECT_EQ (slider.GetTrackWidth(), 20);

    auto& custom = Slider ("slider2");
    custom.GetControlTree().setProperty (SK::trackWidth, 13, nullptr);
    custom.GetControlTree().setProperty (SK::customComponentSizes, true, nullptr);
    ASSERT_TRUE (custom.HasCustomComponentSizes());
    services.undo.beginNewTransaction();
    custom.SetControlSize (60, 150, &services.undo, false);
    EXPECT_EQ (custom.GetTrackWidth(), 13);

    // Custom sizes turned on over a thumb of no size take the skin's sizes.
    auto& empty = Slider ("slider3");
    empty.GetControlTree().setProperty (SK::thumbHeight, 0, nullptr);
    Edit (empty, SK::customComponentSizes, true);
    EXPECT_EQ (empty.GetThumbWidth(), thumbWidth);
    EXPECT_EQ (empty.GetThumbHeight(), thumbHeight);
}

// Turned through its Vertical row, a slider's rebuilt section shows the skin
// of the new orientation chosen in its skin row, as a fresh section does.
TEST_F (KindSkinTest, TheSkinRowShowsTheSkinOfATurnedSlider)
{
    UseBuiltInSkins();
    for (auto* skin : installedSkins)
        services.factorySkins.push_back (skin);
    auto& slider = Slider();
    auto skinRowId = [] (CPropertyPanel& panel)
    {
        for (auto* row : panel.GetSection (0)->GetComponents())
            if (auto* choice = dynamic_cast<CChoicePropertyComponent*> (row))
                if (row->getName() == "Skin" && choice->GetFancyComboBox() != nullptr)
                    return choice->GetFancyComboBox()->dropdown->selectedId.toString();
        return juce::String ("no skin row");
    };
    CPropertyPanel panel;
    slider.BuildPropertyPanel (panel);
    EXPECT_EQ (skinRowId (panel), CEditableSlider::verticalSkinId);

    for (auto* row : panel.GetSection (0)->GetComponents())
        if (auto* toggle = dynamic_cast<CBooleanPropertyComponent*> (row))
            if (toggle->GetButton().getButtonText() == "Vertical")
                toggle->setState (false);
    // The rows hear their values' changes through posted messages: one
    // posted after them arrives once they all have.
    bool delivered = false;
    juce::MessageManager::callAsync ([&delivered] { delivered = true; });
    while (! delivered)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    ASSERT_FALSE (slider.IsVertical());
    EXPECT_EQ (slider.GetPanelTree()[ControlKeys::skin].toString(), CEditableSlider::horizontalSkinId);
    EXPECT_EQ (slider.GetControlTree()[ControlKeys::skin].toString(), CEditableSlider::horizontalSkinId);
    CPropertyPanel rebuilt;
    slider.BuildPropertyPanel (rebuilt);
    EXPECT_EQ (skinRowId (rebuilt), CEditableSlider::horizontalSkinId);
}

// A slider's skin list holds the skins of its own orientation only: a
// horizontal slider offered the vertical skins would take a picture drawn
// the other way round.
TEST_F (KindSkinTest, ASlidersSkinListFollowsItsOrientation)
{
    UseBuiltInSkins();
    for (auto* skinRecord : installedSkins)
        services.factorySkins.push_back (skinRecord);
    auto& horizontal = *new CDesignSurface<CEditableSlider> (nullptr, &services, false);
    made.emplace_back (&horizontal);

    struct TRow
    {
        CEditableControl* slider;
        const char* own;
        const char* other;
    };
    const TRow rows[] = { { &Slider(), "459e412bc7ea49489951726e1e4db3e5", "29142411994246a3b8b09f6aedadb860" },
                          { &horizontal, "29142411994246a3b8b09f6aedadb860", "459e412bc7ea49489951726e1e4db3e5" } };
    for (auto& row : rows)
    {
        juce::Array<CEditableControl::TSkinChoice> choices;
        row.slider->GetSkinChoices ({}, choices);
        juce::StringArray ids;
        for (auto& choice : choices)
            ids.add (choice.id.toString());
        EXPECT_TRUE (ids.contains (row.own)) << row.own;
        EXPECT_FALSE (ids.contains (row.other)) << row.own;
    }
}
