#pragma once

#include "platform/JuceIncludes.h"

// The one way JSON from outside the program (the web service's answers) is
// read. The framework's JSON parser recurses once per level of nesting, so a
// text nested some ten thousand levels deep ends the process on a stack
// overflow, and it reads more than JSON (strings in single quotes, escapes
// JSON has not, numbers JSON has not, text after the document). A guard that
// followed only some of those readings would count brackets the parser reads
// differently, so the text is checked first, by a scan that recurses
// nowhere, against the strict JSON grammar, and refused with a short reason
// when it is no strict JSON, larger than any answer is or nested deeper than
// any answer is. On what passes, the parser reads exactly what the check
// read: strict JSON that the parser would read wrongly is handed to it in a
// form it reads right (an escaped surrogate pair as the character's UTF-8, a
// number past what it can hold as the string of its digits). Any thread.
namespace WebJsonText
{
    // As large as the web client lets an answer be.
    constexpr size_t maximumBytes = (size_t) 32 * 1024 * 1024;
    // The service's documents nest a handful of levels (page, list, product,
    // settings).
    constexpr int maximumDepth = 64;
    // The parser adds up a number's whole part and its exponent without
    // checking for overflow: a number with more digits than those sums hold
    // reaches it as a string of its text (a whole number of 19 digits within
    // the 64-bit range stays a number).
    constexpr int maximumWholeDigits = 18;
    constexpr int maximumExponentDigits = 9;

    // False, with the reason in `whyNot`, when the text is larger than an
    // answer may be, nested deeper than the limit, or not an object or array
    // in the strict JSON grammar (UTF-8; strings in double quotes with JSON's
    // escapes, an escaped surrogate half only as part of a pair; numbers,
    // true, false and null; nothing after the document but blanks), when
    // a member name is empty (the framework holds member names as
    // identifiers, which cannot be empty), or when a string holds an escaped
    // NUL. The parser is safe to run on it otherwise.
    bool Check (const void* utf8, size_t numBytes, juce::String* whyNot = nullptr);

    enum class TResult { parsed, refused, notJson };

    // The text checked, then parsed (escaped pairs and long numbers as the
    // check describes). `refused` when the check fails (an escaped NUL
    // included: the program's texts end at one), `notJson` when the
    // framework's parser refuses what the check passed; the value is then
    // void and `whyNot` says why.
    TResult Parse (const void* utf8, size_t numBytes, juce::var& value, juce::String* whyNot = nullptr);
    TResult Parse (const juce::String& text, juce::var& value, juce::String* whyNot = nullptr);

    // The text as a JSON string with its quotes, in the strict form the
    // check reads (the framework's escaping writes the bell character as
    // "\a", which JSON has not).
    juce::String Quoted (const juce::String& text);
}
