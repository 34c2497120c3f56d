/*
 * Checks the message boxes and the launched dialog by running them for real in JUCE's modal loop.
 * A box call blocks until the box is closed, so an AlertCatcher is set up beforehand to inspect
 * and answer it from inside the call. A launched dialog returns at once instead, and the test
 * pumps messages until it has closed, told its listener and deleted itself.
 */
#include "ui/helpers/MessageBoxes.h"
#include "AlertCatcher.h"
#include "platform/TranslationTable.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

namespace
{
    // The JUCE GUI has to be running before a window is made and until the last one is gone, so
    // the fixture holds it for the whole test.
    struct MessageBoxes : public ::testing::Test
    {
        juce::ScopedJuceInitialiser_GUI gui;
    };

    struct RecordingListener : public CModalKnowAbouter::Listener
    {
        void OnModalStateFinished (int result, juce::Uuid id) override
        {
            results.add (result);
            ids.add (id);
        }
        juce::Array<int> results;
        juce::Array<juce::Uuid> ids;
    };
}

// The buttons of a box, in order, and its icon.
juce::String ButtonsAndIcon (juce::AlertWindow& w)
{
    // The order of the buttons is that of the window's children; children that are not text
    // buttons are passed over.
    juce::StringArray texts;
    for (auto* child : w.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            texts.add (button->getButtonText());
    return texts.joinIntoString ("|") + " icon " + juce::String ((int) w.getAlertType());
}

TEST_F (MessageBoxes, MessageBoxReturnsOnlyAfterClosingSoTheSecondFollowsTheFirst)
{
    juce::StringArray boxes;
    // Closing the box in the callback is what lets the blocked call below return. The buttons are
    // read first, while the window still exists.
    AlertCatcher catcher ([&boxes] (juce::AlertWindow& w)
    {
        boxes.add (ButtonsAndIcon (w));
        AlertCatcher::PressKey (w, juce::KeyPress::returnKey);
    });
    ShowMessageBox (3, "First", "one");
    EXPECT_EQ (catcher.seen, juce::StringArray ("First. one"));
    // The number passed first picks the icon: 3 is expected to show the info icon, and 2, in the
    // next box, the warning one.
    EXPECT_EQ (boxes[0], Translate ("OK") + " icon " + juce::String ((int) juce::MessageBoxIconType::InfoIcon));
    ShowYesNoBox (2, "Q", "Sure?");
    EXPECT_EQ (boxes[1], Translate ("yes") + "|" + Translate ("no") + " icon " + juce::String ((int) juce::MessageBoxIconType::WarningIcon));
    ShowYesNoCancelBox ("Save", "Save changes?");
    EXPECT_EQ (boxes[2], Translate ("yes") + "|" + Translate ("no") + "|" + Translate ("cancel")
                             + " icon " + juce::String ((int) juce::MessageBoxIconType::QuestionIcon));
    // Drops the two question boxes, at places 1 and 2, so that only the plain messages remain for
    // the last comparison.
    catcher.seen.removeRange (1, 2);
    ShowMessageBox (2, "Second", "two");
    EXPECT_EQ (catcher.seen, juce::StringArray ("First. one", "Second. two"));
}

TEST_F (MessageBoxes, YesNoBoxAnswersWhetherTheFirstButtonEndedIt)
{
    {
        AlertCatcher catcher ([] (juce::AlertWindow& w) { AlertCatcher::PressKey (w, juce::KeyPress::returnKey); });
        EXPECT_TRUE (ShowYesNoBox (1, "Q", "Sure?"));
    }
    {
        AlertCatcher catcher ([] (juce::AlertWindow& w) { AlertCatcher::PressKey (w, juce::KeyPress::escapeKey); });
        EXPECT_FALSE (ShowYesNoBox (1, "Q", "Sure?"));
    }
}

TEST_F (MessageBoxes, YesNoCancelMapsReturnAndEscapeToFirstAndThirdButtons)
{
    struct Case { int key; int expected; };
    // The first button answers 1 and the third 0; the second, tested after the loop, answers 2.
    for (auto c : { Case { juce::KeyPress::returnKey, 1 }, Case { juce::KeyPress::escapeKey, 0 } })
    {
        AlertCatcher catcher ([c] (juce::AlertWindow& w) { AlertCatcher::PressKey (w, c.key); });
        EXPECT_EQ (ShowYesNoCancelBox ("Save", "Save changes?"), c.expected);
    }
    // No key is tried for the second button, so the box is ended directly with its result.
    AlertCatcher catcher ([] (juce::AlertWindow& w) { w.exitModalState (2); });
    EXPECT_EQ (ShowYesNoCancelBox ("Save", "Save changes?"), 2);
}

TEST_F (MessageBoxes, LaunchedDialogClosesOnEscapeTellsItsListenerAndKeepsItsContent)
{
    // Lives on the stack, so the dialog may show it but must never delete it.
    juce::Label content ("content", "hello");
    content.setSize (200, 100);
    RecordingListener listener;
    juce::Uuid id;

    // The dialog deletes itself, so a plain pointer would dangle. The SafePointer turns null at
    // that moment, which is also how the test sees the deletion.
    juce::Component::SafePointer<juce::DialogWindow> window (LaunchModalDialog ("Title", &content, nullptr, &listener, id));
    ASSERT_NE (window.getComponent(), nullptr);
    EXPECT_TRUE (window->isCurrentlyModal());
    EXPECT_EQ (window->getName(), "Title");
    EXPECT_TRUE (window->isResizable() == false);
    EXPECT_EQ (content.getTopLevelComponent(), window.getComponent());

    static_cast<juce::Component*> (window.getComponent())->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey));
    // Closing finishes in later messages, so both the deletion and the listener call are waited
    // for.
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return window == nullptr; }));
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return listener.results.size() == 1; }));
    EXPECT_EQ (listener.ids[0], id);
    EXPECT_EQ (content.getText(), "hello");

    // Without a listener the dialog still deletes itself; the content can be shown again.
    juce::Component::SafePointer<juce::DialogWindow> again (LaunchModalDialog ("Again", &content, nullptr, nullptr, {}));
    ASSERT_NE (again.getComponent(), nullptr);
    EXPECT_EQ (content.getTopLevelComponent(), again.getComponent());
    again->exitModalState (0);
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return again == nullptr; }));
    // Still one result: the second dialog had no listener and must not reach the first one's.
    EXPECT_EQ (listener.results.size(), 1);
}
