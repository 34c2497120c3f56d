/*
 * Turns the preset database into the category lists a browser shows, and turns a picked row into a
 * loaded preset or a switched variation. A database message, a new collection or a new type filter
 * starts a rebuild, which reads the records, orders them through PresetListOrder and looks the
 * current preset up again. Row numbers refer to the current category and hold just until the next
 * rebuild; names and IDs carry the state across it. With unsaved changes a selection can stop at a
 * question, and the dialog callback resumes it.
 */
#include "presetmanager/PresetManager.h"
#include "presetmanager/PresetListOrder.h"
#include "prefs/presetdb/PresetDB.h"
#include "prefs/OmbrixPrefs.h"
#include "host/dialogs/SafeMsgDialog.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/SnapshotManager.h"
#include "runtime/rack/mapping/ControlMappingManager.h"

//==============================================================================
PresetManager::PresetManager (OmbrixObjects* record, juce::Component* mainInterface)
    : objects (record)
{
    messageDialog = std::make_unique<SafeMsgDialog> (this, mainInterface);

    // The database is shared: the first manager makes it and later ones find it through
    // g_presetDB. AddUser must be matched by the ReleaseUser in the destructor, because that count
    // decides who deletes it.
    if (g_presetDB == nullptr)
        g_presetDB = new PresetDB();
    database = g_presetDB;
    database->addActionListener (this);
    database->AddUser();
}

PresetManager::~PresetManager()
{
    // The browser is detached first, so that neither side keeps a listener pointer to the other
    // while the rest is taken down.
    SetBrowser (nullptr);
    cancelPendingUpdate();
    database->removeActionListener (this);
    database->ReleaseUser();
    // The last user deletes the database. The global is cleared before that, so a manager made
    // later builds a new one instead of picking up a dangling pointer.
    if (database->GetUseCount() <= 0)
    {
        if (g_presetDB == database)
            g_presetDB = nullptr;
        delete database;
    }
    database = nullptr;
    messageDialog.reset();
}

void PresetManager::SetBrowser (PresetBrowser* newBrowser)
{
    // The link runs both ways: the manager listens to the browser's broadcaster, and the browser's
    // listener hears the manager's action messages. Both ends are undone on the old browser before
    // the pointer changes, so the old browser must still be alive here; null just detaches.
    if (browser != nullptr)
    {
        if (auto* listener = browser->GetListener())
            removeActionListener (listener);
        if (auto* broadcaster = browser->GetBroadcaster())
            broadcaster->removeActionListener (this);
    }
    browser = newBrowser;
    if (browser != nullptr)
    {
        if (auto* broadcaster = browser->GetBroadcaster())
            broadcaster->addActionListener (this);
        if (auto* listener = browser->GetListener())
            addActionListener (listener);
    }
}

CabinetMgr* PresetManager::GetRack() const
{
    return CabinetMgr::Of (objects);
}

juce::String PresetManager::GetShownCollection() const
{
    // Without a browser the manager's own shownCollection stands in; SetCurrentCollection writes
    // to the same one of the two that is read here.
    return browser != nullptr ? browser->GetShownCollection() : shownCollection;
}

void PresetManager::RefreshBrowserCollections()
{
    if (browser != nullptr)
        browser->RefreshCollections();
}

void PresetManager::SelectPresetRow (int row)
{
    // A row of -1 is passed on as well and clears the selection, so callers can hand over a failed
    // look-up as it is.
    if (browser != nullptr)
        browser->SelectPresetRow (row, browser->keepListScroll);
}

//==============================================================================
// Look-ups in the shown category
int PresetManager::FindCategoryIndex (const juce::String& name, bool create, bool addToNames)
{
    // Names are compared exactly, so "Bass" and "bass" get separate entries.
    for (int i = 0; i < categories.size(); ++i)
        if (categories.GetReference (i).name == name)
            return i;
    if (! create)
        return -1;
    PresetCategory category;
    category.name = name;
    const int index = categories.size();
    // The index is one past the last entry, so this appends, and existing indexes stay valid. With
    // addToNames false the entry exists but its name is not offered yet; UpdatePresetList adds the
    // name once a preset is listed under it.
    categories.Set (index, category);
    if (addToNames)
        categoryNames.add (name);
    return index;
}

int PresetManager::FindPresetIndexByID (const juce::String& presetID) const
{
    const auto category = categories.Get (currentCategoryIndex);
    for (int i = 0; i < category.presets.size(); ++i)
        if (category.presets.getReference (i).presetID == presetID)
            return i;
    return -1;
}

int PresetManager::FindPresetIndexByLocation (const juce::String& path) const
{
    // Paths are compared by the platform's file name rule, so a path that differs just in case
    // still finds its preset where names are not case-sensitive.
    const bool exact = juce::File::areFileNamesCaseSensitive();
    const auto category = categories.Get (currentCategoryIndex);
    for (int i = 0; i < category.presets.size(); ++i)
    {
        const auto& location = category.presets.getReference (i).location;
        if (exact ? location == path : location.equalsIgnoreCase (path))
            return i;
    }
    return -1;
}

int PresetManager::FindPresetIndexByDisplayName (const juce::String& displayName) const
{
    const auto category = categories.Get (currentCategoryIndex);
    for (int i = 0; i < category.presets.size(); ++i)
        if (category.presets.getReference (i).displayName == displayName)
            return i;
    return -1;
}

int PresetManager::FindPresetIndexByName (const juce::String& name) const
{
    if (currentCategoryIndex < 0 || currentCategoryIndex >= categories.size())
        return -1;
    return categories.Get (currentCategoryIndex).FindPresetIndexByName (name);
}

void PresetManager::SelectPresetRowByName (const juce::String& name)
{
    SelectPresetRow (FindPresetIndexByName (name));
}

int PresetManager::GetNumPresets() const
{
    return categories.Get (currentCategoryIndex).presets.size();
}

void PresetManager::GetPresetInfo (int index, PresetInfo& info) const
{
    const auto category = categories.Get (currentCategoryIndex);
    // A row outside the list gives an empty record instead of failing. SelectPreset relies on
    // this: it takes the empty location as "nothing to load".
    info = juce::isPositiveAndBelow (index, category.presets.size()) ? category.presets.getReference (index) : PresetInfo();
}

juce::String PresetManager::GetPresetName (int index) const
{
    PresetInfo info;
    GetPresetInfo (index, info);
    return info.name;
}

bool PresetManager::GetCurrentPreset (PresetInfo& info) const
{
    // The record is filled in even when the result is false. False means the current preset has no
    // row in the shown category, not that the record is empty.
    info = currentPreset;
    return currentPresetIndex >= 0;
}

juce::String PresetManager::GetCategoryName (bool ofCurrentPreset) const
{
    // The two can differ: a preset picked from the recents or favorites list still carries its own
    // category, while the shown one is that list.
    return ofCurrentPreset ? currentPreset.category : categories.Get (currentCategoryIndex).name;
}

juce::StringArray PresetManager::GetCollectionNames() const
{
    juce::StringArray names;
    for (int i = 0; i < database->GetNumCollections(); ++i)
        names.add (database->GetCollectionName (i));
    return names;
}

juce::String PresetManager::GetUserPresetFilePath (const juce::String& collection, const juce::String& category,
                                                   const juce::String& name) const
{
    // With no user folder set the default one is used, and a separator is added just when it is
    // missing. Collection "User", category "Bass" and name "Sub" give the folder, then User, Bass
    // and Sub as path parts, then the extension; nothing is created or checked on disk.
    auto folder = database->GetUserPresetFolder();
    if (folder.isEmpty())
        folder = PresetDB::GetDefaultUserPresetFolder();
    if (! folder.endsWith (juce::File::getSeparatorString()))
        folder += juce::File::getSeparatorString();
    return folder + collection + juce::File::getSeparatorString() + category + juce::File::getSeparatorString() + name
           + database->presetFileExtension;
}

//==============================================================================
// The list
void PresetManager::UpdatePresetList (const juce::String& collection)
{
    // The shown category is remembered by name, since its index means nothing once the entries are
    // cleared and sorted again.
    const auto shownName = juce::isPositiveAndBelow (currentCategoryIndex, categories.size())
                               ? categories.GetReference (currentCategoryIndex).name
                               : juce::String();
    currentCollection = collection;

    categories.Clear();
    categoryNames.clear();
    categoryCounts.Clear();
    // Made first after the clearing, so this entry has index 0 during the fill.
    const int all = FindCategoryIndex (allPresetsName, true, true);

    // The range starts as the whole database and narrows to one collection when the name is found,
    // so an unknown name lists every collection. With no collections last is -1 and the loop does
    // not run.
    int first = 0, last = database->GetNumCollections() - 1;
    if (collection != allCollectionsName)
        if (const int only = database->FindCollection (collection); only >= 0)
            first = last = only;

    const auto* settings = GetOmbrixSettingsIfActive();
    const bool withVariations = settings != nullptr && settings->bShowVariations;
    const auto passes = [this] (const PresetInfo& info)
    {
        // An empty search and a type filter of 0 each let everything through.
        return (searchText.isEmpty() || MatchesSearch (info)) && (typeFilter == 0 || typeFilter == info.presetType);
    };

    // The entries start empty and only this loop fills them, so the order is
    // found over record numbers first and the records copied in once.
    PresetListOrder order;
    std::vector<PresetInfo> searchFields, records;
    std::vector<int> wanted;
    for (int c = first; c <= last; ++c)
    {
        for (int k = 0; k < database->GetNumCategories (c); ++k)
        {
            const auto categoryName = database->GetCategoryName (c, k);
            // A category name that occurs in several collections shares one entry, so their
            // presets are merged into one list.
            const int entry = FindCategoryIndex (categoryName, true, false);
            int added = 0;
            bool named = false;
            // Stores the record once and files its number under both the overall list and its own
            // category. The test on entry keeps a category that bears the overall list's name from
            // listing the record twice.
            const auto add = [&] (PresetInfo&& info)
            {
                const int record = order.Add (std::move (info));
                order.Insert (all, record);
                if (entry != all)
                    order.Insert (entry, record);
                ++added;
            };

            // Without variation entries a preset whose own texts fail the
            // search is never listed: its files need not be looked at.
            const bool searchFirst = ! withVariations && searchText.isNotEmpty();
            if (searchFirst)
            {
                database->GetCategorySearchFields (c, k, searchFields);
                wanted.clear();
                // The positions collected here refer to the order of the search fields just read,
                // and select which full records are fetched next. If none match, the list is empty
                // but still passed, which differs from the null that asks for the whole category.
                for (size_t p = 0; p < searchFields.size(); ++p)
                    if (MatchesSearch (searchFields[p]))
                        wanted.push_back ((int) p);
            }
            database->GetPresetInfos (c, k, records, searchFirst ? &wanted : nullptr);
            for (auto& info : records)
            {
                // Leaving here skips the variations of a deleted factory preset too.
                if (info.bIsDeletedFactoryPreset)
                    continue;
                // The search is asked again of the record: the scanner may
                // have changed the category between the two reads, so that an
                // index chosen by its search fields names another preset now.
                if (passes (info) && info.location.isNotEmpty())
                {
                    if (! named)
                        categoryNames.addIfNotAlreadyThere (categoryName);
                    named = true;
                    // The record may be moved out just when no variations are shown; otherwise the
                    // loop below still reads its texts and IDs, so a copy is handed over.
                    add (withVariations ? PresetInfo (info) : std::move (info));
                }
                if (withVariations)
                    for (auto& variation : info.snapshotNames)
                    {
                        // A variation gets an entry of its own that keeps the main preset's file
                        // location. Its ID is the main ID with the variation name joined on: "p1"
                        // and "Solo" give "p1Solo". It is tested separately, so it can be listed
                        // when its main preset fails the search.
                        auto entryInfo = info;
                        entryInfo.displayName = variation;
                        entryInfo.mainPresetDisplayName = info.displayName;
                        entryInfo.mainPresetID = info.presetID;
                        entryInfo.name = info.presetID + variation;
                        entryInfo.presetID = info.presetID + variation;
                        // SelectPreset takes a record with snapshot names for a main preset, so
                        // the variation entry must not keep them.
                        entryInfo.snapshotNames.clear();
                        if (passes (entryInfo))
                            add (std::move (entryInfo));
                    }
            }

            if (added > 0)
            {
                // Counts add up over collections: 3 presets in one "Bass" and 2 in another make 5
                // for "Bass", and the overall count grows by the same 5.
                categoryCounts.Add (categoryName, added);
                if (entry != all)
                    categoryCounts.Add (allPresetsName, added);
            }
        }
    }
    // The order was filled by entry index, so the records must be copied in before SortByName
    // moves the entries.
    for (int entry = 0; entry < categories.size(); ++entry)
        order.AppendTo (entry, categories.GetReference (entry).presets);

    // These two lists follow the database's own sequence, so they are built outside the sorted
    // order, but before the sort of the categories that they take part in.
    BuildPairCategory (recentName, true);
    BuildPairCategory (favoritesName, false);

    categories.SortByName();
    categoryNames.sortNatural();

    // The sort has made earlier indexes stale, so the category is looked up by name again. If
    // "Bass" was shown and the new search leaves nothing in it, the overall list is shown instead.
    SetCurrentCategory (categoryNames.contains (shownName) ? shownName : juce::String (allPresetsName));
    RefreshBrowserCollections();

    // The ID is tried first; the location then catches a preset whose file is the same but whose
    // ID has changed, and currentPreset takes over the new record. If both miss, currentPreset is
    // kept and the index stays as SetCurrentCategory left it.
    int found = FindPresetIndexByID (currentPreset.presetID);
    if (found < 0)
        found = FindPresetIndexByLocation (currentPreset.location);
    if (found >= 0)
    {
        currentPresetIndex = found;
        GetPresetInfo (found, currentPreset);
        SelectPresetRow (found);
        sendChangeMessage();
    }
}

void PresetManager::BuildPairCategory (const juce::String& name, bool recents)
{
    const int index = FindCategoryIndex (name, true, true);
    auto category = categories.Get (index);
    category.presets.clear();
    int count = 0;

    const int pairs = recents ? database->GetNumRecents() : database->GetNumFavorites();
    for (int i = 0; i < pairs; ++i)
    {
        juce::String presetID, variation;
        if (recents)
        {
            RecentEntry entry;
            if (! database->GetRecent (i, entry))
                continue;
            presetID = entry.presetID;
            variation = entry.snapName;
        }
        else
        {
            FavoriteEntry entry;
            if (! database->GetFavorite (i, entry))
                continue;
            presetID = entry.presetID;
            variation = entry.snapName;
        }

        PresetInfo preset;
        // A pair whose preset is no longer in the database, or is a deleted factory preset, is
        // left out of the list but stays stored.
        if (! database->FindPresetByID (presetID, preset) || preset.bIsDeletedFactoryPreset)
            continue;
        auto entryInfo = preset;
        if (variation.isNotEmpty())
        {
            // Unlike the entries made in UpdatePresetList, this one keeps the main preset's
            // presetID, so a filled mainPresetID is what marks it as a variation.
            entryInfo.mainPresetDisplayName = preset.displayName;
            entryInfo.mainPresetID = preset.presetID;
            entryInfo.displayName = variation;
            entryInfo.name = preset.presetID + variation;
        }
        if (searchText.isNotEmpty() && ! MatchesSearch (entryInfo))
            continue;
        if (variation.isNotEmpty())
        {
            // A variation is placed under its main preset, which is added first if it is not
            // listed yet, even when it does not match the search itself. The pairs (A, Solo) and
            // (A, Lead) give the rows A, Solo, Lead and a count of 3.
            bool mainListed = false;
            for (auto& listed : category.presets)
                mainListed = mainListed || (listed.presetID == preset.presetID && listed.mainPresetID.isEmpty());
            if (! mainListed)
            {
                category.presets.add (preset);
                ++count;
            }
        }
        category.presets.add (entryInfo);
        ++count;
    }

    categories.Set (index, category);
    categoryCounts.Set (name, count);
}

//==============================================================================
// Selection
bool PresetManager::SelectPreset (int index)
{
    // Refuses a selection that arrives while a load is still running.
    if (isLoadingPreset)
        return false;

    // With unsaved changes the call ends here with false and the row travels with the question;
    // dialogButtonPressed carries on from the answer. Without settings the question is asked as
    // well.
    if (hostState != nullptr && hostState->presetModified)
    {
        const auto* settings = GetOmbrixSettingsIfActive();
        if (settings == nullptr || settings->bAskToSavePresets)
        {
            messageDialog->AskYesNoCancel ("load", "Save Changes?", "Would you like to save your work before proceeding?",
                                           {}, {}, {}, index);
            return false;
        }
    }

    PresetInfo selected;
    GetPresetInfo (index, selected);
    // Reached for a row outside the list or a record without a file. The row is dropped and
    // listeners are told, but currentPreset keeps its record.
    if (selected.location.isEmpty())
    {
        currentPresetIndex = -1;
        sendChangeMessage();
        return false;
    }

    // True when the picked entry is the current variation's main preset, a variation of the
    // current preset, or a sibling. With "Solo" of "Lead" current, both "Lead" and its variation
    // "Rhythm" belong, so the rack may already hold what is needed.
    const bool belongs = selected.displayName == currentPreset.mainPresetDisplayName
                         || (selected.mainPresetDisplayName.isNotEmpty()
                             && (selected.mainPresetDisplayName == currentPreset.displayName
                                 || selected.mainPresetDisplayName == currentPreset.mainPresetDisplayName));
    auto* rack = GetRack();
    auto* variations = rack != nullptr ? rack->GetSnapshotManager() : nullptr;
    bool switchOnly = false;
    int variationToApply = -1;
    if (belongs && variations != nullptr)
    {
        // A main preset with variations needs no file load here, just a return to the index the
        // manager reports. A variation can be switched to only if the rack knows its name;
        // otherwise its file is loaded.
        if (! selected.snapshotNames.isEmpty())
        {
            switchOnly = true;
            variationToApply = variations->GetLoadedActiveIndex();
        }
        else
        {
            switchOnly = variations->IndexOfVariation (selected.displayName) >= 0;
        }
    }

    // Both failures leave before the recents, currentPreset and the messages are touched.
    if (! switchOnly)
    {
        const auto path = FactoryOrOwnFile (selected.location);
        if (path == juce::File())
            return false;
        if (! LoadPresetFile (path.getFullPathName(), true))
            return false;
    }

    if (variations != nullptr)
    {
        // This has to follow the load, which brings in the variations to choose from. A name that
        // is not found leaves the rack as the load set it.
        if (selected.mainPresetID.isNotEmpty())
        {
            const int i = variations->FindVariationIndex (selected.displayName);
            if (i >= 0)
                variations->LoadVariation (i);
        }
        else if (variationToApply >= 0)
        {
            variations->LoadVariation (variationToApply);
        }
    }

    // A variation is recorded as main ID plus name, not by its joined ID, because
    // BuildPairCategory looks up the main preset by ID.
    if (selected.mainPresetID.isNotEmpty())
        AddToRecents (selected.mainPresetID, selected.displayName);
    else
        AddToRecents (selected.presetID, {});

    currentPreset = selected;
    // The row is looked up again by ID instead of reusing the argument, so a list rebuilt in the
    // meantime does no harm.
    currentPresetIndex = FindPresetIndexByID (selected.presetID);
    SelectPresetRow (currentPresetIndex);

    sendChangeMessage();
    sendActionMessage (loadedMessage);
    RefreshBrowserCollections();
    return true;
}

juce::File PresetManager::FactoryOrOwnFile (const juce::String& location) const
{
    // An existing file at an absolute path wins; anything else is tried as a factory location. The
    // absolute test comes first because juce::File expects a full path. An empty File means no
    // path was found, and a factory path is returned without a test that the file exists.
    if (juce::File::isAbsolutePath (location) && juce::File (location).existsAsFile())
        return juce::File (location);
    const auto factory = PresetDB::GetFactoryPresetPath (location);
    return juce::File::isAbsolutePath (factory) ? juce::File (factory) : juce::File();
}

bool PresetManager::StepPreset (int delta)
{
    // With no current row either direction starts at row 0. Among 5 presets, row 4 plus 1 gives 5
    // and wraps to 0, and row 0 minus 1 wraps to 4. A larger step past the end also lands on 0,
    // not on the remainder.
    int target = 0;
    if (currentPresetIndex >= 0)
    {
        const int count = GetNumPresets();
        target = currentPresetIndex + delta;
        if (target >= count)
            target = 0;
        else if (target < 0)
            target = count - 1;
    }
    return SelectPreset (target);
}

void PresetManager::NewPreset()
{
    auto* rack = GetRack();
    if (rack != nullptr)
    {
        rack->ClearForPresetLoad();
        if (auto* variations = rack->GetSnapshotManager())
            variations->ClearVariations();
        if (auto* mappings = rack->GetControlMappingManager())
            mappings->ResetAutomationParameters();
        // Cleared after the rack, variations and mappings, so that undo cannot bring back parts of
        // the previous preset.
        rack->GetUndoManager().clearUndoHistory();
    }
    currentPresetIndex = -1;
    currentPreset = PresetInfo();
    sendChangeMessage();
    // Done last, when the rack has been cleared and its class loaders may have become unused.
    if (auto* engine = JavaEngine::GetInstance())
        engine->ReleaseUnusedClassLoaders();
}

bool PresetManager::SetCurrentCategory (const juce::String& name)
{
    // An empty name changes nothing and still counts as success.
    if (name.isEmpty())
        return true;
    currentCategoryIndex = FindCategoryIndex (name, true, true);
    // The same preset can have another row, or none, in the new category; -1 then clears the
    // list's selection. The rows are selected after the refresh so that they apply to the refilled
    // lists.
    currentPresetIndex = FindPresetIndexByID (currentPreset.presetID);
    RefreshBrowserCollections();
    if (browser != nullptr)
        browser->SelectCategoryRow (currentCategoryIndex);
    SelectPresetRow (currentPresetIndex);
    return true;
}

bool PresetManager::SetCurrentCategoryByIndex (int index)
{
    return SetCurrentCategory (categories.Get (index).name);
}

void PresetManager::SetCurrentCollection (const juce::String& name)
{
    if (name == allCollectionsName || name == GetShownCollection())
        return;
    if (database->GetCollectionIndex (name) < 0)
        return;
    // The choice is stored before the rebuild, since later rebuilds ask GetShownCollection for it.
    if (browser != nullptr)
        browser->SetShownCollection (name);
    else
        shownCollection = name;
    UpdatePresetList (name);
}

void PresetManager::SetPresetTypeFilter (int filter)
{
    if (filter == typeFilter)
        return;
    typeFilter = filter;
    UpdatePresetList (GetShownCollection());
}

void PresetManager::RequestRescan()
{
    database->RequestRescan();
    if (browser != nullptr)
        browser->UpdatePresetListContent (true);
}

bool PresetManager::IsFavoritePreset (const juce::String& presetID, const juce::String& variationName) const
{
    return database->IsFavorite (presetID, variationName);
}

void PresetManager::SetPresetFavorite (const PresetInfo& preset, bool on)
{
    // Favorites use the same pair as recents: a variation is stored under its main preset's ID and
    // its own name, a main preset with an empty name.
    if (preset.IsVariationEntry())
        database->SetFavorite (preset.mainPresetID, preset.displayName, on);
    else
        database->SetFavorite (preset.presetID, {}, on);
}

void PresetManager::AddToRecents (const juce::String& presetID, const juce::String& variationName)
{
    database->AddRecentPreset (presetID, variationName);
}

bool PresetManager::ShowPresetList (juce::Component* anchor, int position)
{
    if (browser != nullptr)
        browser->ShowDropList (anchor, position);
    // True does not tell whether a list came up; IsPresetListShowing answers that.
    return true;
}

bool PresetManager::IsPresetListShowing() const
{
    return browser != nullptr && browser->IsDropListShowing();
}

//==============================================================================
// Messages and answers
void PresetManager::actionListenerCallback (const juce::String& message)
{
    if (message == PresetDB::updateMessage)
    {
        UpdatePresetList (GetShownCollection());
        if (currentPreset.presetID.isNotEmpty())
        {
            // Read after the rebuild, which has already tried ID and location. If the ID is found
            // the row is normally unchanged and no second change message goes out; the display
            // name is the last resort for a preset both look-ups missed.
            const int before = currentPresetIndex;
            int found = FindPresetIndexByID (currentPreset.presetID);
            if (found < 0)
                found = FindPresetIndexByDisplayName (currentPreset.displayName);
            currentPresetIndex = found;
            if (found != before && found >= 0)
                sendChangeMessage();
        }
    }
    else if (message == "preset-drop-showing" || message == "preset-drop-hiding")
    {
        sendActionMessage (message);
        // The hiding message is passed on before the search is cleared, so the next opening starts
        // with the full list.
        if (message == "preset-drop-hiding")
            SetSearchText ({});
    }
}

bool PresetManager::closeButtonPressed (const juce::String& dialogID)
{
    if (dialogID == "load")
        return true;
    // For the other questions a cancel ends below without any change.
    return dialogButtonPressed (dialogID, SafeMsgDialog::resultCancel);
}

bool PresetManager::dialogButtonPressed (const juce::String& dialogID, int result)
{
    // The value given with the question comes back on the dialog.
    const auto payload = messageDialog->userData;
    if (dialogID == "load")
    {
        const int index = (int) payload;
        if (result == SafeMsgDialog::resultYes)
        {
            // The row is resolved to a record and path now, because saving can rebuild the list
            // before the follow-up load runs. An unresolved file is passed as an empty path.
            PresetInfo selected;
            GetPresetInfo (index, selected);
            const auto path = FactoryOrOwnFile (selected.location);
            ShowSavePresetWindow (false, path == juce::File() ? juce::String() : path.getFullPathName(), &selected);
        }
        else if (result == SafeMsgDialog::resultNo)
        {
            // The flag must be cleared before SelectPreset, which would otherwise ask the same
            // question again.
            if (hostState != nullptr)
                hostState->presetModified = false;
            SelectPreset (index);
        }
        else
        {
            // On cancel the list may already mark the row that was clicked, so the selection is
            // moved back to the preset still loaded.
            currentPresetIndex = FindPresetIndexByID (currentPreset.presetID);
            SelectPresetRow (currentPresetIndex);
            RequestRescan();
        }
        return true;
    }
    // Past this point a question acts on Yes alone; the payload is a category name, a preset ID or
    // a collection name, depending on the dialog.
    if (result != SafeMsgDialog::resultYes)
        return true;

    if (dialogID == "del_category")
    {
        DeleteCategory (payload.toString());
        UpdatePresetList (GetShownCollection());
    }
    else if (dialogID == "del_preset")
    {
        // The question carried an ID, so the record is fetched afresh; if the preset has gone
        // meanwhile nothing is deleted and the list is still rebuilt.
        PresetInfo found;
        if (database->FindPresetByID (payload.toString(), found))
            database->DeletePreset (found);
        UpdatePresetList (GetShownCollection());
    }
    else if (dialogID == "restore_factory")
    {
        // No collection name with the question means the restore covers all collections.
        if (payload.isVoid() || payload.toString().isEmpty())
            database->RestoreAllFromFactory();
        else
            database->RestoreCollectionFromFactory (payload.toString(), true);
        UpdatePresetList (GetShownCollection());
    }
    return true;
}
