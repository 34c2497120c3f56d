// The preset manager's list rebuild over 10,000 presets of the shared
// database (20 collections of 25 categories of 20 presets, with names that
// differ, as a library's do) for "<All Collections>", against a bare
// baseline in the same run: a plain scan over a std::vector of copies of the
// same records with the same word rule, the same grouping by category (with
// "<All Presets>" over everything) and the same preset and category order,
// found by a stable sort.
//
//   preset_list_benchmark [rounds]
//
// Two lists: one for two search words, and the whole list with no search
// text, in which "<All Presets>" holds all 10,000. The manager takes each
// search text once (that rebuild is not timed). Sides alternate within a
// round, their order swapping every round; prints the medians in
// milliseconds and their ratio (goal 2 or less for each). Exits 1 when the
// two sides do not list the same categories in the same order, each with
// the same presets in the same order.

#include "BenchmarkTimes.h"
#include "presetmanager/PresetManager.h"
#include "prefs/presetdb/PresetDB.h"
#include "runtime/engine/OmbrixObjects.h"
#include "platform/ProcessAllocator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <vector>

namespace
{
using BenchmarkTimes::Median;
using BenchmarkTimes::Now;
constexpr int collectionCount = 20, categoryCount = 25, presetsPerCategory = 20;
const char* const words[] = { "warm", "pad", "bright", "soft", "deep", "lead", "bass", "keys", "dark", "wide" };

void Fill (PresetDB& db, std::vector<PresetInfo>& copies)
{
    juce::Random random (53);
    const auto root = juce::File (db.GetUserPresetFolder());
    for (int c = 0; c < collectionCount; ++c)
        for (int k = 0; k < categoryCount; ++k)
            for (int p = 0; p < presetsPerCategory; ++p)
            {
                PresetInfo info;
                info.collection = c == 0 ? juce::String (PresetManager::userCollectionName) : "Collection " + juce::String (c);
                info.category = "Category " + juce::String (k);
                const juce::String word (words[random.nextInt (10)]);
                info.name = info.displayName = word.substring (0, 1).toUpperCase() + word.substring (1) + " "
                                               + juce::String (random.nextInt (1000000));
                info.keywords = juce::String (words[random.nextInt (10)]) + " " + words[random.nextInt (10)] + " "
                                + words[random.nextInt (10)];
                info.presetID = juce::Uuid().toString();
                info.presetType = 1 + random.nextInt (2);
                info.location = root.getChildFile (info.collection).getChildFile (info.category)
                                    .getChildFile (info.name + db.presetFileExtension).getFullPathName();
                // The database lists a preset only while its file is there.
                const juce::File file (info.location);
                file.getParentDirectory().createDirectory();
                juce::ValueTree main ("main");
                main.setProperty ("preset_File_Version", 1, nullptr).setProperty ("presetName", info.name, nullptr);
                main.appendChild (juce::ValueTree ("cabinets"), nullptr);
                {
                    juce::FileOutputStream out (file);
                    main.writeToStream (out);
                }
                db.UpdatePreset (info);
            }
    for (int c = 0; c < db.GetNumCollections(); ++c)
        for (int k = 0; k < db.GetNumCategories (c); ++k)
            for (int p = 0; p < db.GetNumPresets (c, k); ++p)
            {
                PresetInfo info;
                if (db.GetPresetInfo (c, k, p, info))
                    copies.push_back (info);
            }
}

// The bare side: the same rule over the copies, grouped and ordered alike.
bool Matches (const PresetInfo& preset, const juce::StringArray& searchWords)
{
    const std::initializer_list<const juce::String*> fields { &preset.category, &preset.keywords, &preset.displayName };
    return BenchmarkBaselines::OneTextHoldsEveryWord (fields, searchWords);
}

using BareCategories = std::vector<std::pair<juce::String, std::vector<PresetInfo>>>;

BareCategories BareList (const std::vector<PresetInfo>& copies, const juce::StringArray& searchWords)
{
    std::map<juce::String, std::vector<PresetInfo>> grouped;
    auto& all = grouped[PresetManager::allPresetsName];
    for (auto& preset : copies)
        if (! preset.bIsDeletedFactoryPreset && preset.location.isNotEmpty() && Matches (preset, searchWords))
        {
            all.push_back (preset);
            grouped[preset.category].push_back (preset);
        }
    for (auto& entry : grouped)
        std::stable_sort (entry.second.begin(), entry.second.end(),
                          [] (const PresetInfo& a, const PresetInfo& b) { return ComparePresets (a, b) < 0; });
    // The category order: case ignored.
    BareCategories ordered;
    ordered.reserve (grouped.size());
    for (auto& entry : grouped)
        ordered.emplace_back (entry.first, std::move (entry.second));
    std::stable_sort (ordered.begin(), ordered.end(),
                      [] (const auto& a, const auto& b) { return a.first.compareIgnoreCase (b.first) < 0; });
    return ordered;
}

// Whether the manager lists the categories that hold presets in the bare
// side's order, each with the same presets in the same order.
bool SameLists (const PresetCategoryList& categories, const BareCategories& bare)
{
    size_t next = 0;
    for (int i = 0; i < categories.size(); ++i)
    {
        const auto category = categories.Get (i);
        if (category.presets.isEmpty())
            continue;
        if (next >= bare.size() || bare[next].first != category.name
            || bare[next].second.size() != (size_t) category.presets.size())
            return false;
        for (int p = 0; p < category.presets.size(); ++p)
            if (bare[next].second[(size_t) p].presetID != category.presets.getReference (p).presetID)
                return false;
        ++next;
    }
    return next == bare.size();
}
}

int main (int argc, char** argv)
{
    ProcessAllocator::MergeFreedBlocksAtOnce();
    const int rounds = argc > 1 ? juce::jmax (1, juce::String (argv[1]).getIntValue()) : 9;
    const auto home = BenchmarkTimes::MakeHome ("/tmp/trellane-preset-list-bench-XXXXXX");
    if (home == juce::File())
        return 1;
    juce::MessageManager::getInstance();
    juce::Logger::setCurrentLogger (nullptr);

    int status = 0;
    {
        OmbrixObjects record;
        PresetManager manager (&record, nullptr);
        std::vector<PresetInfo> copies;
        Fill (*manager.GetDatabase(), copies);
        for (const juce::String search : { "warm pad", "" })
        {
            juce::StringArray searchWords;
            searchWords.addTokens (search, " ", "");
            searchWords.removeEmptyStrings();

            manager.SetSearchText (search);
            std::vector<double> managerTimes, bareTimes;
            BareCategories bare;
            for (int round = 0; round < rounds; ++round)
            {
                for (int side = 0; side < 2; ++side)
                {
                    if ((side == 0) == (round % 2 == 0))
                    {
                        const auto start = Now();
                        manager.UpdatePresetList (PresetManager::allCollectionsName);
                        managerTimes.push_back (Now() - start);
                    }
                    else
                    {
                        const auto start = Now();
                        auto result = BareList (copies, searchWords);
                        bareTimes.push_back (Now() - start);
                        bare = std::move (result);
                    }
                }
            }
            manager.SetCurrentCategory (PresetManager::allPresetsName);
            const auto listed = (size_t) manager.GetNumPresets();
            size_t bareCount = 0;
            for (auto& entry : bare)
                if (entry.first == PresetManager::allPresetsName)
                    bareCount = entry.second.size();
            const bool same = SameLists (manager.GetCategories(), bare);
            const double managerMs = Median (managerTimes), bareMs = Median (bareTimes);
            std::printf ("presets: %d, listed for \"%s\": %d (bare %d)\n", (int) copies.size(), search.toRawUTF8(),
                         (int) listed, (int) bareCount);
            std::printf ("list rebuild for <All Collections>: %.2f ms, bare scan: %.2f ms, ratio %.2f (goal 2 or less)\n",
                         managerMs, bareMs, bareMs > 0.0 ? managerMs / bareMs : 0.0);
            if (! same)
                std::printf ("the two sides list different categories, presets or orders\n");
            if (! same || listed != bareCount
                || copies.size() != (size_t) (collectionCount * categoryCount * presetsPerCategory))
                status = 1;
        }
    }
    home.deleteRecursively();
    return status;
}
