#pragma once

#include "platform/JuceIncludes.h"

// The hand-built multipart form body of the login request.
namespace MultipartBody
{
    // The opening of a body: CR LF, CR LF, two hyphens, the boundary, CR LF.
    juce::String Opening (const juce::String& boundary);

    // One field's part: its disposition line, a blank line, the value, then
    // the boundary line that ends it (never a closing one with two trailing
    // hyphens).
    juce::String Field (const juce::String& boundary, const juce::String& name, const juce::String& value);

    // Whether a value can stand in a part as it is: it holds no CR, no LF and
    // not the boundary text, so it can neither end its part nor add a field.
    bool IsSafeValue (const juce::String& boundary, const juce::String& value);
}
