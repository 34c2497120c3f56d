#pragma once

#include "platform/JuceIncludes.h"

// One product of the local catalog: a module, a preset pack, a bundle, a
// saved cabinet made on this computer or any other type the web service
// lists. A plain value: the catalog hands out copies, and a changed record is
// stored back through a catalog operation. The field names are the cache
// file's keys (editURL is not stored there).
struct CatalogProduct
{
    juce::String productID;
    juce::String name;
    juce::String productType;
    juce::String description;
    juce::String manufacturer;
    int manufacturerID = 0;
    juce::String url;
    juce::String help_url;
    int priceInUSCents = 0;
    juce::String localizedDisplayPrice;
    juce::String marketing_price;
    juce::String base_price;
    float ratings = 5.0f;
    int num_reviews = 0;
    juce::String imageID;
    juce::String placeholder_id;
    juce::StringArray sounds;
    juce::StringArray keywords;
    bool bOwnedByUser = false;
    bool bIsUnderDevelopment = false;
    bool bIsInBeta = false;
    bool bNeedsApproval = false;
    bool bHideProduct = false;
    bool not_sold_individually = false;
    juce::String editURL;
    // The build installed here (0: none), the newest build on the service,
    // and the newest build the service offers this user (0 or less: none).
    int revisionNumber = 0;
    int revisionNumberOnServer = 0;
    int compatibleBuild = 0;
    bool isNewProduct = false;
    juce::Time acquiredDate;
    juce::Time downloadDate;
    juce::String release_build;
    bool bIsFavorite = false;
    juce::String metaTags;
    juce::String customCategory;
    juce::String serverCategory;
    bool localProduct = false;
    // The effective category: customCategory when set, else serverCategory.
    juce::String category;
    juce::String modulePackageName;
    // The package path and class of a module: "com/maker/mods/DualFilter".
    juce::String fullyQualifiedPackage;
    juce::String filePath;
    // For a bundle: the ids of the products it holds, in order.
    juce::StringArray relatedProducts;
    juce::String downloadURL;
    bool is_on_sale = false;
    juce::String sale_name;
    juce::Time sale_end_date;
    bool is_upgrade = false;

    CatalogProduct() = default;
    CatalogProduct (const CatalogProduct&) = default;
    CatalogProduct& operator= (const CatalogProduct&) = default;
    // Texts and lists move (the source's are left empty); numbers, flags and
    // times are copied and stay in the source.
    CatalogProduct (CatalogProduct&&) = default;
    CatalogProduct& operator= (CatalogProduct&&) = default;

    void SwapWith (CatalogProduct& other) noexcept;

    // The package path of a module class: dots of the package become "/",
    // then "/" and the class name without blanks.
    static juce::String MakeFullyQualifiedPackage (const juce::String& packageName, const juce::String& className);

    // A rating from the service or the cache: anything that is no finite
    // float (NaN, infinities, numbers past the float range) reads as 0, so
    // that the rating orders stay consistent.
    static float RatingFrom (const juce::var& value);
};

// One category of products, as the module menus list them.
struct CatalogProductGroup
{
    juce::String categoryName;
    juce::Array<CatalogProduct> products;
};
