#pragma once

#include "platform/JuceIncludes.h"

// The node of one row of the designer's trees: type "Item", its "name" the
// shown text.
juce::ValueTree CreateTreeItemNode (const juce::String& name);

// Sets the node's "vt_text_color" to the colour's ARGB value in lower-case
// hexadecimal without prefix or leading zeros; the tree rows paint their text
// in it.
void SetItemTextColour (juce::ValueTree node, juce::Colour colour);
