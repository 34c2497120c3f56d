// Preset collections from zip archives, the factory presets folder and the
// restores of factory presets. Zips come from outside: an entry is written
// only inside the destination folder, links are never extracted, and only
// folders strictly inside the preset folders are ever deleted.

#include "prefs/presetdb/PresetDB.h"
#include "prefs/presetdb/PresetPaths.h"
#include "prefs/OmbrixPrefs.h"
#include "platform/SafeFileReplace.h"
#include "platform/ZipEntryCheck.h"

#include <cstring>
#include <ctime>

namespace
{
constexpr const char* factoryFolderName = "Factory Presets";
// Longer entry names are refused: no preset layout needs them, and folders
// made for them would nest thousands deep.
constexpr int maximumZipEntryNameLength = 1024;

juce::File AsFile (const juce::String& path)
{
    return PresetPaths::NamesAbsoluteFile (path) ? juce::File (path) : juce::File();
}

// How many folders the entry lies below a root: 2 for <category>/<file>,
// 3 for <collection>/<category>/<file>; 0 for anything else.
// Whether an entry's name stays below the folder it is placed in: it is no
// path from the root or a home, and its ".." names never climb above it
// ("a/../../x" and "./../x" do).
bool IsBelowItsRoot (const juce::String& entryPath)
{
    return ! entryPath.startsWithChar ('~') && ! entryPath.startsWithChar ('/') && ! entryPath.startsWithChar ('\\')
           && PresetPaths::NamesAbsoluteFile ("/" + entryPath);
}

int ZipEntryDepth (const juce::File& root, const juce::String& entryPath)
{
    if (! IsBelowItsRoot (entryPath))
        return 0;
    const auto placed = root.getChildFile (entryPath);
    if (placed.getParentDirectory().getParentDirectory() == root)
        return 2;
    if (placed.getParentDirectory().getParentDirectory().getParentDirectory() == root)
        return 3;
    return 0;
}

// Only an entry whose name is valid UTF-8 is looked at further: the name is
// used as text and becomes a path.
// A zip file from the author's disk, read as a downloaded archive is: over a
// stream of its own, so that the names the framework gives can be held
// against the bytes of its directory (it ends a name at a NUL byte).
struct TZipOnDisk
{
    // A file that cannot be opened reads as an archive without entries (the
    // framework's archive reader asks an unopened stream for its length).
    explicit TZipOnDisk (const juce::File& file)
        : stream (file), zip (stream.openedOk() ? static_cast<juce::InputStream*> (&stream) : &nothing, false) {}

    bool HasWholeNames() { return ! stream.openedOk() || ZipEntryCheck::NamesAreWhole (stream, zip); }

    juce::FileInputStream stream;
    juce::MemoryInputStream nothing { nullptr, 0, false };
    juce::ZipFile zip;
};

constexpr const char* cutNameReason = "an entry name is not valid text";

bool IsPresetEntry (const juce::ZipFile::ZipEntry& entry)
{
    return ZipEntryCheck::HasValidName (entry) && entry.filename.contains (".ombrixpreset");
}

// Copies one entry to the target through a new file renamed over it, never
// more than the entry declares nor the limit of an entry. False, with a log
// line saying why, when it could not be read or written or held more; the
// new file is then gone and the target as it was.
bool ExtractEntry (juce::ZipFile& zip, int index, const juce::File& target)
{
    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));
    if (in == nullptr || ! target.getParentDirectory().createDirectory())
        return false;
    const auto declared = (juce::int64) zip.getEntry (index)->uncompressedSize;
    juce::String copyFailure, writeFailure;
    const bool written = SafeFileReplace::Write (target, false, [&] (juce::OutputStream& out)
    {
        return ZipEntryCheck::CopyWithinLimit (*in, out, declared, PresetDB::maximumZipEntryBytes, &copyFailure);
    }, &writeFailure);
    if (! written)
        juce::Logger::writeToLog ("PresetDB::ImportCollection - entry " + zip.getEntry (index)->filename
                                  + " not extracted: " + (copyFailure.isNotEmpty() ? copyFailure : writeFailure));
    return written;
}

// Why an entry is not extracted to the target, or empty when it may be.
juce::String RefusalOf (const juce::ZipFile::ZipEntry& entry, const juce::File& target, const juce::File& destination)
{
    if (entry.filename.length() > maximumZipEntryNameLength)
        return "its name is longer than " + juce::String (maximumZipEntryNameLength) + " characters";
    if (entry.isSymbolicLink)
        return "it is a link";
    if (! IsInsidePresetFolder (target, destination))
        return "it lies outside " + destination.getFullPathName();
    if ((juce::int64) entry.uncompressedSize > PresetDB::maximumZipEntryBytes)
        return "it would unpack to " + juce::String ((juce::int64) entry.uncompressedSize) + " bytes";
    return {};
}

void DeleteIfEmpty (const juce::File& folder, const char* what)
{
    if (folder.isDirectory() && folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*").isEmpty())
    {
        juce::Logger::writeToLog (juce::String (what) + folder.getFullPathName());
        folder.deleteFile();
    }
}
}

namespace
{
// The factory presets folder, looked up again at most every two seconds: the
// list reads ask for it once per preset, and it moves only when a login on
// the machine level comes or goes.
struct FactoryFolderCache
{
    juce::String path;
    // The path as juce::File keeps it (without the trailing separator), and
    // whether the path rules may work on its text.
    juce::String filePath;
    bool plain = false;
    juce::uint32 checkedAt = 0;
    bool valid = false;
};

// Kept per thread: the list reads ask for it once per preset, and a shared
// copy would cost a lock and two counted copies each time.
const FactoryFolderCache& CurrentFactoryFolder()
{
    thread_local FactoryFolderCache cache;
    // The coarse clock is enough for a two-second cache and costs a fraction
    // of the fine one.
    timespec coarse {};
    clock_gettime (CLOCK_MONOTONIC_COARSE, &coarse);
    const auto now = (juce::uint32) ((juce::int64) coarse.tv_sec * 1000 + coarse.tv_nsec / 1000000);
    if (cache.valid && now - cache.checkedAt < 2000)
        return cache;
    const auto data = OmbrixPrefs::GetOmbrixDataFolder (OmbrixPrefs::HasMachineLevelLogin());
    cache.path = data.isEmpty() ? juce::String() : data + factoryFolderName + juce::File::getSeparatorString();
    cache.filePath = juce::File (cache.path).getFullPathName();
    cache.plain = PresetPaths::IsPlain (cache.filePath.toRawUTF8());
    cache.checkedAt = now;
    cache.valid = true;
    return cache;
}
}

juce::String PresetDB::GetFactoryPresetsFolder()
{
    return CurrentFactoryFolder().path;
}

namespace
{
// The factory copy's path of a plain preset path, written into the buffer;
// false when the path rules cannot be worked on the text (the caller takes
// the juce::File route) or the path would not fit.
template <size_t size>
bool FactoryCandidate (const FactoryFolderCache& factory, std::string_view presetPath, char (&candidate)[size],
                       bool knownPlain = false)
{
    PresetPaths::TPresetPlace place;
    if (! factory.plain || ! (knownPlain || PresetPaths::IsPlain (presetPath))
        || ! PresetPaths::SplitPresetPath (presetPath, place))
        return false;
    const std::string_view root (factory.filePath.toRawUTF8());
    const bool atTop = root == "/";
    const size_t length = root.size() + (atTop ? 0 : 1) + place.collection.size() + 1 + place.category.size() + 1
                          + place.file.size();
    if (length + 1 > size)
        return false;
    char* out = candidate;
    for (auto part : { root, atTop ? std::string_view() : std::string_view ("/"), place.collection, std::string_view ("/"),
                       place.category, std::string_view ("/"), place.file })
    {
        std::memcpy (out, part.data(), part.size());
        out += part.size();
    }
    *out = 0;
    return true;
}
}

juce::String PresetDB::GetFactoryPresetPath (const juce::String& presetPath)
{
    const auto& factory = CurrentFactoryFolder();
    char candidatePath[4096];
    if (FactoryCandidate (factory, presetPath.toRawUTF8(), candidatePath))
        return PresetPaths::IsExistingFile (candidatePath) ? juce::String (juce::CharPointer_UTF8 (candidatePath)) : juce::String();

    const auto file = AsFile (presetPath);
    if (file == juce::File())
        return {};
    const auto category = file.getParentDirectory();
    const auto collection = category.getParentDirectory();
    const auto candidate = juce::File (factory.path).getChildFile (collection.getFileName())
                               .getChildFile (category.getFileName()).getChildFile (file.getFileName());
    return candidate.existsAsFile() ? candidate.getFullPathName() : juce::String();
}

namespace
{
bool IsPlainPathInFactoryPresetsFolder (std::string_view path)
{
    std::string_view root;
    if (PresetPaths::RootNameOf (path, root) != factoryFolderName)
        return false;
    const juce::String rootPath (juce::CharPointer_UTF8 (root.data()), root.size());
    return PresetPaths::IsExistingFolder (rootPath.toRawUTF8());
}
}

bool IsInFactoryPresetsFolder (const juce::String& presetPath)
{
    const std::string_view path (presetPath.toRawUTF8());
    if (PresetPaths::IsPlain (path))
        return IsPlainPathInFactoryPresetsFolder (path);
    const auto file = AsFile (presetPath);
    if (file == juce::File())
        return false;
    const auto root = file.getParentDirectory().getParentDirectory().getParentDirectory();
    // The name first: only a root of that name is asked of the file system.
    return root.getFileName() == factoryFolderName && root.isDirectory();
}

bool IsEditedFactoryPreset (const juce::String& presetPath, bool knownPlain)
{
    // The path's text is looked at once for both questions.
    const std::string_view path (presetPath.toRawUTF8());
    if (! knownPlain && ! PresetPaths::IsPlain (path))
        return ! IsInFactoryPresetsFolder (presetPath) && HasFactoryVersion (presetPath);
    if (IsPlainPathInFactoryPresetsFolder (path))
        return false;
    const auto& factory = CurrentFactoryFolder();
    char candidatePath[4096];
    if (FactoryCandidate (factory, path, candidatePath, true))
        return PresetPaths::IsExistingFile (candidatePath);
    return PresetDB::GetFactoryPresetPath (presetPath).isNotEmpty();
}

bool HasFactoryVersion (const juce::String& presetPath)
{
    const auto& factory = CurrentFactoryFolder();
    char candidatePath[4096];
    if (FactoryCandidate (factory, presetPath.toRawUTF8(), candidatePath))
        return PresetPaths::IsExistingFile (candidatePath);
    return PresetDB::GetFactoryPresetPath (presetPath).isNotEmpty();
}

bool PresetDB::IsUsableCollectionName (const juce::String& name)
{
    return name.isNotEmpty() && name != "." && name != ".." && ! name.containsAnyOf ("/\\")
           && juce::File::createLegalFileName (name).isNotEmpty();
}

//==============================================================================
bool PresetDB::CheckPresetZip (const juce::String& zipPath, juce::String& message, int& presetCount) const
{
    message.clear();
    presetCount = 0;
    bool ok = false;
    const auto file = AsFile (zipPath);
    TZipOnDisk onDisk (file);
    auto& zip = onDisk.zip;
    if (! onDisk.HasWholeNames())
    {
        message = "The zip file holds an entry whose name is not valid text.";
        juce::Logger::writeToLog ("PresetDB::CheckPresetZip: " + zipPath + " refused: " + cutNameReason);
        return false;
    }
    if (zip.getNumEntries() > maximumZipEntries)
    {
        message = "The zip file holds more than " + juce::String (maximumZipEntries) + " entries.";
        juce::Logger::writeToLog ("PresetDB::CheckPresetZip: " + zipPath + " refused: " + message);
        return false;
    }
    const juce::File root (GetUserPresetFolder());
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        if (entry == nullptr || ! IsPresetEntry (*entry))
            continue;
        if (presetCount == 0)
        {
            if (ZipEntryDepth (root, entry->filename) != 0)
                ok = true;
            else
                message = "Zip file has incorrect folder structure for presets! Ensure that the category folders are at the top level of the zip file. Presets should be in the category folders.";
        }
        ++presetCount;
    }
    if (! ok && message.isEmpty())
        message = "Could not find any presets in the imported zip file with file extension 'ombrixpreset'.";
    return ok;
}

juce::String PresetDB::GetCollectionNameOfZip (const juce::String& zipPath) const
{
    juce::String result;
    const auto file = AsFile (zipPath);
    TZipOnDisk onDisk (file);
    auto& zip = onDisk.zip;
    if (zip.getNumEntries() > maximumZipEntries || ! onDisk.HasWholeNames())
        return result;
    const juce::File root (GetUserPresetFolder());
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        if (entry == nullptr || ! IsPresetEntry (*entry))
            continue;
        const int depth = ZipEntryDepth (root, entry->filename);
        if (depth == 2)
            result = file.getFileNameWithoutExtension();
        else if (depth == 3)
        {
            const auto top = root.getChildFile (entry->filename).getParentDirectory().getParentDirectory().getFileName();
            result = top.contains (".") ? top.upToLastOccurrenceOf (".", false, false) : top;
        }
    }
    return result;
}

bool PresetDB::ZipHasCollectionFolder (juce::ZipFile& zip) const
{
    const juce::File root (GetUserPresetFolder());
    for (int i = 0; i < zip.getNumEntries(); ++i)
        if (const auto* entry = zip.getEntry (i); entry != nullptr && IsPresetEntry (*entry))
            return ZipEntryDepth (root, entry->filename) == 3;
    return false;
}

bool PresetDB::ImportCollection (const juce::File& zipFile, const juce::String& collectionName, bool factory)
{
    TZipOnDisk onDisk (zipFile);
    if (! onDisk.HasWholeNames())
    {
        juce::Logger::writeToLog ("PresetDB::ImportCollection - refused " + zipFile.getFullPathName() + ": " + cutNameReason);
        return false;
    }
    return ImportCollection (onDisk.zip, collectionName, factory);
}

bool PresetDB::ImportCollection (juce::ZipFile& zip, const juce::String& collectionName, bool factory)
{
    juce::Logger::writeToLog ("PresetDB::ImportCollection - enter ( " + collectionName + " ) ");
    if (! IsUsableCollectionName (collectionName))
    {
        juce::Logger::writeToLog ("PresetDB::ImportCollection - refused: \"" + collectionName
                                  + "\" cannot name a collection folder");
        return true;
    }
    if (zip.getNumEntries() > maximumZipEntries)
    {
        juce::Logger::writeToLog ("PresetDB::ImportCollection - refused: the zip holds more than "
                                  + juce::String (maximumZipEntries) + " entries");
        return true;
    }

    const auto record = GetCollection (GetCollectionForFolder (collectionName));
    const bool wasRunning = isThreadRunning();
    if (wasRunning)
    {
        const bool stopped = stopThread (10000);
        juce::Logger::writeToLog ("PresetDB::ImportCollection thread was running - stopping stopped result:"
                                  + juce::String (stopped ? "true" : "false"));
    }

    if (! factory)
    {
        const bool hasFolder = ZipHasCollectionFolder (zip);
        juce::Logger::writeToLog ("PresetDB::ImportCollection zip contains collection = "
                                  + juce::String (hasFolder ? "true" : "false"));
        const juce::File destination (GetUserPresetFolder() + record.folderName);
        destination.createDirectory();
        {
            const juce::ScopedLock held (lock);
            pendingFolders.add (destination.getFullPathName());
        }
        for (int i = 0; i < zip.getNumEntries(); ++i)
        {
            const auto* entry = zip.getEntry (i);
            if (entry == nullptr)
                continue;
            if (! ZipEntryCheck::HasValidName (*entry))
            {
                juce::Logger::writeToLog (juce::String ("PresetDB::ImportCollection - skipped an entry: ")
                                          + ZipEntryCheck::invalidNameReason);
                continue;
            }
            // An entry that climbs out is refused before its top folder is
            // dropped, which could bring it back inside; one that climbs
            // above the root is refused before the framework makes it a
            // relative path.
            if (! IsBelowItsRoot (entry->filename))
            {
                juce::Logger::writeToLog ("PresetDB::ImportCollection - skipped entry " + entry->filename
                                          + ": it lies outside " + destination.getFullPathName());
                continue;
            }
            auto target = destination.getChildFile (entry->filename);
            if (target.getFileExtension() != presetFileExtension)
                continue;
            if (! IsInsidePresetFolder (target, destination))
            {
                juce::Logger::writeToLog ("PresetDB::ImportCollection - skipped entry " + entry->filename
                                          + ": it lies outside " + destination.getFullPathName());
                continue;
            }
            if (hasFolder)
                target = destination.getChildFile (target.getParentDirectory().getFileName()).getChildFile (target.getFileName());
            const auto refusal = RefusalOf (*entry, target, destination);
            if (refusal.isNotEmpty())
            {
                juce::Logger::writeToLog ("PresetDB::ImportCollection - skipped entry " + entry->filename + ": " + refusal);
                continue;
            }
            ExtractEntry (zip, i, target);
        }
        juce::Logger::writeToLog ("PresetDB::ImportCollection - Extracted to folder : " + destination.getFullPathName());
    }
    else
    {
        RemoveFactoryEntries (record.folderName);
        const juce::File factoryRoot (GetFactoryPresetsFolder());
        const auto destination = factoryRoot.getChildFile (record.folderName);
        if (IsInsidePresetFolder (destination, factoryRoot))
        {
            destination.deleteRecursively();
            destination.createDirectory();
            for (int i = 0; i < zip.getNumEntries(); ++i)
            {
                const auto* entry = zip.getEntry (i);
                if (entry == nullptr)
                    continue;
                if (! ZipEntryCheck::HasValidName (*entry))
                {
                    juce::Logger::writeToLog (juce::String ("PresetDB::ImportCollection - skipped an entry: ")
                                              + ZipEntryCheck::invalidNameReason);
                    continue;
                }
                if (! IsBelowItsRoot (entry->filename))
                {
                    juce::Logger::writeToLog ("PresetDB::ImportCollection - skipped entry " + entry->filename
                                              + ": it lies outside " + destination.getFullPathName());
                    continue;
                }
                const auto target = destination.getChildFile (entry->filename);
                const auto refusal = RefusalOf (*entry, target, destination);
                if (refusal.isNotEmpty())
                {
                    juce::Logger::writeToLog ("PresetDB::ImportCollection - skipped entry " + entry->filename + ": " + refusal);
                    continue;
                }
                if (entry->filename.endsWithChar ('/') || entry->filename.endsWithChar ('\\'))
                    target.createDirectory();
                else if (! ExtractEntry (zip, i, target))
                    break;
            }
            juce::Logger::writeToLog ("PresetDB::ImportCollection [factory] - Extracted to folder "
                                      + destination.getFullPathName());

            // User copies that are the same as their new factory copies go.
            const juce::File userCollection (GetUserPresetFolder() + record.folderName);
            for (auto& copy : userCollection.findChildFiles (juce::File::findFiles, true, "*" + presetFileExtension))
            {
                const auto original = AsFile (GetFactoryPresetPath (copy.getFullPathName()));
                if (original == juce::File() || ! original.hasIdenticalContentTo (copy))
                    continue;
                juce::Logger::writeToLog ("Removed redundant factory preset => " + copy.getFullPathName());
                copy.deleteFile();
                const auto folder = copy.getParentDirectory();
                DeleteIfEmpty (folder, "Removed redundant factory folder => ");
                if (! folder.exists())
                    DeleteIfEmpty (folder.getParentDirectory(), "Removed redundant factory collection folder => ");
            }
        }
        else
        {
            juce::Logger::writeToLog ("PresetDB::ImportCollection - refused: " + destination.getFullPathName()
                                      + " lies outside the factory presets folder");
        }
    }

    if (! isThreadRunning() && scanningEnabled)
        startThread();
    else if (isThreadRunning())
        rescanPending = true;
    if (wasRunning && ! isThreadRunning())
        startThread();
    return true;
}

//==============================================================================
void PresetDB::RestoreFactoryPreset (PresetInfo& info)
{
    const auto file = AsFile (info.location);
    if (file == juce::File() || ! file.exists())
        return;
    const auto factoryPath = GetFactoryPresetPath (info.location);
    if (factoryPath.isNotEmpty())
    {
        const auto old = info.location;
        info.location = factoryPath;
        info.displayName = ReadPresetDisplayName (juce::File (factoryPath));
        info.name = info.displayName;
        info.bIsEditedFactoryPreset = false;
        info.bIsDeletedFactoryPreset = false;
        if (! MayDelete (file) || ! file.deleteFile())
            juce::Logger::writeToLog ("Failed to restore factory preset by deleting file " + old);
    }
    UpdatePreset (info);
}

void PresetDB::RestoreCollectionFromFactory (const juce::String& collectionName, bool stopAndRescan)
{
    juce::Logger::writeToLog ("PresetDB::RestoreCollectionFromFactory(" + collectionName + ")");
    if (stopAndRescan && isThreadRunning())
        stopThread (10000);
    {
        const juce::ScopedLock held (lock);
        const int c = FindCollectionLocked (collectionName);
        if (c >= 0)
        {
            auto record = collections[c];
            for (int k = 0; k < record.presetTree.getNumChildren(); ++k)
            {
                auto category = record.presetTree.getChild (k);
                for (int p = category.getNumChildren(); --p >= 0;)
                {
                    auto node = category.getChild (p);
                    PresetInfo info;
                    FindPresetByIDLocked (node["id"].toString(), info);
                    if (IsInFactoryPresetsFolder (info.location) && ! info.bIsDeletedFactoryPreset)
                        continue;
                    const auto factoryPath = GetFactoryPresetPath (info.location);
                    if (factoryPath.isNotEmpty() && ! info.bIsDeletedFactoryPreset && MayDelete (AsFile (info.location)))
                        AsFile (info.location).deleteFile();
                    // The entry takes its factory file's place, name and date
                    // now, as a single restore gives it. Left at a user
                    // copy's place, it would be looked for under the copy's
                    // name, which an edit usually changed, and the next scan
                    // would drop it with its id, which favourites and
                    // recents know it by. The factory file is found by the
                    // entry's own file name when the record found none.
                    const auto original = factoryPath.isNotEmpty()
                        ? factoryPath
                        : GetFactoryPresetPath (juce::File (GetCategoryFolder (c, k))
                                                    .getChildFile (node.getType().toString() + presetFileExtension)
                                                    .getFullPathName());
                    if (original.isNotEmpty())
                    {
                        const juce::File file (original);
                        node.setProperty ("location", original, nullptr);
                        node.setProperty ("displayName", ReadPresetDisplayName (file), nullptr);
                        node.setProperty ("file_date", PresetTimeText (file.getLastModificationTime()), nullptr);
                    }
                    node.setProperty ("isfactorypreset", false, nullptr);
                    node.removeProperty ("bFakeDeleted", nullptr);
                    record.isDirty = true;
                }
            }
            if (record.isDirty)
                StoreRecordLocked (c, record);
        }
    }
    if (stopAndRescan)
        RequestRescan();
}

void PresetDB::RestoreAllFromFactory()
{
    juce::Logger::writeToLog ("PresetDB::RestoreAllFromFactory()");
    if (isThreadRunning())
        stopThread (10000);
    for (int c = GetNumCollections(); --c >= 0;)
        RestoreCollectionFromFactory (GetCollectionName (c), false);
    RequestRescan();
}
