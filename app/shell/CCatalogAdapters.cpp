#include "app/shell/CCatalogAdapters.h"
#include "web/catalog/Catalog.h"

TRackProduct CCatalogRackAdapter::ToRackProduct (const CatalogProduct& p)
{
    TRackProduct product;
    product.productID = p.productID;
    product.name = p.name;
    product.fullyQualifiedPackage = p.fullyQualifiedPackage;
    product.filePath = p.filePath;
    product.productType = p.productType;
    product.revision = p.revisionNumber;
    product.placeholderID = p.placeholder_id;
    product.manufacturer = p.manufacturer;
    product.category = p.category;
    product.favourite = p.bIsFavorite;
    product.localProduct = p.localProduct;
    product.packageName = p.modulePackageName;
    product.manufacturerID = p.manufacturerID != 0 ? juce::String (p.manufacturerID) : juce::String();
    product.helpURL = p.help_url;
    product.url = p.url;
    return product;
}

bool CCatalogRackAdapter::FindProductByFullyQualifiedPackage (const juce::String& package, TRackProduct& product) const
{
    CatalogProduct found;
    if (package.isEmpty() || catalog.FindProductByFullyQualifiedPackage (package, found) < 0)
        return false;
    product = ToRackProduct (found);
    return true;
}

bool CCatalogRackAdapter::FindProductByID (const juce::String& productID, TRackProduct& product) const
{
    CatalogProduct found;
    if (productID.isEmpty() || catalog.FindProductByID (productID, found) < 0)
        return false;
    product = ToRackProduct (found);
    return true;
}

void CCatalogRackAdapter::ListProducts (juce::Array<TRackProduct>& products) const
{
    juce::Array<CatalogProduct> all;
    catalog.GetProducts (all, nullptr);
    products.clearQuick();
    products.ensureStorageAllocated (all.size());
    for (auto& product : all)
        products.add (ToRackProduct (product));
}

juce::StringArray CCatalogModuleSource::GetCategoryNames()
{
    return catalog.GetCategories();
}

std::vector<TCatalogModule> CCatalogModuleSource::GetProducts()
{
    juce::Array<CatalogProduct> all;
    catalog.GetProducts (all, nullptr);
    std::vector<TCatalogModule> modules;
    modules.reserve ((size_t) all.size());
    for (auto& product : all)
        modules.push_back ({ CCatalogRackAdapter::ToRackProduct (product), product.bIsUnderDevelopment, product.bIsInBeta });
    return modules;
}
