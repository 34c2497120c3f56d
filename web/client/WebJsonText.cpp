#include "web/client/WebJsonText.h"
#include "platform/Utf8Text.h"

namespace
{
    bool Refuse (juce::String* whyNot, const juce::String& reason)
    {
        if (whyNot != nullptr)
            *whyNot = reason;
        return false;
    }
}

// Brackets outside strings, counted without recursion. A closing bracket
// never takes the count below nothing, so closers in front cannot buy room
// for deeper opening ones after them.
bool WebJsonText::Measure (const void* utf8, size_t numBytes, juce::String* whyNot)
{
    if (numBytes > maximumBytes)
        return Refuse (whyNot, juce::String ((juce::int64) numBytes) + " bytes, more than an answer may have");
    const auto* text = static_cast<const char*> (utf8);
    int depth = 0;
    bool inString = false, escaped = false;
    for (size_t i = 0; i < numBytes; ++i)
    {
        const auto c = text[i];
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            if (++depth > maximumDepth)
                return Refuse (whyNot, "nested deeper than " + juce::String (maximumDepth)
                                           + " levels at byte " + juce::String ((juce::int64) i));
        }
        else if ((c == ']' || c == '}') && depth > 0)
            --depth;
    }
    return true;
}

WebJsonText::TResult WebJsonText::Parse (const void* utf8, size_t numBytes, juce::var& value, juce::String* whyNot)
{
    value = juce::var();
    if (! Measure (utf8, numBytes, whyNot))
        return TResult::refused;
    juce::String text;
    if (! Utf8Text::Refusing (utf8, numBytes, text))
    {
        Refuse (whyNot, "not UTF-8 text");
        return TResult::notJson;
    }
    const auto result = juce::JSON::parse (text, value);
    if (result.failed())
    {
        value = juce::var();
        Refuse (whyNot, "not JSON: " + result.getErrorMessage());
        return TResult::notJson;
    }
    return TResult::parsed;
}

WebJsonText::TResult WebJsonText::Parse (const juce::String& text, juce::var& value, juce::String* whyNot)
{
    return Parse (text.toRawUTF8(), text.getNumBytesAsUTF8(), value, whyNot);
}
