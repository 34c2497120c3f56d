#include "presetmanager/PresetListOrder.h"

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
        lastScanOf.push_back (0);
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
    auto& order = orders[(size_t) category];
    const auto& preset = records[(size_t) record];
    ++scan;
    // The scan from the end is what fixes the order: the comparison is not a
    // consistent ordering (natural comparison is loose about case, blanks and
    // leading zeros, the variation rules are exact), so a binary search could
    // place a record elsewhere. The scan goes on only past records the new
    // one sorts before, so a text already met in this scan needs no second
    // comparison.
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

int PresetListOrder::GetCount (int category) const
{
    return juce::isPositiveAndBelow (category, (int) orders.size()) ? (int) orders[(size_t) category].size() : 0;
}

void PresetListOrder::AppendTo (int category, juce::Array<PresetInfo>& presets) const
{
    if (! juce::isPositiveAndBelow (category, (int) orders.size()))
        return;
    const auto& order = orders[(size_t) category];
    presets.ensureStorageAllocated (presets.size() + (int) order.size());
    for (const auto& placed : order)
        presets.add (records[(size_t) placed.record]);
}
