/*
 * Looks up a zero-terminated word by letting the stated length choose one of several null-ended
 * tables and then comparing the whole text with each entry. Lengths 2 to 7 have a table each, and
 * longer words share one.
 */
#include "ui/helpers/JavaKeywords.h"
#include <cstring>

namespace
{
const char* const words2[] = { "do", "if", nullptr };
const char* const words3[] = { "for", "int", "new", "try", nullptr };
const char* const words4[] = { "byte", "case", "char", "else", "enum", "long", "this", "void", "true", "null", "goto", nullptr };
const char* const words5[] = { "break", "catch", "class", "final", "float", "short", "super", "throw", "while", "false", "const", nullptr };
const char* const words6[] = { "assert", "double", "import", "native", "public", "return", "static", "switch", "throws", nullptr };
const char* const words7[] = { "boolean", "default", "extends", "finally", "package", "private", nullptr };
const char* const wordsLong[] = { "abstract", "continue", "implements", "instanceof", "interface", "protected",
                                  "strictfp", "synchronized", "transient", "volatile", nullptr };
}

bool IsJavaKeyword (const char* text, int length)
{
    // The length is not checked against the text, it only picks the table: "int" with length 4 is
    // sought among the four-letter words and gives false.
    if (text == nullptr)
        return false;

    const char* const* table = nullptr;
    switch (length)
    {
        case 2: table = words2; break;
        case 3: table = words3; break;
        case 4: table = words4; break;
        case 5: table = words5; break;
        case 6: table = words6; break;
        case 7: table = words7; break;
        default:
            // The longest entry, "synchronized", has 12 characters, so lengths 13 to 16 walk the
            // shared table without a match.
            if (length >= 8 && length <= 16)
                table = wordsLong;
            break;
    }
    // Length 1 ends here, so a lone underscore gives false, unlike in the juce::String overload.
    if (table == nullptr)
        return false;

    for (auto* word = table; *word != nullptr; ++word)
        if (std::strcmp (text, *word) == 0)
            return true;
    return false;
}
