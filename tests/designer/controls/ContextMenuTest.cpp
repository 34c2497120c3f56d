/*
 * Checks the context menu of a designer control: which entries it offers and what each chosen id
 * does. ShowContextMenu hands its entries to the fixture's prompts, which keep them for Lines to
 * turn into text and reply with menuAnswer; other tests skip the menu and pass an id straight to
 * HandleContextMenuResult. Results are read from the control tree, the undo history, the calls
 * noted in services, or listeners attached to the control. The selection has to be set before the
 * menu is shown or an id is handled, since it decides about linking and about how duplication is
 * requested.
 */
#include "ControlTestSupport.h"
#include "support/TestSupport.h"

using namespace ControlTests;
using namespace ControlKeys;

namespace ContextMenuTests
{
    // The menu as the author reads it: one line per entry, "-" for a
    // separator, the shortcut after a tab, "(off)" for a disabled entry and
    // "(ticked)" for a ticked one.
    juce::StringArray Lines (const std::vector<TPrompts::TMenuEntry>& menu)
    {
        juce::StringArray lines;
        for (auto& e : menu)
        {
            // A separator has no id or text worth showing, so it skips the formatting below.
            if (e.separator)
            {
                lines.add ("-");
                continue;
            }
            auto line = juce::String (e.id) + " " + e.text;
            if (e.shortcut.isNotEmpty())
                line << "\t" << e.shortcut;
            // The marks come last and in a fixed order, so a disabled and ticked entry would end
            // in "(off) (ticked)". Tests that look up a whole line thereby also check that no mark
            // is present.
            if (! e.enabled)
                line << " (off)";
            if (e.ticked)
                line << " (ticked)";
            lines.add (line);
        }
        return lines;
    }

    // Records the Z-order requests that reach the module.
    struct TZOrderListener : public CEditableControl::Listener
    {
        // Requests and messages share one list, which lets a test check their order as well as
        // their presence.
        juce::StringArray calls;
        void BringSelectedControlsToFrontOrBack (CEditableControl*, bool toFront) override { calls.add (toFront ? "front" : "back"); }
        void BringSelectedControlsForwardsOrBackwards (CEditableControl*, bool forwards) override { calls.add (forwards ? "forward" : "backward"); }
        void OnControlMessage (CEditableControl*, const juce::String& text) override { calls.add (text); }
    };

    // Collects action messages. JUCE posts these through the message queue, so they arrive only
    // once the message loop runs.
    struct TActionCatcher : public juce::ActionListener
    {
        juce::StringArray messages;
        void actionListenerCallback (const juce::String& m) override { messages.add (m); }
    };
}

using namespace ContextMenuTests;

TEST_F (ControlTest, TheMenuOfAControlAloneInTheSelection)
{
    auto& c = Add();
    // With a single control selected there is nothing to link, so the expected text has neither a
    // link nor an unlink entry.
    services.selection = { &c };
    c.ShowContextMenu();
    EXPECT_EQ (Lines (prompts.menu).joinIntoString ("\n"),
               "10011 Bring to Front\n10013 Bring Forward\n10012 Send to Back\n10014 Send Backwards\n-\n"
               "5 Lock Size\n6 Lock Position\n-\n7 Duplicate\tAlt+Drag\n8 Delete\tdel\n11 Save as Control Set...");
}

TEST_F (ControlTest, LinkingFromTheMenuTurnsLinkIntoUnlink)
{
    auto& a = Add();
    auto& b = Add();
    services.selection = { &a, &b };

    a.ShowContextMenu();
    EXPECT_TRUE (Lines (prompts.menu).contains ("9 Link Selected Controls"));

    prompts.menuAnswer = 9;
    a.ShowContextMenu();
    EXPECT_TRUE (a.IsLinkedTo (&b));
    EXPECT_TRUE (b.IsLinkedTo (&a));

    // Back to no choice, as showing the menu again with 9 would trigger the link command a second
    // time.
    prompts.menuAnswer = 0;
    // Linking is mutual, so the menu of either control must offer to unlink.
    for (auto* control : { &a, &b })
    {
        control->ShowContextMenu();
        auto lines = Lines (prompts.menu);
        EXPECT_TRUE (lines.contains ("10 Unlink"));
        EXPECT_FALSE (lines.contains ("9 Link Selected Controls"));
    }
}

TEST_F (ControlTest, TheLockEntriesShowAndToggleTheLocks)
{
    auto& c = Add();
    c.GetControlTree().setProperty (lockPosition, true, nullptr);
    prompts.menuAnswer = 6;
    c.ShowContextMenu();
    // The recorded menu was built before the choice was carried out, so it still shows the tick
    // although the lock is already off on the next line.
    EXPECT_TRUE (Lines (prompts.menu).contains ("6 Lock Position (ticked)"));
    EXPECT_FALSE ((bool) c.GetControlTree()[lockPosition]);
    EXPECT_EQ (services.undo.getUndoDescription(), "Unlock knob1 Position");

    prompts.menuAnswer = 5;
    c.ShowContextMenu();
    // The line has no tick because the size was unlocked when the menu was built; the choice then
    // turned the lock on.
    EXPECT_TRUE (Lines (prompts.menu).contains ("5 Lock Size"));
    EXPECT_TRUE ((bool) c.GetControlTree()[lockSize]);
}

TEST_F (ControlTest, DuplicateDeleteAndSaveGoToTheModule)
{
    auto& c = Add();
    auto& copy = Add();
    // A locked copy shows that duplicating releases the position lock of the control the module
    // returns.
    copy.GetControlTree().setProperty (lockPosition, true, nullptr);
    services.selection = { &c };
    services.duplicateAnswer = &copy;
    // Leaves only what the duplicate command records for the count below.
    services.undo.clearUndoHistory();

    c.HandleContextMenuResult (7);
    EXPECT_EQ (services.moduleCalls.joinIntoString ("|"), "duplicate knob1 -1,-1");
    EXPECT_FALSE ((bool) copy.GetControlTree()[lockPosition]);
    ASSERT_EQ (services.undo.getUndoDescriptions().size(), 1);
    EXPECT_EQ (services.undo.getUndoDescription(), "Duplicate selected controls");
    // Back to zero, so the group opened for the duplication was closed again and later edits get
    // their own steps.
    EXPECT_EQ (services.undoGroupCount, 0);

    // With two controls selected the same id asks for the whole selection to be duplicated instead
    // of the one control.
    services.selection = { &c, &copy };
    c.HandleContextMenuResult (7);
    c.HandleContextMenuResult (11);
    EXPECT_EQ (services.moduleCalls.joinIntoString ("|"), "duplicate knob1 -1,-1|duplicate selection of knob1|save set knob1");

    TActionCatcher catcher;
    c.addActionListener (&catcher);
    EXPECT_TRUE (c.HandleContextMenuResult (8));
    // The command returns before its message is delivered, so the message loop has to run until
    // the catcher has it.
    TestSupport::PumpUntil ([&] { return ! catcher.messages.isEmpty(); });
    // The id follows the text without a space; its fixed length of 32 characters is checked next.
    EXPECT_EQ (catcher.messages.joinIntoString ("|"), "Delete Control" + c.GetUUIDString());
    EXPECT_EQ (c.GetUUIDString().length(), 32);
    c.removeActionListener (&catcher);

    // Zero means the menu was closed without a choice and 12 belongs to no entry, so both are
    // reported as not handled.
    EXPECT_FALSE (c.HandleContextMenuResult (0));
    EXPECT_FALSE (c.HandleContextMenuResult (12));
}

TEST_F (ControlTest, ZOrderEntriesAskTheModuleAndAnnounceTheChange)
{
    auto& c = Add();
    TZOrderListener module;
    c.AddListener (&module);
    // The ids 1 to 4 lead to the same requests as 10011 to 10014, in the same pairing: 1 and 10011
    // both bring to front. Each request reaches the module before the change is announced.
    for (int id : { 10011, 10013, 10012, 10014, 1, 3, 2, 4 })
        EXPECT_TRUE (c.HandleContextMenuResult (id));
    EXPECT_EQ (module.calls.joinIntoString (" "),
               "front Z-Order changed forward Z-Order changed back Z-Order changed backward Z-Order changed "
               "front Z-Order changed forward Z-Order changed back Z-Order changed backward Z-Order changed");
    c.RemoveListener (&module);
}

TEST_F (ControlTest, PositionAndSizeSettersKeepThePanelInStep)
{
    auto& c = Add();
    // The setter does not name a step itself; the caller opens the transaction, and left and top
    // both land in it.
    services.BeginUndoTransaction ("Move");
    c.SetControlPosition (30, 40, &services.undo);
    EXPECT_EQ (c.getPosition(), juce::Point<int> (30, 40));
    EXPECT_EQ ((int) c.GetPanelTree()[left], 30);
    EXPECT_EQ ((int) c.GetPanelTree()[top], 40);
    EXPECT_EQ (services.undo.getUndoDescriptions().size(), 1);
    EXPECT_EQ (c.GetLeftString() + "," + c.GetTopString(), "30,40");

    // Below the minimum the refusing setter writes nothing; the other writes.
    c.SetControlSize (3, 50, nullptr, true);
    EXPECT_EQ (c.GetWidthString() + "x" + c.GetHeightString(), "100x50");
    c.SetControlSize (3, 50, nullptr, false);
    // The setter takes both numbers as given: the height stays 50 and is not fitted to the ratio,
    // unlike after a width typed in the panel.
    EXPECT_EQ (c.GetWidthString() + "x" + c.GetHeightString(), "3x50");
    EXPECT_EQ (c.getWidth(), 3);
}

TEST_F (ControlTest, WithoutServicesTheMenuHasNoLinkEntryAndStillDeletes)
{
    juce::Component widget;
    // The null pointer stands where the services would be, so the control has no selection or
    // module to consult.
    CEditableControl alone (&widget, nullptr, 1);
    alone.ShowContextMenu();
    EXPECT_EQ (Lines (prompts.menu).joinIntoString ("\n"),
               "10011 Bring to Front\n10013 Bring Forward\n10012 Send to Back\n10014 Send Backwards\n-\n"
               "5 Lock Size\n6 Lock Position\n-\n7 Duplicate\tAlt+Drag\n8 Delete\tdel\n11 Save as Control Set...");

    // Duplicate, link and the control-set dialog have nobody to ask; the
    // deletion is still announced to whoever listens.
    for (int id : { 7, 9, 11 })
        EXPECT_TRUE (alone.HandleContextMenuResult (id)) << id;
    TActionCatcher catcher;
    alone.addActionListener (&catcher);
    EXPECT_TRUE (alone.HandleContextMenuResult (8));
    TestSupport::PumpUntil ([&] { return ! catcher.messages.isEmpty(); });
    EXPECT_EQ (catcher.messages.joinIntoString ("|"), "Delete Control" + alone.GetUUIDString());
    alone.removeActionListener (&catcher);
}
