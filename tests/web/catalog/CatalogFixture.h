#pragma once

#include "web/catalog/Catalog.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

// A catalog of the designer's family in a fresh application-data folder and
// a fresh product data root of its own, with the log captured and the
// catalog's announcements recorded.
class CatalogFixture : public ::testing::Test,
                       public juce::ActionListener
{
protected:
    void SetUp() override
    {
        root = TestSupport::GetTestRoot().getChildFile ("catalog").getNonexistentChildFile ("case", "");
        userData = root.getChildFile ("config");
        commonData = root.getChildFile ("common");
        userData.createDirectory();
        commonData.createDirectory();
        ::setenv ("XDG_CONFIG_HOME", userData.getFullPathName().toRawUTF8(), 1);
        ::setenv ("TRELLANE_COMMON_DATA", commonData.getFullPathName().toRawUTF8(), 1);
        catalog = std::make_unique<Catalog>();
        catalog->InitFolders ("Ombrix Trellane");
        catalog->addActionListener (this);
    }

    void TearDown() override
    {
        catalog->removeActionListener (this);
        catalog.reset();
        ::unsetenv ("TRELLANE_COMMON_DATA");
    }

    void actionListenerCallback (const juce::String& message) override { messages.add (message); }

    // Delivers the catalog's queued announcements.
    void Deliver()
    {
        const auto marker = "fixture-marker-" + juce::String (++markers);
        catalog->sendActionMessage (marker);
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return messages.contains (marker); }));
        messages.removeString (marker);
    }

    int CountMessages (const juce::String& message) const
    {
        int count = 0;
        for (auto& m : messages)
            count += m == message ? 1 : 0;
        return count;
    }

    juce::File UserFamilyFolder() const { return userData.getChildFile ("Ombrix Trellane"); }
    juce::File UserCacheFile() const { return UserFamilyFolder().getChildFile ("Cache").getChildFile ("OmbrixCatalog.db"); }
    juce::File SettingsFile (const char* name) const { return UserFamilyFolder().getChildFile ("Settings").getChildFile (name); }
    juce::File MachineLoginFile() const { return commonData.getChildFile ("ZorvikAudio/Shared/init.data"); }

    // A product with the id, name and type; others as the record's defaults.
    static CatalogProduct Product (const juce::String& id, const juce::String& name = {},
                                   const juce::String& type = "modules")
    {
        CatalogProduct p;
        p.productID = id;
        p.name = name.isEmpty() ? "Product " + id : name;
        p.productType = type;
        return p;
    }

    // The binary search of the catalog order over products as listed: the
    // index of a product whose id compares equal, or -1.
    static int OrderedSearch (const juce::Array<CatalogProduct>& list, const juce::String& id)
    {
        int start = 0, end = list.size();
        for (;;)
        {
            if (start >= end)
                return -1;
            if (CompareCatalogOrder (id, list.getReference (start).productID) == 0)
                return start;
            const auto mid = (start + end) / 2;
            if (mid == start)
                return -1;
            if (CompareCatalogOrder (id, list.getReference (mid).productID) >= 0)
                start = mid;
            else
                end = mid;
        }
    }

    // Puts products into the catalog through the product listing's merge.
    void AddProducts (std::initializer_list<CatalogProduct> list)
    {
        for (auto& product : list)
        {
            juce::DynamicObject::Ptr object = new juce::DynamicObject();
            object->setProperty ("id", product.productID);
            catalog->ParseProductJSON (juce::var (object.get()));
            catalog->UpdateProduct (product, false);
        }
    }

    static juce::var Json (const juce::String& text)
    {
        juce::var value;
        EXPECT_TRUE (juce::JSON::parse (text, value).wasOk()) << text;
        return value;
    }

    juce::ScopedJuceInitialiser_GUI framework;
    LogCapture log;
    juce::File root, userData, commonData;
    std::unique_ptr<Catalog> catalog;
    juce::StringArray messages;
    int markers = 0;
};
