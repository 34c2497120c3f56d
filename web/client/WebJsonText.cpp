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

    int HexValue (unsigned char c) { return IsDigit (c) ? c - '0' : (c | 0x20) - 'a' + 10; }

    // The largest magnitude the parser sums a whole number into without
    // overflow: one more digit of it and the 64-bit sum wraps.
    constexpr const char* largestWholeNumber = "9223372036854775807";

    // The strict grammar read in one pass, with the open containers on a
    // stack of fixed size instead of the call stack. Two forms of strict
    // JSON the parser reads wrongly are noted as the reader meets them, and
    // with an output given, the text is written there with each of them in
    // a form the parser reads right: an escaped surrogate pair (which the
    // parser would keep as two halves, bytes that are no UTF-8) becomes the
    // character's own bytes, and a number the parser cannot hold (its sums
    // would overflow) becomes a string of its digits.
    class TStrictReader
    {
    public:
        TStrictReader (const void* utf8, size_t numBytes, juce::String* why, juce::MemoryOutputStream* rewritten = nullptr)
            : text (static_cast<const unsigned char*> (utf8)), end (numBytes), whyNot (why), out (rewritten)
        {
        }

        // Whether the text held a form that the output writes differently.
        bool NeedsRewrite() const noexcept { return bNeedsRewrite; }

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
            if (out != nullptr)
                out->write (text + copied, end - copied);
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

        // Writes the text read since the last replacement, then `bytes` in
        // place of the text from `from` to `at`.
        void Replace (size_t from, const void* bytes, size_t numBytes)
        {
            bNeedsRewrite = true;
            if (out == nullptr)
                return;
            out->write (text + copied, from - copied);
            out->write (bytes, numBytes);
            copied = at;
        }

        // The code unit of the escape \uXXXX at `at`, whose digits were
        // checked.
        int EscapedUnit (size_t from) const
        {
            return (HexValue (text[from + 2]) << 12) | (HexValue (text[from + 3]) << 8)
                   | (HexValue (text[from + 4]) << 4) | HexValue (text[from + 5]);
        }

        bool IsUnicodeEscape (size_t from) const
        {
            return end - from >= 6 && text[from] == '\\' && text[from + 1] == 'u' && IsHexDigit (text[from + 2])
                   && IsHexDigit (text[from + 3]) && IsHexDigit (text[from + 4]) && IsHexDigit (text[from + 5]);
        }

        // An escape of a surrogate half stands for a character only as the
        // first half of a pair followed at once by the second: a lone or
        // reversed half is no character, as its raw bytes are no UTF-8.
        bool ReadUnicodeEscape()
        {
            const auto unit = EscapedUnit (at);
            // The program's texts end at a NUL: what followed it would be
            // lost without a word, and the parser refuses it anyway.
            if (unit == 0)
                return Refuse (whyNot, "an escaped NUL character (\\u0000) at byte " + juce::String ((juce::int64) at)
                                           + ", which no text of the program can hold");
            if (unit < 0xd800 || unit > 0xdfff)
            {
                at += 6;
                return true;
            }
            if (unit > 0xdbff)
                return Fail ("an escaped second surrogate half without a first");
            if (! IsUnicodeEscape (at + 6))
                return Fail ("an escaped first surrogate half without a second");
            const auto second = EscapedUnit (at + 6);
            if (second < 0xdc00 || second > 0xdfff)
                return Fail ("an escaped first surrogate half without a second");
            const auto from = at;
            at += 12;
            const auto c = 0x10000 + (((unit - 0xd800) << 10) | (second - 0xdc00));
            const unsigned char bytes[4] = { (unsigned char) (0xf0 | (c >> 18)), (unsigned char) (0x80 | ((c >> 12) & 0x3f)),
                                             (unsigned char) (0x80 | ((c >> 6) & 0x3f)), (unsigned char) (0x80 | (c & 0x3f)) };
            Replace (from, bytes, sizeof (bytes));
            return true;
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
                        if (! IsUnicodeEscape (at))
                            return Fail ("an escape \\u without four hex digits");
                        if (! ReadUnicodeEscape())
                            return false;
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

        // The parser sums a number's whole digits into a 64-bit integer and
        // its exponent's into an int, without a check for overflow. A whole
        // part of up to 19 digits within that integer's range is read as it
        // is; a number whose whole part is past the range or whose exponent
        // has more than 9 digits becomes the string of its text, so that the
        // answer stays readable and the caller sees the digits as sent.
        bool ReadNumber()
        {
            const auto start = at;
            if (text[at] == '-')
                ++at;
            if (at == end || ! IsDigit (text[at]))
                return Fail ("a minus sign without digits");
            const auto wholeStart = at;
            size_t wholeDigits = 1;
            if (text[at] == '0')
            {
                ++at;
                if (at < end && IsDigit (text[at]))
                    return Fail ("a number with a leading zero");
            }
            else
                wholeDigits = Digits();
            if (at < end && text[at] == '.')
            {
                ++at;
                if (Digits() == 0)
                    return Fail ("a decimal point without digits after it");
            }
            bool longExponent = false;
            if (at < end && (text[at] == 'e' || text[at] == 'E'))
            {
                ++at;
                if (at < end && (text[at] == '+' || text[at] == '-'))
                    ++at;
                const auto digits = Digits();
                if (digits == 0)
                    return Fail ("an exponent without digits");
                longExponent = digits > (size_t) WebJsonText::maximumExponentDigits;
            }
            const auto largest = std::strlen (largestWholeNumber);
            const bool fitsTheSum = wholeDigits <= (size_t) WebJsonText::maximumWholeDigits
                                    || (wholeDigits == largest
                                        && std::memcmp (text + wholeStart, largestWholeNumber, largest) <= 0);
            if (! fitsTheSum || longExponent)
            {
                std::string quoted;
                quoted.reserve (at - start + 2);
                quoted += '"';
                quoted.append (reinterpret_cast<const char*> (text + start), at - start);
                quoted += '"';
                Replace (start, quoted.data(), quoted.size());
            }
            return true;
        }

        const unsigned char* text;
        const size_t end;
        juce::String* whyNot;
        juce::MemoryOutputStream* out;
        size_t at = 0;
        size_t copied = 0; // the text before this is written to the output
        bool bNeedsRewrite = false;
        unsigned char open[WebJsonText::maximumDepth] {};
        int depth = 0;
    };
}

namespace
{
    bool IsWithinSize (size_t numBytes, juce::String* whyNot)
    {
        return numBytes <= WebJsonText::maximumBytes
               || Refuse (whyNot, juce::String ((juce::int64) numBytes) + " bytes, more than an answer may have");
    }
}

bool WebJsonText::Check (const void* utf8, size_t numBytes, juce::String* whyNot)
{
    return IsWithinSize (numBytes, whyNot) && TStrictReader (utf8, numBytes, whyNot).Read();
}

WebJsonText::TResult WebJsonText::Parse (const void* utf8, size_t numBytes, juce::var& value, juce::String* whyNot)
{
    value = juce::var();
    TStrictReader check (utf8, numBytes, whyNot);
    if (! IsWithinSize (numBytes, whyNot) || ! check.Read())
        return TResult::refused;
    // Only a text that holds forms the parser reads wrongly is copied.
    juce::MemoryOutputStream rewritten;
    if (check.NeedsRewrite())
    {
        rewritten.preallocate (numBytes + 64);
        TStrictReader (utf8, numBytes, nullptr, &rewritten).Read();
        utf8 = rewritten.getData();
        numBytes = rewritten.getDataSize();
    }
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
