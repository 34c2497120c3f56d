#pragma once

#include "platform/JuceIncludes.h"
#include "services/CGlobalsClient.h"

// What a test run set up besides the module under test: cables, the
// test-signals module, rack positions, extra cabinets, polyphony, tempo and
// the tempo dialog. Kept between sessions in the project file and sent
// between the designer and the test client. Message thread.
//
// The services' current polyphony (8 without a server) is read whenever the
// state is reset.
struct TTestModeState : public CGlobalsClient
{
    explicit TTestModeState (CGlobalsServer* globalsServer = nullptr);

    // Replaces the tree's "test mode parent" child with this state. A state
    // without any content is not written (the old child is still removed).
    void SaveToValueTree (juce::ValueTree& tree) const;

    // Resets the state and reads it back from the tree's "test mode parent"
    // child; out-of-range polyphony and tempo read as 8 and 120.
    void LoadTestModeSettings (const juce::ValueTree& tree);

    // Empties the trees and cabinets, clears both positions and takes the
    // current polyphony; tempo and tempo dialog keep their values.
    void ResetTestModeState();

    // True when a position is 1 or more, a tree holds anything, or a cabinet
    // was captured.
    bool HasContent() const;

    juce::ValueTree testModeCables { "test mode cables" };
    juce::ValueTree testSignalsModule { "test signals module" };
    juce::ValueTree testSignalsModuleAdditionalStuff { "test signals module additional stuff" };
    juce::ValueTree testModule { "test module" };
    juce::Array<juce::ValueTree> cabinets;
    int testModuleX = -1;
    int testSignalsModuleX = -1;
    int polyphony = 8;
    double tempo = 120.0;
    juce::String tempoDialogPosition;
    bool tempoDialogVisible = false;

    static constexpr int defaultPolyphony = 8;
    static constexpr double defaultTempo = 120.0;

private:
    // Whether SaveToValueTree writes anything: everything HasContent counts,
    // a position of 0, and polyphony (against the current polyphony), tempo
    // or tempo dialog that differ from their defaults.
    bool IsWorthSaving() const;
    int GetCurrentPolyphony() const;

    JUCE_LEAK_DETECTOR (TTestModeState)
};

// Diagnostics: write a saved state tree, or a state, to the process log.
void LogTestModeSettings (const juce::ValueTree& tree);
void LogTestModeState (const TTestModeState& state);
