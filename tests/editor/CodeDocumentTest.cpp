/*
 * Pins down what a document's line records hold after each kind of edit: text, read-only flag,
 * breakpoint, tag, search hits and offsets. MakeGenerated fills a document with known records, and
 * Describe turns each record into one string, so a whole document is compared with a list built by
 * Lines. RecordingListener instances can share a log, which shows the order in which notices
 * arrive. Line information goes out through WriteLineInfo, to a tree or a stream, and comes back
 * through ReadLineInfo. The undo cases put a document's edits and a CounterStep in one
 * juce::UndoManager, to show what becomes of each when the document changes outside the history or
 * is destroyed.
 */
#include "editor/COmbrixCodeDocument.h"
#include "platform/ValueTreeReader.h"

#include <gtest/gtest.h>

namespace juce
{
    // Readable failures for whole-document comparisons.
    inline void PrintTo (const StringArray& lines, std::ostream* out)
    {
        *out << "[" << lines.joinIntoString (" ; ").toStdString() << "]";
    }
}

namespace
{
    // The id is both the tree's type and its "ID" property; the lookups go by the property. An
    // empty controlId leaves "Control ID" out, so the tests can tell a missing property from one
    // that is set.
    juce::ValueTree Tag (const juce::String& id, const juce::String& controlId = {})
    {
        juce::ValueTree tag { juce::Identifier (id) };
        tag.setProperty ("ID", id, nullptr);
        if (controlId.isNotEmpty())
            tag.setProperty ("Control ID", controlId, nullptr);
        return tag;
    }

    // Gives empty text for a line that does not exist as well as for one without a tag, so a test
    // that needs the difference has to look at the record itself.
    juce::String TagOf (const COmbrixCodeDocument& doc, int line)
    {
        auto* l = doc.GetLineRecord (line);
        return l != nullptr && l->IsTagged() ? l->lineProperties["ID"].toString() : juce::String();
    }

    // "text|RO|BP|tag" for each line, to compare whole documents at once.
    juce::StringArray Describe (const COmbrixCodeDocument& doc)
    {
        // The marks come in a fixed order, as in "A\\n|RO|BP|A", and the break is spelled out, so
        // a line with "\n" differs from one without. Execution marks, search hits and offsets are
        // not part of it and need their own checks.
        juce::StringArray out;
        for (int i = 0; i < doc.getNumLines(); ++i)
        {
            auto* l = doc.GetLineRecord (i);
            juce::String d = l->line.replace ("\r", "\\r").replace ("\n", "\\n");
            if (l->readOnly) d << "|RO";
            if (l->breakpoint) d << "|BP";
            if (l->IsTagged()) d << "|" << TagOf (doc, i);
            out.add (d);
        }
        return out;
    }

    juce::StringArray Lines (std::initializer_list<const char*> lines)
    {
        juce::StringArray out;
        for (auto* l : lines)
            out.add (l);
        return out;
    }

    // Generated text: "head" (editable), "A" (RO, tag A, breakpoint), "B"
    // (RO, tag B), "tail" (editable, tag T), and the empty last line.
    void MakeGenerated (COmbrixCodeDocument& doc)
    {
        // The first insert into the empty document also makes the empty line after its break, and
        // each later -1 goes in front of that one. The lines start at 0, 5, 7, 9 and 14, the
        // offsets that the tests below count with.
        doc.InsertLine ("head", -1, false, {}, true);
        doc.InsertLine ("A", -1, true, Tag ("A"), true);
        doc.InsertLine ("B", -1, true, Tag ("B"), true);
        doc.InsertLine ("tail", -1, false, Tag ("T"), true);
        doc.SetBreakpoint (1, true);
    }

    // An insertion is logged as "name +at:text" and a deletion as "name -start..end". The log is
    // held by reference and must outlive the listener.
    struct RecordingListener : public COmbrixCodeDocument::Listener
    {
        RecordingListener (juce::StringArray& l, const juce::String& n) : log (l), name (n) {}
        void codeDocumentTextInserted (const juce::String& text, int at) override { log.add (name + " +" + juce::String (at) + ":" + text); }
        void codeDocumentTextDeleted (int start, int end) override { log.add (name + " -" + juce::String (start) + ".." + juce::String (end)); }
        juce::StringArray& log;
        juce::String name;
    };
}

TEST (CodeDocument, TextIsCutAfterEachLineBreakKind)
{
    struct Case { const char* text; std::vector<const char*> lines; };
    // Empty text gives no line at all, while text ending in a break gives an empty last line. In
    // "a\n\rb\r\r\n" only the final "\r\n" counts as one break: "\n\r" is two, and the "\r" before
    // the pair stands alone.
    const Case cases[] = {
        { "", {} },
        { "a", { "a" } },
        { "a\n", { "a\n", "" } },
        { "a\rb", { "a\r", "b" } },
        { "a\r\nb", { "a\r\n", "b" } },
        { "a\n\rb\r\r\n", { "a\n", "\r", "b\r", "\r\n", "" } },
        { "\r\n\r\n", { "\r\n", "\r\n", "" } },
    };
    for (auto& c : cases)
    {
        COmbrixCodeDocument doc;
        doc.replaceAllContent (c.text, false);
        ASSERT_EQ (doc.getNumLines(), (int) c.lines.size()) << c.text;
        for (int i = 0; i < (int) c.lines.size(); ++i)
            EXPECT_EQ (doc.getLine (i), juce::String (c.lines[(size_t) i])) << c.text << " line " << i;
    }
}

TEST (CodeDocument, InsertingEmptyTextChangesNothingAndTellsNobody)
{
    COmbrixCodeDocument doc;
    juce::StringArray log;
    RecordingListener first (log, "first"), second (log, "second");
    doc.addListener (&first);
    doc.addListener (&second);
    doc.insertText (0, "ab");
    EXPECT_EQ (log, Lines ({ "second +0:ab", "first +0:ab" })) << "last registered is called first";

    log.clear();
    // -1 says that nothing was inserted; the answer is the same with the edit marked as undoable
    // and without.
    EXPECT_EQ (doc.insert ({}, 1, true), -1);
    EXPECT_EQ (doc.insert ({}, 1, false), -1);
    EXPECT_TRUE (log.isEmpty());
    EXPECT_EQ (doc.getAllContent(), "ab");

    doc.removeListener (&second);
    doc.deleteSection (0, 1);
    EXPECT_EQ (log, Lines ({ "first -0..1" }));
    // doc is declared before the listeners and so outlives them; it must not be left holding one
    // that is gone.
    doc.removeListener (&first);
}

TEST (CodeDocument, InsertLineCarriesFlagsTagsAndBreakpoints)
{
    {
        COmbrixCodeDocument doc;
        EXPECT_EQ (doc.InsertLine ("a", 0, true, Tag ("X"), true), 0);
        EXPECT_EQ (Describe (doc), Lines ({ "a\\n|RO|X", "" }));
    }
    {
        // Before a line with a breakpoint: the new line takes it over, the
        // old line keeps its flag and tag.
        COmbrixCodeDocument doc;
        MakeGenerated (doc);
        EXPECT_EQ (doc.InsertLine ("new", 1, false, Tag ("N"), true), 1);
        EXPECT_EQ (Describe (doc), Lines ({ "head\\n", "new\\n|BP|N", "A\\n|RO|A", "B\\n|RO|B", "tail\\n|T", "" }));
    }
    {
        // Before the empty last line: it stays a fresh line whatever was
        // read onto it; the listeners hear the line at its place, and a
        // maintained position after it moves by the line.
        COmbrixCodeDocument doc;
        MakeGenerated (doc);
        doc.SetExecutionLine (1);
        juce::ValueTree info ("lines");
        for (int line : { 1, 2, 3, 4 })
        {
            juce::ValueTree node (LineInfoKeys::lineInfoType);
            node.setProperty (LineInfoKeys::lineNumberKey, line, nullptr);
            node.setProperty (LineInfoKeys::readOnlyKey, 1, nullptr);
            node.appendChild (Tag ("L" + juce::String (line)), nullptr);
            info.appendChild (node, nullptr);
        }
        doc.SetBreakpoint (4, true);
        doc.ReadLineInfo (info);
        juce::StringArray log;
        RecordingListener listener (log, "doc");
        doc.addListener (&listener);
        COmbrixCodeDocument::Position end (doc, doc.getNumCharacters());
        end.setPositionMaintained (true);
        const auto endBefore = end.getPosition();

        EXPECT_EQ (doc.InsertLine ("before A", 1, true, Tag ("N"), true), 1);
        // Six lines stand here by now, the empty one at index 5, so -1 gives 5. The new line takes
        // the breakpoint over; the read-only flag and the tag L4 of the empty line go.
        EXPECT_EQ (doc.InsertLine ("last", -1, false, Tag ("Z"), true), 5);
        EXPECT_EQ (Describe (doc), Lines ({ "head\\n", "before A\\n|RO|BP|N", "A\\n|RO|L1", "B\\n|RO|L2", "tail\\n|RO|L3",
                                            "last\\n|BP|Z", "" }));
        // "head\n" takes 5 characters, so the first line goes in at 5. The 14 characters of the
        // start and the 9 of "before A\n" put the second at 23.
        EXPECT_EQ (log, Lines ({ "doc +5:before A\n", "doc +23:last\n" }));
        EXPECT_EQ (end.getPosition(), endBefore + 9 + 5);
        for (int i = 0; i < doc.getNumLines(); ++i)
            EXPECT_FALSE (doc.GetLineRecord (i)->executionPoint) << i;
        EXPECT_EQ (doc.GetLineRecord (2)->lineStartInFile, 14);
        EXPECT_EQ (doc.getAllContent(), "head\nbefore A\nA\nB\ntail\nlast\n");
        doc.removeListener (&listener);
    }
    {
        // At or past the end when the last line is not empty: joined to it.
        COmbrixCodeDocument doc;
        doc.InsertLine ("x", 0, false, {}, false);
        // Index 7 is far past the end, and the only line has no break, so "y" joins it. The joined
        // line takes the flag and tag of what was added last: read-only with Y here, neither after
        // "z".
        doc.InsertLine ("y", 7, true, Tag ("Y"), false);
        EXPECT_EQ (Describe (doc), Lines ({ "xy|RO|Y" }));
        doc.InsertLine ("z", -1, false, {}, true);
        EXPECT_EQ (Describe (doc), Lines ({ "xyz\\n", "" }));
    }
    {
        COmbrixCodeDocument doc;
        doc.InsertBlankLines (2, 0, true, Tag ("E"));
        // The space goes onto the empty last line and adds no break, so the document still has
        // three lines.
        doc.AppendReadOnlySpace();
        EXPECT_EQ (Describe (doc), Lines ({ "\\n|RO|E", "\\n|RO|E", " |RO" }));
    }
}

TEST (CodeDocument, TypingIntoATaggedLineClearsItsTagAndALineBreakMovesIt)
{
    COmbrixCodeDocument doc;
    MakeGenerated (doc);
    // "tail" starts at 9, so 11 is the middle of it. The text changes within the line and the tag
    // T goes.
    doc.insertText (doc.GetLineRecord (3)->lineStartInFile + 2, "X");
    EXPECT_EQ (Describe (doc)[3], "taXil\\n");

    COmbrixCodeDocument other;
    MakeGenerated (other);
    // The same place, but a break: the tag goes down with "il", the second half, and "ta" is left
    // without one.
    other.insertText (other.GetLineRecord (3)->lineStartInFile + 2, "\r\n");
    EXPECT_EQ (Describe (other), Lines ({ "head\\n", "A\\n|RO|BP|A", "B\\n|RO|B", "ta\\r\\n", "il\\n|T", "" }));
}

TEST (CodeDocument, RemovingLinesKeepsTheRecordsThatFollow)
{
    {
        COmbrixCodeDocument doc;
        MakeGenerated (doc);
        // A and B both have a breakpoint now. Removing A must leave B its own flag, tag and
        // breakpoint and only move its start from 7 to 5.
        doc.SetBreakpoint (2, true);
        doc.RemoveLine (1);
        EXPECT_EQ (Describe (doc), Lines ({ "head\\n", "B\\n|RO|BP|B", "tail\\n|T", "" }));
        EXPECT_EQ (doc.GetLineRecord (1)->lineStartInFile, 5);
    }
    {
        COmbrixCodeDocument doc;
        doc.replaceAllContent ("one\ntwo", false);
        doc.RemoveLine (1);
        EXPECT_EQ (Describe (doc), Lines ({ "one\\n", "" })) << "the last line is only emptied";
        doc.RemoveLine (5);
        EXPECT_EQ (doc.getNumLines(), 2);
    }
    {
        COmbrixCodeDocument doc;
        MakeGenerated (doc);
        auto before = Describe (doc);
        // A last line before the first, a negative first line and a last line past the end: each
        // call is refused as a whole, not cut down to the lines that exist.
        doc.RemoveLines (3, 2);
        doc.RemoveLines (-1, 2);
        doc.RemoveLines (2, 9);
        EXPECT_EQ (Describe (doc), before);
        doc.RemoveLines (0, 0);
        EXPECT_EQ (Describe (doc), Lines ({ "A\\n|RO|BP|A", "B\\n|RO|B", "tail\\n|T", "" }));
        EXPECT_EQ (doc.GetLineRecord (0)->lineStartInFile, 0);
        doc.RemoveLines (1, 3);
        EXPECT_EQ (Describe (doc), Lines ({ "A\\n|RO|BP|A", "" }));
    }
}

TEST (CodeDocument, ReplaceLineKeepsBreakFlagTagAndBreakpoint)
{
    COmbrixCodeDocument doc;
    doc.replaceAllContent ("x\r\nold text\r\ny", false);
    // Line information is how an already loaded line gets a read-only flag, a breakpoint and a tag
    // here, without an insert that would change the text.
    doc.ReadLineInfo ([] {
        juce::ValueTree info ("line properties");
        juce::ValueTree node ("line info");
        node.setProperty ("line number", 1, nullptr).setProperty ("read only", 1, nullptr).setProperty ("breakpoint", 1, nullptr);
        node.appendChild (Tag ("R"), nullptr);
        info.appendChild (node, nullptr);
        return info;
    }());
    doc.SetExecutionLine (1);
    // "old text" does not contain "ne". The hit found after the replacement, 0 to 2 in "new", can
    // only come from the new text.
    doc.SetSearchText ("ne", 4);

    // The text is given without a break; the line keeps its own "\r\n".
    doc.ReplaceLine (1, "new");
    EXPECT_EQ (Describe (doc), Lines ({ "x\\r\\n", "new\\r\\n|RO|BP|R", "y" }));
    auto* l = doc.GetLineRecord (1);
    // A new text takes the execution mark off the line. Replacing "NEW" by "NEW" further down
    // leaves the mark, as nothing changes there.
    EXPECT_FALSE (l->executionPoint);
    ASSERT_EQ (l->searchHitIndexRanges.size(), 1) << "hits are those of the final text";
    EXPECT_EQ (l->searchHitIndexRanges[0], juce::Range<int> (0, 2));

    // A control renamed to a name of the same length rewrites its line with
    // a text as long as the old one; the line its own text is left alone,
    // the debugger's mark on it included.
    doc.ReplaceLine (1, "NEW");
    EXPECT_EQ (Describe (doc), Lines ({ "x\\r\\n", "NEW\\r\\n|RO|BP|R", "y" }));
    doc.SetExecutionLine (1);
    doc.ReplaceLine (1, "NEW");
    EXPECT_TRUE (doc.GetLineRecord (1)->executionPoint);
    EXPECT_EQ (doc.getAllContent(), "x\r\nNEW\r\ny");

    doc.ReplaceLine (7, "nothing");
    EXPECT_EQ (doc.getNumLines(), 3);
}

TEST (CodeDocument, DeletingAWholeLineAndUndoingItLeavesTheFlagsWithTheSurvivingRecord)
{
    COmbrixCodeDocument doc;
    MakeGenerated (doc);
    // Leaves the deletion as the only step to undo.
    doc.clearUndoHistory();
    doc.deleteSection (doc.GetLineRecord (1)->lineStartInFile, doc.GetLineRecord (2)->lineStartInFile);
    // The section starts at the very start of A, so A's record survives and takes over B's text:
    // "B" now stands under the flag, the breakpoint and the tag of A, and the tag B is lost.
    // RemoveLine would have kept B's record.
    EXPECT_EQ (Describe (doc), Lines ({ "head\\n", "B\\n|RO|BP|A", "tail\\n|T", "" }));
    EXPECT_TRUE (doc.undo());
    // Undo puts back text, not records. "A\n" goes in at 5, the breakpoint stays on the line at
    // that place, and the read-only flag and the tag A go down with "B". The tag B does not come
    // back.
    EXPECT_EQ (Describe (doc), Lines ({ "head\\n", "A\\n|BP", "B\\n|RO|A", "tail\\n|T", "" }));
}

TEST (CodeDocument, UndoOfAnInsertAtAnIndexInsideALineBreakRemovesWhatWasInserted)
{
    // Index 2 lies between "\r" and "\n": the text goes in before the break,
    // and undo must take out exactly that.
    COmbrixCodeDocument doc;
    doc.replaceAllContent ("a\r\nb", false);
    doc.insertText (2, "XY");
    EXPECT_EQ (doc.getAllContent(), "aXY\r\nb");
    // "XY" stands at 1 to 3. A step that had noted the index asked for would take out 2 to 4 and
    // leave "aX\nb".
    doc.undo();
    EXPECT_EQ (doc.getAllContent(), "a\r\nb");
    doc.redo();
    EXPECT_EQ (doc.getAllContent(), "aXY\r\nb");
}

TEST (CodeDocument, FlagsAndTagLookups)
{
    COmbrixCodeDocument doc;
    MakeGenerated (doc);
    auto tagged = Tag ("K", "uuid-1");
    tagged.setProperty ("count", 1, nullptr);
    doc.InsertLine ("    \tindented", 2, false, tagged, true);
    // A tag without any property: the line counts as tagged, yet each lookup on it meets a missing
    // value.
    juce::ValueTree bare ("Bare");
    doc.InsertLine ("bare", -1, false, bare, true);
    // head, A, indented(K), B, tail(T), bare, ""

    EXPECT_TRUE (doc.IsLineReadOnly (1));
    EXPECT_FALSE (doc.IsLineReadOnly (0));
    for (int outside : { -1, 7, 100 })
    {
        EXPECT_FALSE (doc.IsLineReadOnly (outside));
        EXPECT_FALSE (doc.HasBreakpoint (outside));
        EXPECT_FALSE (doc.LinePropertyEquals (outside, "ID", "A"));
        EXPECT_EQ (doc.GetLineIndentation (outside), "");
        doc.SetBreakpoint (outside, true);
        doc.SetExecutionLine (outside);
    }

    EXPECT_EQ (doc.GetLineIndentation (2), "    \t");
    EXPECT_EQ (doc.GetLineIndentation (0), "");
    // The white space in front of the text is passed over, so "    \tindented" is found; upper and
    // lower case are told apart.
    EXPECT_EQ (doc.FindLineStartingWith ("indent"), 2);
    EXPECT_EQ (doc.FindLineStartingWith ("Indent"), -1);
    EXPECT_EQ (doc.FindLineStartingWith ("tail"), 4);

    EXPECT_EQ (doc.FindLineWithProperty ("ID", "B"), 3);
    EXPECT_EQ (doc.FindLineWithProperty ("ID", "nowhere"), -1);
    EXPECT_EQ (doc.FindLineWithProperty ("count", 1), 2);
    EXPECT_EQ (doc.FindLineWithProperty ("count", "1"), -1) << "a value of another type never matches";
    EXPECT_EQ (doc.FindTaggedLine ("ID", "K", "Control ID", "uuid-1"), 2);
    EXPECT_EQ (doc.FindTaggedLine ("ID", "K", "Control ID", "uuid-2"), -1);
    EXPECT_EQ (doc.FindTaggedLine ("ID", "", "Control ID", ""), 5) << "missing properties read as empty text";
    EXPECT_EQ (doc.FindTaggedLine ("ID", "A", "Control ID", ""), 1);

    EXPECT_TRUE (doc.LinePropertyEquals (2, "count", 1));
    // 1.0 is a double and the property an int, so they differ although the values are equal.
    EXPECT_FALSE (doc.LinePropertyEquals (2, "count", 1.0));
    EXPECT_FALSE (doc.LinePropertyEquals (5, "ID", ""));
    EXPECT_TRUE (doc.LinePropertyEquals (5, "ID", juce::var()));
    EXPECT_FALSE (doc.LinePropertyEquals (0, "ID", juce::var())) << "an untagged line has no properties at all";

    doc.SetBreakpoint (4, true);
    doc.SetExecutionLine (0);
    // Marking a line leaves the marks already set, so two lines can be marked until
    // ClearExecutionLines.
    doc.SetExecutionLine (4);
    EXPECT_TRUE (doc.GetLineRecord (0)->executionPoint && doc.GetLineRecord (4)->executionPoint);
    doc.ClearExecutionLines();
    EXPECT_FALSE (doc.GetLineRecord (0)->executionPoint || doc.GetLineRecord (4)->executionPoint);
    EXPECT_EQ (doc.ClearAllBreakpoints(), 2);
    EXPECT_EQ (doc.ClearAllBreakpoints(), 0);

    // The caller's tree is copied: changing it later changes no line.
    tagged.setProperty ("ID", "changed", nullptr);
    EXPECT_EQ (TagOf (doc, 2), "K");
}

TEST (CodeDocument, FindTokenContainingStopsAtDots)
{
    COmbrixCodeDocument doc;
    doc.replaceAllContent ("  a.bc_1 (x)", false);
    struct Case { int index; const char* token; };
    // An index lies between two characters, and a token that ends there counts too: 3, after "a"
    // and before the dot, gives "a", and 8, behind "bc_1", gives "bc_1". Index 1 has a space on
    // either side and gives nothing.
    const Case cases[] = { { 2, "a" }, { 3, "a" }, { 4, "bc_1" }, { 6, "bc_1" }, { 8, "bc_1" }, { 1, "" }, { 10, "x" } };
    for (auto& c : cases)
    {
        COmbrixCodeDocument::Position start (doc, 0), end (doc, 0);
        doc.findTokenContaining (COmbrixCodeDocument::Position (doc, c.index), start, end);
        EXPECT_EQ (doc.getTextBetween (start, end), c.token) << "at " << c.index;
    }
}

TEST (CodeDocument, SearchHitsPerLine)
{
    struct Case { const char* line; const char* search; int tabSize; std::vector<juce::Range<int>> indices, columns; };
    // Indices count characters, columns count tabs out to the next stop. In "ab\tx\tX" with stops
    // every 4, "x" is character 3 at column 4 and "X" is character 5 at column 8. A tab size of 0
    // counts a tab as one column. Hits do not overlap, so "aaa" holds "aa" once, and empty search
    // text has no hits.
    const Case cases[] = {
        { "xAbab", "ab", 4, { { 1, 3 }, { 3, 5 } }, { { 1, 3 }, { 3, 5 } } },
        { "aaa", "aa", 4, { { 0, 2 } }, { { 0, 2 } } },
        { "\tx", "x", 4, { { 1, 2 } }, { { 4, 5 } } },
        { "ab\tx\tX", "x", 4, { { 3, 4 }, { 5, 6 } }, { { 4, 5 }, { 8, 9 } } },
        { "\tx", "x", 0, { { 1, 2 } }, { { 1, 2 } } },
        { "nothing", "z", 4, {}, {} },
        { "abc", "", 4, {}, {} },
    };
    for (auto& c : cases)
    {
        COmbrixCodeDocument doc;
        doc.replaceAllContent (juce::String (c.line) + "\nsecond", false);
        doc.SetSearchText (c.search, c.tabSize);
        auto* l = doc.GetLineRecord (0);
        EXPECT_EQ (std::vector<juce::Range<int>> (l->searchHitIndexRanges.begin(), l->searchHitIndexRanges.end()), c.indices) << c.line;
        EXPECT_EQ (std::vector<juce::Range<int>> (l->searchHitColumnRanges.begin(), l->searchHitColumnRanges.end()), c.columns) << c.line;
    }
}

TEST (CodeDocument, SearchHitsFollowNewLinesButOnlyMarkedLinesAreRefreshed)
{
    COmbrixCodeDocument doc;
    doc.replaceAllContent ("foo\nbar\nfoo", false);
    doc.SetSearchText ("foo", 4);
    EXPECT_EQ (doc.GetLineRecord (2)->searchHitIndexRanges.size(), 1);

    // Goes in front of "bar" after the search text was set, so the hit must come from the insert
    // itself; no lines were marked for a refresh.
    doc.InsertLine ("a foo", 1, false, {}, true);
    EXPECT_EQ (doc.GetLineRecord (1)->searchHitIndexRanges.size(), 1) << "new lines get their hits at once";

    // A deletion does not recompute: the line keeps its stale hit until the
    // editor marks it.
    doc.deleteSection (0, 1);
    EXPECT_EQ (doc.getLine (0), "oo\n");
    EXPECT_EQ (doc.GetLineRecord (0)->searchHitIndexRanges.size(), 1);
    doc.searchRefreshFirstLine = 3;
    doc.searchRefreshLastLine = 2;
    doc.RefreshMarkedSearchHits();
    EXPECT_EQ (doc.GetLineRecord (0)->searchHitIndexRanges.size(), 1);
    doc.searchRefreshFirstLine = 0;
    // 99 is far past the last line: only the lines that exist are refreshed. Afterwards both ends
    // are -1, so the same lines are not taken again.
    doc.searchRefreshLastLine = 99;
    doc.RefreshMarkedSearchHits();
    EXPECT_TRUE (doc.GetLineRecord (0)->searchHitIndexRanges.isEmpty());
    EXPECT_EQ (doc.searchRefreshFirstLine, -1);
    EXPECT_EQ (doc.searchRefreshLastLine, -1);
}

TEST (CodeDocument, LineInfoWritesCopiesOfTheTags)
{
    COmbrixCodeDocument empty;
    empty.replaceAllContent ("plain\ntext", false);
    juce::ValueTree none ("line properties");
    // Lines without flag, breakpoint or tag get no node, so a plain document adds nothing to the
    // tree.
    empty.WriteLineInfo (none);
    EXPECT_EQ (none.getNumChildren(), 0);

    COmbrixCodeDocument doc;
    MakeGenerated (doc);
    juce::ValueTree first ("line properties"), second ("line properties");
    doc.WriteLineInfo (first);
    doc.WriteLineInfo (second);

    // A, B and tail are written; "head" and the empty last line have nothing to tell. A node
    // always names the read-only state, 0 for tail, but has a breakpoint property only when there
    // is one, and the line text includes the break.
    ASSERT_EQ (first.getNumChildren(), 3);
    auto a = first.getChild (0);
    EXPECT_EQ (a.getType().toString(), "line info");
    EXPECT_EQ (a["line number"], juce::var (1));
    EXPECT_EQ (a["read only"], juce::var (1));
    EXPECT_EQ (a["breakpoint"], juce::var (1));
    EXPECT_EQ (a["line text"], juce::var ("A\n"));
    EXPECT_FALSE (first.getChild (1).hasProperty ("breakpoint"));
    EXPECT_EQ (first.getChild (2)["read only"], juce::var (0));

    // A second write must not take the tags away from the first one's nodes,
    // and changing a written tag must not change the line.
    EXPECT_EQ (a.getNumChildren(), 1);
    EXPECT_TRUE (a.getChild (0).isEquivalentTo (second.getChild (0).getChild (0)));
    a.getChild (0).setProperty ("ID", "changed", nullptr);
    EXPECT_EQ (TagOf (doc, 1), "A");
}

TEST (CodeDocument, ReadLineInfoSkipsNodesThatDoNotFitAndCountsThem)
{
    // A void value leaves its property out and a null tag adds no child, so a case can show a node
    // that lacks them.
    auto node = [] (juce::var number, juce::var readOnly, juce::var breakpoint, const char* tag)
    {
        juce::ValueTree n ("line info");
        if (! number.isVoid()) n.setProperty ("line number", number, nullptr);
        if (! readOnly.isVoid()) n.setProperty ("read only", readOnly, nullptr);
        if (! breakpoint.isVoid()) n.setProperty ("breakpoint", breakpoint, nullptr);
        if (tag != nullptr) n.appendChild (Tag (tag), nullptr);
        return n;
    };

    struct Case { const char* what; juce::ValueTree node; int skipped; juce::StringArray lines; };
    // The lines are numbered 0 to 2. Only the value 1 makes a line read-only, and a breakpoint of
    // 0 sets none. A node without a number, or with one that names no line, is passed over whole
    // and counted, its tag and flags unused.
    const Case cases[] = {
        { "read only 1 with a tag", node (1, 1, {}, "X"), 0, Lines ({ "l0\\n", "l1\\n|RO|X", "l2" }) },
        { "read only 2 leaves the line editable", node (1, 2, {}, nullptr), 0, Lines ({ "l0\\n", "l1\\n", "l2" }) },
        { "breakpoint 1", node (2, 0, 1, nullptr), 0, Lines ({ "l0\\n", "l1\\n", "l2|BP" }) },
        { "breakpoint 0 sets none", node (2, 0, 0, nullptr), 0, Lines ({ "l0\\n", "l1\\n", "l2" }) },
        { "no line number", node ({}, 1, 1, "X"), 1, Lines ({ "l0\\n", "l1\\n", "l2" }) },
        { "past the last line", node (3, 1, 1, "X"), 1, Lines ({ "l0\\n", "l1\\n", "l2" }) },
        { "negative line", node (-1, 1, {}, nullptr), 1, Lines ({ "l0\\n", "l1\\n", "l2" }) },
    };
    for (auto& c : cases)
    {
        COmbrixCodeDocument doc;
        doc.replaceAllContent ("\nl1\nl2", false);
        doc.InsertLine ("l0", 0, true, Tag ("old"), false);   // flags and tags are cleared first
        juce::ValueTree parent ("line properties");
        // A juce::ValueTree has one parent at a time, so a copy goes in and the node in the table
        // stays as it is.
        parent.appendChild (c.node.createCopy(), nullptr);
        EXPECT_EQ (doc.ReadLineInfo (parent), c.skipped) << c.what;
        EXPECT_EQ (Describe (doc), c.lines) << c.what;
    }

    // A breakpoint already set stays; the tag read is a copy.
    COmbrixCodeDocument doc;
    doc.replaceAllContent ("l0\nl1\nl2", false);
    doc.SetBreakpoint (0, true);
    juce::ValueTree parent ("line properties");
    parent.appendChild (node (1, 1, {}, "Y"), nullptr);
    EXPECT_EQ (doc.ReadLineInfo (parent), 0);
    parent.getChild (0).getChild (0).setProperty ("ID", "changed", nullptr);
    EXPECT_EQ (Describe (doc), Lines ({ "l0\\n|BP", "l1\\n|RO|Y", "l2" }));
}

TEST (CodeDocument, LineInfoRoundTripsThroughTheBinaryForm)
{
    COmbrixCodeDocument doc;
    MakeGenerated (doc);
    juce::ValueTree info ("line properties");
    doc.WriteLineInfo (info);
    juce::MemoryOutputStream out;
    info.writeToStream (out);

    COmbrixCodeDocument loaded;
    // The text has to be there first: line information is laid onto existing lines by their
    // number, and loading the text afterwards would replace the lines that carry it.
    loaded.replaceAllContent (doc.getAllContent(), false);
    EXPECT_EQ (loaded.ReadLineInfo (ValueTreeReader::Read (out.getData(), out.getDataSize())), 0);
    EXPECT_EQ (Describe (loaded), Describe (doc));
}

TEST (CodeDocument, LineInfoWrittenStraightToAStreamIsTheTreeFormByteForByte)
{
    auto treeBytes = [] (const COmbrixCodeDocument& doc)
    {
        juce::ValueTree info ("line properties");
        doc.WriteLineInfo (info);
        juce::MemoryOutputStream out;
        info.writeToStream (out);
        return out.getMemoryBlock();
    };
    // The name given here becomes the type of the root. It must be the one the tree form uses
    // above, or the bytes would differ from the start.
    auto streamBytes = [] (const COmbrixCodeDocument& doc)
    {
        juce::MemoryOutputStream out;
        doc.WriteLineInfo (out, "line properties");
        return out.getMemoryBlock();
    };

    COmbrixCodeDocument empty, plain, generated, mixed;
    plain.replaceAllContent ("plain\ntext", false);
    MakeGenerated (generated);
    // A breakpoint on an untagged editable line and on a CR LF line, a read
    // only line without a tag, a tag with a nested child and typed values,
    // and enough lines that the line numbers take more than one byte.
    for (int i = 0; i < 300; ++i)
        mixed.InsertLine ("line " + juce::String (i), -1, i % 3 == 0, i % 5 == 0 ? Tag ("L", juce::String (i)) : juce::ValueTree(), true);
    // The text brings its own "\r\n", so no break is added. From here on the old line i stands at
    // i + 1.
    mixed.InsertLine ("crlf\r\n", 7, false, {}, false);
    juce::ValueTree rich ("rich");
    rich.setProperty ("ID", 12, nullptr).setProperty ("on", true, nullptr).setProperty ("x", 0.25, nullptr);
    rich.appendChild (Tag ("inner"), nullptr);
    mixed.InsertLine ("rich", 250, true, rich, true);
    for (auto line : { 0, 7, 11, 250, 299 })
        mixed.SetBreakpoint (line, true);

    // The empty and the plain document have no line to write; the root alone must still come out
    // the same in both forms.
    for (auto* doc : { &empty, &plain, &generated, &mixed })
        EXPECT_EQ (streamBytes (*doc), treeBytes (*doc)) << doc->getAllContent().substring (0, 20);
}

namespace
{
    // A step of some other part of the designer in the shared history.
    struct CounterStep : public juce::UndoableAction
    {
        // perform adds one and undo takes it off, so the counter shows whether the step is applied
        // at the moment.
        explicit CounterStep (int& c) : counter (c) {}
        bool perform() override { ++counter; return true; }
        bool undo() override { --counter; return true; }
        int& counter;
    };
}

TEST (CodeDocumentUndo, EditsGoToTheSharedHistoryAndComeBackFromIt)
{
    juce::UndoManager shared;
    COmbrixCodeDocument doc;
    doc.replaceAllContent ("int x;\n", false);
    // The document works on the manager it is given, without a copy: GetActiveUndoManager answers
    // with this very address. shared is declared first and so outlives doc.
    doc.SetExternalUndoManager (&shared);
    EXPECT_EQ (&doc.GetActiveUndoManager(), &shared);

    doc.newTransaction();
    doc.insertText (4, "yz");
    EXPECT_TRUE (shared.canUndo());
    EXPECT_TRUE (doc.hasChangedSinceSavePoint());
    EXPECT_TRUE (doc.undo());
    EXPECT_EQ (doc.getAllContent(), "int x;\n");
    EXPECT_TRUE (doc.redo());
    EXPECT_EQ (doc.getAllContent(), "int yzx;\n");
}

TEST (CodeDocumentUndo, AChangePastTheHistoryRetiresTheDocumentsStepsButNoOthers)
{
    juce::UndoManager shared;
    int counter = 0;
    COmbrixCodeDocument doc;
    doc.replaceAllContent ("class A {\n}\n", false);
    doc.SetExternalUndoManager (&shared);

    doc.newTransaction();
    doc.insertText (8, "int v;");
    shared.beginNewTransaction();
    // The manager takes ownership of the step and performs it at once, which makes the counter 1.
    shared.perform (new CounterStep (counter));

    // The generator inserts a line: the typed step's offset now points into
    // other text.
    doc.InsertLine ("package p;", 0, true, Tag ("PKG"), true);
    auto afterGeneration = doc.getAllContent();

    EXPECT_TRUE (doc.undo());
    EXPECT_EQ (counter, 0) << "the other step is undone as usual";
    // The retired step keeps its place in the history and changes nothing when it is reached.
    doc.undo();
    EXPECT_EQ (doc.getAllContent(), afterGeneration) << "the retired step must not cut into the generated line";
    // The first redo goes through the retired step, the second performs the counter step, so the
    // text stays and the counter is 1 again.
    shared.redo();
    shared.redo();
    EXPECT_EQ (doc.getAllContent(), afterGeneration);
    EXPECT_EQ (counter, 1);

    // The document's own history is emptied the same way.
    COmbrixCodeDocument own;
    own.replaceAllContent ("abc\n", false);
    own.insertText (1, "X");
    // Replacing the line is not recorded and retires the typed "X". Undone by its offset, that
    // step would cut the second character out and leave "gnerated".
    own.ReplaceLine (0, "generated");
    own.undo();
    EXPECT_EQ (own.getAllContent(), "generated\n");
}

TEST (CodeDocumentUndo, StepsOfADestroyedDocumentDoNothing)
{
    juce::UndoManager shared;
    int counter = 0;
    {
        COmbrixCodeDocument doc;
        doc.SetExternalUndoManager (&shared);
        // Three transactions end up in shared: the typing, the counter step and the deletion. The
        // first and the last belong to doc, which is gone at the closing brace while the history
        // lives on.
        doc.insertText (0, "typed");
        shared.beginNewTransaction();
        shared.perform (new CounterStep (counter));
        shared.beginNewTransaction();
        doc.deleteSection (0, 2);
    }
    // The dead document's deletion must still report success: juce::UndoManager clears its whole
    // history when a step fails, and the counter step would be lost with it.
    EXPECT_TRUE (shared.undo());
    EXPECT_TRUE (shared.undo());
    EXPECT_EQ (counter, 0);
    EXPECT_TRUE (shared.undo());
    EXPECT_TRUE (shared.redo());
    EXPECT_TRUE (shared.redo());
    EXPECT_EQ (counter, 1);
    // Two of the three transactions have been redone; the deletion is still waiting as a step of
    // its own.
    EXPECT_TRUE (shared.canRedo()) << "the history keeps its shape";
}

// A generated source handed to a shown document in one edit: the lines come
// with their flags, tags and breakpoints, the listeners hear one deletion and
// one insertion, the search hits are this document's, the old text can no
// longer be undone, and the generated document is left empty.
TEST (CodeDocument, TakingAllLinesMovesTheRecordsInOneEdit)
{
    COmbrixCodeDocument generated;
    MakeGenerated (generated);
    const auto expected = Describe (generated);
    const auto text = generated.getAllContent();

    COmbrixCodeDocument shown;
    // An undoable edit of 21 characters, so shown has a history that taking the lines must retire.
    shown.insertText (0, "old text\nof two lines");
    shown.SetSearchText ("a", 4);
    COmbrixCodeDocument::Position caret (shown, 5);
    caret.setPositionMaintained (true);

    juce::StringArray log;
    RecordingListener shownListener (log, "shown"), generatedListener (log, "generated");
    shown.addListener (&shownListener);
    generated.addListener (&generatedListener);

    shown.TakeAllLines (generated);

    EXPECT_EQ (Describe (shown), expected);
    EXPECT_EQ (shown.getAllContent(), text);
    EXPECT_EQ (shown.GetLineRecord (2)->lineStartInFile, 7);
    // The order counts: the old text of shown goes first, then generated is emptied, and only then
    // is the new text announced, at 0 and in one piece. toRawUTF8 points into a temporary String,
    // which lives until the statement ends.
    EXPECT_EQ (log, Lines ({ "shown -0..21", "generated -0..14", juce::String ("shown +0:" + text).toRawUTF8() }));
    // The deletion of the old text brings the caret from 5 to 0, and the insertion at 0 pushes it
    // behind the 14 new characters.
    EXPECT_EQ (caret.getPosition(), text.length());

    // "head" has one hit of "a", "A" one (case ignored), "B" none.
    EXPECT_EQ (shown.GetLineRecord (0)->searchHitIndexRanges.size(), 1);
    EXPECT_EQ (shown.GetLineRecord (1)->searchHitIndexRanges.size(), 1);
    EXPECT_EQ (shown.GetLineRecord (2)->searchHitIndexRanges.size(), 0);

    EXPECT_FALSE (shown.undo());
    EXPECT_EQ (shown.getAllContent(), text);
    EXPECT_EQ (generated.getNumLines(), 0);
    EXPECT_EQ (generated.getAllContent(), "");

    shown.removeListener (&shownListener);
    generated.removeListener (&generatedListener);
}

// A block of generated lines put in front of a line in one edit ends as
// putting each in front of it in turn: text, flags, tags, breakpoints, search
// hits and maintained positions, at the first line, inside and before the
// empty last line. The listeners hear the block once; the block document is
// left empty. An index that names no line, or a line without its break,
// changes nothing.
TEST (CodeDocument, InsertingAllLinesOfABlockEndsAsInsertingThemOneByOne)
{
    auto makeBlock = [] (COmbrixCodeDocument& block)
    {
        block.InsertLine ("x1", -1, true, Tag ("X", "c1"), true);
        block.InsertLine ("an editable x2", -1, false, {}, true);
        block.InsertLine ("x3", -1, true, Tag ("Y"), true);
        block.SetBreakpoint (1, true);
    };

    // 4 is the empty last line of MakeGenerated, so the block also goes in at the very end of the
    // text.
    for (const int at : { 0, 1, 2, 4 })
    {
        SCOPED_TRACE (at);
        COmbrixCodeDocument whole, oneByOne;
        for (auto* doc : { &whole, &oneByOne })
        {
            MakeGenerated (*doc);
            // The line in front of which the block goes has a breakpoint, which the first inserted
            // line has to take over, as with InsertLine.
            doc->SetBreakpoint (at, true);
            doc->SetSearchText ("x", 4);
        }
        COmbrixCodeDocument::Position before (whole, 1), after (whole, whole.getNumCharacters());
        COmbrixCodeDocument::Position beforeToo (oneByOne, 1), afterToo (oneByOne, oneByOne.getNumCharacters());
        for (auto* p : { &before, &after, &beforeToo, &afterToo })
            p->setPositionMaintained (true);

        COmbrixCodeDocument block, copy;
        makeBlock (block);
        // InsertLinesOf empties the block it is given, so the line by line insert needs a second
        // one of the same content.
        makeBlock (copy);
        const auto blockText = block.getAllContent();
        const int start = whole.GetLineRecord (at)->lineStartInFile;

        juce::StringArray log;
        RecordingListener listener (log, "whole");
        whole.addListener (&listener);
        ASSERT_TRUE (whole.InsertLinesOf (block, at));
        whole.removeListener (&listener);

        // Stops short of the copy's empty last line, which is no line of the block, only what
        // follows its final break.
        for (int i = 0; i + 1 < copy.getNumLines(); ++i)
        {
            const auto* line = copy.GetLineRecord (i);
            // Only text, read-only flag and tag are handed on, so the breakpoint set on the
            // block's second line does not arrive here, and the insert in one edit has to leave it
            // out as well. The text already has its break, so none is added.
            oneByOne.InsertLine (line->line, at + i, line->readOnly, line->lineProperties, false);
        }

        EXPECT_EQ (Describe (whole), Describe (oneByOne));
        EXPECT_EQ (whole.getAllContent(), oneByOne.getAllContent());
        for (int i = 0; i < whole.getNumLines(); ++i)
        {
            EXPECT_EQ (whole.GetLineRecord (i)->lineStartInFile, oneByOne.GetLineRecord (i)->lineStartInFile) << i;
            EXPECT_EQ (whole.GetLineRecord (i)->searchHitIndexRanges.size(),
                       oneByOne.GetLineRecord (i)->searchHitIndexRanges.size()) << i;
        }
        EXPECT_EQ (before.getPosition(), beforeToo.getPosition());
        EXPECT_EQ (after.getPosition(), afterToo.getPosition());
        EXPECT_EQ (after.getLineNumber(), afterToo.getLineNumber());
        EXPECT_EQ (log, Lines ({ juce::String ("whole +" + juce::String (start) + ":" + blockText).toRawUTF8() }));
        EXPECT_EQ (block.getNumLines(), 0);
        EXPECT_FALSE (whole.undo());
    }

    COmbrixCodeDocument doc, block;
    MakeGenerated (doc);
    makeBlock (block);
    const auto unchanged = Describe (doc);
    // InsertLine puts a line with an index past the end at the end; a block is refused there, and
    // for -1 as well.
    EXPECT_FALSE (doc.InsertLinesOf (block, doc.getNumLines()));
    EXPECT_FALSE (doc.InsertLinesOf (block, -1));
    block.InsertLine ("no break", -1, false, {}, false);
    EXPECT_FALSE (doc.InsertLinesOf (block, 1));
    EXPECT_EQ (Describe (doc), unchanged);
    // A refused block keeps its lines: x1, x2, x3 and the one without a break.
    EXPECT_EQ (block.getNumLines(), 4);
}
