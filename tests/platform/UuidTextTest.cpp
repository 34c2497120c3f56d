#include "platform/UuidText.h"
#include <gtest/gtest.h>

// The direct reading gives the framework's id for every text: the 32-digit
// form in any case, and the texts it leaves to the framework, whose own
// rules (separators skipped, letters past f read as digits, short texts
// padded, long ones cut) must come out the same.
TEST (UuidText, ReadsEveryTextAsTheFrameworkDoes)
{
    const char* const texts[] = {
        "5b03a1dcf89f4f9dad05f22ff125ff00",
        "5B03A1DCF89F4F9DAD05F22FF125FF00",
        "5b03A1dcF89f4F9dAD05f22Ff125fF00",
        "00000000000000000000000000000000",
        "ffffffffffffffffffffffffffffffff",
        "5b03a1dc-f89f-4f9d-ad05-f22ff125ff00",
        "5b03a1dcf89f4f9dad05f22ff125ff0",
        "5b03a1dcf89f4f9dad05f22ff125ff001",
        "5b03a1dcf89f4f9dad05f22ff125ff0012345678",
        "5b03a1dcf89f4f9dad05f22ff125ffzz",
        "g000000000000000000000000000000h",
        " 5b03a1dcf89f4f9dad05f22ff125ff00",
        "5b03a1dcf89f4f9dad05f22ff125ff0 ",
        "DEFAULT",
        "",
        "ab",
        "\xc3\xa9" "5b03a1dcf89f4f9dad05f22ff125ff",
    };
    for (const auto* text : texts)
    {
        const auto input = juce::String::fromUTF8 (text);
        EXPECT_EQ (UuidText::Parse (input), juce::Uuid (input)) << text;
    }

    for (int i = 0; i < 50; ++i)
    {
        const juce::Uuid made;
        EXPECT_EQ (UuidText::Parse (made.toString()), made);
        EXPECT_EQ (UuidText::Parse (made.toString().toUpperCase()), made);
    }
}
