#include "web/client/WebJsonText.h"
#include "platform/Utf8Text.h"

#include <cstring>

namespace
{
    bool Refuse (juce::String* whyNot, const juce::String& reason)
    {
        if (whyNot != nullptr)
            *whyNot = reason;
        return false;
    }

    bool IsBlank (unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    bool IsDigit (unsigned char c) { return c >= '0' && c <= '9'; }
    bool IsHexDigit (unsigned char c) { return IsDigit (c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

    // The strict grammar read in one pass, with the open containers on a
    // stack of fixed size instead of the call stack.
    class TStrictReader
    {
    public:
        TStrictReader (const void* utf8, size_t numBytes, juce::String* why)
            : text (static_cast<const unsigned char*> (utf8)), end (numBytes), whyNot (why)
        {
        }

        bool Read()
        {
            SkipBlanks();
            if (at == end)
                return Fail ("no document");
            if (text[at] != '{' && text[at] != '[')
                return Fail ("the document is no object or array");

            auto next = TNext::value;
            while (depth > 0 || next == TNext::value)
            {
                SkipBlanks();
                if (at == end)
                    return Fail ("the text ends inside the document");
                const auto c = text[at];
                switch (next)
                {
                    case TNext::valueOrClose:
                        if (c == ']')
                        {
                            next = Close();
                            break;
                        }
                        [[fallthrough]];
                    case TNext::value:
                        if (c == '{' || c == '[')
                        {
                            if (depth == WebJsonText::maximumDepth)
                                return Refuse (whyNot, "nested deeper than " + juce::String (WebJsonText::maximumDepth)
                                                           + " levels at byte " + juce::String ((juce::int64) at));
                            open[depth++] = c;
                            ++at;
                            next = c == '{' ? TNext::nameOrClose : TNext::valueOrClose;
                            break;
                        }
                        if (! ReadScalar())
                            return false;
                        next = TNext::commaOrClose;
                        break;
                    case TNext::nameOrClose:
                        if (c == '}')
                        {
                            next = Close();
                            break;
                        }
                        [[fallthrough]];
                    case TNext::name:
                        if (c != '"')
                            return Fail ("expected a member name in double quotes");
                        if (at + 1 < end && text[at + 1] == '"')
                            return Fail ("an empty member name, which the parser cannot hold");
                        if (! ReadString())
                            return false;
                        next = TNext::colon;
                        break;
                    case TNext::colon:
                        if (c != ':')
                            return Fail ("expected ':'");
                        ++at;
                        next = TNext::value;
                        break;
                    case TNext::commaOrClose:
                    {
                        const bool inObject = open[depth - 1] == '{';
                        if (c == ',')
                        {
                            ++at;
                            next = inObject ? TNext::name : TNext::value;
                        }
                        else if (c == (inObject ? '}' : ']'))
                            next = Close();
                        else
                            return Fail (inObject ? "expected ',' or '}'" : "expected ',' or ']'");
                        break;
                    }
                }
            }
            SkipBlanks();
            if (at != end)
                return Fail ("text after the end of the document");
            return true;
        }

    private:
        enum class TNext { value, valueOrClose, name, nameOrClose, colon, commaOrClose };

        bool Fail (const char* what)
        {
            return Refuse (whyNot, "not JSON at byte " + juce::String ((juce::int64) at) + ": " + what);
        }

        void SkipBlanks()
        {
            while (at < end && IsBlank (text[at]))
                ++at;
        }

        TNext Close()
        {
            ++at;
            --depth;
            return TNext::commaOrClose;
        }

        bool ReadScalar()
        {
            const auto c = text[at];
            if (c == '"')
                return ReadString();
            if (c == '-' || IsDigit (c))
                return ReadNumber();
            for (const char* word : { "true", "false", "null" })
            {
                const auto length = std::strlen (word);
                if (end - at >= length && std::memcmp (text + at, word, length) == 0)
                {
                    at += length;
                    return true;
                }
            }
            if (c == '\'')
                return Fail ("a string in single quotes");
            return Fail ("expected a value");
        }

        bool ReadString()
        {
            ++at;
            for (;;)
            {
                if (at == end)
                    return Fail ("the text ends inside a string");
                const auto c = text[at];
                if (c == '"')
                {
                    ++at;
                    return true;
                }
                if (c == '\\')
                {
                    if (end - at < 2)
                        return Fail ("the text ends inside an escape");
                    const auto e = text[at + 1];
                    if (e == 'u')
                    {
                        if (end - at < 6 || ! IsHexDigit (text[at + 2]) || ! IsHexDigit (text[at + 3])
                            || ! IsHexDigit (text[at + 4]) || ! IsHexDigit (text[at + 5]))
                            return Fail ("an escape \\u without four hex digits");
                        at += 6;
                    }
                    else if (e == '"' || e == '\\' || e == '/' || e == 'b' || e == 'f' || e == 'n' || e == 'r' || e == 't')
                        at += 2;
                    else
                        return Fail ("an escape that JSON has not");
                    continue;
                }
                if (c < 0x20)
                    return Fail ("a control character inside a string");
                if (c < 0x80)
                {
                    ++at;
                    continue;
                }
                const auto length = Utf8Text::SequenceLength (text + at, end - at);
                if (length == 0)
                    return Fail ("not UTF-8 text");
                at += length;
            }
        }

        // Steps over the digits from `at` and counts them.
        size_t Digits()
        {
            const auto start = at;
            while (at < end && IsDigit (text[at]))
                ++at;
            return at - start;
        }

        bool ReadNumber()
        {
            if (text[at] == '-')
                ++at;
            if (at == end || ! IsDigit (text[at]))
                return Fail ("a minus sign without digits");
            if (text[at] == '0')
            {
                ++at;
                if (at < end && IsDigit (text[at]))
                    return Fail ("a number with a leading zero");
            }
            else if (Digits() > (size_t) WebJsonText::maximumWholeDigits)
                return Fail ("a number with more digits than the parser holds");
            if (at < end && text[at] == '.')
            {
                ++at;
                if (Digits() == 0)
                    return Fail ("a decimal point without digits after it");
            }
            if (at < end && (text[at] == 'e' || text[at] == 'E'))
            {
                ++at;
                if (at < end && (text[at] == '+' || text[at] == '-'))
                    ++at;
                const auto digits = Digits();
                if (digits == 0)
                    return Fail ("an exponent without digits");
                if (digits > (size_t) WebJsonText::maximumExponentDigits)
                    return Fail ("an exponent with more digits than the parser holds");
            }
            return true;
        }

        const unsigned char* text;
        const size_t end;
        juce::String* whyNot;
        size_t at = 0;
        unsigned char open[WebJsonText::maximumDepth] {};
        int depth = 0;
    };
}

bool WebJsonText::Check (const void* utf8, size_t numBytes, juce::String* whyNot)
{
    if (numBytes > maximumBytes)
        return Refuse (whyNot, juce::String ((juce::int64) numBytes) + " bytes, more than an answer may have");
    return TStrictReader (utf8, numBytes, whyNot).Read();
}

WebJsonText::TResult WebJsonText::Parse (const void* utf8, size_t numBytes, juce::var& value, juce::String* whyNot)
{
    value = juce::var();
    if (! Check (utf8, numBytes, whyNot))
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
    // A text holds no NUL: its bytes end at the first, which is found far
    // faster than by counting each character's bytes.
    const auto* bytes = text.toRawUTF8();
    return Parse (bytes, std::strlen (bytes), value, whyNot);
}

juce::String WebJsonText::Quoted (const juce::String& text)
{
    // Pieces without the bell character are escaped by the framework as
    // before; the bell itself gets JSON's only form for it.
    juce::String quoted ("\"");
    int from = 0;
    for (int bell; (bell = text.indexOfChar (from, (juce::juce_wchar) 7)) >= 0; from = bell + 1)
        quoted << juce::JSON::escapeString (text.substring (from, bell)) << "\\u0007";
    quoted << juce::JSON::escapeString (text.substring (from)) << "\"";
    return quoted;
}
