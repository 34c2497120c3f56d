/*
 * Drives a digital counter through its property trees and its panel, and checks the Java lines it
 * writes, the digit count it holds and the undo steps it leaves. Values go in either by
 * setProperty on the control tree, with no undo manager, or by Edit, which can refuse a value and
 * can record a step. Java lines are read back only after UpdateBaseCode has written them into the
 * fixture's shared code. The undo history is shared as well, so a test that expects no steps
 * clears it first.
 */
#include "KindsTestFixture.h"
#include "designer/controls/CChoicePropertyComponent.h"
#include "designer/controls/CTextPropertyComponent.h"

using namespace KindTests;

namespace
{
    using DigitalCounterTest = KindsTest;
    namespace CTK = CounterKeys;
}

TEST_F (DigitalCounterTest, GoldenLinesOfTheCounter)
{
    struct TCase { int horizontal, vertical; const char* name; };
    // Horizontal runs 0 left, 1 centre, 2 right and vertical 0 top, 1 centre, 2 bottom, so { 2, 0
    // } has to give TopRight. The Java name joins both axes.
    const TCase cases[] = {
        { 0, 0, "TopLeft" }, { 0, 1, "CenteredLeft" }, { 0, 2, "BottomLeft" },
        { 1, 0, "CenteredTop" }, { 1, 1, "Centered" }, { 1, 2, "CenteredBottom" },
        { 2, 0, "TopRight" }, { 2, 1, "CenteredRight" }, { 2, 2, "BottomRight" },
        { 7, -1, "Centered" },            // out of range reads as centred
    };
    for (auto& c : cases)
    {
        // Each round makes a counter called n again, so it starts from a fresh source and the
        // lookups below find this round's lines.
        ResetSource();
        auto& counter = Counter ("n");
        counter.GetControlTree().setProperty (CTK::horizontalOrientation, c.horizontal, nullptr);
        counter.GetControlTree().setProperty (CTK::verticalOrientation, c.vertical, nullptr);
        counter.UpdateBaseCode (&code);
        EXPECT_EQ (LineWithTag (counter, "control.new"), "n = new OmbrixDigitalCounter( \"n\", \"n\", this, 2 );");
        // Comparing with a list of one string also proves that the counter writes no second line
        // of its own.
        EXPECT_EQ (OwnLines (counter), juce::StringArray ("n.SetJustificationFlags( OmbrixDigitalCounter.Justification."
                                                          + juce::String (c.name) + " );")) << c.horizontal << "/" << c.vertical;
    }

    // Justified, which only a stored tree holds, has no Java name: no line.
    ResetSource();
    auto& justified = Counter ("j");
    // 3 is not handled like the 7 above: it drops the line instead of falling back to Centered.
    justified.GetControlTree().setProperty (CTK::horizontalOrientation, 3, nullptr);
    justified.UpdateBaseCode (&code);
    EXPECT_TRUE (OwnLines (justified).isEmpty());
}

// Digit counts 1 to 9 are taken, reach the declaration and are one undo step
// each; anything else is refused and the row shows the stored count again.
TEST_F (DigitalCounterTest, DigitCountOneToNine)
{
    auto& counter = Counter ("n");
    // A new counter has two digits, so the first edit goes from 2 to 1 and every round is a real
    // change. The loop ends on 9, which the refusals below rely on.
    for (int digits = 1; digits <= 9; ++digits)
    {
        Edit (counter, CTK::numDigits, juce::String (digits));
        EXPECT_EQ (counter.GetNumberOfDigits(), digits);
        counter.UpdateBaseCode (&code);
        EXPECT_EQ (LineWithTag (counter, "control.new"),
                   "n = new OmbrixDigitalCounter( \"n\", \"n\", this, " + juce::String (digits) + " );");
    }
    // Drops the steps of the loop, so that the count of zero further down speaks for the refused
    // edits alone.
    services.undo.clearUndoHistory();
    for (auto* refused : { "0", "10", "", " ", "-3", "2a", "123456" })
    {
        Edit (counter, CTK::numDigits, juce::String (refused));
        // The stored tree, the panel's tree and the getter are checked apart, as a panel still
        // holding the refused text would not show in the other two.
        EXPECT_EQ (counter.GetControlTree()[CTK::numDigits].toString(), "9") << refused;
        EXPECT_EQ (counter.GetPanelTree()[CTK::numDigits].toString(), "9") << refused;
        EXPECT_EQ (counter.GetNumberOfDigits(), 9) << refused;
    }
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 0);

    // Blanks around a digit are taken off, though a blank alone was refused. This is the only step
    // since the clearing, so one undo leads back to 9.
    Edit (counter, CTK::numDigits, " 3 ");
    EXPECT_EQ (counter.GetNumberOfDigits(), 3);
    EXPECT_EQ (services.undo.getUndoDescription(), "Change # counter digits for n");
    EXPECT_TRUE (services.Undo());
    EXPECT_EQ (counter.GetNumberOfDigits(), 9);
}

// An older tree without the digit count gets the default two digits, not none.
TEST_F (DigitalCounterTest, RestoredWithoutDigitCountShowsTwoDigits)
{
    auto& counter = Counter ("n");
    // A ValueTree is a handle to shared data, so without createCopy the removals would strip the
    // live counter n.
    auto saved = counter.GetControlTree().createCopy();
    saved.removeProperty (CTK::numDigits, nullptr);
    saved.removeProperty (CTK::horizontalOrientation, nullptr);
    auto& restored = Counter ("m");
    // Moves m away from the default first. The 2 expected below can then only come from
    // CopyFromTree, not from a 5 left alone or from a fresh counter.
    Edit (restored, CTK::numDigits, "5");
    ASSERT_TRUE (restored.CopyFromTree (saved, nullptr));
    EXPECT_EQ (restored.GetNumberOfDigits(), 2);
    EXPECT_EQ ((int) restored.GetControlTree()[CTK::numDigits], 2);
    EXPECT_EQ ((int) restored.GetControlTree()[CTK::horizontalOrientation], 1);
}

// Undo reaches the shown counter and says what changed; a bulk change
// commits without a step.
TEST_F (DigitalCounterTest, UndoAnnouncesTheChangeAndBulkChangesLeaveNoStep)
{
    auto& counter = Counter ("n");
    EXPECT_EQ (counter.GetControlTree()[ControlKeys::skin].toString(), "c0314d110819469ba06e47e07c6d396a");
    // Leading zeros are accepted and read as 7. With the two orientation edits this makes three
    // steps, undone below in reverse: vertical, horizontal, digits.
    Edit (counter, CTK::numDigits, "007");
    EXPECT_EQ (counter.GetNumberOfDigits(), 7);
    Edit (counter, CTK::horizontalOrientation, 0);
    Edit (counter, CTK::verticalOrientation, 2);
    EXPECT_EQ (counter.GetJustification(), juce::Justification::left | juce::Justification::bottom);

    // Added after the edits, so the recorded events come from the undo calls alone.
    TRecordingListener listener;
    counter.AddListener (&listener);
    ASSERT_TRUE (services.Undo());
    EXPECT_EQ (counter.GetJustification(), juce::Justification::left | juce::Justification::verticallyCentred);
    EXPECT_TRUE (listener.events.contains ("message text changed")) << listener.events.joinIntoString ("|");
    // Emptied so that the later check cannot be met by an event of the first undo. The next two
    // undo calls then share one list.
    listener.events.clear();
    ASSERT_TRUE (services.Undo());
    ASSERT_TRUE (services.Undo());
    EXPECT_EQ (counter.GetNumberOfDigits(), 2);
    EXPECT_TRUE (listener.events.contains ("message counter setting")) << listener.events.joinIntoString ("|");
    // The listener is a local object and the counter was given its address, so it is taken off
    // before the function ends.
    counter.RemoveListener (&listener);

    services.undo.clearUndoHistory();
    // Suspension is a count, so each increment needs its decrement, or later edits would go on
    // leaving no steps.
    ++services.undoSuspendCount;
    Edit (counter, CTK::numDigits, "4");
    --services.undoSuspendCount;
    EXPECT_EQ (counter.GetNumberOfDigits(), 4);
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 0);
}

// The counter under names of its own, rewritten in place, and the rows that
// keep what can be typed to what Java takes: the horizontal choice has no
// justified entry and the digit count takes digits only.
TEST_F (DigitalCounterTest, NamesARewriteAndThePanelRows)
{
    auto& counter = Counter ("n");
    // Three different names show where each one goes: the first is the Java variable, the other
    // two are the constructor's strings in that order.
    counter.SetNames ("digits", "Counter Name", "Shown Name");
    counter.UpdateBaseCode (&code);
    EXPECT_EQ (LineWithTag (counter, "control.new"),
               "digits = new OmbrixDigitalCounter( \"Counter Name\", \"Shown Name\", this, 2 );");
    counter.UpdateInitCode (&code, true);
    // Counts occurrences by the length lost when the word is removed: one costs 21 characters, a
    // duplicated line would cost 42.
    EXPECT_EQ (Text().length() - Text().replace ("SetJustificationFlags", "").length(), juce::String ("SetJustificationFlags").length());

    CPropertyPanel panel;
    counter.BuildPropertyPanel (panel);
    // Counts the rows met, as a renamed or absent row would otherwise skip its checks and let the
    // test pass.
    int checked = 0;
    for (int s = 0; s < panel.GetNumSections(); ++s)
        for (auto* row : panel.GetSection (s)->GetComponents())
        {
            if (auto* choice = dynamic_cast<CChoicePropertyComponent*> (row); choice != nullptr && row->getName().startsWith ("Horizontal"))
            {
                EXPECT_EQ (choice->GetComboBox().getNumItems(), 3) << row->getName();
                ++checked;
            }
            if (auto* text = dynamic_cast<CTextPropertyComponent*> (row); text != nullptr && row->getName() == "Number of Digits")
            {
                text->GetLabel().showEditor();
                auto* editor = text->GetLabel().getCurrentTextEditor();
                ASSERT_NE (editor, nullptr);
                editor->setText ({});
                // Typed text has to come in through insertTextAtCaret, since setText does not pass
                // the editor's input filter. The filter drops the letter and the minus, so "1a-2"
                // leaves "12".
                editor->insertTextAtCaret ("1a-2");
                EXPECT_EQ (editor->getText(), "12");
                // Passing true discards the editor's text, so the 12, which is over the limit of
                // nine digits, is not committed.
                text->GetLabel().hideEditor (true);
                ++checked;
            }
        }
    EXPECT_EQ (checked, 2);
}
