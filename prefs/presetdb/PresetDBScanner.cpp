// The "Preset Scanner" thread: keeps the collection trees in step with the
// preset files below the two preset folders, then saves the database files.
// A file is read only when it has no node yet or changed since its node was
// written. The files are read outside the lock; every look at a record or a
// tree is made under it.

#include "prefs/presetdb/PresetDB.h"
#include "prefs/presetdb/PresetFolderWatch.h"
#include "prefs/presetdb/PresetPaths.h"
#include "platform/ValueTreeReader.h"
#include "runtime/rack/SnapshotManager.h"


namespace
{
// Type, keywords, version and the edited flag have the same key in the preset file and in the
// node. The name does not: "presetName" in the file becomes "displayName" in the node.
const juce::Identifier scanIdKey ("id"), scanTypeKey ("presetType"), scanKeywordsKey ("optionalKeywords"),
                       scanDisplayNameKey ("displayName"), scanVersionKey ("preset_File_Version"),
                       scanLocationKey ("location"), scanSnapsKey ("snaps"), scanDateKey ("file_date"),
                       scanEditedKey ("editedfactoryPreset"), scanFactoryKey ("isfactorypreset"),
                       scanFakeDeletedKey ("bFakeDeleted"), scanPresetNameKey ("presetName");

// The 16 raw bytes become 32 hex digits. Group size 0 keeps toHexString from putting spaces
// between them.
juce::String NewPresetID()
{
    const juce::Uuid id;
    return juce::String::toHexString (id.getRawData(), 16, 0);
}

// Larger preset files are not read: no rack's state comes near it.
constexpr juce::int64 largestPresetFile = (juce::int64) 512 * 1024 * 1024;

// The file is read whole first: the file stream reads unbuffered, one
// system call for each small field of the tree.
juce::ValueTree ReadPresetTree (const juce::File& file, bool& opened, juce::String& whyNot)
{
    // opened separates a file that could not be opened from one whose content was refused.
    // ScanPresetFile remembers only the second kind, and whyNot stays empty for the first.
    juce::FileInputStream stream (file);
    opened = stream.openedOk();
    if (! opened)
        return {};
    const auto size = stream.getTotalLength();
    // Checked before the read, so an oversized file never claims the memory. A file of exactly
    // 536870912 bytes still passes.
    if (size > largestPresetFile)
    {
        whyNot = "it is larger than " + juce::String (largestPresetFile) + " bytes";
        return {};
    }
    juce::MemoryBlock bytes;
    // An empty file skips the read, and the reader is left to judge the empty block.
    if (size > 0 && stream.readIntoMemoryBlock (bytes, (ssize_t) size) != (size_t) size)
    {
        whyNot = "it could not be read whole";
        return {};
    }
    return ValueTreeReader::Read (bytes, &whyNot);
}

juce::Array<juce::File> ChildFolders (const juce::File& folder)
{
    juce::Array<PresetPaths::TListedEntry> listed;
    PresetPaths::ListFolder (folder, "*", true, listed);
    juce::Array<juce::File> found;
    for (auto& entry : listed)
        found.add (entry.file);
    return found;
}
}

// The file name stands in when the file cannot be read or has no "presetName". A name that is
// present but empty is returned empty.
juce::String PresetDB::ReadPresetDisplayName (const juce::File& presetFile)
{
    auto result = presetFile.getFileNameWithoutExtension();
    bool opened = false;
    juce::String whyNot;
    const auto tree = ReadPresetTree (presetFile, opened, whyNot);
    if (tree.isValid() && tree.hasProperty ("presetName"))
        result = tree["presetName"].toString();
    return result;
}

// Does a waiting move of the user folder first, then scans until no rescan is asked for, then
// saves. A failed move ends the run before any scan or save.
void PresetDB::run()
{
    juce::String target, from;
    {
        // Both paths are copied out so that the lock is not held during the folder copy, which may
        // take long.
        const juce::ScopedLock held (lock);
        target = moveToFolder;
        from = UserFolderLocked();
    }
    if (target.isNotEmpty())
    {
        const bool copied = juce::File (from).copyDirectoryTo (juce::File (target));
        const juce::ScopedLock held (lock);
        // The setting changes only once the copy is complete, so until then everyone still sees
        // the old folder. The request is cleared either way, so a failed move is not repeated by
        // the next run.
        if (copied)
            userPresetFolder = target;
        moveToFolder.clear();
        if (! copied)
        {
            juce::Logger::writeToLog ("Failed  to move presets to folder: " + target);
            return;
        }
    }

    juce::Logger::writeToLog ("Scanning presets from folder : " + GetUserPresetFolder());
    ScanAllFolders();
    while (rescanPending)
    {
        if (threadShouldExit())
            break;
        // Cleared before the scan, not after it: a request that arrives while the scan runs sets
        // it again and gets its own pass.
        rescanPending = false;
        ScanAllFolders();
    }
    // Also reached when the thread was told to exit, so the results gathered up to then are still
    // saved.
    SaveDatabase();
}

// Makes one pass of one of two kinds. With queued folders it scans just those; otherwise it goes
// through both preset roots and afterwards drops the collections it did not meet.
void PresetDB::ScanAllFolders()
{
    juce::StringArray seen;
    juce::StringArray queued;
    {
        const juce::ScopedLock held (lock);
        // Works on a copy of the queue, so folders queued from here on wait for a later pass.
        queued = pendingFolders;
    }
    const bool queuedPass = ! queued.isEmpty();

    // Scans one collection folder into the record of its name, which is
    // made when missing.
    auto scanCollection = [this, &seen] (const juce::File& folder, const juce::String& folderName, bool factory)
    {
        // Every record's folder name is a legal file name; a folder whose
        // name the rule changes (":" or "?" are allowed here) would find no
        // record and make a new one at every pass.
        if (folderName != juce::File::createLegalFileName (folderName))
        {
            juce::Logger::writeToLog ("Preset folder skipped, its name cannot be a collection's folder name: "
                                      + folder.getFullPathName());
            return;
        }
        // The record is a copy, but its presetTree refers to the same tree as the one in
        // collections. ScanFolder therefore changes the live tree, while isDirty has to be set on
        // the stored record.
        CollectionRecord record;
        int index;
        {
            const juce::ScopedLock held (lock);
            index = GetCollectionForFolderLocked (folderName);
            record = collections[index];
        }
        // Noted before the scan, so a folder that exists keeps its collection even when none of
        // its files can be read.
        seen.addIfNotAlreadyThere (record.name);
        const bool changed = ScanFolder (folder, record.presetTree, factory);
        const juce::ScopedLock held (lock);
        // The record may have moved while the folder was read.
        for (int i = 0; i < collections.size(); ++i)
            if (collections.getReference (i).presetTree == record.presetTree)
            {
                // The record is found by its tree, since == on value trees compares identity, not
                // content. If a record before it was removed meanwhile, one that was at index 5 is
                // now at 4 and index would miss it.
                if (changed)
                    collections.getReference (i).isDirty = true;
                return;
            }
        if (changed)
            record.isDirty = true;
        StoreRecordLocked (index, record);
    };

    if (queuedPass)
    {
        for (int i = queued.size(); --i >= 0;)
        {
            if (threadShouldExit())
                break;
            const juce::File folder (queued[i]);
            // Queued folders are scanned as user folders, never as factory ones.
            scanCollection (folder, folder.getFileName(), false);
            // An interrupted folder stays in the queue, because its scan may have stopped halfway.
            if (! threadShouldExit())
            {
                const juce::ScopedLock held (lock);
                pendingFolders.removeString (queued[i]);
            }
        }
    }
    else
    {
        // The factory root comes first, so that a user's file of the same name meets the factory
        // node and can take its place. Folders of the same name in both roots fill one collection.
        const std::pair<juce::String, bool> roots[] = { { GetFactoryPresetsFolder(), true },
                                                        { GetUserPresetFolder(), false } };
        for (auto& [root, factory] : roots)
            for (auto& folder : ChildFolders (juce::File (root)))
            {
                // Leaves only the inner loop; the second root then stops at its first folder in
                // the same way.
                if (threadShouldExit())
                    break;
                const auto name = folder.getFileName();
                if (excludedFolderNames.contains (name))
                    continue;
                scanCollection (folder, name, factory);
            }
    }

    // After an early exit seen is incomplete. Had the pass stopped after 3 of 10 folders, the
    // removal below would take the other 7 collections away. The pass is still counted, but no
    // update message is sent.
    if (threadShouldExit())
    {
        ++passCount;
        return;
    }
    if (! queuedPass)
    {
        const juce::ScopedLock held (lock);
        // Goes backwards, because each removal shortens the list. A queued pass skips this since
        // it looks at only some of the folders.
        for (int i = collections.size(); --i >= 0;)
            if (! seen.contains (collections.getReference (i).name))
                RemoveCollection (collections.getReference (i).name);
    }
    ++passCount;
    sendActionMessage (updateMessage);
}

// The parsed time is cached under its text, because ScanPresetFile asks for the same dates again
// at every pass. Dropping the whole cache costs no more than parsing them anew.
juce::int64 PresetDB::NodeTime (const juce::String& fileDate)
{
    if (parsedDates.contains (fileDate))
        return parsedDates[fileDate];
    const auto time = PresetTimeFromText (fileDate);
    // The texts of files that are gone are dropped now and then.
    if (parsedDates.size() > 200000)
        parsedDates.clear();
    parsedDates.set (fileDate, time);
    return time;
}

// Returns whether preset nodes were added, replaced or removed, from which the caller marks the
// record dirty. The tree argument shares the caller's data, and the lock is taken in short
// stretches so that reading files does not block others.
bool PresetDB::ScanFolder (const juce::File& collectionFolder, juce::ValueTree collectionTree, bool factory)
{
    bool changed = false;
    SeenFiles listed;
    for (auto& categoryFolder : ChildFolders (collectionFolder))
    {
        if (threadShouldExit())
            break;
        const auto categoryName = categoryFolder.getFileName();
        if (categoryName.isEmpty())
            continue;
        juce::ValueTree category;
        {
            const juce::ScopedLock held (lock);
            category = collectionTree.getChildWithName (categoryName);
            if (! category.isValid())
            {
                // An empty category may be added here for a folder without presets. It does not
                // count as a change, and RemoveStaleEntries takes it out again at the end.
                category = juce::ValueTree (categoryName);
                collectionTree.appendChild (category, nullptr);
            }
        }
        // The listing's own look at each file gives its date: no second one.
        juce::Array<PresetPaths::TListedEntry> files;
        PresetPaths::ListFolder (categoryFolder, ("*" + presetFileExtension).toRawUTF8(), false, files);
        juce::Logger::writeToLog ("Scan folder " + categoryName + " " + juce::String (files.size()) + " preset(s) found");
        if (const auto* folderPath = categoryFolder.getFullPathName().toRawUTF8(); PresetPaths::IsPlain (folderPath))
            PresetFolderWatch::KeepUpWith (folderPath);
        // The category's nodes by name, found once instead of once per file.
        NodesByName known;
        {
            const juce::ScopedLock held (lock);
            for (const auto& node : category)
                known.set (node.getType().toString(), node);
        }
        for (auto& [file, modified] : files)
        {
            if (threadShouldExit())
                break;
            // Listed even when the file is then skipped or refused: the list says what is on disk,
            // and spares RemoveStaleEntries a second look.
            listed.set (file.getFullPathName(), true);
            if (ScanPresetFile (file, modified, category, factory, known))
                changed = true;
        }
    }
    // Runs after an early exit too. A file not yet listed is then looked up on disk, so its node
    // is not lost. The result is held in a variable because changed || RemoveStaleEntries (...)
    // would skip the clean-up whenever something had changed.
    const bool removed = RemoveStaleEntries (collectionTree, &listed);
    return changed || removed;
}

// Works in three steps: under the lock it decides whether the file needs reading and takes out the
// old node, then it reads without the lock, then it appends the new node under the lock. Returns
// true when the category changed.
bool PresetDB::ScanPresetFile (const juce::File& file, juce::int64 modified, juce::ValueTree category, bool factory,
                               const NodesByName& known)
{
    const auto baseName = file.getFileNameWithoutExtension();
    if (baseName.isEmpty())
        return false;
    const juce::Identifier nodeType (baseName);
    // A fresh id only for a file that has no node yet: making one takes a
    // seeded generator.
    juce::String id;
    bool edited = false, replacing = false, idKnown = false;
    {
        const juce::ScopedLock held (lock);
        // A node made or removed by the message thread since the category was
        // looked at is found the slow way.
        auto node = known[baseName];
        // A node taken out of the category no longer has it as parent, so the map's entry is not
        // used for it. A node added later is missing from the map altogether.
        if (! node.isValid() || node.getParent() != category)
            node = category.getChildWithName (nodeType);
        if (node.isValid())
        {
            if (! factory && (bool) node[scanFactoryKey])
            {
                // A node marked as factory gives way only if its location really lies in the
                // factory folder.
                if (! IsInFactoryPresetsFolder (node[scanLocationKey].toString()))
                    return false;
                // The user's edited copy of the factory preset takes its place.
                id = node[scanIdKey].toString();
                // The old id is carried over, so the preset keeps its identity although its node
                // is new.
                idKnown = true;
                category.removeChild (node, nullptr);
                edited = replacing = true;
            }
            else
            {
                // The preset counts as deleted while its file still exists; reading it again would
                // bring it back.
                if ((bool) node[scanFakeDeletedKey])
                    return false;
                // An equal time counts as up to date. With a node time of 5000, a file from 5000
                // is skipped and one from 7000 is read again.
                if (NodeTime (node[scanDateKey].toString()) >= modified)
                    return false;
                id = node[scanIdKey].toString();
                idKnown = true;
                category.removeChild (node, nullptr);
                replacing = true;
            }
        }
        // A refused file is tried again only when its time differs from the one noted at the
        // refusal.
        if (refusedFiles.size() > 0 && refusedFiles.contains (file.getFullPathName())
            && refusedFiles[file.getFullPathName()] == modified)
            return false;
    }
    if (! idKnown)
        id = NewPresetID();

    bool opened = false;
    juce::String whyNot;
    const auto tree = ReadPresetTree (file, opened, whyNot);
    if (! tree.isValid())
    {
        const juce::ScopedLock held (lock);
        // Left on disk: it may be half written by another program, or come
        // from a newer version. Logged once for each change of the file.
        if (opened && ! (refusedFiles.contains (file.getFullPathName()) && refusedFiles[file.getFullPathName()] == modified))
        {
            refusedFiles.set (file.getFullPathName(), modified);
            juce::Logger::writeToLog ("Unreadable preset skipped, left on disk: " + file.getFullPathName() + " (" + whyNot + ")");
        }
        // The old node was already taken out above, so the category has changed even though no new
        // node follows.
        return replacing;
    }

    // The node is filled without the lock, as nothing else can reach it before it is appended.
    juce::ValueTree node (nodeType);
    node.setProperty (scanIdKey, id, nullptr);
    // A missing property reads as 0 here, and as an empty text for the keywords.
    node.setProperty (scanTypeKey, (int) tree[scanTypeKey], nullptr);
    node.setProperty (scanKeywordsKey, tree[scanKeywordsKey].toString(), nullptr);
    const auto* presetName = tree.getPropertyPointer (scanPresetNameKey);
    node.setProperty (scanDisplayNameKey, presetName != nullptr ? presetName->toString() : baseName, nullptr);
    node.setProperty (scanVersionKey, (int) tree[scanVersionKey], nullptr);
    node.setProperty (scanLocationKey, file.getFullPathName(), nullptr);
    juce::Array<juce::var> snaps;
    for (auto& name : SnapshotManager::GetVariationNamesFromTree (tree))
        snaps.add (name);
    node.setProperty (scanSnapsKey, snaps, nullptr);
    // This is the time from the listing, taken before the read. If the file is written again
    // during the read, its newer time makes the next pass read it once more.
    node.setProperty (scanDateKey, PresetTimeText (juce::Time (modified)), nullptr);
    const auto* editedInFile = tree.getPropertyPointer (scanEditedKey);
    // The file's own flag wins. Without one, the preset counts as edited only if it has just
    // replaced a factory node.
    node.setProperty (scanEditedKey, editedInFile != nullptr ? (bool) *editedInFile : edited, nullptr);
    node.setProperty (scanFactoryKey, factory, nullptr);

    const juce::ScopedLock held (lock);
    refusedFiles.remove (file.getFullPathName());
    category.appendChild (node, nullptr);
    return true;
}

// Without a listing, the file of each user preset is looked up on disk.
bool PresetDB::RemoveStaleEntries (juce::ValueTree collectionTree)
{
    return RemoveStaleEntries (collectionTree, nullptr);
}

bool PresetDB::RemoveStaleEntries (juce::ValueTree collectionTree, const SeenFiles* listed)
{
    const juce::ScopedLock held (lock);
    const juce::File root (UserFolderLocked());
    const auto& rootPath = root.getFullPathName();
    bool removed = false;
    // Both loops run backwards, so a removal does not shift the entries still to be visited.
    for (int k = collectionTree.getNumChildren(); --k >= 0;)
    {
        auto category = collectionTree.getChild (k);
        for (int p = category.getNumChildren(); --p >= 0;)
        {
            const auto node = category.getChild (p);
            const auto location = node[scanLocationKey].toString();
            // Either the flag or the location is enough to exempt a node; factory entries are left
            // to RemoveFactoryEntries.
            const bool factory = (bool) node[scanFactoryKey] || IsInFactoryPresetsFolder (location);
            if (factory)
                continue;
            bool keep;
            if (PresetPaths::IsPlain (location.toRawUTF8()))
            {
                // A plain path is its own full path name: the text answers
                // without making a file of it.
                keep = PresetPaths::IsInside (location.toRawUTF8(), rootPath.toRawUTF8())
                       && ((listed != nullptr && listed->contains (location)) || PresetPaths::IsExistingFile (location.toRawUTF8()));
            }
            else
            {
                // juce::File expects an absolute path, so any other text becomes the empty file,
                // which is not kept.
                const auto file = juce::File::isAbsolutePath (location) ? juce::File (location) : juce::File();
                const bool justListed = listed != nullptr && listed->contains (location);
                keep = file != juce::File() && IsInsidePresetFolder (file, root) && (justListed || file.existsAsFile());
            }
            if (! keep)
            {
                category.removeChild (p, nullptr);
                removed = true;
            }
        }
        if (category.getNumChildren() == 0)
            collectionTree.removeChild (k, nullptr);
    }
    return removed;
}

// Takes a collection's factory presets out and keeps the user's. The lock is held throughout, so
// the index c stays valid until the record is stored.
void PresetDB::RemoveFactoryEntries (const juce::String& collectionFolderName)
{
    const juce::ScopedLock held (lock);
    const int c = GetCollectionForFolderLocked (collectionFolderName);
    auto record = collections[c];
    for (int k = record.presetTree.getNumChildren(); --k >= 0;)
    {
        auto category = record.presetTree.getChild (k);
        for (int p = category.getNumChildren(); --p >= 0;)
        {
            const auto node = category.getChild (p);
            auto location = node[scanLocationKey].toString();
            // A node without a location gets one worked out from its category folder and name. If
            // that file exists it is used; otherwise the matching factory path is. k still fits
            // here, since only categories after it have been removed.
            if (location.isEmpty())
            {
                const auto candidate = juce::File (GetCategoryFolder (c, k))
                                           .getChildFile (node.getType().toString() + presetFileExtension);
                location = candidate.existsAsFile() ? candidate.getFullPathName()
                                                    : GetFactoryPresetPath (candidate.getFullPathName());
            }
            // Decided by location alone, not by the node's factory flag.
            if (IsInFactoryPresetsFolder (location))
                category.removeChild (p, nullptr);
        }
        if (category.getNumChildren() == 0)
            record.presetTree.removeChild (k, nullptr);
    }
    // Marked dirty even if nothing was removed.
    record.isDirty = true;
    StoreRecordLocked (c, record);
}
