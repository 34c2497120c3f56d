#include "web/catalog/Catalog.h"
#include "platform/PlatformFolders.h"
#include "platform/SafeFileReplace.h"
#include "platform/ValueTreeReader.h"
#include "services/TimeStampLogger.h"

namespace
{
    juce::String JoinList (const juce::StringArray& list) { return list.joinIntoString (","); }

    juce::Time ReadTime (const juce::var& value)
    {
        const auto text = value.toString();
        return text.isEmpty() ? juce::Time() : juce::Time::fromISO8601 (text);
    }

    juce::String ReadText (const juce::ValueTree& record, const char* key) { return record[key].toString(); }
    int ReadInt (const juce::ValueTree& record, const char* key) { return (int) record[key]; }
    bool ReadBool (const juce::ValueTree& record, const char* key) { return (bool) record[key]; }
}

juce::ValueTree Catalog::MakeCacheRecord (const CatalogProduct& p, int position)
{
    juce::ValueTree record ("i" + juce::String (position));
    record.setProperty ("productID", p.productID, nullptr);
    record.setProperty ("name", p.name, nullptr);
    record.setProperty ("productType", p.productType, nullptr);
    record.setProperty ("description", p.description, nullptr);
    record.setProperty ("marketing_price", p.marketing_price, nullptr);
    record.setProperty ("base_price", p.base_price, nullptr);
    record.setProperty ("manufacturer", p.manufacturer, nullptr);
    record.setProperty ("priceInUSCents", p.priceInUSCents, nullptr);
    record.setProperty ("localizedDisplayPrice", p.localizedDisplayPrice, nullptr);
    record.setProperty ("ratings", (double) p.ratings, nullptr);
    record.setProperty ("num_reviews", p.num_reviews, nullptr);
    record.setProperty ("bOwnedByUser", p.bOwnedByUser, nullptr);
    record.setProperty ("bIsUnderDevelopment", p.bIsUnderDevelopment, nullptr);
    record.setProperty ("bIsInBeta", p.bIsInBeta, nullptr);
    record.setProperty ("bNeedsApproval", p.bNeedsApproval, nullptr);
    record.setProperty ("revisionNumber", p.revisionNumber, nullptr);
    record.setProperty ("compatibleBuild", p.compatibleBuild, nullptr);
    record.setProperty ("revisionNumberOnServer", p.revisionNumberOnServer, nullptr);
    record.setProperty ("localProduct", p.localProduct, nullptr);
    record.setProperty ("not_sold_individually", p.not_sold_individually, nullptr);
    record.setProperty ("category", p.category, nullptr);
    record.setProperty ("serverCategory", p.serverCategory, nullptr);
    record.setProperty ("modulePackageName", p.modulePackageName, nullptr);
    record.setProperty ("fullyQualifiedPackage", p.fullyQualifiedPackage, nullptr);
    record.setProperty ("url", p.url, nullptr);
    record.setProperty ("help_url", p.help_url, nullptr);
    record.setProperty ("filePath", p.filePath, nullptr);
    record.setProperty ("relatedProducts", JoinList (p.relatedProducts), nullptr);
    record.setProperty ("keywords", JoinList (p.keywords), nullptr);
    record.setProperty ("imageID", p.imageID, nullptr);
    record.setProperty ("sounds", JoinList (p.sounds), nullptr);
    record.setProperty ("placeholder_id", p.placeholder_id, nullptr);
    record.setProperty ("manufacturerID", p.manufacturerID, nullptr);
    record.setProperty ("isNewProduct", p.isNewProduct, nullptr);
    record.setProperty ("release_build", p.release_build, nullptr);
    record.setProperty ("bHideProduct", p.bHideProduct, nullptr);
    record.setProperty ("downloadURL", p.downloadURL, nullptr);
    record.setProperty ("downloadDate", p.downloadDate.toISO8601 (false), nullptr);
    record.setProperty ("is_upgrade", p.is_upgrade, nullptr);
    record.setProperty ("is_on_sale", p.is_on_sale, nullptr);
    record.setProperty ("sale_name", p.sale_name, nullptr);
    record.setProperty ("sale_end_date", p.sale_end_date.toISO8601 (false), nullptr);
    if (p.bOwnedByUser)
        record.setProperty ("acquiredDate", p.acquiredDate.toISO8601 (true), nullptr);
    return record;
}

CatalogProduct Catalog::ReadCacheRecord (const juce::ValueTree& r)
{
    CatalogProduct p;
    p.productID = ReadText (r, "productID");
    p.name = ReadText (r, "name");
    p.productType = ReadText (r, "productType");
    p.description = ReadText (r, "description");
    p.marketing_price = ReadText (r, "marketing_price");
    p.base_price = ReadText (r, "base_price");
    p.manufacturer = ReadText (r, "manufacturer");
    p.priceInUSCents = ReadInt (r, "priceInUSCents");
    p.localizedDisplayPrice = ReadText (r, "localizedDisplayPrice");
    p.ratings = CatalogProduct::RatingFrom (r["ratings"]);
    p.num_reviews = ReadInt (r, "num_reviews");
    p.bOwnedByUser = ReadBool (r, "bOwnedByUser");
    p.bIsUnderDevelopment = ReadBool (r, "bIsUnderDevelopment");
    p.bIsInBeta = ReadBool (r, "bIsInBeta");
    p.bNeedsApproval = ReadBool (r, "bNeedsApproval");
    p.revisionNumber = ReadInt (r, "revisionNumber");
    p.compatibleBuild = ReadInt (r, "compatibleBuild");
    p.revisionNumberOnServer = ReadInt (r, "revisionNumberOnServer");
    p.localProduct = ReadBool (r, "localProduct");
    p.not_sold_individually = ReadBool (r, "not_sold_individually");
    p.category = ReadText (r, "category");
    p.serverCategory = ReadText (r, "serverCategory");
    p.modulePackageName = ReadText (r, "modulePackageName");
    p.fullyQualifiedPackage = ReadText (r, "fullyQualifiedPackage");
    p.url = ReadText (r, "url");
    p.help_url = ReadText (r, "help_url");
    p.filePath = ReadText (r, "filePath");
    p.relatedProducts = SplitCatalogList (ReadText (r, "relatedProducts"));
    p.keywords = SplitCatalogList (ReadText (r, "keywords"));
    p.imageID = ReadText (r, "imageID");
    p.sounds = SplitCatalogList (ReadText (r, "sounds"));
    p.placeholder_id = ReadText (r, "placeholder_id");
    p.manufacturerID = ReadInt (r, "manufacturerID");
    p.isNewProduct = ReadBool (r, "isNewProduct");
    p.release_build = ReadText (r, "release_build");
    p.bHideProduct = ReadBool (r, "bHideProduct");
    p.downloadURL = ReadText (r, "downloadURL");
    p.downloadDate = ReadTime (r["downloadDate"]);
    p.is_upgrade = ReadBool (r, "is_upgrade");
    p.is_on_sale = ReadBool (r, "is_on_sale");
    p.sale_name = ReadText (r, "sale_name");
    p.sale_end_date = ReadTime (r["sale_end_date"]);
    if (r.hasProperty ("acquiredDate"))
        p.acquiredDate = ReadTime (r["acquiredDate"]);
    p.customCategory = ReadText (r, "customCategory");
    p.metaTags = ReadText (r, "metaTags");
    p.bIsFavorite = ReadBool (r, "bIsFavorite");
    return p;
}

bool Catalog::WriteCatalog()
{
    const juce::ScopedLock sl (lock);
    juce::ValueTree root ("catalog");
    root.setProperty ("catalog_update_date", catalogUpdateDate, nullptr);
    root.setProperty ("catalog_email", catalogEmail, nullptr);
    juce::ValueTree data ("data");
    for (int i = 0; i < products.size(); ++i)
        data.appendChild (MakeCacheRecord (products.getReference (i), i), nullptr);
    root.appendChild (data, nullptr);

    // Written beside the cache and moved over it, so a failed write keeps
    // the previous cache whole.
    const juce::File file (GetCatalogFile (false));
    PlatformFolders::CreateProgramDataFolder (file.getParentDirectory());
    juce::String whyNot;
    const bool written = SafeFileReplace::Write (file, false, [&root] (juce::OutputStream& out)
    {
        root.writeToStream (out);
        return true;
    }, &whyNot);
    if (! written)
        LogLine ("ERROR: Catalog::WriteCatalog() - cache not written to " + file.getFullPathName() + ": " + whyNot);
    else
        LogLine ("Catalog::WriteCatalog() - " + juce::String (products.size()) + " products written");
    return written;
}

bool Catalog::ReadCatalog()
{
    LogLine ("Catalog::ReadCatalog() - Enter ");
    const juce::ScopedLock sl (lock);
    Clear();

    bool machineLevel = IsMachineLevelMode();
    const juce::File userFile (GetCatalogFile (false));
    const juce::File machineFile (GetCatalogFile (true));
    if (machineLevel && ! userFile.existsAsFile())
    {
        if (! machineFile.existsAsFile())
        {
            LogLine ("Catalog::ReadCatalog() -> in machine level mode, but no catalog exists!!!");
        }
        else
        {
            LogLine ("Catalog::ReadCatalog() -> in machine level mode, Copying catalog to user area");
            PlatformFolders::CreateProgramDataFolder (userFile.getParentDirectory());
            if (machineFile != userFile && ! machineFile.copyFileTo (userFile))
                LogLine ("Catalog::ReadCatalog() -> in machine level mode, Failed to copy machine catalog '"
                         + machineFile.getFullPathName() + "' to user catalog -> '" + userFile.getFullPathName());
        }
        machineLevel = false;
    }

    std::unique_ptr<juce::FileInputStream> stream;
    if (userFile.existsAsFile())
    {
        stream = std::make_unique<juce::FileInputStream> (userFile);
        if (! stream->openedOk())
            stream.reset();
    }
    if (userFile.existsAsFile() && ! userFile.hasWriteAccess())
        userFile.setReadOnly (false);

    if (stream != nullptr)
    {
        if (userFile.existsAsFile() && ! userFile.hasWriteAccess())
        {
            LogLine ("Catalog is read only...skipping.");
        }
        else if (bCacheReadBlocked)
        {
            LogLine ("Catalog::ReadCatalog() -> reading the cache is blocked until the next login");
        }
        else
        {
            juce::String whyNot;
            juce::BufferedInputStream buffered (*stream, 65536);
            const auto root = ValueTreeReader::Read (buffered, &whyNot);
            if (! root.isValid())
            {
                LogLine ("ERROR: Catalog::ReadCatalog() - cache " + userFile.getFullPathName() + " not read: " + whyNot);
            }
            else
            {
                catalogUpdateDate = root["catalog_update_date"].toString();
                catalogEmail = root["catalog_email"].toString();
                const auto data = root.getChildWithName ("data");
                if (data.isValid())
                {
                    products.ensureStorageAllocated (data.getNumChildren());
                    for (const auto& child : data)
                    {
                        auto product = ReadCacheRecord (child);
                        if (product.filePath.isNotEmpty()
                            && ! (juce::File::isAbsolutePath (product.filePath) && juce::File (product.filePath).exists()))
                            product.filePath = {};
                        AddToNameLists (product);
                        InsertSorted (product);
                    }
                    if (machineLevel)
                        MergeCatalogModules (machineFile);
                    ApplyFavorites();
                    ApplyCustomTags();
                    sendActionMessage ("partial_catalog_ready");
                }
            }
        }
    }

    categories.sortNatural();
    LogLine ("Catalog::ReadCatalog() - Exit ");
    return ! products.isEmpty();
}
