/*
 * Drives a code editor pane in a real window through edits, keys and scrolling, and checks the
 * document, the view and the notifications the pane sends out. Load replaces the text and
 * tokenizes it at once; tests then act on Editor() and read the result from Document() or from the
 * fixture's recorded events. Timers and queued updates run only while Pump or PumpUntil turns the
 * message loop, so a test must pump before it counts notifications. Most positions rest on the
 * fixture's window of twenty rows, each 12 pixels high.
 */
#include "EditorDisplayFixture.h"

#include <atomic>
#include <thread>

namespace
{
juce::String NumberedLines (int count)
{
    juce::String text;
    for (int i = 0; i < count; ++i)
        text << "int v" << i << " = " << i << ";" << (i + 1 < count ? "\r\n" : "");
    return text;
}

// The character is passed both as key code and as text, since the editor types the text character
// of a key press.
juce::KeyPress Key (juce::juce_wchar c)
{
    return juce::KeyPress (c, juce::ModifierKeys(), c);
}
} // namespace

//==============================================================================
// The text-change notification: once per pause in typing, one second after
// the last edit, carried by the pane.
TEST_F (EditorDisplayTest, TextChangeIsReportedOnceASecondAfterTheLastEdit)
{
    Load ("class A\r\n{\r\n}\r\n");
    Editor().moveCaretTo ({ Document(), 0, 7 }, false);

    juce::uint32 lastKey = 0;
    for (auto c : { 'x', 'y', 'z' })
    {
        EXPECT_TRUE (Editor().keyPressed (Key (c)));
        lastKey = juce::Time::getMillisecondCounter();
        // Shorter than the one-second delay, so each key has to restart the wait. A timer left
        // running from the first key would report too early.
        Pump (200);
    }

    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! events.textChangedAt.isEmpty(); }, 3000));
    // Longer than the delay, so a second report would have arrived by the time they are counted.
    Pump (1300);

    ASSERT_EQ (events.textChangedAt.size(), 1);
    EXPECT_EQ (events.textChangedBy[0], pane.get()) << "the pane passes itself on, not its editor component";
    // Subtracting unsigned counters gives the right distance even if the millisecond counter wraps
    // in between. The limits around 1000 leave room for a coarse timer and a busy machine.
    const auto waited = (int) (events.textChangedAt[0] - lastKey);
    EXPECT_GE (waited, 950);
    EXPECT_LE (waited, 1600);
    EXPECT_EQ (Document().getLine (0), "class Axyz\r\n");
    EXPECT_FALSE (Editor().textChangePending);
}

TEST_F (EditorDisplayTest, EditsWhileAProjectOpensAreNotReportedButPastesAndCutsAre)
{
    Load ("class A\r\n{\r\n}\r\n");
    // Stays true to the end of the test, so the paste and the cut below are reported in spite of
    // it.
    services.loadingProject = true;

    Editor().insertTextAtCaret ("// opened\r\n");
    Pump (1300);
    EXPECT_TRUE (events.textChangedAt.isEmpty());
    // The edit must not even start the wait; otherwise it could end after loading is over and
    // report the opened text as a change.
    EXPECT_FALSE (Editor().isTimerRunning());

    juce::SystemClipboard::copyTextToClipboard ("int a;");
    Editor().pasteFromClipboard();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return events.textChangedAt.size() == 1; }, 3000));

    Editor().selectRegion ({ Document(), 0, 0 }, { Document(), 0, 2 });
    Editor().cutToClipboard();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return events.textChangedAt.size() == 2; }, 3000));
}

TEST_F (EditorDisplayTest, PasteDropsZeroWidthSpaces)
{
    Load ("x\r\n");

    juce::SystemClipboard::copyTextToClipboard (juce::String ("a") + juce::String::charToString (0x200b) + "b");
    Editor().pasteFromClipboard();
    EXPECT_EQ (Document().getAllContent(), "abx\r\n");
    EXPECT_TRUE (Editor().textChangePending);

    // Nothing but zero-width spaces: nothing is inserted and nothing reported.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return events.textChangedAt.size() == 1; }, 3000));
    juce::SystemClipboard::copyTextToClipboard (juce::String::charToString (0x200b) + juce::String::charToString (0x200b));
    Editor().pasteFromClipboard();
    EXPECT_EQ (Document().getAllContent(), "abx\r\n");
    // The earlier report was waited for, so the flag was already down and could only have been
    // raised again by this paste.
    EXPECT_FALSE (Editor().textChangePending);
    EXPECT_FALSE (Editor().isTimerRunning());
}

//==============================================================================
TEST_F (EditorDisplayTest, UndoAndRedoRefreshTheSearchHitsAndAreRefusedOnAReadOnlyView)
{
    Load ("int count;\r\nint other;\r\n");
    // The second argument is the tab size, which the search hands on to the document.
    Document().SetSearchText ("count", 3);
    Editor().moveCaretTo ({ Document(), 1, 4 }, false);
    Editor().insertTextAtCaret ("count_");
    ASSERT_EQ (Document().getLine (1), "int count_other;\r\n");

    // The document's own edit leaves the hit columns stale; undo recomputes all.
    EXPECT_TRUE (Editor().undo());
    EXPECT_EQ (Document().getLine (1), "int other;\r\n");
    EXPECT_TRUE (Document().GetLineRecord (1)->searchHitIndexRanges.isEmpty());
    // Ranges are half-open: "count" starts at column 4 and has five letters, which gives 4 to 9.
    EXPECT_EQ (Document().GetLineRecord (0)->searchHitIndexRanges, (juce::Array<juce::Range<int>> { juce::Range<int> (4, 9) }));

    EXPECT_TRUE (Editor().redo());
    EXPECT_EQ (Document().GetLineRecord (1)->searchHitIndexRanges, (juce::Array<juce::Range<int>> { juce::Range<int> (4, 9) }));

    Editor().setReadOnly (true);
    // The redo above left a step to undo, so the refusal comes from the read-only state and not
    // from an empty history.
    EXPECT_FALSE (Editor().undo());
    EXPECT_FALSE (Editor().redo());
    EXPECT_EQ (Document().getLine (1), "int count_other;\r\n");
}

//==============================================================================
// The tab size lives in the document and starts at the preference's default;
// no size below 1 reaches the code that divides by it.
TEST_F (EditorDisplayTest, TabSizeStartsAtThreeAndNeverDropsBelowOne)
{
    COmbrixCodeDocument fresh;
    EXPECT_EQ (fresh.GetTabSize(), 3);

    Load ("\tint x;\r\n\t\tint y;\r\n");
    for (int bad : { 0, -4 })
    {
        Editor().setTabSize (bad, true);
        EXPECT_EQ (Document().GetTabSize(), 1);
        // The search is a second way to set the tab size, so it has to apply the same lower limit.
        Document().SetSearchText ("int", bad);
        EXPECT_EQ (Document().GetTabSize(), 1);
    }

    Editor().TokenizeLines (nullptr, true);
    // Token text has its tabs already expanded: two tabs of size 1 become two spaces before "int".
    EXPECT_EQ (Editor().lines[1]->tokens[0].text, "  int");
    Editor().moveCaretTo ({ Document(), 1, 2 }, false);
    // Spaces are inserted for tabs here, and at size 1 one space reaches the next stop. The two
    // tabs already in the line stay as they are.
    Editor().insertTabAtCaret();
    EXPECT_EQ (Document().getLine (1), "\t\t int y;\r\n");
    Snapshot(); // paints without a division by zero
}

TEST_F (EditorDisplayTest, SetTabSizeWithTheCurrentSizeOnlyChangesTheTabCharacterChoice)
{
    Load ("\tint x;\r\n");
    Editor().setTabSize (4, true);
    // Lets notifications still waiting from the load and the size change arrive before the count
    // is taken.
    Pump (50);
    const int before = events.retokenized;

    Editor().setTabSize (4, false);
    Pump (50);
    EXPECT_FALSE (Editor().areSpacesInsertedForTabs());
    EXPECT_EQ (events.retokenized, before);

    Editor().setTabSize (8, false);
    Pump (50);
    EXPECT_GT (events.retokenized, before);
    EXPECT_EQ (Editor().lines[0]->tokens[0].text, "        int");
}

//==============================================================================
TEST_F (EditorDisplayTest, TextStartsRightOfTheGutter)
{
    Load ("int a;\r\nint b;\r\n");
    EXPECT_EQ (Editor().getGutterSize(), 44);
    EXPECT_EQ (Editor().getCharacterBounds ({ Document(), 1, 0 }).getPosition(), juce::Point<int> (44, 12));

    // Rows are 12 pixels high, so y = 13 falls in the second row, and x = 44 is the first pixel
    // after the gutter.
    const auto pos = Editor().getPositionAt (44, 13);
    EXPECT_EQ (pos.getLineNumber(), 1);
    EXPECT_EQ (pos.getIndexInLine(), 0);

    // Scrolled sideways, the first visible column stands at the gutter's edge.
    Load (juce::String::repeatedString ("abcdefghij", 20) + "\r\nint b;\r\n");
    Editor().scrollToColumn (3);
    EXPECT_EQ (Editor().getCharacterBounds ({ Document(), 0, 3 }).getX(), 44);
    // Column 0 now lies three character widths left of the text edge, so its position goes under
    // the gutter instead of being clamped.
    EXPECT_EQ (Editor().getCharacterBounds ({ Document(), 0, 0 }).getX(), 44 - juce::roundToInt (3 * Editor().getCharWidth()));
    EXPECT_EQ (Editor().getPositionAt (44, 1).getIndexInLine(), 3);
}

TEST_F (EditorDisplayTest, TokenTypesWithoutASchemeEntryUseTheDefaultTextColour)
{
    Editor().setColour (COmbrixCodeEditorComponent::defaultTextColourId, juce::Colours::green);
    EXPECT_EQ (Editor().getColourScheme().types.size(), CJavaCodeTokenizer::GetNumTokenTypes());
    EXPECT_EQ (Editor().getColourForTokenType (CJavaCodeTokenizer::tokenType_keyword),
               juce::Colour (CJavaCodeTokenizer::GetDefaultTokenColour (CJavaCodeTokenizer::tokenType_keyword)));
    // Values below zero and past the end of the scheme must be caught before they are used as an
    // index.
    for (int type : { -1, 11, 1000 })
        EXPECT_EQ (Editor().getColourForTokenType (type), juce::Colours::green) << type;
}

TEST_F (EditorDisplayTest, GoToLineIgnoresLinesOutsideTheDocument)
{
    Load (NumberedLines (30));
    // A caret away from any line start makes it visible if one of the ignored calls moves it after
    // all.
    Editor().moveCaretTo ({ Document(), 5, 3 }, false);

    Editor().GoToLine (-1);
    Editor().GoToLine (30);
    EXPECT_EQ (Editor().getCaretPos(), COmbrixCodeDocument::Position (Document(), 5, 3));

    Editor().GoToLine (25);
    EXPECT_EQ (Editor().getCaretPos().getLineNumber(), 25);
    EXPECT_EQ (Editor().getCaretPos().getIndexInLine(), 0);
    EXPECT_LE (Editor().getFirstLineOnScreen(), 25);
    EXPECT_GT (Editor().getFirstLineOnScreen() + Editor().getNumLinesOnScreen(), 25);

    Editor().GoToLine (0);
    EXPECT_EQ (Editor().getCaretPos().getPosition(), 0);
    EXPECT_EQ (Editor().getFirstLineOnScreen(), 0);
}

TEST_F (EditorDisplayTest, ScrollToShowLineCentresALineOutsideTheView)
{
    Load (NumberedLines (100));
    ASSERT_EQ (Editor().getNumLinesOnScreen(), 20);

    struct Case
    {
        int firstLine, line, expectedFirst;
    };
    for (const auto& c : { Case { 0, 50, 41 }, Case { 0, 5, 0 }, Case { 0, 95, 80 }, Case { 60, 10, 0 },
                           Case { 60, 70, 61 }, Case { 60, 30, 20 } })
    {
        Editor().scrollToLine (c.firstLine);
        Editor().ScrollToShowLine (c.line);
        EXPECT_EQ (Editor().getFirstLineOnScreen(), c.expectedFirst) << "line " << c.line << " from " << c.firstLine;
        // The scroll bar keeps its own position, which must follow the view or the next drag would
        // start from the wrong line.
        EXPECT_EQ ((int) Editor().verticalScrollBar.getCurrentRangeStart(), c.expectedFirst);
    }
}

TEST_F (EditorDisplayTest, CtrlDownMovesTheViewAndTakesTheCaretAlongFromTheTopLine)
{
    Load (NumberedLines (60));
    const auto ctrlDown = juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys::ctrlModifier, 0);
    const auto ctrlUp = juce::KeyPress (juce::KeyPress::upKey, juce::ModifierKeys::ctrlModifier, 0);

    Editor().moveCaretTo ({ Document(), 0, 2 }, false);
    EXPECT_TRUE (Editor().keyPressed (ctrlDown));
    EXPECT_EQ (Editor().getFirstLineOnScreen(), 1);
    EXPECT_EQ (Editor().getCaretPos().getLineNumber(), 1);

    Editor().moveCaretTo ({ Document(), 10, 2 }, false);
    EXPECT_TRUE (Editor().keyPressed (ctrlDown));
    EXPECT_EQ (Editor().getFirstLineOnScreen(), 2);
    EXPECT_EQ (Editor().getCaretPos().getLineNumber(), 10);

    Editor().moveCaretTo ({ Document(), 21, 0 }, false);
    EXPECT_TRUE (Editor().keyPressed (ctrlUp));
    EXPECT_EQ (Editor().getFirstLineOnScreen(), 1);
    EXPECT_EQ (Editor().getCaretPos().getLineNumber(), 20) << "the caret stays on screen";
}

//==============================================================================
TEST_F (EditorDisplayTest, IndentingSelectedLinesSkipsBlankLinesAndMarksTheLinesForTheSearch)
{
    Load ("a();\r\n\r\n  b();\r\nc();\r\n");
    Editor().setTabSize (4, true);
    Editor().selectRegion ({ Document(), 0, 0 }, { Document(), 3, 0 });

    Editor().indentSelection();
    // The blank line stays empty instead of gaining trailing spaces, and b() goes from two spaces
    // to six.
    EXPECT_EQ (Document().getAllContent(), "    a();\r\n\r\n      b();\r\nc();\r\n");
    EXPECT_EQ (Document().searchRefreshFirstLine, 0);
    EXPECT_EQ (Document().searchRefreshLastLine, 2) << "a selection ending at the start of a line leaves that line out";

    Editor().unindentSelection();
    // The first call takes back the four added spaces. The second finds only two before b() and
    // none before a(), and removes what there is.
    Editor().unindentSelection();
    EXPECT_EQ (Document().getAllContent(), "a();\r\n\r\nb();\r\nc();\r\n");

    // Each unindent is an undo step of its own, so one undo brings back only the two spaces before
    // b().
    Editor().undo();
    EXPECT_EQ (Document().getAllContent(), "a();\r\n\r\n  b();\r\nc();\r\n");
}

//==============================================================================
TEST_F (EditorDisplayTest, ReplaceAllTextStartsAFreshUnchangedDocument)
{
    Load (NumberedLines (50));
    // This and the next lines build up what a replacement has to clear: a read-only tagged line, a
    // breakpoint, a scrolled view, a moved caret and an undo history.
    Document().InsertLine ("// generated", 3, true, juce::ValueTree ("tag"), true);
    Document().SetBreakpoint (3, true);
    Editor().scrollToLine (30);
    Editor().moveCaretTo ({ Document(), 40, 2 }, false);
    Editor().insertTextAtCaret ("typed");

    pane->ReplaceAllText ("class B\r\n{\r\n}\r\n", true);
    EXPECT_EQ (Document().getAllContent(), "class B\r\n{\r\n}\r\n");
    EXPECT_FALSE (Document().hasChangedSinceSavePoint());
    EXPECT_FALSE (Document().GetActiveUndoManager().canUndo()) << "neither the replacement nor older edits can be undone";
    EXPECT_EQ (Editor().getCaretPos().getPosition(), 0);
    EXPECT_EQ (Editor().getHighlightedRegion(), juce::Range<int> (0, 0));
    EXPECT_EQ (Editor().getFirstLineOnScreen(), 0);
    for (int i = 0; i < Document().getNumLines(); ++i)
    {
        EXPECT_FALSE (Document().IsLineReadOnly (i));
        EXPECT_FALSE (Document().HasBreakpoint (i));
    }

    // Makes the document changed again, so the replacement with the other flag value also has
    // something to reset.
    Editor().insertTextAtCaret ("x");
    pane->ReplaceAllText ("y\r\n", false);
    EXPECT_EQ (Document().getAllContent(), "y\r\n");
    EXPECT_FALSE (Document().hasChangedSinceSavePoint());
}

//==============================================================================
TEST_F (EditorDisplayTest, TypingWithinAPauseJoinsOneUndoStep)
{
    Load ("x\r\n");
    Editor().moveCaretToEndOfLine (false); // a caret key ends the undo step and starts the pause timer

    Editor().keyPressed (Key ('a'));
    Editor().keyPressed (Key ('b'));
    Pump (800); // past the pause that ends an undo step
    Editor().keyPressed (Key ('c'));
    ASSERT_EQ (Document().getLine (0), "xabc\r\n");

    // Only "c" came after the pause, so the first undo removes it alone and the next one removes
    // "a" and "b" together.
    Editor().undo();
    EXPECT_EQ (Document().getLine (0), "xab\r\n");
    Editor().undo();
    EXPECT_EQ (Document().getLine (0), "x\r\n");
    EXPECT_EQ (Editor().getCaretPos(), COmbrixCodeDocument::Position (Document(), 0, 1)) << "the caret follows the undo";
}

// The pane passes notifications on last registered first; a listener that
// goes away while it is told does not take the others' calls with it.
TEST_F (EditorDisplayTest, PaneListenersMayRemoveThemselvesWhileCalled)
{
    // Notes its name when called and, if told to, removes itself from inside the callback, while
    // the pane is still going through its listeners.
    struct Leaving : CCodeEditor::Listener
    {
        Leaving (CCodeEditor* p, juce::StringArray* o, const char* n, bool l) : pane (p), order (o), name (n), leave (l) {}
        CCodeEditor* pane;
        juce::StringArray* order;
        juce::String name;
        bool leave;
        void LinesRetokenized() override
        {
            order->add (name);
            if (leave)
                pane->RemoveListener (this);
        }
    };

    juce::StringArray order;
    Leaving first (pane.get(), &order, "first", false);
    Leaving second (pane.get(), &order, "second", true);
    Leaving third (pane.get(), &order, "third", true);
    pane->AddListener (&first);
    pane->AddListener (&second);
    pane->AddListener (&third);
    pane->AddListener (&third);

    Editor().TokenizeLines (nullptr, true);
    // The third listener was added twice but is called once, and the first is still reached after
    // the two before it have left.
    EXPECT_EQ (order, juce::StringArray ({ "third", "second", "first" }));

    order.clear();
    Editor().TokenizeLines (nullptr, true);
    EXPECT_EQ (order, juce::StringArray ({ "first" }));
}

// The parse thread tokenizes and parses the whole document under the editor's
// lock while the author types; text insertion holds the same lock, so the
// parse never reads a half-made edit.
TEST_F (EditorDisplayTest, WholeDocumentParsesRunBesideTyping)
{
    Load ("public class Typed\r\n{\r\n   int a;\r\n}\r\n");
    // Column 9 is the end of "   int a;", so the typed text goes on from there and the class stays
    // closed by its last brace.
    Editor().moveCaretTo ({ Document(), 2, 9 }, false);

    // Both values are shared between the two threads, so they have to be atomic.
    std::atomic<bool> stop { false };
    std::atomic<int> parses { 0 };
    std::thread parser ([&] {
        while (! stop)
        {
            Editor().RebuildBrowseInfo (nullptr);
            ++parses;
        }
    });

    // Put no ASSERT between the start of the thread and its join: a failed one returns from the
    // test, and destroying a std::thread that is still joinable ends the program.
    for (int i = 0; i < 40; ++i)
    {
        // Every tenth round, such as i = 9 or 19, starts a new line, so the number of lines
        // changes under the parser as well as their length.
        Editor().insertTextAtCaret (i % 10 == 9 ? "\r\n   int b" + juce::String (i) + ";" : juce::String ("x"));
        Pump (5);
    }

    stop = true;
    // After the join only this thread touches the editor, so the results below can be read without
    // the lock.
    parser.join();
    EXPECT_GT (parses.load(), 0);

    // The thread's last parse may have run before the last edit. This one sees the final text, so
    // the class and the line count can be compared exactly.
    Editor().RebuildBrowseInfo (nullptr);
    TBrowseItem classItem;
    ASSERT_TRUE (FindClassByName (Editor().browseInfo.items, "Typed", classItem));
    EXPECT_EQ (Editor().allLines.size(), Document().getNumLines());
}
