#include "web/catalog/CatalogProduct.h"

#include <utility>

void CatalogProduct::SwapWith (CatalogProduct& other) noexcept
{
    std::swap (*this, other);
}

juce::String CatalogProduct::MakeFullyQualifiedPackage (const juce::String& packageName, const juce::String& className)
{
    return packageName.replaceCharacter ('.', '/') + "/" + className.removeCharacters (" ");
}
