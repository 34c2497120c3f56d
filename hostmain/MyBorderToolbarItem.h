#pragma once

#include "platform/JuceIncludes.h"

// The base of every host toolbar item: a toolbar item with a fixed border
// (0) in place of the framework's proportional indent, a content area of its
// own and no look-and-feel button background. Keys pass on to the parent, so
// Return never clicks an item. Message thread.
class MyBorderToolbarItem : public juce::ToolbarItemComponent
{
public:
    MyBorderToolbarItem (int itemId, const juce::String& labelText);

    bool keyPressed (const juce::KeyPress&) override { return false; }
    void resized() override;
    void paintButton (juce::Graphics& g, bool isMouseOver, bool isMouseDown) override;

    juce::Rectangle<int> GetContentArea() const noexcept { return contentArea; }

protected:
    int borderWidth = 0;
    juce::Rectangle<int> contentArea;
    bool drawsBackground = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyBorderToolbarItem)
};
