#pragma once

#include "platform/JuceIncludes.h"

// The one way bytes from outside the program (a file, a pipe, a peer's
// packet, a tool's output) become text. The framework's conversion takes
// bytes that are not UTF-8 as they come (its text operations then read past
// the end of such a string); here every sequence is checked first, and one
// that is not UTF-8 is replaced or the whole text refused, as the reader
// needs. The text ends at the first zero byte, as the framework's strings
// do. Any thread.
namespace Utf8Text
{
    // Strict UTF-8: no overlong forms, no surrogates, nothing past U+10FFFF,
    // no lone continuation bytes, no sequence cut short, no lead byte
    // 0xF5 to 0xFF.
    bool IsValid (const char* bytes, size_t numBytes) noexcept;

    // The length of the valid sequence that starts at `bytes` (at most
    // `left` of them, at least one), 0 when none starts there.
    size_t SequenceLength (const unsigned char* bytes, size_t left) noexcept;

    // The text of the bytes, each byte that starts no valid sequence read as
    // U+FFFD: what a reader shows or keeps whatever it is handed.
    juce::String Replacing (const void* bytes, size_t numBytes);

    // The text of the bytes when they are all valid; false (and `text`
    // empty) otherwise: for a reader that refuses damaged input whole.
    bool Refusing (const void* bytes, size_t numBytes, juce::String& text);
}
