/*
 * Supplies the parts of the Java tokeniser that need no template. Both readNextToken overloads go
 * through ReadToken, so either kind of document yields the same tokens. One table, indexed by
 * token number, serves the names, the single colours and the whole scheme, while the character
 * tests steer how ReadToken and ReadIdentifier advance.
 */
#include "editor/CJavaCodeTokenizer.h"

#include <locale.h>
#include <wctype.h>

namespace
{
struct TTokenTypeEntry
{
    const char* name;
    juce::uint32 colour;
};

// Row order must follow TokenType, because the number is the index: tokenType_keyword is 2 and
// finds "Keyword". Colours are ARGB.
const TTokenTypeEntry tokenTypes[] = {
    { "Error", 0xffcc0000 },       { "Comment", 0xff00aa00 },    { "Keyword", 0xff0000cc },
    { "Operator", 0xff225500 },    { "Identifier", 0xff000000 }, { "Integer", 0xff880000 },
    { "Float", 0xff885500 },       { "String", 0xff990099 },     { "Bracket", 0xff000055 },
    { "Punctuation", 0xff004400 }, { "Preprocessor Text", 0xff660000 },
};

// The process normally runs in the "C" locale, whose wide-character tables
// know only ASCII; Java source may use any Unicode letter in a name, so the
// classification comes from a UTF-8 locale made once for this purpose.
locale_t UnicodeCharacterLocale()
{
    static const locale_t locale = [] {
        // Where this locale does not exist, the "C" one takes over and letters beyond ASCII may no
        // longer be recognised.
        auto l = newlocale (LC_CTYPE_MASK, "C.UTF-8", (locale_t) nullptr);
        return l != (locale_t) nullptr ? l : newlocale (LC_CTYPE_MASK, "C", (locale_t) nullptr);
    }();
    return locale;
}
} // namespace

bool CJavaCodeTokenizer::IsLetter (juce::juce_wchar c) noexcept
{
    if (c < 128)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return iswalpha_l ((wint_t) c, UnicodeCharacterLocale()) != 0;
}

bool CJavaCodeTokenizer::IsLetterOrDigit (juce::juce_wchar c) noexcept
{
    // The end-of-text character 0 fails here, which ends the loop in ReadIdentifier.
    if (c < 128)
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return iswalnum_l ((wint_t) c, UnicodeCharacterLocale()) != 0;
}

bool CJavaCodeTokenizer::IsWhiteSpace (juce::juce_wchar c) noexcept
{
    // The range from tab to carriage return is 9 to 13, so line breaks are skipped between tokens
    // too.
    if (c < 128)
        return c == ' ' || (c >= '\t' && c <= '\r');
    return iswspace_l ((wint_t) c, UnicodeCharacterLocale()) != 0;
}

int CJavaCodeTokenizer::readNextToken (juce::CodeDocument::Iterator& source)
{
    return ReadToken (source);
}

int CJavaCodeTokenizer::readNextToken (COmbrixCodeDocument::Iterator& source)
{
    return ReadToken (source);
}

int CJavaCodeTokenizer::GetNumTokenTypes() noexcept
{
    return (int) juce::numElementsInArray (tokenTypes);
}

const char* CJavaCodeTokenizer::GetTokenTypeName (int tokenType) noexcept
{
    // Valid numbers are 0 to 10; -1 or 11 gives an empty name here and opaque black in
    // GetDefaultTokenColour.
    return juce::isPositiveAndBelow (tokenType, GetNumTokenTypes()) ? tokenTypes[tokenType].name : "";
}

juce::uint32 CJavaCodeTokenizer::GetDefaultTokenColour (int tokenType) noexcept
{
    return juce::isPositiveAndBelow (tokenType, GetNumTokenTypes()) ? tokenTypes[tokenType].colour : 0xff000000;
}

juce::CodeEditorComponent::ColourScheme CJavaCodeTokenizer::getDefaultColourScheme()
{
    juce::CodeEditorComponent::ColourScheme scheme;
    for (auto& entry : tokenTypes)
        scheme.set (entry.name, juce::Colour (entry.colour));
    return scheme;
}

bool CJavaCodeTokenizer::IsJavaKeywordText (const juce::String& text)
{
    // The length counts characters, not bytes. A non-ASCII character still leaves at least one of
    // its bytes within that length, so such text cannot equal a plain ASCII keyword.
    return IsJavaKeyword (text.toRawUTF8(), text.length());
}
