#pragma once

// What the catalog's fuzz entries share: a catalog of the designer's family
// in folders of a temporary home, made once per process, and the check that
// its product list and lists stayed consistent.

#include "web/catalog/Catalog.h"

#include <cstdio>
#include <cstdlib>

namespace CatalogFuzz
{
    [[noreturn]] inline void Broken (const char* promise)
    {
        std::fprintf (stderr, "catalog broke its promise: %s\n", promise);
        std::abort();
    }

    struct Setup
    {
        Setup()
        {
            auto home = juce::File::createTempFile ("catalog-fuzz");
            home.createDirectory();
            ::setenv ("XDG_CONFIG_HOME", home.getFullPathName().toRawUTF8(), 1);
            ::setenv ("TRELLANE_COMMON_DATA", home.getChildFile ("common").getFullPathName().toRawUTF8(), 1);
            folder = home;
            catalog = std::make_unique<Catalog>();
            catalog->InitFolders ("Ombrix Trellane");
            juce::File (catalog->GetSettingsFolder()).createDirectory();
        }

        ~Setup()
        {
            catalog.reset();
            folder.deleteRecursively();
        }

        // The message manager takes the catalog's announcements; nothing
        // delivers them, they are dropped with it.
        juce::ScopedJuceInitialiser_GUI framework;
        juce::File folder;
        std::unique_ptr<Catalog> catalog;
    };

    inline Setup& Get()
    {
        static Setup setup;
        return setup;
    }

    // Products stay in id order, none without an id, and the name lists hold
    // each name once.
    inline void CheckConsistent (Catalog& catalog)
    {
        juce::Array<CatalogProduct> all;
        catalog.GetProducts (all, nullptr);
        for (int i = 0; i < all.size(); ++i)
        {
            if (i > 0 && CompareCatalogOrder (all.getReference (i - 1).productID, all.getReference (i).productID) > 0)
                Broken ("the product list stays in id order");
            CatalogProduct found;
            if (catalog.FindProductByID (all.getReference (i).productID, found) < 0)
                Broken ("every product is found by its id");
        }
        auto categories = catalog.GetCategories();
        auto distinct = categories;
        distinct.removeDuplicates (false);
        if (distinct.size() != categories.size() || categories.contains ("Bundles") || categories.contains (""))
            Broken ("categories are distinct, not empty and not Bundles");
    }

    inline void WriteBytes (const juce::File& file, const uint8_t* data, size_t size)
    {
        if (! file.replaceWithData (data, size) && size > 0)
            Broken ("the fuzz input could be written");
    }
}
