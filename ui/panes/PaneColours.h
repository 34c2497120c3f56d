#pragma once

#include "platform/JuceIncludes.h"

// Colour ids of the pane framework. The designer look and feel sets them; a
// look and feel that does not gets the defaults of PaneColours::GetDefault.
namespace PaneColourIds
{
    enum
    {
        titleBarBackground    = 0x4200e401,
        titleText             = 0x4200e402,
        titleBarOutline       = 0x4200e403,
        bodyBackground        = 0x4200e404,   // also the colour of title-bar tabs
        titleButtonNormal     = 0x4200e405,
        titleButtonOver       = 0x4200e406,
        titleButtonDisabled   = 0x4200e407,
        titleButtonDown       = 0x4200e408,
        resizerBar            = 0x105e808,
        resizerBarDisabled    = 0x105e809
    };
}

namespace PaneColours
{
    // The colour used for an id that neither the component nor its look and
    // feel specifies; transparent black for ids this framework does not own.
    juce::Colour GetDefault (int colourId);

    // The component's colour for the id (its own, else its look and feel's),
    // falling back to GetDefault when neither specifies it.
    juce::Colour Find (const juce::Component& component, int colourId);
}
