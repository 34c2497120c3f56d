#include "web/catalog/Catalog.h"
#include "platform/ValueTreeReader.h"
#include "services/TimeStampLogger.h"

void Catalog::MergeCatalogModules (const juce::File& machineCatalog)
{
    LogLine ("Catalog::MergeCatalogModules(" + machineCatalog.getFullPathName() + ") - enter");
    const juce::ScopedLock sl (lock);

    juce::ValueTree root;
    if (machineCatalog.existsAsFile())
    {
        juce::FileInputStream stream (machineCatalog);
        juce::String whyNot;
        if (stream.openedOk())
        {
            juce::BufferedInputStream buffered (stream, 65536);
            root = ValueTreeReader::Read (buffered, &whyNot);
        }
        if (! root.isValid())
            LogLine ("ERROR: machine level catalog not read: " + whyNot);
    }
    const auto data = root.getChildWithName ("data");
    if (data.isValid())
    {
        std::set<juce::String> merged;
        for (const auto& child : data)
        {
            if (child["productType"].toString() != "modules")
                continue;
            auto product = ReadCacheRecord (child);
            merged.insert (product.productID);

            CatalogProduct existing;
            const auto index = FindProductByID (product.productID, existing);
            if (index >= 0)
            {
                // The user's own choices stay.
                product.bIsFavorite = existing.bIsFavorite;
                product.customCategory = existing.customCategory;
                product.category = existing.category;
                product.metaTags = existing.metaTags;
                products.set (index, product);
            }
            else
            {
                AddToNameLists (product);
                InsertSorted (product);
                LogLine ("Adding '" + product.name + "' to user database");
            }
        }

        LogLine ("Scanning current database to remove items no longer in it.");
        for (int i = products.size(); --i >= 0;)
        {
            const auto& product = products.getReference (i);
            if (product.productType == "modules" && merged.count (product.productID) == 0)
            {
                LogLine ("Machine level catalog no longer contains product: " + product.name + " so we are removing it.");
                products.remove (i);
            }
        }
        LogLine ("Finished Scanning current database to remove items no longer in it.");
    }
    LogLine ("Catalog::MergeCatalogModules(" + machineCatalog.getFullPathName() + ") - exit");
}

void Catalog::UpdateCatalogReviews (const juce::var& ratings)
{
    LogLine ("Catalog::UpdateCatalogReviews() - Enter ");
    {
        const juce::ScopedLock sl (lock);
        const auto data = ratings.getProperty ("data", {});
        if (data.isArray())
        {
            for (auto& element : *data.getArray())
            {
                const auto id = element.getProperty ("product_id", {}).toString();
                if (id.isEmpty())
                    continue;
                const auto index = IndexOfID (id);
                if (index < 0)
                    continue;
                auto& product = products.getReference (index);
                product.ratings = CatalogProduct::RatingFrom (element.getProperty ("avg_rating", {}));
                product.num_reviews = (int) element.getProperty ("num_reviews", {});
            }
            sendActionMessage ("catalog_ready");
        }
    }
    LogLine ("Catalog::UpdateCatalogReviews() - Exit ");
}

void Catalog::ClearProductsOfType (const juce::String& productType)
{
    LogLine ("Catalog::ClearProductsOfType( " + productType + " )");
    const juce::ScopedLock sl (lock);
    catalogUpdateDate = {};
    for (int i = products.size(); --i >= 0;)
        if (products.getReference (i).productType == productType)
            products.remove (i);
}

void Catalog::BuildCategoryList()
{
    const juce::ScopedLock sl (lock);
    categories.clear();
    categorySet.clear();
    for (auto& product : products)
        if (! product.localProduct && product.category.isNotEmpty() && product.category != "Bundles"
            && categorySet.insert (product.category).second)
            categories.add (product.category);
}

void Catalog::UpdateProduct (const CatalogProduct& product, bool bNotify)
{
    const juce::ScopedLock sl (lock);
    const auto index = IndexOfID (product.productID);
    if (index >= 0)
        products.set (index, product);
    if (bNotify)
        sendActionMessage ("catalog_ready");
}

void Catalog::RemoveProduct (const juce::String& productID, bool bNotify)
{
    const juce::ScopedLock sl (lock);
    const auto index = IndexOfID (productID);
    if (index < 0)
        return;
    const auto& path = products.getReference (index).filePath;
    if (path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile())
        juce::File (path).deleteFile();
    products.remove (index);
    if (bNotify)
        sendActionMessage ("catalog_ready");
}
