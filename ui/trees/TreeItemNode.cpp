#include "ui/trees/TreeItemNode.h"

juce::ValueTree CreateTreeItemNode (const juce::String& name)
{
    juce::ValueTree node ("Item");
    node.setProperty ("name", name, nullptr);
    return node;
}

void SetItemTextColour (juce::ValueTree node, juce::Colour colour)
{
    node.setProperty ("vt_text_color", juce::String::toHexString ((int) colour.getARGB()), nullptr);
}
