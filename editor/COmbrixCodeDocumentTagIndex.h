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
    // The key part of a value, false for a type the index does not sort
    // (a double, whose equality is approximate, an array, an object): a
    // search for one scans the lines instead. Values of different types
    // never match, so the type goes into the key.
    static bool HashOf (const juce::var& value, juce::uint64& hash)
    {
        if (value.isString())       hash = (juce::uint64) value.toString().hash() * 8 + 1;
        else if (value.isInt())     hash = (juce::uint64) (juce::uint32) (int) value * 8 + 2;
        else if (value.isInt64())   hash = (juce::uint64) (juce::int64) value * 8 + 3;
        else if (value.isBool())    hash = (bool) value ? 12 : 4;
        else if (value.isVoid())    hash = 5;
        else                        return false;
        return true;
    }

    static juce::uint64 Combine (juce::uint64 first, juce::uint64 second) noexcept
    {
        return first * 0x9e3779b97f4a7c15ull ^ (second + 0x7f4a7c159e3779b9ull + (first << 6) + (first >> 2));
    }

    // The key of a line's tag; a property it lacks reads as the empty text.
    juce::uint64 KeyOf (const juce::ValueTree& tag) const
    {
        static const juce::var emptyText { juce::String() };
        const auto* first = tag.getPropertyPointer (name1);
        const auto* second = tag.getPropertyPointer (name2);
        juce::uint64 a = 6, b = 6;   // a value of a type no search asks for
        HashOf (first != nullptr ? *first : emptyText, a);
        HashOf (second != nullptr ? *second : emptyText, b);
        return Combine (a, b);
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
    std::unordered_map<juce::uint64, std::vector<COmbrixCodeDocumentLine*>> buckets;
};
