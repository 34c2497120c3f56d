#pragma once

#include "web/catalog/Catalog.h"

// A catalog picture by its image id: the file in the catalog's Images folder
// (the id and ".png"), decoded once through the framework's image cache.
// False for an empty id or a file that is missing or does not decode. The
// download queue fetches missing pictures and announces each with
// "downloaded_image_" and the id.
namespace CatalogImageLookup
{
    bool Load (Catalog& catalog, const juce::String& imageId, juce::Image& image);
}
