/*
 * Opens each kind of SafeMsgDialog in a TestWindow, clicks its buttons and checks layout,
 * captions, keys, focus and what the owner is told. A button click passes the dialog's id and the
 * button's result code to the owner, whose return value decides whether the dialog closes. Owner
 * notes both and reads the input during that call. One SafeMsgDialog object serves the different
 * kinds in turn, so many checks look for state left over from the kind before.
 */
#include "host/GuiTestKit.h"
#include "host/dialogs/SafeMsgDialog.h"

using namespace GuiTestKit;

namespace
{
// Stores each answer as id:code, so "ask:3" is a Yes from the dialog opened with the id ask.
struct Owner : public SafeDialogListener
{
    bool dialogButtonPressed (const juce::String& id, int result) override
    {
        answers.add (id + ":" + juce::String (result));
        // Read during the callback because closing the dialog can drop the text field or list that
        // holds the input.
        if (dialog != nullptr)
            textSeen = dialog->GetResultText();
        return accept;
    }
    bool closeButtonPressed (const juce::String& id) override { closes.add (id); return true; }

    juce::StringArray answers, closes;
    juce::String textSeen;
    bool accept = true;
    // Not owned. The fixture sets it after building the dialog, whose constructor needs the owner
    // first.
    SafeMsgDialog* dialog = nullptr;
};

// Installed as JUCE's global logger, so that the line the dialog logs can be compared as text.
struct CapturingLogger : public juce::Logger
{
    void logMessage (const juce::String& m) override { lines.add (m); }
    juce::StringArray lines;
};

struct MsgFixture : public ::testing::Test
{
    void SetUp() override
    {
        window = std::make_unique<TestWindow> (1000, 700);
        dialog = std::make_unique<SafeMsgDialog> (&owner, window.get());
        owner.dialog = dialog.get();
        juce::Logger::setCurrentLogger (&logger);
    }
    // The global logger pointer is cleared first, because it refers to a fixture member that is
    // about to be destroyed. The dialog then goes before the window it was given.
    void TearDown() override
    {
        juce::Logger::setCurrentLogger (nullptr);
        dialog.reset();
        window.reset();
    }
    // The index is the place in the row, not the result code: in a yes/no dialog Press (0) hits
    // Yes and reports 3.
    void Press (int index)
    {
        Click (*dialog->buttons[index], { 5, 5 });
    }

    std::unique_ptr<TestWindow> window;
    Owner owner;
    CapturingLogger logger;
    std::unique_ptr<SafeMsgDialog> dialog;
};
}

TEST_F (MsgFixture, QuestionLayoutLogLineAndAnswers)
{
    dialog->AskYesNo ("ask", SafeMsgDialog::questionIcon, "Question", "Go on?", {}, {}, juce::var());
    EXPECT_TRUE (dialog->IsShowing());
    EXPECT_EQ (dialog->icon.getBounds(), juce::Rectangle<int> (10, 10, 46, 46));
    // 10 px of margin, 46 px of icon and a 10 px gap make 66. Without an icon the label starts at
    // 20, as checked further down.
    EXPECT_EQ (dialog->messageLabel.getPosition(), juce::Point<int> (66, 10));
    EXPECT_EQ (dialog->contentHeight, dialog->messageLabel.getBottom() + 10);
    EXPECT_GE (dialog->getWidth(), 120);
    EXPECT_GE (dialog->getHeight(), 80);
    auto* yes = dialog->buttons[0];
    auto* no = dialog->buttons[1];
    // The row is anchored on the right: No ends 10 px inside the dialog, and Yes ends 10 px before
    // No begins.
    EXPECT_EQ (no->getRight(), dialog->getWidth() - 10);
    EXPECT_EQ (yes->getRight(), no->getX() - 10);
    EXPECT_EQ (yes->getY(), dialog->contentHeight + 10);
    EXPECT_GE (yes->getX(), 10);
    EXPECT_EQ (yes->getButtonText(), "Yes");
    // The last button takes the focus here, as Cancel does in the three-button dialog. The toggle
    // dialog gives it to Yes instead.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return no->hasKeyboardFocus (false); }));
    EXPECT_TRUE (yes->isRegisteredForShortcut (juce::KeyPress ('y')));
    EXPECT_TRUE (logger.lines.contains ("MsgDlg: Question. Body => Go on?"));

    Press (0);
    EXPECT_EQ (owner.answers.joinIntoString (","), "ask:3");
    EXPECT_FALSE (dialog->IsShowing());

    dialog->AskYesNoCancel ("three", "Q", "Which?", {}, {}, {}, juce::var());
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return dialog->buttons[2]->hasKeyboardFocus (false); }));
    Press (2);
    dialog->AskYesNo ("again", 0, "Q", "No icon", {}, {}, juce::var());
    EXPECT_EQ (dialog->messageLabel.getX(), 20);
    Press (1);
    EXPECT_EQ (owner.answers.joinIntoString (","), "ask:3,three:0,again:2");
}

TEST_F (MsgFixture, MessageTogglesAndReplacedDialogs)
{
    dialog->ShowMessage ("msg", SafeMsgDialog::warningIcon, "Note", "", {}, juce::var (42));
    EXPECT_EQ (dialog->messageLabel.getHeight(), 40);
    auto* ok = dialog->buttons[0];
    EXPECT_EQ (ok->getButtonText(), "OK");
    // A lone button is centred: starting 35 px left of the middle suits a button 70 px wide.
    EXPECT_EQ (ok->getX(), dialog->getWidth() / 2 - 35);
    EXPECT_FALSE (dialog->buttons[1]->isVisible());
    EXPECT_EQ ((int) dialog->userData, 42);

    // A second dialog replaces the first without an answer for it.
    dialog->AskYesNoWithToggle ("toggle", "T", "Sure?", "Don't ask again", {}, {}, juce::var());
    EXPECT_TRUE (dialog->toggleBox.isVisible());
    EXPECT_FALSE (dialog->toggleBox.getToggleState());
    // The toggle sits right under the 24 px button row, at contentHeight + 34. Its own 24 px end
    // at contentHeight + 58, and 10 px of bottom margin give the height of contentHeight + 68
    // checked next.
    EXPECT_EQ (dialog->toggleBox.getY(), dialog->contentHeight + 10 + 24);
    EXPECT_EQ (dialog->getHeight(), dialog->contentHeight + 24 + 24 + 20);
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return dialog->buttons[0]->hasKeyboardFocus (false); }));

    // A refused answer still reaches the owner and is recorded, so the two presses leave two
    // entries although only the second one closes the dialog.
    owner.accept = false;
    Press (1);
    EXPECT_TRUE (dialog->IsShowing());
    owner.accept = true;
    Press (1);
    EXPECT_EQ (owner.answers.joinIntoString (","), "toggle:2,toggle:2");
    EXPECT_FALSE (dialog->IsShowing());
}

TEST_F (MsgFixture, TextInputAndListChooser)
{
    dialog->AskForText ("name", SafeMsgDialog::informationIcon, "Name", "Give a name", "Initial", juce::var(), {});
    ASSERT_NE (dialog->textField, nullptr);
    // Focus arrives with the window's focus event, which a loaded server may
    // deliver after the selection is made.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return dialog->textField->getHighlightedRegion().getLength() == 7; }));
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return dialog->textField->hasKeyboardFocus (false); }));
    EXPECT_TRUE (dialog->buttons[0]->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey)));
    // The false stops the editor from sending a change message, so the result has to come from the
    // field itself when it is asked for.
    dialog->textField->setText ("Chosen", false);
    Press (0);
    EXPECT_EQ (owner.answers[owner.answers.size() - 1], "name:1");
    EXPECT_EQ (owner.textSeen, "Chosen");

    dialog->ShowList ("pick", "Pick", "Choose", { "one" }, juce::var(), {});
    ASSERT_NE (dialog->listBox, nullptr);
    // Opening another kind removes the previous kind's input, so a pointer to the field must not
    // be kept across calls.
    EXPECT_EQ (dialog->textField, nullptr);
    EXPECT_EQ (dialog->listBox->getHeight(), 48);
    // The first row is selected on opening, so OK has a result without a click in the list.
    EXPECT_EQ (dialog->GetSelectedRow(), 0);
    EXPECT_EQ (dialog->GetResultText(), "one");
    dialog->ShowList ("pick", "Pick", "Choose", { "1", "2", "3", "4", "5", "6", "7", "8" }, juce::var(), {});
    // The height does not grow in proportion to the rows: one row gives 48, but eight give 144
    // rather than 8 * 48 = 384.
    EXPECT_EQ (dialog->listBox->getHeight(), 144);
    // Makes the owner's call to GetResultText run with no row selected.
    dialog->listBox->deselectAllRows();
    Press (0);
    EXPECT_EQ (owner.textSeen, "");

    // The close button asks the owner and then drops the inputs.
    dialog->ShowList ("pick2", "Pick", "Choose", { "a", "b" }, juce::var(), {});
    // This path goes through closeButtonPressed, so the id lands in closes and no result code is
    // involved.
    Click (*dialog->GetWindow()->GetCloseButton(), { 14, 14 });
    EXPECT_EQ (owner.closes[owner.closes.size() - 1], "pick2");
    EXPECT_FALSE (dialog->IsShowing());
    EXPECT_EQ (dialog->listBox, nullptr);
}

// Every kind's buttons, left to right: default caption, result code (the
// button's id), key and whether a caption given replaces it. The row always
// fits inside the dialog, however short the text.
TEST_F (MsgFixture, EachKindsButtonsCarryTheirCaptionsResultsAndKeys)
{
    struct TButton { const char* caption; int result; juce::KeyPress key; };
    // One table entry per kind. The flag given to open says whether to pass captions; row holds
    // the defaults, and its length tells how many of the three buttons may be visible.
    struct TCase
    {
        const char* kind;
        std::function<void (SafeMsgDialog&, bool custom)> open;
        std::vector<TButton> row;
        // Needs one entry per button. StringArray returns an empty string past its end, so a
        // forgotten entry shows up as a caption mismatch rather than a crash.
        juce::StringArray customCaptions;   // what the row shows when captions are given
    };
    // A default KeyPress equals none of the five keys probed below, so it marks a button that must
    // have no shortcut among them.
    const juce::KeyPress none, ret (juce::KeyPress::returnKey);
    // In the text and list kinds only OK takes a caption; Cancel keeps its own in both passes.
    const std::vector<TCase> cases {
        { "message", [] (SafeMsgDialog& d, bool c) { d.ShowMessage ("m", 3, "T", "x", c ? "Fine" : "", {}); },
          { { "OK", 1, juce::KeyPress ('o') } }, { "Fine" } },
        { "yes/no", [] (SafeMsgDialog& d, bool c) { d.AskYesNo ("yn", 2, "T", "x", c ? "Do" : "", c ? "Skip" : "", {}); },
          { { "Yes", 3, juce::KeyPress ('y') }, { "No", 2, juce::KeyPress ('n') } }, { "Do", "Skip" } },
        { "yes/no/cancel",
          [] (SafeMsgDialog& d, bool c) { d.AskYesNoCancel ("ync", "T", "x", c ? "Do" : "", c ? "Skip" : "", c ? "Stop" : "", {}); },
          { { "Yes", 3, juce::KeyPress ('y') }, { "No", 2, juce::KeyPress ('n') }, { "Cancel", 0, juce::KeyPress ('c') } },
          { "Do", "Skip", "Stop" } },
        { "toggle", [] (SafeMsgDialog& d, bool c) { d.AskYesNoWithToggle ("t", "T", "x", "again", c ? "Do" : "", c ? "Skip" : "", {}); },
          { { "Yes", 3, juce::KeyPress ('y') }, { "No", 2, juce::KeyPress ('n') } }, { "Do", "Skip" } },
        { "text", [] (SafeMsgDialog& d, bool c) { d.AskForText ("tx", 1, "T", "x", "", {}, c ? "Save" : ""); },
          { { "OK", 1, ret }, { "Cancel", 0, none } }, { "Save", "Cancel" } },
        { "list", [] (SafeMsgDialog& d, bool c) { d.ShowList ("l", "T", "x", { "a" }, {}, c ? "Take" : ""); },
          { { "OK", 1, ret }, { "Cancel", 0, none } }, { "Take", "Cancel" } },
    };

    for (const auto& c : cases)
    {
        // The default dialog is not answered before the custom one opens, so the second pass also
        // covers replacing a dialog that is still showing.
        for (bool custom : { false, true })
        {
            c.open (*dialog, custom);
            ASSERT_TRUE (dialog->IsShowing()) << c.kind;
            for (size_t i = 0; i < 3; ++i)
            {
                auto* b = dialog->buttons[(int) i];
                if (i >= c.row.size())
                {
                    // The toggle kind, for example, follows yes/no/cancel and must not inherit its
                    // third button.
                    EXPECT_FALSE (b->isVisible()) << c.kind << " " << i;
                    continue;
                }
                const auto& expected = c.row[i];
                EXPECT_TRUE (b->isVisible()) << c.kind << " " << i;
                EXPECT_EQ (b->getButtonText(), custom ? c.customCaptions[(int) i] : juce::String (expected.caption))
                    << c.kind << " " << i;
                EXPECT_EQ (b->getComponentID(), juce::String (expected.result)) << c.kind << " " << i;
                // Only the kind's own key: an earlier kind's key was cleared.
                for (auto key : { juce::KeyPress ('o'), juce::KeyPress ('y'), juce::KeyPress ('n'), juce::KeyPress ('c'), ret })
                {
                    // Checked in both directions: the expected key must be registered and the
                    // others must not. When yes/no follows message, 'o' has to be gone from the
                    // first button.
                    EXPECT_EQ (b->isRegisteredForShortcut (key), key == expected.key)
                        << c.kind << " " << i << " " << key.getTextDescription();
                }
                EXPECT_GE (b->getX(), 10) << c.kind << " " << i;
                EXPECT_LE (b->getRight(), dialog->getWidth() - 10) << c.kind << " " << i;
                if (i > 0)
                {
                    EXPECT_EQ (b->getX(), dialog->buttons[(int) i - 1]->getRight() + 10) << c.kind << " " << i;
                }
            }
        }
        // Answers the dialog with custom captions and closes it before the next kind. The text
        // after the colon is the result code, which must be the same whatever the caption says.
        Press (0);
        EXPECT_EQ (owner.answers[owner.answers.size() - 1].fromFirstOccurrenceOf (":", false, false),
                   juce::String (c.row[0].result)) << c.kind;
    }
}

// Leftovers of a closed dialog do not show in the next kind; a long text
// wraps at 500; without an owner a button does nothing, and an owner that
// refuses the close button keeps the window and its input.
TEST_F (MsgFixture, LeftoversWrappingAndRefusals)
{
    dialog->AskYesNoWithToggle ("t", "T", "x", "again", {}, {}, {});
    Press (0);
    dialog->AskForText ("tx", 1, "T", "x", "kept", {}, {});
    EXPECT_FALSE (dialog->toggleBox.isVisible());
    Press (0);
    // 1500 characters with spaces to break at, far more than fits on one line of 500 px.
    dialog->ShowMessage ("m", 1, "T", juce::String::repeatedString ("word ", 300), {}, {});
    EXPECT_EQ (dialog->textField, nullptr);
    EXPECT_LE (dialog->messageLabel.getWidth(), 500);
    EXPECT_GT (dialog->messageLabel.getHeight(), 100);
    // The dialog's width follows from the wrapped label, with 10 px of margin after it.
    EXPECT_EQ (dialog->getWidth(), dialog->messageLabel.getRight() + 10);
    Press (0);

    // Declared before the dialog that points at it, so it is destroyed after it.
    struct Refuser : public SafeDialogListener
    {
        bool dialogButtonPressed (const juce::String&, int) override { return true; }
        bool closeButtonPressed (const juce::String&) override { return false; }
    } refuser;
    SafeMsgDialog refusing (&refuser, window.get());
    refusing.AskForText ("r", 1, "T", "x", "typed", {}, {});
    Click (*refusing.GetWindow()->GetCloseButton(), { 14, 14 });
    EXPECT_TRUE (refusing.IsShowing());
    // After a refusal the user goes on with the same dialog, so the field must survive with its
    // text.
    ASSERT_NE (refusing.textField, nullptr);
    EXPECT_EQ (refusing.GetResultText(), "typed");
    EXPECT_EQ (refusing.contentHeight, 0);

    SafeMsgDialog ownerless (nullptr, window.get());
    ownerless.ShowList ("o", "T", "x", { "a", "b" }, {}, {});
    Click (*ownerless.buttons[0], { 5, 5 });
    EXPECT_TRUE (ownerless.IsShowing());
    // With no owner to ask, the close button goes ahead and drops the list. The OK button, in
    // contrast, leaves the dialog open because nobody can accept its answer.
    Click (*ownerless.GetWindow()->GetCloseButton(), { 14, 14 });
    EXPECT_FALSE (ownerless.IsShowing());
    EXPECT_EQ (ownerless.listBox, nullptr);
}
