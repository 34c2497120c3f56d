// The rack's variations without Java modules: the list, its undo steps, the
// current variation, the preset child and the controls that recall one.

#include "RackTestSupport.h"
#include "runtime/rack/SnapshotManager.h"
#include <thread>

using namespace RackTests;

namespace
{
struct Variations : public RackFixture
{
    SnapshotManager& manager() { return *rack->GetSnapshotManager(); }
    juce::UndoManager& undo() { return rack->GetUndoManager(); }

    void SaveAll (std::initializer_list<const char*> names)
    {
        for (auto* name : names)
            ASSERT_TRUE (manager().SaveVariation (name)) << name;
    }

    juce::String Names() { return manager().GetVariationNames().joinIntoString (","); }
};

// Keeps the lines logged while it is the current logger.
struct LineLogger : public juce::Logger
{
    LineLogger() { juce::Logger::setCurrentLogger (this); }
    ~LineLogger() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};

// Counts the change messages a control sends.
struct ChangeCounter : public juce::ChangeListener
{
    void changeListenerCallback (juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};
}

TEST_F (Variations, TheRackMakesOneManagerThatStartsEmpty)
{
    ASSERT_NE (rack->GetSnapshotManager(), nullptr);
    EXPECT_EQ (manager().GetNumberOfVariations(), 0);
    EXPECT_EQ (manager().GetCurrentIndex(), -1);
    EXPECT_EQ (manager().GetLoadedActiveIndex(), -1);
    EXPECT_EQ (manager().GetVariationName (0), "");
    EXPECT_EQ (manager().GetVariationComponent (0), nullptr);
    EXPECT_EQ (manager().GetVariationComponentID (0), 0u);
    EXPECT_FALSE (manager().LoadVariation (0));
    EXPECT_FALSE (manager().DeleteVariation (0, true));
    EXPECT_FALSE (manager().DeleteVariationByName ("A", true));
    EXPECT_FALSE (manager().LoadVariationByName ("A"));
}

// Reading past either end of the list gives an empty variation; a copy
// shares the control and the stored tree with the one in the list. A
// variation edit weighs 200 units in the rack's undo history.
TEST_F (Variations, ACopySharesItsPartsAndPastTheEndIsEmpty)
{
    SaveAll ({ "A" });
    for (int index : { -1, 1, 7 })
    {
        const auto none = manager().GetVariation (index);
        EXPECT_TRUE (none.name.isEmpty()) << index;
        EXPECT_EQ (none.component, nullptr) << index;
        EXPECT_FALSE (none.state.isValid()) << index;
    }
    const auto copy = manager().GetVariation (0);
    EXPECT_EQ (copy.name, "A");
    ASSERT_NE (copy.component, nullptr);
    EXPECT_EQ (copy.component.get(), manager().GetVariationComponent (0));
    EXPECT_EQ (copy.state, manager().GetVariation (0).state);

    SnapshotUndo edit (manager(), SnapshotUndo::changed, copy, 0);
    EXPECT_EQ (edit.getSizeInUnits(), 200);
}

// A name of spaces is refused and changes nothing; saving over a name keeps
// its place and its control (so a mapping to it still works), makes it
// current and is one "Add Variation" step that gives the old state back.
TEST_F (Variations, SavingRefusesBlankNamesAndReplacesInPlace)
{
    auto& module = Put (NewCabinet(), 0, 100);
    SaveAll ({ "A", "B", "C" });
    ASSERT_TRUE (manager().LoadVariation (0));
    const int steps = undo().getNumActionsInCurrentTransaction();
    EXPECT_FALSE (manager().SaveVariation ("   "));
    EXPECT_EQ (Names(), "A,B,C");
    EXPECT_EQ (manager().GetCurrentIndex(), 0);
    EXPECT_EQ (undo().getNumActionsInCurrentTransaction(), steps);

    const auto idOfB = manager().GetVariationComponentID (1);
    const auto oldState = manager().GetVariation (1).state;
    module.value = 7;
    ASSERT_TRUE (manager().SaveVariation ("  B "));
    EXPECT_EQ (Names(), "A,B,C");
    EXPECT_EQ (manager().GetVariationComponentID (1), idOfB);
    EXPECT_EQ (manager().FindVariationByComponentID (idOfB), 1);
    EXPECT_EQ (manager().GetCurrentIndex(), 1);
    EXPECT_EQ (undo().getUndoDescription(), "Add Variation");
    EXPECT_NE (manager().GetVariation (1).state, oldState);
    ASSERT_TRUE (undo().undo());
    EXPECT_EQ (manager().GetVariation (1).state, oldState);
    EXPECT_EQ (manager().GetVariationComponentID (1), idOfB);
    // The test module is no Java module: the state only counts the modules.
    EXPECT_EQ ((int) oldState["numModule"], 1);
    EXPECT_EQ (oldState.getNumChildren(), 0);
}

// A new variation after two is index 2 and current; undo removes it and makes
// the one before current; redo puts it back at index 2, current again.
TEST_F (Variations, AddingUndoAndRedoMoveTheCurrentVariation)
{
    SaveAll ({ "A", "B" });
    ASSERT_TRUE (manager().SaveVariation ("C"));
    EXPECT_EQ (manager().GetCurrentIndex(), 2);
    const auto id = manager().GetVariationComponentID (2);

    ASSERT_TRUE (undo().undo());
    EXPECT_EQ (Names(), "A,B");
    EXPECT_EQ (manager().GetCurrentIndex(), 1);
    ASSERT_TRUE (undo().redo());
    EXPECT_EQ (Names(), "A,B,C");
    EXPECT_EQ (manager().GetCurrentIndex(), 2);
    EXPECT_EQ (manager().GetVariationComponentID (2), id);
}

// Where the current variation goes when one is deleted.
TEST_F (Variations, DeletingMovesTheCurrentVariationByTheRules)
{
    struct Case { int count, current, deleted, expectedCurrent; const char* left; };
    const Case cases[] = {
        { 4, 3, 1, 2, "A,C,D" },   // before the current one: it moves down
        { 4, 3, 3, 2, "A,B,C" },   // the current one at 3: 2 becomes current
        { 3, 0, 0, 0, "B,C" },     // the current at 0: the new first is current
        { 3, 1, 1, 0, "A,C" },     // the current at 1: 0 becomes current
        { 1, 0, 0, -1, "" },       // the only one: none is left
    };
    const char* all[] = { "A", "B", "C", "D" };
    for (auto& c : cases)
    {
        manager().ClearVariations();
        for (int i = 0; i < c.count; ++i)
            ASSERT_TRUE (manager().SaveVariation (all[i]));
        ASSERT_TRUE (manager().LoadVariation (c.current));
        ASSERT_TRUE (manager().DeleteVariation (c.deleted, true));
        EXPECT_EQ (Names(), c.left) << c.count << " " << c.deleted;
        EXPECT_EQ (manager().GetCurrentIndex(), c.expectedCurrent) << c.count << " " << c.deleted;
    }

    // One undo step brings the deleted variation back with its control.
    manager().ClearVariations();
    SaveAll ({ "A", "B" });
    const auto id = manager().GetVariationComponentID (0);
    ASSERT_TRUE (manager().DeleteVariationByName ("A", true));
    EXPECT_EQ (undo().getUndoDescription(), "Remove Variation");
    ASSERT_TRUE (undo().undo());
    EXPECT_EQ (Names(), "A,B");
    EXPECT_EQ (manager().GetVariationComponentID (0), id);
    ASSERT_TRUE (undo().redo());
    EXPECT_EQ (Names(), "B");
}

TEST_F (Variations, RenameAndMoveAreUndoable)
{
    SaveAll ({ "A", "B", "C" });
    EXPECT_FALSE (manager().RenameVariation ("A", "B"));
    EXPECT_FALSE (manager().RenameVariation ("missing", "Z"));
    ASSERT_TRUE (manager().RenameVariation ("B", "Bee"));
    EXPECT_EQ (Names(), "A,Bee,C");
    EXPECT_EQ (undo().getUndoDescription(), "Rename Variation");
    ASSERT_TRUE (undo().undo());
    EXPECT_EQ (Names(), "A,B,C");
    ASSERT_TRUE (undo().redo());
    EXPECT_EQ (Names(), "A,Bee,C");

    // Moved past the end it goes last; the current one stays current by name.
    ASSERT_TRUE (manager().LoadVariation (0));
    manager().MoveVariation ("A", 5, true, true);
    EXPECT_EQ (Names(), "Bee,C,A");
    EXPECT_EQ (manager().GetCurrentIndex(), 2);
    EXPECT_EQ (undo().getUndoDescription(), "Move Variation");
    ASSERT_TRUE (undo().undo());
    EXPECT_EQ (Names(), "A,Bee,C");
    EXPECT_EQ (manager().GetCurrentIndex(), 0);
    manager().MoveVariation ("missing", 1, true, true);
    EXPECT_EQ (Names(), "A,Bee,C");
}

// The preset child: counts, the current index and the ids come back; a
// stored index beyond the list is kept; a child without a state is dropped.
TEST_F (Variations, ThePresetChildKeepsNamesIdsAndTheCurrentIndex)
{
    SaveAll ({ "A", "B" });
    ASSERT_TRUE (manager().LoadVariation (1));
    const auto idA = manager().GetVariationComponentID (0), idB = manager().GetVariationComponentID (1);
    juce::ValueTree snapshots ("snapshots");
    manager().SaveToPreset (snapshots);
    EXPECT_EQ ((int) snapshots["num-snaps"], 2);
    EXPECT_EQ ((int) snapshots["active-snapshot"], 1);
    EXPECT_EQ (snapshots.getChild (1).getType().toString(), "snapshot_1");
    EXPECT_EQ (snapshots.getChild (1)["name"].toString(), "B");

    manager().ClearVariations();
    manager().LoadFromPreset (snapshots);
    EXPECT_EQ (Names(), "A,B");
    EXPECT_EQ (manager().GetVariationComponentID (0), idA);
    EXPECT_EQ (manager().GetVariationComponentID (1), idB);
    EXPECT_EQ (manager().GetCurrentIndex(), 1);
    EXPECT_EQ (manager().GetLoadedActiveIndex(), 1);
    EXPECT_EQ (manager().GetVariationNamesFromTree (juce::ValueTree ("main").getChildWithName ("none")),
               juce::StringArray());

    // Three counted, two there, one of them without a state, active 5.
    juce::ValueTree partial ("snapshots");
    partial.setProperty ("num-snaps", 3, nullptr).setProperty ("active-snapshot", 5, nullptr);
    juce::ValueTree kept ("snapshot_0"), empty ("snapshot_1");
    kept.setProperty ("name", "Kept", nullptr).appendChild (juce::ValueTree ("snapshot"), nullptr);
    empty.setProperty ("name", "Empty", nullptr);
    partial.appendChild (kept, nullptr);
    partial.appendChild (empty, nullptr);
    manager().ClearVariations();
    manager().LoadFromPreset (partial);
    EXPECT_EQ (Names(), "Kept");
    EXPECT_EQ (manager().GetCurrentIndex(), 5);
    EXPECT_EQ (manager().GetCurrentVariationName(), "");
}

// A stored id is taken, and later controls get higher ones; an id that is
// not positive or does not fit the signed fields is replaced, with a line.
TEST_F (Variations, StoredIdsRaiseTheCounterWithinTheSignedRange)
{
    LineLogger log;
    const juce::int64 ids[] = { 900, 0xffffffffLL, 0x7fffffffLL, -5 };
    juce::ValueTree snapshots ("snapshots");
    snapshots.setProperty ("num-snaps", 4, nullptr);
    for (int i = 0; i < 4; ++i)
    {
        juce::ValueTree child ("snapshot_" + juce::String (i));
        child.setProperty ("name", "V" + juce::String (i), nullptr);
        child.setProperty ("id", juce::var (ids[i]), nullptr);
        child.appendChild (juce::ValueTree ("snapshot"), nullptr);
        snapshots.appendChild (child, nullptr);
    }
    manager().LoadFromPreset (snapshots);
    ASSERT_EQ (manager().GetNumberOfVariations(), 4);
    EXPECT_EQ (manager().GetVariationComponentID (0), 900u);
    EXPECT_EQ (manager().GetVariationComponent (0)->name, "Snap-900");
    for (int i = 1; i < 4; ++i)
    {
        const auto id = manager().GetVariationComponentID (i);
        EXPECT_GT (id, 0u) << i;
        EXPECT_LT ((juce::int64) id, SnapshotManager::firstRefusedComponentID) << i;
    }
    EXPECT_LT ((juce::int64) OmbrixComponent::PeekNextComponentID(), SnapshotManager::firstRefusedComponentID);
    ASSERT_TRUE (manager().SaveVariation ("After"));
    EXPECT_GT (manager().GetVariationComponentID (4), 900u);
    int refusals = 0;
    for (auto& line : log.lines)
        refusals += line.contains ("refused") ? 1 : 0;
    EXPECT_EQ (refusals, 3);
}

// The routes into a variation's control that recall it, and those that do
// not; a control nobody listens to sends nothing.
TEST_F (Variations, OnlyTheRightValuesTriggerTheControl)
{
    struct Case { const char* route; double value; bool triggers; };
    const Case cases[] = {
        { "value", 0.0, false }, { "value", 0.5, true }, { "value", -0.5, true },
        { "normalized-threadsafe", 0.99, false }, { "normalized-threadsafe", 1.0, true },
        { "repaint", 0.0, true },
    };
    for (auto& c : cases)
    {
        SnapShotComponent control (&record);
        ChangeCounter counter;
        control.addChangeListener (&counter);
        const juce::String route (c.route);
        if (route == "value")
            control.SetValue (c.value, true, false);
        else if (route == "normalized-threadsafe")
            control.SetNormalizedValueThreadSafe (c.value, true, false, true);
        else
        {
            juce::Rectangle<int> area;
            control.RepaintThreadSafe (area, false);
        }
        control.dispatchPendingMessages();
        EXPECT_EQ (counter.count, c.triggers ? 1 : 0) << c.route << " " << c.value;
        control.removeChangeListener (&counter);
    }

    // Triggers before anyone listens leave nothing to deliver.
    SnapShotComponent alone (&record);
    alone.SetValue (1.0, true, false);
    alone.SetNormalizedValueThreadSafe (1.0, true, false, true);
    ChangeCounter late;
    alone.addChangeListener (&late);
    alone.dispatchPendingMessages();
    EXPECT_EQ (late.count, 0);
    alone.removeChangeListener (&late);
    EXPECT_EQ (alone.name, "Snap-" + juce::String (alone.componentID));

    // Through the manager a trigger of 1.0 from the audio side recalls.
    SaveAll ({ "A", "B" });
    std::thread audio ([this] { manager().GetVariationComponent (0)->SetNormalizedValueThreadSafe (1.0, true, false, true); });
    audio.join();
    EXPECT_TRUE (TestSupport::PumpUntil ([this] { return manager().GetCurrentIndex() == 0; }));
}

// Loads asked for from another thread answer at once; the message thread
// then loads the last one asked for.
TEST_F (Variations, LoadsFromAnotherThreadLoadTheLastOne)
{
    SaveAll ({ "A", "B", "C" });
    bool first = false, second = false;
    std::thread other ([&] { first = manager().LoadVariation (0); second = manager().LoadVariation (1); });
    other.join();
    EXPECT_TRUE (first);
    EXPECT_TRUE (second);
    EXPECT_EQ (manager().GetCurrentIndex(), 2);
    EXPECT_TRUE (TestSupport::PumpUntil ([this] { return manager().GetCurrentIndex() != 2; }));
    EXPECT_EQ (manager().GetCurrentIndex(), 1);
}

TEST_F (Variations, NamesFromFilesLeaveEmptyNamesOut)
{
    const auto folder = TestSupport::GetTestRoot().getChildFile ("variation-names");
    folder.createDirectory();
    EXPECT_TRUE (SnapshotManager::GetVariationNamesFromFile (folder.getChildFile ("missing").getFullPathName()).isEmpty());

    juce::ValueTree main ("main"), snapshots ("snapshots");
    snapshots.setProperty ("num-snaps", 3, nullptr);
    for (auto* name : { "One", "", "Three" })
        snapshots.appendChild (juce::ValueTree ("snapshot").setProperty ("name", name, nullptr), nullptr);
    const auto file = folder.getChildFile ("with.ombrixpreset");
    // The stream writes after what a file holds already.
    file.deleteFile();
    {
        juce::FileOutputStream out (file);
        juce::ValueTree ("main").writeToStream (out);
    }
    EXPECT_TRUE (SnapshotManager::GetVariationNamesFromFile (file.getFullPathName()).isEmpty());
    main.appendChild (snapshots, nullptr);
    {
        file.deleteFile();
        juce::FileOutputStream out (file);
        main.writeToStream (out);
    }
    EXPECT_EQ (SnapshotManager::GetVariationNamesFromFile (file.getFullPathName()), (juce::StringArray { "One", "Three" }));
    // The stored count says how many children are variations.
    main.getChildWithName ("snapshots").setProperty ("num-snaps", 1, nullptr);
    EXPECT_EQ (SnapshotManager::GetVariationNamesFromTree (main), juce::StringArray ("One"));
}

// With the mapping hooks filled in: deleting the variation armed for
// learning stops learning and removes its mapping (with its undo step when
// asked); nothing is recalled while mappings are learned.
TEST_F (Variations, TheMappingsHearOfDeletedVariationsAndLearning)
{
    bool learning = false;
    juce::uint32 target = 0;
    juce::StringArray calls;
    manager().mappingHooks.isLearning = [&] { return learning; };
    manager().mappingHooks.learnTargetID = [&] { return target; };
    manager().mappingHooks.stopLearning = [&] { calls.add ("stop"); learning = false; };
    manager().mappingHooks.unlearnControl = [&] (OmbrixComponent& control, bool withUndo)
    {
        calls.add ("unlearn " + control.name + (withUndo ? " undo" : ""));
    };

    SaveAll ({ "A", "B", "C" });
    const auto nameOfA = manager().GetVariationComponent (0)->name;
    learning = true;
    target = manager().GetVariationComponentID (0);
    // A trigger while learning is the learn overlay's repaint: no recall.
    manager().GetVariationComponent (1)->SetValue (1.0, true, false);
    TestSupport::PumpUntil ([] { return false; }, 30);
    EXPECT_EQ (manager().GetCurrentIndex(), 2);

    ASSERT_TRUE (manager().DeleteVariation (0, true));
    EXPECT_EQ (calls, (juce::StringArray { "stop", "unlearn " + nameOfA + " undo" }));
    calls.clear();
    ASSERT_TRUE (manager().DeleteVariationByName ("B", false));
    EXPECT_EQ (calls.size(), 1);
    EXPECT_TRUE (calls[0].endsWith (" undo"));
    calls.clear();
    manager().ClearVariations();
    EXPECT_EQ (calls.size(), 1);
    EXPECT_FALSE (calls[0].endsWith (" undo"));
    manager().mappingHooks = {};
}
