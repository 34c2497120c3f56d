/*
 * Merges the service's answers into the catalog, page by page. Product pages describe what is
 * listed and library pages what the user owns; each element is laid over the stored record of its
 * id, and the ids seen are gathered in serverProductIDs and ownedProductIDs. Only when the last
 * page of both lists has arrived does the final step use those sets to withdraw ownership and
 * remove products, then reapply the user's choices, write the catalog and announce it. The catalog
 * lock is held throughout a page.
 */
#include "web/catalog/Catalog.h"
#include "services/TimeStampLogger.h"

#include <cmath>
#include <set>

namespace
{
    // Ids are short numbers; a longer one is no id the catalog can order
    // (natural comparison of huge digit runs costs far more than its length).
    constexpr int maximumIDLength = 256;

    // The element's id, or empty (with a log line) when it is too long to be one.
    juce::String IdOf (const juce::var& object)
    {
        // Read as text, so a numeric id 42 and the string "42" name the same product.
        auto id = object.getProperty ("id", {}).toString();
        if (id.length() > maximumIDLength)
        {
            LogLine ("Catalog: an element whose id has " + juce::String (id.length()) + " characters is skipped");
            return {};
        }
        return id;
    }

    // Tells a missing key from an empty value, which TextOf cannot. Callers use it where absence
    // means a fallback key or keeping the stored value.
    bool HasKey (const juce::var& object, const char* key)
    {
        auto* dynamic = object.getDynamicObject();
        return dynamic != nullptr && dynamic->hasProperty (key);
    }

    juce::String TextOf (const juce::var& object, const char* key) { return object.getProperty (key, {}).toString(); }

    // Numbers past the 32-bit range, and texts that are none, read as 0.
    int IntOf (const juce::var& value)
    {
        // Decimals are cut off ("12.7" gives 12). The range is checked before the cast because an
        // out-of-range double to int conversion is undefined; 3000000000 gives 0.
        const auto number = value.isString() ? value.toString().trim().getDoubleValue() : (double) value;
        if (! std::isfinite (number) || number < (double) std::numeric_limits<int>::min()
            || number > (double) std::numeric_limits<int>::max())
            return 0;
        return (int) number;
    }

    // A price text ("$9.99", "29", "Free") in cents, to the nearest cent.
    int PriceInCents (const juce::String& price)
    {
        // "$19.99" becomes 19.99 * 100, which in binary lies just under 1999, so the result is
        // rounded: a plain cast would give 1998. "Free" has no leading number and gives 0.
        const auto number = price.replaceCharacter ('$', ' ').trimStart().getDoubleValue() * 100.0;
        if (! std::isfinite (number) || std::abs (number) > (double) std::numeric_limits<int>::max())
            return 0;
        return (int) std::lround (number);
    }

    // "2021-03-04 10:20:30" (a blank or "T" between date and time, "Z" or an
    // offset, none meaning UTC; a bare date meaning midnight UTC); time 0
    // when the text is no date.
    juce::Time PurchaseTime (const juce::String& text)
    {
        // "2021-03-04 10:20:30" becomes "2021-03-04T10:20:30", the form the ISO reader takes. A
        // bare date has exactly 10 characters, the shortest text let through.
        const auto iso = text.trim().replaceCharacter (' ', 'T');
        if (iso.length() < 10 || ! juce::CharacterFunctions::isDigit (iso[0]))
            return {};
        return juce::Time::fromISO8601 (iso);
    }
}

void Catalog::UpdateCatalog (juce::var page, int updateMode, bool bLastPage)
{
    LogLine ("Catalog::UpdateCatalog() - Enter for updateMode: " + juce::String (updateMode));
    // The lock is re-entrant, so the parse methods can take it again. Holding it here keeps other
    // threads that take it from seeing half a page.
    const juce::ScopedLock sl (lock);

    const auto timestamp = TextOf (page, "timestamp");
    const auto data = page.getProperty ("data", {});
    // Leaves before the last-page handling, so a page without a list cannot mark its side complete
    // and have products removed for being absent from it.
    if (! data.isArray())
    {
        LogLine ("Could not get data from catalog!");
        return;
    }

    int count = 0;
    for (auto& element : *data.getArray())
    {
        if (! element.isObject())
            continue;
        juce::String id;
        if (updateMode == 1)
        {
            id = ParseLibraryJSON (element, &ownedProductIDs);
        }
        else
        {
            id = ParseProductJSON (element);
            // Remembered across pages: the final step keeps an unowned product only if its id is
            // in this set or it is local or awaiting approval.
            if (id.isNotEmpty())
                serverProductIDs.insert (id);
        }
        if (id.isNotEmpty())
            ++count;
    }

    categories.sortNatural();
    LogLine ((updateMode == 0 ? "Update Catalog - not owned. Count = " : "Update Catalog - owned products. Count = ")
             + juce::String (count));

    if (bLastPage)
    {
        if (updateMode == 0)
            bCatalogComplete = true;
        else
            bLibraryComplete = true;
        // Either list may finish first; the last page that completes the pair triggers the final
        // step. An empty catalog is not processed or written.
        if (bCatalogComplete && bLibraryComplete && ! products.isEmpty())
            RunFinalStep (timestamp);
    }
    LogLine ("Catalog::UpdateCatalog() - Exit ");
}

// Expects the caller to hold the lock and both id sets to be complete; with a partial set, owned
// or listed products would be stripped or removed. Ownership is settled first because the removal
// below reads it.
void Catalog::RunFinalStep (const juce::String& timestamp)
{
    for (int i = products.size(); --i >= 0;)
    {
        auto& product = products.getReference (i);
        // Local products are exempt in both loops, as their standing does not depend on the
        // service's lists.
        if (! product.localProduct && ownedProductIDs.count (product.productID) == 0)
        {
            product.bOwnedByUser = false;
            product.bIsUnderDevelopment = false;
            product.bIsInBeta = false;
            product.bNeedsApproval = false;
        }
    }

    for (int i = products.size(); --i >= 0;)
    {
        const auto& product = products.getReference (i);
        // A product 42 found in neither set lost its ownership above and is removed here, while
        // one found only in the library stays. Running backwards keeps the remaining indices
        // valid.
        if (! product.localProduct && ! product.bOwnedByUser && ! product.bNeedsApproval
            && serverProductIDs.count (product.productID) == 0)
        {
            LogLine ("Removing dev item from catalog :  " + product.name + " product ID: " + product.productID);
            products.remove (i);
        }
    }

    // A page without a timestamp leaves the previous date in place.
    if (timestamp.isNotEmpty())
        catalogUpdateDate = timestamp;
    // Both look up products by package and take the first match, so they run after the removals.
    // They come before the write so that the stored catalog includes them, and the message goes
    // last so that listeners meet the finished state.
    ApplyFavorites();
    ApplyCustomTags();
    WriteCatalog();
    sendActionMessage ("catalog_ready");
}

// Starts from the stored record when there is one, so that what a product page does not carry,
// such as ownership or the favorite mark, survives. Returns the id, or an empty text when the
// element is skipped.
juce::String Catalog::ParseProductJSON (const juce::var& object)
{
    auto id = IdOf (object);
    if (id.isEmpty())
        return id;

    const juce::ScopedLock sl (lock);
    CatalogProduct p;
    const auto index = FindProductByID (id, p);
    p.productID = id;
    p.name = TextOf (object, "name");
    p.description = TextOf (object, "description");
    p.productType = TextOf (object, "type");

    // The presence of the key decides, not its content: an empty msrp_price still wins over
    // marketing_price. The base price follows the same rule.
    p.marketing_price = TextOf (object, HasKey (object, "msrp_price") ? "msrp_price" : "marketing_price");
    p.base_price = TextOf (object, HasKey (object, "regular_price") ? "regular_price" : "base_price");
    if (p.localizedDisplayPrice.isEmpty())
    {
        p.localizedDisplayPrice = p.base_price;
        p.priceInUSCents = PriceInCents (p.base_price);
    }

    if (HasKey (object, "category"))
        p.category = TextOf (object, "category");
    if (p.category.isEmpty() && p.productType == "bundles")
        p.category = "Bundles";
    // The service's category is saved before the user's replaces it: with "Delay" from the service
    // and "Echoes" from the user, serverCategory is "Delay" and category "Echoes".
    p.serverCategory = p.category;
    if (p.customCategory.isNotEmpty())
        p.category = p.customCategory;

    p.url = TextOf (object, "url");
    p.revisionNumberOnServer = IntOf (object.getProperty ("current_build", {}));
    p.ratings = CatalogProduct::RatingFrom (object.getProperty ("avg_rating", {}));

    // Reset first because the settings may be absent or lack these keys, and old values would
    // otherwise linger. help_url is not reset: it keeps its stored value until a new one arrives.
    p.keywords.clear();
    p.not_sold_individually = false;
    p.release_build = {};
    p.bHideProduct = false;
    p.downloadURL = TextOf (object, "download_url");

    const auto settings = object.getProperty ("settings", {});
    if (settings.isObject())
    {
        if (HasKey (settings, "not_sold_individually"))
            p.not_sold_individually = (bool) settings.getProperty ("not_sold_individually", {});
        if (HasKey (settings, "hide_in_store"))
            p.bHideProduct = (bool) settings.getProperty ("hide_in_store", {});
        if (HasKey (settings, "release_build"))
            p.release_build = TextOf (settings, "release_build");
        if (HasKey (settings, "help_url"))
            p.help_url = TextOf (settings, "help_url");
        const auto keywords = TextOf (settings, "keywords");
        if (keywords.isNotEmpty())
            p.keywords = SplitCatalogList (keywords);
    }

    p.modulePackageName = TextOf (object, "package_name");
    p.imageID = object.getProperty ("icon_id", "0").toString();
    p.placeholder_id = object.getProperty ("placeholder_id", "0").toString();
    p.manufacturer = TextOf (object, "manufacturer_name");
    p.manufacturerID = IntOf (object.getProperty ("manufacturer_id", {}));

    p.sounds.clear();
    const auto sounds = object.getProperty ("sounds", {});
    if (sounds.isArray())
        for (auto& sound : *sounds.getArray())
            p.sounds.add (sound.toString());

    if (p.productType != "modules")
    {
        // The stored list is replaced only by a non-empty one. Repeated ids keep their first
        // place: 7, 9, 7 becomes 7, 9.
        const auto related = object.getProperty ("products", {});
        if (related.isArray() && related.size() > 0)
        {
            p.relatedProducts.clear();
            std::set<juce::String> seen;
            for (auto& item : *related.getArray())
            {
                const auto relatedID = item.toString();
                if (relatedID.isNotEmpty() && seen.insert (relatedID).second)
                    p.relatedProducts.add (relatedID);
            }
        }
    }
    else
    {
        const auto className = TextOf (object, "class_name");
        // Without a package name the stored path is left alone; "com.maker.mods" with "Dual
        // Filter" gives "com/maker/mods/DualFilter".
        if (p.modulePackageName.isEmpty())
            LogLine ("Product " + p.name + " missing package name!");
        else
            p.fullyQualifiedPackage = CatalogProduct::MakeFullyQualifiedPackage (p.modulePackageName, className);
    }

    // The index is still valid because the lock has been held since the lookup and `products` has
    // not changed in between.
    if (index >= 0)
        products.set (index, p);
    else
        InsertSorted (p);
    AddToNameLists (p);
    return id;
}

// Marks one product as owned and records its build, date and status. A product not yet in the
// catalog is inserted with little more than its id, and a product page fills in the rest, so the
// two lists may arrive in either order.
juce::String Catalog::ParseLibraryJSON (const juce::var& entry, std::set<juce::String>* ownedIDs)
{
    auto id = IdOf (entry);
    if (id.isEmpty())
        return id;

    const juce::ScopedLock sl (lock);
    CatalogProduct p;
    const auto index = FindProductByID (id, p);
    p.productID = id;
    // Read before the flag is set below, as it decides whether the product is new to the user.
    const bool wasOwned = p.bOwnedByUser;

    p.compatibleBuild = HasKey (entry, "compatible_build") ? IntOf (entry.getProperty ("compatible_build", {})) : -1;
    if (p.compatibleBuild <= 0)
        p.revisionNumber = 0;
    if (HasKey (entry, "purchase_date"))
        p.acquiredDate = PurchaseTime (TextOf (entry, "purchase_date"));

    const auto status = TextOf (entry, "status");
    const bool development = status == "in_development", beta = status == "in_beta", testing = status == "testing";
    // All three are assigned from one status, so at most one is true and any other status clears
    // them.
    p.bIsUnderDevelopment = development;
    p.bIsInBeta = beta;
    p.bNeedsApproval = testing;
    if (development || beta || testing)
        p.editURL = TextOf (entry, "edit_url");

    // An owned product with build 12 installed and 14 offered is marked new; with 12 and 12 the
    // mark stays as it was, since nothing here clears it.
    if (! wasOwned || p.revisionNumber != p.compatibleBuild)
        p.isNewProduct = true;
    p.bOwnedByUser = true;
    if (ownedIDs != nullptr)
        ownedIDs->insert (id);

    if (index >= 0)
        products.set (index, p);
    else
        InsertSorted (p);
    return id;
}
