/*
 * Decodes exactly 32 hex digits of either case into 16 bytes, and hands the whole text to
 * juce::Uuid at the first mismatch.
 */
#include "platform/UuidText.h"

namespace
{
    int HexDigitValue (char c) noexcept
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }
}

juce::Uuid UuidText::Parse (const juce::String& text)
{
    const char* digits = text.toRawUTF8();
    juce::uint8 bytes[16];
    for (int i = 0; i < 16; ++i)
    {
        // A text that ends early stops at its terminator, which is no digit.
        const int high = HexDigitValue (digits[2 * i]);
        // The second digit is read only after a valid first, so nothing past the terminator is
        // touched.
        const int low = high < 0 ? -1 : HexDigitValue (digits[2 * i + 1]);
        if (low < 0)
            return juce::Uuid (text);
        // "3f" gives (3 << 4) | 15 = 63.
        bytes[i] = (juce::uint8) ((high << 4) | low);
    }
    if (digits[32] != 0)
        return juce::Uuid (text);
    return juce::Uuid (bytes);
}
