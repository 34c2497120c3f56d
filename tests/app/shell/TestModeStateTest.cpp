/*
 * Checks how a TTestModeState is saved into a project's ValueTree, read back and logged. The tests
 * fill a state, or write the "test mode parent" child by hand, pass it through SaveToValueTree and
 * LoadTestModeSettings, and compare the fields of a second, default-built state. LogCapture gives
 * the tests the messages written on the way, and these are compared as literal text, so rewording
 * a message breaks a test. The last steps of some tests feed the same data to LogTestModeState or
 * LogTestModeSettings.
 */
#include "ShellTestSupport.h"
#include "services/CEmptyGlobalsServer.h"

using namespace ShellTest;

namespace
{
    // Starts from a default-built state without services, so whatever fill does not touch keeps
    // its default value.
    TTestModeState StateWith (std::function<void (TTestModeState&)> fill)
    {
        TTestModeState state;
        fill (state);
        return state;
    }
}

TEST (TestModeState, DefaultStateIsNotSavedAndLoadingNothingResets)
{
    LogCapture log;
    juce::ValueTree tree ("project");
    // An old child is put in first, so its absence after the save proves that saving an empty
    // state removes it rather than just writing nothing.
    tree.appendChild (juce::ValueTree ("test mode parent"), nullptr);
    TTestModeState state;
    state.SaveToValueTree (tree);
    EXPECT_FALSE (tree.getChildWithName ("test mode parent").isValid());
    EXPECT_TRUE (log.Text().contains ("TTestModeState::SaveToValueTree: no settings to save, returning"));

    TTestModeState loaded;
    // 40 differs from the unset value -1, so finding -1 afterwards shows that loading resets the
    // fields even when the tree holds no settings.
    loaded.testModuleX = 40;
    loaded.LoadTestModeSettings (tree);
    EXPECT_EQ (loaded.testModuleX, -1);
    EXPECT_TRUE (log.Text().contains ("LoadTestModeSettings: no settings available"));
}

TEST (TestModeState, EveryStateWithContentIsSaved)
{
    struct Case { const char* what; std::function<void (TTestModeState&)> fill; };
    // Each row changes one thing on a default state, and that alone must be enough for the state
    // to be saved. Position 0 is a row because unset is -1: a test for positions above zero would
    // drop a module placed at the left edge.
    const Case cases[] = {
        { "cabinets only", [] (TTestModeState& s) { s.cabinets.add (juce::ValueTree ("cabinet.1")); } },
        { "polyphony only", [] (TTestModeState& s) { s.polyphony = 4; } },
        { "tempo only", [] (TTestModeState& s) { s.tempo = 90.0; } },
        { "position 0", [] (TTestModeState& s) { s.testModuleX = 0; } },
        { "cables", [] (TTestModeState& s) { s.testModeCables.appendChild (juce::ValueTree ("cable_0"), nullptr); } },
    };
    for (const auto& c : cases)
    {
        auto state = StateWith (c.fill);
        juce::ValueTree tree ("project");
        state.SaveToValueTree (tree);
        EXPECT_TRUE (tree.getChildWithName ("test mode parent").isValid()) << c.what;

        TTestModeState loaded;
        loaded.LoadTestModeSettings (tree);
        // The comparison is with the filled state, not with literals, so the fields a row leaves
        // alone are checked to come back at their defaults too.
        EXPECT_EQ (loaded.cabinets.size(), state.cabinets.size()) << c.what;
        EXPECT_EQ (loaded.polyphony, state.polyphony) << c.what;
        EXPECT_EQ (loaded.tempo, state.tempo) << c.what;
        EXPECT_EQ (loaded.testModuleX, state.testModuleX) << c.what;
    }
}

TEST (TestModeState, FullRoundTripWithLogs)
{
    LogCapture log;
    TTestModeState state;
    state.testModeCables.appendChild (juce::ValueTree ("cable_0").setProperty ("from", 1, nullptr), nullptr);
    state.testModeCables.appendChild (juce::ValueTree ("cable_1"), nullptr);
    state.testSignalsModule.setProperty ("source", 3, nullptr);
    state.testSignalsModuleAdditionalStuff.setProperty ("audio file", "/a.wav", nullptr);
    state.testModule.setProperty ("knob", 0.5, nullptr);
    // The two cabinets differ in type and in number of children, so a swapped order or a lost
    // child shows up in the checks on index 0 and 1.
    juce::ValueTree firstCabinet ("cabinet.1");
    firstCabinet.appendChild (juce::ValueTree ("module_0"), nullptr);
    state.cabinets.add (firstCabinet);
    state.cabinets.add (juce::ValueTree ("cabinet.2"));
    state.testModuleX = 120;
    state.testSignalsModuleX = 10;
    state.polyphony = 16;
    state.tempo = 240.0;
    state.tempoDialogPosition = "10 20 300 200";
    state.tempoDialogVisible = true;
    EXPECT_TRUE (state.HasContent());

    juce::ValueTree tree ("project");
    state.SaveToValueTree (tree);
    // The counts are those of the cables tree itself: cable_0 and cable_1 are the 2 children,
    // while "from" belongs to cable_0 and so leaves 0 properties here.
    EXPECT_TRUE (log.Text().contains ("TTestModeState::SaveToValueTree: pre-save has 2 children, 0 properties; post-save has 2 children, 0 properties"));

    TTestModeState loaded;
    loaded.LoadTestModeSettings (tree);
    // For ValueTree, operator== asks whether both refer to the same node; isEquivalentTo compares
    // types, properties and children, which is what a round trip has to keep.
    EXPECT_TRUE (loaded.testModeCables.isEquivalentTo (state.testModeCables));
    EXPECT_TRUE (loaded.testSignalsModule.isEquivalentTo (state.testSignalsModule));
    EXPECT_TRUE (loaded.testSignalsModuleAdditionalStuff.isEquivalentTo (state.testSignalsModuleAdditionalStuff));
    EXPECT_TRUE (loaded.testModule.isEquivalentTo (state.testModule));
    // Stops the test here on a wrong count, since the next checks index the array.
    ASSERT_EQ (loaded.cabinets.size(), 2);
    EXPECT_EQ (loaded.cabinets[0].getNumChildren(), 1);
    EXPECT_EQ (loaded.cabinets[1].getType().toString(), "cabinet.2");
    EXPECT_EQ (loaded.testModuleX, 120);
    EXPECT_EQ (loaded.testSignalsModuleX, 10);
    EXPECT_EQ (loaded.polyphony, 16);
    EXPECT_EQ (loaded.tempo, 240.0);
    EXPECT_EQ (loaded.tempoDialogPosition, "10 20 300 200");
    EXPECT_TRUE (loaded.tempoDialogVisible);

    auto text = log.Text();
    for (auto* line : { "LoadTestModeSettings: cable settings found, 2 children", "LoadTestModeSettings: test signals module settings found",
                        "LoadTestModeSettings: test signals extra settings found", "LoadTestModeSettings: module settings found" })
        EXPECT_TRUE (text.contains (line)) << line;

    LogTestModeState (state);
    // The string is a copy taken earlier, so it has to be read again to hold the lines just
    // logged. The cabinet index in the log counts from 0: "cabinetsChild 0" is the tree of type
    // "cabinet.1", with its one module.
    text = log.Text();
    for (auto* line : { "****************** Log Test Mode Settings ****************", "testModuleXPosition = 120",
                        "testSignalsModuleXPosition = 10", "test mode polyphony = 16", "cablesTree has 2 children, 0 properties",
                        "testSignalsState has 0 children, 1 properties", "testSignalsExtraInfo has 0 children, 1 properties",
                        "testModuleState has 0 children, 1 properties", "2 cabinet trees", "cabinetsChild 0 has 1 children, 0 properties",
                        "cabinetsChild 1 has 0 children, 0 properties" })
        EXPECT_TRUE (text.contains (line)) << line;

    // A tree without the "test mode parent" child gets a single notice in place of the values.
    LogTestModeSettings (juce::ValueTree ("empty"));
    EXPECT_TRUE (log.Text().contains ("No settings tree found!"));
}

// The values go straight into the tree, so the range check under test is the one made in loading.
// Both ends are inclusive: polyphony 1 to 16, tempo 40 to 240. A value outside is replaced by the
// default, not moved to the nearest limit, so 17 reads as 8 and not 16, and 240.1 reads as 120.
TEST (TestModeState, OutOfRangeValuesReadAsDefaults)
{
    struct Case { int polyphony; double tempo; int expectedPolyphony; double expectedTempo; };
    for (auto c : { Case { 0, 39.9, 8, 120.0 }, Case { 17, 240.1, 8, 120.0 }, Case { 1, 40.0, 1, 40.0 }, Case { 16, 240.0, 16, 240.0 } })
    {
        juce::ValueTree tree ("project");
        juce::ValueTree parent ("test mode parent");
        parent.setProperty ("polyphony", c.polyphony, nullptr);
        parent.setProperty ("test.tempo", c.tempo, nullptr);
        tree.appendChild (parent, nullptr);

        TTestModeState loaded;
        loaded.LoadTestModeSettings (tree);
        EXPECT_EQ (loaded.polyphony, c.expectedPolyphony) << c.polyphony;
        EXPECT_EQ (loaded.tempo, c.expectedTempo) << c.tempo;
    }
}

TEST (TestModeState, ResetTakesTheCurrentPolyphonyAndKeepsTempo)
{
    // Stands in for the services and answers with a number the test can change while the state is
    // alive. It is declared before the state, so it outlives it.
    struct PolyphonyServer : public CEmptyGlobalsServer
    {
        int current = 5;
        int GetPolyphony() override { return current; }
    } services;
    int& current = services.current;
    TTestModeState state (&services);
    EXPECT_EQ (state.polyphony, 5);
    state.tempo = 99.0;
    state.tempoDialogVisible = true;
    state.testSignalsModuleX = 7;
    // Changed after construction, so the 3 found below can only come from asking the server again
    // during the reset, not from the 5 taken by the constructor.
    current = 3;
    state.ResetTestModeState();
    EXPECT_EQ (state.polyphony, 3);
    EXPECT_EQ (state.tempo, 99.0);
    EXPECT_TRUE (state.tempoDialogVisible);
    EXPECT_EQ (state.testSignalsModuleX, -1);
    // HasContent must be false although the tempo is still 99.0 and the dialog still visible, so
    // what a reset keeps does not count as content here. The "tempo only" row above still expects
    // a state with a changed tempo to be saved; a change to either condition has to satisfy both
    // tests.
    EXPECT_FALSE (state.HasContent());
}

// A state holding only positions tells, in saving, loading and logging, each
// part it has not got.
TEST (TestModeState, MissingPartsAreToldByName)
{
    LogCapture log;
    auto state = StateWith ([] (TTestModeState& s) { s.testModuleX = 12; });
    juce::ValueTree tree ("project");
    state.SaveToValueTree (tree);
    // This handle shares its node with the child inside tree, so the removals below change what is
    // loaded and logged later. Removing a part that was never written does nothing, because the
    // lookup then gives an invalid tree.
    auto parent = tree.getChildWithName ("test mode parent");
    ASSERT_TRUE (parent.isValid());
    EXPECT_TRUE (log.Text().contains ("TTestModeState::SaveToValueTree: no cables to save"));

    // A parent as an older file writes it: the module trees and the numbers
    // but the position left out.
    for (auto* part : { "test mode cables", "test signals module", "test signals module additional stuff", "test module" })
        parent.removeChild (parent.getChildWithName (part), nullptr);
    parent.removeProperty ("test signals module x", nullptr);
    parent.removeProperty ("polyphony", nullptr);
    TTestModeState loaded;
    loaded.LoadTestModeSettings (tree);
    EXPECT_EQ (loaded.testModuleX, 12);
    for (auto* line : { "LoadTestModeSettings: no cable settings", "LoadTestModeSettings: no test signals module settings found",
                        "LoadTestModeSettings: no module settings found" })
        EXPECT_TRUE (log.Text().contains (line)) << line;
    // Missing extra settings have no message of their own in the list above, so the check is that
    // the "found" line stays away.
    EXPECT_FALSE (log.Text().contains ("LoadTestModeSettings: test signals extra settings found"));

    // Here the logging reads the edited tree directly. A missing number is told with a "no ..."
    // line, while a missing child tree shows as 0 children and 0 properties.
    LogTestModeSettings (tree);
    for (auto* line : { "testModuleXPosition = 12", "no testSignalsModuleXPosition", "no test mode polyphony data",
                        "cablesTree has 0 children, 0 properties", "testModuleState has 0 children, 0 properties", "0 cabinet trees" })
        EXPECT_TRUE (log.Text().contains (line)) << line << "\n" << log.Text();
}
