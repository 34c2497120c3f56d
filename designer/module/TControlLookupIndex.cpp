#include "designer/module/TControlLookupIndex.h"

#include "designer/controls/CEditableControl.h"
#include "designer/controls/ControlPropertyKeys.h"

TControlLookupIndex::TControlLookupIndex (const juce::OwnedArray<CEditableControl>& listed,
                                          const juce::OwnedArray<CEditableControl>& removed, int expectedAdditions)
    : listedControls (listed), removedControls (removed)
{
    // Most controls carry one name in all three places: one entry each.
    const auto room = (size_t) (listed.size() + removed.size() + juce::jmax (0, expectedAdditions));
    names.reserve (room);
    ids.reserve (room);
    members.reserve (room);
    for (auto* control : listed)
    {
        AddNames (*control);
        AddId (*control);
        CountLayer (*control, false);
    }
    for (auto* control : removed)
        AddId (*control);
    listedSeen = listed.size();
    removedSeen = removed.size();
}

void TControlLookupIndex::Add (const CEditableControl& control)
{
    AddNames (control);
    AddId (control);
    CountLayer (control, true);
    ++listedSeen;
    // Noticed now, a control that came another way stays noticed.
    IsCurrent();
}

bool TControlLookupIndex::IsCurrent() const noexcept
{
    if (listedSeen != listedControls.size() || removedSeen != removedControls.size())
        outdated = true;
    return ! outdated;
}

bool TControlLookupIndex::IsNameTaken (const juce::String& name) const
{
    return names.count (name) > 0;
}

bool TControlLookupIndex::IsIdTaken (const juce::Uuid& id) const
{
    return ids.count (id) > 0;
}

bool TControlLookupIndex::Contains (const CEditableControl* control) const
{
    return members.count (control) > 0;
}

void TControlLookupIndex::AddNames (const CEditableControl& control)
{
    const auto& tree = control.GetControlTree();
    for (auto* key : { &ControlKeys::name, &ControlKeys::variableName, &ControlKeys::displayName })
        names.insert (tree[*key].toString());
}

void TControlLookupIndex::AddId (const CEditableControl& control)
{
    members.insert (&control);
    ids.insert (control.GetUUID());
}

void TControlLookupIndex::CountLayer (const CEditableControl& control, bool inserted)
{
    if (! control.IsBackgroundObject())
    {
        ++foregroundCount;
        return;
    }
    // An added background object goes in front of the other controls; one
    // listed behind another control breaks the order the index counts on.
    if (foregroundCount > 0 && ! inserted)
        partitioned = false;
    ++backgroundCount;
}
