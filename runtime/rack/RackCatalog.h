#pragma once

#include "platform/JuceIncludes.h"

// One module product of the catalog, as the rack needs it to make a module.
struct TRackProduct
{
    juce::String productID;
    juce::String name;
    // The module's Java class with its package ("com.maker.Oscillator").
    juce::String fullyQualifiedPackage;
    // The ".module" file the product is loaded from.
    juce::String filePath;
    juce::String productType { "modules" };
    // The build the product file carries (0 when unknown).
    int revision = 0;
    // The picture a placeholder of the module shows (empty: none).
    juce::String placeholderID;
    juce::String manufacturer;
    juce::String category;
    bool favourite = false;
    bool localProduct = false;
    // The module's Java package ("com.maker"), and the id of its maker's
    // account (empty when unknown).
    juce::String packageName;
    juce::String manufacturerID;
    // The product's help page and its page on the maker's site (either may
    // be empty).
    juce::String helpURL;
    juce::String url;
};

// The product catalog as the rack sees it. The rack asks it which file makes
// a module class; until the program has a catalog of its own the rack keeps
// one that knows no product. Message thread.
class RackCatalog
{
public:
    virtual ~RackCatalog() = default;

    // False when the catalog has no product for the class.
    virtual bool FindProductByFullyQualifiedPackage (const juce::String& package, TRackProduct& product) const = 0;
    virtual bool FindProductByID (const juce::String& productID, TRackProduct& product) const = 0;

    // The product's picture of that id; false when it is not on disk yet
    // (a download of it is then queued when asked for).
    virtual bool GetImage (const TRackProduct& product, const juce::String& imageID, juce::Image& image,
                           bool queueDownload)
    {
        juce::ignoreUnused (product, imageID, image, queueDownload);
        return false;
    }
    virtual bool IsProductDownloading (const juce::String& productID) { juce::ignoreUnused (productID); return false; }
    virtual int GetDownloadPercent (const juce::String& productID) { juce::ignoreUnused (productID); return 0; }
    // Where the web client announces finished downloads ("downloaded_image_"
    // and "downloaded_file_" followed by an id); null without one.
    virtual juce::ActionBroadcaster* GetDownloadBroadcaster() { return nullptr; }
    // A placeholder stands in the rack for a product that is not installed
    // here: while the user is logged in, the web client is asked to prepare
    // that product's module and the catalog checks its downloads. Nothing
    // without a web client.
    virtual void PrepareMissingProduct (const juce::String& productID) { juce::ignoreUnused (productID); }

    // Local products (saved cabinets): written under the name, made a legal
    // file name, with the extension; the new product's id, or empty when
    // nothing could be written (an older file of the name then stays).
    virtual juce::String SaveLocalProduct (const juce::String& productType, const juce::String& name,
                                           const juce::String& category, const juce::MemoryBlock& data,
                                           const juce::Image& image, const juce::String& extension)
    {
        juce::ignoreUnused (productType, name, category, data, image, extension);
        return {};
    }
    // The "data" bytes of a local product file; false for anything else.
    virtual bool ReadLocalProductFile (const juce::File& file, juce::MemoryBlock& data);
    // Whether a local product of the type is already saved under the name.
    virtual bool ProductFileExists (const juce::String& productType, const juce::String& name,
                                    const juce::String& extension)
    {
        juce::ignoreUnused (productType, name, extension);
        return false;
    }

    // Every product, in catalog order.
    virtual void ListProducts (juce::Array<TRackProduct>& products) const { products.clear(); }
    // The distinct categories of the products that are not local, in catalog
    // order, without "Bundles" and empty ones.
    juce::StringArray BuildCategoryList() const
    {
        juce::Array<TRackProduct> all;
        ListProducts (all);
        juce::StringArray categories;
        for (auto& product : all)
            if (! product.localProduct && product.category.isNotEmpty() && product.category != "Bundles")
                categories.addIfNotAlreadyThere (product.category);
        return categories;
    }
};

// The local product file format and its safe writing, shared by catalogs.
namespace RackLocalProducts
{
    // The "localProduct" tree written beside the target and moved over it, so
    // that a failed write keeps the older file; false (and a log line) then.
    bool WriteLocalProductFile (const juce::File& target, const juce::String& productType, const juce::String& name,
                                const juce::String& category, const juce::MemoryBlock& data, const juce::Image& image);
    bool ReadLocalProductFile (const juce::File& file, juce::MemoryBlock& data);
}

inline bool RackCatalog::ReadLocalProductFile (const juce::File& file, juce::MemoryBlock& data)
{
    return RackLocalProducts::ReadLocalProductFile (file, data);
}

// A catalog held as a table: what the rack knows before a real catalog is
// given to it (nothing), and a way to name a few products.
class TableRackCatalog : public RackCatalog
{
public:
    // Replaces a product of the same id.
    void AddProduct (const TRackProduct& product)
    {
        RemoveProduct (product.productID);
        products.add (product);
    }

    void RemoveProduct (const juce::String& productID)
    {
        for (int i = products.size(); --i >= 0;)
            if (products.getReference (i).productID == productID)
                products.remove (i);
    }

    bool FindProductByFullyQualifiedPackage (const juce::String& package, TRackProduct& product) const override
    {
        return FindWhere ([&] (const TRackProduct& entry) { return entry.fullyQualifiedPackage == package; }, product);
    }

    bool FindProductByID (const juce::String& productID, TRackProduct& product) const override
    {
        return FindWhere ([&] (const TRackProduct& entry) { return entry.productID == productID; }, product);
    }

    // Writes into the local folder and lists the file as a product.
    juce::String SaveLocalProduct (const juce::String& productType, const juce::String& name,
                                   const juce::String& category, const juce::MemoryBlock& data,
                                   const juce::Image& image, const juce::String& extension) override
    {
        if (localFolder == juce::File())
            return {};
        const auto file = localFolder.getChildFile (productType)
                              .getChildFile (juce::File::createLegalFileName (name + extension));
        if (! RackLocalProducts::WriteLocalProductFile (file, productType, name, category, data, image))
            return {};
        TRackProduct product;
        product.productID = juce::Uuid().toString();
        product.name = name;
        product.productType = productType;
        product.filePath = file.getFullPathName();
        AddProduct (product);
        return product.productID;
    }

    void ListProducts (juce::Array<TRackProduct>& out) const override { out = products; }

    // Where local products are written; none until set.
    juce::File localFolder;

private:
    template <typename Matches>
    bool FindWhere (Matches matches, TRackProduct& product) const
    {
        for (auto& entry : products)
            if (matches (entry))
            {
                product = entry;
                return true;
            }
        return false;
    }

    juce::Array<TRackProduct> products;
};
