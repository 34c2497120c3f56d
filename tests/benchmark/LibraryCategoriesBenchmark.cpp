// The library panel's category building over a catalog of 10,000 modules
// against a plain scan of the same records, measured in the same run:
//
//   library_categories_benchmark [rounds]
//
// For each filter type (none, category, rating, manufacturer, name) the
// modules tab's categories are built with a one-word search text and the
// category sort, as a refresh of the panel builds them. The baseline walks a
// std::vector of copies of the same records once, tests each category's
// conditions written out plainly, keeps the matches of the same word search
// and sorts each group with std::sort by the same key. Catalog and baseline
// rounds alternate (the order swaps every round). Prints the medians in
// milliseconds and their ratios, whose goal is 2 or less each, and whether
// the two sides made the same groups of the same products, each in the
// sort's order (untimed, after the rounds).

#include "BenchmarkTimes.h"
#include "librarybrowser/LibraryCategoryBuilder.h"
#include "platform/ProcessAllocator.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <vector>

namespace
{
using BenchmarkTimes::Median;
using BenchmarkTimes::Now;
using BenchmarkBaselines::PlainMatch;
const char* const words[] = { "Analog", "Filter", "Delay", "Space", "Echo", "Drive", "Wave", "Sync", "Poly", "Mono",
                              "Tape", "Spring", "Phase", "Chorus", "Grain", "Noise" };
const char* const categoryNames[] = { "Filters", "Oscillators", "Delays", "Effects", "Sequencers", "Utilities",
                                      "Mixers", "Envelopes" };
const char* const searchText = "wave";
constexpr int sortType = 8;

CatalogProduct MakeProduct (juce::Random& random, int i, juce::Time now)
{
    CatalogProduct p;
    p.productID = juce::String (i + 1);
    p.name = juce::String (words[random.nextInt (16)]) + " " + words[random.nextInt (16)] + " " + juce::String (i);
    if (random.nextInt (10) == 0)
        p.name = p.name.toLowerCase();
    p.productType = "modules";
    p.category = categoryNames[random.nextInt (8)];
    p.manufacturer = "Maker " + juce::String (random.nextInt (60));
    p.keywords = { words[random.nextInt (16)], "module" };
    p.ratings = (float) random.nextInt (51) / 10.0f;
    p.bOwnedByUser = random.nextInt (10) != 0;
    p.bIsFavorite = random.nextInt (8) == 0;
    p.bIsUnderDevelopment = random.nextInt (40) == 0;
    p.bIsInBeta = random.nextInt (30) == 0;
    p.acquiredDate = juce::Time (now.toMilliseconds() - (juce::int64) random.nextInt (30) * 86400000);
    p.modulePackageName = "com.maker" + juce::String (i);
    return p;
}

int PlainFirstLetter (const juce::String& name)
{
    int c = name.isEmpty() ? 0 : (name[0] & 0xff);
    if (c >= 'a' && c <= 'z')
        c -= 32;
    return c;
}

// The modules tab by the library panel's rules, written plainly: one pass, each
// product into every group whose conditions it meets.
using TGroups = std::vector<std::vector<CatalogProduct>>;

size_t PlainBuild (const std::vector<CatalogProduct>& records, int filterType, const juce::StringArray& categories,
                   const juce::StringArray& manufacturers, juce::Time now, TGroups& groups)
{
    const auto searchWords = PrepareSearchWords (searchText);
    groups.clear();
    std::map<juce::String, size_t> byText;
    size_t numKeys = 1;
    if (filterType == 1)
    {
        numKeys = 1;
        for (auto& c : categories)
            if (c != "All" && byText.emplace (c.toLowerCase(), numKeys).second)
                ++numKeys;
    }
    else if (filterType == 3)
        numKeys = 6;
    else if (filterType == 4)
    {
        numKeys = 0;
        for (auto& m : manufacturers)
            byText.emplace (m, numKeys++);
    }
    else if (filterType == 5)
        numKeys = 9;
    groups.resize (numKeys + 5);
    const auto newSince = now.toMilliseconds() - LibraryCategories::newProductPeriodMs;
    for (auto& p : records)
    {
        if (p.productType != "modules" || p.productID == "154" || p.productID == "157" || ! PlainMatch (p, searchWords))
            continue;
        if (p.bOwnedByUser && p.bIsFavorite && ! p.localProduct)
            groups[0].push_back (p);
        if (p.bOwnedByUser && ! p.bIsUnderDevelopment && ! p.localProduct)
        {
            switch (filterType)
            {
                case 0: groups[1].push_back (p); break;
                case 1:
                {
                    groups[1].push_back (p);
                    auto found = byText.find (p.category.toLowerCase());
                    if (found != byText.end())
                        groups[1 + found->second].push_back (p);
                    break;
                }
                case 3:
                    if (p.ratings >= 0.0f && p.ratings < 6.0f)
                        groups[1 + (size_t) p.ratings].push_back (p);
                    break;
                case 4:
                {
                    auto found = byText.find (p.manufacturer);
                    if (found != byText.end())
                        groups[1 + found->second].push_back (p);
                    break;
                }
                case 5:
                {
                    const auto letter = PlainFirstLetter (p.name);
                    if (letter >= 'A' && letter <= 'Z')
                        groups[1 + (size_t) ((letter - 'A') / 3)].push_back (p);
                    break;
                }
                default: break;
            }
        }
        if (p.acquiredDate.toMilliseconds() >= newSince)
            groups[numKeys + 1].push_back (p);
        if (p.bIsUnderDevelopment)
            groups[numKeys + 2].push_back (p);
        if (p.bIsInBeta)
            groups[numKeys + 3].push_back (p);
        if (p.bNeedsApproval)
            groups[numKeys + 4].push_back (p);
    }
    size_t total = 0;
    for (auto& g : groups)
    {
        std::sort (g.begin(), g.end(), [] (const CatalogProduct& a, const CatalogProduct& b)
                   { return CompareProducts (sortType, a, b) < 0; });
        total += g.size();
    }
    return total;
}

// Whether two builds hold the same products in the same groups, each group in
// the sort's order: the groups are matched by the products they hold (empty
// ones left out), and products whose sort keys tie may stand in either order,
// as neither sort keeps the order of ties.
bool SameGroups (const TGroups& first, const TGroups& second)
{
    auto canonical = [] (const TGroups& groups, bool& ordered)
    {
        std::vector<std::vector<juce::String>> ids;
        for (auto& group : groups)
        {
            if (group.empty())
                continue;
            for (size_t i = 1; i < group.size(); ++i)
                ordered = ordered && CompareProducts (sortType, group[i - 1], group[i]) <= 0;
            std::vector<juce::String> groupIds;
            for (auto& p : group)
                groupIds.push_back (p.productID);
            std::sort (groupIds.begin(), groupIds.end());
            ids.push_back (std::move (groupIds));
        }
        std::sort (ids.begin(), ids.end());
        return ids;
    };
    bool ordered = true;
    const auto a = canonical (first, ordered), b = canonical (second, ordered);
    return ordered && a == b;
}
}

int main (int argc, char** argv)
{
    ProcessAllocator::MergeFreedBlocksAtOnce();
    juce::ScopedJuceInitialiser_GUI framework;
    const auto home = BenchmarkTimes::MakeHome ("/tmp/trellane-libbench-XXXXXX");
    const int rounds = argc > 1 ? juce::jmax (1, atoi (argv[1])) : 9;
    const auto now = juce::Time::getCurrentTime();

    Catalog catalog;
    catalog.InitFolders ("Ombrix Trellane");
    juce::Random random (54);
    std::vector<CatalogProduct> records;
    for (int i = 0; i < 10000; ++i)
    {
        records.push_back (MakeProduct (random, i, now));
        const auto& p = records.back();
        juce::DynamicObject::Ptr object = new juce::DynamicObject();
        object->setProperty ("id", p.productID);
        object->setProperty ("type", p.productType);
        object->setProperty ("category", p.category);
        object->setProperty ("manufacturer_name", p.manufacturer);
        catalog.ParseProductJSON (juce::var (object.get()));
        catalog.UpdateProduct (p, false);
    }
    const auto categories = catalog.GetCategories();
    const auto manufacturers = catalog.GetManufacturers();

    const struct { int filterType; const char* name; } filters[] = {
        { 0, "none" }, { 1, "category" }, { 3, "rating" }, { 4, "manufacturer" }, { 5, "name" }
    };
    bool allMet = true;
    std::printf ("library categories over %d modules, search \"%s\", sort %d, %d rounds (medians, ms)\n",
                 (int) records.size(), searchText, sortType, rounds);
    for (auto& f : filters)
    {
        std::vector<double> panelTimes, plainTimes;
        TGroups panelGroups, plainGroups;
        for (int round = 0; round < rounds; ++round)
        {
            const auto runPanel = [&]
            {
                const auto start = Now();
                auto built = LibraryCategories::BuildCategories (catalog, LibraryCategories::modulesTab, f.filterType,
                                                                 sortType, searchText, now);
                panelTimes.push_back (Now() - start);
                panelGroups.clear();
                for (auto& c : built)
                    panelGroups.emplace_back (c.products.begin(), c.products.end());
            };
            const auto runPlain = [&]
            {
                const auto start = Now();
                PlainBuild (records, f.filterType, categories, manufacturers, now, plainGroups);
                plainTimes.push_back (Now() - start);
            };
            if (round % 2 == 0) { runPanel(); runPlain(); }
            else { runPlain(); runPanel(); }
        }
        const auto panelMedian = Median (panelTimes), plainMedian = Median (plainTimes);
        const auto ratio = plainMedian > 0.0 ? panelMedian / plainMedian : 0.0;
        allMet = allMet && ratio <= 2.0;
        const bool same = SameGroups (panelGroups, plainGroups);
        std::printf ("  filter %-12s panel %8.2f  plain %8.2f  ratio %5.2f%s\n", f.name, panelMedian, plainMedian, ratio,
                     same ? "" : "  (the two disagree on the products or their order!)");
        allMet = allMet && same;
    }
    std::printf ("goal (every ratio 2 or less, same products): %s\n", allMet ? "met" : "NOT met");
    home.deleteRecursively();
    return 0;
}
