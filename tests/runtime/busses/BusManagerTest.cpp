/*
 * Tests the bus manager through the two-module bench: its channel tables, colours, saved trees,
 * undo steps and the conversion of a bus to cables. Each test builds its own bench and stops at
 * once if the modules did not load. State is changed through the manager or the platters, then
 * checked from several sides: the manager's tables, the platters' channels, the calls Java heard
 * and the actions in the undo manager. Reading the Java calls empties them, so a read whose result
 * is dropped marks the start of the next check.
 */
#include "BusBench.h"
#include "runtime/rack/Cable.h"
#include "runtime/rack/MultiJackUndo.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

using namespace BusTests;

namespace
{
// Collects log lines while it lives.
struct LogLines : juce::Logger
{
    // The previous logger is put back on destruction, so a collector must end before another one
    // that was made earlier. Lines are kept here and not passed on to the previous logger.
    LogLines() : previous (juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger (this); }
    ~LogLines() override { juce::Logger::setCurrentLogger (previous); }
    void logMessage (const juce::String& line) override { lines.add (line); }
    juce::Logger* previous;
    juce::StringArray lines;
};
}

// Java is told a kind's highest channel, not each bus. After 7, adding 3 is silent because the
// maximum stays 7; removing 7 lowers it to 3, and removing the last bus reports 0.
TEST (BusManagerTables, HighestChannelsReachJavaOnlyWhenTheyChange)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    auto& busses = b.Busses();
    EXPECT_EQ (BusManager::GetPalette().getFirst(), 0xFF464646u);
    EXPECT_EQ (BusManager::GetPalette()[1], 0xFF193866u);
    EXPECT_EQ (BusManager::GetPalette()[2], 0xFF60205Du);

    b.AddBus (0, 7);
    EXPECT_EQ (b.TakeCalls(), "highest0=7;");
    b.AddBus (0, 3);
    EXPECT_EQ (b.TakeCalls(), "");
    busses.RemoveBus (0, 7, false);
    EXPECT_EQ (b.TakeCalls(), "highest0=3;");
    busses.RemoveBus (0, 3, false);
    EXPECT_EQ (b.TakeCalls(), "highest0=0;");

    // A bus moved above its kind's highest channel tells Java too.
    b.AddBus (1, 2);
    // Drops the call that adding channel 2 caused, so the next read shows only the move.
    b.TakeCalls();
    auto moved = b.Bus (9, "bus");
    // The channel argument names the existing bus, and the channel inside the info says where it
    // goes, so this moves the bus from 2 to 9.
    EXPECT_TRUE (busses.AddBus (1, 2, moved, false));
    EXPECT_EQ (b.TakeCalls(), "highest1=9;");

    // Free channels leave out the taken ones.
    for (int c : { 1, 2, 32 })
        b.AddBus (2, c);
    // With 1, 2 and 32 taken, the 29 channels from 3 to 31 remain, in rising order.
    juce::Array<int> expected;
    for (int c = 3; c <= 31; ++c)
        expected.add (c);
    EXPECT_EQ (busses.GetFreeChannels (2), expected);
}

// Adding to a channel that already has a bus edits that bus. The test walks through a new colour,
// identical values and a new channel, with a fresh transaction for each, so the recorded actions
// belong to one edit only.
TEST (BusManagerTables, ChangesMoveTheJacksAndRecordOneStepOrNone)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    auto& busses = b.Busses();
    b.AddBus (0, 2, "two");
    auto* in = b.Platter (0, audioIn);
    auto* out = b.Platter (1, audioOut);
    in->AssignBus (2, false);
    out->AssignBus (2, false);
    // Assigned twice, counted once.
    in->AssignBus (2, false);
    BusInfo found;
    busses.FindBus (0, 2, found);
    // The count is of multi-jacks, not of their sub-jacks: two platters with six sub-jacks each
    // give 2.
    EXPECT_EQ (found.jackCount, 2);
    EXPECT_EQ (busses.GetRegisteredJacks().size(), 2);
    b.TakeCalls();

    // Colour only: the jacks stay, one "change" step.
    b.Undo().beginNewTransaction();
    auto recoloured = b.Bus (2, "two", 0xff112233);
    EXPECT_TRUE (busses.AddBus (0, 2, recoloured, true));
    EXPECT_EQ (in->GetBusChannel(), 2);
    EXPECT_EQ (b.TakeCalls(), "");
    juce::Array<const juce::UndoableAction*> actions;
    b.Undo().getActionsInCurrentTransaction (actions);
    ASSERT_EQ (actions.size(), 1);
    auto* change = dynamic_cast<const BusManagerUndo*> (actions[0]);
    ASSERT_NE (change, nullptr);
    // An edit is a single action of its own type, not a removal followed by an addition, which
    // would show up as more than one action.
    EXPECT_EQ (change->type, (int) BusManagerUndo::change);

    // The same values again: false, and nothing recorded.
    b.Undo().beginNewTransaction();
    auto same = b.Bus (2, "two", 0xff112233);
    EXPECT_FALSE (busses.AddBus (0, 2, same, true));
    EXPECT_FALSE (b.Undo().canRedo());
    // The undo manager appends to the array it is given, so the action found above has to be
    // cleared out before asking again.
    actions.clear();
    b.Undo().getActionsInCurrentTransaction (actions);
    // The new transaction has been opened but no action was performed in it, so an edit without
    // effect leaves the list empty.
    EXPECT_TRUE (actions.isEmpty());

    // 2 to 5: the same jacks follow, and Java hears them move.
    b.Undo().beginNewTransaction();
    auto moved = b.Bus (5, "five", 0xff112233);
    EXPECT_TRUE (busses.AddBus (0, 2, moved, true));
    EXPECT_EQ (in->GetBusChannel(), 5);
    EXPECT_EQ (out->GetBusChannel(), 5);
    ASSERT_GE (busses.FindBus (0, 5, found), 0);
    // The jacks are still counted after the move, so registrations travel with the bus and need no
    // new assignment.
    EXPECT_EQ (found.jackCount, 2);
    EXPECT_FALSE (busses.HasBus (0, 2));
    // Java's index is zero-based, so channel 5 is heard as 4.
    EXPECT_EQ (b.JavaBusIndex (0, audioIn), 4);

    // Undone, the bus is back on 2 with its jacks; redone, on 5 again.
    ASSERT_TRUE (b.Undo().undo());
    ASSERT_GE (busses.FindBus (0, 2, found), 0);
    EXPECT_EQ (found.name, "two");
    EXPECT_EQ (found.jackCount, 2);
    EXPECT_EQ (in->GetBusChannel(), 2);
    EXPECT_EQ (out->GetBusChannel(), 2);
    ASSERT_TRUE (b.Undo().redo());
    EXPECT_EQ (in->GetBusChannel(), 5);
    EXPECT_EQ (out->GetBusChannel(), 5);
}

// Removed with undo, a bus takes each of its multi-jacks off as a step of
// its own before its own step; undone, the bus is back first and the
// multi-jacks find it.
TEST (BusManagerTables, RemovingABusWithUndoTakesItsJacksOffFirst)
{
    // Both platters are on the bus, so the removal should record three actions. The undo manager
    // reverts a transaction's actions from last to first, which is why the bus's own action has to
    // be the last one: undo then restores the bus before the platters are assigned to it.
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    auto& busses = b.Busses();
    b.AddBus (0, 6, "six");
    auto* in = b.Platter (0, audioIn);
    auto* out = b.Platter (1, audioOut);
    in->AssignBus (6, false);
    out->AssignBus (6, false);

    b.Undo().beginNewTransaction ("Remove Bus");
    busses.RemoveBus (0, 6, true);
    juce::Array<const juce::UndoableAction*> actions;
    b.Undo().getActionsInCurrentTransaction (actions);
    ASSERT_EQ (actions.size(), 3);
    EXPECT_NE (dynamic_cast<const MultiJackUndo*> (actions[0]), nullptr);
    EXPECT_NE (dynamic_cast<const MultiJackUndo*> (actions[1]), nullptr);
    auto* removal = dynamic_cast<const BusManagerUndo*> (actions[2]);
    ASSERT_NE (removal, nullptr);
    EXPECT_EQ (removal->type, (int) BusManagerUndo::remove);
    EXPECT_FALSE (busses.HasBus (0, 6));
    EXPECT_EQ (in->GetBusChannel(), 0);
    // No platter may stay registered once its bus is gone, or the registry would list jacks on a
    // bus that no longer exists.
    EXPECT_TRUE (busses.GetRegisteredJacks().isEmpty());

    ASSERT_TRUE (b.Undo().undo());
    BusInfo found;
    ASSERT_GE (busses.FindBus (0, 6, found), 0);
    EXPECT_EQ (found.name, "six");
    EXPECT_EQ (found.jackCount, 2);
    EXPECT_EQ (in->GetBusChannel(), 6);
    EXPECT_EQ (out->GetBusChannel(), 6);
    // Redo replays the three actions in their recorded order, so the platters leave again before
    // the bus is removed.
    ASSERT_TRUE (b.Undo().redo());
    EXPECT_FALSE (busses.HasBus (0, 6));
    EXPECT_EQ (out->GetBusChannel(), 0);
}

// A colour counts as used once a bus has had it, and removing that bus does not give it back. Only
// clearing the manager refills the pool.
TEST (BusManagerTables, ColoursLeaveThePoolUntilTheRackIsCleared)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    auto& busses = b.Busses();
    const auto& palette = BusManager::GetPalette();
    for (int i = 0; i < 64; ++i)
    {
        // The 64 rounds fill two kinds of 32 channels: i = 0 is kind 0, channel 1; i = 31 is kind
        // 0, channel 32; i = 32 is kind 1, channel 1.
        auto info = b.Bus (i % 32 + 1, "b", palette[i]);
        busses.AddBus (i / 32, i % 32 + 1, info, false);
    }
    EXPECT_TRUE (busses.GetFreeColours().isEmpty());
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE (palette.contains (busses.PickBusColour()));

    busses.RemoveBus (0, 1, false);
    EXPECT_TRUE (busses.GetFreeColours().isEmpty());
    busses.Clear();
    // The comparison covers order as well as content, so the pool must come back in palette order.
    EXPECT_EQ (busses.GetFreeColours(), palette);
    EXPECT_EQ (busses.GetBusCount (0), 0);
}

// Covers both directions of the saved form. Each kind with busses gets one child list and a count
// property, and a kind without busses leaves no trace in the tree. Loading replaces the current
// state.
TEST (BusRecords, SaveWritesKindsInOrderAndLoadReadsWhatIsThere)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    auto& busses = b.Busses();
    auto three = b.Bus (3, "three", 0xff464646);
    auto one = b.Bus (1, "one", 0);
    busses.AddBus (1, 3, three, false);
    busses.AddBus (1, 1, one, false);

    juce::ValueTree saved ("busManager");
    busses.SaveState (saved);
    EXPECT_EQ (saved.getNumChildren(), 1);
    auto list = saved.getChildWithName ("bustype1");
    ASSERT_TRUE (list.isValid());
    EXPECT_EQ ((int) saved.getProperty ("buscount1"), 2);
    EXPECT_FALSE (saved.hasProperty ("buscount0"));
    EXPECT_FALSE (saved.hasProperty ("buscount2"));
    ASSERT_EQ (list.getNumChildren(), 2);
    // Children are named by their position in the list, not by channel, and the list keeps the
    // order of adding: channel 3 is child "0" and channel 1 is child "1".
    EXPECT_EQ (list.getChild (0).getType().toString(), "0");
    EXPECT_EQ ((int) list.getChild (0).getProperty ("channel"), 3);
    EXPECT_EQ (list.getChild (0).getProperty ("color").toString(), "ff464646");
    EXPECT_EQ (list.getChild (1).getType().toString(), "1");
    EXPECT_EQ ((int) list.getChild (1).getProperty ("channel"), 1);
    // Colours are written as hexadecimal text without padding, so a colour of 0 becomes the single
    // digit "0" and must load back as 0.
    EXPECT_EQ (list.getChild (1).getProperty ("color").toString(), "0");

    // Loading: the clear reports 0 for the kind that had busses, then each rise.
    b.TakeCalls();
    busses.LoadState (saved);
    // Channel 3 loads first and raises the highest channel from 0 to 3. Channel 1 follows and is
    // silent, as it does not raise it.
    EXPECT_EQ (b.TakeCalls(), "highest1=0;highest1=3;");
    BusInfo found;
    ASSERT_GE (busses.FindBus (1, 1, found), 0);
    EXPECT_EQ (found.colour, 0u);
    EXPECT_EQ (found.name, "one");

    // A count of three with children "0" and "2" gives two busses.
    juce::ValueTree gaps ("busManager");
    juce::ValueTree mono ("bustype0");
    // A value tree is a handle to shared data, so children added to the list later also appear
    // under the parent.
    gaps.appendChild (mono, nullptr);
    gaps.setProperty ("buscount0", 3, nullptr);
    for (auto [type, channel] : { std::pair<const char*, int> { "0", 4 }, { "2", 6 } })
    {
        juce::ValueTree child { juce::Identifier (type) };
        child.setProperty ("channel", channel, nullptr);
        child.setProperty ("color", "ff00ff00", nullptr);
        child.setProperty ("name", "n", nullptr);
        mono.appendChild (child, nullptr);
    }
    busses.LoadState (gaps);
    // The count bounds the names looked up. "0" and "2" exist and "1" is passed over, so a gap
    // does not end the loading.
    EXPECT_EQ (busses.GetBusCount (0), 2);
    // The tree has no list for kind 1, so the two busses loaded earlier must be gone: loading
    // clears every kind, not just those it finds.
    EXPECT_EQ (busses.GetBusCount (1), 0);
}

// Saved trees may hold anything, so each record is judged by itself: a bad channel costs that one
// bus and writes a log line, while the other records still load. All cases run on one manager, so
// a case that expects 0 also shows that the busses of the case before were cleared.
TEST (BusRecords, HostileTreesLoadWhatIsValidAndLogTheRest)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    auto& busses = b.Busses();
    struct Case
    {
        const char* what;
        int count;
        std::vector<std::pair<juce::var, juce::var>> children;   // channel (void: none), colour
        // The number of busses that should exist after loading, and whether loading should write
        // at least one log line.
        int loaded;
        bool logged;
    };
    const Case cases[] = {
        { "huge count", std::numeric_limits<int>::max(), { { 5, "ff102030" } }, 1, false },
        { "no channel", 2, { { juce::var(), "ff102030" }, { 6, "ff102030" } }, 1, true },
        { "channel 0", 1, { { 0, "ff102030" } }, 0, true },
        { "channel 33 and -4", 2, { { 33, "ff102030" }, { -4, "1" } }, 0, true },
        { "garbage colour", 1, { { 8, "zz-not-a-colour" } }, 1, false },
        { "negative count", -5, { { 8, "ff102030" } }, 0, false },
    };
    for (auto& c : cases)
    {
        juce::ValueTree tree ("busManager");
        juce::ValueTree list ("bustype2");
        tree.appendChild (list, nullptr);
        tree.setProperty ("buscount2", c.count, nullptr);
        for (size_t i = 0; i < c.children.size(); ++i)
        {
            juce::ValueTree child { juce::Identifier (juce::String ((int) i)) };
            // A void channel leaves the property out altogether, which differs from a stored 0;
            // both cases are expected to be refused and logged.
            if (! c.children[i].first.isVoid())
                child.setProperty ("channel", c.children[i].first, nullptr);
            child.setProperty ("color", c.children[i].second, nullptr);
            list.appendChild (child, nullptr);
        }
        // Made anew for each case, so lines from an earlier case cannot satisfy this one.
        LogLines log;
        busses.LoadState (tree);
        EXPECT_EQ (busses.GetBusCount (2), c.loaded) << c.what;
        EXPECT_EQ (! log.lines.isEmpty(), c.logged) << c.what;
        for (auto& bus : busses.GetBusses (2))
        {
            EXPECT_TRUE (bus.channel >= 1 && bus.channel <= 32) << c.what;
            // No case writes a name, so a missing name must load as empty text and not reject the
            // bus.
            EXPECT_EQ (bus.name, "") << c.what;
        }
    }

    // A child named "01" is not the record "1": it is passed over unlogged.
    {
        juce::ValueTree tree ("busManager");
        juce::ValueTree list ("bustype2");
        tree.appendChild (list, nullptr);
        tree.setProperty ("buscount2", 2, nullptr);
        for (auto* type : { "0", "01" })
        {
            juce::ValueTree child { juce::Identifier (type) };
            // "0" gets channel 10 and "01" gets channel 11. Both channels are valid, so only the
            // name can keep the second one out.
            child.setProperty ("channel", juce::String (type).getIntValue() + 10, nullptr);
            list.appendChild (child, nullptr);
        }
        LogLines log;
        busses.LoadState (tree);
        EXPECT_EQ (busses.GetBusCount (2), 1);
        EXPECT_TRUE (busses.HasBus (2, 10));
        EXPECT_TRUE (log.lines.isEmpty()) << log.lines.joinIntoString ("|");
    }

    // A multi-jack that names channel 99 is logged and stays off every bus.
    LogLines log;
    juce::ValueTree state ("state");
    state.setProperty ("midiIn-busAssignment", 99, nullptr);
    b.Platter (0, midiIn)->RestoreState (state);
    // Channel 0 is how a platter says that it is on no bus.
    EXPECT_EQ (b.Platter (0, midiIn)->GetBusChannel(), 0);
    EXPECT_FALSE (log.lines.isEmpty());
    EXPECT_FALSE (busses.HasBus (2, 99));
}

// A conversion replaces a bus with direct cables in one transaction. The bus, its platters'
// assignments and the cables therefore change together on convert, undo and redo.
TEST (BusRecords, ConversionToCablesIsOneStepEachWay)
{
    Bench b;
    ASSERT_EQ (b.modules.size(), 2) << b.failure;
    auto& busses = b.Busses();
    b.AddBus (0, 4, "four");
    auto* in0 = b.Platter (0, audioIn);
    auto* in1 = b.Platter (1, audioIn);
    auto* out1 = b.Platter (1, audioOut);
    in0->AssignBus (4, false);
    // One input alone has nothing to be cabled to, so the bus cannot be converted. A second input
    // and an output make it possible.
    EXPECT_FALSE (busses.CanConvertBusToCables (0, 4));
    in1->AssignBus (4, false);
    out1->AssignBus (4, false);
    EXPECT_TRUE (busses.CanConvertBusToCables (0, 4));
    EXPECT_FALSE (busses.CanConvertBusToCables (0, 5));
    b.TakeCalls();

    busses.ConvertBusToCables (0, 4);
    // One output feeds two inputs, so three platters give two cables.
    EXPECT_EQ (b.Layer().GetCables().size(), 2);
    EXPECT_FALSE (busses.HasBus (0, 4));
    for (auto* p : { in0, in1, out1 })
        EXPECT_EQ (p->GetBusChannel(), 0);
    for (auto* cable : b.Layer().GetCables())
        EXPECT_EQ (cable->GetColour(), juce::Colour (0xff336699));
    EXPECT_EQ (b.Undo().getUndoDescription(), "Convert Buss To Cables");

    ASSERT_TRUE (b.Undo().undo());
    EXPECT_TRUE (b.Layer().GetCables().isEmpty());
    EXPECT_TRUE (busses.HasBus (0, 4));
    for (auto* p : { in0, in1, out1 })
        EXPECT_EQ (p->GetBusChannel(), 4);
    BusInfo found;
    busses.FindBus (0, 4, found);
    // Undo restores the registrations too, so all three platters are counted again.
    EXPECT_EQ (found.jackCount, 3);

    ASSERT_TRUE (b.Undo().redo());
    EXPECT_EQ (b.Layer().GetCables().size(), 2);
    EXPECT_FALSE (busses.HasBus (0, 4));

    // No bus, or a bus without jacks: nothing, and no transaction.
    const int before = b.Undo().getNumActionsInCurrentTransaction();
    busses.ConvertBusToCables (0, 9);
    // The helper adds the bus without undo, so it does not disturb the action count compared
    // below.
    b.AddBus (0, 9);
    busses.ConvertBusToCables (0, 9);
    EXPECT_TRUE (busses.HasBus (0, 9));
    EXPECT_EQ (b.Undo().getNumActionsInCurrentTransaction(), before);
}
