#pragma once

#include "editor/COmbrixCodeDocument.h"
#include "platform/JuceIncludes.h"
#include "ui/helpers/JavaKeywords.h"

// Splits Java source into coloured tokens for the code editor, and gives the
// source parser, the outline and the tooltips their token stream. The token
// numbers and default colours are those of the framework's C++ tokeniser, so a
// colour scheme made for one fits the other; numbers and most literals are read
// by the framework's own routines. Holds no state: any thread may read with it.
class CJavaCodeTokenizer : public juce::CodeTokeniser
{
public:
    enum TokenType
    {
        tokenType_error = 0,
        tokenType_comment,
        tokenType_keyword,
        tokenType_operator,
        tokenType_identifier,
        tokenType_integer,
        tokenType_float,
        tokenType_string,
        tokenType_bracket,
        tokenType_punctuation,
        tokenType_preprocessor // never produced for Java; kept so the numbering matches
    };

    CJavaCodeTokenizer() = default;
    ~CJavaCodeTokenizer() override = default;

    int readNextToken (juce::CodeDocument::Iterator& source) override;
    // The same reading on the system's own document, for the editor's token
    // lines, the parser and the lookups.
    int readNextToken (COmbrixCodeDocument::Iterator& source);
    juce::CodeEditorComponent::ColourScheme getDefaultColourScheme() override;

    // The token names and default colours in token-number order; the editor
    // component builds its own scheme from the same table.
    static int GetNumTokenTypes() noexcept;
    static const char* GetTokenTypeName (int tokenType) noexcept;
    static juce::uint32 GetDefaultTokenColour (int tokenType) noexcept;

    // True when the whole text is a Java keyword or one of the literals true,
    // false and null.
    static bool IsJavaKeywordText (const juce::String& text);

    // Moves `source` over white space and one token and returns the token's
    // type. At the end of the text it takes nothing and answers tokenType_error.
    // Works on any iterator with the framework iterator's peekNextChar,
    // nextChar, skip and skipToEndOfLine, copyable and assignable.
    template <typename Iterator>
    static int ReadToken (Iterator& source);

private:
    template <typename Iterator>
    static int ReadIdentifier (Iterator& source);

    template <typename Iterator>
    static void SkipIfNext (Iterator& source, juce::juce_wchar c)
    {
        if (source.peekNextChar() == c)
            source.skip();
    }

    // Unicode classification of letters, digits and white space, the same
    // whatever locale the process runs in (Java names may hold any letter).
    static bool IsLetter (juce::juce_wchar c) noexcept;
    static bool IsLetterOrDigit (juce::juce_wchar c) noexcept;
    static bool IsWhiteSpace (juce::juce_wchar c) noexcept;

    static bool IsIdentifierChar (juce::juce_wchar c) noexcept
    {
        return c == '_' || c == '$' || IsLetterOrDigit (c);
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CJavaCodeTokenizer)
};

template <typename Iterator>
int CJavaCodeTokenizer::ReadIdentifier (Iterator& source)
{
    // Keywords are at most 16 characters long; only the first 20 characters of
    // a long identifier are kept, which is plenty to tell it is none.
    constexpr int maxKept = 20;
    juce::juce_wchar kept[maxKept + 1] = {};
    int length = 0;

    while (IsIdentifierChar (source.peekNextChar()))
    {
        auto c = source.nextChar();
        if (length < maxKept)
            kept[length] = c;
        ++length;
    }

    if (length >= 2 && length <= 16)
    {
        // Keywords are plain ASCII; any other character rules one out.
        char ascii[maxKept + 1] = {};
        for (int i = 0; i < length; ++i)
        {
            if (kept[i] <= 0 || kept[i] > 127)
                return tokenType_identifier;
            ascii[i] = (char) kept[i];
        }
        if (IsJavaKeyword (ascii, length))
            return tokenType_keyword;
    }
    return tokenType_identifier;
}

template <typename Iterator>
int CJavaCodeTokenizer::ReadToken (Iterator& source)
{
    using Cpp = juce::CppTokeniserFunctions;

    while (IsWhiteSpace (source.peekNextChar()))
        source.skip();

    const auto c = source.peekNextChar();

    switch (c)
    {
        case 0:
            return tokenType_error;

        case '0': case '1': case '2': case '3': case '4':
        case '5': case '6': case '7': case '8': case '9':
        case '.':
        {
            auto type = Cpp::parseNumber (source);
            if (type != tokenType_error)
                return type;
            source.skip();
            return c == '.' ? tokenType_punctuation : tokenType_error;
        }

        case ',': case ';': case ':':
            source.skip();
            return tokenType_punctuation;

        case '(': case ')': case '{': case '}': case '[': case ']':
            source.skip();
            return tokenType_bracket;

        case '"': case '\'':
            Cpp::skipQuotedString (source);
            return tokenType_string;

        case '+':
            source.skip();
            if (source.peekNextChar() == '+' || source.peekNextChar() == '=')
                source.skip();
            return tokenType_operator;

        case '-':
        {
            source.skip();
            auto type = Cpp::parseNumber (source);
            if (type != tokenType_error)
                return type;
            if (source.peekNextChar() == '-' || source.peekNextChar() == '=')
                source.skip();
            return tokenType_operator;
        }

        case '*': case '%': case '=': case '!':
            source.skip();
            SkipIfNext (source, '=');
            return tokenType_operator;

        case '/':
            source.skip();
            if (source.peekNextChar() == '/')
            {
                source.skipToEndOfLine();
                return tokenType_comment;
            }
            if (source.peekNextChar() == '*')
            {
                source.skip();
                Cpp::skipComment (source);
                return tokenType_comment;
            }
            SkipIfNext (source, '=');
            return tokenType_operator;

        case '?': case '~':
            source.skip();
            return tokenType_operator;

        case '<': case '>': case '|': case '&': case '^':
            // A doubled character is one operator, then an optional '='; so
            // ">>>" reads as ">>" and ">".
            source.skip();
            SkipIfNext (source, c);
            SkipIfNext (source, '=');
            return tokenType_operator;

        default:
            break;
    }

    if (c == '_' || c == '$' || IsLetter (c))
        return ReadIdentifier (source);

    // The at sign of annotations, '#' and everything else Java has no token for.
    source.skip();
    return tokenType_error;
}
