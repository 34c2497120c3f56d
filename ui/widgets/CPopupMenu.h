#pragma once

#include "platform/JuceIncludes.h"

// The program's pop-up menu: the framework menu plus a drop-down mode that
// another object switches with the action messages "dropdownActive" and
// "dropdownInactive". While the mode is active the open menu window stops
// following the mouse (no hover highlighting, no scrolling, no dismissal from
// mouse movement; it stays on screen as it was); when the mode ends the window
// takes the mouse again once every button has been released.
// Modes: 1 normal, 0 drop-down active, 2 drop-down ended. Message thread only.
class CPopupMenu : public juce::PopupMenu,
                   public juce::ActionBroadcaster,
                   public juce::ActionListener,
                   private juce::Timer
{
public:
    CPopupMenu();
    ~CPopupMenu() override;

    // Shows the menu as the framework does and remembers its window.
    void ShowAsync (const juce::PopupMenu::Options& options, std::function<void (int)> callback);

    void actionListenerCallback (const juce::String& message) override;
    void SetDropdownMode (bool active);

    int GetDropdownMode() const noexcept { return dropdownMode; }
    int GetWindowDropdownMode() const noexcept { return windowDropdownMode; }
    juce::Component* GetCurrentWindow() const noexcept { return currentWindow.getComponent(); }
    bool IsWindowFrozen() const noexcept { return frozenImage != nullptr; }

private:
    void timerCallback() override;
    void Freeze();
    void Thaw();

    int dropdownMode = 1;
    int windowDropdownMode = 1;
    juce::Component::SafePointer<juce::Component> currentWindow;
    std::unique_ptr<juce::Component> frozenImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CPopupMenu)
};
