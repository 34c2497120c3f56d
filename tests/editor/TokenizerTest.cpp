#include "editor/CJavaCodeTokenizer.h"

#include <gtest/gtest.h>
#include <type_traits>

namespace
{
using T = CJavaCodeTokenizer;

struct TReadToken
{
    juce::String text; // trimmed
    int type;
};

// Reads the whole text through a document's iterator and returns each
// token's trimmed text: the framework's own document, as the framework's
// editor would read it, or the system's, as the editor's token lines, the
// parser and the lookups read.
template <typename Document>
std::vector<TReadToken> ReadAllThrough (const juce::String& source)
{
    Document document;
    if constexpr (std::is_same_v<Document, COmbrixCodeDocument>)
        document.replaceAllContent (source, false);
    else
        document.replaceAllContent (source);
    typename Document::Iterator it (document);
    CJavaCodeTokenizer tokenizer;

    std::vector<TReadToken> result;
    for (;;)
    {
        const int before = it.getPosition();
        const int type = tokenizer.readNextToken (it);
        if (it.getPosition() == before)
            break;
        result.push_back ({ document.getTextBetween (typename Document::Position (document, before), it.toPosition()).trim(), type });
    }
    return result;
}

std::vector<TReadToken> ReadAll (const juce::String& source) { return ReadAllThrough<juce::CodeDocument> (source); }
std::vector<TReadToken> ReadAllFromSystemDocument (const juce::String& source) { return ReadAllThrough<COmbrixCodeDocument> (source); }

std::string Describe (const std::vector<TReadToken>& tokens)
{
    juce::StringArray parts;
    for (auto& t : tokens)
        parts.add ("[" + t.text + "]" + juce::String (t.type));
    return parts.joinIntoString (" ").toStdString();
}
} // namespace

TEST (JavaTokenizer, EveryJavaKeywordAndLiteralIsAKeywordAndNothingElseIs)
{
    const char* const keywords[] = {
        "abstract", "assert", "boolean", "break", "byte", "case", "catch", "char", "class", "const", "continue",
        "default", "do", "double", "else", "enum", "extends", "final", "finally", "float", "for", "goto", "if",
        "implements", "import", "instanceof", "int", "interface", "long", "native", "new", "package", "private",
        "protected", "public", "return", "short", "static", "strictfp", "super", "switch", "synchronized", "this",
        "throw", "throws", "transient", "try", "void", "volatile", "while", "true", "false", "null",
    };
    ASSERT_EQ (juce::numElementsInArray (keywords), 53);

    for (auto* word : keywords)
    {
        SCOPED_TRACE (word);
        auto tokens = ReadAll (word);
        ASSERT_EQ (tokens.size(), 1u);
        EXPECT_EQ (tokens[0].type, T::tokenType_keyword);
        EXPECT_TRUE (T::IsJavaKeywordText (word));
    }

    // Words that look like keywords, C++'s keywords, contextual words and a
    // keyword grown past the longest keyword's length.
    for (auto* word : { "String", "Override", "var", "record", "Null", "TRUE", "integer", "do_", "_", "$", "x",
                        "sizeof", "delete", "synchronizedX", "instanceofabcdefgh", "strictfpstrictfpstrictfp" })
    {
        SCOPED_TRACE (word);
        auto tokens = ReadAll (word);
        ASSERT_EQ (tokens.size(), 1u);
        EXPECT_EQ (tokens[0].type, T::tokenType_identifier);
        EXPECT_FALSE (T::IsJavaKeywordText (word));
    }
}

TEST (JavaTokenizer, SplitsJavaTextAsTheReadingRulesSay)
{
    const struct
    {
        const char* source;
        const char* expected;
    } cases[] = {
        // annotations, '$' in names, no preprocessor
        { "@Override", "[@]0 [Override]4" },
        { "$value a$b $ _x1", "[$value]4 [a$b]4 [$]4 [_x1]4" },
        { "#include <a>", "[#]0 [include]4 [<]3 [a]4 [>]3" },
        { "café ñ1 αβ", "[café]4 [ñ1]4 [αβ]4" },
        // a letter beyond ASCII never makes a keyword of a word ("ũ" is 0x169)
        { "ũnt iñt", "[ũnt]4 [iñt]4" },
        // numbers, and the '.' that is not one
        { ".5 .x", "[.5]6 [.]9 [x]4" },
        { "a.b()", "[a]4 [.]9 [b]4 [(]8 [)]8" },
        { "0x1F 017 10L 42 3.5f 1e10 2.", "[0x1F]5 [017]5 [10L]5 [42]5 [3.5f]6 [1e10]6 [2.]6" },
        { "1.0d 10l", "[1.0]6 [d]4 [10l]5" },
        { "-1 a-1 a - b", "[-1]5 [a]4 [-1]5 [a]4 [-]3 [b]4" },
        { "-.5 --x x-=2", "[-.5]6 [--]3 [x]4 [x]4 [-=]3 [2]5" },
        // operators
        { "x>>>=y", "[x]4 [>>]3 [>=]3 [y]4" },
        { "a>>>b", "[a]4 [>>]3 [>]3 [b]4" },
        { "a<<=b c&&d e||f g^=h i|j", "[a]4 [<<=]3 [b]4 [c]4 [&&]3 [d]4 [e]4 [||]3 [f]4 [g]4 [^=]3 [h]4 [i]4 [|]3 [j]4" },
        { "i++ j+=1 k*=2 m%n a==b c!=d !e", "[i]4 [++]3 [j]4 [+=]3 [1]5 [k]4 [*=]3 [2]5 [m]4 [%]3 [n]4 [a]4 [==]3 [b]4 [c]4 [!=]3 [d]4 [!]3 [e]4" },
        { "a?b:~c", "[a]4 [?]3 [b]4 [:]9 [~]3 [c]4" },
        { "a/b c/=d", "[a]4 [/]3 [b]4 [c]4 [/=]3 [d]4" },
        { "List<List<T>> x;", "[List]4 [<]3 [List]4 [<]3 [T]4 [>>]3 [x]4 [;]9" },
        // brackets and punctuation
        { "{[()]};,:", "[{]8 [[]8 [(]8 [)]8 []]8 [}]8 [;]9 [,]9 [:]9" },
        // strings and characters, with escapes
        { "'c' '\\'' \"a\\\"b\" \"\"", "['c']7 ['\\'']7 [\"a\\\"b\"]7 [\"\"]7" },
        // comments
        { "/* c */ x // rest\ny", "[/* c */]1 [x]4 [// rest]1 [y]4" },
        { "/** doc **/int", "[/** doc **/]1 [int]2" },
        // an unterminated string or block comment runs to the end of the text
        { "s = \"abc\ndef", "[s]4 [=]3 [\"abc\ndef]7" },
        { "x /* abc\n def", "[x]4 [/* abc\n def]1" },
        { "'", "[']7" },
        // white space is not a token of its own; the last read takes it with nothing
        { "  \t\r\n", "[]0" },
        { "", "" },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.source);
        const auto source = juce::String::fromUTF8 (c.source);
        EXPECT_EQ (Describe (ReadAll (source)), juce::String::fromUTF8 (c.expected).toStdString());
        EXPECT_EQ (Describe (ReadAllFromSystemDocument (source)), juce::String::fromUTF8 (c.expected).toStdString());
    }
}

TEST (JavaTokenizer, TakesNothingAtTheEndOfTheText)
{
    juce::CodeDocument document;
    document.replaceAllContent ("x");
    juce::CodeDocument::Iterator it (document);
    CJavaCodeTokenizer tokenizer;

    EXPECT_EQ (tokenizer.readNextToken (it), T::tokenType_identifier);
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ (tokenizer.readNextToken (it), T::tokenType_error);
        EXPECT_EQ (it.getPosition(), 1);
    }
}

TEST (JavaTokenizer, ColourSchemeMatchesTheFrameworkTokeniserNumbering)
{
    // Colour schemes and token numbers are shared with the framework's C++
    // tokeniser: the same names in the same order, with the same colours.
    CJavaCodeTokenizer java;
    juce::CPlusPlusCodeTokeniser cpp;
    const auto ours = java.getDefaultColourScheme();
    const auto theirs = cpp.getDefaultColourScheme();

    ASSERT_EQ (ours.types.size(), 11);
    ASSERT_EQ (ours.types.size(), theirs.types.size());
    for (int i = 0; i < ours.types.size(); ++i)
    {
        EXPECT_EQ (ours.types[i].name, theirs.types[i].name);
        EXPECT_EQ (ours.types[i].colour, theirs.types[i].colour) << ours.types[i].name;
        EXPECT_EQ (juce::String (T::GetTokenTypeName (i)), ours.types[i].name);
    }
    EXPECT_EQ (ours.types[T::tokenType_preprocessor].name, "Preprocessor Text");
}
