/*
 * Splits a control name into its text and trailing number, then counts that number up until the
 * caller's test accepts a candidate.
 */
#include "designer/module/ControlNames.h"

#include <limits>

TNameParts SplitTrailingNumber (const juce::String& name)
{
    TNameParts parts;
    if (name.isEmpty())
        return parts;

    const auto stem = name.trimCharactersAtEnd ("0123456789");
    const auto digits = name.substring (stem.length());

    // Saturating, so that a run of digits too long for any integer still
    // counts upward from a value every candidate can be written from.
    constexpr auto limit = std::numeric_limits<juce::int64>::max() / 16;
    juce::int64 value = 0;
    // The limit is a sixteenth of the 64-bit maximum, so value * 10 + 9 cannot overflow before
    // jmin caps it.
    for (auto c : digits)
        value = juce::jmin (limit, value * 10 + (c - '0'));

    if (stem.isNotEmpty())
    {
        parts.stem = stem;
        const bool negative = stem.endsWithChar ('-');
        // For "level-5" the stem keeps its hyphen and the count restarts at 0, so the first
        // candidate is "level-1".
        parts.number = (negative || value <= 0) ? 0 : value;
        return parts;
    }

    parts.stem = name;
    parts.number = value;
    return parts;
}

juce::String MakeUniqueNameWith (const juce::String& name,
                                 const std::function<bool (const juce::String&)>& isFree,
                                 int maxTries)
{
    if (name.isEmpty() || isFree == nullptr)
        return {};

    const auto parts = SplitTrailingNumber (name);
    // The stem equals the name when it has no trailing digit or is all digits; the underscore
    // keeps "123" from becoming "123124".
    const auto prefix = parts.stem != name ? parts.stem : parts.stem + "_";

    for (int i = 1; i <= maxTries; ++i)
    {
        auto candidate = prefix + juce::String (parts.number + i);
        if (isFree (candidate))
            return candidate;
    }
    return {};
}
