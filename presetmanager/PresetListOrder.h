#pragma once

#include "platform/JuceIncludes.h"
#include "prefs/presets/PresetInfo.h"

#include <unordered_map>
#include <vector>

// The preset order of one list rebuild, kept by record number: every listed
// record is stored once, and each category holds the numbers of its records
// in exactly the order that inserting them one by one with
// `PresetCategory::InsertInOrder` gives (the same scan from the end, a tie
// going after what it ties with). Only numbers move while the order is found;
// each record is copied into its categories once, at the end.
//
// The categories take their records in arrival order and are put in order
// once, when first read: by a sort when the names compare consistently,
// else by the scan over the arrivals. Records inserted after that take the
// scan.
class PresetListOrder
{
public:
    // Stores the record and returns its number.
    int Add (PresetInfo record);
    // Puts the record at its place among the category's records (categories
    // are numbered from 0 by the caller; one never used holds none).
    void Insert (int category, int record);
    int GetCount (int category) const;
    // Appends the category's records in order.
    void AppendTo (int category, juce::Array<PresetInfo>& presets);

private:
    struct Placed
    {
        int record, texts;
    };

    // Puts the records taken in arrival order until now in order; every
    // later record is inserted by the scan.
    void Settle();
    void InsertByScan (int category, int record);
    // A sort key for each text number whose order is the preset order; false
    // when the names do not allow one.
    bool FindSortKeys (std::vector<juce::uint64>& keyOfTexts) const;

    std::vector<PresetInfo> records;
    // The number of each record's sorting texts: records with the same number
    // compare alike against any other.
    std::vector<int> textsOf;
    std::unordered_map<juce::String, int> textNumbers;
    // A record of each text number.
    std::vector<int> recordOfTexts;
    // The scan in which a text number was last compared, so that one scan
    // compares each distinct text once.
    std::vector<int> lastScanOf;
    int scan = 0;
    bool settled = false;
    std::vector<std::vector<Placed>> orders;
};
