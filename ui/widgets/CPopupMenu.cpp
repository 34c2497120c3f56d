/*
 * Holds an open pop-up menu still by hiding its real window behind a picture of it.
 * SetDropdownMode freezes the window when the mode begins. When the mode ends, a timer polls the
 * mouse buttons and thaws the window once none is down. ShowAsync must run first, because
 * currentWindow is what the other methods act on.
 */
#include "ui/widgets/CPopupMenu.h"

namespace
{
// A picture of the menu window as it was when the drop-down mode began; it
// lets every click through.
class FrozenMenuPicture : public juce::Component
{
public:
    explicit FrozenMenuPicture (juce::Image imageIn) : image (std::move (imageIn))
    {
        setInterceptsMouseClicks (false, false);
        setAlwaysOnTop (true);
    }
    void paint (juce::Graphics& g) override { g.drawImageAt (image, 0, 0); }

private:
    juce::Image image;
};

bool AnyMouseButtonDown()
{
    // The first test reads the state left by the last handled event, the second asks the system
    // now; either one is enough to hold back the thaw.
    return juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown()
        || juce::ComponentPeer::getCurrentModifiersRealtime().isAnyMouseButtonDown();
}
}

CPopupMenu::CPopupMenu() = default;

CPopupMenu::~CPopupMenu()
{
    stopTimer();
    frozenImage.reset();
}

void CPopupMenu::ShowAsync (const juce::PopupMenu::Options& options, std::function<void (int)> callback)
{
    // Must come before currentWindow is replaced, since Thaw finds the hidden window through that
    // pointer.
    Thaw();
    showMenuAsync (options, std::move (callback));
    currentWindow = juce::Component::getCurrentlyModalComponent();
    windowDropdownMode = 1;
}

void CPopupMenu::actionListenerCallback (const juce::String& message)
{
    if (message == "dropdownActive")
        SetDropdownMode (true);
    else if (message == "dropdownInactive")
        SetDropdownMode (false);
}

void CPopupMenu::SetDropdownMode (bool active)
{
    // The mode is remembered even when no window is open; windowDropdownMode changes only with a
    // window to apply it to.
    dropdownMode = active ? 0 : 2;
    if (currentWindow == nullptr)
        return;

    windowDropdownMode = dropdownMode;
    if (active)
    {
        stopTimer();
        Freeze();
    }
    else
    {
        startTimerHz (20);
        timerCallback();
    }
}

void CPopupMenu::Freeze()
{
    auto* window = currentWindow.getComponent();
    if (window == nullptr || frozenImage != nullptr || ! window->isVisible())
        return;

    // The snapshot has to be taken while the window is still visible and in place.
    auto picture = std::make_unique<FrozenMenuPicture> (window->createComponentSnapshot (window->getLocalBounds()));
    picture->setBounds (window->getScreenBounds());
    picture->addToDesktop (juce::ComponentPeer::windowIsTemporary | juce::ComponentPeer::windowIgnoresMouseClicks);
    picture->setVisible (true);
    frozenImage = std::move (picture);

    // A hidden menu window ignores the mouse until it is shown again.
    window->setVisible (false);
}

void CPopupMenu::Thaw()
{
    if (auto* window = currentWindow.getComponent())
        if (frozenImage != nullptr)
            window->setVisible (true);
    frozenImage.reset();
}

void CPopupMenu::timerCallback()
{
    if (windowDropdownMode != 2)
    {
        stopTimer();
        return;
    }
    if (currentWindow == nullptr)
    {
        frozenImage.reset();
        stopTimer();
        return;
    }
    if (AnyMouseButtonDown())
        return;

    Thaw();
    windowDropdownMode = 1;
    stopTimer();
}
