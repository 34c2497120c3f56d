/*
 * Keeps the preset records in memory as collections, each with a ValueTree whose children are
 * categories and whose grandchildren are presets, both identified by node type. One re-entrant
 * lock guards the collections, favourites, recents and folder settings; the methods ending in
 * Locked take no lock themselves and rely on the caller holding it. Indices are positions that
 * shift when nodes are removed, so a change looks them up and uses them under one hold of the
 * lock. Changes mark the record dirty and store it back. LoadAndStartScanning loads before the
 * scanner thread starts, and ReleaseUser saves when the last user leaves.
 */
#include "prefs/presetdb/PresetDB.h"
#include "prefs/presetdb/PresetFolderWatch.h"
#include "prefs/presetdb/PresetPaths.h"
#include "prefs/OmbrixPrefs.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>

PresetDB* g_presetDB = nullptr;

namespace
{
// Atomic so that GetInstance can be called from another thread without the lock.
std::atomic<PresetDB*> presetDBInstance { nullptr };

const juce::Identifier presetIdKey ("id"), presetTypeKey ("presetType"), keywordsKey ("optionalKeywords"),
                       fileVersionKey ("preset_File_Version"), displayNameKey ("displayName"),
                       locationKey ("location"), snapsKey ("snaps"), factoryKey ("isfactorypreset"),
                       fakeDeletedKey ("bFakeDeleted"), fileDateKey ("file_date");

juce::String WithTrailingSeparator (const juce::String& folder)
{
    return folder.endsWith (juce::File::getSeparatorString()) ? folder : folder + juce::File::getSeparatorString();
}

// A text that only names a file when it is an absolute path: the preset
// nodes and the favourites come from files.
juce::File PresetFileOf (const juce::String& path)
{
    return PresetPaths::NamesAbsoluteFile (path) ? juce::File (path) : juce::File();
}

// A plain path is asked about through PresetPaths directly, without building a File. Other texts
// must name an absolute file first, since a File may not be built from a relative path.
bool PresetFileExists (const juce::String& path)
{
    if (PresetPaths::IsPlain (path.toRawUTF8()))
        return PresetPaths::IsExistingFile (path.toRawUTF8());
    return PresetPaths::NamesAbsoluteFile (path) && juce::File (path).existsAsFile();
}

// Produces an array var, the form in which FillPresetInfoLocked reads the snapshot names back with
// getArray.
juce::var StringsToVar (const juce::StringArray& names)
{
    juce::Array<juce::var> items;
    for (auto& name : names)
        items.add (name);
    return items;
}
}

bool IsInsidePresetFolder (const juce::File& file, const juce::File& folder)
{
    return PresetPaths::IsInside (file.getFullPathName().toRawUTF8(), folder.getFullPathName().toRawUTF8());
}

namespace
{
// The framework's time texts ask the C library for the time zone, which is
// not safe from two threads at once: the scanner and the message thread take
// turns.
std::mutex& TimeTextLock()
{
    static std::mutex lock;
    return lock;
}
}

namespace
{
// The local offset from UTC at the instant, in seconds; false when the C
// library cannot tell.
bool LocalOffsetAt (time_t instant, long& offset, std::tm& local)
{
    if (localtime_r (&instant, &local) == nullptr)
        return false;
    offset = local.tm_gmtoff;
    return true;
}

// The framework's text of the time, made from one broken-down local time:
// the framework asks the C library for the time zone once per field, and
// its offset look-up re-reads the zone file each time. Only times whose
// offset stays the same for 16 hours either side are made here, so that
// the offset is the one the framework finds (it reads the UTC clock as a
// local time); near a change of offset, before 1970 and for offsets that
// are not whole minutes the framework makes the text.
bool FormatTimeText (juce::int64 millis, char (&text)[40])
{
    if (millis < 0)
        return false;
    const auto seconds = (time_t) (millis / 1000);
    // In seconds, 57600. The offset is sampled at the instant and this far before and after it,
    // and all three must agree.
    constexpr time_t margin = 16 * 3600;
    std::tm local, before, after;
    long offset = 0, offsetBefore = 0, offsetAfter = 0;
    if (! LocalOffsetAt (seconds, offset, local) || ! LocalOffsetAt (seconds - margin, offsetBefore, before)
        || ! LocalOffsetAt (seconds + margin, offsetAfter, after))
        return false;
    if (offset != offsetBefore || offset != offsetAfter || offset % 60 != 0)
        return false;
    const int fraction = (int) (millis % 1000);
    // The seconds come from the UTC count, which matches the local clock because the offset was
    // checked to be whole minutes. The tm fields count years from 1900 and months from 0, hence
    // the two additions.
    const int written = std::snprintf (text, sizeof (text), "%04d%02d%02dT%02d%02d%02d.%03d", local.tm_year + 1900,
                                       local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                       (int) (seconds % 60), fraction);
    if (written <= 0 || written >= (int) sizeof (text))
        return false;
    if (offset == 0)
        return std::snprintf (text + written, sizeof (text) - (size_t) written, "Z") == 1;
    // The sign is printed with the hours only, so the minutes are made positive. An offset of
    // 19800 seconds is 330 minutes and gives "+0530"; -12600 seconds is -210 minutes and gives
    // "-0330".
    const int minutes = (int) (offset / 60);
    const int more = std::snprintf (text + written, sizeof (text) - (size_t) written, "%+03d%02d", minutes / 60,
                                    std::abs (minutes) % 60);
    return more > 0 && written + more < (int) sizeof (text);
}
}

// Tries the quick text first, which needs no lock as it uses localtime_r and a local buffer. When
// that returns false the buffer may be half written; it is ignored and the framework makes the
// whole text under the lock.
juce::String PresetTimeText (juce::Time time)
{
    char text[40];
    if (FormatTimeText (time.toMilliseconds(), text))
        return juce::String (text);
    const std::lock_guard<std::mutex> held (TimeTextLock());
    return time.toISO8601 (false);
}

// Reads back what PresetTimeText wrote, as milliseconds since 1970. A text the framework cannot
// parse comes out as 0, the same value as the start of 1970.
juce::int64 PresetTimeFromText (const juce::String& text)
{
    const std::lock_guard<std::mutex> held (TimeTextLock());
    return juce::Time::fromISO8601 (text).toMilliseconds();
}

//==============================================================================
PresetDB::PresetDB() : juce::Thread ("Preset Scanner")
{
    userPresetFolder = GetDefaultUserPresetFolder();
    presetDBInstance = this;
}

PresetDB::~PresetDB()
{
    stopThread (150);
    // A scanner that did not stop in time would work on freed members.
    if (isThreadRunning())
        stopThread (-1);
    // Clears the registration only if it still names this object, so that a database constructed
    // later stays registered when this one is destroyed.
    PresetDB* self = this;
    presetDBInstance.compare_exchange_strong (self, nullptr);
}

// Returns the registered database or null; it never creates one, so callers have to check.
PresetDB* PresetDB::GetInstance() noexcept
{
    return presetDBInstance.load();
}

// The first user triggers no message. A later one does while no scan is running, since no scan is
// then under way that could announce the presets to it.
void PresetDB::AddUser()
{
    if (useCount != 0 && ! isThreadRunning())
        sendActionMessage (updateMessage);
    ++useCount;
}

void PresetDB::ReleaseUser()
{
    if (--useCount == 0)
        SaveDatabase();
}

// The load comes before the thread starts, so the scanner begins with the stored records in place
// and does not run alongside the load.
void PresetDB::LoadAndStartScanning()
{
    LoadDatabase();
    startThread();
    scanningEnabled = true;
}

// A request made during a scan is only noted in rescanPending, as a running thread cannot be
// started again. With no thread running, a new scan starts only once scanning has been enabled by
// LoadAndStartScanning; before that the request is dropped.
void PresetDB::RequestRescan()
{
    if (isThreadRunning())
        rescanPending = true;
    else if (scanningEnabled)
        startThread();
}

void PresetDB::WakeScanner()
{
    RequestRescan();
}

//==============================================================================
int PresetDB::FindCollectionLocked (const juce::String& collectionName) const
{
    for (int i = 0; i < collections.size(); ++i)
        if (collections.getReference (i).name == collectionName)
            return i;
    return -1;
}

int PresetDB::FindCollection (const juce::String& collectionName) const
{
    const juce::ScopedLock held (lock);
    return FindCollectionLocked (collectionName);
}

int PresetDB::GetNumCollections() const
{
    const juce::ScopedLock held (lock);
    return collections.size();
}

// An index out of range gives a default-constructed record, as the array's subscript operator
// checks its bounds. The result is a copy, but its ValueTree still refers to the shared nodes, so
// changing that tree changes the database.
CollectionRecord PresetDB::GetCollection (int index) const
{
    const juce::ScopedLock held (lock);
    return collections[index];
}

juce::String PresetDB::GetCollectionName (int collectionIndex) const
{
    const juce::ScopedLock held (lock);
    return collections[collectionIndex].name;
}

// Joins the two texts without a separator, so the user folder has to end in one: "/p/" and "Keys"
// give "/p/Keys". An unknown collection gives an empty text.
juce::String PresetDB::GetCollectionPath (const juce::String& collectionName) const
{
    const juce::ScopedLock held (lock);
    const int index = FindCollectionLocked (collectionName);
    return index >= 0 ? UserFolderLocked() + collections.getReference (index).folderName : juce::String();
}

// An index in range replaces that record; any other index, -1 included, appends the record as a
// new one.
void PresetDB::StoreRecordLocked (int index, const CollectionRecord& record)
{
    if (juce::isPositiveAndBelow (index, collections.size()))
        collections.set (index, record);
    else
        collections.add (record);
}

// Returns the category's position, or -1 for a bad collection index, an empty name, an invalid
// tree, or a missing category when create is false. An empty name is refused early because it
// cannot serve as a node type.
int PresetDB::FindCategory (int collectionIndex, const juce::String& categoryName, bool create)
{
    const juce::ScopedLock held (lock);
    if (! juce::isPositiveAndBelow (collectionIndex, collections.size()) || categoryName.isEmpty())
        return -1;
    auto tree = collections.getReference (collectionIndex).presetTree;
    if (! tree.isValid())
        return -1;
    const auto existing = tree.getChildWithName (categoryName);
    if (existing.isValid())
        return tree.indexOf (existing);
    if (! create)
        return -1;
    // The local tree is a handle on the record's own nodes, so appending here changes the stored
    // record. The new child goes to the end, which is why its index is the child count minus one.
    tree.appendChild (juce::ValueTree (categoryName), nullptr);
    collections.getReference (collectionIndex).isDirty = true;
    return tree.getNumChildren() - 1;
}

int PresetDB::GetNumCategories (int collectionIndex) const
{
    const juce::ScopedLock held (lock);
    return juce::isPositiveAndBelow (collectionIndex, collections.size())
               ? collections.getReference (collectionIndex).presetTree.getNumChildren() : 0;
}

juce::String PresetDB::GetCategoryName (int collectionIndex, int categoryIndex) const
{
    const juce::ScopedLock held (lock);
    if (! juce::isPositiveAndBelow (collectionIndex, collections.size()))
        return {};
    const auto category = collections.getReference (collectionIndex).presetTree.getChild (categoryIndex);
    return category.isValid() ? category.getType().toString() : juce::String();
}

// A category index out of range needs no check of its own: getChild then returns an invalid tree,
// which has no children.
int PresetDB::GetNumPresets (int collectionIndex, int categoryIndex) const
{
    const juce::ScopedLock held (lock);
    if (! juce::isPositiveAndBelow (collectionIndex, collections.size()))
        return 0;
    return collections.getReference (collectionIndex).presetTree.getChild (categoryIndex).getNumChildren();
}

//==============================================================================
bool PresetDB::GetPresetInfoLocked (int c, int k, int p, PresetInfo& info) const
{
    if (! juce::isPositiveAndBelow (c, collections.size()))
        return false;
    const auto& record = collections.getReference (c);
    if (! record.presetTree.isValid())
        return false;
    const auto category = record.presetTree.getChild (k);
    const auto node = category.getChild (p);
    if (! category.isValid() || ! node.isValid())
        return false;
    // The file and its factory copy are asked about as of one moment.
    const PresetFolderWatch::ScopedQuestion oneLook;
    FillPresetInfoLocked (c, k, record.name, category.getType().toString(), node, info);
    return true;
}

void PresetDB::FillPresetInfoLocked (int c, int k, const juce::String& collectionName, const juce::String& categoryName,
                                     const juce::ValueTree& node, PresetInfo& info) const
{
    info.category = categoryName;
    info.collection = collectionName;
    info.keywords = node[keywordsKey].toString();
    info.name = node[displayNameKey].toString();
    // A node without a display name goes by its node type, which UpdatePreset takes from the
    // file's base name.
    if (info.name.isEmpty())
        info.name = node.getType().toString();
    info.displayName = info.name;

    info.location = node[locationKey].toString();
    bool plainLocation = PresetPaths::IsPlain (info.location.toRawUTF8());
    if (! (plainLocation ? PresetPaths::IsExistingFile (info.location.toRawUTF8()) : PresetFileExists (info.location)))
    {
        plainLocation = false;
        // The file moved away: the file of that name in the category's folder
        // when it is there, else its factory copy.
        const auto folder = GetCategoryFolder (c, k);
        // The category folder is an empty text when the collection has no valid tree, and a File
        // must not be built from a text that is no absolute path. The display name is made legal
        // for a file first, since it may hold characters such as a slash.
        const auto candidate = juce::File::isAbsolutePath (folder)
                                   ? juce::File (folder).getChildFile (juce::File::createLegalFileName (info.name)
                                                                       + presetFileExtension)
                                   : juce::File();
        info.location = candidate.existsAsFile() ? candidate.getFullPathName()
                                                 : GetFactoryPresetPath (candidate.getFullPathName());
    }
    info.presetID = node[presetIdKey].toString();
    info.presetType = (int) node[presetTypeKey];
    // A missing or zero type reads as 2, so callers never see 0.
    if (info.presetType == 0)
        info.presetType = 2;
    // Has to follow the search above, because the answer depends on the location that was settled
    // on and not on the one stored in the node.
    info.bIsEditedFactoryPreset = IsEditedFactoryPreset (info.location, plainLocation);
    info.bIsDeletedFactoryPreset = (bool) node[fakeDeletedKey];
    if (auto* names = node[snapsKey].getArray())
    {
        info.snapshotNames.clear();
        for (auto& name : *names)
            info.snapshotNames.add (name.toString());
    }
}

// Fills into with the whole category, or with the presets at the given indices in the given order.
// Indices without a node are skipped, so the result can be shorter than the list and its positions
// need not match it.
void PresetDB::GetPresetInfos (int c, int k, std::vector<PresetInfo>& into, const std::vector<int>* presetIndices) const
{
    into.clear();
    const juce::ScopedLock held (lock);
    if (! juce::isPositiveAndBelow (c, collections.size()))
        return;
    const auto& record = collections.getReference (c);
    const auto category = record.presetTree.getChild (k);
    if (! category.isValid())
        return;
    const auto categoryName = category.getType().toString();
    const int count = presetIndices != nullptr ? (int) presetIndices->size() : category.getNumChildren();
    into.reserve ((size_t) count);
    // Asking the watch whether the kernel reported a change costs a system
    // call: a run of records shares one question. The run is short, as the
    // question keeps other threads from the watch while it lasts.
    constexpr int recordsPerQuestion = 64;
    std::optional<PresetFolderWatch::ScopedQuestion> oneLook;
    int answered = 0;
    for (int i = 0; i < count; ++i)
    {
        const int p = presetIndices != nullptr ? (*presetIndices)[(size_t) i] : i;
        const auto node = category.getChild (p);
        if (! node.isValid())
            continue;
        // Counts only the records that are filled, not those skipped. For 150 records a new
        // question opens at the 1st, 65th and 129th, three in all.
        if (answered++ % recordsPerQuestion == 0)
        {
            // Ends the old question before the next begins, which gives waiting threads a chance
            // to reach the watch in between.
            oneLook.reset();
            oneLook.emplace();
        }
        into.emplace_back();
        FillPresetInfoLocked (c, k, record.name, categoryName, node, into.back());
    }
}

bool PresetDB::GetPresetInfo (int c, int k, int p, PresetInfo& info) const
{
    const juce::ScopedLock held (lock);
    return GetPresetInfoLocked (c, k, p, info);
}

// Fills only the category, keywords and display name, straight from the nodes. No file is looked
// at, which keeps it much cheaper than GetPresetInfos for searching a large category. Entry p of
// the result is preset p of the category; a bad index leaves the result empty.
void PresetDB::GetCategorySearchFields (int c, int k, std::vector<PresetInfo>& into) const
{
    into.clear();
    const juce::ScopedLock held (lock);
    if (! juce::isPositiveAndBelow (c, collections.size()))
        return;
    const auto category = collections.getReference (c).presetTree.getChild (k);
    const auto name = category.getType().toString();
    into.resize ((size_t) category.getNumChildren());
    for (int p = 0; p < category.getNumChildren(); ++p)
    {
        const auto node = category.getChild (p);
        auto& info = into[(size_t) p];
        info.category = name;
        info.keywords = node[keywordsKey].toString();
        info.displayName = node[displayNameKey].toString();
        if (info.displayName.isEmpty())
            info.displayName = node.getType().toString();
    }
}

// Searches in stored order, so if two nodes carry the same ID the first one found wins. The match
// is then filled by GetPresetInfoLocked, including its look at the file.
bool PresetDB::FindPresetByIDLocked (const juce::String& presetID, PresetInfo& info) const
{
    for (int c = 0; c < collections.size(); ++c)
    {
        const auto tree = collections.getReference (c).presetTree;
        for (int k = 0; k < tree.getNumChildren(); ++k)
        {
            const auto category = tree.getChild (k);
            for (int p = 0; p < category.getNumChildren(); ++p)
                if (category.getChild (p)[presetIdKey].toString() == presetID)
                    return GetPresetInfoLocked (c, k, p, info);
        }
    }
    return false;
}

bool PresetDB::FindPresetByID (const juce::String& presetID, PresetInfo& info) const
{
    const juce::ScopedLock held (lock);
    return FindPresetByIDLocked (presetID, info);
}

// Adds the preset or overwrites its node, creating the collection and category when they do not
// exist. The node is looked up by the file's base name first and by info.name second. A file
// "Pad.ombrixpreset" shown as "Warm Pad" thus keeps the node type "Pad", and renaming only the
// display name finds the same node again.
void PresetDB::UpdatePreset (PresetInfo& info)
{
    const juce::ScopedLock held (lock);
    int c = FindCollectionLocked (info.collection);
    if (c < 0)
        c = AddCollectionLocked (info.collection);
    const int k = FindCategory (c, info.category, true);
    if (k < 0)
        return;
    // The record is a copy, but its tree refers to the same nodes as the stored one: node edits
    // take effect at once, while the dirty flag reaches the database only through
    // StoreRecordLocked.
    auto record = collections[c];
    auto category = record.presetTree.getChild (k);
    if (! category.isValid())
        return;

    const auto file = PresetFileOf (info.location);
    const auto baseName = file.getFileNameWithoutExtension();
    auto node = baseName.isNotEmpty() ? category.getChildWithName (baseName) : juce::ValueTree();
    if (! node.isValid() && info.name.isNotEmpty())
        node = category.getChildWithName (info.name);
    if (! node.isValid())
    {
        // A new node is named after its file, so without a usable absolute location there is
        // nothing to name it by and no preset is added.
        if (baseName.isEmpty())
            return;
        node = juce::ValueTree (baseName);
    }

    node.setProperty (presetTypeKey, info.presetType, nullptr);
    node.setProperty (keywordsKey, info.keywords, nullptr);
    node.setProperty (presetIdKey, info.presetID, nullptr);
    node.setProperty (fileVersionKey, 1, nullptr);
    node.setProperty (displayNameKey, info.displayName, nullptr);
    node.setProperty (locationKey, info.location, nullptr);
    node.setProperty (snapsKey, StringsToVar (info.snapshotNames), nullptr);
    node.setProperty (factoryKey, false, nullptr);
    // Saving a preset brings it back if its factory version had been hidden by a deletion.
    node.removeProperty (fakeDeletedKey, nullptr);

    info.bIsDeletedFactoryPreset = false;
    info.bIsEditedFactoryPreset = IsEditedFactoryPreset (info.location);
    // A file that is not there gets time 0.
    const auto modified = file.existsAsFile() ? file.getLastModificationTime() : juce::Time (0);
    node.setProperty (fileDateKey, PresetTimeText (modified), nullptr);
    // Only a newly made node lacks a parent. One found above already sits in the category and was
    // updated in place.
    if (! node.getParent().isValid())
        category.appendChild (node, nullptr);

    record.isDirty = true;
    StoreRecordLocked (c, record);
}

// True only for a file inside the user or the factory preset folder. A location that is no
// absolute path became an empty File in PresetFileOf and is refused.
bool PresetDB::MayDelete (const juce::File& file) const
{
    return file != juce::File() && (IsInsidePresetFolder (file, PresetFileOf (GetUserPresetFolder()))
                                    || IsInsidePresetFolder (file, PresetFileOf (GetFactoryPresetsFolder())));
}

// Finds the preset by collection, category and ID, then refills info from the database, so the
// location acted on is the current one and not what the caller passed. A preset with a factory
// version is only hidden; one without loses its node.
bool PresetDB::DeletePreset (PresetInfo& info)
{
    {
        const juce::ScopedLock held (lock);
        const int c = FindCollectionLocked (info.collection);
        const int k = FindCategory (c, info.category, false);
        // A failed lookup is not checked here: -1 runs through each following call and makes
        // GetPresetInfoLocked return false before anything is deleted.
        const int p = FindPresetIndexByID (c, k, info.presetID);
        if (! GetPresetInfoLocked (c, k, p, info))
            return false;

        const auto file = PresetFileOf (info.location);
        // A user file goes when it is an edited copy of a factory preset or has no factory version
        // at all. An unedited factory preset keeps its file and is only marked below.
        if (info.location.isNotEmpty() && (info.bIsEditedFactoryPreset || ! HasFactoryVersion (info.location)))
        {
            // Only preset files are deleted: a node's location comes from a
            // file and may name anything.
            if (MayDelete (file))
                file.deleteFile();
            else
                juce::Logger::writeToLog ("PresetDB::DeletePreset: not deleting " + info.location
                                          + ", it lies outside the preset folders");
        }

        bool factory = IsInFactoryPresetsFolder (info.location);
        // The user's copy has a factory version to fall back on: info is pointed at that file, and
        // the node is kept and marked so that it can be told apart as deleted.
        if (! factory && HasFactoryVersion (info.location))
        {
            factory = true;
            info.location = GetFactoryPresetPath (info.location);
        }

        auto record = collections[c];
        auto category = record.presetTree.getChild (k);
        auto node = category.getChild (p);
        if (factory)
        {
            node.setProperty (fakeDeletedKey, true, nullptr);
            info.bIsDeletedFactoryPreset = true;
        }
        else
        {
            category.removeChild (node, nullptr);
        }
        record.isDirty = true;
        StoreRecordLocked (c, record);
    }
    // Sent after the block above has released the lock, so that broadcasting does not hold up
    // other threads waiting for the records.
    sendActionMessage (updateMessage);
    return true;
}

// Deletes the user files of the category and hides the presets that have a factory file. With
// "Pad" in the factory folder and "Bass" only in the user's, the node "Bass" is removed, "Pad"
// stays marked as deleted, and the category remains because it still has a child.
bool PresetDB::DeleteCategory (int collectionIndex, int categoryIndex)
{
    {
        const juce::ScopedLock held (lock);
        if (! juce::isPositiveAndBelow (collectionIndex, collections.size()))
            return false;
        auto record = collections[collectionIndex];
        auto category = record.presetTree.getChild (categoryIndex);
        const juce::File folder (GetCategoryFolder (collectionIndex, categoryIndex));
        // Runs from the last child to the first, because removing child p moves the later ones
        // down and would make a forward loop skip some.
        for (int p = category.getNumChildren(); --p >= 0;)
        {
            record.isDirty = true;
            auto node = category.getChild (p);
            const auto userFile = folder.getChildFile (node.getType().toString() + presetFileExtension);
            juce::String factoryPath;
            // When the path already lies in the factory folder, it is itself the factory file and
            // must not be deleted. Otherwise the factory path is worked out before the user's file
            // is removed.
            if (IsInFactoryPresetsFolder (userFile.getFullPathName()))
            {
                factoryPath = userFile.getFullPathName();
            }
            else
            {
                factoryPath = HasFactoryVersion (userFile.getFullPathName())
                                  ? GetFactoryPresetPath (userFile.getFullPathName()) : juce::String();
                if (MayDelete (userFile))
                    userFile.deleteFile();
            }
            if (PresetFileExists (factoryPath))
            {
                node.setProperty (fakeDeletedKey, true, nullptr);
                // The user's copy is gone, so the node is pointed at the factory file that
                // remains.
                node.setProperty (locationKey, factoryPath, nullptr);
            }
            else
            {
                category.removeChild (p, nullptr);
            }
        }
        if (! category.isValid() || category.getNumChildren() == 0)
            record.presetTree.removeChild (category, nullptr);
        record.isDirty = true;
        StoreRecordLocked (collectionIndex, record);
    }
    sendActionMessage (updateMessage);
    return true;
}

//==============================================================================
bool PresetDB::IsFavorite (const juce::String& presetID, const juce::String& snapName) const
{
    const juce::ScopedLock held (lock);
    for (auto& entry : favoritePresets)
        if (entry.presetID == presetID && entry.snapName == snapName)
            return true;
    return false;
}

void PresetDB::SetFavorite (const juce::String& presetID, const juce::String& snapName, bool add)
{
    {
        const juce::ScopedLock held (lock);
        int found = -1;
        for (int i = 0; i < favoritePresets.size() && found < 0; ++i)
            if (favoritePresets.getReference (i).presetID == presetID && favoritePresets.getReference (i).snapName == snapName)
                found = i;
        // Removing a pair that is not listed returns without a message. Adding one that is already
        // there leaves the list unchanged, so it never holds duplicates.
        if (! add)
        {
            if (found < 0)
                return;
            favoritePresets.remove (found);
        }
        else if (found < 0)
        {
            favoritePresets.add ({ presetID, snapName });
        }
    }
    sendActionMessage (updateMessage);
}

int PresetDB::GetNumFavorites() const
{
    const juce::ScopedLock held (lock);
    return favoritePresets.size();
}

// Returns false and leaves entry unchanged for an index out of range, which can happen when the
// list shrinks between GetNumFavorites and this call.
bool PresetDB::GetFavorite (int index, FavoriteEntry& entry) const
{
    const juce::ScopedLock held (lock);
    if (! juce::isPositiveAndBelow (index, favoritePresets.size()))
        return false;
    entry = favoritePresets[index];
    return true;
}

// Keeps the list newest first and free of duplicate pairs. A known pair gets a new time and moves
// to index 0; its entry is copied before the removal because the removal invalidates its place in
// the array.
void PresetDB::AddRecentPreset (const juce::String& presetID, const juce::String& snapName)
{
    juce::Logger::writeToLog ("AddRecentPreset -> " + presetID + " " + snapName);
    {
        const juce::ScopedLock held (lock);
        for (int i = 0; i < recentPresets.size(); ++i)
        {
            auto entry = recentPresets[i];
            if (entry.presetID == presetID && entry.snapName == snapName)
            {
                entry.timeUsed = juce::Time::currentTimeMillis();
                recentPresets.remove (i);
                recentPresets.insert (0, entry);
                juce::Logger::writeToLog ("Updated recent item with time only");
                return;
            }
        }
        recentPresets.insert (0, { presetID, snapName, juce::Time::currentTimeMillis() });
        // New entries go in at the front, so the ones cut from the end are the oldest. A full list
        // grows by one and loses exactly the entry at index maximumRecents.
        if (recentPresets.size() > maximumRecents)
            recentPresets.removeRange (maximumRecents, recentPresets.size() - maximumRecents);
    }
    juce::Logger::writeToLog ("AddRecentPreset Inserted new item -> " + presetID + " " + snapName);
    sendActionMessage (updateMessage);
}

int PresetDB::GetNumRecents() const
{
    const juce::ScopedLock held (lock);
    return recentPresets.size();
}

bool PresetDB::GetRecent (int index, RecentEntry& entry) const
{
    const juce::ScopedLock held (lock);
    if (! juce::isPositiveAndBelow (index, recentPresets.size()))
        return false;
    entry = recentPresets[index];
    return true;
}

//==============================================================================
juce::String PresetDB::GetDefaultUserPresetFolder()
{
    const auto data = OmbrixPrefs::GetOmbrixDataFolder (false);
    return data.isEmpty() ? juce::String() : data + "Presets" + juce::File::getSeparatorString();
}

// Falls back to the default folder while none is set. Callers append a folder name directly, so
// the text has to end in a separator, as SetUserPresetFolder and the default both ensure.
juce::String PresetDB::UserFolderLocked() const
{
    return userPresetFolder.isNotEmpty() ? userPresetFolder : GetDefaultUserPresetFolder();
}

juce::String PresetDB::GetUserPresetFolder() const
{
    const juce::ScopedLock held (lock);
    return UserFolderLocked();
}

juce::String PresetDB::GetMoveToFolder() const
{
    const juce::ScopedLock held (lock);
    return moveToFolder;
}

// Accepts an existing directory that is neither the factory folder nor inside it. The
// absolute-path test comes first because a File may not be built from a relative path.
bool PresetDB::IsValidUserPresetFolder (const juce::String& folder) const
{
    if (folder.isEmpty() || ! juce::File::isAbsolutePath (folder))
        return false;
    const juce::File chosen (folder), factory (GetFactoryPresetsFolder());
    // Folders are told apart without regard to case, as the file browser
    // shows them.
    if (chosen.getFullPathName().equalsIgnoreCase (factory.getFullPathName()))
    {
        juce::Logger::writeToLog ("Error: Cannot set user preset path to the factory preset folder!");
        return false;
    }
    if (IsInsidePresetFolder (chosen, factory))
    {
        juce::Logger::writeToLog ("Error: Cannot set user preset folder to be inside of the factory preset folder!");
        return false;
    }
    return chosen.isDirectory();
}

// With movePresets the current folder stays in force and the target is only recorded in
// moveToFolder; without it the new folder applies at once. Returns false when the folder is
// refused.
bool PresetDB::SetUserPresetFolder (const juce::String& folder, bool movePresets)
{
    if (! IsValidUserPresetFolder (folder))
        return false;
    const auto target = WithTrailingSeparator (folder);
    {
        const juce::ScopedLock held (lock);
        if (movePresets)
        {
            // Both sides end in a separator, so "/music/p" chosen again compares equal to the
            // stored "/music/p/" and no move is recorded.
            if (UserFolderLocked() != target)
            {
                if (! PresetFileOf (target).isDirectory())
                    return false;
                moveToFolder = target;
            }
        }
        else
        {
            // The folder is checked once more, as it may have vanished since the validation; the
            // default then takes its place.
            userPresetFolder = PresetFileOf (target).isDirectory() ? target : GetDefaultUserPresetFolder();
        }
    }
    // Called once the new folder is stored, so that a scan started here sees it.
    WakeScanner();
    return true;
}

// Keeps the last three parts of the path and puts them below the user folder:
// "/f/Keys/Soft/Pad.ombrixpreset" becomes the user folder followed by
// "Keys/Soft/Pad.ombrixpreset". The file need not exist.
juce::String PresetDB::GetUserPresetPath (const juce::String& presetPath) const
{
    const auto file = PresetFileOf (presetPath);
    const auto category = file.getParentDirectory();
    const auto collection = category.getParentDirectory();
    return GetUserPresetFolder() + collection.getFileName() + juce::File::getSeparatorString() + category.getFileName()
           + juce::File::getSeparatorString() + file.getFileName();
}

bool PresetDB::IsInUserPresetFolder (const juce::String& path) const
{
    return IsInsidePresetFolder (PresetFileOf (path), PresetFileOf (GetUserPresetFolder()));
}

juce::String PresetDB::GetCollectionFolder (int collectionIndex) const
{
    const juce::ScopedLock held (lock);
    return juce::isPositiveAndBelow (collectionIndex, collections.size())
               ? UserFolderLocked() + collections.getReference (collectionIndex).folderName : juce::String();
}

// Gives the user folder's path even for factory presets. A category index that is out of range
// gives the collection's folder, while a bad collection index or an invalid tree gives an empty
// text.
juce::String PresetDB::GetCategoryFolder (int collectionIndex, int categoryIndex) const
{
    const juce::ScopedLock held (lock);
    if (! juce::isPositiveAndBelow (collectionIndex, collections.size()))
        return {};
    const auto& record = collections.getReference (collectionIndex);
    if (! record.presetTree.isValid())
        return {};
    const juce::File folder (UserFolderLocked() + record.folderName);
    const auto category = record.presetTree.getChild (categoryIndex);
    if (! category.isValid())
        return folder.getFullPathName();
    return folder.getChildFile (category.getType().toString()).getFullPathName();
}

// Looks within one category only and returns the first match. A bad category index needs no check,
// since an invalid tree has no children and the result is -1.
int PresetDB::FindPresetIndexByID (int collectionIndex, int categoryIndex, const juce::String& presetID) const
{
    const juce::ScopedLock held (lock);
    if (! juce::isPositiveAndBelow (collectionIndex, collections.size()))
        return -1;
    const auto category = collections.getReference (collectionIndex).presetTree.getChild (categoryIndex);
    for (int p = 0; p < category.getNumChildren(); ++p)
        if (category.getChild (p)[presetIdKey].toString() == presetID)
            return p;
    return -1;
}

// Matches the node type, not the display name: a node "Pad" shown as "Warm Pad" is found by "Pad"
// only. An empty name is refused, as no node can carry it.
int PresetDB::FindPresetIndexByName (int collectionIndex, int categoryIndex, const juce::String& name) const
{
    const juce::ScopedLock held (lock);
    if (! juce::isPositiveAndBelow (collectionIndex, collections.size()) || name.isEmpty())
        return -1;
    const auto category = collections.getReference (collectionIndex).presetTree.getChild (categoryIndex);
    const auto node = category.getChildWithName (name);
    return node.isValid() ? category.indexOf (node) : -1;
}
