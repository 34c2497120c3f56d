#include "web/catalog/CatalogPageText.h"

namespace
{
    bool Refuse (juce::String* whyNot, const juce::String& reason)
    {
        if (whyNot != nullptr)
            *whyNot = reason;
        return false;
    }

    // Brackets outside strings, counted without recursion.
    bool NestingFits (const char* text, size_t numBytes, juce::String* whyNot)
    {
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
                if (++depth > CatalogPageText::maximumDepth)
                    return Refuse (whyNot, "nested deeper than " + juce::String (CatalogPageText::maximumDepth)
                                               + " levels at byte " + juce::String ((juce::int64) i));
            }
            else if (c == ']' || c == '}')
                --depth;
        }
        return true;
    }
}

bool CatalogPageText::Parse (const void* utf8, size_t numBytes, juce::var& value, juce::String* whyNot)
{
    value = juce::var();
    if (numBytes > maximumBytes)
        return Refuse (whyNot, juce::String ((juce::int64) numBytes) + " bytes, more than a page may have");
    const auto* text = static_cast<const char*> (utf8);
    if (! NestingFits (text, numBytes, whyNot))
        return false;
    if (! juce::CharPointer_UTF8::isValidString (text, (int) numBytes))
        return Refuse (whyNot, "not UTF-8 text");
    const auto result = juce::JSON::parse (juce::String::fromUTF8 (text, (int) numBytes), value);
    if (result.failed())
    {
        value = juce::var();
        return Refuse (whyNot, "not JSON: " + result.getErrorMessage());
    }
    return true;
}

bool CatalogPageText::Parse (const juce::String& text, juce::var& value, juce::String* whyNot)
{
    return Parse (text.toRawUTF8(), text.getNumBytesAsUTF8(), value, whyNot);
}
