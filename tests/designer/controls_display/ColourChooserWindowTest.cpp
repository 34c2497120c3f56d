/*
 * Opens the real chooser window, finds it by its title, changes the colour in its selector and
 * closes it, once with alpha fixed and once editable. The window works through the message loop,
 * so the test pumps messages until each result has arrived before checking it.
 */
#include "designer/controls/CDesignerPrompts.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace
{
    // Only a dialog that is showing counts; null means none is open under that title.
    juce::DialogWindow* FindDialog (const juce::String& title)
    {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (auto* dialog = dynamic_cast<juce::DialogWindow*> (juce::TopLevelWindow::getTopLevelWindow (i)))
                if (dialog->getName() == title && dialog->isShowing())
                    return dialog;
        return nullptr;
    }
}

// The real colour chooser window that the designer opens without installed
// prompts: 300 x 300, modal, telling each change and the colour it closed on,
// with the alpha pinned to opaque unless alpha is editable.
TEST (ColourChooserWindow, ReportsChangesAndTheClosingColour)
{
    for (bool alphaEditable : { false, true })
    {
        SCOPED_TRACE (alphaEditable ? "alpha editable" : "opaque");
        juce::Array<juce::Colour> changes;
        juce::Colour closedWith;
        bool closed = false;
        // The callbacks capture this pass's locals by reference, so the pass waits for the closing
        // call before it ends.
        CDesignerPrompts::Get().ChooseColour ("Text Colour", juce::Colour (0xff112233), alphaEditable,
                                              [&] (juce::Colour c) { changes.add (c); },
                                              [&] (juce::Colour c) { closedWith = c; closed = true; });

        juce::DialogWindow* dialog = nullptr;
        // The condition also stores the dialog it finds, so the pointer is set once the wait
        // succeeds.
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return (dialog = FindDialog ("Text Colour")) != nullptr; }));
        auto* content = dialog->getContentComponent();
        ASSERT_NE (content, nullptr);
        EXPECT_EQ (content->getBounds().withZeroOrigin(), juce::Rectangle<int> (300, 300));
        EXPECT_TRUE (dialog->isCurrentlyModal());

        auto* selector = dynamic_cast<juce::ColourSelector*> (content->getChildComponent (0));
        ASSERT_NE (selector, nullptr);
        EXPECT_EQ (selector->getCurrentColour(), juce::Colour (0xff112233));
        selector->setCurrentColour (juce::Colour (0x80445566));
        // A ColourSelector sends its change message asynchronously, so nothing is reported yet
        // when the setter returns.
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! changes.isEmpty(); }));
        // Without editable alpha, 0x80445566 is reported as 0xff445566.
        auto expected = alphaEditable ? juce::Colour (0x80445566) : juce::Colour (0xff445566);
        EXPECT_EQ (changes.getLast(), expected);

        if (! alphaEditable)
            TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "colour-chooser-window.png",
                                          dialog->createComponentSnapshot (dialog->getLocalBounds()));

        dialog->exitModalState (0);
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return closed; }));
        EXPECT_EQ (closedWith, expected);
        // The next pass looks for the same title and must not find this window.
        EXPECT_EQ (FindDialog ("Text Colour"), nullptr);
    }
}
