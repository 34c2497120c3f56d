#pragma once

#include "platform/JuceIncludes.h"

class OmbrixObjects;
class OmbrixComponent;

// The undo step of a control's value change. It names the control by its
// module's id text and its name and finds it again at every step, so it stays
// harmless when the module or the control has gone. Message thread only.
class OmbrixComponentUndo : public juce::UndoableAction
{
public:
    // The control should have an owning module; without one the step finds
    // nothing later. With alreadyDone set, the first perform only clears it.
    OmbrixComponentUndo (OmbrixObjects* globals, OmbrixComponent& control,
                         double oldValue, double newValue, int alreadyDone);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 48; }
    juce::UndoableAction* createCoalescedAction (juce::UndoableAction*) override { return nullptr; }

    const juce::String& GetModuleID() const noexcept    { return moduleID; }
    const juce::String& GetControlName() const noexcept { return controlName; }

private:
    void ApplyValue (double value);

    OmbrixObjects* globals;
    juce::String moduleID;
    juce::String controlName;
    double oldValue;
    double newValue;
    int alreadyDone;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OmbrixComponentUndo)
};
