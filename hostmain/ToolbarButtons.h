#pragma once

#include "hostmain/MyBorderToolbarItem.h"
#include "hostmain/PopupSlider.h"
#include "runtime/controls/panel/OmbrixToggle.h"
#include "runtime/controls/skins/SkinImageSet.h"

// A push button of the host toolbar: its artwork in four states and a change
// message for each left click released inside it. The main component decides
// what a click does. Message thread.
class CustomToolbarButton : public MyBorderToolbarItem,
                            public juce::ChangeBroadcaster
{
public:
    CustomToolbarButton (int itemId, const juce::String& labelText);

    bool getToolbarItemSizes (int toolbarDepth, bool isVertical, int& preferred, int& minimum, int& maximum) override;
    void paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown) override;
    void contentAreaChanged (const juce::Rectangle<int>&) override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    juce::String getTooltip() override { return tipText; }

    void SetTipText (const juce::String& text) { tipText = text; }
    const SkinImageSet& GetImages() const noexcept { return images; }

    // Set by the main component while a menu of the button is open: the next
    // click only closes it.
    bool keepPushed = false;

protected:
    SkinImageSet images;
    bool suppressClick = false;
    juce::String tipText;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomToolbarButton)
};

// The cable transparency button: a click shows its pop-up slider (0 to 1 in
// tenths) under it; each slider move is announced. Message thread.
class CustomTransparencyButton : public CustomToolbarButton,
                                 public juce::ChangeListener
{
public:
    CustomTransparencyButton (int itemId, const juce::String& labelText);
    ~CustomTransparencyButton() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    // The label and the level in whole per cent: "Transparency (40%)".
    juce::String getTooltip() override;

    PopupSlider& GetPopupSlider() noexcept { return popupSlider; }

private:
    PopupSlider popupSlider;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomTransparencyButton)
};

// The product logo; a left press announces itself at once. Message thread.
class CustomToolbarImage : public MyBorderToolbarItem,
                           public juce::ChangeBroadcaster
{
public:
    CustomToolbarImage (int itemId, const juce::String& labelText);

    bool getToolbarItemSizes (int toolbarDepth, bool isVertical, int& preferred, int& minimum, int& maximum) override;
    void paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown) override;
    void contentAreaChanged (const juce::Rectangle<int>&) override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent&) override {}

    const SkinImageSet& GetImages() const noexcept { return images; }

private:
    SkinImageSet images;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomToolbarImage)
};

// A show/hide toggle: an inner toggle with off and on artwork, centred in
// the item; a click flips it, then is announced. Message thread.
class CustomToolbarToggle : public MyBorderToolbarItem,
                            public juce::Button::Listener,
                            public juce::ChangeBroadcaster
{
public:
    CustomToolbarToggle (int itemId, const juce::String& labelText);
    ~CustomToolbarToggle() override;

    bool getToolbarItemSizes (int toolbarDepth, bool isVertical, int& preferred, int& minimum, int& maximum) override;
    void paintButtonArea (juce::Graphics&, int, int, bool, bool) override {}
    void contentAreaChanged (const juce::Rectangle<int>&) override;
    void buttonClicked (juce::Button*) override;
    juce::String getTooltip() override { return toggle.GetValueText(); }

    // The main component sets its state (without notification).
    OmbrixToggle toggle;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomToolbarToggle)
};
