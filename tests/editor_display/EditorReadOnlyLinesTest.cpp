#include "EditorInputFixture.h"

#include <functional>

// Generated lines are read-only: no key, clipboard command or indentation
// may change them, and an edit that reaches into them is narrowed to the
// first run of editable lines it covers.
namespace
{
const juce::StringArray generatedClass { "class A",          // read-only
                                         "{",                // read-only
                                         "   int a = 1;",
                                         "   int b = 2;",
                                         "   // generated",  // read-only
                                         "   int c = 3;",
                                         "}" };              // read-only
} // namespace

// The table's edits are lambdas outside the class, so they can reach just its public members. The
// using declarations make the fixture's helpers public here.
class EditorReadOnlyLinesTest : public EditorInputTest
{
public:
    using EditorInputTest::Caret;
    using EditorInputTest::Press;
    using EditorInputTest::Select;
    // Hands out a reference to the fixture's own pointer; ownership stays with the fixture.
    std::unique_ptr<COmbrixCodeEditorComponent>& Editor() { return editor; }
};

namespace
{
struct EditCase
{
    const char* name;
    // Runs after the text is loaded and marked, and gets the running test so that it can move the
    // caret and press keys.
    std::function<void (EditorReadOnlyLinesTest&)> edit;
    juce::StringArray expected;   // empty: the text must not change
};
} // namespace

TEST_F (EditorReadOnlyLinesTest, NoEditEverChangesAReadOnlyLine)
{
    const EditCase cases[] = {
        { "typing on a read-only line",
          [] (EditorReadOnlyLinesTest& t) { t.Caret (0, 3); t.Press (Char ('x')); }, {} },
        { "typing over a selection that ends in a read-only line replaces up to the last editable line's end",
          [] (EditorReadOnlyLinesTest& t) { t.Select (2, 6, 4, 3); t.Press (Char ('x')); },
          { "class A", "{", "   intx", "   // generated", "   int c = 3;", "}" } },
        { "typing over a selection from a read-only line starts at the first editable line",
          [] (EditorReadOnlyLinesTest& t) { t.Select (0, 2, 3, 5); t.Press (Char ('x')); },
          { "class A", "{", "xt b = 2;", "   // generated", "   int c = 3;", "}" } },
        { "typing over a selection dragged up into a read-only line types at the first editable line",
          [] (EditorReadOnlyLinesTest& t) { t.Select (3, 5, 0, 2); t.Press (Char ('x')); },
          { "class A", "{", "xt b = 2;", "   // generated", "   int c = 3;", "}" } },
        { "Backspace at the start of a line after a read-only line",
          [] (EditorReadOnlyLinesTest& t) { t.Caret (2, 0); t.Press (Code (juce::KeyPress::backspaceKey)); }, {} },
        { "Delete at the end of a line before a read-only line",
          [] (EditorReadOnlyLinesTest& t) { t.Caret (3, 13); t.Press (Code (juce::KeyPress::deleteKey)); }, {} },
        { "paste drops zero-width spaces",
          [] (EditorReadOnlyLinesTest& t)
          {
              // The zero-width space sits between the two letters, so the pasted text must arrive
              // as "pq".
              juce::SystemClipboard::copyTextToClipboard (juce::String (L"p\u200Bq"));
              t.Caret (5, 3);
              t.Press (Ctrl ('v'));
          },
          { "class A", "{", "   int a = 1;", "   int b = 2;", "   // generated", "   pqint c = 3;", "}" } },
        { "paste over a selection that spans a read-only line",
          [] (EditorReadOnlyLinesTest& t)
          {
              juce::SystemClipboard::copyTextToClipboard ("P");
              t.Select (3, 3, 5, 3);
              t.Press (Ctrl ('v'));
          },
          { "class A", "{", "   int a = 1;", "   P", "   // generated", "   int c = 3;", "}" } },
        { "cut of a selection lying wholly on read-only lines",
          [] (EditorReadOnlyLinesTest& t) { t.Select (0, 0, 1, 1); t.Press (Ctrl ('x')); }, {} },
        { "the Delete command over editable and read-only lines",
          [] (EditorReadOnlyLinesTest& t) { t.Select (2, 0, 6, 1); t.Editor()->performCommand (juce::StandardApplicationCommandIDs::del); },
          { "class A", "{", "", "   // generated", "   int c = 3;", "}" } },
        { "Tab over a read-only and two editable lines indents only the editable ones",
          [] (EditorReadOnlyLinesTest& t) { t.Select (1, 0, 3, 2); t.Press (Code (juce::KeyPress::tabKey)); },
          { "class A", "{", "      int a = 1;", "      int b = 2;", "   // generated", "   int c = 3;", "}" } },
        { "Shift+Tab from editable lines into read-only ones unindents the editable run",
          [] (EditorReadOnlyLinesTest& t) { t.Select (2, 1, 5, 1); t.Press (Code (juce::KeyPress::tabKey, juce::ModifierKeys::shiftModifier)); },
          { "class A", "{", "int a = 1;", "int b = 2;", "   // generated", "   int c = 3;", "}" } },
        { "Return on a read-only line",
          [] (EditorReadOnlyLinesTest& t) { t.Caret (4, 5); t.Press (Code (juce::KeyPress::returnKey)); }, {} },
        { "Return keeps the indentation of an editable line",
          [] (EditorReadOnlyLinesTest& t) { t.Caret (3, 3); t.Press (Code (juce::KeyPress::returnKey)); },
          { "class A", "{", "   int a = 1;", "   ", "   int b = 2;", "   // generated", "   int c = 3;", "}" } },
        { "undo and redo of an edit between read-only lines",
          [] (EditorReadOnlyLinesTest& t)
          {
              t.Caret (2, 0);
              t.Press (Char ('z'));
              t.Press (Ctrl ('z'));
              // With Shift added the key redoes the step, so the 'z' taken away by the undo is
              // back.
              t.Press (Code ('z', juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier));
          },
          { "class A", "{", "z   int a = 1;", "   int b = 2;", "   // generated", "   int c = 3;", "}" } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Loading again for each row keeps one edit's result and undo history from reaching the
        // next.
        Load (generatedClass, { 0, 1, 4, 6 });
        // Compared again after the edit, so that a row also fails if the text is right but the
        // read-only lines have changed.
        const auto readOnlyBefore = ReadOnlyLines();

        c.edit (*this);

        EXPECT_EQ (c.expected.isEmpty() ? generatedClass : c.expected, Lines());
        EXPECT_EQ (readOnlyBefore, ReadOnlyLines());
    }
}

TEST_F (EditorReadOnlyLinesTest, UndoThatWouldRewriteALineMadeReadOnlySinceIsRefused)
{
    Load (generatedClass, { 0, 1, 4, 6 });
    Caret (3, 3);
    Press (Char ('q'));
    ASSERT_EQ (juce::String ("   qint b = 2;"), Lines()[3]);

    // The generator has since taken the line over.
    SetReadOnlyLines ({ 0, 1, 3, 4, 6 });

    Press (Ctrl ('z'));
    EXPECT_EQ (juce::String ("   qint b = 2;"), Lines()[3]);
    EXPECT_TRUE (document.IsLineReadOnly (3));
    // Undo is called directly this time because the key press above does not show whether the step
    // was refused or done.
    EXPECT_FALSE (editor->undo()) << "a refused step is not reported as done";
    EXPECT_EQ (juce::String ("   qint b = 2;"), Lines()[3]);
}

TEST_F (EditorReadOnlyLinesTest, AReadOnlyEditorRefusesEveryEditEvenOnEditableLines)
{
    Load (generatedClass, { 0, 1, 4, 6 });
    Caret (2, 0);
    // Typed before the editor becomes read-only, so that there is a step to undo. Without it, undo
    // would return false simply because the history is empty.
    Press (Char ('a'));
    editor->setReadOnly (true);

    EXPECT_FALSE (Press (Char ('x')));
    Press (Code (juce::KeyPress::backspaceKey));
    Press (Code (juce::KeyPress::returnKey));
    // Both lines are editable, so what stops the deletion is the editor's own read-only state and
    // not a line mark.
    Select (2, 0, 3, 4);
    editor->performCommand (juce::StandardApplicationCommandIDs::del);
    editor->insertTextAtCaret ("y");
    EXPECT_FALSE (editor->undo());

    // The 'a' is still there and neither 'x' nor 'y' has arrived, which covers the refused undo
    // and the refused insertions at once.
    EXPECT_EQ (juce::String ("a   int a = 1;"), Lines()[2]);
    EXPECT_EQ (juce::String ("   int b = 2;"), Lines()[3]);
    EXPECT_FALSE (editor->CanCutOrDelete());
    EXPECT_FALSE (editor->CanPaste());
}

TEST_F (EditorReadOnlyLinesTest, FindTokenInLineSkipsCommentsAndStrings)
{
    Load ({ "x = \"{\"; // {", "   {", "", "if (a) /* { */ {" });
    juce::OwnedArray<CodeEditorLine> tokenLines;
    editor->TokenizeLines (&tokenLines, false);

    EXPECT_EQ (-1, COmbrixCodeEditorComponent::FindTokenInLine ("{", 0, &tokenLines));
    // The result is an index into the line's tokens, not a column. The token found here includes
    // the blanks in front of the brace.
    const int blanksFirst = COmbrixCodeEditorComponent::FindTokenInLine ("{", 1, &tokenLines);
    ASSERT_GE (blanksFirst, 0);
    EXPECT_EQ (juce::String ("   {"), tokenLines[1]->tokens[blanksFirst].text);
    EXPECT_EQ (-1, COmbrixCodeEditorComponent::FindTokenInLine ("{", 2, &tokenLines));
    const int afterComment = COmbrixCodeEditorComponent::FindTokenInLine ("{", 3, &tokenLines);
    ASSERT_GE (afterComment, 0);
    // The column is the token's start plus the brace's place inside the token, since the token may
    // begin with blanks. In this line the brace in the comment is at 10 and the real one at 15.
    EXPECT_EQ (15, tokenLines[3]->tokens[afterComment].indexInLine + tokenLines[3]->tokens[afterComment].text.indexOf ("{"));
    EXPECT_EQ (-1, COmbrixCodeEditorComponent::FindTokenInLine ("{", 9, &tokenLines));
    EXPECT_EQ (-1, COmbrixCodeEditorComponent::FindTokenInLine ("", 1, &tokenLines));
}
