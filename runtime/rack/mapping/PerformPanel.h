#pragma once

#include "platform/JuceIncludes.h"

class OmbrixComponent;

// What the mapping side asks of the rack's perform panel module, which the
// rack keeps weakly (CabinetMgr::GetPerformPanelModule). Every caller does
// nothing when the rack has none. Message thread.
class PerformPanel
{
public:
    virtual ~PerformPanel() = default;

    virtual void ResetRenamedPerformControls() = 0;
    // Default name back with an undo step, value 0.
    virtual void ResetPerformControl (const juce::String& controlName) = 0;
    virtual bool HasDefaultName (const juce::String& controlName) const = 0;
    virtual void SetPerformControlValue (const juce::String& controlName, double value) = 0;
    virtual void RenamePerformControl (const juce::String& controlName, const juce::String& newName,
                                       bool withUndo, bool newTransaction) = 0;
    // Index among all perform controls of the one whose control has this
    // component name; -1 when none.
    virtual int IndexOfPerformName (const juce::String& controlName) const = 0;
    virtual juce::String GetPerformControlName (int index) const = 0;
    // Position among the perform controls of its own kind; -1 when not one.
    virtual int IndexOfPerformControl (OmbrixComponent* control) const = 0;
    virtual juce::StringArray CollectPerformControlNames (int kind) const = 0;
    virtual juce::StringArray CollectAssignablePerformControls (int kind) const = 0;
};
