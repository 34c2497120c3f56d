// The catalog's queries over 10,000 products against plain baselines over a
// std::vector of copies of the same records doing the same work, measured in
// the same run:
//
//   catalog_benchmark [rounds]
//
// Measured: GetProducts with a category and an owned filter, SearchProducts
// with two words in name order, SortProductList for three kinds, and 10,000
// look-ups by id. The baselines use the same filter fields, the same
// case-insensitive word match, the same sort keys with std::sort and a
// hash map from the id to the record for the look-ups. Catalog and baseline rounds alternate (the order swaps
// every round). Prints the medians in milliseconds and their ratios, whose
// goal is 1.5 or less each.

#include "BenchmarkTimes.h"
#include "web/catalog/Catalog.h"
#include "platform/ProcessAllocator.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unordered_map>
#include <vector>

namespace
{
using BenchmarkTimes::Median;
using BenchmarkTimes::Now;
using BenchmarkBaselines::PlainMatch;
// MakeProduct draws indices with nextInt (16) here and nextInt (8) for the categories, so those
// bounds must change with the lengths of the two arrays. The filter and search below also rely on
// "Filters", "Space" and "Echo" being in them.
const char* const words[] = { "Analog", "Filter", "Delay", "Space", "Echo", "Drive", "Wave", "Sync", "Poly", "Mono",
                              "Tape", "Spring", "Phase", "Chorus", "Grain", "Noise" };
const char* const categoryNames[] = { "Filters", "Oscillators", "Delays", "Effects", "Sequencers", "Utilities",
                                      "Mixers", "Envelopes" };

// Builds one record from the generator's next draws. The index ends the name, so no two names are
// equal, while ids start at 1: i = 0 gives id "1" and a name ending in "0".
CatalogProduct MakeProduct (juce::Random& random, int i)
{
    CatalogProduct p;
    p.productID = juce::String (i + 1);
    p.name = juce::String (words[random.nextInt (16)]) + " " + words[random.nextInt (16)] + " " + juce::String (i);
    p.productType = "modules";
    p.category = categoryNames[random.nextInt (8)];
    p.manufacturer = "Maker " + juce::String (random.nextInt (60));
    p.keywords = { words[random.nextInt (16)], words[random.nextInt (16)], "module" };
    // Tenths from 0.0 to 5.0: a draw of 37 gives 3.7.
    p.ratings = (float) random.nextInt (51) / 10.0f;
    p.priceInUSCents = random.nextInt (5000);
    p.bOwnedByUser = random.nextBool();
    p.modulePackageName = "com.maker" + juce::String (i);
    p.description = "A module for the benchmark, number " + juce::String (i);
    return p;
}

// One comparison. Both closures do the whole job and return a count; each time list gains one
// entry per round. The closures refer to locals of main, so a Measure must not outlive them.
struct Measure
{
    const char* name;
    std::function<size_t()> catalogSide;
    std::function<size_t()> plainSide;
    std::vector<double> catalogTimes, plainTimes;
};
}

int main (int argc, char** argv)
{
    ProcessAllocator::MergeFreedBlocksAtOnce();
    juce::ScopedJuceInitialiser_GUI framework;
    // Text that is no number reads as 0 and is raised to 1, since Median needs at least one value.
    const int rounds = argc > 1 ? juce::jmax (1, juce::String (argv[1]).getIntValue()) : 9;

    // A catalog of its own in a temporary home, never written to disk.
    const auto home = juce::File::createTempFile ("catalog-benchmark");
    home.createDirectory();
    ::setenv ("XDG_CONFIG_HOME", home.getFullPathName().toRawUTF8(), 1);
    ::setenv ("TRELLANE_COMMON_DATA", home.getChildFile ("common").getFullPathName().toRawUTF8(), 1);

    Catalog catalog;
    std::vector<CatalogProduct> plain;
    // The fixed seed keeps the data comparable from run to run. The id shuffle draws from the same
    // generator, so another draw in MakeProduct changes the look-up order as well.
    juce::Random random (20261219);
    juce::StringArray ids;
    for (int i = 0; i < 10000; ++i)
    {
        auto product = MakeProduct (random, i);
        juce::DynamicObject::Ptr object = new juce::DynamicObject();
        object->setProperty ("id", product.productID);
        // The JSON carries only the id; the other fields reach the catalog through UpdateProduct.
        catalog.ParseProductJSON (juce::var (object.get()));
        catalog.UpdateProduct (product, false);
        plain.push_back (product);
        ids.add (product.productID);
    }
    // The bare look-up by id is a hash map from the id to the record.
    std::unordered_map<juce::String, size_t> plainByID;
    // The map holds indices into plain, which stay right because plain is not changed from here
    // on: the baseline sorts work on copies.
    plainByID.reserve (plain.size());
    for (size_t i = 0; i < plain.size(); ++i)
        plainByID.emplace (plain[i].productID, i);
    // A Fisher-Yates shuffle: i runs from 9999 down to 1 and swaps with a place from 0 to i. The
    // look-ups then don't walk the records in the order they were stored.
    for (int i = ids.size(); --i > 0;)
        ids.getReference (i).swapWith (ids.getReference (random.nextInt (i + 1)));

    CatalogFilter filter;
    filter.bCheckCategory = true;
    // Lower case on purpose against the stored "Filters": the match has to ignore case. The plain
    // loop tests category and ownership outright, without reading the two check flags, so a change
    // to those flags must be made there too.
    filter.categoryName = "filters";
    filter.bCheckOwned = true;
    filter.bOwned = true;
    const juce::String search ("space echo");
    // Prepared once, outside the timing, for the baseline; the catalog side gets the raw text.
    const auto searchWords = PrepareSearchWords (search);
    juce::Array<CatalogProduct> held;
    // Fetched once, untimed, as the source for the catalog's sorts.
    catalog.GetProducts (held, nullptr);

    std::vector<Measure> measures;
    measures.push_back ({ "GetProducts (category, owned)",
        [&] { juce::Array<CatalogProduct> out; return (size_t) catalog.GetProducts (out, &filter); },
        [&]
        {
            std::vector<CatalogProduct> out;
            for (auto& p : plain)
                if (p.bOwnedByUser == filter.bOwned && p.category.equalsIgnoreCase (filter.categoryName))
                    out.push_back (p);
            return out.size();
        }, {}, {} });
    measures.push_back ({ "SearchProducts (two words, by name)",
        [&] { juce::Array<CatalogProduct> out; return (size_t) catalog.SearchProducts (out, SortNameAscending, nullptr, search); },
        [&]
        {
            std::vector<CatalogProduct> out;
            // One text must hold both words: the name "Space Echo 12" matches, but separate
            // keywords "Space" and "Echo" do not.
            for (auto& p : plain)
                if (PlainMatch (p, searchWords))
                    out.push_back (p);
            std::sort (out.begin(), out.end(), [] (const CatalogProduct& a, const CatalogProduct& b)
                       { return a.name.compareIgnoreCase (b.name) < 0; });
            return out.size();
        }, {}, {} });
    // Prices and makers repeat, and std::sort leaves equal elements in no fixed order, so the two
    // sides may order ties differently; only counts are compared.
    const std::pair<int, std::function<bool (const CatalogProduct&, const CatalogProduct&)>> sorts[] = {
        { SortNameAscending, [] (const CatalogProduct& a, const CatalogProduct& b) { return a.name.compareIgnoreCase (b.name) < 0; } },
        { SortPriceDescending, [] (const CatalogProduct& a, const CatalogProduct& b) { return b.priceInUSCents < a.priceInUSCents; } },
        { SortManufacturerAscending, [] (const CatalogProduct& a, const CatalogProduct& b) { return a.manufacturer.compareIgnoreCase (b.manufacturer) < 0; } },
    };
    for (auto& [kind, less] : sorts)
    {
        const auto name = kind == SortNameAscending ? "SortProductList (name)"
                        : kind == SortPriceDescending ? "SortProductList (price, high first)" : "SortProductList (maker)";
        // Plain copies, because a lambda cannot capture a structured binding before C++20.
        auto compare = less;
        const int sortKind = kind;
        // Each run sorts a fresh copy, or later rounds would get sorted input. Both sides' times
        // include the copying.
        measures.push_back ({ name,
            [&held, sortKind] { auto copy = held; SortProductList (copy, sortKind); return (size_t) copy.size(); },
            [&plain, compare] { auto copy = plain; std::sort (copy.begin(), copy.end(), compare); return copy.size(); },
            {}, {} });
    }
    measures.push_back ({ "10,000 FindProductByID",
        [&]
        {
            size_t found = 0;
            CatalogProduct p;
            for (auto& id : ids)
                found += catalog.FindProductByID (id, p) >= 0 ? 1 : 0;
            return found;
        },
        [&]
        {
            size_t found = 0;
            CatalogProduct p;
            for (auto& id : ids)
                if (auto entry = plainByID.find (id); entry != plainByID.end())
                {
                    // Copies the whole record, so the baseline pays for more than the hash
                    // look-up.
                    p = plain[entry->second];
                    ++found;
                }
            return found;
        }, {}, {} });

    for (int round = 0; round < rounds; ++round)
        for (auto& m : measures)
        {
            for (int side = 0; side < 2; ++side)
            {
                const bool catalogFirst = (round % 2) == 0;
                // Round 0 runs the catalog at side 0 and the baseline at side 1; in round 1
                // catalogFirst is false, so side 0 gives false and the baseline leads.
                const bool catalogNow = (side == 0) == catalogFirst;
                const auto start = Now();
                const auto count = catalogNow ? m.catalogSide() : m.plainSide();
                const auto elapsed = Now() - start;
                (catalogNow ? m.catalogTimes : m.plainTimes).push_back (elapsed);
                // Printed after the clock is read, once per measure; in round 0 side 1 is the
                // baseline, so the count is the baseline's.
                if (round == 0 && side == 1)
                    std::printf ("%-40s %zu products\n", m.name, count);
            }
        }

    std::printf ("\n%-40s %12s %12s %8s\n", "median of rounds (ms)", "catalog", "baseline", "ratio");
    bool allMet = true;
    for (auto& m : measures)
    {
        const auto c = Median (m.catalogTimes), b = Median (m.plainTimes);
        // A baseline median of 0 gives the ratio 0 instead of a division by zero.
        const auto ratio = b > 0.0 ? c / b : 0.0;
        allMet = allMet && ratio <= 1.5;
        std::printf ("%-40s %12.3f %12.3f %8.2f\n", m.name, c, b, ratio);
    }
    std::printf ("\ngoal (every ratio at most 1.5): %s\n", allMet ? "met" : "not met");
    home.deleteRecursively();
    // The status is 0 even when the goal is missed; the verdict is only in the printed line.
    return 0;
}
