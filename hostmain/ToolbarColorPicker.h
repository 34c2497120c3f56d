#pragma once

#include "hostmain/MyBorderToolbarItem.h"
#include "runtime/controls/panel/ColorCircle.h"

// The toolbar's cable-colour item (15): a colour circle over a ring; a click
// opens the circle's picker under the item, a click while it is open only
// closes it. Every change of the circle is announced. Message thread.
class CustomToolbarColorPicker : public MyBorderToolbarItem,
                                 public juce::ChangeListener,
                                 public juce::ChangeBroadcaster,
                                 public juce::Button::Listener
{
public:
    CustomToolbarColorPicker (int itemId, const juce::String& labelText);
    ~CustomToolbarColorPicker() override;

    bool getToolbarItemSizes (int toolbarDepth, bool isVertical, int& preferred, int& minimum, int& maximum) override;
    void paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown) override;
    void contentAreaChanged (const juce::Rectangle<int>&) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void buttonClicked (juce::Button*) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    juce::String getTooltip() override { return getName(); }

    // The main component reads and writes its colour and random flag.
    ColorCircle circle;

private:
    SkinImageSet images;
    bool suppressClick = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CustomToolbarColorPicker)
};
