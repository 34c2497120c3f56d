#pragma once

#include "runtime/rack/ModuleNoteTape.h"

class OmbrixObjects;
class Module;

// The undo step of a change of a module's whole state: it finds the module by
// its id text at every step and restores the state before or after. The first
// perform changes nothing: the module has made the change already.
class ModuleStateUndo : public juce::UndoableAction
{
public:
    ModuleStateUndo (OmbrixObjects* record, const juce::String& moduleID,
                     const juce::ValueTree& before, const juce::ValueTree& after);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 56; }

private:
    bool Restore (const juce::ValueTree& state);

    OmbrixObjects* record;
    juce::String moduleID;
    juce::ValueTree before, after;
    bool firstPerform = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleStateUndo)
};

// The undo step of a note tape added, removed or changed. It finds the module
// by its id text and the tape by its ID.
class ModuleTapeUndo : public juce::UndoableAction
{
public:
    enum Kind { added = 0, removed = 1, changed = 2 };

    ModuleTapeUndo (OmbrixObjects* record, int kind, const juce::String& moduleID, int tapeID,
                    const ModuleNoteTape::State& oldState, const ModuleNoteTape::State& newState);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 80; }
    // Tape steps never merge.
    juce::UndoableAction* createCoalescedAction (juce::UndoableAction*) override { return nullptr; }

private:
    Module* FindModule() const;
    void Recreate (Module& module, const ModuleNoteTape::State& state);

    OmbrixObjects* record;
    int kind;
    juce::String moduleID;
    int tapeID;
    ModuleNoteTape::State oldState, newState;
    bool firstPerform = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleTapeUndo)
};
