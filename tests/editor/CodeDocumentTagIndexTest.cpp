/*
 * Drives documents through random edits, undos, removals and transfers of lines, and after each
 * compares FindTaggedLine with ScanForTag, which reads the line records one by one. IndexTag
 * builds the tags from small pools of values, so equal pairs stand on several lines and the first
 * of them has to be the answer. Two further cases look up values that differ only in type, and
 * empty a source of 20000 lines. The last needs the message loop: the document is compared at
 * once, edited while SlicedRelease still frees the old records, and compared again when the
 * release is over.
 */
#include "editor/COmbrixCodeDocument.h"
#include "platform/SlicedRelease.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

// The document finds a control's tagged line through an index that it keeps
// as lines come and go, and keeps its length, its longest line and whether it
// has a breakpoint with each edit; whatever road changes the lines, each must
// answer what a scan of the lines answers.

namespace
{
    // A void controlId leaves the property off the tag altogether, which the lookups read as empty
    // text.
    juce::ValueTree IndexTag (const juce::var& id, const juce::var& controlId)
    {
        juce::ValueTree tag ("line properties");
        tag.setProperty ("ID", id, nullptr);
        if (! controlId.isVoid())
            tag.setProperty ("Control ID", controlId, nullptr);
        return tag;
    }

    // The first line so tagged, read line by line as the designer's tests do.
    int ScanForTag (const COmbrixCodeDocument& doc, const juce::var& id, const juce::var& controlId)
    {
        // A var holding an empty String, not a void var: equalsWithSameType compares the types
        // too, and a void var would never equal the "" that the pools below contain.
        const juce::var emptyText { juce::String() };
        for (int i = 0; i < doc.getNumLines(); ++i)
        {
            const auto& tag = doc.GetLineRecord (i)->lineProperties;
            // A line without a tag never matches, not even the pair of two empty texts; only a tag
            // that lacks the properties does.
            if (! tag.isValid())
                continue;
            const auto* a = tag.getPropertyPointer ("ID");
            const auto* b = tag.getPropertyPointer ("Control ID");
            if ((a != nullptr ? *a : emptyText).equalsWithSameType (id)
                && (b != nullptr ? *b : emptyText).equalsWithSameType (controlId))
                return i;
        }
        return -1;
    }

    // The number 7 stands among the controls both as int and as int64. The two are equal in value
    // but not in type, so a lookup for one must pass over lines tagged with the other.
    const juce::var kIds[] = { "control.new", "control.SetPosition", "declaration", "", 7 };
    const juce::var kControls[] = { "k1", "k2", "k3", "", 7, juce::var (juce::int64 (7)) };

    juce::String LineText (juce::Random& random)
    {
        return "line " + juce::String (random.nextInt (1000)) + "\n";
    }
}

TEST (CodeDocumentTagIndex, EveryRoadThatChangesTheLinesKeepsTheLookupTrue)
{
    COmbrixCodeDocument doc;
    // i % 5 and (i / 5) % 6 go through all 30 pairs in 30 lines, so 60 lines hold each pair twice,
    // on lines i and i + 30. The lookup has to give the lower one.
    for (int i = 0; i < 60; ++i)
        doc.InsertLine ("line " + juce::String (i), -1, false,
                        IndexTag (kIds[i % 5], kControls[(i / 5) % 6]), true);

    // What the document keeps besides, so that an edit asks no scan of the
    // lines: the number of characters and the longest line.
    auto check = [&doc] (const char* road, int step)
    {
        int longest = 0;
        for (int i = 0; i < doc.getNumLines(); ++i)
            longest = juce::jmax (longest, doc.GetLineRecord (i)->lineLength);
        ASSERT_EQ (doc.getNumCharacters(), doc.getAllContent().length()) << road << " at step " << step;
        ASSERT_EQ (doc.getMaximumLineLength(), longest) << road << " at step " << step;
        bool breakpoint = false;
        for (int i = 0; i < doc.getNumLines(); ++i)
            breakpoint = breakpoint || doc.HasBreakpoint (i);
        ASSERT_EQ (doc.HasAnyBreakpoint(), breakpoint) << road << " at step " << step;
        for (const auto& id : kIds)
            for (const auto& control : kControls)
                ASSERT_EQ (doc.FindTaggedLine ("ID", id, "Control ID", control), ScanForTag (doc, id, control))
                    << road << " at step " << step << ": " << id.toString() << " / " << control.toString();
    };
    // Looked up once before any edit, so the edits below meet a document that has already answered
    // for every pair.
    check ("the first lookup", 0);

    juce::Random random (92);
    for (int step = 1; step <= 400; ++step)
    {
        const int lines = doc.getNumLines();
        const int line = random.nextInt (juce::jmax (1, lines));
        const auto tag = IndexTag (kIds[random.nextInt (5)], kControls[random.nextInt (6)]);
        const char* road = "";
        switch (random.nextInt (14))
        {
            case 0: road = "a tagged line inserted";
                doc.InsertLine ("new", line, false, tag, true);
                break;
            case 1: road = "a line replaced, by a short or a long text";
                // None to seven times the nine characters of "replaced " before the step number,
                // so the longest line both grows and shrinks, and a line that was the longest can
                // stop being it.
                doc.ReplaceLine (line, juce::String::repeatedString ("replaced ", random.nextInt (8)) + juce::String (step));
                break;
            case 2: road = "a line removed";
                doc.RemoveLine (line);
                break;
            case 3: road = "lines removed";
                // With no lines left the last index is -1, before the first, and the call then
                // removes nothing.
                doc.RemoveLines (line, juce::jmin (lines - 1, line + random.nextInt (4)));
                break;
            case 4: road = "a break typed into a tagged line, which then stands on two";
                doc.newTransaction();
                doc.insertText (COmbrixCodeDocument::Position (doc, line, 2), "x\ny");
                break;
            case 5: road = "a selection across lines deleted";
                doc.newTransaction();
                doc.deleteSection (COmbrixCodeDocument::Position (doc, line, 1),
                                   COmbrixCodeDocument::Position (doc, line + random.nextInt (3), 3));
                break;
            case 6: road = "undo";
                doc.undo();
                break;
            case 7: road = "redo";
                doc.redo();
                break;
            case 8: road = "lines of another document put in";
            {
                COmbrixCodeDocument written;
                // The writer looks its own lines up too, as a thread writing a module does.
                for (int i = 0; i < 5; ++i)
                    written.InsertLine (LineText (random).trimEnd(), -1, false,
                                        IndexTag (kIds[random.nextInt (5)], kControls[random.nextInt (6)]), true);
                written.FindTaggedLine ("ID", "declaration", "Control ID", "k1");
                doc.InsertLinesOf (written, line);
                break;
            }
            case 9: road = "the line info read back";
            {
                juce::ValueTree info ("info");
                doc.WriteLineInfo (info);
                // Only a tag changes here, no text: the first written line comes back with another
                // control, and the lookup has to follow ReadLineInfo as it follows an edit.
                if (info.getNumChildren() > 1)
                    info.getChild (0).getChild (0).setProperty ("Control ID", "k3", nullptr);
                doc.ReadLineInfo (info);
                break;
            }
            case 10: road = "a lookup by another pair of names";
                // The names are given in the other order, so the same lines must be found; check
                // then asks in the first order again and must not be misled by this lookup.
                EXPECT_EQ (doc.FindTaggedLine ("Control ID", "k1", "ID", "control.new"), ScanForTag (doc, "control.new", "k1"));
                break;
            case 11: road = "a breakpoint set, taken off, or all cleared";
                if (random.nextInt (6) == 0)
                    doc.ClearAllBreakpoints();
                else
                    doc.SetBreakpoint (line, random.nextBool());
                break;
            case 12: road = "most lines deleted at once, which drops the index, and tagged lines put back";
                doc.newTransaction();
                doc.deleteSection (COmbrixCodeDocument::Position (doc, 1, 0),
                                   COmbrixCodeDocument::Position (doc, juce::jmax (1, lines - 2), 0));
                for (int i = 0; i < 40; ++i)
                    doc.InsertLine ("back " + juce::String (i), random.nextInt (doc.getNumLines() + 1), false,
                                    IndexTag (kIds[random.nextInt (5)], kControls[random.nextInt (6)]), true);
                break;
            default: road = "the last line's break removed and typed again";
                doc.newTransaction();
                // If the text ends in a break, removing it takes the empty last line away and
                // typing it brings one back. In an empty document both ends are 0.
                doc.deleteSection (juce::jmax (0, doc.getNumCharacters() - 1), doc.getNumCharacters());
                doc.insertText (doc.getNumCharacters(), "\n");
                break;
        }
        check (road, step);
        // An ASSERT inside check returns from the lambda only. Without this question the loop
        // would run on and report the same fault at each later step.
        if (testing::Test::HasFatalFailure())
            return;
    }

    // The whole text taken from another document, or replaced: every tag
    // goes with the old lines.
    COmbrixCodeDocument other;
    other.InsertLine ("taken", -1, false, IndexTag ("control.new", "k9"), true);
    other.FindTaggedLine ("ID", "control.new", "Control ID", "k9");
    doc.TakeAllLines (other);
    EXPECT_EQ (doc.FindTaggedLine ("ID", "control.new", "Control ID", "k9"), 0);
    EXPECT_EQ (other.FindTaggedLine ("ID", "control.new", "Control ID", "k9"), -1);
    check ("all lines taken", 0);
    doc.replaceAllContent ("plain\ntext\n");
    EXPECT_EQ (doc.FindTaggedLine ("ID", "control.new", "Control ID", "k9"), -1);
    check ("all content replaced", 0);
}

TEST (CodeDocumentTagIndex, ValuesTheIndexDoesNotSortAreStillFoundByTheScan)
{
    COmbrixCodeDocument doc;
    doc.InsertLine ("a", -1, false, IndexTag (0.5, "k1"), true);
    doc.InsertLine ("b", -1, false, IndexTag ("0.5", "k1"), true);
    // The number 0.5 and the text "0.5" read alike but differ in type, so each finds its own line,
    // and true finds none.
    EXPECT_EQ (doc.FindTaggedLine ("ID", 0.5, "Control ID", "k1"), 0);
    EXPECT_EQ (doc.FindTaggedLine ("ID", "0.5", "Control ID", "k1"), 1);
    EXPECT_EQ (doc.FindTaggedLine ("ID", true, "Control ID", "k1"), -1);
}

// A closing project empties a source of some hundred thousand lines: the
// document is right at once, the records it let go of are freed while the
// loop runs after, and the document goes on being edited meanwhile.
TEST (CodeDocumentTagIndex, ABigSourceEmptiedIsRightAtOnceAndStaysRightWhileItsLinesAreFreed)
{
    // The text left is the same either way, but the flag may decide which record stays at the
    // seam. So the tags are compared with a scan, not with fixed line numbers.
    for (const bool keepEndLine : { false, true })
    {
        COmbrixCodeDocument doc;
        for (int i = 0; i < 20000; ++i)
            doc.InsertLine ("line " + juce::String (i), -1, false, IndexTag ("control.SetPosition", "k" + juce::String (i)), true);
        ASSERT_EQ (doc.FindTaggedLine ("ID", "control.SetPosition", "Control ID", "k19999"), 19999);

        doc.remove (COmbrixCodeDocument::Position (doc, 2, 0).getPosition(),
                    COmbrixCodeDocument::Position (doc, 19998, 0).getPosition(), false, keepEndLine);
        auto check = [&] (const char* when)
        {
            ASSERT_EQ (doc.getNumCharacters(), doc.getAllContent().length()) << when;
            for (const char* control : { "k0", "k1", "k2", "k5000", "k19997", "k19998", "k19999", "k20000" })
                EXPECT_EQ (doc.FindTaggedLine ("ID", "control.SetPosition", "Control ID", control),
                           ScanForTag (doc, "control.SetPosition", control))
                    << when << ", " << control << (keepEndLine ? ", the end line kept" : "");
        };
        EXPECT_TRUE (doc.getAllContent().startsWith ("line 0\nline 1\nline 19998\nline 19999")) << doc.getAllContent().substring (0, 80);
        check ("at once");

        doc.InsertLine ("line 20000", 1, false, IndexTag ("control.SetPosition", "k20000"), true);
        // Asked before the loop is pumped: had the release ended already, the line above would not
        // have been inserted while records were still being freed.
        EXPECT_TRUE (SlicedRelease::IsReleasing()) << "the records go in slices";
        ASSERT_TRUE (TestSupport::PumpUntil ([] { return ! SlicedRelease::IsReleasing(); }, 20000));
        check ("after the records were freed");
    }
}
