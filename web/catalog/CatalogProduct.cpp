/*
 * Swaps whole products and derives two of their fields from raw input: a module's slash-separated
 * path and a finite rating.
 */
#include "web/catalog/CatalogProduct.h"

#include <cmath>
#include <utility>

void CatalogProduct::SwapWith (CatalogProduct& other) noexcept
{
    std::swap (*this, other);
}

juce::String CatalogProduct::MakeFullyQualifiedPackage (const juce::String& packageName, const juce::String& className)
{
    return packageName.replaceCharacter ('.', '/') + "/" + className.removeCharacters (" ");
}

float CatalogProduct::RatingFrom (const juce::var& value)
{
    // Tested before the cast, because converting a double beyond the float range is undefined.
    const auto number = (double) value;
    return std::isfinite (number) && std::abs (number) < 1.0e30 ? (float) number : 0.0f;
}
