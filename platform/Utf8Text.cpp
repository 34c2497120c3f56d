/*
 * Checks bytes against UTF-8 one sequence at a time and makes strings only from bytes that passed.
 * One routine judges the sequence at a position, and the whole-text check, the mending copy and
 * the refusal all rest on it, so they agree on what is valid. Both converters first cut the input
 * at its first zero byte, while IsValid alone takes the full count and accepts a zero as a
 * one-byte sequence.
 */
#include "platform/Utf8Text.h"
#include <cstring>

namespace
{
    // The length of the valid sequence at `p` (at most `left` bytes), or 0.
    size_t ValidSequenceAt (const unsigned char* p, size_t left) noexcept
    {
        // Read without a look at `left`, so callers must pass at least one byte.
        const auto lead = p[0];
        if (lead < 0x80)
            return 1;
        size_t extra = 0;
        unsigned char lowest = 0x80, highest = 0xbf; // the range of the second byte
        if (lead >= 0xc2 && lead <= 0xdf)
            extra = 1;
        else if (lead >= 0xe0 && lead <= 0xef)
        {
            extra = 2;
            if (lead == 0xe0)
                lowest = 0xa0;       // shorter forms are overlong
            else if (lead == 0xed)
                highest = 0x9f;      // surrogates
        }
        else if (lead >= 0xf0 && lead <= 0xf4)
        {
            extra = 3;
            if (lead == 0xf0)
                lowest = 0x90;       // overlong
            else if (lead == 0xf4)
                highest = 0x8f;      // past U+10FFFF
        }
        else
            return 0;                // a continuation byte, an overlong 0xC0/0xC1 or 0xF5 to 0xFF

        // The length is tested first, so p[1] is read only when it is there. With E2 82 and `left`
        // 2, 1 < 2 returns 0 before a third byte is touched.
        if (left - 1 < extra || p[1] < lowest || p[1] > highest)
            return 0;
        for (size_t k = 2; k <= extra; ++k)
            if ((p[k] & 0xc0) != 0x80)
                return 0;
        return extra + 1;
    }

    size_t UpToZero (const void* bytes, size_t numBytes) noexcept
    {
        // Null counts as empty whatever numBytes says, and never reaches memchr.
        if (bytes == nullptr)
            return 0;
        const void* zero = std::memchr (bytes, 0, numBytes);
        return zero != nullptr ? (size_t) (static_cast<const char*> (zero) - static_cast<const char*> (bytes)) : numBytes;
    }
}

size_t Utf8Text::SequenceLength (const unsigned char* bytes, size_t left) noexcept
{
    return left > 0 ? ValidSequenceAt (bytes, left) : 0;
}

bool Utf8Text::IsValid (const char* bytes, size_t numBytes) noexcept
{
    const auto* p = reinterpret_cast<const unsigned char*> (bytes);
    for (size_t i = 0; i < numBytes;)
    {
        const auto length = ValidSequenceAt (p + i, numBytes - i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}

juce::String Utf8Text::Replacing (const void* bytes, size_t numBytes)
{
    const auto size = UpToZero (bytes, numBytes);
    const auto* text = static_cast<const char*> (bytes);
    if (IsValid (text, size))
        return juce::String::fromUTF8 (text, (int) size);

    static constexpr char replacement[] = "\xef\xbf\xbd";
    const auto* p = reinterpret_cast<const unsigned char*> (text);
    juce::MemoryOutputStream mended (size + 16);
    for (size_t i = 0; i < size;)
    {
        const auto length = ValidSequenceAt (p + i, size - i);
        if (length == 0)
        {
            mended.write (replacement, 3);
            // Stepping one byte lets the next byte be judged as a possible start: E2 82 41 becomes
            // two U+FFFD and then "A".
            ++i;
            continue;
        }
        mended.write (p + i, length);
        i += length;
    }
    return juce::String::fromUTF8 (static_cast<const char*> (mended.getData()), (int) mended.getDataSize());
}

bool Utf8Text::Refusing (const void* bytes, size_t numBytes, juce::String& text)
{
    const auto size = UpToZero (bytes, numBytes);
    // Emptied before the check, so a refusal leaves nothing of the caller's earlier text.
    text = {};
    if (! IsValid (static_cast<const char*> (bytes), size))
        return false;
    text = juce::String::fromUTF8 (static_cast<const char*> (bytes), (int) size);
    return true;
}
