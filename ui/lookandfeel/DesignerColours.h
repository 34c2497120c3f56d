#pragma once

#include "platform/JuceIncludes.h"
#include <utility>
#include <vector>

// The colours that the designer's look and feel gives its own widgets' ids.
// A widget of the designer can be drawn under another look and feel (the test
// client's, or the framework's plain one in a dialog that sets its own), which
// sets none of these ids: the framework then answers black for them.
namespace DesignerColours
{
    // Every id with its colour, as the designer's look and feel sets them.
    const std::vector<std::pair<int, juce::uint32>>& GetTable();

    // The component's colour for the id where the component or its look and
    // feel sets one, else the designer's colour for it.
    juce::Colour Find (const juce::Component& component, int colourId);
}
