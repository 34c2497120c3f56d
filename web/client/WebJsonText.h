#pragma once

#include "platform/JuceIncludes.h"

// The one way JSON from outside the program (the web service's answers) is
// read. The framework's JSON parser recurses once per level of nesting, so a
// text nested some ten thousand levels deep ends the process on a stack
// overflow; here the text is measured first by a scan that recurses nowhere,
// and refused with a short reason when it is larger than any answer is or
// nested deeper than any answer is. Any thread.
namespace WebJsonText
{
    // As large as the web client lets an answer be.
    constexpr size_t maximumBytes = (size_t) 32 * 1024 * 1024;
    // The service's documents nest a handful of levels (page, list, product,
    // settings).
    constexpr int maximumDepth = 64;

    // False, with the reason in `whyNot`, when the text is too large or
    // nested too deep; the parser is safe to run on it otherwise.
    bool Measure (const void* utf8, size_t numBytes, juce::String* whyNot = nullptr);

    enum class TResult { parsed, refused, notJson };

    // The text measured, then parsed. `refused` when the measure fails,
    // `notJson` when the text is no UTF-8 or no JSON; the value is then void
    // and `whyNot` says why.
    TResult Parse (const void* utf8, size_t numBytes, juce::var& value, juce::String* whyNot = nullptr);
    TResult Parse (const juce::String& text, juce::var& value, juce::String* whyNot = nullptr);
}
