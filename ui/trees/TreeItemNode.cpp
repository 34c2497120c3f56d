/*
 * Creates row nodes and colours them without undo; ValueTree handles share their data, so
 * SetItemTextColour changes the caller's node, storing opaque red as "ffff0000".
 */
#include "ui/trees/TreeItemNode.h"

juce::ValueTree CreateTreeItemNode (const juce::String& name)
{
    // Pooled once: trees are built of thousands of nodes.
    static const juce::Identifier itemType ("Item"), nameProperty ("name");
    juce::ValueTree node (itemType);
    node.setProperty (nameProperty, name, nullptr);
    return node;
}

void SetItemTextColour (juce::ValueTree node, juce::Colour colour)
{
    node.setProperty ("vt_text_color", juce::String::toHexString ((int) colour.getARGB()), nullptr);
}
