/*
 * Exercises what controls share with one another and with the author's typing: links between
 * controls, the check of typed property values, which properties may be edited, and the tooltip
 * text. Controls come from the fixture's Add and share one services object that carries the undo
 * manager, so a change made through one control is looked up from the others. Many properties are
 * written straight into a control's value tree with a null undo manager, which sets up a state
 * without adding an undo step.
 */
#include "ControlTestSupport.h"

using namespace ControlTests;
using namespace ControlKeys;

TEST_F (ControlTest, LinksAreRecordedOnBothSidesAndUnlinkingIsOneUndoStep)
{
    auto& a = Add();
    auto& b = Add();
    auto& c = Add();
    // Linking gets a transaction of its own, so the Undo further down takes back the unlinking
    // alone and the links are there again.
    services.undo.beginNewTransaction ("link.controls");
    for (auto* x : { &a, &b, &c })
        for (auto* y : { &a, &b, &c })
            if (x != y)
                x->LinkControl (y);

    EXPECT_TRUE (a.IsLinkedTo (&b));
    EXPECT_TRUE (c.IsLinkedTo (&a));
    EXPECT_EQ (a.GetNumLinkedControls(), 2);
    EXPECT_EQ (a.GetLinkedControlUUID (0), b.GetUUID());
    EXPECT_EQ (a.GetLinkedControlUUID (1), c.GetUUID());
    // Two links make 0 and 1 the valid indexes; -1 and 2 are the nearest ones outside and give a
    // null id.
    for (int index : { -1, 2 })
        EXPECT_TRUE (a.GetLinkedControlUUID (index).isNull()) << index;

    a.UnlinkAll (true, true, true);
    EXPECT_EQ (a.GetNumLinkedControls(), 0);
    EXPECT_FALSE (b.IsLinkedTo (&a));
    EXPECT_TRUE (b.IsLinkedTo (&c));
    EXPECT_EQ (services.undo.getUndoDescription(), "Unlink controls");
    EXPECT_TRUE (services.calls.contains ("SetControlSelected"));

    EXPECT_TRUE (services.Undo());
    EXPECT_TRUE (a.IsLinkedTo (&b));
    EXPECT_TRUE (b.IsLinkedTo (&a));
    EXPECT_TRUE (c.IsLinkedTo (&a));
    // The order comes back too: c is again at index 1, behind b.
    EXPECT_EQ (a.GetLinkedControlUUID (1), c.GetUUID());
}

TEST_F (ControlTest, LinkIdsAreNormalisedAndAControlIsNeverLinkedToItself)
{
    auto& a = Add();
    auto& b = Add();
    auto lower = b.GetUUIDString();
    // Capitals and a dash after the eighth digit give b's id another spelling; the link must still
    // store the plain lower-case form as both name and value.
    auto stored = (lower.substring (0, 8) + "-" + lower.substring (8)).toUpperCase();
    b.GetControlTree().setProperty (uuid, stored, nullptr);

    a.LinkControl (&b);
    EXPECT_EQ (a.GetLinkedControlsTree().getPropertyName (0).toString(), lower);
    EXPECT_EQ (a.GetLinkedControlsTree()[juce::Identifier (lower)].toString(), lower);
    EXPECT_TRUE (a.IsLinkedTo (&b));

    a.LinkControl (&a);
    EXPECT_FALSE (a.IsLinkedTo (&a));
    a.LinkControl (nullptr);
    EXPECT_FALSE (a.IsLinkedTo (nullptr));
    EXPECT_EQ (a.GetNumLinkedControls(), 2);

    // An id that names no control is still removed from this side.
    a.GetLinkedControlsTree().setProperty ("00000000000000000000000000000001", "00000000000000000000000000000001", nullptr);
    a.UnlinkAll (true, false, false);
    EXPECT_EQ (a.GetNumLinkedControls(), 0);
}

TEST_F (ControlTest, InputChecksOfPositionSizeAndVariableNames)
{
    auto& control = Add();
    auto& other = Add();
    other.GetControlTree().setProperty (variableName, "taken", nullptr);
    auto& shape = Add();
    shape.GetControlTree().setProperty (variableName, "behind", nullptr);
    shape.GetControlTree().setProperty (isBackgroundObject, true, nullptr);

    // title and body are the expected refusal texts. They stay empty for accepted values and also
    // for refused numbers, which are turned down without a message.
    struct Case { juce::Identifier key; const char* text; bool valid; const char* title; const char* body; };
    // A position may be 0 but a size may not: left "0" passes, width "0" fails. Blanks around a
    // number and leading zeros are accepted.
    const Case cases[] = {
        { left, "0", true, "", "" },
        { top, " 12 ", true, "", "" },
        { left, "-1", false, "", "" },
        { width, "0", false, "", "" },
        { width, "x", false, "", "" },
        { height, "007", true, "", "" },
        { height, "0", false, "", "" },
        { variableName, "9lives", false, "Invalid Variable Name", "invalid variable name body" },
        { variableName, "int", false, "Invalid Variable Name", "invalid variable name body" },
        { variableName, "taken", false, "Variable Name Already In Use", "There's already an object with the variable name \"taken\"." },
        { variableName, "TestModule", false, "Variable Name Already In Use", "There's already an object with the variable name \"TestModule\"." },
        { variableName, "knob1", true, "", "" },     // its own name
        { variableName, "behind", true, "", "" },    // a background object's name blocks nothing
        { notes, "anything", true, "", "" },
    };
    for (auto& c : cases)
    {
        // Fresh strings for each case, so a text left by an earlier refusal cannot pass for this
        // one's.
        juce::String body, title;
        EXPECT_EQ (control.IsInputValid (c.key, c.text, control.GetUUID(), body, title), c.valid) << c.text;
        EXPECT_EQ (title, c.title) << c.text;
        EXPECT_EQ (body, c.body) << c.text;
    }

    // While a step replays, refusals say nothing.
    ++services.undoSuspendCount;
    juce::String body, title;
    EXPECT_FALSE (control.IsInputValid (variableName, "taken", {}, body, title));
    EXPECT_TRUE (title.isEmpty() && body.isEmpty());
    --services.undoSuspendCount;
}

TEST_F (ControlTest, EditabilityAndTheTooltip)
{
    struct Fixed : CTestControl
    {
        using CTestControl::CTestControl;
        bool IsResizable() const override { return false; }
        bool CanLockAspectRatio() const override { return false; }
    } jack (&services);
    EXPECT_FALSE (jack.IsPropertyEditable (width));
    EXPECT_FALSE (jack.IsPropertyEditable (lockAspectRatio));
    EXPECT_TRUE (jack.IsPropertyEditable (left));

    auto& control = Add();
    // A locked position closes top, but neither the notes nor the height.
    control.GetControlTree().setProperty (lockPosition, true, nullptr);
    EXPECT_FALSE (control.IsPropertyEditable (top));
    EXPECT_TRUE (control.IsPropertyEditable (notes));
    EXPECT_TRUE (control.IsPropertyEditable (height));

    control.setBounds (10, 20, 50, 50);
    // The numbers are left, top, right and bottom: 10 + 50 = 60 and 20 + 50 = 70.
    EXPECT_EQ (control.GetTooltipText(), "knob2\n(10, 20 - 60, 70)");
    control.setTopLeftPosition (11, 20);
    EXPECT_EQ (control.GetTooltipText(), "knob2\n(11, 20 - 61, 70)");
    control.GetControlTree().setProperty (tooltip, "The cutoff", nullptr);
    control.SetTestMode (true);
    EXPECT_EQ (control.GetTooltipText(), "The cutoff");

    CEditableControl bare (nullptr, &services, 1);
    EXPECT_EQ (bare.GetTooltipText(), bare.GetVariableName());
}
