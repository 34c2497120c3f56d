#pragma once

#include "platform/JuceIncludes.h"

// Reads a page of the web service's JSON without trusting it, through the
// measured reader every answer goes through (web/client/WebJsonText.h):
// refused with a short reason when it is larger than a page can be or nested
// deeper than any page is. Any thread.
namespace CatalogPageText
{
    // Far above a page of a hundred thousand products, far below what the
    // parsed values would need in memory.
    constexpr size_t maximumBytes = (size_t) 32 * 1024 * 1024;
    // The pages nest four levels (page, list, product, settings).
    constexpr int maximumDepth = 64;

    // False, with the reason in `whyNot`, when the text is refused or is no
    // JSON; the value is then void.
    bool Parse (const juce::String& text, juce::var& value, juce::String* whyNot = nullptr);
    bool Parse (const void* utf8, size_t numBytes, juce::var& value, juce::String* whyNot = nullptr);
}
