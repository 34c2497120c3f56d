/*
 * Loads the artwork into the toolbar items and turns mouse input into change messages. Each
 * constructor fetches its pictures first, since the item's width is taken from them when the
 * toolbar asks for sizes. A press may mark the coming click as one that just closes an open menu
 * or pop-up; the release then skips its action and clears the mark. Change messages are delivered
 * later from the message loop, so listeners do not run inside the mouse handlers.
 */
#include "hostmain/ToolbarButtons.h"
#include "hostmain/ToolbarArtwork.h"

namespace
{
// An empty picture is refused and leaves that state of the set as it was, so callers can pass on
// what the artwork returns without a check.
bool SetPicture (SkinImageSet& set, ToolbarArtwork::Picture picture, int state)
{
    return ! picture.IsEmpty() && set.SetImageData (picture.data, picture.size, state);
}

// The artwork's width as the item's fixed size; false in a vertical toolbar.
bool FixedWidth (bool isVertical, int width, int& preferred, int& minimum, int& maximum)
{
    // In JUCE a false result keeps the item out of the toolbar's layout; the three sizes are then
    // left untouched.
    if (isVertical)
        return false;
    preferred = minimum = maximum = width;
    return true;
}

int StateOf (const juce::Component& item, bool isMouseOver, bool isMouseDown)
{
    // Disabled comes first, so a disabled item shows state 3 even under a pressed mouse; after
    // that, pressed wins over hover.
    if (! item.isEnabled())
        return 3;
    return isMouseDown ? 2 : isMouseOver ? 1 : 0;
}
}

//==============================================================================
CustomToolbarButton::CustomToolbarButton (int itemId, const juce::String& labelText)
    : MyBorderToolbarItem (itemId, labelText),
      images (this, {}),
      tipText (labelText)
{
    // The two load buttons share one bitmap, set for the normal state alone; the others get a
    // drawing for states 0 to 2.
    if (itemId == 4 || itemId == 5)
        SetPicture (images, ToolbarArtwork::FolderBitmap(), 0);
    else
        for (int state = 0; state < 3; ++state)
            SetPicture (images, ToolbarArtwork::Button (itemId, state), state);
}

bool CustomToolbarButton::getToolbarItemSizes (int, bool isVertical, int& preferred, int& minimum, int& maximum)
{
    return FixedWidth (isVertical, images.GetNormalBounds().getWidth(), preferred, minimum, maximum);
}

void CustomToolbarButton::paintButtonArea (juce::Graphics& g, int width, int height, bool isMouseOver, bool isMouseDown)
{
    // isEnabled is false inside a disabled parent too.
    images.Draw (g, StateOf (*this, isMouseOver, isMouseDown), false, 0.0f, juce::Rectangle<int> (width, height));
}

void CustomToolbarButton::mouseDown (const juce::MouseEvent& e)
{
    // The mark is set at the press, because the menu may be gone and keepPushed reset by the time
    // of the release.
    if (keepPushed)
        suppressClick = true;
    juce::Button::mouseDown (e);
}

void CustomToolbarButton::mouseUp (const juce::MouseEvent& e)
{
    // The framework's own release handling is left out, so its click
    // callbacks never run: the change message is the click. Its pressed
    // look ends with the release all the same.
    const auto at = e.getPosition();
    // JUCE still reports the released button in the modifiers of a mouse-up. The far edges are
    // outside: on a button 38 wide, x = 37 counts and x = 38 does not.
    if (! suppressClick && e.mods.isLeftButtonDown() && at.x >= 0 && at.x < getWidth() && at.y >= 0 && at.y < getHeight())
        sendChangeMessage();
    // Cleared after a release outside the button too, so a mark never outlives the press that set
    // it.
    suppressClick = false;
    setState (isMouseOver() ? juce::Button::buttonOver : juce::Button::buttonNormal);
}

//==============================================================================
CustomTransparencyButton::CustomTransparencyButton (int itemId, const juce::String& labelText)
    : CustomToolbarButton (itemId, labelText),
      popupSlider (0.0, 1.0)
{
    // The slider's changes come back to this item, which passes them on as its own; listeners need
    // to know just the button.
    popupSlider.addChangeListener (this);
}

CustomTransparencyButton::~CustomTransparencyButton()
{
    popupSlider.removeChangeListener (this);
    // While open, the slider sits in a component other than this button, so it is taken out there
    // before the member is destroyed.
    if (auto* parent = popupSlider.getParentComponent())
        parent->removeChildComponent (&popupSlider);
}

void CustomTransparencyButton::mouseDown (const juce::MouseEvent&)
{
    // The item hears the press before the pop-up's own outside-click
    // closes it: this click only closes it.
    if (popupSlider.isShowing())
        suppressClick = true;
}

void CustomTransparencyButton::mouseUp (const juce::MouseEvent&)
{
    // Opens at the button's lower left corner. The base class's release handling is not called, so
    // a click here sends no change message; those come from the slider.
    if (! suppressClick)
        PopupSlider::ShowPopupComponent (&popupSlider, this, { 0, getHeight() });
    suppressClick = false;
}

void CustomTransparencyButton::changeListenerCallback (juce::ChangeBroadcaster*)
{
    sendChangeMessage();
}

juce::String CustomTransparencyButton::getTooltip()
{
    // The cast drops the fraction, so 0.456 reads 45%. The text starts from the item's name, which
    // means SetTipText has no effect on this button.
    return getName() + " (" + juce::String ((int) (popupSlider.GetValue() * 100.0)) + "%)";
}

//==============================================================================
CustomToolbarImage::CustomToolbarImage (int itemId, const juce::String& labelText)
    : MyBorderToolbarItem (itemId, labelText),
      images (this, {})
{
    SetPicture (images, ToolbarArtwork::Logo(), 0);
}

bool CustomToolbarImage::getToolbarItemSizes (int, bool isVertical, int& preferred, int& minimum, int& maximum)
{
    if (isVertical)
        return false;
    // The logo's width plus 5 is the least it takes; the large maximum lets it stretch into spare
    // room in the toolbar.
    preferred = minimum = images.GetNormalBounds().getWidth() + 5;
    maximum = 10000;
    return true;
}

void CustomToolbarImage::paintButtonArea (juce::Graphics& g, int width, int height, bool, bool)
{
    const auto size = images.GetNormalBounds();
    // Drawn no wider than its natural width, so a stretched item leaves the rest empty instead of
    // enlarging the logo.
    images.Draw (g, 0, false, 0.0f, juce::Rectangle<int> (juce::jmin (width, size.getWidth()), height));
}

void CustomToolbarImage::mouseDown (const juce::MouseEvent& e)
{
    if (e.mods.isLeftButtonDown())
        sendChangeMessage();
}

//==============================================================================
CustomToolbarToggle::CustomToolbarToggle (int itemId, const juce::String& labelText)
    : MyBorderToolbarItem (itemId, labelText),
      toggle (nullptr, 0)
{
    // Not a module's control: no control menu, no automation.
    toggle.showsContextMenu = false;
    toggle.canBeAutomated = false;
    toggle.setWantsKeyboardFocus (false);
    toggle.setTooltip (labelText);

    // Both sets are filled apart from the toggle and then copied into it, one for each of its
    // positions.
    SkinImageSet offSet (nullptr, {}), onSet (nullptr, {});
    for (int state = 0; state < 3; ++state)
    {
        SetPicture (offSet, ToolbarArtwork::Toggle (itemId, false, state), state);
        SetPicture (onSet, ToolbarArtwork::Toggle (itemId, true, state), state);
    }
    toggle.stateImages.CopyFrom (offSet);
    toggle.toggledStateImages.CopyFrom (onSet);
    // The off drawing gives the size for both positions, which holds because the off and on
    // drawings of an item are equally large.
    const auto size = offSet.GetNormalBounds();
    toggle.setSize (size.getWidth(), size.getHeight());
    addAndMakeVisible (toggle);
    toggle.addListener (this);
}

CustomToolbarToggle::~CustomToolbarToggle()
{
    toggle.removeListener (this);
}

bool CustomToolbarToggle::getToolbarItemSizes (int, bool isVertical, int& preferred, int& minimum, int& maximum)
{
    return FixedWidth (isVertical, toggle.getWidth(), preferred, minimum, maximum);
}

void CustomToolbarToggle::contentAreaChanged (const juce::Rectangle<int>&)
{
    // Keeps the size set in the constructor and moves just the position, so the artwork is not
    // stretched.
    toggle.centreWithSize (toggle.getWidth(), toggle.getHeight());
}

void CustomToolbarToggle::buttonClicked (juce::Button*)
{
    sendChangeMessage();
}
