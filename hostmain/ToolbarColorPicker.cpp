/*
 * Shows a ring with the current colour inside it and opens a colour picker on a click. The circle
 * holds the colour and the random flag; they are copied into its picker just before it opens.
 * Changes announced by the circle are passed on as the item's own message.
 */
#include "hostmain/ToolbarColorPicker.h"
#include "hostmain/ToolbarArtwork.h"

CustomToolbarColorPicker::CustomToolbarColorPicker (int itemId, const juce::String& labelText)
    : MyBorderToolbarItem (itemId, labelText),
      images (this, {})
{
    for (int state = 0; state < 3; ++state)
    {
        const auto picture = ToolbarArtwork::ColourItem (state);
        images.SetImageData (picture.data, picture.size, state);
    }
    // The ring in the artwork serves as the outline, so the circle has none of its own.
    circle.outlineThickness = 0;
    // Mouse events pass through the circle to the item, which handles the click and shows hover
    // and pushed.
    circle.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (circle);
    circle.addChangeListener (this);
    // The item listens to itself: the framework decides what a click is and reports it to
    // buttonClicked.
    addListener (this);
}

CustomToolbarColorPicker::~CustomToolbarColorPicker()
{
    removeListener (this);
    circle.removeChangeListener (this);
}

bool CustomToolbarColorPicker::getToolbarItemSizes (int, bool isVertical, int& preferred, int& minimum, int& maximum)
{
    if (isVertical)
        return false;
    preferred = minimum = 40;
    maximum = 10000;
    return true;
}

void CustomToolbarColorPicker::paintButtonArea (juce::Graphics& g, int, int height, bool isMouseOver, bool isMouseDown)
{
    const int state = isMouseDown ? 2 : isMouseOver ? 1 : 0;
    images.Draw (g, state, false, 0.0f, juce::Rectangle<int> (images.GetNormalBounds().getWidth(), height));
}

void CustomToolbarColorPicker::contentAreaChanged (const juce::Rectangle<int>&)
{
    // Centred in the whole item, then moved 1 to the left: at 40 x 37 the circle lands at 11, 10.
    circle.centreWithSize (16, 16);
    circle.setTopLeftPosition (circle.getX() - 1, circle.getY());
}

void CustomToolbarColorPicker::mouseDown (const juce::MouseEvent& e)
{
    // A picker with a parent is open, so this click is meant to close it and must not open it
    // again.
    if (circle.GetPicker().getParentComponent() != nullptr)
        suppressClick = true;
    juce::Button::mouseDown (e);
}

void CustomToolbarColorPicker::buttonClicked (juce::Button*)
{
    if (! suppressClick)
    {
        // The corner is given relative to the circle: with the circle at 11, 10 and a height of 37
        // it is -11, 27.
        const auto corner = circle.getLocalPoint (this, juce::Point<int> (0, getHeight()));
        auto& picker = circle.GetPicker();
        picker.colour = circle.colour.getARGB();
        picker.randomColour = circle.randomColour;
        ColorPicker::PopUpOver (&picker, &circle, corner);
    }
    suppressClick = false;
}

void CustomToolbarColorPicker::changeListenerCallback (juce::ChangeBroadcaster*)
{
    sendChangeMessage();
}
