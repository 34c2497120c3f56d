#pragma once

#include "host/engine/SvgDrawableCache.h"
#include "hostmain/HostMainComponent.h"
#include "librarybrowser/OmbLibrary.h"
#include "prefs/OmbrixPrefs.h"
#include "runtime/engine/OmbrixObjects.h"
#include "web/OmbrixWeb.h"
#include "web/SoftwareUpdater.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

// Deletes the process-wide drawable cache that the views' stars and icons
// filled, once no view holds a drawable of it.
inline void ReleaseSvgCache()
{
    if (auto* cache = SvgDrawableCache::GetInstance (false))
    {
        SvgDrawableCache::DeleteAll (cache);
        delete cache;
    }
}

// A host main component that records the messages and questions it is asked
// to show.
class RecordingMainComponent : public HostMainComponent
{
public:
    struct TShown
    {
        juce::String dialogId, title, text;
        int iconKind = 0;
        bool ask = false;
        juce::var data;
    };

    void ShowMessageOrAsk (const juce::String& dialogId, const juce::String& title, const juce::String& text, int iconKind,
                           bool ask, const juce::String& data) override
    {
        shown.push_back ({ dialogId, title, text, iconKind, ask, data });
    }

    SoftwareUpdater* GetSoftwareUpdater() override { return updater; }
    int GetRackZoomPercent() override { return zoomPercent; }

    juce::StringArray ShownIds() const
    {
        juce::StringArray ids;
        for (auto& s : shown)
            ids.add (s.dialogId);
        return ids;
    }

    std::vector<TShown> shown;
    SoftwareUpdater* updater = nullptr;
    int zoomPercent = 100;
};

// The process's web client with an empty catalog, fresh library settings and
// a record whose main component is a recording one; panels made here live in
// that component.
class LibraryFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OmbrixWeb::AddRef();
        catalog = &OmbrixWeb::GetInstance()->GetCatalog();
        catalog->Clear();
        // The user's choices (favourites, custom tags) start empty in every test.
        const juce::File settings (catalog->GetSettingsFolder());
        if (settings.isAChildOf (TestSupport::GetTestRoot()))
            settings.deleteRecursively();
        auto& trees = OmbrixPrefs::GetInstance()->settings.libPrefTrees;
        for (int i = 0; i < trees.size(); ++i)
            trees.set (i, juce::ValueTree (juce::Identifier ("libpref" + juce::String (i))));
        objects.hostInterface = &main;
        main.setSize (900, 700);
    }

    void TearDown() override
    {
        panels.clear();
        catalog->Clear();
        objects.hostInterface = nullptr;
        OmbrixWeb::Release();
        OmbrixPrefs::DeleteInstance();
        ReleaseSvgCache();
    }

    // A product of the user's modules; the caller changes the rest.
    static CatalogProduct Module (const juce::String& id, const juce::String& name, const juce::String& category = "Filters",
                                  const juce::String& maker = "Acme")
    {
        CatalogProduct p;
        p.productID = id;
        p.name = name;
        p.productType = "modules";
        p.category = p.serverCategory = category;
        p.manufacturer = maker;
        p.bOwnedByUser = true;
        p.revisionNumber = 1;
        p.compatibleBuild = 1;
        p.ratings = 4.0f;
        return p;
    }

    static CatalogProduct Cabinet (const juce::String& id, const juce::String& name, const juce::String& category = "Racks")
    {
        auto p = Module (id, name, category, {});
        p.productType = "cabinets";
        p.localProduct = true;
        return p;
    }

    // Into the catalog through the listing's merge, so that its name lists
    // hold the category and the maker.
    void Add (const CatalogProduct& product)
    {
        juce::DynamicObject::Ptr object = new juce::DynamicObject();
        object->setProperty ("id", product.productID);
        object->setProperty ("type", product.productType);
        if (! product.localProduct)
            object->setProperty ("category", product.category);
        object->setProperty ("manufacturer_name", product.manufacturer);
        catalog->ParseProductJSON (juce::var (object.get()));
        catalog->UpdateProduct (product, false);
    }

    OmbLibrary& MakePanel (int tab, int viewType, int filterType, int sortType = 0, int width = 420, int height = 600)
    {
        panels.push_back (std::make_unique<OmbLibrary> (&objects, tab));
        auto& panel = *panels.back();
        main.addAndMakeVisible (panel);
        panel.setBounds (0, 0, width, height);
        panel.SetViewType (viewType);
        panel.SetFilterType (filterType);
        panel.SetSortType (sortType, false);
        panel.RefreshLibrary (false);
        return panel;
    }

    static juce::StringArray IdsOf (const juce::Array<CatalogProduct>& products)
    {
        juce::StringArray ids;
        for (auto& p : products)
            ids.add (p.productID);
        return ids;
    }

    // Keys of the categories that have a panel in the stack, in stack order.
    static juce::StringArray PanelKeys (OmbLibrary& panel)
    {
        juce::StringArray keys;
        for (auto& key : panel.GetCategoryKeys())
        {
            const auto category = panel.GetCategory (key);
            juce::Component* view = category.iconView != nullptr ? (juce::Component*) category.iconView.get()
                                                                 : (juce::Component*) category.table.get();
            if (view != nullptr && panel.IndexOfPanel (view) >= 0)
                keys.add (key);
        }
        return keys;
    }

    // Lets the framework deliver what is queued (async updates, messages).
    static void Settle()
    {
        bool done = false;
        juce::MessageManager::callAsync ([&] { done = true; });
        TestSupport::PumpUntil ([&] { return done; });
    }

    juce::ScopedJuceInitialiser_GUI framework;
    LogCapture log;
    RecordingMainComponent main;
    OmbrixObjects objects;
    Catalog* catalog = nullptr;
    std::vector<std::unique_ptr<OmbLibrary>> panels;
};
