#include "platform/Utf8Text.h"
#include <gtest/gtest.h>

// Bytes from outside as text: valid UTF-8 as it stands, each byte that
// starts no valid sequence as U+FFFD, or the whole refused; the text ends at
// a zero byte. (The strict grammar's cases are ZipEntryCheck's.)
TEST (Utf8Text, InvalidSequencesAreReplacedByteByByteOrRefusedWhole)
{
    const juce::String mark = juce::String::charToString (0xfffd);
    struct TCase { const char* what; std::string bytes; juce::String replaced; bool valid; };
    const TCase cases[] =
    {
        { "plain", "javac: 3 errors", "javac: 3 errors", true },
        { "two-byte", "Gr\xc3\xbc\xc3\x9f" "e", juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f" "e")), true },
        { "four-byte", "\xf0\x9f\x8e\xb9!", juce::String (juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb9!")), true },
        { "Latin-1 byte", "caf\xe9 ok", "caf" + mark + " ok", false },
        { "overlong slash", "a\xc0\xaf" "b", "a" + mark + mark + "b", false },
        { "surrogate", "\xed\xa0\x80x", mark + mark + mark + "x", false },
        { "cut short at the end", "ab\xe2\x82", "ab" + mark + mark, false },
        { "lead then ASCII", "\xe2" "ab", mark + "ab", false },
        { "lead 0xFF", "\xff", mark, false },
        { "ends at a zero byte", std::string ("before\0after", 12), "before", true },
        { "a bad byte after the zero", std::string ("ok\0\xff", 4), "ok", true },
        { "empty", "", "", true },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (Utf8Text::Replacing (c.bytes.data(), c.bytes.size()), c.replaced) << c.what;
        juce::String text ("left over");
        EXPECT_EQ (Utf8Text::Refusing (c.bytes.data(), c.bytes.size(), text), c.valid) << c.what;
        EXPECT_EQ (text, c.valid ? c.replaced : juce::String()) << c.what;
    }
}
