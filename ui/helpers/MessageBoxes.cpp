/*
 * Shows the application's alerts, questions and modal dialogs, each after making sure that nested
 * modal windows keep their stacking order. The boxes run a modal loop and return the user's answer
 * directly. Dialogs return while still open and report their end through a notifier, which stays
 * silent once the content is gone.
 */
#include "ui/helpers/MessageBoxes.h"
#include "platform/TranslationTable.h"
#include "ui/helpers/ModalWindowStacking.h"

namespace
{
    // Kinds other than 1 to 3, 0 included, show no icon.
    juce::MessageBoxIconType ToIconType (int iconType)
    {
        switch (iconType)
        {
            case 1:  return juce::MessageBoxIconType::QuestionIcon;
            case 2:  return juce::MessageBoxIconType::WarningIcon;
            case 3:  return juce::MessageBoxIconType::InfoIcon;
            default: return juce::MessageBoxIconType::NoIcon;
        }
    }
}

void ShowMessageBox (int iconType, const juce::String& title, const juce::String& message)
{
    JUCE_ASSERT_MESSAGE_THREAD
    KeepModalWindowsInNestingOrder();
    juce::AlertWindow::showMessageBox (ToIconType (iconType), title, message,
                                       Translate ("OK"), nullptr);
}

bool ShowYesNoBox (int iconType, const juce::String& title, const juce::String& message)
{
    JUCE_ASSERT_MESSAGE_THREAD
    KeepModalWindowsInNestingOrder();
    // With no callback given, the call blocks until the box ends, which is why the answer can be
    // returned directly.
    return juce::AlertWindow::showOkCancelBox (ToIconType (iconType), title, message,
                                               Translate ("yes"), Translate ("no"),
                                               nullptr, nullptr);
}

int ShowChoiceBox (const juce::String& title, const juce::String& message,
                   const juce::String& first, int firstResult, const juce::String& second, int secondResult)
{
    JUCE_ASSERT_MESSAGE_THREAD
    KeepModalWindowsInNestingOrder();
    // Built here rather than by the framework's helper, so that Return picks
    // the first button as it does in the two-button boxes.
    juce::AlertWindow box (title, message, juce::MessageBoxIconType::QuestionIcon);
    // Each button carries the code that the modal loop returns. Cancel uses 0, so callers need two
    // different nonzero results to tell the three answers apart. The shortcut letters come from
    // the captions as passed in, so they follow the translation, and two captions with the same
    // initial would compete for one key.
    box.addButton (first, firstResult, juce::KeyPress (juce::KeyPress::returnKey),
                   juce::KeyPress ((int) juce::CharacterFunctions::toLowerCase (first[0]), 0, 0));
    box.addButton (second, secondResult, juce::KeyPress ((int) juce::CharacterFunctions::toLowerCase (second[0]), 0, 0));
    box.addButton (Translate ("cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));
    // The loop runs while the box is still on the stack, and the box is destroyed on return.
    return box.runModalLoop();
}

int ShowYesNoCancelBox (const juce::String& title, const juce::String& message)
{
    return ShowChoiceBox (title, message, Translate ("yes"), 1, Translate ("no"), 2);
}

void AttachGuardedModalNotifier (juce::Component* modalWindow, juce::Component* content,
                                 CModalKnowAbouter::Listener* listener, juce::Uuid dialogId)
{
    // The end arrives later from the message loop: a content deleted by
    // then went with its owner, who is not to be told any more.
    struct ContentGuardedNotifier : public CModalKnowAbouter
    {
        // The safe pointer turns null when the content is deleted, and the result is then dropped.
        // Only the content is watched, not the listener, so the listener has to stay valid as long
        // as the content does.
        ContentGuardedNotifier (juce::Uuid id, juce::Component* c) : CModalKnowAbouter (id), content (c) {}
        void modalStateFinished (int returnValue) override
        {
            if (content != nullptr)
                CModalKnowAbouter::modalStateFinished (returnValue);
        }
        juce::Component::SafePointer<juce::Component> content;
    };
    // The modal manager takes ownership of the notifier and deletes it. The window must already be
    // modal when it is attached: for a component without a modal state the manager deletes the
    // callback without ever calling it.
    auto* knowAbouter = new ContentGuardedNotifier (dialogId, content);
    knowAbouter->AddListener (listener);
    juce::ModalComponentManager::getInstance()->attachCallback (modalWindow, knowAbouter);
}

juce::DialogWindow* LaunchModalDialog (const juce::String& title,
                                       juce::Component* content,
                                       juce::Component* componentToCentreAround,
                                       CModalKnowAbouter::Listener* listener,
                                       juce::Uuid dialogId)
{
    JUCE_ASSERT_MESSAGE_THREAD
    KeepModalWindowsInNestingOrder();
    juce::DialogWindow::LaunchOptions options;
    options.dialogTitle = title;
    options.dialogBackgroundColour = juce::Colour (0xffd3d3d3);
    // The window takes its size from the content, so the content needs its size before this call.
    // Non-owned means that closing the window leaves the content alive for its owner.
    options.content.setNonOwned (content);
    options.componentToCentreAround = componentToCentreAround;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    options.useBottomRightCornerResizer = false;

    auto* window = options.create();
    // The last argument makes the window delete itself when dismissed, so callers must not use the
    // returned pointer after that. This has to come before the notifier is attached below.
    window->enterModalState (true, nullptr, true);
    window->setTitleBarTextCentred (false);
    window->repaint (window->getTitleBarArea());

    if (listener != nullptr)
        AttachGuardedModalNotifier (window, content, listener, dialogId);
    return window;
}
