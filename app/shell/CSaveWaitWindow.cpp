#include "app/shell/CSaveWaitWindow.h"

#include "platform/FileWriteLock.h"
#include "platform/TranslationTable.h"
#include "services/TimeStampLogger.h"
#include "ui/helpers/ModalWindowStacking.h"

CSaveWaitAlert::CSaveWaitAlert (const juce::String& title, const juce::String& text)
    : juce::AlertWindow (title, text, juce::MessageBoxIconType::InfoIcon), shownText (text)
{
    addButton (Translate ("cancel"), 0, juce::KeyPress (juce::KeyPress::escapeKey));
}

void CSaveWaitAlert::SetText (const juce::String& text)
{
    shownText = text;
    setMessage (text);
}

CSaveWaitWindow::~CSaveWaitWindow()
{
    if (window != nullptr)
        window->exitModalState (0);
}

bool CSaveWaitWindow::KeepWaiting (const juce::File& target)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto now = juce::Time::getMillisecondCounter();
    if (! started)
    {
        started = true;
        startMs = now;
        LogLine ("SaveProjectToFile: another program holds the lock of <" + target.getFullPathName() + ">; the save waits");
    }
    if (window == nullptr && (int) (now - startMs) >= showAfterMs)
        Show (target);

    // Once the modal window shows, the loop runs while the save waits:
    // paints, timers and the Cancel button. Before, the designer's own
    // windows would take the author's edits in the middle of the save, and
    // the save would then count them as saved.
    auto* messages = juce::MessageManager::getInstance();
    if (window != nullptr)
        messages->runDispatchLoopUntil (25);
    else
        juce::Thread::sleep (10);

    if (window != nullptr)
    {
        // The button (or Escape) takes the window out of its modal state.
        if (! window->isCurrentlyModal())
            cancelled = true;
        const int seconds = (int) ((juce::Time::getMillisecondCounter() - startMs) / 1000);
        if (! cancelled && seconds != shownSeconds)
        {
            shownSeconds = seconds;
            window->SetText (Describe (seconds));
        }
    }
    if (messages->hasStopMessageBeenSent())
        cancelled = true;
    if (cancelled)
        LogLine ("SaveProjectToFile: the wait for <" + target.getFullPathName() + "> was cancelled");
    return ! cancelled;
}

juce::String CSaveWaitWindow::Describe (int waitedSeconds) const
{
    return Translate ("save wait body")
        .replace ("%FILE%", waitedFor.getFullPathName())
        .replace ("%SECONDS%", juce::String (waitedSeconds))
        .replace ("%LIMIT%", juce::String (FileWriteLock::defaultWaitMs / 1000));
}

void CSaveWaitWindow::Show (const juce::File& target)
{
    waitedFor = target;
    KeepModalWindowsInNestingOrder();
    window = std::make_unique<CSaveWaitAlert> (Translate ("save wait title"), Describe (0));
    window->enterModalState (true);
}
