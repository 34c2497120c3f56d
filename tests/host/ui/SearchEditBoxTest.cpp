/*
 * Drives a SearchEditBox inside a shown window and checks what its prompt, clear button, editor
 * and listeners do. The fixture builds window, box and listener afresh for each test and registers
 * the listener through the box, not through the inner editor. Text changes reach listeners through
 * the message loop, so the tests pump messages until the listener has counted the change, and only
 * then look at the box. Layout is checked straight after a resize, without pumping.
 */
#include "host/GuiTestKit.h"
#include "host/ui/SearchEditBox.h"

using namespace GuiTestKit;

namespace
{
// An owner's listener that notes, at each change, what the box showed then.
struct SearchOwnerListener : public juce::TextEditor::Listener
{
    explicit SearchOwnerListener (SearchEditBox& b) : box (b) {}
    void textEditorTextChanged (juce::TextEditor& e) override
    {
        // The three lists grow together, so index n in each describes the same change: texts[3]
        // goes with promptShownAtChange[3].
        texts.add (e.getText());
        promptShownAtChange.add (box.GetPrompt().isVisible());
        buttonShownAtChange.add (box.GetClearButton().isVisible());
    }
    SearchEditBox& box;
    juce::StringArray texts;
    juce::Array<bool> promptShownAtChange, buttonShownAtChange;
};

struct SearchBoxFixture : public ::testing::Test
{
    void SetUp() override
    {
        window = std::make_unique<TestWindow> (300, 80);
        box = std::make_unique<SearchEditBox>();
        window->addAndMakeVisible (*box);
        box->setTopLeftPosition (20, 20);
        owner = std::make_unique<SearchOwnerListener> (*box);
        box->AddTextListener (owner.get());
    }
    void TearDown() override
    {
        // The box goes while the owner it has as a listener still exists, and before the window
        // that shows it. Left to the members' own order, the owner would be destroyed first.
        box.reset();
        window.reset();
    }
    void TypeKey (const juce::KeyPress& key)
    {
        // The key goes straight to the inner editor, so it does not depend on the window system
        // delivering it.
        box->GetEditor().keyPressed (key);
    }
    std::unique_ptr<TestWindow> window;
    std::unique_ptr<SearchEditBox> box;
    std::unique_ptr<SearchOwnerListener> owner;
};

juce::File SearchBoxScreenshotFolder() { return juce::File (TRELLANE_SCREENSHOT_DIR); }
}

TEST_F (SearchBoxFixture, TypingSwapsThePromptForTheClearButtonAndTheClearButtonEmptiesTheField)
{
    EXPECT_EQ (box->getWidth(), 150);
    EXPECT_EQ (box->getHeight(), 24);
    EXPECT_TRUE (box->GetPrompt().isVisible());
    EXPECT_FALSE (box->GetClearButton().isVisible());
    EXPECT_EQ (box->GetPrompt().getText(), "Search...");

    box->GetEditor().grabKeyboardFocus();
    TypeKey (juce::KeyPress ('p', 0, 'p'));
    // TextEditor posts its change notice, so right after the key the list is still empty.
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return owner->texts.size() == 1; }, 3000));
    EXPECT_FALSE (box->GetPrompt().isVisible());
    EXPECT_TRUE (box->GetClearButton().isVisible());
    // The owner hears the change after the box has dealt with it.
    EXPECT_FALSE (owner->promptShownAtChange[0]);
    EXPECT_TRUE (owner->buttonShownAtChange[0]);

    auto shot = Snapshot (*window);
    EXPECT_TRUE (TestSupport::WriteScreenshot (SearchBoxScreenshotFolder(), "search-edit-box-typed.png", shot));

    // Deletes the only character, the 'p'. That makes the field empty again and counts as the
    // second change.
    TypeKey (juce::KeyPress (juce::KeyPress::backspaceKey));
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return owner->texts.size() == 2; }, 3000));
    EXPECT_TRUE (box->GetPrompt().isVisible());
    EXPECT_FALSE (box->GetClearButton().isVisible());

    // Fills the field once more, because the clear button has to be showing before it can be
    // clicked.
    TypeKey (juce::KeyPress ('q', 0, 'q'));
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return owner->texts.size() == 3; }, 3000));
    ASSERT_TRUE (box->GetClearButton().isShowing());

    // A click on the button as a person makes it.
    Click (box->GetClearButton(), box->GetClearButton().getLocalBounds().getCentre());
    // Emptying the field with the button is notified like typing: 'p', backspace, 'q' and the
    // click make four changes, the last at index 3.
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return owner->texts.size() == 4; }, 3000));
    EXPECT_EQ (box->GetEditor().getText(), "");
    EXPECT_EQ (owner->texts[3], "");
    EXPECT_TRUE (owner->promptShownAtChange[3]);
    EXPECT_TRUE (box->GetPrompt().isVisible());
    EXPECT_FALSE (box->GetClearButton().isVisible());

    shot = Snapshot (*window);
    EXPECT_TRUE (TestSupport::WriteScreenshot (SearchBoxScreenshotFolder(), "search-edit-box-empty.png", shot));
    // The prompt's grey text shows over the editor's ground.
    EXPECT_TRUE (ImageHasColour (shot, juce::Colour (0xff7a7a7a), { 20, 20, 80, 24 }, 30));
}

TEST_F (SearchBoxFixture, TextSetWithoutNotificationLeavesPromptAndButtonAndListenersAreAddedOnce)
{
    // With false the editor sends no change notice, so the prompt stays although the field now
    // holds text.
    box->GetEditor().setText ("drums", false);
    // Gives a notice that was posted after all 50 ms to arrive before the checks.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_TRUE (box->GetPrompt().isVisible());
    EXPECT_FALSE (box->GetClearButton().isVisible());
    EXPECT_TRUE (owner->texts.isEmpty());

    // A second registration and a null one change nothing: one call per change.
    box->AddTextListener (owner.get());
    box->AddTextListener (nullptr);
    box->GetEditor().setText ("bass", true);
    // Waits for at least one call, then runs on for 50 ms. A doubled registration would show as
    // "bass" twice in the list.
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return owner->texts.size() >= 1; }, 3000));
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    EXPECT_EQ (owner->texts, juce::StringArray ("bass"));
    EXPECT_TRUE (box->GetClearButton().isVisible());
}

TEST_F (SearchBoxFixture, ClearButtonSitsFourPixelsFromTheRightAtMostFifteenWide)
{
    struct WidthCase { int width; juce::Rectangle<int> button; };
    // The button's right edge is at width - 4 and its width is at most 15. For 150 that gives 146
    // - 15 = 131. For 10 only 6 pixels are left, starting at 0. For 3 the room would be -1 and is
    // held at 0.
    const WidthCase cases[] = {
        { 150, { 131, 0, 15, 24 } },
        { 10, { 0, 0, 6, 24 } },
        { 3, { 0, 0, 0, 24 } },
        { 400, { 381, 0, 15, 24 } },
    };
    for (const auto& c : cases)
    {
        box->setSize (c.width, 24);
        EXPECT_EQ (box->GetClearButton().getBounds(), c.button) << "width " << c.width;
        EXPECT_EQ (box->GetEditor().getBounds(), juce::Rectangle<int> (0, 0, c.width, 24));
        EXPECT_EQ (box->GetPrompt().getBounds(), juce::Rectangle<int> (0, 0, c.width, 24));
    }
}

TEST_F (SearchBoxFixture, ClickOnThePromptPutsTheCaretIntoTheEditor)
{
    ASSERT_TRUE (box->GetPrompt().isShowing());
    // The prompt covers the whole editor, yet the hit test below finds the editor at this point:
    // the prompt lets the mouse through.
    Click (box->GetPrompt(), { 30, 12 });
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return box->GetEditor().hasKeyboardFocus (false); }, 3000));
    EXPECT_EQ (box->getComponentAt (30, 12), &box->GetEditor());
}

TEST_F (SearchBoxFixture, AClickIntoAFilledFieldSelectsItsWholeText)
{
    box->GetEditor().setText ("reverb", true);
    // A click in a plain editor would only place the caret; here the click that brings the focus
    // has to leave all six letters highlighted.
    Click (box->GetEditor(), { 30, 12 });
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return box->GetEditor().hasKeyboardFocus (false); }, 3000));
    EXPECT_EQ (box->GetEditor().getHighlightedText(), "reverb");
}
