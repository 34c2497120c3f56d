#include "editor/TTokenPosition.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
using T = CJavaCodeTokenizer;

struct TLines
{
    explicit TLines (const juce::String& text)
    {
        document.replaceAllContent (text);
        TokenizeDocumentLines (document, lines, &tokenizer, 1);
    }

    TTokenPosition At (int line, int token) const { return { &lines, line, token }; }

    juce::CodeDocument document;
    CJavaCodeTokenizer tokenizer;
    juce::OwnedArray<CodeEditorLine> lines;
};

using Step = bool (TTokenPosition::*) (SyntaxToken&);

// The trimmed texts of the tokens one step reaches, from `start` until it fails.
juce::String Walk (TTokenPosition start, Step step)
{
    juce::StringArray texts;
    SyntaxToken token;
    while ((start.*step) (token))
        texts.add (token.text.trim());
    return texts.joinIntoString (" ");
}
} // namespace

TEST (TokenPosition, EveryStepFailsWithoutTokensToStandOn)
{
    juce::OwnedArray<CodeEditorLine> none;
    TLines t ("x\n"); // the last line, after the break, holds no token
    const SyntaxToken marker ("marker", 6, 4, 0);

    const TTokenPosition places[] = {
        {},                         // no token lines at all
        { &none, 0, 0 },            // an empty array of lines
        t.At (1, 0),                // a line without tokens
        t.At (9, 0),                // past the last line
        t.At (0, -1),               // a negative token index
    };
    const Step steps[] = { &TTokenPosition::NextToken, &TTokenPosition::PreviousToken,
                           &TTokenPosition::NextSignificantToken, &TTokenPosition::NextSignificantTokenSkippingStrings,
                           &TTokenPosition::PreviousSignificantToken,
                           &TTokenPosition::PreviousSignificantTokenSkippingStrings };

    for (auto& place : places)
    {
        SCOPED_TRACE (juce::String (place.line) + ":" + juce::String (place.token));
        EXPECT_FALSE (place.IsValid());
        auto token = marker;
        EXPECT_FALSE (place.CurrentToken (token));
        for (auto step : steps)
        {
            auto p = place;
            EXPECT_FALSE ((p.*step) (token));
        }
        auto p = place;
        EXPECT_FALSE (p.FindNextBracket ("{", token));
        EXPECT_EQ (token, marker);
    }
}

TEST (TokenPosition, SingleStepsCrossLinesWithoutTokensAndStopAtTheEnds)
{
    // Lines as a reader may meet them: empty ones, a missing record, and no
    // tokens after the last that exists.
    juce::OwnedArray<CodeEditorLine> lines;
    const char* const texts[][2] = { { "a", " b" }, {}, {}, { "c", nullptr }, {}, {} };
    for (auto& row : texts)
    {
        auto* line = new CodeEditorLine();
        for (auto* text : row)
            if (text != nullptr)
                line->tokens.add ({ text, (int) std::strlen (text), T::tokenType_identifier });
        lines.add (line);
    }
    lines.set (2, nullptr);

    EXPECT_EQ (Walk ({ &lines, 0, 0 }, &TTokenPosition::NextToken), "b c");
    EXPECT_EQ (Walk ({ &lines, 3, 0 }, &TTokenPosition::PreviousToken), "b a");

    // The forward walk ends on the last token there is; a failed step leaves
    // the token as it was.
    TTokenPosition p (&lines, 0, 1);
    SyntaxToken token;
    ASSERT_TRUE (p.NextToken (token));
    EXPECT_EQ (p.line, 3);
    EXPECT_EQ (token.text, "c");
    EXPECT_FALSE (p.NextToken (token));
    EXPECT_EQ (token.text, "c");

    // Past the last token of a line: the empty token, and stepping back lands
    // on the line's last token.
    TTokenPosition past (&lines, 0, 5);
    ASSERT_TRUE (past.CurrentToken (token));
    EXPECT_EQ (token, SyntaxToken());
    EXPECT_EQ (token.indexInLine, -1);
    ASSERT_TRUE (past.PreviousToken (token));
    EXPECT_EQ (past.token, 1);
    EXPECT_EQ (token.text, " b");

    TTokenPosition first (&lines, 0, 0);
    EXPECT_FALSE (first.PreviousToken (token));
}

TEST (TokenPosition, SignificantStepsSkipCommentsErrorsAndLineEnds)
{
    // The line end before "{" leaves a remnant typed as a bracket; a string
    // runs over its line end into the next line.
    TLines t ("/* head */ @Deprecated // note\n"
              "class\n"
              "{ /* x */ s = \"open\n"
              "\"; }");

    EXPECT_EQ (Walk (t.At (0, 0), &TTokenPosition::NextSignificantToken), "Deprecated class { s = \"open \" ; }");
    EXPECT_EQ (Walk (t.At (0, 0), &TTokenPosition::NextSignificantTokenSkippingStrings), "Deprecated class { s = ; }");
    EXPECT_EQ (Walk (t.At (3, 2), &TTokenPosition::PreviousSignificantToken), "; \" \"open = s { class Deprecated");
    EXPECT_EQ (Walk (t.At (3, 2), &TTokenPosition::PreviousSignificantTokenSkippingStrings), "; = s { class Deprecated");

    // The significant steps land on the token they deliver.
    auto p = t.At (0, 0);
    SyntaxToken token;
    ASSERT_TRUE (p.NextSignificantToken (token));
    EXPECT_EQ (p.line, 0);
    ASSERT_TRUE (p.CurrentToken (token));
    EXPECT_EQ (token.text.trim(), "Deprecated");

    // From the first significant token there is none before.
    EXPECT_FALSE (p.PreviousSignificantToken (token));

    const struct
    {
        SyntaxToken token;
        bool withStrings, withoutStrings;
    } rules[] = {
        { { " x", 2, T::tokenType_identifier }, true, true },
        { { "\n", 2, T::tokenType_bracket }, false, false },
        { { "\r", 2, T::tokenType_keyword }, false, false },
        { { "\"a\r\n", 4, T::tokenType_string }, true, false },
        { { "\"a\"", 3, T::tokenType_string }, true, false },
        { { "// c", 4, T::tokenType_comment }, false, false },
        { { "@", 1, T::tokenType_error }, false, false },
    };
    for (auto& rule : rules)
    {
        SCOPED_TRACE (rule.token.text);
        EXPECT_EQ (TTokenPosition::IsSignificant (rule.token, true), rule.withStrings);
        EXPECT_EQ (TTokenPosition::IsSignificant (rule.token, false), rule.withoutStrings);
    }
}

TEST (TokenPosition, FindNextBracketStopsOnlyAtARealBracket)
{
    TLines t ("void f() /* { */ \"{\" '{'\n"
              "\n"
              "    {  }");
    auto p = t.At (0, 0);
    SyntaxToken token;
    ASSERT_TRUE (p.FindNextBracket ("{", token));
    EXPECT_EQ (p.line, 2);
    EXPECT_EQ (p.token, 0);
    EXPECT_EQ (token.text, "    {");

    ASSERT_TRUE (p.FindNextBracket ("}", token));
    EXPECT_FALSE (p.FindNextBracket ("}", token));
}

TEST (TokenPosition, BracesMatchAcrossLinesWhateverStringsAndCommentsHold)
{
    // Counting "{" and "}" with the significant steps that skip strings finds
    // the brace that closes a block; braces in strings, characters and
    // comments are no tokens of their own.
    TLines t ("class A {\n"
              "  void f() { String s = \"}\"; char c = '}'; // }\n"
              "    if (x) { /* } */ }\n"
              "  }\n"
              "  int g;\n"
              "}\n");

    const struct
    {
        int openLine, closeLine, closeToken;
    } blocks[] = { { 0, 5, 0 }, { 1, 3, 0 }, { 2, 2, 6 } };

    for (auto& block : blocks)
    {
        SCOPED_TRACE (block.openLine);
        auto p = t.At (block.openLine, 0);
        SyntaxToken token;
        ASSERT_TRUE (p.FindNextBracket ("{", token));
        ASSERT_EQ (p.line, block.openLine);

        int depth = 0;
        bool found = false;
        while (! found && p.NextSignificantTokenSkippingStrings (token))
        {
            const auto text = token.text.trim();
            if (text == "{")
                ++depth;
            else if (text == "}" && --depth < 0)
                found = true;
        }
        ASSERT_TRUE (found);
        EXPECT_EQ (p.line, block.closeLine);
        EXPECT_EQ (p.token, block.closeToken);
    }
}

TEST (TokenPosition, PositionsOrderByLineThenToken)
{
    TTokenPosition a (nullptr, 1, 5), b (nullptr, 2, 0), c (nullptr, 2, 1);
    EXPECT_TRUE (a < b && b < c && a < c);
    EXPECT_TRUE (c > a && b >= b && b <= c);
    EXPECT_EQ (b, TTokenPosition (nullptr, 2, 0));
    EXPECT_NE (b, c);
}
