/*
 * Paints the toolbar's preset field from one of two sets of three state pictures, with or without
 * the badge, and turns a click into a change message. A press first records whether the list is
 * open and only then goes to the button class; the click handler reads that record later, so
 * recording must stay ahead of the base call. The text and the edited flag only change what the
 * next paint shows.
 */
#include "hostmain/ToolbarPresetDisplay.h"
#include "hostmain/ToolbarArtwork.h"
#include "platform/TranslationTable.h"
#include "presetmanager/PresetManager.h"
#include "runtime/engine/OmbrixObjects.h"

ToolbarPresetDisplay::ToolbarPresetDisplay (OmbrixObjects* record)
    : MyBorderToolbarItem (7, "Preset"),
      plainImages (this, {}),
      editedImages (this, {}),
      ownerRecord (record)
{
    for (int state = 0; state < 3; ++state)
    {
        // The index used here is the one paintButtonArea computes: 0 at rest, 1 under the mouse, 2
        // pressed.
        const auto plain = ToolbarArtwork::PresetField (false, state);
        const auto withBadge = ToolbarArtwork::PresetField (true, state);
        plainImages.SetImageData (plain.data, plain.size, state);
        editedImages.SetImageData (withBadge.data, withBadge.size, state);
    }
    addListener (this);
}

ToolbarPresetDisplay::~ToolbarPresetDisplay()
{
    removeListener (this);
}

void ToolbarPresetDisplay::SetLabelText (const juce::String& text)
{
    shownText = text;
    repaint();
}

bool ToolbarPresetDisplay::getToolbarItemSizes (int, bool isVertical, int& preferred, int& minimum, int& maximum)
{
    // False tells a vertical toolbar that the item has no form for it; otherwise all three sizes
    // are equal, so the toolbar cannot stretch or squeeze it.
    if (isVertical)
        return false;
    preferred = minimum = maximum = plainImages.GetNormalBounds().getWidth();
    return true;
}

void ToolbarPresetDisplay::paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown)
{
    // Pressed wins over hovered, since a pressed button is normally hovered too.
    const int state = isMouseDown ? 2 : isMouseOver ? 1 : 0;
    (edited ? editedImages : plainImages).Draw (g, state, false, 0.0f, juce::Rectangle<int> (width, height));
    g.setColour (state == 2 ? findColour (juce::ListBox::textColourId) : juce::Colours::black);
    const auto text = shownText.isEmpty() ? "<" + Translate ("Select Preset") + ">" : shownText;
    g.drawText (text, juce::Rectangle<float> (20.0f, 9.0f, 204.0f, 20.0f), juce::Justification::centredLeft, true);
}

void ToolbarPresetDisplay::mouseDown (const juce::MouseEvent& e)
{
    // The press reaches the display before the list's own outside-click
    // closes it.
    listWasShowing = ownerRecord != nullptr && ownerRecord->presetManager != nullptr
                     && ownerRecord->presetManager->IsPresetListShowing();
    juce::Button::mouseDown (e);
}

void ToolbarPresetDisplay::buttonClicked (juce::Button*)
{
    if (! listWasShowing)
        sendChangeMessage();
}
