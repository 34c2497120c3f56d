#include "ui/panes/PaneColours.h"

juce::Colour PaneColours::GetDefault (int colourId)
{
    switch (colourId)
    {
        case PaneColourIds::titleBarBackground:  return juce::Colour (0xff010101);
        case PaneColourIds::titleText:           return juce::Colour (0xffffffff);
        case PaneColourIds::titleBarOutline:     return juce::Colour (0xff010101);
        case PaneColourIds::bodyBackground:      return juce::Colour (0xff282828);
        case PaneColourIds::titleButtonNormal:   return juce::Colour (0xffc8c8c8);
        case PaneColourIds::titleButtonOver:     return juce::Colour (0xfffee600);
        case PaneColourIds::titleButtonDisabled: return juce::Colour (0xff646464);
        case PaneColourIds::titleButtonDown:     return juce::Colour (0xffff3232);
        case PaneColourIds::resizerBar:          return juce::Colour (0xff989898);
        case PaneColourIds::resizerBarDisabled:  return juce::Colour (0xff989898);
        default:                                 return juce::Colour();
    }
}

juce::Colour PaneColours::Find (const juce::Component& component, int colourId)
{
    if (component.isColourSpecified (colourId) || component.getLookAndFeel().isColourSpecified (colourId))
        return component.findColour (colourId);

    return GetDefault (colourId);
}
