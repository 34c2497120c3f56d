/*
 * Drives property edits on designer controls and checks that the control tree, the panel copy, the
 * component's bounds, the undo history and the listener events agree afterwards. Tests set up
 * state by writing to the control tree with a null undo manager, which leaves no undo step, and
 * then call Edit for the change under test. The fixture's services and prompts are shared by the
 * controls of a test: services holds the undo history and the selection count, while prompts
 * records questions and warnings and supplies the answer. That answer has to be set before the
 * edit that asks for it.
 */
#include "ControlTestSupport.h"

using namespace ControlTests;
using namespace ControlKeys;

namespace
{
    // Counts the transactions that can still be undone. Undone steps move to the redo list and
    // drop out of this number, so a result of 0 can also mean that everything was taken back.
    int Steps (juce::UndoManager& undo) { return undo.getUndoDescriptions().size(); }
}

// Every plain row of the commit table: one named undo step, the copy to the
// selection where the row asks for it, and undo and redo that bring the
// control tree and the panel copy back together.
TEST_F (ControlTest, EachCommitRowIsOneNamedUndoStepThatUndoAndRedoMirrorIntoThePanel)
{
    // The skin row below commits this same id, so it is registered before the loop starts.
    services.skinNames["459e412bc7ea49489951726e1e4db3e5"] = "Other";
    // The value must differ from what a new control holds, because the loop expects exactly one
    // step from each row. It is a juce::var, which compares a string with a number by their text,
    // so the row with "-3" matches whether the tree keeps text or an integer.
    struct Row { juce::Identifier key; juce::var value; const char* name; bool copied; };
    const Row rows[] = {
        { left, 30, "Move knob1", true },
        { top, 25, "Move knob1", true },
        { canBeAutomated, false, "Toggle knob1 Automatable Flag", true },
        { notes, "a note", "Edit knob1 Notes", false },
        { tooltip, "tip", "Edit knob1 Properties", false },
        { name, "knob9", "Change Control Name to knob9", false },
        { displayName, "Knob Nine", "Edit knob1 Display Name", false },
        { variableName, "knobNine", "Edit knob1 Variable Name", false },
        { lockPosition, true, "Lock knob1 Position", true },
        { lockSize, true, "Lock knob1 Size", true },
        { lockAspectRatio, false, "Unlock Aspect Ratio for knob1", true },
        { skin, "459e412bc7ea49489951726e1e4db3e5", "Change knob1 Skin", true },
        { textOverlayText, "T", "Edit Text Overlay Properties for knob1", true },
        { textOverlayHorizontalJustification, 2, "Edit Overlay Properties for knob1", true },
        { textOverlayRectLeft, "-3", "Edit Overlay Properties for knob1", true },
        { tooltipUnits, "Hz", "Change Tooltip Units for knob1", true },
        { isBackgroundObject, true, "Toggle background-object property for knob1", true },
        { wantsMouseNotifications, true, "Toggle wants-mouse-notifications setting for knob1", true },
        { isHighResolution, true, "Toggle high-resolution property for knob1", true },
    };

    for (auto& row : rows)
    {
        SCOPED_TRACE (row.key.toString());
        services.controls.clear();
        services.undo.clearUndoHistory();
        // The step names in the table contain knob1, so the numbering restarts for each row;
        // otherwise the second row would get a control with a higher number.
        services.nextNumber = 1;
        auto& control = Add();
        // A new control has neither capability, and without them the overlay and background rows
        // would be ignored and leave no step.
        control.overlays = true;
        control.backgroundCapable = true;
        TRecordingListener listener;
        control.AddListener (&listener);
        // Read before the edit, as this is the value undo has to bring back in both trees.
        auto before = control.GetControlTree()[row.key];

        Edit (control, row.key, row.value);

        EXPECT_EQ (control.GetControlTree()[row.key], row.value);
        // Stops the whole test on a mismatch, since the name, undo and redo checks that follow
        // mean nothing without exactly one step.
        ASSERT_EQ (Steps (services.undo), 1);
        EXPECT_EQ (services.undo.getUndoDescription(), row.name);
        bool copied = false;
        // A copy event reads like "copy lockPosition=1". Including the equals sign in the prefix
        // keeps a key from matching a longer key that starts with the same letters; the value
        // after it is not compared here.
        for (auto& e : listener.events)
            copied = copied || e.startsWith ("copy " + row.key.toString() + "=");
        EXPECT_EQ (copied, row.copied);

        EXPECT_TRUE (services.Undo());
        EXPECT_EQ (control.GetControlTree()[row.key], before);
        EXPECT_EQ (control.GetPanelTree()[row.key], before);
        EXPECT_TRUE (services.Redo());
        EXPECT_EQ (control.GetControlTree()[row.key], row.value);
        EXPECT_EQ (control.GetPanelTree()[row.key], row.value);
        // Still one step after undo and redo, so replaying a change does not record a further one.
        EXPECT_EQ (Steps (services.undo), 1);
        control.RemoveListener (&listener);
    }
}

TEST_F (ControlTest, SeveralSelectedControlsGetMultiNamesAndOneUndoRevertsThemAll)
{
    auto& a = Add();
    auto& b = Add();
    services.selectedCount = 2;
    // The copier plays the part of the module: it listens to both controls and carries a copied
    // change from the edited one to the other.
    TSelectionCopier module (services, { &a, &b });
    a.AddListener (&module);
    b.AddListener (&module);

    Edit (a, left, 70);
    EXPECT_EQ ((int) b.GetControlTree()[left], 70);
    EXPECT_EQ (b.getX(), 70);
    // The copy to b joins the step that the edit of a opened, which is why a single undo can
    // revert both controls.
    EXPECT_EQ (Steps (services.undo), 1);
    EXPECT_EQ (services.undo.getUndoDescription(), "Move Selected Controls");

    // Notes are a row without copying in the table above, so b keeps its empty text even though it
    // is selected.
    Edit (a, notes, "only here");
    EXPECT_EQ (b.GetControlTree()[notes].toString(), "");

    // The notes edit left its own step on top of the move, so it has to go first for the next undo
    // to reach the move.
    services.undo.undo();   // the notes
    EXPECT_TRUE (services.Undo());
    EXPECT_EQ (a.getX(), 0);
    EXPECT_EQ (b.getX(), 0);
    EXPECT_EQ ((int) b.GetPanelTree()[left], 0);
}

TEST_F (ControlTest, WidthAndHeightFollowTheAspectRatioInOneStep)
{
    auto& control = Add();   // native 100 x 50: ratio 2.0
    TRecordingListener listener;
    control.AddListener (&listener);

    // 101 / 2.0 is 50.5, and the height is expected to come out as 50, not 51.
    Edit (control, width, 101);
    EXPECT_EQ (control.getBounds().withZeroOrigin(), juce::Rectangle<int> (101, 50));
    EXPECT_EQ ((int) control.GetControlTree()[height], 50);
    // The height that follows from the width belongs to the same step, so undo cannot leave a size
    // that breaks the ratio.
    EXPECT_EQ (Steps (services.undo), 1);
    EXPECT_EQ (services.undo.getUndoDescription(), "Resize knob1");
    EXPECT_TRUE (listener.events.contains ("width 101"));
    EXPECT_TRUE (listener.events.contains ("copy width=101"));

    // The ratio works the other way round too: 30 * 2.0 gives a width of 60.
    Edit (control, height, 30);
    EXPECT_EQ (control.getBounds().withZeroOrigin(), juce::Rectangle<int> (60, 30));
    // Two edits made two steps, so the size goes from 60 x 30 back to 101 x 50 and then to the
    // native 100 x 50.
    EXPECT_TRUE (services.Undo());
    EXPECT_TRUE (services.Undo());
    EXPECT_EQ (control.getBounds().withZeroOrigin(), juce::Rectangle<int> (100, 50));
    EXPECT_EQ ((int) control.GetPanelTree()[width], 100);
    EXPECT_EQ ((int) control.GetPanelTree()[height], 50);
}

TEST_F (ControlTest, LockedPositionAndSizeAskFirst)
{
    auto& control = Add();
    // Both locks are written without an undo manager, so the counts below contain only what the
    // edits record.
    control.GetControlTree().setProperty (lockPosition, true, nullptr);
    control.GetControlTree().setProperty (lockSize, true, nullptr);

    prompts.answer = false;
    Edit (control, left, 40);
    // The prompt is recorded as title and text joined by a bar. After a refusal the panel copy,
    // which already held 40, has to be put back to 0, the lock stays on and no step is left.
    EXPECT_EQ (prompts.questions, juce::StringArray ("Position is Locked|This control's position is locked. Do you want to unlock it?"));
    EXPECT_EQ ((int) control.GetPanelTree()[left], 0);
    EXPECT_EQ (control.getX(), 0);
    EXPECT_TRUE ((bool) control.GetControlTree()[lockPosition]);
    EXPECT_EQ (Steps (services.undo), 0);

    Edit (control, width, 60);
    // Questions accumulate over the test, so the one about the size is the second entry.
    EXPECT_EQ (prompts.questions[1], "Size is Locked|This control's size is locked. Do you want to unlock it?");
    EXPECT_EQ (control.getWidth(), 100);

    prompts.answer = true;
    Edit (control, left, 40);
    EXPECT_EQ (control.getX(), 40);
    EXPECT_FALSE ((bool) control.GetControlTree()[lockPosition]);
    EXPECT_FALSE ((bool) control.GetPanelTree()[lockPosition]);
    // The list runs from newest to oldest: the unlock is committed first as a step of its own and
    // the move follows. The two refused edits left nothing in it.
    EXPECT_EQ (services.undo.getUndoDescriptions(), juce::StringArray ({ "Move knob1", "Unlock knob1 Position" }));
}

TEST_F (ControlTest, WhileSuspendedEditsGoStraightInWithoutStepsCopiesOrQuestions)
{
    auto& control = Add();
    control.GetControlTree().setProperty (lockPosition, true, nullptr);
    TRecordingListener listener;
    control.AddListener (&listener);

    // A counter rather than a flag, so each increment needs its matching decrement before normal
    // recording resumes.
    ++services.undoSuspendCount;
    Edit (control, left, 33);
    Edit (control, name, "knob1");   // unchanged: nothing happens
    --services.undoSuspendCount;

    EXPECT_EQ (control.getX(), 33);
    EXPECT_EQ ((int) control.GetControlTree()[left], 33);
    EXPECT_EQ (Steps (services.undo), 0);
    EXPECT_TRUE (prompts.questions.isEmpty());
    // The plain announcement of the new position still goes out while suspended; only the copy
    // request to the selection is held back.
    EXPECT_TRUE (listener.events.contains ("left 33"));
    EXPECT_FALSE (listener.events.joinIntoString (",").contains ("copy"));
}

TEST_F (ControlTest, UndoOfALockedMoveMovesTheComponentAndAnnouncesWithoutAsking)
{
    auto& control = Add();
    Edit (control, left, 80);
    // Locked only after the move and without a step, so the move is still the newest thing to undo
    // and the lock is on when it is replayed.
    control.GetControlTree().setProperty (lockPosition, true, nullptr);
    TRecordingListener listener;
    control.AddListener (&listener);

    EXPECT_TRUE (services.Undo());
    EXPECT_EQ (control.getX(), 0);
    EXPECT_EQ ((int) control.GetPanelTree()[left], 0);
    EXPECT_TRUE (listener.events.contains ("left 0"));
    EXPECT_TRUE (prompts.questions.isEmpty());
    // The move has gone over to the redo list. Had the undo recorded a change of its own, that new
    // step would have cleared this list.
    EXPECT_EQ (services.undo.getRedoDescriptions().size(), 1);
    EXPECT_EQ (Steps (services.undo), 0);
}

TEST_F (ControlTest, NamesInUseAreRefusedWithTheirText)
{
    Add();
    auto& second = Add();   // knob2
    for (auto* key : { &name, &displayName })
    {
        SCOPED_TRACE (key->toString());
        // Emptied for each key, so that the comparison below sees only the warning of the current
        // pass.
        prompts.warnings.clear();
        Edit (second, *key, "knob1");
        EXPECT_EQ (prompts.warnings, juce::StringArray ("Name Already In Use|There's another object already using the name \"knob1\"."));
        // The panel took the refused text first, so it must be set back to knob2; the control tree
        // never loses that value.
        EXPECT_EQ (second.GetPanelTree()[*key].toString(), "knob2");
        EXPECT_EQ (second.GetControlTree()[*key].toString(), "knob2");
        EXPECT_EQ (Steps (services.undo), 0);
    }
}

TEST_F (ControlTest, TextAndImageOverlaysExcludeEachOtherInOneStep)
{
    auto& control = Add();
    control.overlays = true;
    Edit (control, hasOverlays, true);
    Edit (control, hasTextOverlay, true);

    EXPECT_TRUE ((bool) control.GetControlTree()[hasTextOverlay]);
    EXPECT_FALSE ((bool) control.GetControlTree()[hasOverlays]);
    EXPECT_FALSE ((bool) control.GetPanelTree()[hasOverlays]);
    // One step per edit: switching the image overlay off is part of the step that switches the
    // text overlay on. Undoing that step therefore restores both flags together.
    EXPECT_EQ (Steps (services.undo), 2);

    EXPECT_TRUE (services.Undo());
    EXPECT_TRUE ((bool) control.GetControlTree()[hasOverlays]);
    EXPECT_FALSE ((bool) control.GetControlTree()[hasTextOverlay]);
    EXPECT_TRUE ((bool) control.GetPanelTree()[hasOverlays]);
}

TEST_F (ControlTest, OverlayOffsetsMustBeIntegers)
{
    auto& control = Add();
    control.overlays = true;
    // One text with a fraction, one without digits and one with a doubled sign; each must be
    // refused with a warning and leave the offset at 0.
    for (auto* text : { "3.5", "x", "--1" })
    {
        Edit (control, textOverlayRectTop, text);
        EXPECT_EQ ((int) control.GetPanelTree()[textOverlayRectTop], 0) << text;
    }
    EXPECT_EQ (prompts.warnings.size(), 3);
    EXPECT_EQ (prompts.warnings[0], "Invalid Value|Overlay rectangle offsets must be integers.");
    // Surrounding spaces and a single minus sign are accepted.
    Edit (control, textOverlayRectTop, " -3 ");
    EXPECT_EQ ((int) control.GetControlTree()[textOverlayRectTop], -3);
}

TEST_F (ControlTest, KeysTheBaseDoesNotHandleChangeNothing)
{
    auto& control = Add();   // no overlays, no background
    // False tells the caller that the key was not handled, here because the control has no
    // overlays.
    EXPECT_FALSE (control.OnPanelPropertyChanged (hasTextOverlay));
    Edit (control, isBackgroundObject, true);
    Edit (control, "someClassKey", 5);
    EXPECT_FALSE ((bool) control.GetControlTree()[isBackgroundObject]);
    // The unknown key must not even be added to the control tree, which a check of its value alone
    // could not show.
    EXPECT_FALSE (control.GetControlTree().hasProperty ("someClassKey"));
    EXPECT_EQ (Steps (services.undo), 0);
}

TEST_F (ControlTest, ChangesOutsideThePanelAreAnnouncedByKey)
{
    auto& control = Add();
    TRecordingListener listener;
    control.AddListener (&listener);
    // Writing to the tree directly skips the panel, so the events below come from the control
    // reacting to its own tree.
    auto& tree = control.GetControlTree();
    tree.setProperty (top, 12, nullptr);
    tree.setProperty (variableName, "v", nullptr);
    tree.setProperty (zOrder, 3, nullptr);
    tree.setProperty (notes, "n", nullptr);

    EXPECT_EQ (control.getY(), 12);
    // Each write first sends the general setting message and then the event for its key. The
    // Z-order adds a message of its own, while notes have no event beyond the general one.
    EXPECT_EQ (listener.events, juce::StringArray ({ "message control setting", "top 12",
                                                     "message control setting", "variable v",
                                                     "message control setting", "z-order", "message Z-Order changed",
                                                     "message control setting", "message control setting" }));
    EXPECT_EQ ((int) control.GetPanelTree()[zOrder], 3);
}

TEST_F (ControlTest, CodeChangeMarksAndTheirRelease)
{
    auto& control = Add();
    TRecordingListener listener;
    control.AddListener (&listener);

    Edit (control, notes, "not in the code");
    EXPECT_FALSE (control.IsCodeChangePending());
    Edit (control, left, 5);
    EXPECT_TRUE (control.IsCodeChangePending());

    listener.events.clear();
    // Only the first call changes the mark from pending to released, so two calls send a single
    // message.
    control.SetSettingChangedPending (false);
    control.SetSettingChangedPending (false);
    EXPECT_EQ (listener.events, juce::StringArray ("message control setting"));

    // A replayed step marks the control too; a plain change does not.
    EXPECT_TRUE (services.Undo());
    // The step just undone is the edit of left, the newest one. The mark had been released before,
    // so the replay must have set it again.
    EXPECT_TRUE (control.IsCodeChangePending());
}

TEST_F (ControlTest, LockCommandsGoThroughThePanelAndReachTheSelection)
{
    auto& control = Add();
    TRecordingListener listener;
    control.AddListener (&listener);

    control.SetPositionLocked (true);
    control.SetSizeLocked (true);
    EXPECT_TRUE (control.IsPositionLocked());
    EXPECT_TRUE (control.IsSizeLocked());
    EXPECT_FALSE (control.IsResizable());
    // Newest first, so the size lock, set second, leads the list.
    EXPECT_EQ (services.undo.getUndoDescriptions(), juce::StringArray ({ "Lock knob1 Size", "Lock knob1 Position" }));
    EXPECT_TRUE (listener.events.contains ("copy lockPosition=1"));
    EXPECT_TRUE (listener.events.contains ("copy lockSize=1"));
}

// A width typed far from the current one brings the height the ratio gives,
// not the height the control had.
TEST_F (ControlTest, ATypedWidthTakesTheHeightOfTheRatio)
{
    auto& control = Add();   // native 100 x 50: ratio 2.0
    // 160 / 2.0 gives 80, clearly apart from the old height of 50. The width of 101 used earlier
    // cannot show this, as its result equals the height the control already had.
    Edit (control, width, 160);
    EXPECT_EQ (control.getBounds().withZeroOrigin(), juce::Rectangle<int> (160, 80));
    EXPECT_EQ ((int) control.GetControlTree()[height], 80);
    EXPECT_EQ (Steps (services.undo), 1);
}
