/*
 * Looks a word up in a table indexed by word length: the stated length picks one row, and the text
 * is compared, case included, with the words of that row alone. The table is constant, so calls
 * share no changing state.
 */
#include "ui/helpers/IsJavaKeyword.h"

bool IsJavaKeyword (const juce::String& text, int lengthInCharacters)
{
    // Grouped by length so that a lookup only compares words that can match.
    static const char* const byLength[][16] = {
        /* 0 */ { nullptr },
        /* 1 */ { "_", nullptr },
        /* 2 */ { "do", "if", nullptr },
        /* 3 */ { "for", "int", "new", "try", nullptr },
        /* 4 */ { "byte", "case", "char", "else", "enum", "goto", "long", "null", "this", "true",
                  "void", nullptr },
        /* 5 */ { "break", "catch", "class", "const", "false", "final", "float", "short", "super",
                  "throw", "while", nullptr },
        /* 6 */ { "assert", "double", "import", "native", "public", "return", "static", "switch",
                  "throws", nullptr },
        /* 7 */ { "boolean", "default", "extends", "finally", "package", "private", nullptr },
        /* 8 */ { "abstract", "continue", "strictfp", "volatile", nullptr },
        /* 9 */ { "interface", "protected", "transient", nullptr },
        /* 10 */ { "implements", "instanceof", nullptr },
        /* 11 */ { nullptr },
        /* 12 */ { "synchronized", nullptr },
    };

    // The range test comes first because the length becomes an index into 13 rows, 0 to 12. A
    // length that disagrees with the text, such as 4 for "int", gives false.
    if (lengthInCharacters <= 0 || lengthInCharacters >= (int) juce::numElementsInArray (byLength)
        || text.length() != lengthInCharacters)
        return false;

    // The walk stops at the first null, so every row must keep at least one of its 16 places free.
    for (auto* word = byLength[lengthInCharacters]; *word != nullptr; ++word)
        if (text == *word)
            return true;
    return false;
}
