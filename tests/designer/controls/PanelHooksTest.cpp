/*
 * Drives the hooks by which a control and its property panel act on each other: colour chooser
 * callbacks, the rename after leaving the background, the rebuild of the panel section and the
 * colour row's window. The tests edit through a callback or the panel and then compare the
 * control's tree with the panel's copy, which have to agree. The undo history is read alongside,
 * because a preview must add nothing to it and a finished choice one step.
 */
#include "ControlTestSupport.h"
#include "designer/controls/CColorChooserPropertyComponent.h"
#include "designer/controls/CPropertyPanel.h"

using namespace ControlTests;
using namespace ControlKeys;

TEST_F (ControlTest, ColourPreviewsWriteWithoutUndoAndTheChoiceIsOneStep)
{
    auto& control = Add();
    auto id = control.GetColourChooserId();
    // Announces the opening colour before the first preview. The undo further down has to bring
    // back ff000000, not the last preview ff102030.
    control.OnColorChooserShown (id, juce::Colours::black);
    control.OnColorPreview (id, juce::Colour (0xff102030));
    // A default-constructed juce::Uuid is a new random id, not a null one, so it cannot match this
    // control's chooser.
    control.OnColorPreview (juce::Uuid(), juce::Colours::red);   // another chooser's
    EXPECT_EQ (control.GetControlTree()[textOverlayTextColor].toString(), "ff102030");
    EXPECT_EQ (control.GetPanelTree()[textOverlayTextColor].toString(), "ff102030");
    // Both trees hold the preview by now, yet the history stays empty; otherwise dragging through
    // colours would leave a step for each shade passed.
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 0);

    control.OnColorCommitted (id, juce::Colour (0x80405060));
    EXPECT_EQ (control.GetControlTree()[textOverlayTextColor].toString(), "80405060");
    EXPECT_EQ (control.GetPanelTree()[textOverlayTextColor].toString(), "80405060");
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 1);

    EXPECT_TRUE (services.Undo());
    EXPECT_EQ (control.GetControlTree()[textOverlayTextColor].toString(), "ff000000");
    EXPECT_EQ (control.GetPanelTree()[textOverlayTextColor].toString(), "ff000000");

    // Suspended, the choice goes straight in; another chooser's is ignored,
    // and only a matching one is announced.
    TRecordingListener listener;
    control.AddListener (&listener);
    // A counter, so each raise needs its own lowering. The undo above already emptied the list of
    // steps, so the 0 checked below shows that the suspended commit added none.
    ++services.undoSuspendCount;
    control.OnColorCommitted (juce::Uuid(), juce::Colours::red);
    EXPECT_TRUE (listener.events.isEmpty());
    control.OnColorCommitted (id, juce::Colour (0xff0000ff));
    --services.undoSuspendCount;
    EXPECT_EQ (control.GetControlTree()[textOverlayTextColor].toString(), "ff0000ff");
    EXPECT_EQ (control.GetPanelTree()[textOverlayTextColor].toString(), "ff0000ff");
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 0);
    // Only the last event is compared, which lets other notifications come before the message.
    EXPECT_EQ (listener.events[listener.events.size() - 1], "message control setting");
    // The listener is a local of this test and has to be taken off before it goes out of scope.
    control.RemoveListener (&listener);
}

TEST_F (ControlTest, ABackgroundObjectBackInFrontGetsOneFreshNameForAllThree)
{
    auto& shape = Add();   // knob1
    shape.backgroundCapable = true;
    Edit (shape, isBackgroundObject, true);
    // Mind the direction: entering the background is expected to call BringControlToFront, and
    // leaving it SendControlToBack.
    EXPECT_TRUE (services.calls.contains ("BringControlToFront"));

    // Another control takes the name while the shape is in the background.
    auto& other = Add();
    // Just one of the three names clashes with the shape's knob1; all three are still replaced
    // together, by the same knob3.
    other.SetNames ("knob1", "other", "other");
    Edit (shape, isBackgroundObject, false);

    EXPECT_EQ (shape.GetVariableName(), "knob3");
    EXPECT_EQ (shape.GetName(), "knob3");
    EXPECT_EQ (shape.GetDisplayNameProperty(), "knob3");
    EXPECT_TRUE (services.calls.contains ("SendControlToBack"));
    EXPECT_TRUE (services.calls.contains ("RequestFullCodeRegeneration"));

    // A shape whose names are free keeps them.
    Edit (shape, isBackgroundObject, true);
    Edit (shape, isBackgroundObject, false);
    EXPECT_EQ (shape.GetVariableName(), "knob3");
}

namespace
{
    // A control whose section is long enough to scroll.
    struct CLongPanelControl : CTestControl
    {
        using CTestControl::CTestControl;
        // Tells a skipped rebuild from one that produced the same rows again.
        int builds = 0;
        void BuildPropertyPanel (CPropertyPanel& panel) override
        {
            ++builds;
            juce::Array<juce::PropertyComponent*> rows;
            // Forty rows overfill the panel, which the test makes 200 pixels high, so its viewport
            // has room to scroll. They share one value since only their number matters.
            for (int i = 0; i < 40; ++i)
                rows.add (new juce::TextPropertyComponent (GetPanelValue (notes), "row " + juce::String (i), 100, false));
            panel.addProperties ("Long", rows);
        }
    };

    // Supplies the panel and the selected id the control looks up for a rebuild. Until a test sets
    // them, the panel is null and the id a random one that matches no control.
    struct TPanelServices : TControlServices
    {
        CPropertyPanel* panel = nullptr;
        juce::Uuid selected;
        CPropertyPanel* GetPropertyPanel() override { return panel; }
        juce::Uuid GetSelectedControlId() override { return selected; }
    };
}

TEST (ControlPanelRebuild, KeepsTheScrolledPlaceAndOnlyForTheShownControl)
{
    TPanelServices services;
    CPropertyPanel panel;
    panel.setSize (300, 200);
    services.panel = &panel;
    CLongPanelControl control (&services);

    // Calling the handler directly runs the update at once, without a message loop. The selected
    // id is still the random one, so nothing may be built.
    control.handleAsyncUpdate();
    EXPECT_EQ (control.builds, 0);   // another control is shown

    services.selected = control.GetUUID();
    control.actionListenerCallback ("rebuild property panel");
    ASSERT_EQ (control.builds, 1);
    EXPECT_EQ (panel.GetNumSections(), 1);

    panel.GetViewport().setViewPosition (0, 300);
    // Read back instead of assumed to be 300, because a viewport limits the position to what its
    // content allows.
    auto scrolled = panel.GetViewport().getViewPosition();
    ASSERT_GT (scrolled.y, 0);
    control.handleAsyncUpdate();
    EXPECT_EQ (control.builds, 2);
    // Still one section: a rebuild replaces the old one and does not append a second.
    EXPECT_EQ (panel.GetNumSections(), 1);
    EXPECT_EQ (panel.GetViewport().getViewPosition(), scrolled);

    // Back at the top, a position left over from the previous rebuild would show up as a jump.
    panel.GetViewport().setViewPosition (0, 0);
    control.handleAsyncUpdate();
    EXPECT_EQ (panel.GetViewport().getViewPosition().y, 0);

    // An unknown message builds nothing. The count of 3 is one build from the known message and
    // two from the direct calls after it.
    control.actionListenerCallback ("something else");
    EXPECT_EQ (control.builds, 3);
}

// Any one of the three names taken while the shape was in the background is
// enough for the fresh names: a second control of the same internal name, or
// of the same display name, would otherwise stand beside it in the module.
TEST_F (ControlTest, ABackgroundObjectBackInFrontIsRenamedWhicheverOfItsNamesIsTaken)
{
    // Each round takes one name: 0 the variable name, 1 the name, 2 the display name. In round 1
    // the other control becomes v1, the old name and d1, so exactly one of them clashes.
    for (int taken = 0; taken < 3; ++taken)
    {
        auto& shape = Add();
        shape.backgroundCapable = true;
        Edit (shape, isBackgroundObject, true);
        // Read from the shape, since the number in it depends on the controls added in earlier
        // rounds.
        const auto old = shape.GetName();
        ASSERT_EQ (shape.GetVariableName(), old);
        auto& other = Add();
        other.SetNames (taken == 0 ? old : "v" + juce::String (taken), taken == 1 ? old : "n" + juce::String (taken),
                        taken == 2 ? old : "d" + juce::String (taken));
        Edit (shape, isBackgroundObject, false);

        EXPECT_NE (shape.GetName(), old) << taken;
        EXPECT_EQ (shape.GetVariableName(), shape.GetName()) << taken;
        EXPECT_EQ (shape.GetDisplayNameProperty(), shape.GetName()) << taken;
    }
}

// The text-overlay colour picked in its row's window reaches the control:
// live while the window is open, as one step once it closes.
TEST_F (ControlTest, TheTextOverlayColourRowsWindowColoursTheControl)
{
    auto& control = Add();
    control.GetControlTree().setProperty (hasTextOverlay, true, nullptr);
    // The switch was written straight to the control's tree. The rows are built from the panel's
    // copy, so without this the colour row would be missing.
    control.SyncPropertiesPanelTree();
    juce::OwnedArray<juce::PropertyComponent> owned;
    juce::Array<juce::PropertyComponent*> rows;
    control.AddTextOverlayProperties (rows);
    // No panel takes these rows, so the owned array deletes them at the end.
    owned.addArray (rows);
    CColorChooserPropertyComponent* row = nullptr;
    for (auto* r : rows)
        if (auto* colourRow = dynamic_cast<CColorChooserPropertyComponent*> (r))
            row = colourRow;
    ASSERT_NE (row, nullptr);

    // The click arrives as a message; the window is asked for once it has.
    row->GetButton().triggerClick();
    // Waits at most 500 times 10 ms, about five seconds, and stops as soon as the close callback
    // is there.
    for (int i = 0; i < 500 && prompts.colourClosed == nullptr; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    ASSERT_TRUE (prompts.colourPreview != nullptr && prompts.colourClosed != nullptr);
    prompts.colourPreview (juce::Colour (0xff102030));
    EXPECT_EQ (control.GetControlTree()[textOverlayTextColor].toString(), "ff102030");
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 0);
    // Closing with a colour other than the previewed one shows that the final choice counts, and
    // the single undo passes over the preview straight to black.
    prompts.colourClosed (juce::Colour (0xff405060));
    EXPECT_EQ (control.GetControlTree()[textOverlayTextColor].toString(), "ff405060");
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 1);
    EXPECT_TRUE (services.Undo());
    EXPECT_EQ (control.GetControlTree()[textOverlayTextColor].toString(), "ff000000");
}
