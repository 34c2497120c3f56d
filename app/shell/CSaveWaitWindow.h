#pragma once

#include "platform/JuceIncludes.h"

#include <memory>

//==============================================================================
// The window of the wait: an alert with a Cancel button that keeps the text
// it shows.
class CSaveWaitAlert : public juce::AlertWindow
{
public:
    CSaveWaitAlert (const juce::String& title, const juce::String& text);
    void SetText (const juce::String& text);
    const juce::String& GetText() const noexcept { return shownText; }

private:
    juce::String shownText;
};

//==============================================================================
// What the author sees while a save waits for another writer of the same
// file (another designer's save, a program stuck halfway) to let its lock go:
// after a moment a small window says which file it waits for and for how
// long, with a Cancel button (also Escape) that gives the save up. The save
// calls KeepWaiting between its tries, on the message thread; once the
// window shows, each call runs the message loop for a moment, so the
// designer's windows go on painting and answering. The wait window is modal,
// so nothing else can be started or edited on the project meanwhile.
// Message thread only.
class CSaveWaitWindow
{
public:
    CSaveWaitWindow() = default;
    ~CSaveWaitWindow();

    // A brief turn of another writer shows nothing.
    static constexpr int showAfterMs = 400;

    // One pause of the wait for the target's lock; false once the author
    // cancelled or the program is quitting.
    bool KeepWaiting (const juce::File& target);
    bool WasCancelled() const noexcept { return cancelled; }

    // The window while it shows; null otherwise.
    CSaveWaitAlert* GetWindow() const noexcept { return window.get(); }

private:
    void Show (const juce::File& target);
    juce::String Describe (int waitedSeconds) const;

    std::unique_ptr<CSaveWaitAlert> window;
    juce::File waitedFor;
    juce::uint32 startMs = 0;
    int shownSeconds = -1;
    bool started = false, cancelled = false;

    JUCE_DECLARE_NON_COPYABLE (CSaveWaitWindow)
};
