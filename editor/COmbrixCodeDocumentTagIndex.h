#pragma once

#include "editor/COmbrixCodeDocument.h"

#include <vector>

// The tagged lines of a document by the values of one pair of tag
// properties. A key only sorts the lines into places: the search still
// compares each line found under the key as the scan would, so two values
// that share a key cost a comparison, never a wrong answer.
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
        if (! line->IsTagged())
            return;
        // At most half the slots in use, gone ones included, keeps each
        // search a few steps long.
        if (2 * (used + 1) > slots.size())
            Rebuild();
        Place ({ KeyOf (line->lineProperties), line });
    }

    void Remove (COmbrixCodeDocumentLine* line)
    {
        if (! line->IsTagged() || slots.empty())
            return;
        const auto key = KeyOf (line->lineProperties);
        for (auto i = Home (key); ! slots[i].IsFree(); i = (i + 1) & mask)
            if (slots[i].line == line)
            {
                slots[i] = Slot::Gone();
                --live;
                return;
            }
    }

    // Every line indexed under the key, in no particular order.
    template <typename Visit>
    void ForEachWithKey (juce::uint64 key, Visit&& visit) const
    {
        if (slots.empty())
            return;
        for (auto i = Home (key); ! slots[i].IsFree(); i = (i + 1) & mask)
            if (slots[i].line != nullptr && slots[i].key == key)
                visit (slots[i].line);
    }

    juce::Identifier name1, name2;

private:
    // One flat table, probed from the key's home slot on: a document of some
    // hundred thousand tagged lines builds it in one allocation and frees it
    // in one, where a node per line made the close of a big project wait for
    // as many frees. A removed line leaves a gone slot, which a search steps
    // over and the next rebuild drops.
    struct Slot
    {
        juce::uint64 key = 0;
        COmbrixCodeDocumentLine* line = nullptr;

        static Slot Gone() noexcept { return { 1, nullptr }; }
        bool IsFree() const noexcept { return line == nullptr && key == 0; }
    };

    size_t Home (juce::uint64 key) const noexcept
    {
        return (size_t) ((key * 0x9e3779b97f4a7c15ull) >> shift);
    }

    void Place (Slot slot)
    {
        auto i = Home (slot.key);
        while (slots[i].line != nullptr)
            i = (i + 1) & mask;
        if (slots[i].IsFree())
            ++used;
        slots[i] = slot;
        ++live;
    }

    void Rebuild()
    {
        int bits = 4;
        while (((size_t) 1 << bits) < 4 * (live + 1))
            ++bits;
        std::vector<Slot> old ((size_t) 1 << bits);
        old.swap (slots);
        mask = slots.size() - 1;
        shift = 64 - bits;
        used = live = 0;
        for (const auto& slot : old)
            if (slot.line != nullptr)
                Place (slot);
    }

    std::vector<Slot> slots;
    size_t mask = 0, used = 0, live = 0;
    int shift = 64;
};
