#include "EditorDisplayFixture.h"

namespace
{
juce::String TokenTexts (const CodeEditorLine& line)
{
    juce::StringArray texts;
    for (const auto& t : line.tokens)
        texts.add ("[" + t.text + "]");
    return texts.joinIntoString ("");
}

// A long source whose comments and strings cross lines, so that a wrong
// starting point in the middle of the text colours whole screens wrongly.
juce::String LongSourceWithBlockComments (int blocks)
{
    juce::String text;
    for (int i = 0; i < blocks; ++i)
        text << "/* comment " << i << "\r\n   still { comment\r\n*/ int a" << i << " = \"s\";\r\n"
             << "String t" << i << " = \"x /* not a comment\";\r\n";
    return text;
}
} // namespace

//==============================================================================
TEST_F (EditorDisplayTest, TabsBecomeSpacesOnScreenAndOneSpaceForTheParser)
{
    Load ("\tint x;\r\n");
    Editor().setTabSize (4, true);

    juce::OwnedArray<CodeEditorLine> expanded, plain;
    Editor().TokenizeLines (&expanded, true);
    Editor().TokenizeLines (&plain, false);

    ASSERT_EQ (expanded.size(), 2); // the text ends with a line break
    EXPECT_EQ (expanded[0]->tokens[0].text, "    int");
    EXPECT_EQ (plain[0]->tokens[0].text, " int");
    EXPECT_EQ (expanded[0]->tokens[1].text, " x");
    EXPECT_EQ (expanded[0]->tokens[1].indexInLine, 4);
    EXPECT_EQ (plain[0]->tokens[1].indexInLine, 4);
}

TEST_F (EditorDisplayTest, WholeDocumentTokenizingLeavesTheViewAlone)
{
    Load ("class A\r\n{\r\n}\r\n");
    Pump (50);
    const int before = events.retokenized;
    Editor().gutter->lastNumLines = -1; // the gutter would be told of a change it had missed

    Editor().TokenizeLines (&Editor().allLines, false);
    EXPECT_EQ (Editor().allLines.size(), 4);
    EXPECT_EQ (events.retokenized, before);
    EXPECT_EQ (Editor().gutter->lastNumLines, -1);

    Editor().TokenizeLines (nullptr, true);
    EXPECT_EQ (events.retokenized, before + 1);
    EXPECT_EQ (Editor().gutter->lastNumLines, 4);
}

TEST_F (EditorDisplayTest, SelectedColumnsFollowTheSelectionAcrossRows)
{
    Load ("\tab\r\ncd\r\nef");
    Editor().setTabSize (4, true);
    Editor().selectRegion ({ Document(), 0, 1 }, { Document(), 2, 1 });
    Editor().TokenizeLines (nullptr, true);

    struct Row
    {
        int start, end;
    };
    const Row expected[] = { { 4, 8 }, { 0, 4 }, { 0, 1 }, { 0, 0 } };
    for (int row = 0; row < 4; ++row)
    {
        EXPECT_EQ (Editor().lines[row]->highlightColumnStart, expected[row].start) << "row " << row;
        EXPECT_EQ (Editor().lines[row]->highlightColumnEnd, expected[row].end) << "row " << row;
    }
}

// Rows tokenized from a cached position in the middle of the text are the
// rows the whole document gives, after scrolling and after an edit above
// that changes how everything below reads.
TEST_F (EditorDisplayTest, VisibleRowsMatchTheWholeDocumentWhereverTheViewStarts)
{
    Load (LongSourceWithBlockComments (300));

    auto expectRowsMatchWholeDocument = [this] (const char* when)
    {
        Editor().TokenizeLines (&Editor().allLines, true);
        Editor().TokenizeLines (nullptr, true);
        for (int row = 0; row < Editor().lines.size(); ++row)
        {
            const int line = Editor().getFirstLineOnScreen() + row;
            if (line >= Editor().allLines.size())
                break;
            EXPECT_EQ (TokenTexts (*Editor().lines[row]), TokenTexts (*Editor().allLines[line]))
                << when << ", line " << line;
            EXPECT_EQ (Editor().lines[row]->tokens, Editor().allLines[line]->tokens) << when << ", line " << line;
        }
    };

    for (int first : { 400, 1001, 37, 1190 })
    {
        Editor().scrollToLine (first);
        expectRowsMatchWholeDocument ("scrolled");
    }

    // An unclosed comment opened near the top turns every line below into comment.
    Editor().scrollToLine (900);
    Editor().moveCaretTo ({ Document(), 5, 0 }, false);
    Editor().insertTextAtCaret ("/* ");
    Pump (20);
    Editor().scrollToLine (901);
    expectRowsMatchWholeDocument ("after opening a comment");
    EXPECT_EQ (Editor().lines[0]->tokens[0].tokenType, CJavaCodeTokenizer::tokenType_comment);

    Editor().undo();
    Pump (20);
    expectRowsMatchWholeDocument ("after undo");
}

//==============================================================================
TEST_F (EditorDisplayTest, SwitchLabelsAreRecognisedFromTheirLastTokens)
{
    struct Case
    {
        const char* line;
        bool isLabel;
    };
    const Case cases[] = {
        { "case 3:", true },           { "case FOO: {", true },      { "default:", true },
        { "x = y;", false },           { "case 1: // note", true },  { "case \"a\":", true },
        { "case A.B:", false },        { "  case X :", true },       { "return foo(case1);", false },
        { "  default: {", true },      { "default void run() {", false }, { "int defaults = 0;", false },
        // a comment inside the line is not counted; with a "{" the count starts there
        { "case 1 /* one */ :", true }, { "case 1: { x = 2;", true },  { "x = 1; { y = 2;", false },
    };

    for (const auto& c : cases)
    {
        Load (juce::String ("switch (v)\r\n{\r\n") + c.line + "\r\n}\r\n");
        Editor().TokenizeLines (&Editor().allLines, false);
        EXPECT_EQ (Editor().LineIsSwitchLabel (2, &Editor().allLines), c.isLabel) << c.line;
    }

    // A line without tokens counts as a label; lines that do not exist do not.
    Load ("switch (v)\r\n{\r\n");
    Editor().TokenizeLines (&Editor().allLines, false);
    ASSERT_TRUE (Editor().allLines.getLast()->tokens.isEmpty());
    EXPECT_TRUE (Editor().LineIsSwitchLabel (2, &Editor().allLines));
    EXPECT_FALSE (Editor().LineIsSwitchLabel (3, &Editor().allLines));
    EXPECT_FALSE (Editor().LineIsSwitchLabel (-1, &Editor().allLines));
    EXPECT_FALSE (Editor().LineIsSwitchLabel (0, nullptr));
}

//==============================================================================
// Search hits: the next hit is the first one after the caret, also on a line
// that holds a single hit, and the search wraps around the document.
TEST_F (EditorDisplayTest, NextSearchHitMovesFromTheCaretAndWraps)
{
    Load ("  abc    abc\r\n"      // hits [2,5) and [9,12)
          "nothing here\r\n"
          "x abc\r\n"             // one hit [2,5)
          "abc abc abc\r\n");     // [0,3) [4,7) [8,11)
    Document().SetSearchText ("abc", 3);

    struct Case
    {
        int caretLine, caretIndex;
        bool forward, takeFirst;
        int line, start, end;
    };
    const Case cases[] = {
        { 0, 5, true, false, 0, 9, 12 },   // the next hit on the caret's line
        { 0, 9, false, false, 0, 2, 5 },   // backwards, a hit ending before the caret
        { 2, 0, true, false, 2, 2, 5 },    // the line's only hit lies ahead of the caret
        { 2, 5, true, false, 3, 0, 3 },    // past the only hit: the next line's first
        { 2, 5, false, false, 0, 9, 12 },  // backwards from the end of the only hit, as after selecting it
        { 1, 3, false, false, 0, 9, 12 },  // backwards from a line without hits: the last hit above
        { 3, 11, true, false, 0, 2, 5 },   // past the last hit: wraps to the first
        { 0, 0, false, false, 3, 8, 11 },  // before the first hit: wraps to the last
        { 3, 5, true, true, 3, 0, 3 },     // a new search text takes the line's first hit
    };

    for (const auto& c : cases)
    {
        Editor().moveCaretTo ({ Document(), c.caretLine, c.caretIndex }, false);
        Editor().GoToNextSearchHit (c.forward, c.takeFirst);
        const auto selection = Editor().getHighlightedRegion();
        const COmbrixCodeDocument::Position start (Document(), selection.getStart());
        const COmbrixCodeDocument::Position end (Document(), selection.getEnd());
        EXPECT_EQ (start.getLineNumber(), c.line) << "from " << c.caretLine << ":" << c.caretIndex;
        EXPECT_EQ (start.getIndexInLine(), c.start) << "from " << c.caretLine << ":" << c.caretIndex;
        EXPECT_EQ (end.getIndexInLine(), c.end) << "from " << c.caretLine << ":" << c.caretIndex;
        EXPECT_EQ (Editor().getCaretPos(), end) << "the caret ends at the hit's end";
    }
}

TEST_F (EditorDisplayTest, NextSearchHitWithASingleHitInTheDocument)
{
    Load ("one\r\nx target\r\nthree\r\n");
    Document().SetSearchText ("target", 3);

    for (int caret : { 0, 8 })
    {
        Editor().moveCaretTo ({ Document(), 1, caret }, false);
        Editor().GoToNextSearchHit (true, false);
        EXPECT_EQ (Editor().getHighlightedRegion(), juce::Range<int> (7, 13)) << "caret at " << caret;
    }

    // Nothing to find: the caret stays and nothing is selected.
    Document().SetSearchText ("absent", 3);
    Editor().moveCaretTo ({ Document(), 2, 1 }, false);
    Editor().GoToNextSearchHit (true, false);
    Editor().GoToNextSearchHit (false, false);
    EXPECT_EQ (Editor().getHighlightedRegion().getLength(), 0);
    EXPECT_EQ (Editor().getCaretPos(), COmbrixCodeDocument::Position (Document(), 2, 1));
}
