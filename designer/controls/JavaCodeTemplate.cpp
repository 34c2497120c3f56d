#include "designer/controls/JavaCodeTemplate.h"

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

juce::String FillJavaTemplate (const juce::String& javaTemplate, const juce::Array<JavaTemplateField>& fields)
{
    juce::String result;
    result.preallocateBytes (javaTemplate.getNumBytesAsUTF8() + 64);

    bool inString = false;  // inside a "..." literal of the template itself
    bool escaped = false;   // the previous template character was a backslash inside it

    // The template's own text goes over in runs, between the fields.
    auto run = javaTemplate.getCharPointer();
    auto p = run;
    while (! p.isEmpty())
    {
        if (*p == '%')
        {
            const JavaTemplateField* match = nullptr;
            for (auto& field : fields)
                if (field.first.isNotEmpty() && p.compareUpTo (field.first.getCharPointer(), field.first.length()) == 0
                    && (match == nullptr || field.first.length() > match->first.length()))
                    match = &field;

            if (match != nullptr)
            {
                result.appendCharPointer (run, p);
                result << (inString ? EscapeJavaStringLiteral (match->second) : match->second);
                p += match->first.length();
                run = p;
                escaped = false;
                continue;
            }
        }

        auto c = p.getAndAdvance();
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
    result.appendCharPointer (run, p);
    return result;
}

juce::String FillJavaTemplate (const juce::String& javaTemplate, std::initializer_list<JavaTemplateField> fields)
{
    juce::Array<JavaTemplateField> list;
    for (auto& field : fields)
        list.add (field);
    return FillJavaTemplate (javaTemplate, list);
}
