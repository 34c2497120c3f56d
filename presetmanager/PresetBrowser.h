#pragma once

#include "platform/JuceIncludes.h"
#include "prefs/presets/PresetInfo.h"

// What the preset manager asks of the preset browser it owns (the drop list
// with its category list, preset list and search header, and the save
// window). The browser is made by the library above the manager; until one
// is given the manager keeps the shown collection itself and every step that
// would move a list row is skipped.
class PresetBrowser
{
public:
    virtual ~PresetBrowser() = default;

    // The collection chosen in the search header, and showing another one.
    virtual juce::String GetShownCollection() const = 0;
    virtual void SetShownCollection (const juce::String& collection) = 0;
    // Refills the collection box and refreshes the lists.
    virtual void RefreshCollections() = 0;
    virtual void SelectCategoryRow (int row) = 0;
    // The preset list takes the row as its selected row and selects it; it
    // scrolls to it unless keepScroll is set. -1 clears the selection.
    virtual void SelectPresetRow (int row, bool keepScroll) = 0;
    virtual void UpdatePresetListContent (bool rebuild) = 0;
    virtual bool ShowDropList (juce::Component* anchor, int position) = 0;
    // Whether the drop list is on the screen now.
    virtual bool IsDropListShowing() const = 0;
    virtual void ShowSaveWindow (bool newPresetAfterSave, const juce::String& pathToLoad,
                                 const PresetInfo* presetToLoad) = 0;
    // The listener of the browser's messages ("preset-drop-showing", ...).
    virtual juce::ActionBroadcaster* GetBroadcaster() = 0;
    virtual juce::ActionListener* GetListener() = 0;

    // Set before a favourite toggle so that the next row selection keeps the
    // list where it is.
    bool keepListScroll = false;
};

// The host main component's part in presets: whether the rack differs from
// the preset last loaded or saved, and whether to ask before replacing it.
// The test client has none.
struct PresetHostState
{
    bool presetModified = false;
    // Set at the end of every load: the undo manager's change that the load
    // itself causes marks nothing modified.
    bool skipNextUndoDirty = false;
};
