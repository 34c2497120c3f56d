#include "presetmanager/PresetListOrder.h"

#include <algorithm>
#include <numeric>

namespace
{
// A name of printable ASCII in which no run of two or more digits starts
// with "0". Over such names the natural comparison is a consistent order:
// it compares them as sequences of parts (a run of blanks, a mark, a run of
// digits, a letter), blanks at the start left out, the end before a blank,
// a blank before a mark, marks by code, a mark before a run of digits, runs
// of digits by their value, a run of digits before a letter, letters by
// their capitals. Other names (other blanks, leading zeros, characters the
// C library classes) are not known to compare consistently.
bool ComparesConsistently (const juce::String& name)
{
    bool inDigits = false;
    for (const char* at = name.toRawUTF8(); *at != 0; ++at)
    {
        const auto c = (unsigned char) *at;
        if (c < 0x20 || c > 0x7e)
            return false;
        const bool digit = c >= '0' && c <= '9';
        if (digit && ! inDigits && c == '0' && at[1] >= '0' && at[1] <= '9')
            return false;
        inDigits = digit;
    }
    return true;
}

// The distinct texts numbered in the order met, and their ranks in natural
// order once Rank is called: texts that compare equal share a rank.
class TNaturalRanks
{
public:
    int Number (const juce::String& text)
    {
        const auto found = numbers.emplace (text, (int) texts.size());
        if (found.second)
            texts.push_back (text);
        return found.first->second;
    }

    // False when a text may not compare consistently, or when two different
    // texts compare equal and `distinct` asks that none do.
    bool Rank (bool distinct)
    {
        for (const auto& text : texts)
            if (! ComparesConsistently (text))
                return false;
        std::vector<int> byOrder (texts.size());
        std::iota (byOrder.begin(), byOrder.end(), 0);
        std::stable_sort (byOrder.begin(), byOrder.end(),
                          [this] (int a, int b) { return texts[(size_t) a].compareNatural (texts[(size_t) b]) < 0; });
        ranks.assign (texts.size(), 0);
        for (size_t i = 1; i < byOrder.size(); ++i)
        {
            const bool after = texts[(size_t) byOrder[i - 1]].compareNatural (texts[(size_t) byOrder[i]]) < 0;
            if (! after && distinct)
                return false;
            ranks[(size_t) byOrder[i]] = ranks[(size_t) byOrder[i - 1]] + (after ? 1 : 0);
        }
        return true;
    }

    juce::uint64 RankOf (int number) const { return (juce::uint64) ranks[(size_t) number]; }

private:
    std::unordered_map<juce::String, int> numbers;
    std::vector<juce::String> texts;
    std::vector<int> ranks;
};
}

int PresetListOrder::Add (PresetInfo record)
{
    // The preset order reads a record's display name, and for a variation
    // entry also its main preset's: those (with the kind) make its texts. The
    // length in front keeps two different pairs from joining into one text.
    const auto texts = record.IsVariationEntry()
                           ? "v" + juce::String (record.displayName.length()) + ":" + record.displayName
                                 + record.mainPresetDisplayName
                           : "p" + record.displayName;
    const auto found = textNumbers.emplace (texts, (int) textNumbers.size());
    if (found.second)
    {
        lastScanOf.push_back (0);
        recordOfTexts.push_back ((int) records.size());
    }
    textsOf.push_back (found.first->second);
    records.push_back (std::move (record));
    return (int) records.size() - 1;
}

void PresetListOrder::Insert (int category, int record)
{
    if (category < 0 || ! juce::isPositiveAndBelow (record, (int) records.size()))
        return;
    if ((size_t) category >= orders.size())
        orders.resize ((size_t) category + 1);
    if (settled)
        InsertByScan (category, record);
    else
        orders[(size_t) category].push_back (Placed { record, textsOf[(size_t) record] });
}

void PresetListOrder::InsertByScan (int category, int record)
{
    auto& order = orders[(size_t) category];
    const auto& preset = records[(size_t) record];
    ++scan;
    // The scan from the end is what fixes the order: over such names the
    // comparison is not a consistent ordering (natural comparison is loose
    // about case, blanks and leading zeros, the variation rules are exact), so
    // a binary search could place a record elsewhere. The scan goes on only
    // past records the new one sorts before, so a text already met in this
    // scan needs no second comparison.
    auto place = order.size();
    while (place > 0)
    {
        const auto& other = order[place - 1];
        auto& met = lastScanOf[(size_t) other.texts];
        if (met != scan)
        {
            if (ComparePresets (preset, records[(size_t) other.record]) >= 0)
                break;
            met = scan;
        }
        --place;
    }
    order.insert (order.begin() + (std::ptrdiff_t) place, Placed { record, textsOf[(size_t) record] });
}

bool PresetListOrder::FindSortKeys (std::vector<juce::uint64>& keyOfTexts) const
{
    // A record sorts by its group (its own shown name, or its main preset's
    // for a variation entry), then a preset before the variations of its
    // group, then a variation by its own name. That is the preset order when
    // every name compares consistently and, once there are variations, no
    // two different group names compare equal: the rules that compare exact
    // texts then agree with the natural comparison.
    TNaturalRanks groups, variations;
    std::vector<int> groupOf (recordOfTexts.size()), variationOf (recordOfTexts.size(), -1);
    bool anyVariation = false;
    for (size_t t = 0; t < recordOfTexts.size(); ++t)
    {
        const auto& record = records[(size_t) recordOfTexts[t]];
        if (record.IsVariationEntry())
        {
            anyVariation = true;
            groupOf[t] = groups.Number (record.mainPresetDisplayName);
            variationOf[t] = variations.Number (record.displayName);
        }
        else
        {
            groupOf[t] = groups.Number (record.displayName);
        }
    }
    if (! groups.Rank (anyVariation) || ! variations.Rank (false))
        return false;
    keyOfTexts.resize (recordOfTexts.size());
    for (size_t t = 0; t < recordOfTexts.size(); ++t)
        keyOfTexts[t] = (groups.RankOf (groupOf[t]) << 32)
                        | (variationOf[t] < 0 ? 0 : (juce::uint64 { 1 } << 31) | variations.RankOf (variationOf[t]));
    return true;
}

void PresetListOrder::Settle()
{
    if (settled)
        return;
    settled = true;
    std::vector<juce::uint64> keyOfTexts;
    if (FindSortKeys (keyOfTexts))
    {
        // A stable sort keeps ties in arrival order, as the scan puts a tie
        // after what it ties with.
        for (auto& order : orders)
            std::stable_sort (order.begin(), order.end(), [&keyOfTexts] (const Placed& a, const Placed& b)
                              { return keyOfTexts[(size_t) a.texts] < keyOfTexts[(size_t) b.texts]; });
        return;
    }
    for (size_t category = 0; category < orders.size(); ++category)
    {
        const auto arrived = std::move (orders[category]);
        orders[category].clear();
        for (const auto& placed : arrived)
            InsertByScan ((int) category, placed.record);
    }
}

int PresetListOrder::GetCount (int category) const
{
    return juce::isPositiveAndBelow (category, (int) orders.size()) ? (int) orders[(size_t) category].size() : 0;
}

void PresetListOrder::AppendTo (int category, juce::Array<PresetInfo>& presets)
{
    Settle();
    if (! juce::isPositiveAndBelow (category, (int) orders.size()))
        return;
    const auto& order = orders[(size_t) category];
    presets.ensureStorageAllocated (presets.size() + (int) order.size());
    for (const auto& placed : order)
        presets.add (records[(size_t) placed.record]);
}
