// Runs one of the catalog's fuzz entries over its seed corpus and damaged
// forms of every seed (CATALOG_FUZZ_KIND: page, cache, favourites, tags).
//
//   <program> <corpus folder>
//   <program> --write-seeds <corpus folder>   (remakes the seeds)

#include "CatalogFuzzSupport.h"
#include "FuzzDriver.h"
#include "web/catalog/CatalogPageText.h"
#include "web/catalog/ModulePropertiesStore.h"
#if CATALOG_FUZZ_KIND == 1
#include "JsonFuzzSeeds.h"
#endif
#if CATALOG_FUZZ_KIND == 5
#include "support/TestZip.h"
#include "ZipFuzzSeeds.h"
#endif

namespace
{
    // The bytes of the text without a terminator; zeroByte appends one, so a seed can also cover a
    // file that ends in a zero. The cache kind (2) makes its seeds without this function, hence
    // maybe_unused.
    [[maybe_unused]] juce::MemoryBlock Text (const juce::String& text, bool zeroByte = false)
    {
        juce::MemoryOutputStream out;
        out.write (text.toRawUTF8(), text.getNumBytesAsUTF8());
        if (zeroByte)
            out.writeByte (0);
        return out.getMemoryBlock();
    }

    // Pages shaped as the service sends them.
    const char* const productPage = R"({"timestamp": "2026-01-01 10:00:00", "meta": {"current_page": 1, "last_page": 3},
 "data": [{"id": 155, "name": "Dual Filter", "type": "modules", "description": "Two filters", "category": "Filters",
  "base_price": "$9.99", "msrp_price": "$19.99", "url": "https://site/p/155", "current_build": 4, "avg_rating": 4.5,
  "download_url": "https://site/d/155", "package_name": "com.maker.mods", "class_name": "Dual Filter",
  "icon_id": "901", "placeholder_id": "902", "manufacturer_name": "Maker", "manufacturer_id": 12, "sounds": ["s1", "s2"],
  "settings": {"keywords": "filter, dual", "help_url": "https://site/help/155", "release_build": "1.0.2",
   "hide_in_store": false, "not_sold_individually": false}},
  {"id": "160", "name": "Starter Bundle", "type": "bundles", "products": ["155", "", "155", "7"]},
  {"id": "", "name": "no id"}]})";
    // Goes with the product page: 155 is a product there, while 7 appears only inside the bundle's
    // product list. The ids come once as a number and once as text.
    const char* const libraryPage = R"({"data": [{"id": 155, "compatible_build": 4, "purchase_date": "2021-03-04 10:20:30",
  "status": "in_development", "edit_url": "https://site/e/155"}, {"id": "7", "status": "testing"}]})";

    FuzzDriver::Seeds MakeSeeds()
    {
        FuzzDriver::Seeds seeds;
        // Get() must come before anything that touches a settings file: its set-up points the
        // configuration folders at a temporary home, and several kinds below write real files
        // there to obtain their seeds.
        auto& catalog = *CatalogFuzz::Get().catalog;
        const juce::File settings (catalog.GetSettingsFolder());
#if CATALOG_FUZZ_KIND == 1
        seeds.push_back ({ "products.json", Text (productPage) });
        seeds.push_back ({ "library.json", Text (libraryPage) });
        // Valid JSON whose entries are not what a product should be: bare values, null, an array,
        // an object as id, a fractional id and text where a list of sounds belongs.
        seeds.push_back ({ "odd-types.json", Text (R"({"data": [5, "x", null, [1], {"id": {"a": 1}}, {"id": 1.5, "sounds": "no"}]})") });
        seeds.push_back ({ "data-not-array.json", Text (R"({"data": {"id": 1}})") });
        // The brackets balance, so the nesting depth of 100 is the only unusual thing about this
        // page.
        seeds.push_back ({ "deep.json", Text (juce::String::repeatedString ("[", 100) + juce::String::repeatedString ("]", 100)) });
#elif CATALOG_FUZZ_KIND == 2
        // The seed is whatever the catalog's own writer puts on disk, filled from the two pages
        // above. After a change to that format, the seeds must be remade.
        juce::var products, library;
        CatalogPageText::Parse (juce::String (productPage), products);
        CatalogPageText::Parse (juce::String (libraryPage), library);
        catalog.UpdateCatalog (products, 0, true);
        catalog.UpdateCatalog (library, 1, true);
        catalog.WriteCatalog();
        juce::MemoryBlock written;
        juce::File (catalog.GetCatalogFile (false)).loadFileAsData (written);
        seeds.push_back ({ "catalog.db", written });
        catalog.Clear();
        catalog.WriteCatalog();
        juce::File (catalog.GetCatalogFile (false)).loadFileAsData (written);
        seeds.push_back ({ "empty-catalog.db", written });
#elif CATALOG_FUZZ_KIND == 3
        // Covers three line endings (CR LF, LF and a lone CR), spaces around a name, and a last
        // line that ends in a zero byte instead of a line break.
        seeds.push_back ({ "favorites.txt", Text ("com.maker.mods\r\n  com.b \ncom.x\rlast", true) });
        seeds.push_back ({ "empty-favorites.txt", Text ("", true) });
        juce::ignoreUnused (settings);
#elif CATALOG_FUZZ_KIND == 5
        seeds.push_back ({ "module.zip", TestZip::Make ({ TestZip::File ("Filter.module", "module bytes") }) });
        seeds.push_back ({ "product.zip", TestZip::Make ({ TestZip::File ("a.txt", "a"), TestZip::File ("sub/b.txt", "b") }) });
        // The name of the first entry climbs out of the folder it is unpacked into.
        seeds.push_back ({ "escaping.zip", TestZip::Make ({ TestZip::File ("../up.txt", "x"), { "link", Text ("/"), true, -1 } }) });
        juce::MemoryOutputStream deflated;
        {
            juce::ZipFile::Builder builder;
            // The builder takes ownership of the stream. The stream must keep its own copy (true),
            // because the block from Text is a temporary that is gone before writeToStream reads
            // it. The default juce::Time is a fixed moment, so remaking the seed does not change
            // its entry time.
            builder.addEntry (new juce::MemoryInputStream (Text (juce::String::repeatedString ("abc", 400)), true), 9,
                              "Filter.module", juce::Time());
            builder.writeToStream (deflated, nullptr);
        }
        seeds.push_back ({ "deflated.zip", deflated.getMemoryBlock() });
        juce::ignoreUnused (settings);
#elif CATALOG_FUZZ_KIND == 6
        juce::Image thumbnail (juce::Image::RGB, 2, 2, true);
        catalog.SaveLocalProduct ("cabinets", "Seed", "Mine", Text ("cabinet bytes"), thumbnail, ".cabinet");
        juce::MemoryBlock written;
        juce::File (catalog.GetProductFolder ("cabinets", false)).getChildFile ("Seed.cabinet").loadFileAsData (written);
        seeds.push_back ({ "saved.cabinet", written });
        // Only after the bytes are loaded, since this removes the file they come from. The scan
        // that follows runs over the emptied folder.
        juce::File (catalog.GetProductFolder ("cabinets", false)).deleteRecursively();
        catalog.ScanLocalProducts ("cabinets");
        juce::ignoreUnused (settings);
#elif CATALOG_FUZZ_KIND == 7
        ModulePropertiesStore::Acquire();
        ModulePropertiesStore::GetInstance()->SetModuleProperty ("com/maker/Filter", "mode", "2");
        // The value consists of characters XML must escape or treats specially, so the seed
        // contains entities for damaged forms to break.
        ModulePropertiesStore::GetInstance()->SetModuleProperty ("com/maker/Other", "level", "<&\"'>");
        // Saved before Release, while the instance is still held; the file is read afterwards
        // through a static path that needs no instance.
        ModulePropertiesStore::GetInstance()->Save();
        ModulePropertiesStore::Release();
        juce::MemoryBlock written;
        ModulePropertiesStore::GetModulePropertiesFile().loadFileAsData (written);
        seeds.push_back ({ "module-properties.xml", written });
        // The count says 3, but only the pairs 0 and 2 exist, so a reader that trusts the count
        // meets a missing key at 1.
        seeds.push_back ({ "gap.xml", Text ("<tree propertiesForModulesCount=\"3\" PropModulesKeys0=\"a-k\" PropModulesValues0=\"1\""
                                            " PropModulesKeys2=\"c-k\" PropModulesValues2=\"3\"/>", true) });
        juce::ignoreUnused (settings);
#else
        // The settings fuzz entry fills its catalog with com.a but not with gone.pkg, so this seed
        // holds tags both for a package that is found there and for one that is not.
        for (auto* package : { "com.a", "gone.pkg" })
        {
            juce::DynamicObject::Ptr object = new juce::DynamicObject();
            object->setProperty ("id", catalog.GetNumProducts() + 1);
            object->setProperty ("package_name", package);
            catalog.ParseProductJSON (juce::var (object.get()));
        }
        // The array holds copies: the edits below reach the catalog only through UpdateProduct,
        // which therefore has to run before SaveCustomTags.
        juce::Array<CatalogProduct> all;
        catalog.GetProducts (all, nullptr);
        all.getReference (0).customCategory = "Drums & <Bass>";
        all.getReference (1).metaTags = "warm, bright";
        for (auto& product : all)
            catalog.UpdateProduct (product, false);
        catalog.SaveCustomTags();
        juce::MemoryBlock written;
        settings.getChildFile ("customtags.xml").loadFileAsData (written);
        seeds.push_back ({ "customtags.xml", written });
        // Well-formed XML under another root name, with nested elements and loose text; only the
        // package attribute looks familiar.
        seeds.push_back ({ "foreign.xml", Text ("<anything><x package=\"com.a\"/><y><z/></y>text</anything>", true) });
        catalog.Clear();
#endif
        return seeds;
    }
}

int FuzzMain (int argc, char** argv)
{
    // The extra forms below run only after the whole corpus passed, and not for --write-seeds,
    // which has an argc of 3. Outside a sanitizer, the address-space limit set inside Main still
    // applies to them.
    const int result = FuzzDriver::Main (argc, argv, MakeSeeds);
#if CATALOG_FUZZ_KIND == 1
    // Pages nested deeply and pages with forms from the JSON parser's whole
    // alphabet set into them, which the driver makes itself.
    if (result == 0 && argc == 2)
        return JsonFuzzSeeds::RunHostileForms (argv[1]);
#endif
#if CATALOG_FUZZ_KIND == 5
    // Downloaded archives with bad entry names and lying sizes, which the
    // driver makes itself.
    if (result == 0 && argc == 2)
        return ZipFuzzSeeds::RunHostileForms ({ "Filter%.module", "%", "sub/%/b.txt" }, TestZip::File ("a.txt", "a"));
#endif
    return result;
}
