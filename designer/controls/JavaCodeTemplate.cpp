#include "designer/controls/JavaCodeTemplate.h"

#include <cstring>
#include <string>
#include <vector>

juce::String EscapeJavaStringLiteral (const juce::String& text)
{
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
// The pass over the template, byte by byte: the placeholders, quotes and
// backslashes it looks for are ASCII, which never occurs inside another
// character's UTF-8 bytes, so the bytes answer as the characters would. A
// generator fills tens of thousands of lines for a module of many controls.
juce::String FillTemplateBytes (const juce::String& javaTemplate, const JavaTemplateField* fields, size_t count)
{
    constexpr size_t keptLengths = 16;
    size_t lengths[keptLengths] = {};
    std::vector<size_t> moreLengths;
    if (count > keptLengths)
        moreLengths.resize (count);
    auto* placeholderBytes = count > keptLengths ? moreLengths.data() : lengths;
    for (size_t i = 0; i < count; ++i)
        placeholderBytes[i] = fields[i].first.getNumBytesAsUTF8();

    const char* const text = javaTemplate.toRawUTF8();
    std::string result;
    result.reserve (javaTemplate.getNumBytesAsUTF8() + 64);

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
                    && std::strncmp (p, fields[i].first.toRawUTF8(), placeholderBytes[i]) == 0)
                {
                    match = fields + i;
                    matchBytes = placeholderBytes[i];
                }

            if (match != nullptr)
            {
                result.append (run, (size_t) (p - run));
                const auto value = inString ? EscapeJavaStringLiteral (match->second) : match->second;
                result.append (value.toRawUTF8(), value.getNumBytesAsUTF8());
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
    result.append (run, (size_t) (p - run));
    return juce::String (juce::CharPointer_UTF8 (result.data()), juce::CharPointer_UTF8 (result.data() + result.size()));
}
}

juce::String FillJavaTemplate (const juce::String& javaTemplate, const juce::Array<JavaTemplateField>& fields)
{
    return FillTemplateBytes (javaTemplate, fields.begin(), (size_t) fields.size());
}

juce::String FillJavaTemplate (const juce::String& javaTemplate, std::initializer_list<JavaTemplateField> fields)
{
    return FillTemplateBytes (javaTemplate, fields.begin(), fields.size());
}
