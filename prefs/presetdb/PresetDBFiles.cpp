// The database files: one ".presetdb" per collection (a binary tree) and the
// favourites and recents (XML text followed by one zero byte).

#include "prefs/presetdb/PresetDB.h"
#include "platform/SafeFileReplace.h"
#include "platform/ValueTreeReader.h"
#include "platform/XmlInputCheck.h"

#include <vector>

namespace
{
// Moves the catalogue between memory and the files below the user preset folder. Collection
// records are made by AddCollection and GetCollectionForFolder or read by LoadDatabase, and
// SaveDatabase writes those marked dirty. LoadDatabase reads the collections before the
// favourites, since LoadFavorites resolves ids against the trees already in the list. Loading
// holds the catalogue's lock throughout, while a save gives it up before it touches the disk. The
// methods ending in Locked, and LoadFavorites, expect the caller to hold that lock.
const juce::Identifier collectionIdKey ("Collection_ID"), collectionNameKey ("Collection_Name"),
                       collectionTreeType ("Collection_PresetTree");

juce::String NewCollectionID()
{
    // A new Uuid is random, and its 16 bytes become 32 hex digits. Group size 0 keeps toHexString
    // from putting spaces between them.
    const juce::Uuid id;
    return juce::String::toHexString (id.getRawData(), 16, 0);
}

// A tree from a database file: read with the bounded reader, so that a
// damaged or hostile file is refused instead of read past its end.
juce::ValueTree ReadDatabaseTree (const juce::File& file, bool& opened, juce::String& whyNot)
{
    juce::FileInputStream stream (file);
    opened = stream.openedOk();
    // Reported apart from a file that opens but holds no usable tree: whyNot is not filled here,
    // and LoadDatabase words this case itself.
    if (! opened)
        return {};
    return ValueTreeReader::Read (stream, &whyNot);
}
}

int PresetDB::AddCollection (const juce::String& collectionName)
{
    const juce::ScopedLock held (lock);
    return AddCollectionLocked (collectionName);
}

int PresetDB::AddCollectionLocked (const juce::String& collectionName)
{
    const int existing = FindCollectionLocked (collectionName);
    if (existing >= 0)
        return existing;
    CollectionRecord record;
    record.presetTree = juce::ValueTree (collectionTreeType);
    // Characters that do not belong in a file name are dropped, so folder and name can differ:
    // "Lead: Dark" gets the folder "Lead Dark" and keeps its name.
    record.folderName = juce::File::createLegalFileName (collectionName);
    record.name = collectionName;
    // Joined as plain text with no separator added, so the user folder's text has to end with one.
    record.databaseFile = UserFolderLocked() + record.folderName + ".presetdb";
    record.id = NewCollectionID();
    // Dirty from the start, so that the next save writes a file even for a collection without
    // presets.
    record.isDirty = true;
    collections.add (record);
    // With an empty folder name the path would be the user preset folder itself.
    if (record.folderName.isNotEmpty())
        juce::File (UserFolderLocked() + record.folderName).createDirectory();
    return collections.size() - 1;
}

int PresetDB::GetCollectionForFolder (const juce::String& folderName)
{
    const juce::ScopedLock held (lock);
    return GetCollectionForFolderLocked (folderName);
}

// Looks for the folder name by exact comparison, case included, and makes a new record when none
// matches. A call that looks like a lookup can therefore lengthen the list and create a folder on
// disk.
int PresetDB::GetCollectionForFolderLocked (const juce::String& folderName)
{
    for (int i = 0; i < collections.size(); ++i)
        if (collections.getReference (i).folderName == folderName)
            return i;
    CollectionRecord record;
    record.folderName = juce::File::createLegalFileName (folderName);
    record.name = folderName;
    record.databaseFile = UserFolderLocked() + juce::File::createLegalFileName (folderName + ".presetdb");
    record.presetTree = juce::ValueTree (collectionTreeType);
    record.id = NewCollectionID();
    record.isDirty = true;
    if (record.folderName.isNotEmpty())
        juce::File (UserFolderLocked() + record.folderName).createDirectory();
    collections.add (record);
    return collections.size() - 1;
}

// Forgets the collection and deletes its database file, but leaves its preset folder alone. The
// collections behind it move down by one, so indices taken earlier no longer hold.
void PresetDB::RemoveCollection (const juce::String& collectionName)
{
    const juce::ScopedLock held (lock);
    const int index = FindCollectionLocked (collectionName);
    if (index < 0)
        return;
    // juce::File expects an absolute path; any other text becomes the empty File, which the next
    // check passes over.
    const auto file = juce::File::isAbsolutePath (collections.getReference (index).databaseFile)
                          ? juce::File (collections.getReference (index).databaseFile) : juce::File();
    if (file != juce::File() && file.hasFileExtension ("presetdb"))
        file.deleteFile();
    collections.remove (index);
}

//==============================================================================
bool PresetDB::SaveDatabase()
{
    // The files' content is made under the lock and written outside it, so
    // that the message thread does not wait for the disk; two saves (the
    // scanner's and the last user's) take turns.
    const juce::ScopedLock saving (saveLock);
    // Dirty collections come first and the favourites file last; the return value depends on this
    // order.
    std::vector<std::pair<juce::File, juce::MemoryBlock>> files;
    {
        // Taken after saveLock. A caller that already held this lock would take the two in the
        // opposite order and could deadlock with another save.
        const juce::ScopedLock held (lock);
        for (auto record : collections)
        {
            if (! record.isDirty || ! juce::File::isAbsolutePath (record.databaseFile))
                continue;
            juce::ValueTree root ("Collection");
            root.setProperty (collectionIdKey, record.id, nullptr);
            root.setProperty (collectionNameKey, record.name, nullptr);
            // A copy goes into the file's root: the record's tree keeps no parent.
            root.appendChild (record.presetTree.createCopy(), nullptr);
            juce::MemoryOutputStream bytes;
            root.writeToStream (bytes);
            files.push_back ({ juce::File (record.databaseFile), bytes.getMemoryBlock() });
        }
        // Added on every save, as the favourites and recents carry no dirty flag.
        files.push_back ({ juce::File (UserFolderLocked() + favoritesFileName), FavoritesBytesLocked() });
    }

    // Speaks of collection files only. With one dirty collection the list has two entries: index 0
    // counts because 0 + 1 < 2, the favourites at index 1 do not. A save that writes just the
    // favourites returns false.
    bool wroteAny = false;
    for (size_t i = 0; i < files.size(); ++i)
    {
        const auto& [file, bytes] = files[i];
        juce::String whyNot;
        // Written beside the old file and renamed over it, so that a failed
        // write keeps what the last one left.
        const bool written = SafeFileReplace::Write (file, false, [&bytes] (juce::OutputStream& out)
        {
            return out.write (bytes.getData(), bytes.getSize());
        }, &whyNot);
        // A failure is logged and the loop goes on, so one file that cannot be written does not
        // hold back the rest.
        if (! written)
            juce::Logger::writeToLog ("PresetDB::SaveDatabase: " + file.getFullPathName() + " not written: " + whyNot);
        else if (i + 1 < files.size())
            wroteAny = true;
    }
    return wroteAny;
}

juce::MemoryBlock PresetDB::FavoritesBytesLocked() const
{
    // With both lists empty this root is still written, and LoadDatabase accepts it as a readable
    // file.
    juce::ValueTree stuff ("Stuff");
    if (! favoritePresets.isEmpty())
    {
        juce::ValueTree favorites ("Favorites");
        stuff.appendChild (favorites, nullptr);
        for (int n = 0; n < favoritePresets.size(); ++n)
        {
            const auto& entry = favoritePresets.getReference (n);
            PresetInfo info;
            // A favourite whose preset is not found is left out of the file. The child names count
            // list positions and may skip: with the second of three missing, f0 and f2 are
            // written. LoadFavorites goes by child order and ignores these names.
            if (! FindPresetByIDLocked (entry.presetID, info))
                continue;
            juce::ValueTree child ("f" + juce::String (n));
            child.setProperty ("id", entry.presetID, nullptr);
            child.setProperty ("snapName", entry.snapName, nullptr);
            // Name, category and collection let LoadFavorites find the preset again when its id
            // has changed.
            child.setProperty ("name", info.name, nullptr);
            child.setProperty ("category", info.category, nullptr);
            child.setProperty ("collection", info.collection, nullptr);
            child.setProperty ("location", info.location, nullptr);
            favorites.appendChild (child, nullptr);
        }
    }
    if (! recentPresets.isEmpty())
    {
        juce::ValueTree recents ("RecentPresets");
        stuff.appendChild (recents, nullptr);
        // Recents are written without a lookup; LoadFavorites drops those it cannot resolve.
        for (int n = 0; n < recentPresets.size(); ++n)
        {
            const auto& entry = recentPresets.getReference (n);
            juce::ValueTree child ("r" + juce::String (n));
            child.setProperty ("presetID", entry.presetID, nullptr);
            child.setProperty ("snapName", entry.snapName, nullptr);
            child.setProperty ("timeUsed", PresetTimeText (juce::Time (entry.timeUsed)), nullptr);
            recents.appendChild (child, nullptr);
        }
    }
    // The text, then one zero byte.
    const auto text = stuff.createXml()->toString();
    // The UTF-8 byte count leaves out the terminating zero, so that byte is appended separately.
    juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
    bytes.append ("", 1);
    return bytes;
}

// Adds to the lists without emptying them, so a second call would list the same collections again.
// The result tells whether a collection came from a file; favourites and the "User Presets" entry
// do not count.
bool PresetDB::LoadDatabase()
{
    const juce::ScopedLock held (lock);
    bool loadedAny = false;
    const juce::File folder (UserFolderLocked());
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*.presetdb", juce::File::findFiles))
    {
        const auto file = entry.getFile();
        bool opened = false;
        juce::String whyNot;
        auto root = ReadDatabaseTree (file, opened, whyNot);
        CollectionRecord record;
        record.databaseFile = file.getFullPathName();
        // An invalid root yields empty texts and an invalid child, so these reads need no check
        // before the test below.
        record.id = root["Collection_ID"].toString();
        record.name = root[collectionNameKey].toString();
        // The file holds no folder name; it is derived from the collection's name as in
        // AddCollectionLocked.
        record.folderName = juce::File::createLegalFileName (record.name);
        record.presetTree = root.getChildWithName (collectionTreeType);
        if (root.isValid() && record.presetTree.isValid() && record.name.isNotEmpty())
        {
            // The record owns its tree alone, without the file's root.
            root.removeChild (record.presetTree, nullptr);
            // isDirty keeps its default of false: what was just read needs no saving until
            // something changes it.
            collections.add (record);
            loadedAny = true;
            continue;
        }
        juce::Logger::writeToLog ("PresetDB::LoadDatabase: " + file.getFullPathName() + " dropped: "
                                  + (! opened ? juce::String ("it cannot be opened")
                                              : root.isValid() ? juce::String ("it names no collection")
                                                               : whyNot));
        // The scanner rebuilds the collection from its folder.
        file.deleteFile();
    }

    const auto favoritesFile = folder.getChildFile (favoritesFileName);
    if (favoritesFile.existsAsFile())
    {
        juce::String whyNot;
        auto text = XmlInputCheck::ReadText (favoritesFile, &whyNot);
        std::unique_ptr<juce::XmlElement> xml;
        if (text.isNotEmpty())
            xml = XmlInputCheck::Parse (text, &whyNot);
        // Empty text, a failed parse and XML that gives no tree all end as an invalid tree, and so
        // with the file put aside.
        const auto stuff = xml != nullptr ? XmlInputCheck::ToValueTree (*xml) : juce::ValueTree();
        if (stuff.isValid())
        {
            LoadFavorites (stuff);
        }
        else
        {
            // Kept aside, so that the next save does not overwrite what the
            // user may still want back.
            const auto aside = favoritesFile.getSiblingFile (favoritesFile.getFileName() + ".unreadable");
            // An earlier file of this name goes first, so only the latest unreadable one is kept.
            aside.deleteFile();
            favoritesFile.moveFileTo (aside);
            juce::Logger::writeToLog ("PresetDB::LoadDatabase: " + favoritesFile.getFullPathName()
                                      + " is unreadable (" + whyNot + "), kept as " + aside.getFileName());
        }
    }

    // Done last, so that a "User Presets" collection read from disk is found instead of made a
    // second time.
    GetCollectionForFolderLocked ("User Presets");
    return loadedAny;
}

// Entries are added in file order, which keeps the order the lists had when saved. A recent is
// matched by id alone, while a favourite gets a second try by collection, category and name.
void PresetDB::LoadFavorites (const juce::ValueTree& stuff)
{
    for (const auto& child : stuff.getChildWithName ("RecentPresets"))
    {
        const auto presetID = child["presetID"].toString();
        const auto timeUsed = child["timeUsed"].toString();
        if (presetID.isEmpty() || timeUsed.isEmpty())
            continue;
        PresetInfo info;
        if (FindPresetByIDLocked (presetID, info) && ! info.bIsDeletedFactoryPreset)
            recentPresets.add ({ presetID, child["snapName"].toString(), PresetTimeFromText (timeUsed) });
    }
    for (const auto& child : stuff.getChildWithName ("Favorites"))
    {
        const auto id = child["id"].toString();
        const auto snapName = child["snapName"].toString();
        PresetInfo info;
        if (FindPresetByIDLocked (id, info))
        {
            favoritePresets.add ({ id, snapName });
            continue;
        }
        // The id changed (the collection was rebuilt): found again by place.
        // A favourite without a collection name would make a nameless one.
        const auto collection = child["collection"].toString();
        if (collection.isEmpty())
            continue;
        // This may make the collection, whereas the false passed to FindCategory asks for no new
        // category.
        const int c = GetCollectionForFolderLocked (collection);
        const int k = FindCategory (c, child["category"].toString(), false);
        const auto name = child["name"].toString();
        if (c < 0 || k < 0 || name.isEmpty())
            continue;
        const int p = FindPresetIndexByName (c, k, name);
        // The preset's present id is stored, not the one in the file: a favourite saved as "A"
        // whose preset is now "B" enters the list as "B", and the next save writes that.
        if (p >= 0 && GetPresetInfoLocked (c, k, p, info) && ! info.bIsDeletedFactoryPreset)
            favoritePresets.add ({ info.presetID, snapName });
    }
}
