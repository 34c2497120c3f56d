/*
 * Copies the fields the rack needs from a catalog product into a new TRackProduct, renaming some
 * and converting one to text.
 */
#include "librarybrowser/CatalogRackProduct.h"

TRackProduct CatalogRackProduct (const CatalogProduct& p)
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
    // A numeric ID of 0 becomes an empty string rather than "0"; 42 becomes "42".
    product.manufacturerID = p.manufacturerID != 0 ? juce::String (p.manufacturerID) : juce::String();
    product.helpURL = p.help_url;
    product.url = p.url;
    return product;
}
