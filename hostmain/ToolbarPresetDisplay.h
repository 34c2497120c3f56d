#pragma once

#include "hostmain/MyBorderToolbarItem.h"
#include "runtime/controls/skins/SkinImageSet.h"

class OmbrixObjects;

// The toolbar's preset field (item 7): the current preset's name, or
// "<Select Preset>", and an EDITED badge while the flag is set. A click
// asks the main component to drop the preset list down, unless the list was
// open when the press began (then the click only closed it). Message thread.
class ToolbarPresetDisplay : public MyBorderToolbarItem,
                             public juce::Button::Listener,
                             public juce::ChangeBroadcaster
{
public:
    explicit ToolbarPresetDisplay (OmbrixObjects* ownerRecord);
    ~ToolbarPresetDisplay() override;

    void SetLabelText (const juce::String& text);
    const juce::String& GetLabelText() const noexcept { return shownText; }

    bool getToolbarItemSizes (int toolbarDepth, bool isVertical, int& preferred, int& minimum, int& maximum) override;
    void paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown) override;
    void contentAreaChanged (const juce::Rectangle<int>&) override {}
    void mouseDown (const juce::MouseEvent& e) override;
    void buttonClicked (juce::Button*) override;
    juce::String getTooltip() override { return shownText; }

    // Set by the main component, which then repaints the display.
    bool edited = false;

private:
    juce::String shownText;
    SkinImageSet plainImages, editedImages;
    OmbrixObjects* ownerRecord = nullptr;
    bool listWasShowing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToolbarPresetDisplay)
};
