/*
 * Gives dialog tests a catalog that reads and writes under a new folder for each test, and a
 * visible native window. SetUp points the environment at that folder before it creates the
 * catalog, and TearDown takes the window off the desktop before it releases the catalog. The
 * helpers add a product, read one back by id and locate a settings file.
 */
#pragma once

#include "web/catalog/Catalog.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

// A catalog in a fresh application-data folder of its own, and a desktop
// window that dialogs are shown over.
class DialogWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Picks a name not yet in use, so files from an earlier test cannot affect this one.
        root = TestSupport::GetTestRoot().getChildFile ("librarybrowser").getNonexistentChildFile ("case", "");
        root.getChildFile ("config").createDirectory();
        root.getChildFile ("common").createDirectory();
        ::setenv ("XDG_CONFIG_HOME", root.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
        ::setenv ("TRELLANE_COMMON_DATA", root.getChildFile ("common").getFullPathName().toRawUTF8(), 1);
        catalog = std::make_unique<Catalog>();
        catalog->InitFolders ("Ombrix Trellane");
        window.setSize (900, 600);
        window.setOpaque (true);
        window.addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        window.setVisible (true);
    }

    void TearDown() override
    {
        window.removeFromDesktop();
        catalog.reset();
        ::unsetenv ("TRELLANE_COMMON_DATA");
    }

    // A product listed by the web service, then given its category and terms.
    CatalogProduct AddListedProduct (const juce::String& id, const juce::String& category, const juce::String& tags)
    {
        // The listing carries just the id; the other fields are set on the copy found by that id
        // and written back with UpdateProduct.
        juce::DynamicObject::Ptr entry = new juce::DynamicObject();
        entry->setProperty ("id", id);
        catalog->ParseLibraryJSON (juce::var (entry.get()), nullptr);
        CatalogProduct product;
        catalog->FindProductByID (id, product);
        product.name = "Product " + id;
        product.productType = "modules";
        product.category = category;
        product.metaTags = tags;
        catalog->UpdateProduct (product, false);
        return product;
    }

    CatalogProduct Stored (const juce::String& id)
    {
        CatalogProduct product;
        catalog->FindProductByID (id, product);
        return product;
    }

    juce::File SettingsFile (const char* name) const
    {
        return root.getChildFile ("config").getChildFile ("Ombrix Trellane").getChildFile ("Settings").getChildFile (name);
    }

    struct Window : public juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff404040)); }
    };

    // Declared first, so JUCE starts before the window is built and shuts down after it is
    // destroyed.
    juce::ScopedJuceInitialiser_GUI framework;
    juce::File root;
    std::unique_ptr<Catalog> catalog;
    Window window;
};
