#include "presetmanager/PresetManager.h"
#include "prefs/presetdb/PresetDB.h"
#include "host/dialogs/SafeMsgDialog.h"
#include "platform/PageOpener.h"
#include "runtime/engine/OmbrixObjects.h"

namespace
{
enum CategoryMenuItems { deleteCategoryItem = 1, restoreAllFactoryItem = 3 };
enum PresetMenuItems { showFileItem = 1, showInCategoryItem = 2, favoriteItem = 3, deletePresetItem = 5,
                       restoreFactoryPresetItem = 7, restoreCollectionItem = 8, restoreEverythingItem = 9 };

bool IsPseudoCategory (const juce::String& name)
{
    return name == PresetManager::recentName || name == PresetManager::allPresetsName || name == PresetManager::favoritesName;
}

juce::String Quoted (const juce::String& text)
{
    return "\"" + text + "\"";
}
}

//==============================================================================
juce::PopupMenu PresetManager::BuildCategoryMenu (const juce::String& category) const
{
    juce::PopupMenu menu;
    menu.addItem (deleteCategoryItem, "Delete Category", ! IsPseudoCategory (category));
    menu.addSeparator();
    menu.addItem (restoreAllFactoryItem, "Restore All Factory Presets", true);
    return menu;
}

void PresetManager::PerformCategoryMenuItem (int result, const juce::String& category)
{
    if (result == deleteCategoryItem)
        messageDialog->AskYesNo ("del_category", 2, "Delete " + Quoted (category) + " category?",
                                 "The " + Quoted (category) + " category will be deleted, including all presets.  "
                                 "This cannot be undone *unless the presets are factory presets*.  Are you sure you want "
                                 "to delete this category and its containing presets?",
                                 {}, {}, category);
    else if (result == restoreAllFactoryItem)
        messageDialog->AskYesNo ("restore_factory", 1, "Restore factory presets?",
                                 "All factory presets will be restored. Are you sure you want to proceed?", {}, {},
                                 juce::var());
}

juce::PopupMenu::Options PresetManager::MenuOptionsAt (juce::Point<int> screenPosition) const
{
    auto options = juce::PopupMenu::Options().withTargetScreenArea ({ screenPosition.x, screenPosition.y, 0, 0 });
    if (objects != nullptr && objects->hostInterface != nullptr)
        options = options.withParentComponent (objects->hostInterface);
    return options;
}

void PresetManager::ShowCategoryMenu (juce::Point<int> screenPosition, const juce::String& category)
{
    const int result = BuildCategoryMenu (category).showMenu (MenuOptionsAt (screenPosition));
    PerformCategoryMenuItem (result, category);
}

juce::PopupMenu PresetManager::BuildPresetMenu (const PresetInfo& preset) const
{
    const bool favourite = preset.IsVariationEntry() ? IsFavoritePreset (preset.mainPresetID, preset.displayName)
                                                     : IsFavoritePreset (preset.presetID, {});
    juce::PopupMenu menu;
    menu.addItem (showFileItem, "Show File");
    if (IsPseudoCategory (categories.Get (currentCategoryIndex).name))
        menu.addItem (showInCategoryItem, "Show In Original Category");
    menu.addItem (favoriteItem, "Favorite", true, favourite);
    menu.addSeparator();
    menu.addItem (deletePresetItem, "Delete");
    menu.addSeparator();
    menu.addItem (restoreFactoryPresetItem, "Restore Factory Preset", preset.bIsEditedFactoryPreset);
    menu.addItem (restoreCollectionItem, "Restore All Factory Presets From Collection '" + preset.collection + "'");
    menu.addItem (restoreEverythingItem, "Restore All From Factory");
    return menu;
}

void PresetManager::PerformPresetMenuItem (int result, const PresetInfo& preset)
{
    const auto title = "Delete " + Quoted (preset.displayName) + " ?";
    switch (result)
    {
        case showFileItem:
            if (juce::File::isAbsolutePath (preset.location))
                PageOpener::OpenFolder (juce::File (preset.location));
            break;
        case showInCategoryItem:
            SetCurrentCategory (preset.category);
            SelectPresetRowByName (preset.name);
            break;
        case favoriteItem:
        {
            if (browser != nullptr)
                browser->keepListScroll = true;
            const bool favourite = preset.IsVariationEntry() ? IsFavoritePreset (preset.mainPresetID, preset.displayName)
                                                             : IsFavoritePreset (preset.presetID, {});
            SetPresetFavorite (preset, ! favourite);
            break;
        }
        case deletePresetItem:
            if (! IsInFactoryPresetsFolder (preset.location) && ! HasFactoryVersion (preset.location))
                messageDialog->AskYesNo ("del_preset", 1, title,
                                         "The " + Quoted (preset.displayName)
                                             + " preset will be deleted and cannot be undone. Are you sure you want to delete it?",
                                         {}, {}, preset.presetID);
            else
                messageDialog->AskYesNo ("del_preset", 1, title,
                                         "The " + Quoted (preset.displayName)
                                             + " preset will be deleted.  Since this is a factory preset, you can restore it in "
                                               "the future by right clicking and choosing 'Restore All Factory Presets From "
                                               "Collection " + preset.collection + "'.  Are you sure you want to proceed?",
                                         {}, {}, preset.presetID);
            break;
        case restoreFactoryPresetItem:
        {
            auto copy = preset;
            database->RestoreFactoryPreset (copy);
            UpdatePresetList (GetShownCollection());
            break;
        }
        case restoreCollectionItem:
            messageDialog->AskYesNo ("restore_factory", 1, "Restore " + Quoted (preset.collection) + " presets?",
                                     Quoted (preset.collection)
                                         + " factory presets will be restored. Are you sure you want to proceed?",
                                     {}, {}, preset.collection);
            break;
        case restoreEverythingItem:
            messageDialog->AskYesNo ("restore_factory", 1, "Restore all factory presets?",
                                     "All presets will be factory restored. Are you sure you want to proceed?", {}, {},
                                     juce::var());
            break;
        default:
            break;
    }
}

void PresetManager::ShowPresetMenu (juce::Point<int> screenPosition, const PresetInfo& preset)
{
    const int result = BuildPresetMenu (preset).showMenu (MenuOptionsAt (screenPosition));
    PerformPresetMenuItem (result, preset);
}

//==============================================================================
void PresetManager::SetSearchText (const juce::String& text)
{
    if (text == searchText)
        return;
    searchWords.clear();
    categoryCounts.Clear();
    searchWords.addTokens (text, " ", "");
    searchWords.trim();
    searchWords.removeEmptyStrings (true);
    searchText = text;
    UpdatePresetList (GetShownCollection());
}

bool PresetManager::MatchesSearch (const PresetInfo& preset) const
{
    if (searchWords.isEmpty())
        return true;
    // Asked for each of thousands of presets at every rebuild of the list:
    // a blank field is told without a trimmed copy, and a field stops at
    // its first missing word.
    for (auto* field : { &preset.category, &preset.keywords, &preset.displayName })
    {
        if (! field->containsNonWhitespaceChars())
            continue;
        bool all = true;
        for (int i = 0; i < searchWords.size() && all; ++i)
            all = field->containsIgnoreCase (searchWords[i]);
        if (all)
            return true;
    }
    return false;
}

bool PresetManager::DeleteCategory (const juce::String& category)
{
    bool listed = false;
    for (int i = 0; i < categories.size() && ! listed; ++i)
        listed = categories.GetReference (i).name == category;
    if (! listed || IsPseudoCategory (category))
        return false;

    const auto shown = GetShownCollection();
    const int only = shown != allCollectionsName ? database->FindCollection (shown) : -1;
    const auto deleteIn = [this, &category] (int collection)
    {
        const int k = database->FindCategory (collection, category, false);
        if (k >= 0)
            database->DeleteCategory (collection, k);
    };
    if (only >= 0)
        deleteIn (only);
    else
        for (int c = database->GetNumCollections(); --c >= 0;)
            deleteIn (c);
    return false;
}

bool PresetManager::DeletePresetByID (const juce::String& presetID)
{
    PresetInfo found;
    return database->FindPresetByID (presetID, found) && database->DeletePreset (found);
}

void PresetManager::ShowSavePresetWindow (bool newPresetAfterSave, const juce::String& pathToLoad,
                                          const PresetInfo* presetToLoad)
{
    if (browser != nullptr)
        browser->ShowSaveWindow (newPresetAfterSave, pathToLoad, presetToLoad);
}
