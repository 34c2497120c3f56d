/*
 * Resolves a picture id to a decoded image: the id is checked first, then the file, then the
 * cache, and decoding happens on a cache miss.
 */
#include "web/CatalogImageLookup.h"

bool CatalogImageLookup::Load (Catalog& catalog, const juce::String& imageId, juce::Image& image)
{
    // The id names one file of the folder, never a path.
    if (imageId.isEmpty() || imageId != juce::File::createLegalFileName (imageId) || imageId.containsChar ('/')
        || imageId == "." || imageId == "..")
        return false;
    const auto file = catalog.GetImagesFolder().getChildFile (imageId + ".png");
    if (! file.existsAsFile())
        return false;
    // The cache key comes from the file's path, not from its contents.
    const auto hash = file.hashCode64();
    auto loaded = juce::ImageCache::getFromHashCode (hash);
    if (! loaded.isValid())
    {
        loaded = juce::ImageFileFormat::loadFrom (file);
        if (! loaded.isValid())
            return false;
        juce::ImageCache::addImageToCache (loaded, hash);
    }
    // The caller's image is written on success alone.
    image = loaded;
    return true;
}
