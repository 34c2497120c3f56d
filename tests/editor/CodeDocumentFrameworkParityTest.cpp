// The code document reads, walks and edits text exactly as the framework's
// code document does; only lines' flags, tags and hits are its own. These
// tests hold both documents side by side over the same texts and edits.

#include "editor/COmbrixCodeDocument.h"

#include <gtest/gtest.h>

namespace
{
    // Breaks of all three kinds, alone, in pairs and mixed. "mixed\n\r\r\n\n\rend" is cut into six
    // lines: "mixed\n", "\r", "\r\n", "\n", "\r" and "end"; a reader that took "\n\r" for one
    // break would give fewer. The bytes are UTF-8, so each sample has to go through Text before a
    // document gets it.
    const char* const sampleTexts[] = {
        "",
        "a",
        "\n",
        "\r",
        "\r\n",
        "one\ntwo\n",
        "one\rtwo\rthree",
        "one\r\ntwo\r\n\r\nfour",
        "mixed\n\r\r\n\n\rend",
        "\t  int x = 3;  // tail\n  foo.bar_baz(1.5, y);\n}",
        "caf\xc3\xa9 \xe2\x82\xac\r\nna\xc3\xafve\n",
        "   \n\t\t\n  word  ",
    };

    // Decoding matters for the counts: "caf\xc3\xa9" is five bytes but four characters, and the
    // indexes used in the tests count characters.
    juce::String Text (const char* utf8) { return juce::String::fromUTF8 (utf8); }

    // The framework's document and ours, holding the same text.
    struct SameText
    {
        explicit SameText (const char* utf8) : text (Text (utf8))
        {
            theirs.replaceAllContent (text);
            ours.replaceAllContent (text);
        }
        // Structured bindings such as auto& [text, theirs, ours] take these fields by their order,
        // not by their names, so a new or moved field has to be followed in every test that
        // unpacks a SameText.
        juce::String text;
        juce::CodeDocument theirs;
        COmbrixCodeDocument ours;
    };

    void ExpectSameLines (const juce::CodeDocument& theirs, const COmbrixCodeDocument& ours)
    {
        // The loop reads our lines by the framework's count, so a differing count ends the
        // comparison here. ASSERT_EQ returns from this helper only; the calling test goes on.
        ASSERT_EQ (ours.getNumLines(), theirs.getNumLines());
        for (int i = 0; i < theirs.getNumLines(); ++i)
            EXPECT_EQ (ours.getLine (i), theirs.getLine (i)) << "line " << i;
        EXPECT_EQ (ours.getNumCharacters(), theirs.getNumCharacters());
        EXPECT_EQ (ours.getAllContent(), theirs.getAllContent());
    }

    // Every record's start and lengths agree with its text.
    void ExpectConsistentRecords (const COmbrixCodeDocument& doc)
    {
        // start adds up the lengths of the lines before, so a start left stale by an edit shows at
        // the first line it is wrong for. For "one\r\ntwo\r\n" the starts are 0, 5 and 10, the
        // lengths 5, 5 and 0, and without the breaks 3, 3 and 0.
        int start = 0;
        for (int i = 0; i < doc.getNumLines(); ++i)
        {
            auto* l = doc.GetLineRecord (i);
            ASSERT_NE (l, nullptr);
            EXPECT_EQ (l->lineStartInFile, start) << "line " << i;
            EXPECT_EQ (l->lineLength, l->line.length()) << "line " << i;
            EXPECT_EQ (l->lineLengthWithoutNewLines, l->line.trimCharactersAtEnd ("\r\n").length()) << "line " << i;
            start += l->lineLength;
        }
    }
}

// No expected values are written down: the framework's document supplies them, so a sample added
// to sampleTexts goes through every comparison below without further work.
TEST (CodeDocumentParity, LinesPositionsAndWordBreaksMatchTheFramework)
{
    for (auto* sample : sampleTexts)
    {
        SCOPED_TRACE (juce::String::fromUTF8 (sample).replace ("\r", "\\r").replace ("\n", "\\n").toStdString());
        SameText both (sample);
        auto& [text, theirs, ours] = both;

        ExpectSameLines (theirs, ours);
        ExpectConsistentRecords (ours);
        EXPECT_EQ (ours.getMaximumLineLength(), theirs.getMaximumLineLength());

        auto total = theirs.getNumCharacters();
        // Two indexes beyond each end are asked for as well, so a position made outside the text
        // must come to the same place in both documents.
        for (int index = -2; index <= total + 2; ++index)
        {
            juce::CodeDocument::Position tp (theirs, index);
            COmbrixCodeDocument::Position op (ours, index);
            // Asserted, not just expected, because all that follows starts from op and tp: were
            // they apart, the later comparisons would fail for that reason alone.
            ASSERT_EQ (op.getLineNumber(), tp.getLineNumber()) << "index " << index;
            ASSERT_EQ (op.getIndexInLine(), tp.getIndexInLine()) << "index " << index;
            ASSERT_EQ (op.getPosition(), tp.getPosition()) << "index " << index;
            EXPECT_EQ (op.getCharacter(), tp.getCharacter()) << "index " << index;
            // Single steps and leaps, both ways: a move can cross a break of two characters or run
            // past an end, and must land where the framework's does.
            for (int delta : { -1, 1, 3, -4 })
                EXPECT_EQ (op.movedBy (delta).getPosition(), tp.movedBy (delta).getPosition()) << index << " by " << delta;
            EXPECT_EQ (op.movedByLines (1).getPosition(), tp.movedByLines (1).getPosition()) << "index " << index;
            EXPECT_EQ (ours.findWordBreakAfter (op).getPosition(), theirs.findWordBreakAfter (tp).getPosition()) << "index " << index;
            EXPECT_EQ (ours.findWordBreakBefore (op).getPosition(), theirs.findWordBreakBefore (tp).getPosition()) << "index " << index;

            COmbrixCodeDocument::Position os (ours, 0), oe (ours, 0);
            juce::CodeDocument::Position ts (theirs, 0), te (theirs, 0);
            ours.findLineContaining (op, os, oe);
            theirs.findLineContaining (tp, ts, te);
            EXPECT_EQ (os.getPosition(), ts.getPosition());
            EXPECT_EQ (oe.getPosition(), te.getPosition());

            // op and other both run over the whole text, so the two ends come in order, equal and
            // the wrong way round, and the texts must agree in each case.
            for (int other = 0; other <= total; other += 3)
                EXPECT_EQ (ours.getTextBetween (op, COmbrixCodeDocument::Position (ours, other)),
                           theirs.getTextBetween (tp, juce::CodeDocument::Position (theirs, other)));
        }

        // Besides the lines there are, this asks for line -1 and two numbers past the last line.
        // Index 100 lies beyond the end of every sample line, and -1 in front of its start.
        for (int line = -1; line <= theirs.getNumLines() + 1; ++line)
            for (int index : { -1, 0, 1, 2, 5, 100 })
            {
                juce::CodeDocument::Position tp (theirs, line, index);
                COmbrixCodeDocument::Position op (ours, line, index);
                EXPECT_EQ (op.getPosition(), tp.getPosition()) << line << ":" << index;
                EXPECT_EQ (op.getLineNumber(), tp.getLineNumber()) << line << ":" << index;
            }
    }
}

TEST (CodeDocumentParity, IteratorWalksForwardBackwardAndByLinesAsTheFrameworkDoes)
{
    for (auto* sample : sampleTexts)
    {
        SCOPED_TRACE (juce::String::fromUTF8 (sample).replace ("\r", "\\r").replace ("\n", "\\n").toStdString());
        SameText both (sample);
        auto& [text, theirs, ours] = both;

        juce::CodeDocument::Iterator ti (theirs);
        COmbrixCodeDocument::Iterator oi (ours);
        // Three steps more than there are characters, so nextChar is also compared when nothing is
        // left: for "a" the first step reads it and the other three ask at the end. The position
        // is read after the peek, so a peek that moved the iterator would show.
        for (int step = 0; step < text.length() + 3; ++step)
        {
            ASSERT_EQ (oi.isEOF(), ti.isEOF()) << "step " << step;
            ASSERT_EQ (oi.getLine(), ti.getLine()) << "step " << step;
            ASSERT_EQ (oi.peekNextChar(), ti.peekNextChar()) << "step " << step;
            ASSERT_EQ (oi.getPosition(), ti.getPosition()) << "step " << step;
            EXPECT_EQ (oi.toPosition().getPosition(), ti.toPosition().getPosition()) << "step " << step;
            ASSERT_EQ (oi.nextChar(), ti.nextChar()) << "step " << step;
        }

        // Backwards from inside the text (the framework's iterator loses its
        // place when made at the very end).
        for (int index = 1; index < text.length(); ++index)
        {
            juce::CodeDocument::Iterator tb (juce::CodeDocument::Position (theirs, index));
            COmbrixCodeDocument::Iterator ob (COmbrixCodeDocument::Position (ours, index));
            // From index 1 the first step back reads the first character and the other three ask
            // at the start of the text, so the answers given there are compared too.
            for (int step = 0; step < 4; ++step)
            {
                ASSERT_EQ (ob.isSOF(), tb.isSOF()) << index << " back " << step;
                ASSERT_EQ (ob.peekPreviousChar(), tb.peekPreviousChar()) << index << " back " << step;
                ASSERT_EQ (ob.previousChar(), tb.previousChar()) << index << " back " << step;
                ASSERT_EQ (ob.getPosition(), tb.getPosition()) << index << " back " << step;
                ASSERT_EQ (ob.getLine(), tb.getLine()) << index << " back " << step;
            }
        }

        // Line by line, as comments and preprocessor lines are skipped, and
        // from positions in the middle of lines.
        juce::CodeDocument::Iterator tl (theirs);
        COmbrixCodeDocument::Iterator ol (ours);
        // skipWhitespace goes over line breaks, so one round can swallow several blank lines and
        // the text may be used up before the rounds are. The rounds left over compare both
        // iterators at the end.
        for (int line = 0; line < theirs.getNumLines() + 1; ++line)
        {
            tl.skipWhitespace();
            ol.skipWhitespace();
            ASSERT_EQ (ol.getPosition(), tl.getPosition());
            tl.skipToEndOfLine();
            ol.skipToEndOfLine();
            ASSERT_EQ (ol.getPosition(), tl.getPosition());
            ASSERT_EQ (ol.getLine(), tl.getLine());
        }
        for (int index = 0; index < text.length(); ++index)
        {
            juce::CodeDocument::Iterator tm (juce::CodeDocument::Position (theirs, index));
            COmbrixCodeDocument::Iterator om (COmbrixCodeDocument::Position (ours, index));
            // Reading one character first takes the iterators off the place they were made at, so
            // skipToStartOfLine has to work from a moved iterator, also from one that has just
            // read a line break.
            EXPECT_EQ (om.nextChar(), tm.nextChar()) << "from " << index;
            tm.skipToStartOfLine();
            om.skipToStartOfLine();
            EXPECT_EQ (om.getPosition(), tm.getPosition()) << "from " << index;
            EXPECT_EQ (om.peekNextChar(), tm.peekNextChar()) << "from " << index;
        }
    }
}

// Random edits, undos and redos in both documents: the texts, the lines and
// the maintained positions stay the same throughout.
TEST (CodeDocumentParity, RandomEditsUndoAndRedoKeepBothDocumentsAlike)
{
    // No lone "\r": undoing its insertion in front of a "\n" is where the
    // framework moves maintained positions for a removal that removes nothing.
    const juce::String pieces[] = { "x", "ab", "\n", "\r\n", "q\nr", "\r\n\r\n", "\t{ }", juce::String::fromUTF8 ("\xc3\xa9") };
    // The seed alone decides the run, so a failure traced to a seed and a step comes back each
    // time that seed is used.
    for (int seed = 1; seed <= 12; ++seed)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        juce::Random random (seed);
        juce::CodeDocument theirs;
        COmbrixCodeDocument ours;
        theirs.replaceAllContent ("start\nof text\r\nhere");
        ours.replaceAllContent ("start\nof text\r\nhere");

        // Index 7 is the "f" of "of text", with text on both sides, so random edits fall before,
        // after and across the maintained position.
        juce::CodeDocument::Position tp (theirs, 7);
        COmbrixCodeDocument::Position op (ours, 7);
        tp.setPositionMaintained (true);
        op.setPositionMaintained (true);

        for (int step = 0; step < 150; ++step)
        {
            auto total = theirs.getNumCharacters();
            // Of ten draws four insert, three delete, two undo and one redoes. With undo and redo
            // the rarer choices, the history has steps to take back most of the time.
            auto choice = random.nextInt (10);
            if (choice < 4)
            {
                // An index inside a "\r\n" is where the framework records
                // one place for undo and inserts at another; it is tested on
                // its own.
                auto at = juce::CodeDocument::Position (theirs, random.nextInt (total + 1)).getPosition();
                auto piece = juce::String::fromUTF8 (pieces[random.nextInt ((int) std::size (pieces))].toRawUTF8());
                theirs.insertText (at, piece);
                ours.insertText (at, piece);
            }
            else if (choice < 7)
            {
                // a may be drawn one past the end, and b lies up to five characters on; Position
                // brings both to places an edit can use. b can come back to a, for example inside
                // a "\r\n", and the section is then empty.
                auto a = juce::CodeDocument::Position (theirs, random.nextInt (total + 2)).getPosition();
                auto b = juce::CodeDocument::Position (theirs, a + random.nextInt (6)).getPosition();
                theirs.deleteSection (a, b);
                ours.deleteSection (a, b);
            }
            else if (choice < 9)
            {
                theirs.undo();
                ours.undo();
            }
            else
            {
                theirs.redo();
                ours.redo();
            }
            // A transaction closes in about one step of three, so an undo takes back sometimes one
            // edit and sometimes several together.
            if (random.nextInt (3) == 0)
            {
                theirs.newTransaction();
                ours.newTransaction();
            }
            ExpectSameLines (theirs, ours);
            ExpectConsistentRecords (ours);
            ASSERT_EQ (op.getPosition(), tp.getPosition()) << "step " << step;
            ASSERT_EQ (ours.hasChangedSinceSavePoint(), theirs.hasChangedSinceSavePoint());
            // Set after the comparisons of this step, so the changed state is compared first
            // against the start of the history and later against a save point in its middle, which
            // undo and redo can cross.
            if (step == 40)
            {
                theirs.setSavePoint();
                ours.setSavePoint();
            }
        }
    }
}
