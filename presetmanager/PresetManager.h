#pragma once

#include "platform/JuceIncludes.h"
#include "host/ui/SafeDialog.h"
#include "prefs/presets/PresetInfo.h"
#include "presetmanager/PresetBrowser.h"

class OmbrixObjects;
class CabinetMgr;
class PresetDB;
class SafeMsgDialog;

// The test client's current rack preset and the browsable list of presets:
// it shares the process's preset database with every other manager by a use
// count, builds the categories of one collection (or of all) filtered by type
// and search words with the pseudo categories of all, recent and favourite
// presets, selects and steps through them, writes the whole rack to a preset
// file and rebuilds it from one, and answers the questions it asks.
// Message thread.
class PresetManager : public juce::ChangeBroadcaster,
                      public juce::ActionListener,
                      public SafeDialogListener,
                      public juce::AsyncUpdater,
                      public juce::ActionBroadcaster
{
public:
    // The dialog's parent is the main interface's component (may be null).
    PresetManager (OmbrixObjects* record, juce::Component* mainInterface);
    ~PresetManager() override;

    static constexpr const char* allPresetsName = "<All Presets>";
    static constexpr const char* recentName = "<Recent>";
    static constexpr const char* favoritesName = "<Favorites>";
    static constexpr const char* allCollectionsName = "<All Collections>";
    static constexpr const char* userCollectionName = "User Presets";

    //==========================================================================
    // The list
    void UpdatePresetList (const juce::String& collection);
    int FindCategoryIndex (const juce::String& name, bool create, bool addToNames);
    int FindPresetIndexByID (const juce::String& presetID) const;
    // Exact where file names are case-sensitive: "Pad" and "pad" are two files.
    int FindPresetIndexByLocation (const juce::String& path) const;
    int FindPresetIndexByDisplayName (const juce::String& displayName) const;
    int FindPresetIndexByName (const juce::String& name) const;
    void SelectPresetRowByName (const juce::String& name);
    int GetNumPresets() const;
    void GetPresetInfo (int index, PresetInfo& info) const;
    juce::String GetPresetName (int index) const;
    bool GetCurrentPreset (PresetInfo& info) const;
    void GetCurrentPresetInfo (PresetInfo& info) const { info = currentPreset; }
    // The current entry as the host restores it, the lists untouched.
    void SetCurrentPresetInfo (const PresetInfo& info) { currentPreset = info; }
    int GetCurrentPresetIndex() const noexcept { return currentPresetIndex; }
    int GetCurrentCategoryIndex() const noexcept { return currentCategoryIndex; }
    juce::String GetCurrentPresetLocation() const { return currentPreset.location; }
    juce::String GetCurrentPresetDisplayName() const { return currentPreset.displayName; }
    juce::String GetCategoryName (bool ofCurrentPreset) const;
    juce::StringArray GetCategoryNames() const { return categoryNames; }
    juce::StringArray GetCollectionNames() const;
    juce::String GetShownCollection() const;
    const PresetCategoryList& GetCategories() const noexcept { return categories; }
    int GetCategoryCount (const juce::String& category) const { return categoryCounts.Get (category); }

    //==========================================================================
    // Selection and stepping
    bool SelectPreset (int index);
    bool StepPreset (int delta);
    void NewPreset();
    bool SetCurrentCategory (const juce::String& name);
    bool SetCurrentCategoryByIndex (int index);
    void SetCurrentCollection (const juce::String& name);
    void SetPresetTypeFilter (int filter);
    void RequestRescan();
    juce::String GetUserPresetFilePath (const juce::String& collection, const juce::String& category,
                                        const juce::String& name) const;
    bool IsFavoritePreset (const juce::String& presetID, const juce::String& variationName) const;
    void SetPresetFavorite (const PresetInfo& preset, bool on);
    void AddToRecents (const juce::String& presetID, const juce::String& variationName);
    bool ShowPresetList (juce::Component* anchor, int position);
    // Whether the drop-down preset list is on the screen; never without a
    // browser.
    bool IsPresetListShowing() const;

    //==========================================================================
    // Saving and loading
    bool SavePreset (PresetInfo& info);
    bool WritePresetFile (juce::OutputStream& stream, const PresetInfo& info);
    void FillPresetTree (juce::ValueTree& main, const PresetInfo& info);
    bool LoadPresetFile (const juce::String& path, bool finishAsync);
    bool ReadPresetStream (juce::InputStream& stream, bool finishAsync);
    bool LoadPreset (const juce::ValueTree& main, bool finishAsync);
    bool IsLoadingPreset() const noexcept { return isLoadingPreset; }
    // Makes a record just saved the current preset and sends a change message.
    void AdoptSavedPreset (const PresetInfo& info);
    const juce::String& GetLastKeywords() const noexcept { return lastKeywords; }
    const juce::String& GetLastCategory() const noexcept { return lastCategory; }
    int GetLastPresetType() const noexcept { return lastPresetType; }
    static constexpr const char* savedMessage = "saved_preset";
    static constexpr const char* loadedMessage = "preset_loaded";

    //==========================================================================
    // Menus and search
    juce::PopupMenu BuildCategoryMenu (const juce::String& category) const;
    void PerformCategoryMenuItem (int result, const juce::String& category);
    void ShowCategoryMenu (juce::Point<int> screenPosition, const juce::String& category);
    juce::PopupMenu BuildPresetMenu (const PresetInfo& preset) const;
    void PerformPresetMenuItem (int result, const PresetInfo& preset);
    void ShowPresetMenu (juce::Point<int> screenPosition, const PresetInfo& preset);
    // Where both menus open: at the point, inside the host main component
    // when the record names one.
    juce::PopupMenu::Options MenuOptionsAt (juce::Point<int> screenPosition) const;
    void SetSearchText (const juce::String& text);
    const juce::String& GetSearchText() const noexcept { return searchText; }
    const juce::StringArray& GetSearchWords() const noexcept { return searchWords; }
    bool MatchesSearch (const PresetInfo& preset) const;
    bool DeleteCategory (const juce::String& category);
    bool DeletePresetByID (const juce::String& presetID);
    void ShowSavePresetWindow (bool newPresetAfterSave, const juce::String& pathToLoad, const PresetInfo* presetToLoad);

    //==========================================================================
    // Framework and dialog callbacks
    void actionListenerCallback (const juce::String& message) override;
    bool closeButtonPressed (const juce::String& dialogID) override;
    bool dialogButtonPressed (const juce::String& dialogID, int result) override;
    void handleAsyncUpdate() override;

    // The browser that shows the lists (not owned); none until one is given.
    void SetBrowser (PresetBrowser* browser);
    PresetBrowser* GetBrowser() const noexcept { return browser; }
    // The host main component's preset flag (not owned); the test client
    // has none.
    PresetHostState* hostState = nullptr;
    // The database shared by the managers.
    PresetDB* GetDatabase() const noexcept { return database; }
    SafeMsgDialog& GetMessageDialog() const noexcept { return *messageDialog; }

private:
    CabinetMgr* GetRack() const;
    // The load flag and its copy in the rack's mapping manager, so that the
    // perform controls move nothing while the rack is rebuilt.
    void SetLoadingPreset (bool loading);
    void BuildPairCategory (const juce::String& name, bool recents);
    void SelectPresetRow (int row);
    void RefreshBrowserCollections();
    juce::File FactoryOrOwnFile (const juce::String& location) const;

    OmbrixObjects* objects = nullptr;
    bool isLoadingPreset = false;
    PresetCategoryList categories;
    int typeFilter = 0;
    int currentCategoryIndex = 0;
    int currentPresetIndex = -1;
    PresetInfo currentPreset;
    juce::String lastKeywords, lastCategory;
    int lastPresetType = 0;
    juce::String currentCollection { userCollectionName };
    PresetBrowser* browser = nullptr;
    // The header's collection while no browser holds it.
    juce::String shownCollection { userCollectionName };
    juce::StringArray categoryNames;
    std::unique_ptr<SafeMsgDialog> messageDialog;
    juce::String searchText;
    juce::StringArray searchWords;
    CategoryCountMap categoryCounts;
    PresetDB* database = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetManager)
};
