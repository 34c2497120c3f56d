#include "editor/CodeEditorLine.h"

#include <gtest/gtest.h>

namespace
{
using T = CJavaCodeTokenizer;

struct TTokenLines
{
    explicit TTokenLines (const juce::String& text, int spacesPerTab = 1, bool tokenize = true)
    {
        document.replaceAllContent (text);
        TokenizeDocumentLines (document, lines, tokenize ? &tokenizer : nullptr, spacesPerTab);
    }

    const SyntaxToken& Token (int line, int token) const { return lines[line]->tokens.getReference (token); }

    juce::CodeDocument document;
    CJavaCodeTokenizer tokenizer;
    juce::OwnedArray<CodeEditorLine> lines;
};
} // namespace

TEST (CodeEditorLine, TokensCompareByContentAndOutOfRangeGivesTheEmptyToken)
{
    EXPECT_EQ (SyntaxToken ("int", 3, 2, 0), SyntaxToken ("int", 3, 2, 7));
    EXPECT_NE (SyntaxToken ("int", 3, 2), SyntaxToken ("int", 4, 2));
    EXPECT_NE (SyntaxToken ("int", 3, 2), SyntaxToken ("int", 3, 4));

    CodeEditorLine line;
    line.tokens.add ({ "a", 1, 4, 0 });
    line.readOnly = true;
    line.highlightColumnEnd = 3;
    EXPECT_EQ (line.GetToken (0).indexInLine, 0);
    for (int outside : { -1, 1, 100 })
    {
        auto t = line.GetToken (outside);
        EXPECT_TRUE (t.text.isEmpty());
        EXPECT_EQ (t.length, 0);
        EXPECT_EQ (t.tokenType, 0);
        EXPECT_EQ (t.indexInLine, -1);
    }
    line.Clear();
    EXPECT_TRUE (line.tokens.isEmpty());
    EXPECT_FALSE (line.readOnly);
    EXPECT_EQ (line.highlightColumnEnd, 0);
}

TEST (TokenLines, EachLineIsCutIntoTokensThatRebuildItsTextExactly)
{
    // Every kind of line break, a comment and a string that run over several
    // lines, a line comment, blank lines and a last line without a break. The
    // token texts of a line, joined, are the line itself, and each token's
    // index is where its text starts, whatever crosses the line ends.
    const juce::String source = "package a.b;\r\n"
                                "/* one\n"
                                "   two */ class X {\r"
                                "  int y = 3; // note\n"
                                "\n"
                                "  String s = \"open\r\n"
                                "  still\";\n"
                                "  @Override void f() { y >>>= 1; }\n"
                                "}";
    TTokenLines t (source);

    ASSERT_EQ (t.lines.size(), t.document.getNumLines());
    ASSERT_EQ (t.lines.size(), 9);
    for (int i = 0; i < t.lines.size(); ++i)
    {
        SCOPED_TRACE (i);
        juce::String joined;
        for (auto& token : t.lines[i]->tokens)
        {
            EXPECT_EQ (token.indexInLine, joined.length());
            joined << token.text;
        }
        EXPECT_EQ (joined, t.document.getLine (i));
    }
}

TEST (TokenLines, ATokenThatCrossesALineEndIsCutOnBothSides)
{
    TTokenLines t ("x /* a\nbb\ncc */ y\nfoo\n{");

    // Line 0: the comment is cut at the line end; its length counts what lies
    // beyond.
    const auto& first = t.Token (0, 1);
    EXPECT_EQ (first.text, " /* a\n");
    EXPECT_EQ (first.tokenType, T::tokenType_comment);
    EXPECT_EQ (first.indexInLine, 1);
    EXPECT_EQ (first.length, juce::String (" /* a\nbb\ncc */").length() );

    // Lines 1 and 2: the same comment, begun before them, cut at their start.
    ASSERT_EQ (t.lines[1]->tokens.size(), 1);
    EXPECT_EQ (t.Token (1, 0).text, "bb\n");
    EXPECT_EQ (t.Token (1, 0).indexInLine, 0);
    EXPECT_EQ (t.Token (1, 0).tokenType, T::tokenType_comment);
    EXPECT_EQ (t.Token (2, 0).text, "cc */");
    EXPECT_EQ (t.Token (2, 0).length, 5);
    EXPECT_EQ (t.Token (2, 1).text, " y");

    // The line break before "{" is the start of the bracket token, so line 3
    // ends with a remnant of bracket type and the next line holds the rest.
    const auto& remnant = t.Token (3, 1);
    EXPECT_EQ (remnant.text, "\n");
    EXPECT_EQ (remnant.tokenType, T::tokenType_bracket);
    EXPECT_EQ (remnant.length, 2);
    EXPECT_EQ (t.Token (4, 0), SyntaxToken ("{", 1, T::tokenType_bracket));
}

TEST (TokenLines, TheWholeDocumentPassCutsAsLineByLineUpdatesDo)
{
    // The whole-document pass keeps a token that crosses line ends instead of
    // reading it again for each line; the lines must come out as the
    // line-by-line updates cut them, which go back to the token's start.
    const char* const sources[] = {
        "/* never closed\nint a;\n\n  b\n",
        "x = \"open\r\n\r\ny;\rz\n",
        "a // to the end\n// whole line\r\nb /* two\nlines */ c\n{\n\n\n}",
        "\n\n  \n",
        "/**/\n/*\n*/",
    };

    CJavaCodeTokenizer tokenizer;
    for (auto* text : sources)
    {
        SCOPED_TRACE (text);
        COmbrixCodeDocument document;
        document.replaceAllContent (text, false);

        juce::OwnedArray<CodeEditorLine> whole;
        TokenizeDocumentLines (document, whole, &tokenizer, 1);

        COmbrixCodeDocument::Iterator source (document);
        ASSERT_EQ (whole.size(), document.getNumLines());
        for (int i = 0; i < document.getNumLines(); ++i)
        {
            SCOPED_TRACE (i);
            CodeEditorLine line;
            line.update (document, i, source, 1, true);
            EXPECT_EQ (line.tokens, whole[i]->tokens);
            for (int k = 0; k < line.tokens.size(); ++k)
                EXPECT_EQ (line.tokens[k].indexInLine, whole[i]->tokens[k].indexInLine);
        }
    }
}

TEST (TokenLines, TabsBecomeSpacesToTheTabStopOrOneSpaceEach)
{
    for (int spaces : { 4, 1 })
    {
        SCOPED_TRACE (spaces);
        TTokenLines t ("\tint x;\ta", spaces);
        const auto& line = t.lines[0]->tokens;
        ASSERT_EQ (line.size(), 4);
        EXPECT_EQ (line[0].text, juce::String::repeatedString (" ", spaces) + "int");
        EXPECT_EQ (line[0].length, spaces + 3);
        EXPECT_EQ (line[0].indexInLine, 0);
        EXPECT_EQ (line[1].text, " x");
        EXPECT_EQ (line[1].indexInLine, 4);
        // The second tab stands at column 10 with tab stops of 4 (reaching 12)
        // and at column 7 with one space each.
        EXPECT_EQ (line[3].text, spaces == 4 ? "  a" : " a");
        EXPECT_EQ (line[3].indexInLine, 7);
    }

    // A tab size that was never set does not stop the cutting.
    TTokenLines zero ("\tx", 0);
    EXPECT_EQ (zero.Token (0, 0).text, " x");
}

TEST (TokenLines, LongTokensAreSplitIntoPiecesOfAtMostAThousand)
{
    TTokenLines t ("\"" + juce::String::repeatedString ("a", 2498) + "\"");
    const auto& line = t.lines[0]->tokens;
    ASSERT_EQ (line.size(), 4);
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (line[i].length, 625);
        EXPECT_EQ (line[i].text.length(), 625);
        EXPECT_EQ (line[i].indexInLine, 625 * i);
        EXPECT_EQ (line[i].tokenType, T::tokenType_string);
    }

    // A comment left open runs to the end of the text: each line it covers
    // holds its own part in one piece, counting all that follows.
    const auto body = juce::String::repeatedString ("int a;\n", 400);
    TTokenLines open ("/*\n" + body + juce::String::repeatedString ("b", 1500));
    ASSERT_EQ (open.lines.size(), 402);
    ASSERT_EQ (open.lines[200]->tokens.size(), 1);
    EXPECT_EQ (open.Token (200, 0).text, "int a;\n");
    EXPECT_EQ (open.Token (200, 0).length, 7 * 201 + 1500);
    EXPECT_EQ (open.lines[401]->tokens.size(), 2);
    EXPECT_EQ (open.Token (401, 1).indexInLine, 750);
}

TEST (TokenLines, WithoutATokenizerEachLineIsOneUntypedToken)
{
    TTokenLines t ("int a;\n\tb", 4, false);
    ASSERT_EQ (t.lines.size(), 2);
    EXPECT_EQ (t.Token (0, 0), SyntaxToken ("int a;\n", 7, -1));
    EXPECT_EQ (t.Token (1, 0), SyntaxToken ("    b", 5, -1));
}

TEST (TokenLines, AnArrayIsReusedWhenItFitsAndRebuiltWhenItDoesNot)
{
    juce::CodeDocument document;
    CJavaCodeTokenizer tokenizer;
    juce::OwnedArray<CodeEditorLine> lines;

    document.replaceAllContent ("a\nb\nc");
    TokenizeDocumentLines (document, lines, &tokenizer, 1);
    auto* kept = lines[1];

    document.replaceAllContent ("a\nz\nc");
    TokenizeDocumentLines (document, lines, &tokenizer, 1);
    EXPECT_EQ (lines[1], kept);
    EXPECT_EQ (lines[1]->GetToken (0).text.trim(), "z");

    document.replaceAllContent ("a\n\n");
    TokenizeDocumentLines (document, lines, &tokenizer, 1);
    ASSERT_EQ (lines.size(), 3);
    EXPECT_TRUE (lines[2]->tokens.isEmpty());

    document.replaceAllContent ({});
    TokenizeDocumentLines (document, lines, &tokenizer, 1);
    EXPECT_EQ (lines.size(), document.getNumLines());
}

TEST (TokenLines, UpdateAnswersWhetherTheTokensChanged)
{
    juce::CodeDocument document;
    document.replaceAllContent ("int a;");
    CodeEditorLine line;

    juce::CodeDocument::Iterator first (document);
    EXPECT_TRUE (line.update (document, 0, first, 1, true));
    juce::CodeDocument::Iterator again (document);
    EXPECT_FALSE (line.update (document, 0, again, 1, true));

    // A line past the end of the document has no tokens.
    juce::CodeDocument::Iterator past (document);
    EXPECT_TRUE (line.update (document, 5, past, 1, true));
    EXPECT_TRUE (line.tokens.isEmpty());
}

TEST (TokenLines, TheSystemDocumentIsCutAsTheFrameworkDocumentAndLendsItsReadOnlyFlags)
{
    // Every kind of line break, a comment and a string across lines, tabs.
    const juce::String source = "class A {\r\n"
                                "\t/* a\r"
                                "   b */ int x = 0x1F;\n"
                                "\tString s = \"p\n"
                                "q\"; // end\r\n"
                                "}\n";
    juce::CodeDocument framework;
    framework.replaceAllContent (source);

    COmbrixCodeDocument ours;
    ours.replaceAllContent (source, false);
    ours.InsertLine ("int generated;", 1, true, {}, true);
    framework.insertText (juce::CodeDocument::Position (framework, 1, 0), "int generated;\n");

    CJavaCodeTokenizer tokenizer;
    for (int spaces : { 1, 4 })
    {
        SCOPED_TRACE (spaces);
        juce::OwnedArray<CodeEditorLine> fromFramework, fromOurs;
        TokenizeDocumentLines (framework, fromFramework, &tokenizer, spaces);
        TokenizeDocumentLines (ours, fromOurs, &tokenizer, spaces);

        ASSERT_EQ (fromOurs.size(), fromFramework.size());
        for (int i = 0; i < fromOurs.size(); ++i)
        {
            SCOPED_TRACE (i);
            EXPECT_EQ (fromOurs[i]->tokens, fromFramework[i]->tokens);
            for (int k = 0; k < fromOurs[i]->tokens.size(); ++k)
                EXPECT_EQ (fromOurs[i]->tokens[k].indexInLine, fromFramework[i]->tokens[k].indexInLine);
            EXPECT_EQ (fromOurs[i]->readOnly, i == 1);
        }
    }

    COmbrixCodeDocument::Iterator it (ours);
    EXPECT_EQ (tokenizer.readNextToken (it), CJavaCodeTokenizer::tokenType_keyword);
    EXPECT_EQ (it.getPosition(), 5);
}
