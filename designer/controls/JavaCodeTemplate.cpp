#include "designer/controls/JavaCodeTemplate.h"

#include <cstring>

namespace
{
// Printable ASCII other than the three characters with escapes goes into a
// literal as it is; the names a generator writes are nearly all of it.
bool NeedsNoEscape (const juce::String& text) noexcept
{
    for (auto* p = reinterpret_cast<const unsigned char*> (text.toRawUTF8()); *p != 0; ++p)
        if (*p < 0x20 || *p >= 0x7f || *p == '\\' || *p == '"' || *p == '\'')
            return false;
    return true;
}
}

juce::String EscapeJavaStringLiteral (const juce::String& text)
{
    if (NeedsNoEscape (text))
        return text;

    juce::MemoryOutputStream out;
    auto appendUnit = [&out] (juce::uint32 unit)
    {
        out << "\\u" << juce::String::toHexString ((int) unit).paddedLeft ('0', 4);
    };

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        auto c = (juce::uint32) p.getAndAdvance();
        switch (c)
        {
            case '\\': out << "\\\\"; break;
            case '"':  out << "\\\""; break;
            case '\'': out << "\\'"; break;
            case '\n': out << "\\n"; break;
            case '\r': out << "\\r"; break;
            case '\t': out << "\\t"; break;
            case '\b': out << "\\b"; break;
            case '\f': out << "\\f"; break;
            default:
                if (c >= 0x20 && c < 0x7f)
                    out << (char) c;
                else if (c < 0x10000)
                    appendUnit (c);
                else
                {
                    auto v = c - 0x10000;
                    appendUnit (0xd800 + (v >> 10));
                    appendUnit (0xdc00 + (v & 0x3ff));
                }
                break;
        }
    }
    return out.toString();
}

namespace
{
// Appended by copying bytes into the room made: adding a text to an empty
// one with += would share the added text and give the room up.
void AppendBytes (juce::String& result, const char* start, const char* end)
{
    if (end > start)
        result.appendCharPointer (juce::CharPointer_UTF8 (start), juce::CharPointer_UTF8 (end));
}

void AppendText (juce::String& result, const juce::String& text)
{
    const char* bytes = text.toRawUTF8();
    AppendBytes (result, bytes, bytes + text.getNumBytesAsUTF8());
}

// The pass over the template, byte by byte: the placeholders, quotes and
// backslashes it looks for are ASCII, which never occurs inside another
// character's UTF-8 bytes, so the bytes answer as the characters would. A
// generator fills tens of thousands of lines for a module of many controls:
// the line is made in one text, sized once, after the indent it is given.
juce::String FillTemplateBytes (const juce::String* indent, juce::StringRef javaTemplate,
                                const JavaTemplateField* fields, size_t count)
{
    constexpr size_t keptLengths = 16;
    size_t lengths[keptLengths] = {};
    juce::HeapBlock<size_t> moreLengths;
    if (count > keptLengths)
        moreLengths.calloc (count);
    auto* placeholderBytes = count > keptLengths ? moreLengths.get() : lengths;

    const char* const text = javaTemplate.text.getAddress();
    const size_t templateBytes = std::strlen (text);
    size_t valueBytes = 0;
    for (size_t i = 0; i < count; ++i)
    {
        placeholderBytes[i] = std::strlen (fields[i].placeholder);
        valueBytes += fields[i].value.getNumBytesAsUTF8();
    }

    juce::String result;
    // Room for the line as filled unless a value takes escapes or a field
    // comes twice; either only grows the text.
    result.preallocateBytes ((indent != nullptr ? indent->getNumBytesAsUTF8() : 0) + templateBytes + valueBytes + 8);
    if (indent != nullptr)
        AppendText (result, *indent);

    bool inString = false;  // inside a "..." literal of the template itself
    bool escaped = false;   // the previous template character was a backslash inside it

    // The template's own text goes over in runs, between the fields.
    const char* run = text;
    const char* p = text;
    while (*p != 0)
    {
        if (*p == '%')
        {
            const JavaTemplateField* match = nullptr;
            size_t matchBytes = 0;
            for (size_t i = 0; i < count; ++i)
                if (placeholderBytes[i] > matchBytes
                    && std::strncmp (p, fields[i].placeholder, placeholderBytes[i]) == 0)
                {
                    match = fields + i;
                    matchBytes = placeholderBytes[i];
                }

            if (match != nullptr)
            {
                AppendBytes (result, run, p);
                if (inString && ! NeedsNoEscape (match->value))
                    AppendText (result, EscapeJavaStringLiteral (match->value));
                else
                    AppendText (result, match->value);
                p += matchBytes;
                run = p;
                escaped = false;
                continue;
            }
        }

        const auto c = *p++;
        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
        {
            inString = true;
        }
    }
    AppendBytes (result, run, p);
    return result;
}
}

juce::String FillJavaTemplate (juce::StringRef javaTemplate, const juce::Array<JavaTemplateField>& fields)
{
    return FillTemplateBytes (nullptr, javaTemplate, fields.begin(), (size_t) fields.size());
}

juce::String FillJavaTemplate (juce::StringRef javaTemplate, std::initializer_list<JavaTemplateField> fields)
{
    return FillTemplateBytes (nullptr, javaTemplate, fields.begin(), fields.size());
}

juce::String FillJavaLine (const juce::String& indent, juce::StringRef javaTemplate,
                           std::initializer_list<JavaTemplateField> fields)
{
    return FillTemplateBytes (&indent, javaTemplate, fields.begin(), fields.size());
}
