#pragma once

#include "web/catalog/CatalogQueries.h"

#include <atomic>
#include <set>
#include <unordered_map>

// Where the catalog takes the pages of the two listings that the web client
// has received (0: the product listing, 1: the user's library). The web
// client implements it; the catalog asks on the message thread.
class CatalogPageSource
{
public:
    virtual ~CatalogPageSource() = default;
    // Moves the queued pages of the listing into `pages` (in the order they
    // arrived) and says whether the listing is complete, under the source's
    // own lock.
    virtual void TakeCatalogPages (int updateMode, juce::Array<juce::var>& pages, bool& listingComplete) = 0;
};

// The download queue that fetches what the catalog decides to install (the
// web client). Its operations take the queue's own lock; the catalog never
// calls them while it holds its own.
class CatalogDownloadQueue
{
public:
    virtual ~CatalogDownloadQueue() = default;
    virtual bool IsProductQueuedForDownload (const juce::String& productID) const = 0;
    virtual void AddProductForDownload (CatalogProduct product) = 0;
    virtual void AddProductsForDownload (const juce::Array<CatalogProduct>& products) = 0;
    virtual void QueueImageDownload (const juce::String& imageID, const CatalogProduct& product) = 0;
    virtual void QueueSoundDownload (const juce::String& soundID) = 0;
    // Asks the service to prepare the module builds before they are fetched.
    virtual void PrepareModulesForCatalog (const juce::StringArray& productIDs) = 0;
};

// Where preset packs are installed: the process's preset database, when it
// has one.
class CatalogPresetInstaller
{
public:
    virtual ~CatalogPresetInstaller() = default;
    // Whether a preset database exists now; the others are asked only then.
    virtual bool HasPresetDatabase() = 0;
    virtual juce::String GetFactoryPresetsFolder() = 0;
    virtual bool ImportCollection (juce::ZipFile& zip, const juce::String& collectionName, bool factory) = 0;
    virtual juce::String GetCollectionPath (const juce::String& collectionName) = 0;
    // Whether the factory presets folder holds presets of the collection.
    virtual bool FactoryCollectionHoldsPresets (const juce::String& collectionFolderName) = 0;
};

// The local product catalog of one process: every product the user can see,
// own, install or has made here, kept sorted by product id, with the lists
// derived from them, the folders where product files live and how far this
// run's refresh has come. It listens to the web client's status names and
// announces "partial_catalog_ready", "catalog_ready", "catalogLocalUpdate",
// "initiated_user_downloads" and the web client's "downloaded_file_" names.
//
// Every operation that reads or changes records holds the catalog's
// re-entrant lock for its whole run and hands out copies, so any thread may
// call them; the action callback runs on the message thread.
class Catalog : public juce::ActionListener,
                public juce::ActionBroadcaster
{
public:
    Catalog();
    // Writes the cache when this run completed a refresh with the engine up.
    ~Catalog() override;

    // ---- Folders, start-up and resets
    // Sets the product family and its folders (Images, Sounds, Modules),
    // creating them.
    void InitFolders (const juce::String& familyName);
    // Reads the cache at start-up; `engineRunning` says whether the Java
    // engine had started (the shut-down write depends on it).
    void LoadCatalog (bool engineRunning);
    // Empties the records, the manufacturer and category lists, the e-mail
    // and the update date.
    void Clear();
    // Deletes the cache folder (only when it lies inside the family's own
    // folder of the user's application data) and writes the records again.
    void DeleteCache();

    juce::String GetProductFolder (const juce::String& kind, bool machineLevel) const;
    juce::String GetCachePath (const juce::String& name) const;
    juce::String GetDownloadFolder (const juce::String& name) const;
    juce::String GetCatalogFile (bool machineLevel) const;
    juce::String GetSettingsFolder() const;
    juce::File GetModulesFolder() const;
    juce::File GetImagesFolder() const;
    juce::File GetSoundsFolder() const;
    juce::String GetFamilyName() const;
    // Whether the maker's shared login file exists at machine level.
    static bool IsMachineLevelMode();

    juce::StringArray GetManufacturers() const;
    juce::StringArray GetCategories() const;
    void SetCatalogEmail (const juce::String& email);
    juce::String GetCatalogEmail() const;
    juce::String GetCatalogUpdateDate() const;
    int GetNumProducts() const;

    // Flags read and written from several threads.
    void SetAskBeforeUpdating (bool shouldAsk) { bAskBeforeUpdating = shouldAsk; }
    bool GetAskBeforeUpdating() const { return bAskBeforeUpdating; }
    // Asks the user whether to fetch the counted module updates; without it
    // (the designer, the test client) they wait. Message thread.
    std::function<void (int updateCount)> askToDownloadUpdates;
    void SetCacheReadBlocked (bool blocked) { bCacheReadBlocked = blocked; }
    bool IsCacheReadBlocked() const { return bCacheReadBlocked; }
    bool IsCatalogComplete() const { return bCatalogComplete; }
    bool IsLibraryComplete() const { return bLibraryComplete; }

    // The web client that hands over the received pages (none: the status
    // names merge nothing).
    void SetPageSource (CatalogPageSource* source);

    void actionListenerCallback (const juce::String& message) override;

    // ---- Cache file
    // Writes every record beside the cache and replaces it; false (the old
    // cache kept) when the new file could not be written whole.
    bool WriteCatalog();
    // Rebuilds the catalog from the cache; true when it holds a product.
    bool ReadCatalog();

    // ---- Update from the service
    // Merges one page of the product listing (mode 0) or of the library
    // (mode 1); the last page of both runs the final step.
    void UpdateCatalog (juce::var page, int updateMode, bool bLastPage);
    juce::String ParseProductJSON (const juce::var& product);
    // The id is added to `ownedIDs` when given.
    juce::String ParseLibraryJSON (const juce::var& entry, std::set<juce::String>* ownedIDs);

    // ---- Custom categories, tags and favourites (Settings folder)
    juce::ValueTree LoadCustomTags();
    void ApplyCustomTags();
    bool SaveCustomTags();
    juce::StringArray LoadFavorites();
    void ApplyFavorites();
    bool SaveFavorites();

    // ---- Queries (copies out)
    int GetProducts (juce::Array<CatalogProduct>& products, const CatalogFilter* filter);
    int SearchProducts (juce::Array<CatalogProduct>& products, int sortType, const CatalogFilter* filter,
                        const juce::String& searchText);
    int FindProductByID (const juce::String& productID, CatalogProduct& product);
    int FindProductByPackage (const juce::String& packageName, CatalogProduct& product);
    int FindProductByFullyQualifiedPackage (const juce::String& package, CatalogProduct& product);
    int FindProductByFilePath (const juce::String& path, CatalogProduct& product);

    // ---- Bundles
    bool GetBundleContents (const juce::String& bundleID, juce::Array<CatalogProduct>& products, bool bExpandNested);
    bool GetBundlesContainingProduct (const juce::String& productID, juce::Array<CatalogProduct>& products,
                                      bool bSkipOwned);

    // ---- Record maintenance
    void MergeCatalogModules (const juce::File& machineCatalog);
    void UpdateCatalogReviews (const juce::var& ratings);
    void ClearProductsOfType (const juce::String& productType);
    void BuildCategoryList();
    void UpdateProduct (const CatalogProduct& product, bool bNotify);
    void RemoveProduct (const juce::String& productID, bool bNotify);

    // ---- Downloads and installation (web/catalog/CatalogDownloads.cpp)
    // The queue that fetches products, images and sounds (none: nothing is
    // queued), and the preset database that installs preset packs (none:
    // packs are not installed).
    void SetDownloadQueue (CatalogDownloadQueue* queue);
    void SetPresetInstaller (CatalogPresetInstaller* installer);
    // The most bytes an installed archive may unpack to, and a downloaded
    // file may hold.
    void SetMaxInstallBytes (juce::int64 bytes) { maxInstallBytes = bytes; }

    bool NeedsToDownload (const CatalogProduct& product, bool bMissingFilesOnly, bool bLog);
    void CheckProductDownloads (const juce::String& productID);
    void QueueNeededDownloads (bool bMissingFilesOnly);
    int CountUpdatesAvailable();
    bool HasProductsRequiringNewerSoftware();
    bool GetImage (const CatalogProduct& product, const juce::String& imageID, juce::Image& image,
                   bool bQueueIfMissing, bool bExistsOnly);
    bool GetSoundFile (const juce::String& soundID, juce::File& file, bool bQueueIfMissing);
    bool SaveImageData (const juce::String& imageID, const void* data, size_t numBytes);
    bool SaveImageFile (const juce::String& imageID, juce::InputStream& stream);
    bool SaveSoundFile (const juce::String& soundID, juce::InputStream& stream);
    // Checks and installs a downloaded product; the record's file, build and
    // acquired date change only after a complete install.
    bool InstallProductZip (const juce::String& productID, juce::InputStream& stream, bool isZip,
                            const juce::String& fileName);
    void CheckFactoryPresets();
    // Deletes the Modules folder with its content (nothing outside it).
    void DeleteAllModuleFiles();
    void RecordMissingImage (const CatalogProduct& product, const juce::String& imageID, bool isPlaceholder,
                             int imageSize, int bytesReceived);
    // The module file a fully qualified package installs to (invalid when
    // the package gives no safe file name).
    juce::File GetModuleFileFor (const juce::String& fullyQualifiedPackage) const;

    // ---- Local products (web/catalog/CatalogLocalProducts.cpp): files the
    // user made here, such as saved cabinets, in the user-level product
    // folder of their type.
    // The new record's id; empty when nothing was saved (an empty payload, a
    // name that gives no file name, a failed write: an older file stays).
    juce::String SaveLocalProduct (const juce::String& productType, const juce::String& name,
                                   const juce::String& category, const juce::MemoryBlock& data,
                                   const juce::Image& thumbnail, const juce::String& extension);
    bool ReadLocalProductFile (const juce::String& filePath, juce::MemoryBlock& data);
    void ScanLocalProducts (const juce::String& productType);
    void AddLocalProductFile (const juce::String& filePath);
    bool ProductFileExists (const juce::String& productType, const juce::String& name, const juce::String& extension);
    // The file a local product of that name is kept in; invalid when the name
    // gives no usable file name (empty, or only dots once made legal).
    juce::File GetLocalProductFile (const juce::String& productType, const juce::String& name,
                                    const juce::String& extension) const;
    juce::StringArray GetLocalCategories() const;

    juce::CriticalSection& GetLock() { return lock; }

    // The record as the cache stores it, and back (the keys a cache record
    // may carry beyond what is written are read too).
    static juce::ValueTree MakeCacheRecord (const CatalogProduct& product, int position);
    static CatalogProduct ReadCacheRecord (const juce::ValueTree& record);

private:
    // Inserts at the record's place in catalog order; its index.
    int InsertSorted (const CatalogProduct& product);
    int IndexOfID (const juce::String& productID) const;
    void AddToNameLists (const CatalogProduct& product);
    void RunFinalStep (const juce::String& timestamp);
    void MergePages (int updateMode);
    void CollectBundleContents (const CatalogProduct& bundle, juce::Array<CatalogProduct>& products,
                                bool bExpandNested, juce::StringArray& path);
    void CollectContainingBundles (const juce::String& productID, juce::Array<CatalogProduct>& products,
                                   bool bSkipOwned, juce::StringArray& path);
    juce::File GetCacheFolder() const;

    mutable juce::CriticalSection lock;
    juce::File modulesFolder, imagesFolder, soundsFolder;
    juce::String familyName;
    juce::Array<CatalogProduct> products;
    // Where each id stood in products when the look-up was last made (under
    // the lock, as products). Products moved since make some entries wrong:
    // each answer is checked against products, and the look-up is made again
    // once a quarter of the catalog's size in questions went unanswered. It
    // answers only while no two neighbours' ids compare equal (kept by every
    // insert; a replaced product keeps an id equal to the one it replaces).
    mutable std::unordered_map<juce::String, int> idIndex;
    mutable int idIndexMisses = 0;
    mutable bool bIdsUnique = true;
    // Ids merged from the library and the listing since the catalog was
    // made; they only grow.
    std::set<juce::String> ownedProductIDs;
    std::set<juce::String> serverProductIDs;
    // The name lists keep their order; the sets beside them make a page of
    // many thousand names cost no more than its length.
    juce::StringArray manufacturers;
    juce::StringArray categories;
    std::set<juce::String> manufacturerSet, categorySet;
    juce::StringArray localCategories;
    // Guarded by the lock: the login sets the e-mail on the worker thread.
    juce::String catalogEmail;
    juce::String catalogUpdateDate;
    std::atomic<bool> bAskBeforeUpdating { false };
    std::atomic<bool> bCacheReadBlocked { false };
    std::atomic<bool> bEngineRunning { false };
    std::atomic<bool> bLibraryComplete { false };
    std::atomic<bool> bCatalogComplete { false };
    juce::StringArray missingImages;
    CatalogPageSource* pageSource = nullptr;
    CatalogDownloadQueue* downloadQueue = nullptr;
    CatalogPresetInstaller* presetInstaller = nullptr;
    std::atomic<juce::int64> maxInstallBytes { 512 * 1024 * 1024 };

    bool InstallModule (CatalogProduct& product, juce::InputStream& stream, bool isZip);
    bool InstallPresetPack (CatalogProduct& product, juce::InputStream& stream);
    bool InstallOtherProduct (CatalogProduct& product, juce::InputStream& stream, bool isZip,
                              const juce::String& fileName);
    CatalogDownloadQueue* GetDownloadQueue() const;
    CatalogPresetInstaller* GetPresetInstaller() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Catalog)
};
