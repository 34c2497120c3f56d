/*
 * Keeps the products in one list sorted by id, with the name lists and folders that belong to it,
 * behind a single re-entrant lock. Success names from the web client reach actionListenerCallback,
 * which has MergePages fetch and merge the waiting pages and, once both listings are complete,
 * queues downloads or has the user asked first. Look-ups by id go through IndexOfID and rely on
 * the order InsertSorted keeps; the other queries scan the list. Queries hand out copies, so a
 * caller holds nothing that a later merge could move. A returned index is good only until the list
 * changes.
 */
#include "web/catalog/Catalog.h"
#include "platform/CompanyDataFolder.h"
#include "platform/PlatformFolders.h"
#include "platform/ProcessAllocator.h"
#include "web/client/SharedLoginFile.h"
#include "services/TimeStampLogger.h"

Catalog::Catalog()
{
    InitFolders ("Ombrix");
}

Catalog::~Catalog()
{
    // Saves only a catalog whose two listings both arrived in full, so a half-merged list is not
    // written on the way out.
    if (bEngineRunning && bCatalogComplete && bLibraryComplete)
        WriteCatalog();
}

// ---- Folders

bool Catalog::IsMachineLevelMode()
{
    return SharedLoginFile::HasMachineLevelFile();
}

void Catalog::InitFolders (const juce::String& newFamilyName)
{
    {
        const juce::ScopedLock sl (lock);
        // Has to be set first: the paths below are built from GetFamilyName(), which takes the
        // same lock again. Images and sounds lie under the user's own folder; only the modules
        // follow the machine-level mode.
        familyName = newFamilyName;
        imagesFolder = juce::File (GetCachePath ("Images"));
        soundsFolder = juce::File (GetCachePath ("Sounds"));
        modulesFolder = juce::File (GetProductFolder ("Modules", IsMachineLevelMode()));
    }
    // Failures show later, in the operation that writes there.
    for (auto* folder : { &imagesFolder, &soundsFolder, &modulesFolder })
        if (juce::File::isAbsolutePath (folder->getFullPathName()))
            PlatformFolders::CreateProgramDataFolder (*folder);
}

juce::String Catalog::GetFamilyName() const
{
    const juce::ScopedLock sl (lock);
    return familyName;
}

namespace
{
    // A folder's path with the separator after it; empty for no folder (a
    // name is never joined to an unknown data folder).
    juce::String CatalogFolderPath (const juce::File& folder)
    {
        return folder == juce::File() ? juce::String() : folder.getFullPathName() + juce::File::getSeparatorString();
    }
}

juce::String Catalog::GetProductFolder (const juce::String& kind, bool machineLevel) const
{
    // For the kind "Settings" and the family "Ombrix" the part below the company folder is
    // "Ombrix/Settings", with a separator at the end.
    return CatalogFolderPath (PlatformFolders::ChildOf (GetCompanyDataFolder (machineLevel), GetFamilyName() + "/" + kind));
}

juce::File Catalog::GetCacheFolder() const
{
    return PlatformFolders::ChildOf (GetCompanyDataFolder (false), GetFamilyName() + "/Cache");
}

juce::String Catalog::GetCachePath (const juce::String& name) const
{
    auto folder = GetCacheFolder();
    // An empty name gives the cache folder itself.
    if (name.isNotEmpty())
        folder = PlatformFolders::ChildOf (folder.getFullPathName(), name);
    return CatalogFolderPath (folder);
}

juce::String Catalog::GetDownloadFolder (const juce::String& name) const
{
    // Slashes are stripped from the name, so "a/b" becomes the single folder "ab" under Downloads.
    return CatalogFolderPath (PlatformFolders::ChildOf (GetCachePath ("Downloads"), juce::File::createLegalFileName (name)));
}

juce::String Catalog::GetCatalogFile (bool machineLevel) const
{
    return PlatformFolders::ChildOf (GetCompanyDataFolder (machineLevel), GetFamilyName() + "/Cache/OmbrixCatalog.db")
        .getFullPathName();
}

juce::String Catalog::GetSettingsFolder() const { return GetProductFolder ("Settings", false); }

// The accessors from here on copy or set their field under the lock, so a caller's copy stays as
// it was when the field changes later.
juce::File Catalog::GetModulesFolder() const { const juce::ScopedLock sl (lock); return modulesFolder; }
juce::File Catalog::GetImagesFolder() const { const juce::ScopedLock sl (lock); return imagesFolder; }
juce::File Catalog::GetSoundsFolder() const { const juce::ScopedLock sl (lock); return soundsFolder; }

juce::StringArray Catalog::GetManufacturers() const { const juce::ScopedLock sl (lock); return manufacturers; }
juce::StringArray Catalog::GetCategories() const { const juce::ScopedLock sl (lock); return categories; }
void Catalog::SetCatalogEmail (const juce::String& email) { const juce::ScopedLock sl (lock); catalogEmail = email; }
juce::String Catalog::GetCatalogEmail() const { const juce::ScopedLock sl (lock); return catalogEmail; }
juce::String Catalog::GetCatalogUpdateDate() const { const juce::ScopedLock sl (lock); return catalogUpdateDate; }
int Catalog::GetNumProducts() const { const juce::ScopedLock sl (lock); return products.size(); }
void Catalog::SetPageSource (CatalogPageSource* source) { const juce::ScopedLock sl (lock); pageSource = source; }

// ---- Lifecycle

void Catalog::LoadCatalog (bool engineRunning)
{
    // Held across all the steps, so no query sees the list between them. The flag set next also
    // decides whether the destructor saves.
    const juce::ScopedLock sl (lock);
    bEngineRunning = engineRunning;
    ReadCatalog();
    CheckFactoryPresets();
    ScanLocalProducts ("cabinets");
}

void Catalog::Clear()
{
    LogLine ("Catalog::Clear()");
    const juce::ScopedLock sl (lock);
    catalogUpdateDate = {};
    // clearQuick keeps the allocated storage; the next call gives it back.
    products.clearQuick();
    products.minimiseStorageOverheads();
    // The look-up holds positions in the list and goes with it. An empty list has no equal ids, so
    // the unique flag starts true again.
    idIndex.clear();
    idIndexMisses = 0;
    bIdsUnique = true;
    manufacturers.clear();
    categories.clear();
    // Each set mirrors its name list. Left filled, it would make AddToNameLists treat the names as
    // already listed and leave them out.
    manufacturerSet.clear();
    categorySet.clear();
    catalogEmail = {};
}

void Catalog::DeleteCache()
{
    const juce::ScopedLock sl (lock);
    // Both listings have to arrive in full again before the destructor saves or the complete
    // branch of actionListenerCallback runs.
    bLibraryComplete = false;
    bCatalogComplete = false;
    LogLine ("Catalog::DeleteCache()");

    // Only ever a folder strictly inside the family's own folder of the
    // user's application data: an empty or relative base (no home, no
    // family) would otherwise name a folder elsewhere.
    const auto base = GetCompanyDataFolder (false);
    const auto family = GetFamilyName();
    const auto cacheFolder = GetCacheFolder();
    // A family holding a separator fails the legal-name test: "a/b" comes back as "ab", differs,
    // and nothing is deleted. "." and ".." would pass that test unchanged, so they are named on
    // their own.
    if (base.isEmpty() || ! juce::File::isAbsolutePath (base) || family.trim().isEmpty() || family == "." || family == ".."
        || juce::File::createLegalFileName (family) != family
        || ! cacheFolder.isAChildOf (juce::File (base).getChildFile (family))
        || ! cacheFolder.isAChildOf (juce::File (base)))
    {
        LogLine ("ERROR: Catalog::DeleteCache() - no cache folder inside the user's application data ('"
                 + base + "', '" + family + "'): nothing deleted");
    }
    else if (cacheFolder.isDirectory() && ! cacheFolder.deleteRecursively (false))
    {
        // Reached when some entry could not be removed. The delete does not follow symbolic links,
        // so what a link points to stays.
        LogLine ("ERROR: Catalog::DeleteCache() - could not delete all of " + cacheFolder.getFullPathName());
    }

    // The products in memory are kept; only the date is emptied. The catalog is written even when
    // nothing was deleted above.
    catalogUpdateDate = {};
    WriteCatalog();
}

void Catalog::actionListenerCallback (const juce::String& message)
{
    LogLine ("Catalog:actionListenerCallback -> " + message);

    const bool isCatalogPage = message == "catalog_getInfo_success";
    const bool isLibraryPage = message == "user_getProducts_success";
    if (isCatalogPage || isLibraryPage)
    {
        // Mode 0 stands for the catalog listing and 1 for the user's library; the page source and
        // UpdateCatalog get the same number.
        MergePages (isCatalogPage ? 0 : 1);

        if (bCatalogComplete && bLibraryComplete)
        {
            // Without the ask-first setting the count is taken as 0, which leads straight to
            // queueing.
            const int updates = bAskBeforeUpdating ? CountUpdatesAvailable() : 0;
            if (updates <= 0)
                QueueNeededDownloads (false);
            else if (askToDownloadUpdates)
                askToDownloadUpdates (updates);
            // Sent in each of the cases above, also when the question was handed on and nothing
            // has been queued here.
            sendActionMessage ("initiated_user_downloads");
        }
        else if (! bAskBeforeUpdating && isLibraryPage)
        {
            // With no question to put, a library page starts its downloads although the two
            // listings are not both complete yet. A catalog page waits.
            QueueNeededDownloads (false);
            sendActionMessage ("initiated_user_downloads");
        }
        return;
    }

    // Passed on under the same name, so the catalog's own listeners hear of finished files without
    // listening to the web client.
    if (message.contains ("downloaded_file_"))
        sendActionMessage (message);
}

void Catalog::MergePages (int updateMode)
{
    CatalogPageSource* source;
    {
        const juce::ScopedLock sl (lock);
        // Only the pointer is read under the lock; the source is called after its release and so
        // has to outlive the merge.
        source = pageSource;
    }
    if (source == nullptr)
        return;

    juce::Array<juce::var> pages;
    bool complete = false;
    source->TakeCatalogPages (updateMode, pages, complete);
    for (auto& page : pages)
        UpdateCatalog (page, updateMode, complete);
    if (! pages.isEmpty())
    {
        // The parsed pages are the largest trees the program reads from
        // outside; what they took goes back to the system with them.
        pages.clear();
        ProcessAllocator::GiveBackFreedMemory();
    }
    // Also sent when the source had no pages to give but its listing is still unfinished.
    if (! complete)
        sendActionMessage ("partial_catalog_ready");
}


// ---- Product list

int Catalog::IndexOfID (const juce::String& productID) const
{
    // The id as written, found where the look-up last saw it, is the answer
    // of the binary search below while no two ids compare equal: the search
    // then finds the one product whose id does.
    if (bIdsUnique)
        if (const auto found = idIndex.find (productID); found != idIndex.end())
            if (const int i = found->second; i < products.size() && products.getReference (i).productID == productID)
                return i;
    // While two ids compare equal the look-up is made again only when the
    // catalog has changed size: it could not answer otherwise.
    if (++idIndexMisses > products.size() / 4 + 16 && (bIdsUnique || products.size() != (int) idIndex.size()))
    {
        // Reached only after a number of misses that grows with the list, since a rebuild walks
        // all of it: with 400 products the 117th miss is the first that can start one.
        idIndexMisses = 0;
        idIndex.clear();
        idIndex.reserve ((size_t) products.size());
        bIdsUnique = true;
        for (int i = 0; i < products.size(); ++i)
        {
            const auto& id = products.getReference (i).productID;
            // The list is sorted, so ids that compare equal are neighbours and one comparison per
            // product finds them.
            if (i > 0 && CompareCatalogOrder (products.getReference (i - 1).productID, id) == 0)
                bIdsUnique = false;
            idIndex.emplace (id, i);
        }
    }

    // The product, if present, lies from start up to but not including end. Looking for d in a, b,
    // c, d, e: start 0 is a, mid 2 is c, so start becomes 2; mid 3 is d, so start becomes 3, and
    // the next round returns 3.
    int start = 0, end = products.size();
    for (;;)
    {
        if (start >= end)
            return -1;
        if (CompareCatalogOrder (productID, products.getReference (start).productID) == 0)
            return start;
        const auto mid = (start + end) / 2;
        // One candidate is left and it was compared just above, so the id is not in the list.
        if (mid == start)
            return -1;
        if (CompareCatalogOrder (productID, products.getReference (mid).productID) >= 0)
            start = mid;
        else
            end = mid;
    }
}

// Returns the place the product took. The list has to be in CompareCatalogOrder order already, and
// this keeps it so.
int Catalog::InsertSorted (const CatalogProduct& product)
{
    // The place the framework's sorted insert picks: behind an equal id.
    int start = 0, end = products.size();
    // Putting c into a, b, d, e: mid 2 is d, so end becomes 2; mid 1 is b, so start becomes 1;
    // then mid equals start, c belongs behind b and goes in at 2.
    while (start < end)
    {
        if (CompareCatalogOrder (product.productID, products.getReference (start).productID) == 0)
        {
            ++start;
            break;
        }
        const auto mid = (start + end) / 2;
        if (mid == start)
        {
            if (CompareCatalogOrder (product.productID, products.getReference (mid).productID) >= 0)
                ++start;
            break;
        }
        if (CompareCatalogOrder (product.productID, products.getReference (mid).productID) >= 0)
            start = mid;
        else
            end = mid;
    }
    // The look-up is not adjusted. Its entries from here on point one place too low, which
    // IndexOfID notices by comparing the id it finds there before it falls back on the search.
    products.insert (start, product);
    // Beside an equal id: the two stand together.
    if ((start > 0 && CompareCatalogOrder (products.getReference (start - 1).productID, product.productID) == 0)
        || (start + 1 < products.size() && CompareCatalogOrder (products.getReference (start + 1).productID, product.productID) == 0))
        bIdsUnique = false;
    return start;
}

void Catalog::AddToNameLists (const CatalogProduct& product)
{
    if (product.manufacturer.isNotEmpty() && manufacturerSet.insert (product.manufacturer).second)
        manufacturers.add (product.manufacturer);
    // The set insert stands last on purpose: a local product or a bundle then never marks its
    // category as known, and a later catalog product can still add it.
    if (! product.localProduct && product.category.isNotEmpty() && product.category != "Bundles"
        && categorySet.insert (product.category).second)
        categories.add (product.category);
}

// ---- Queries

int Catalog::GetProducts (juce::Array<CatalogProduct>& out, const CatalogFilter* filter)
{
    const juce::ScopedLock sl (lock);
    out.clear();
    // The matches are found first, so that the output grows once.
    std::vector<int> matches;
    // Without a filter every product matches. The result keeps the catalog's order by id.
    for (int i = 0; i < products.size(); ++i)
        if (filter == nullptr || MatchesCatalogFilter (*filter, products.getReference (i)))
            matches.push_back (i);
    out.ensureStorageAllocated ((int) matches.size());
    for (auto index : matches)
        out.add (products.getReference (index));
    return out.size();
}

int Catalog::SearchProducts (juce::Array<CatalogProduct>& out, int sortType, const CatalogFilter* filter,
                             const juce::String& searchText)
{
    const juce::ScopedLock sl (lock);
    out.clear();
    juce::StringArray words;
    if (searchText.isNotEmpty())
        words = PrepareSearchWords (searchText);

    // A sort type outside the known range is no error: the matches keep the catalog's order.
    const bool sorted = sortType >= 0 && sortType < numCatalogSortTypes;
    // The sorted inserts are worked out on indices first, so that each record
    // is copied once, whatever the number of matches.
    std::vector<int> order;
    for (int i = 0; i < products.size(); ++i)
    {
        auto& product = products.getReference (i);
        if (filter != nullptr && ! MatchesCatalogFilter (*filter, product))
            continue;
        // A search text that yields no words does not narrow the result.
        if (! words.isEmpty() && ! ProductMatchesSearchWords (product, words))
            continue;
        if (! sorted)
        {
            order.push_back (i);
            continue;
        }
        // Strictly less, so a product that compares equal to the one at mid is placed behind it.
        auto below = [&] (size_t at) { return CompareProducts (sortType, product, products.getReference (order[at])) < 0; };
        size_t start = 0, end = order.size();
        while (start < end)
        {
            if (CompareProducts (sortType, product, products.getReference (order[start])) == 0)
            {
                // Goes directly behind the first equal entry, so equal products need not keep
                // catalog order: A, B and C, met in that order and all equal, come out as A, C, B.
                ++start;
                break;
            }
            const auto mid = (start + end) / 2;
            if (mid == start)
            {
                if (! below (mid))
                    ++start;
                break;
            }
            if (! below (mid))
                start = mid;
            else
                end = mid;
        }
        order.insert (order.begin() + (std::ptrdiff_t) start, i);
    }

    out.ensureStorageAllocated ((int) order.size());
    for (auto index : order)
        out.add (products.getReference (index));
    return out.size();
}

int Catalog::FindProductByID (const juce::String& productID, CatalogProduct& product)
{
    const juce::ScopedLock sl (lock);
    // Set before the search: on a miss the caller gets -1 and a product that carries the wanted
    // id, its other fields untouched.
    product.productID = productID;
    const auto index = IndexOfID (productID);
    if (index >= 0)
        product = products.getReference (index);
    return index;
}

namespace
{
    // The first product, in catalog order, whose text field equals the text.
    int FindFirstWith (const juce::Array<CatalogProduct>& products, juce::String CatalogProduct::* field,
                       const juce::String& text, CatalogProduct& product)
    {
        // A plain scan with an exact, case-sensitive comparison. An empty text finds the first
        // product whose field is empty; on a miss the caller's product is left as it was.
        for (int i = 0; i < products.size(); ++i)
            if (products.getReference (i).*field == text)
            {
                product = products.getReference (i);
                return i;
            }
        return -1;
    }
}

int Catalog::FindProductByPackage (const juce::String& packageName, CatalogProduct& product)
{
    const juce::ScopedLock sl (lock);
    return FindFirstWith (products, &CatalogProduct::modulePackageName, packageName, product);
}

int Catalog::FindProductByFullyQualifiedPackage (const juce::String& package, CatalogProduct& product)
{
    const juce::ScopedLock sl (lock);
    return FindFirstWith (products, &CatalogProduct::fullyQualifiedPackage, package, product);
}

int Catalog::FindProductByFilePath (const juce::String& path, CatalogProduct& product)
{
    const juce::ScopedLock sl (lock);
    return FindFirstWith (products, &CatalogProduct::filePath, path, product);
}

// ---- Bundles

bool Catalog::GetBundleContents (const juce::String& bundleID, juce::Array<CatalogProduct>& out, bool bExpandNested)
{
    const juce::ScopedLock sl (lock);
    const auto index = IndexOfID (bundleID);
    if (index >= 0)
    {
        juce::StringArray path;
        CollectBundleContents (products.getReference (index), out, bExpandNested, path);
    }
    // out is added to and not cleared first, so the answer speaks for this bundle only when the
    // caller passes an empty array.
    return ! out.isEmpty();
}

void Catalog::CollectBundleContents (const CatalogProduct& bundle, juce::Array<CatalogProduct>& out,
                                     bool bExpandNested, juce::StringArray& path)
{
    // A bundle already on the current path would be expanded for ever.
    path.add (bundle.productID);
    const auto contents = bundle.relatedProducts;
    for (auto& id : contents)
    {
        // An id the catalog does not list is passed over, so the result can be shorter than the
        // bundle's own list.
        const auto index = IndexOfID (id);
        if (index < 0)
            continue;
        const auto item = products.getReference (index);
        if (bExpandNested && item.productType == "bundles")
        {
            // The path holds only the bundles being expanded now. This cuts a loop but not a
            // repeat: if A holds B and C and both hold D, the contents of D appear twice.
            if (! path.contains (item.productID))
                CollectBundleContents (item, out, true, path);
        }
        else
        {
            // Without expansion a nested bundle is listed as an item itself.
            out.add (item);
        }
    }
    // Takes this bundle off again, so that one beside it may still expand it.
    path.remove (path.size() - 1);
}

bool Catalog::GetBundlesContainingProduct (const juce::String& productID, juce::Array<CatalogProduct>& out,
                                           bool bSkipOwned)
{
    const juce::ScopedLock sl (lock);
    juce::StringArray path;
    CollectContainingBundles (productID, out, bSkipOwned, path);
    // As with the contents, out is only added to, so it has to come in empty for this answer to
    // hold.
    return ! out.isEmpty();
}

void Catalog::CollectContainingBundles (const juce::String& productID, juce::Array<CatalogProduct>& out,
                                        bool bSkipOwned, juce::StringArray& path)
{
    path.add (productID);
    for (int i = 0; i < products.size(); ++i)
    {
        const auto& bundle = products.getReference (i);
        // Hidden bundles are passed over whatever the caller asked for; owned ones only on
        // request.
        if (bundle.productType != "bundles" || bundle.bHideProduct || (bSkipOwned && bundle.bOwnedByUser))
            continue;
        if (! bundle.relatedProducts.contains (productID))
            continue;
        if (bundle.not_sold_individually)
        {
            // Reported through the first bundle that holds it; a chain of
            // such bundles that closes on itself ends here.
            if (path.contains (bundle.productID))
                continue;
            juce::Array<CatalogProduct> holders;
            // Owned holders are skipped here even when the caller wanted them included.
            CollectContainingBundles (bundle.productID, holders, true, path);
            // If P is in X, which is not sold by itself, and X is in Y and Z, which are, P is
            // reported through whichever of Y and Z comes first in the catalog. If that one also
            // lists P directly, it appears twice.
            if (! holders.isEmpty())
                out.add (holders.getReference (0));
        }
        else
        {
            out.add (bundle);
        }
    }
    // Restores the caller's path, so that the product can be met again on another branch.
    path.remove (path.size() - 1);
}
