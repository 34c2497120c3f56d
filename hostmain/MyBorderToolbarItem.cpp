/*
 * Divides a toolbar item between an icon area and a label according to the toolbar's style.
 * resized works out the content area and reports it to the subclass; paintButton then places the
 * label by that area and lets paintButtonArea draw the icon, clipped to it.
 */
#include "hostmain/MyBorderToolbarItem.h"

MyBorderToolbarItem::MyBorderToolbarItem (int itemId, const juce::String& labelText)
    : juce::ToolbarItemComponent (itemId, labelText, false)
{
}

void MyBorderToolbarItem::resized()
{
    const auto style = getStyle();
    if (style == juce::Toolbar::textOnly)
        contentArea = {};
    else
    {
        const int b = borderWidth;
        // With text below, the icon gets 55 percent of the height: 33 of 60.
        const int height = style == juce::Toolbar::iconsWithText ? juce::roundToInt ((float) getHeight() * 0.55f)
                                                                  : getHeight() - 2 * b;
        contentArea = { b, b, getWidth() - 2 * b, height };
    }
    contentAreaChanged (contentArea);
}

void MyBorderToolbarItem::paintButton (juce::Graphics& g, bool isMouseOver, bool isMouseDown)
{
    if (drawsBackground)
        getLookAndFeel().paintToolbarButtonBackground (g, getWidth(), getHeight(), isMouseOver, isMouseDown, *this);

    const auto style = getStyle();
    if (style != juce::Toolbar::iconsOnly)
    {
        const int indent = contentArea.getX();
        int labelY = indent;
        int labelHeight = getHeight() - 2 * indent;
        if (style == juce::Toolbar::iconsWithText)
        {
            // Continuing with a height of 60 and no border, the label starts at 33 and gets the
            // remaining 27.
            labelY = contentArea.getBottom() + indent / 2;
            labelHeight -= contentArea.getHeight();
        }
        getLookAndFeel().paintToolbarButtonLabel (g, indent, labelY, getWidth() - 2 * indent, labelHeight,
                                                  getButtonText(), *this);
    }

    if (contentArea.getWidth() > 0 && contentArea.getHeight() > 0)
    {
        // Takes back the clip and the moved origin when the block ends.
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (contentArea);
        g.setOrigin (contentArea.getPosition());
        paintButtonArea (g, contentArea.getWidth(), contentArea.getHeight(), isMouseOver, isMouseDown);
    }
}
