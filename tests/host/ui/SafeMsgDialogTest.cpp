#include "host/GuiTestKit.h"
#include "host/dialogs/SafeMsgDialog.h"

using namespace GuiTestKit;

namespace
{
struct Owner : public SafeDialogListener
{
    bool dialogButtonPressed (const juce::String& id, int result) override
    {
        answers.add (id + ":" + juce::String (result));
        if (dialog != nullptr)
            textSeen = dialog->GetResultText();
        return accept;
    }
    bool closeButtonPressed (const juce::String& id) override { closes.add (id); return true; }

    juce::StringArray answers, closes;
    juce::String textSeen;
    bool accept = true;
    SafeMsgDialog* dialog = nullptr;
};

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
    void TearDown() override
    {
        juce::Logger::setCurrentLogger (nullptr);
        dialog.reset();
        window.reset();
    }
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
    EXPECT_EQ (dialog->messageLabel.getPosition(), juce::Point<int> (66, 10));
    EXPECT_EQ (dialog->contentHeight, dialog->messageLabel.getBottom() + 10);
    EXPECT_GE (dialog->getWidth(), 120);
    EXPECT_GE (dialog->getHeight(), 80);
    auto* yes = dialog->buttons[0];
    auto* no = dialog->buttons[1];
    EXPECT_EQ (no->getRight(), dialog->getWidth() - 10);
    EXPECT_EQ (yes->getRight(), no->getX() - 10);
    EXPECT_EQ (yes->getY(), dialog->contentHeight + 10);
    EXPECT_GE (yes->getX(), 10);
    EXPECT_EQ (yes->getButtonText(), "Yes");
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
    EXPECT_EQ (ok->getX(), dialog->getWidth() / 2 - 35);
    EXPECT_FALSE (dialog->buttons[1]->isVisible());
    EXPECT_EQ ((int) dialog->userData, 42);

    // A second dialog replaces the first without an answer for it.
    dialog->AskYesNoWithToggle ("toggle", "T", "Sure?", "Don't ask again", {}, {}, juce::var());
    EXPECT_TRUE (dialog->toggleBox.isVisible());
    EXPECT_FALSE (dialog->toggleBox.getToggleState());
    EXPECT_EQ (dialog->toggleBox.getY(), dialog->contentHeight + 10 + 24);
    EXPECT_EQ (dialog->getHeight(), dialog->contentHeight + 24 + 24 + 20);
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return dialog->buttons[0]->hasKeyboardFocus (false); }));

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
    dialog->textField->setText ("Chosen", false);
    Press (0);
    EXPECT_EQ (owner.answers[owner.answers.size() - 1], "name:1");
    EXPECT_EQ (owner.textSeen, "Chosen");

    dialog->ShowList ("pick", "Pick", "Choose", { "one" }, juce::var(), {});
    ASSERT_NE (dialog->listBox, nullptr);
    EXPECT_EQ (dialog->textField, nullptr);
    EXPECT_EQ (dialog->listBox->getHeight(), 48);
    EXPECT_EQ (dialog->GetSelectedRow(), 0);
    EXPECT_EQ (dialog->GetResultText(), "one");
    dialog->ShowList ("pick", "Pick", "Choose", { "1", "2", "3", "4", "5", "6", "7", "8" }, juce::var(), {});
    EXPECT_EQ (dialog->listBox->getHeight(), 144);
    dialog->listBox->deselectAllRows();
    Press (0);
    EXPECT_EQ (owner.textSeen, "");

    // The close button asks the owner and then drops the inputs.
    dialog->ShowList ("pick2", "Pick", "Choose", { "a", "b" }, juce::var(), {});
    Click (*dialog->GetWindow()->GetCloseButton(), { 14, 14 });
    EXPECT_EQ (owner.closes[owner.closes.size() - 1], "pick2");
    EXPECT_FALSE (dialog->IsShowing());
    EXPECT_EQ (dialog->listBox, nullptr);
}
