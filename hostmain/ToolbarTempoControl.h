#pragma once

#include "hostmain/MyBorderToolbarItem.h"
#include "runtime/controls/skins/SkinImageSet.h"

// The toolbar's tempo field: TEMPO artwork and a value box whose label shows
// the tempo with two decimals and edits it on a single click. An entry from
// 1 to 450 becomes the tempo and is announced; any other entry puts the old
// value back. Message thread.
class ToolbarTempoControl : public MyBorderToolbarItem,
                            public juce::Label::Listener,
                            public juce::ChangeBroadcaster
{
public:
    ToolbarTempoControl (int itemId, const juce::String& labelText);
    ~ToolbarTempoControl() override;

    // A tempo outside minimum .. maximum (or NaN) changes nothing.
    void SetTempo (float newTempo);
    float GetTempo() const noexcept { return tempo; }

    juce::Label& GetLabel() noexcept { return label; }
    bool IsLabelHovered() const noexcept { return labelHovered; }

    bool getToolbarItemSizes (int toolbarDepth, bool isVertical, int& preferred, int& minimum, int& maximum) override;
    void paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown) override;
    void contentAreaChanged (const juce::Rectangle<int>&) override {}
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void labelTextChanged (juce::Label* changed) override;
    void editorShown (juce::Label* shown, juce::TextEditor& editor) override;

private:
    SkinImageSet images;
    float minimumTempo = 1.0f, maximumTempo = 450.0f, tempo = 120.0f;
    juce::Label label;
    bool labelHovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ToolbarTempoControl)
};
