#pragma once

#include "platform/JuceIncludes.h"
#include "prefs/presets/PresetInfo.h"

#include <atomic>
#include <vector>

class Module;

// A favourite preset, or one variation of it.
struct FavoriteEntry
{
    juce::String presetID, snapName;
};

// A recently used preset (or variation) and when it was used, in
// milliseconds since 1970.
struct RecentEntry
{
    juce::String presetID, snapName;
    juce::int64 timeUsed = 0;
};

// One preset collection: its tree of categories and preset nodes, the folder
// it lives in below either preset folder, and the database file that caches
// it. Copies share the tree.
struct CollectionRecord
{
    juce::ValueTree presetTree;
    juce::String folderName, name, databaseFile, id;
    bool isDirty = false;
};

// The test client's catalogue of the rack presets on disk: one tree per
// collection (categories, then one node per preset file), the favourites and
// the recently used presets. It is also the "Preset Scanner" thread, which
// keeps the trees in step with the preset files and saves the database
// files, and it holds the preset folders, the collection imports and the
// module presets. Whenever its content changes it broadcasts
// "pdb_update_everything".
//
// Message thread, except the scanner's own work. One lock guards everything
// the two sides share: the records and their trees, the favourites and
// recents, the folder names and the queued folders.
class PresetDB : public juce::Thread,
                 public juce::ActionBroadcaster
{
public:
    PresetDB();
    ~PresetDB() override;

    static PresetDB* GetInstance() noexcept;

    //==========================================================================
    // Users and the scanner
    void AddUser();
    void ReleaseUser();
    int GetUseCount() const noexcept { return useCount; }
    void LoadAndStartScanning();
    void RequestRescan();
    void run() override;
    void ScanAllFolders();
    bool ScanFolder (const juce::File& collectionFolder, juce::ValueTree collectionTree, bool factory);
    bool RemoveStaleEntries (juce::ValueTree collectionTree);
    static juce::String ReadPresetDisplayName (const juce::File& presetFile);
    void RemoveFactoryEntries (const juce::String& collectionFolderName);

    //==========================================================================
    // Database files
    bool SaveDatabase();
    bool LoadDatabase();
    int AddCollection (const juce::String& collectionName);
    int GetCollectionForFolder (const juce::String& folderName);
    void RemoveCollection (const juce::String& collectionName);
    CollectionRecord GetCollection (int index) const;

    //==========================================================================
    // Folders
    static juce::String GetDefaultUserPresetFolder();
    juce::String GetUserPresetFolder() const;
    bool IsValidUserPresetFolder (const juce::String& folder) const;
    bool SetUserPresetFolder (const juce::String& folder, bool movePresets);
    juce::String GetMoveToFolder() const;
    juce::String GetUserPresetPath (const juce::String& presetPath) const;
    bool IsInUserPresetFolder (const juce::String& path) const;
    juce::String GetCollectionFolder (int collectionIndex) const;
    juce::String GetCategoryFolder (int collectionIndex, int categoryIndex) const;
    int FindPresetIndexByID (int collectionIndex, int categoryIndex, const juce::String& presetID) const;
    int FindPresetIndexByName (int collectionIndex, int categoryIndex, const juce::String& name) const;

    //==========================================================================
    // Collections, categories and presets
    int FindCollection (const juce::String& collectionName) const;
    int GetCollectionIndex (const juce::String& collectionName) const { return FindCollection (collectionName); }
    int GetNumCollections() const;
    juce::String GetCollectionName (int collectionIndex) const;
    juce::String GetCollectionPath (const juce::String& collectionName) const;
    int FindCategory (int collectionIndex, const juce::String& categoryName, bool create);
    int GetNumCategories (int collectionIndex) const;
    juce::String GetCategoryName (int collectionIndex, int categoryIndex) const;
    bool DeleteCategory (int collectionIndex, int categoryIndex);
    int GetNumPresets (int collectionIndex, int categoryIndex) const;
    bool GetPresetInfo (int collectionIndex, int categoryIndex, int presetIndex, PresetInfo& info) const;
    // Only the category, keywords and display name of every preset of a
    // category, in preset order, as GetPresetInfo gives them, without asking
    // the file system about the presets' files: what a search needs to pass
    // over them. In one look at the category, as a list rebuild passes over
    // thousands of presets. Empty for a category that is not there.
    void GetCategorySearchFields (int collectionIndex, int categoryIndex, std::vector<PresetInfo>& into) const;
    // The records of a category's presets, each as GetPresetInfo gives it:
    // of all of them in preset order, or of the presets of the indices
    // given, in their order (an index no preset has any more is left out).
    // The files are asked about as of one moment for a run of records
    // rather than one at a time.
    void GetPresetInfos (int collectionIndex, int categoryIndex, std::vector<PresetInfo>& into,
                         const std::vector<int>* presetIndices = nullptr) const;
    bool FindPresetByID (const juce::String& presetID, PresetInfo& info) const;
    void UpdatePreset (PresetInfo& info);
    bool DeletePreset (PresetInfo& info);

    //==========================================================================
    // Favourites and recents
    bool IsFavorite (const juce::String& presetID, const juce::String& snapName) const;
    void SetFavorite (const juce::String& presetID, const juce::String& snapName, bool add);
    int GetNumFavorites() const;
    bool GetFavorite (int index, FavoriteEntry& entry) const;
    void AddRecentPreset (const juce::String& presetID, const juce::String& snapName);
    int GetNumRecents() const;
    bool GetRecent (int index, RecentEntry& entry) const;
    static constexpr int maximumRecents = 20;

    //==========================================================================
    // Collection import and factory presets
    static juce::String GetFactoryPresetsFolder();
    static juce::String GetFactoryPresetPath (const juce::String& presetPath);
    bool CheckPresetZip (const juce::String& zipPath, juce::String& message, int& presetCount) const;
    juce::String GetCollectionNameOfZip (const juce::String& zipPath) const;
    bool ZipHasCollectionFolder (juce::ZipFile& zip) const;
    // A zip file from disk: refused whole (false, with a log line) when an
    // entry's name is cut short by the framework at a NUL byte.
    bool ImportCollection (const juce::File& zipFile, const juce::String& collectionName, bool factory);
    // An archive whose entry names were found whole against its directory
    // (ZipEntryCheck::NamesAreWhole), as the catalog's downloads are.
    bool ImportCollection (juce::ZipFile& zip, const juce::String& collectionName, bool factory);
    void RestoreFactoryPreset (PresetInfo& info);
    void RestoreCollectionFromFactory (const juce::String& collectionName, bool stopAndRescan);
    void RestoreAllFromFactory();
    // A collection name that may name a folder: not empty, not "." or "..",
    // no separator.
    static bool IsUsableCollectionName (const juce::String& name);
    // Preset zips with more entries than this are refused whole.
    static constexpr int maximumZipEntries = 20000;
    // Entries that would unpack larger than this are skipped.
    static constexpr juce::int64 maximumZipEntryBytes = 256 * 1024 * 1024;

    //==========================================================================
    // Module presets
    juce::File GetModulePresetFolder() const;
    juce::Array<juce::File> GetModulePresetFiles (const juce::String& packageName) const;
    juce::StringArray GetModulePresets (const juce::String& packageName) const;
    // False when the name is refused or the file could not be written; an
    // older preset of that name then stays as it was.
    bool SaveModulePreset (Module& module, const juce::String& presetName);
    bool LoadModulePreset (Module& module, int index);
    bool LoadModulePresetByName (Module& module, const juce::String& presetName);
    void RevealModulePresets (const juce::String& packageName) const;
    // Shows a file in the system's file browser; tests put their own here.
    std::function<void (const juce::File&)> revealFile;
    static bool IsUsableModulePresetName (const juce::String& name);

    // The extension of rack preset files, with and without the dot.
    const juce::String presetFileExtension { ".ombrixpreset" };
    const juce::String presetFileType { "ombrixpreset" };
    static constexpr const char* moduleFolderName = "__Module_Presets__";
    static constexpr const char* favoritesFileName = "Favorites-And-Recents.xml";
    static constexpr const char* updateMessage = "pdb_update_everything";

    // Whether the scanner may be started on request.
    bool IsScanningEnabled() const noexcept { return scanningEnabled; }
    // The number of passes the scanner has finished (stopped ones included).
    int GetPassCount() const noexcept { return passCount; }

private:
    // Callers hold the lock.
    int FindCollectionLocked (const juce::String& collectionName) const;
    int AddCollectionLocked (const juce::String& collectionName);
    int GetCollectionForFolderLocked (const juce::String& folderName);
    juce::String UserFolderLocked() const;
    bool GetPresetInfoLocked (int c, int k, int p, PresetInfo& info) const;
    // The node's record; the caller asks the folder watch its question.
    void FillPresetInfoLocked (int c, int k, const juce::String& collectionName, const juce::String& categoryName,
                               const juce::ValueTree& node, PresetInfo& info) const;
    bool FindPresetByIDLocked (const juce::String& presetID, PresetInfo& info) const;
    void StoreRecordLocked (int index, const CollectionRecord& record);
    void WakeScanner();
    // One file of a category: read it when it has no node or is newer.
    using NodesByName = juce::HashMap<juce::String, juce::ValueTree>;
    bool ScanPresetFile (const juce::File& file, juce::int64 modified, juce::ValueTree category, bool factory,
                         const NodesByName& known);
    // The files a pass just listed need not be asked for again.
    using SeenFiles = juce::HashMap<juce::String, bool>;
    bool RemoveStaleEntries (juce::ValueTree collectionTree, const SeenFiles* listed);
    // A node's "file_date" in milliseconds; the texts of earlier passes are
    // kept parsed. Scanner thread, under the lock.
    juce::int64 NodeTime (const juce::String& fileDate);
    // A deletion is done only inside one of the two preset folders.
    bool MayDelete (const juce::File& file) const;
    void LoadFavorites (const juce::ValueTree& stuff);
    // The favourites file's bytes: the XML text and its zero byte.
    juce::MemoryBlock FavoritesBytesLocked() const;

    juce::Array<RecentEntry> recentPresets;
    juce::Array<FavoriteEntry> favoritePresets;
    juce::StringArray excludedFolderNames { moduleFolderName };
    juce::Array<CollectionRecord> collections;
    std::atomic<bool> rescanPending { false };
    bool scanningEnabled = false;
    juce::String userPresetFolder;
    juce::String moveToFolder;
    juce::StringArray pendingFolders;
    int useCount = 0;
    std::atomic<int> passCount { 0 };
    // Files that held no readable tree, with the modification time at which
    // that was logged: each is logged once per change.
    juce::HashMap<juce::String, juce::int64> refusedFiles;
    juce::HashMap<juce::String, juce::int64> parsedDates;

    juce::CriticalSection lock;
    // Held by a save while it writes the files.
    juce::CriticalSection saveLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetDB)
};

// The shared database of the test client; null until the first preset
// manager makes it.
extern PresetDB* g_presetDB;

// Whether the preset file lies in the factory presets tree (its root three
// levels up is named "Factory Presets"), and whether its factory copy exists.
bool IsInFactoryPresetsFolder (const juce::String& presetPath);
bool HasFactoryVersion (const juce::String& presetPath);
// A preset outside the factory presets tree whose factory copy exists: what
// `PresetInfo::bIsEditedFactoryPreset` says. `knownPlain`: the caller found
// the path plain (PresetPaths::IsPlain).
bool IsEditedFactoryPreset (const juce::String& presetPath, bool knownPlain = false);

// Whether the file lies strictly inside the folder, at any depth. Compares
// the normalised paths as text, without walking up the parents one by one:
// paths from files and zips can be long enough to make that walk recurse
// until the stack is gone.
bool IsInsidePresetFolder (const juce::File& file, const juce::File& folder);

// The time text of the database files: ISO 8601 without dividers; and back
// (0 for text that is no time). Any thread.
juce::String PresetTimeText (juce::Time time);
juce::int64 PresetTimeFromText (const juce::String& text);
