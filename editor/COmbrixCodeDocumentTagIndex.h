#pragma once

#include "editor/COmbrixCodeDocument.h"

#include <unordered_map>
#include <vector>

// The tagged lines of a document by the values of one pair of tag
// properties. A key only sorts the lines into buckets: the search still
// compares each line of the bucket as the scan would, so two values that
// share a key cost a comparison, never a wrong answer.
struct COmbrixCodeDocument::TagIndex
{
    struct THash
    {
        size_t operator() (const juce::String& s) const noexcept { return (size_t) s.hash(); }
    };

    // The key part of a value, false for a type the index does not sort
    // (a double, whose equality is approximate, an array, an object): a
    // search for one scans the lines instead.
    static bool AppendKey (juce::String& key, const juce::var& value)
    {
        if (value.isString())       key << 's' << value.toString();
        else if (value.isInt())     key << 'i' << value.toString();
        else if (value.isInt64())   key << 'l' << value.toString();
        else if (value.isBool())    key << 'b' << ((bool) value ? '1' : '0');
        else if (value.isVoid())    key << 'v';
        else                        return false;
        return true;
    }

    // The key of a line's tag; a property it lacks reads as the empty text.
    juce::String KeyOf (const juce::ValueTree& tag) const
    {
        static const juce::var emptyText { juce::String() };
        juce::String key;
        const auto* first = tag.getPropertyPointer (name1);
        const auto* second = tag.getPropertyPointer (name2);
        if (! AppendKey (key, first != nullptr ? *first : emptyText))
            key << 'x';
        key << '\x1f';
        if (! AppendKey (key, second != nullptr ? *second : emptyText))
            key << 'x';
        return key;
    }

    void Add (COmbrixCodeDocumentLine* line)
    {
        if (line->IsTagged())
            buckets[KeyOf (line->lineProperties)].push_back (line);
    }

    void Remove (COmbrixCodeDocumentLine* line)
    {
        if (! line->IsTagged())
            return;
        auto bucket = buckets.find (KeyOf (line->lineProperties));
        if (bucket == buckets.end())
            return;
        auto& list = bucket->second;
        for (auto i = list.size(); i-- > 0;)
            if (list[i] == line)
            {
                list[i] = list.back();
                list.pop_back();
                break;
            }
        if (list.empty())
            buckets.erase (bucket);
    }

    juce::Identifier name1, name2;
    std::unordered_map<juce::String, std::vector<COmbrixCodeDocumentLine*>, THash> buckets;
};
