#pragma once

#include "platform/JuceIncludes.h"

#include <unordered_set>

class CEditableControl;

//==============================================================================
// The names and ids of the module's controls while many controls are added
// one after another (a project being read): naming a new control and checking
// its id then look them up here instead of walking every control, so that the
// whole load grows linearly with the number of controls.
//
// It answers for the two control lists it was built from only as long as
// controls reach them through Add: it notes the lists' sizes, and once they
// differ from what it has seen (a control added or removed another way) it
// stops answering for good and the callers walk the lists again. Names and
// ids of the listed controls must not change while it is in use. Message
// thread only.
class TControlLookupIndex
{
public:
    // Indexes the names of the controls in the list and the ids of those in
    // both lists, with room for that many more controls to be added.
    TControlLookupIndex (const juce::OwnedArray<CEditableControl>& listed,
                         const juce::OwnedArray<CEditableControl>& removed, int expectedAdditions = 0);

    // A control that has just joined the listed controls.
    void Add (const CEditableControl& control);

    // Whether the index still describes the two lists.
    bool IsCurrent() const noexcept;

    // Whether some listed control has the text as its control name, variable
    // name or display name.
    bool IsNameTaken (const juce::String& name) const;

    // Whether a control of either list has the id.
    bool IsIdTaken (const juce::Uuid& id) const;
    // Whether the control is in one of the lists.
    bool Contains (const CEditableControl* control) const;

    // Whether the listed controls stand with every background object before
    // every other control, as adding keeps them; only then does the index
    // know the first control that is no background object.
    bool KnowsFirstForeground() const noexcept { return partitioned; }
    // The index of the first listed control that is no background object,
    // -1 when there is none.
    int GetFirstForegroundIndex() const noexcept { return foregroundCount > 0 ? backgroundCount : -1; }

private:
    void AddNames (const CEditableControl& control);
    void AddId (const CEditableControl& control);
    void CountLayer (const CEditableControl& control, bool inserted);

    const juce::OwnedArray<CEditableControl>& listedControls;
    const juce::OwnedArray<CEditableControl>& removedControls;
    int listedSeen = 0;
    int removedSeen = 0;
    mutable bool outdated = false;
    int backgroundCount = 0;
    int foregroundCount = 0;
    bool partitioned = true;
    std::unordered_set<juce::String> names;
    std::unordered_set<juce::Uuid> ids;
    std::unordered_set<const CEditableControl*> members;

    JUCE_DECLARE_NON_COPYABLE (TControlLookupIndex)
};
