#include "editor/COmbrixCodeDocument.h"

#include <gtest/gtest.h>

#include <functional>

// Undo and redo replay text steps by offset. When a line became read-only
// after a step was recorded (a project's line information read in, for
// example), replaying the step would rewrite that generated line: the
// document refuses such a step and leaves the history where it was.
namespace
{
    void MarkReadOnly (COmbrixCodeDocument& doc, std::initializer_list<int> lineNumbers)
    {
        juce::ValueTree info ("line properties");
        for (int n : lineNumbers)
        {
            juce::ValueTree node ("line info");
            node.setProperty ("line number", n, nullptr);
            node.setProperty ("read only", 1, nullptr);
            info.appendChild (node, nullptr);
        }
        doc.ReadLineInfo (info);
    }

    int LineStart (const COmbrixCodeDocument& doc, int line)
    {
        return COmbrixCodeDocument::Position (doc, line, 0).getPosition();
    }

    juce::StringArray ReadOnlyLines (const COmbrixCodeDocument& doc)
    {
        juce::StringArray out;
        for (int i = 0; i < doc.getNumLines(); ++i)
            if (doc.IsLineReadOnly (i))
                out.add (doc.GetLineRecord (i)->line);
        return out;
    }

    struct Case
    {
        const char* name;
        // The undoable edit, made while every line is editable.
        std::function<void (COmbrixCodeDocument&)> edit;
        bool undoFirst;              // replay the edit by redo instead of undo
        std::initializer_list<int> readOnlyAfterwards;
        bool refused;
    };
}

TEST (CodeDocumentHistoryGuard, StepsThatWouldRewriteAReadOnlyLineAreRefused)
{
    const Case cases[] = {
        { "undo of typing into a line now read-only",
          [] (COmbrixCodeDocument& d) { d.insert ("xyz", LineStart (d, 1) + 2, true); }, false, { 1 }, true },
        { "redo of typing into a line now read-only",
          [] (COmbrixCodeDocument& d) { d.insert ("xyz", LineStart (d, 1) + 2, true); }, true, { 1 }, true },
        { "undo of typing into an editable line beside read-only ones",
          [] (COmbrixCodeDocument& d) { d.insert ("xyz", LineStart (d, 2), true); }, false, { 1, 3 }, false },
        { "undo of a joined line break: the read-only line would split",
          [] (COmbrixCodeDocument& d) { d.remove (LineStart (d, 2) - 2, LineStart (d, 2), true, false); }, false, { 1 }, true },
        { "redo of a removal that ends at the start of a read-only line",
          [] (COmbrixCodeDocument& d) { d.remove (LineStart (d, 1) + 2, LineStart (d, 2), true, false); }, true, { 2 }, true },
        { "undo of a removed whole line in front of a read-only line",
          [] (COmbrixCodeDocument& d) { d.remove (LineStart (d, 0), LineStart (d, 1), true, false); }, false, { 0 }, false },
        { "redo of a Return typed at the end of an editable line",
          [] (COmbrixCodeDocument& d) { d.insert ("\r\n", LineStart (d, 1) - 2, true); }, true, { 2 }, false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        COmbrixCodeDocument doc;
        doc.insert ("zero\r\none\r\ntwo\r\nthree\r\n", 0, false);
        c.edit (doc);
        doc.newTransaction();
        if (c.undoFirst)
        {
            ASSERT_TRUE (doc.undo());
        }

        MarkReadOnly (doc, c.readOnlyAfterwards);
        const auto before = doc.getAllContent();
        const auto readOnlyBefore = ReadOnlyLines (doc);

        const bool replayed = c.undoFirst ? doc.redo() : doc.undo();
        EXPECT_EQ (! c.refused, replayed);

        if (c.refused)
        {
            EXPECT_EQ (before, doc.getAllContent());
            // The step stays in the history for when the line is editable again.
            EXPECT_TRUE (c.undoFirst ? doc.GetActiveUndoManager().canRedo() : doc.GetActiveUndoManager().canUndo());
        }
        else
        {
            EXPECT_NE (before, doc.getAllContent());
        }

        // Whatever was replayed, the read-only lines are all still there, whole.
        EXPECT_EQ (readOnlyBefore, ReadOnlyLines (doc));
    }
}

TEST (CodeDocumentHistoryGuard, TransactionIsJudgedWhole)
{
    // One transaction: a harmless edit on line 0, then one on line 2. When
    // line 2 becomes read-only, the whole transaction is refused, not half of it.
    COmbrixCodeDocument doc;
    doc.insert ("zero\r\none\r\ntwo\r\n", 0, false);
    doc.newTransaction();
    doc.insert ("A", 0, true);
    doc.insert ("B", LineStart (doc, 2), true);
    doc.newTransaction();

    MarkReadOnly (doc, { 2 });
    EXPECT_FALSE (doc.undo());
    EXPECT_EQ (juce::String ("Azero\r\none\r\nBtwo\r\n"), doc.getAllContent());

    // A later, separate transaction on line 0 alone is still undone.
    doc.insert ("C", 0, true);
    doc.newTransaction();
    EXPECT_TRUE (doc.undo());
    EXPECT_EQ (juce::String ("Azero\r\none\r\nBtwo\r\n"), doc.getAllContent());
}
