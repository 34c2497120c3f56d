// The test client's module menus from a catalog, and the designer's command
// that clears what test runs left behind.

#include "app/shell/ShellTestSupport.h"
#include "platform/TranslationTable.h"

namespace
{
// Products is public and GetProducts hands out a copy of its current content, so a test can assign
// a new list between two builds and the next build sees it.
struct TFakeCatalog : public CModuleCatalogSource
{
    juce::StringArray GetCategoryNames() override { return { "Effect", "Filters" }; }
    std::vector<TCatalogModule> GetProducts() override { return products; }
    std::vector<TCatalogModule> products;
};

// The name doubles as the product ID. The product type stays at its default, which the builds here
// accept; a test that wants another type sets it on the result.
TCatalogModule MakeProduct (const juce::String& name, const juce::String& category, const juce::File& file,
                            bool inDevelopment = false, bool inBeta = false)
{
    TCatalogModule module;
    module.product.productID = name;
    module.product.name = name;
    module.product.category = category;
    module.product.filePath = file.getFullPathName();
    module.inDevelopment = inDevelopment;
    module.inBeta = inBeta;
    return module;
}

// The names keep the order of the category's list, so comparing them checks the sorting as well as
// the content.
juce::StringArray NamesIn (const TProductCategory& category)
{
    juce::StringArray names;
    for (auto& p : category.products)
        names.add (p.name);
    return names;
}
} // namespace

TEST (ModuleCategories, TheCatalogsModulesFillTheTwentyTwoEntries)
{
    auto folder = ShellTest::MakeFolder ("modules");
    // Writes a real file, because a module whose file is missing is left out of the menus.
    auto file = [&] (const char* name)
    {
        auto f = folder.getChildFile (juce::String (name) + ".module");
        f.replaceWithText ("x");
        return f;
    };

    CMainInterface client (CMainInterface::ProcessRole::nonDebugClient);
    auto catalog = std::make_unique<TFakeCatalog>();
    // The plain pointer has to be taken before the move, which empties the unique_ptr. After that
    // the client owns the catalog, so the pointer may be used as long as the client keeps it.
    auto* fake = catalog.get();
    client.SetModuleCatalog (std::move (catalog));

    // An empty catalog: 22 entries, none with a product, with their names.
    client.BuildModuleCategories();
    auto& categories = client.GetModuleCategories();
    // A wrong count ends the test here, since the lines below index entries up to 21.
    ASSERT_EQ (22, categories.size());
    for (auto* c : categories)
        EXPECT_TRUE (c->products.isEmpty());
    // Comparing with Translate instead of fixed text keeps the check independent of the language
    // in use.
    EXPECT_EQ (Translate ("cat:Controller"), categories[0]->displayName);
    EXPECT_EQ (Translate ("cat:inBeta"), categories[21]->displayName);

    // The file exists and the category is one that gets filled, so the product type alone can keep
    // this one out of entry 3.
    auto notModule = MakeProduct ("Preset", "Effect", file ("preset"));
    notModule.product.productType = "presets";
    fake->products = {
        MakeProduct ("zeta", "Effect", file ("z")), MakeProduct ("Alpha", "Effect", file ("a")),
        MakeProduct ("mid", "Effect", file ("m")),
        MakeProduct ("Lowpass", "filters", file ("lp")),                        // category in another case
        MakeProduct ("Both", "Drums", file ("both"), true, true),              // in development and in beta
        MakeProduct ("Gone", "Effect", folder.getChildFile ("gone.module")),   // local file missing
        notModule,
    };
    // Builds again into the same list: the categories reference taken after the first build is
    // read below without being fetched anew.
    client.BuildModuleCategories();
    // The catalog gives zeta, Alpha, mid and the entry lists them by name. Gone, whose file is
    // missing, and Preset, whose type differs, appear nowhere in it.
    EXPECT_EQ (juce::StringArray ({ "Alpha", "mid", "zeta" }), NamesIn (*categories[3]));
    EXPECT_EQ (juce::StringArray ("Lowpass"), NamesIn (*categories[5]));
    // One product can stand in several entries: Both is in its own category's entry 2 and also in
    // 20 and 21 because of its two flags.
    EXPECT_EQ (juce::StringArray ("Both"), NamesIn (*categories[2]));
    EXPECT_EQ (juce::StringArray ("Both"), NamesIn (*categories[20]));
    EXPECT_EQ (juce::StringArray ("Both"), NamesIn (*categories[21]));

    // Menu ids: category × 1000 + index.
    auto* third = ModuleCategories::FindProductForMenuId (categories, 3002);
    ASSERT_NE (third, nullptr);
    EXPECT_EQ (juce::String ("zeta"), third->name);
    // 3003 is the first index past the three modules and 3999 the last id of the same category.
    // 22000 would need a category 22, which this catalog doesn't create. Such ids give null
    // instead of reading past a list.
    for (int id : { 3999, 3003, -1, 22000, 999999 })
        EXPECT_EQ (nullptr, ModuleCategories::FindProductForMenuId (categories, id)) << id;
}

TEST (ModuleCategories, AThousandProductsAtMostPerEntrySoMenuIdsStayApart)
{
    auto folder = ShellTest::MakeFolder ("many");
    // One file serves all the products: the build wants the path to exist and doesn't merge
    // products that share it.
    auto file = folder.getChildFile ("one.module");
    file.replaceWithText ("x");
    std::vector<TCatalogModule> products;
    // Padding to four digits makes the order by name equal the order by number, so it is known
    // which products fall past the limit.
    for (int i = 0; i < 1003; ++i)
        products.push_back (MakeProduct ("fx" + juce::String (i).paddedLeft ('0', 4), "Effect", file));

    juce::OwnedArray<TProductCategory> categories;
    juce::StringArray leftOut;
    ModuleCategories::Build (products, categories, leftOut);
    // Indexes 0 to 999 give the ids 3000 to 3999. One more product would get 4000, the first id of
    // category 4.
    EXPECT_EQ (1000, categories[3]->products.size());
    EXPECT_EQ (3, leftOut.size());
    // The cut is made at the end of the sorted list, and the last name comes first among those
    // left out. The three are fx1000, fx1001 and fx1002.
    EXPECT_TRUE (leftOut[0].endsWith ("fx1002"));
    // The id after the last listed one is the next category's first.
    EXPECT_EQ (nullptr, ModuleCategories::FindProductForMenuId (categories, 4000));
}

TEST (ModuleCategories, ClearingTestSettingsAsksFirst)
{
    CMainInterface designer;
    // Gives both states a value and a cable, so a clear that forgot one of the two states would
    // show.
    auto fill = [&]
    {
        for (auto* state : { designer.GetTestModeState(), designer.GetProfilingTestModeState() })
        {
            state->testModuleX = 40;
            state->testModeCables.appendChild (juce::ValueTree ("cable_0"), nullptr);
        }
    };
    fill();
    // Starts from an unmodified project, so a set flag at the end can come from the clearing
    // alone.
    designer.SetProjectModified (false);

    // The callback gives the user's answer. A no must leave both states and the modified flag as
    // they were.
    designer.askClearTestSettings = [] { return false; };
    designer.ClearTestSettings();
    EXPECT_TRUE (designer.GetTestModeState()->HasContent());
    EXPECT_TRUE (designer.GetProfilingTestModeState()->HasContent());
    EXPECT_FALSE (designer.IsProjectModified());

    designer.askClearTestSettings = [] { return true; };
    designer.ClearTestSettings();
    EXPECT_FALSE (designer.GetTestModeState()->HasContent());
    EXPECT_FALSE (designer.GetProfilingTestModeState()->HasContent());
    // Clearing changes the project, so it has to count as unsaved work.
    EXPECT_TRUE (designer.IsProjectModified());
}

// An installed module of a category that no row names is still offered: its
// category follows the fixed rows, titled as the catalog names it, and the
// menu ids go on from there.
TEST (ModuleCategories, ACategoryNoRowNamesGetsAnEntryOfItsOwn)
{
    auto folder = ShellTest::MakeFolder ("other-categories");
    auto file = [&] (const char* name)
    {
        auto f = folder.getChildFile (juce::String (name) + ".module");
        f.replaceWithText ("x");
        return f;
    };
    // Delays and delays differ in case alone and have to share one entry.
    const std::vector<TCatalogModule> products {
        MakeProduct ("Echo Free", "Delays", file ("echo")), MakeProduct ("Tape", "delays", file ("tape")),
        MakeProduct ("Grain", "Granular", file ("grain")), MakeProduct ("Lowpass", "Filters", file ("lp")),
        MakeProduct ("Missing", "Chorus", folder.getChildFile ("missing.module")),   // not installed
    };
    juce::OwnedArray<TProductCategory> categories;
    juce::StringArray leftOut;
    ModuleCategories::Build (products, categories, leftOut);
    // 22 fixed rows plus Delays and Granular. Chorus adds none, because its one module has no
    // file.
    ASSERT_EQ (24, categories.size());
    EXPECT_EQ (juce::String ("Delays"), categories[22]->displayName);
    EXPECT_EQ (juce::StringArray ({ "Echo Free", "Tape" }), NamesIn (*categories[22]));
    EXPECT_EQ (juce::String ("Granular"), categories[23]->displayName);
    EXPECT_EQ (juce::StringArray ("Lowpass"), NamesIn (*categories[5]));
    // The first added entry has index 22, so its first module gets 22 × 1000 + 0.
    auto* echo = ModuleCategories::FindProductForMenuId (categories, 22000);
    ASSERT_NE (echo, nullptr);
    EXPECT_EQ (juce::String ("Echo Free"), echo->name);
    // A module without a file is dropped without being reported here.
    EXPECT_TRUE (leftOut.isEmpty());
}
