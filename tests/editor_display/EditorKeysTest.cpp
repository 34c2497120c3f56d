/*
 * Drives one editor through simulated keys, clicks and wheel moves and checks the text, the caret
 * or selection and what was reported outward. A test loads its lines, places the caret, sends
 * input, then reads the result back from the document, the editor and two logs: the event list and
 * the record kept by the services double. The event list grows across key presses, so tests clear
 * it before a step whose exact reports they compare. Delayed notifications arrive only while the
 * message loop runs, so the timing tests pump it for chosen spans.
 */
#include "EditorInputFixture.h"

// Keys and mouse: the pause before the source is parsed again, the keys of
// the auto-complete list, the application's key commands, indentation,
// bracket jumps and the search bar.
TEST_F (EditorInputTest, NavigationKeysPostponeTheTextChangeAndEditingKeysArmIt)
{
    Load ({ "int abc = 1;", "int d;" });
    Caret (0, 3);

    // Cursor left, up and down with no edit before them raise nothing.
    for (int code : { juce::KeyPress::leftKey, juce::KeyPress::upKey, juce::KeyPress::downKey })
        Press (Code (code));
    // Longer than the one-second pause, so a notification armed by one of the three keys would
    // have arrived before the count is checked.
    Pump (1300);
    EXPECT_EQ (0, events.Count ("text changed"));

    // Cursor right is not among the moving keys: it arms the notification.
    Press (Code (juce::KeyPress::rightKey));
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return events.Count ("text changed") == 1; }, 3000));

    // Typing arms it; a cursor key half a second later moves it a full second on.
    Press (Char ('a'));
    // Half the pause: the notification armed by the 'a' is still pending when the cursor key
    // comes.
    Pump (500);
    Press (Code (juce::KeyPress::leftKey));
    const auto leftAt = juce::Time::getMillisecondCounter();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return events.Count ("text changed") == 2; }, 3000));
    // Index 1 is the notification for the 'a'; index 0 came from the cursor-right key. With typing
    // at 0 ms and the cursor key at 500 ms, a postponed notification comes near 1500 ms, a wait of
    // about 1000. Without the postponement it would come near 1000 ms, a wait of about 500, which
    // fails the lower bound.
    const auto waited = (int) (events.textChangedAt[1] - leftAt);
    EXPECT_GE (waited, 950);
    EXPECT_LE (waited, 1600);
}

TEST_F (EditorInputTest, AutoCompleteListTakesItsKeysAndOtherKeysAreReported)
{
    Load ({ "int abc = 1;", "int d;" });
    Caret (0, 7);
    services.autoCompleteShowing = true;

    // With the list closed these keys would split the line, move the caret or close the search
    // bar. The checks after the loop show that none of this happened while the list was open.
    for (int code : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey, juce::KeyPress::upKey, juce::KeyPress::downKey })
    {
        events.seen.clear();
        EXPECT_TRUE (Press (Code (code)));
        // Comparing the whole list also proves that the key was not reported a second time as
        // typing or non-typing.
        EXPECT_EQ (juce::StringArray ("auto-complete " + Code (code).getTextDescription()), events.seen);
    }
    EXPECT_EQ (juce::StringArray ({ "int abc = 1;", "int d;" }), Lines());
    EXPECT_EQ (7, editor->getCaretPos().getIndexInLine());
    EXPECT_TRUE (services.searchBarHidden.isEmpty());

    // Backspace still deletes, then the list hears of it to filter again.
    events.seen.clear();
    // The caret at index 7 stands just after "abc", so the key removes the 'c'. Unlike the four
    // keys above, this one must reach the document as well as the list.
    Press (Code (juce::KeyPress::backspaceKey));
    EXPECT_EQ (juce::String ("int ab = 1;"), Lines()[0]);
    EXPECT_EQ (juce::StringArray ("auto-complete " + Code (juce::KeyPress::backspaceKey).getTextDescription()), events.seen);

    services.autoCompleteShowing = false;
    events.seen.clear();
    Press (Char ('c'));
    Press (Code (juce::KeyPress::homeKey));
    EXPECT_EQ (juce::StringArray ({ "typed", "non-typing" }), events.seen);
    EXPECT_GT (services.tooltipHidden, 0);
    EXPECT_FALSE (services.mouseMovedSinceKey);
}

TEST_F (EditorInputTest, KeysMappedToCommandsRunThemAndControlCharactersAreRefused)
{
    Load ({ "int a;" });
    Caret (0, 3);
    const auto mapped = juce::KeyPress ('r', juce::ModifierKeys::commandModifier, 'r');
    services.mappedKeys.add (mapped);

    // A mapped key counts as handled and is logged as non-typing, although it carries the
    // printable character 'r'.
    EXPECT_TRUE (Press (mapped));
    EXPECT_EQ (1, services.invokedKeys.size());
    EXPECT_EQ (juce::StringArray ("non-typing"), events.seen);

    events.seen.clear();
    // The key's text character is 2, a control character, and no command is mapped to it. The
    // editor must return false, so that the key stays unhandled, and must not insert the
    // character.
    EXPECT_FALSE (Press (juce::KeyPress ('b', juce::ModifierKeys::commandModifier, 2)));
    EXPECT_EQ (juce::StringArray ("non-typing"), events.seen);
    EXPECT_EQ (juce::String ("int a;"), Lines()[0]);
}

TEST_F (EditorInputTest, ReturnKeepsTheIndentationUpToTheCaret)
{
    // The new line is the blank run before the caret followed by the text after the caret. For
    // "\t\t\tx" with the caret at 2, two tabs are copied and "\tx" moves down, which gives three
    // tabs again. For the second row, two blanks are copied in front of " 1;".
    struct
    {
        const char* line;
        int caret;
        const char* newLine;
    } cases[] = {
        { "\t\t\tx", 2, "\t\t\tx" },   // two tabs of the run lie before the caret
        { "  x = 1;", 5, "   1;" },
        { "x", 1, "" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.line);
        Load ({ c.line, "end" });
        Caret (0, c.caret);
        Press (Code (juce::KeyPress::returnKey));
        EXPECT_EQ (juce::String (c.line).substring (0, c.caret) + "\r\n", document.getLine (0));
        EXPECT_EQ (juce::String (c.newLine), Lines()[1]);
    }
}

TEST_F (EditorInputTest, TabAndShiftTabWorkOnSelectionsOfSeveralLines)
{
    Load ({ "a", "      b", "      c", "      d", "      e", "f" });

    // Inside one line Shift+Tab leaves the text alone.
    Select (1, 6, 1, 7);
    Press (Code (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (juce::String ("      b"), Lines()[1]);

    // Over lines 3 to 5 Tab indents them and keeps the selected text.
    Select (2, 6, 4, 7);
    Press (Code (juce::KeyPress::tabKey));
    EXPECT_EQ (juce::StringArray ({ "a", "      b", "         c", "         d", "         e", "f" }), Lines());
    // The selection must survive the Tab, because the Shift+Tab below relies on it to reach the
    // same three lines.
    EXPECT_NE (editor->selectionStart, editor->selectionEnd);

    Press (Code (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier));
    EXPECT_EQ (juce::StringArray ({ "a", "      b", "      c", "      d", "      e", "f" }), Lines());
}

TEST_F (EditorInputTest, BracketKeysJumpToTheMatchingBracket)
{
    // The bracket at the caret decides the direction, not the key: Ctrl+] goes forward in the
    // first row and back in the second. The caret may stand before a bracket or just after one,
    // and it lands in front of the partner. In "f(a, g(b))x" index 10 follows the outer ')', whose
    // partner is the '(' at index 1, not the inner one at 6.
    struct
    {
        const char* name;
        juce::StringArray text;
        int line, index;
        juce::KeyPress key;
        int toLine, toIndex;
    } cases[] = {
        { "forward over a nested pair", { "{ (a) }" }, 0, 0, Ctrl (']'), 0, 6 },
        { "back from just after the closing brace", { "{ (a) }" }, 0, 7, Ctrl (']'), 0, 0 },
        { "a brace in a string is no partner", { "f() {", "  s = \"}\";", "}" }, 0, 4, Ctrl ('}'), 2, 0 },
        { "a brace in a comment is no partner", { "{ // }", "  x;", "}" }, 0, 0, Ctrl ('['), 2, 0 },
        { "from a letter right after ')'", { "f(a, g(b))x" }, 0, 10, Ctrl ('['), 0, 1 },
        { "back across lines", { "void f()", "{", "  if (x) {", "  }", "}" }, 4, 0, Ctrl (']'), 1, 0 },
        { "no partner leaves the caret", { "{ (a" }, 0, 0, Ctrl (']'), 0, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Load (c.text);
        Caret (c.line, c.index);
        // The key counts as handled even in the last row, where there is no partner to jump to.
        EXPECT_TRUE (Press (c.key));
        EXPECT_EQ (c.toLine, editor->getCaretPos().getLineNumber());
        EXPECT_EQ (c.toIndex, editor->getCaretPos().getIndexInLine());
        EXPECT_EQ (editor->selectionStart, editor->selectionEnd);
        EXPECT_EQ (c.text, Lines()) << "the framework's indenting on Ctrl+[ and Ctrl+] is gone";
    }
}

TEST_F (EditorInputTest, EscapeClosesTheSearchBarAndEndsTheUndoStep)
{
    Load ({ "x" });
    Caret (0, 1);
    Press (Char ('a'));
    Press (Code (juce::KeyPress::escapeKey));
    Press (Char ('b'));

    EXPECT_EQ (juce::Array<bool> ({ false }), services.searchBarHidden);
    // One undo takes back just the 'b'. Had Escape not closed the step, both letters would go
    // together and leave "x".
    editor->undo();
    EXPECT_EQ (juce::String ("xa"), Lines()[0]) << "the keys before and after Escape are separate undo steps";
}

TEST_F (EditorInputTest, MouseWheelIsIgnoredWhileAButtonIsHeld)
{
    juce::StringArray many;
    for (int i = 0; i < 100; ++i)
        many.add ("int v" + juce::String (i) + ";");
    Load (many);
    Press (Char ('a'));   // a notification is due in a second
    const auto typedAt = juce::Time::getMillisecondCounter();
    // About 400 ms of the pause are left when the wheel turns.
    Pump (600);

    juce::MouseWheelDetails wheel { 0.0f, -1.0f, false, false, false };
    editor->mouseWheelMove (Mouse (*editor, { 200, 50 }, Left()), wheel);
    EXPECT_EQ (0, editor->getFirstLineOnScreen());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return events.Count ("text changed") == 1; }, 3000));
    // An untouched notification comes about 1000 ms after the typing; one postponed by the wheel
    // at 600 ms would come at about 1600.
    EXPECT_LT ((int) (events.textChangedAt[0] - typedAt), 1350) << "the held wheel postponed the notification";

    editor->mouseWheelMove (Mouse (*editor, { 200, 50 }, {}), wheel);
    Pump (50);
    EXPECT_GT (editor->getFirstLineOnScreen(), 0);
}

TEST_F (EditorInputTest, MouseMovedAfterAKeyAllowsTooltipsAgain)
{
    Load ({ "int a;" });
    Press (Code (juce::KeyPress::leftKey));
    ASSERT_FALSE (services.mouseMovedSinceKey);

    // A move event at the position stored with the last key does not count as movement, so the
    // flag must stay false.
    editor->mouseMove (Mouse (*editor, editor->mouseAtLastKey, {}));
    EXPECT_FALSE (services.mouseMovedSinceKey) << "the pointer has not moved";
    editor->mouseMove (Mouse (*editor, editor->mouseAtLastKey + juce::Point<int> (3, 0), {}));
    EXPECT_TRUE (services.mouseMovedSinceKey);
}

TEST_F (EditorInputTest, ClicksPlaceTheCaretAndDoubleClicksSelectWordsAndLines)
{
    Load ({ "int alpha = 1;", "int beta;" });
    // One pixel inside the left edge of the 'p' of "alpha", so the nearest caret position is index
    // 6, in front of it.
    const auto at = editor->getCharacterBounds ({ document, 0, 6 }).getPosition() + juce::Point<int> (1, 3);

    editor->mouseDown (Mouse (*editor, at, Left()));
    editor->mouseUp (Mouse (*editor, at, {}));
    EXPECT_EQ (6, editor->getCaretPos().getIndexInLine());
    EXPECT_EQ (juce::StringArray ("non-typing"), events.seen);

    // The last argument is the number of clicks: two select the word, three the line with its line
    // break.
    editor->mouseDoubleClick (Mouse (*editor, at, Left(), 2));
    EXPECT_EQ (juce::String ("alpha"), document.getTextBetween (editor->selectionStart, editor->selectionEnd));
    editor->mouseDoubleClick (Mouse (*editor, at, Left(), 3));
    EXPECT_EQ (juce::String ("int alpha = 1;\r\n"), document.getTextBetween (editor->selectionStart, editor->selectionEnd));

    // A click with Shift held selects from the caret to the click.
    editor->mouseDown (Mouse (*editor, at, Left()));
    editor->mouseUp (Mouse (*editor, at, {}));
    const auto later = editor->getCharacterBounds ({ document, 1, 3 }).getPosition() + juce::Point<int> (1, 3);
    const juce::ModifierKeys shiftLeft (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::shiftModifier);
    editor->mouseDown (Mouse (*editor, later, shiftLeft));
    editor->mouseUp (Mouse (*editor, later, juce::ModifierKeys (juce::ModifierKeys::shiftModifier)));
    EXPECT_EQ (juce::String ("pha = 1;\r\nint"), document.getTextBetween (editor->selectionStart, editor->selectionEnd))
        << editor->selectionEnd.getLineNumber() << ":" << editor->selectionEnd.getIndexInLine();
}

TEST_F (EditorInputTest, TabOnOneLineFillsToTheNextTabStopAfterTheBlanksBeforeAWord)
{
    editor->setTabSize (4, true);
    Load ({ "  x", "ab", "" });

    // On the blanks before a word the caret goes to the word first.
    Caret (0, 0);
    Press (Code (juce::KeyPress::tabKey));
    EXPECT_EQ (juce::String ("    x"), Lines()[0]);
    EXPECT_EQ (4, editor->getCaretPos().getIndexInLine());

    // Within a line the blanks reach the next tab stop, not a whole tab's width.
    Caret (1, 2);
    Press (Code (juce::KeyPress::tabKey));
    EXPECT_EQ (juce::String ("ab  "), Lines()[1]);
}

TEST_F (EditorInputTest, TypedTextBringsTheSearchHitsOfItsLinesUpToDate)
{
    Load ({ "x", "y" });
    document.SetSearchText ("ab", 4);
    Caret (0, 1);
    Press (Char ('a'));
    Press (Char ('b'));
    ASSERT_EQ (juce::String ("xab"), Lines()[0]);
    // The search text is not set again after the typing, so this hit can only come from the edit
    // itself.
    ASSERT_EQ (1, document.GetLineRecord (0)->searchHitIndexRanges.size());
    EXPECT_EQ (juce::Range<int> (1, 3), document.GetLineRecord (0)->searchHitIndexRanges[0]);

    // A deletion leaves its line's hits as they were until they are counted again.
    Press (Code (juce::KeyPress::backspaceKey));
    ASSERT_EQ (juce::String ("xa"), Lines()[0]);
    // With the 'b' gone, "xa" holds no match, and the old range 1 to 3 would end beyond its two
    // characters.
    EXPECT_TRUE (document.GetLineRecord (0)->searchHitIndexRanges.isEmpty());
    Press (Char ('b'));

    // A line break typed inside the hit leaves no hit on either part.
    Caret (0, 2);
    Press (Code (juce::KeyPress::returnKey));
    EXPECT_TRUE (document.GetLineRecord (0)->searchHitIndexRanges.isEmpty());
    EXPECT_TRUE (document.GetLineRecord (1)->searchHitIndexRanges.isEmpty());
}
