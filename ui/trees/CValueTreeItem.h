#pragma once

#include "ui/trees/ZATreeView.h"

// A tree item bound to a value tree; its tooltip is the tree's "tooltip".
// (The source pane's trees derive their items from it.)
class CValueTreeItem : public ZATreeViewItem,
                       public juce::ValueTree::Listener
{
public:
    explicit CValueTreeItem (const juce::ValueTree& t) : tree (t) { tree.addListener (this); }
    ~CValueTreeItem() override { tree.removeListener (this); }

    bool mightContainSubItems() override { return tree.getNumChildren() > 0; }
    juce::String getTooltip() override { return tree["tooltip"].toString(); }
    // Sets "tooltip" without undo; listeners hear only of a real change.
    void SetTooltip (const juce::String& text) { tree.setProperty ("tooltip", text, nullptr); }

    // A property of the bound tree as text; "" when it is absent.
    juce::String GetPropertyText (const juce::Identifier& name) const { return tree[name].toString(); }
    // The call text of a library function ("signature").
    juce::String GetSignature() const { return GetPropertyText ("signature"); }

    juce::ValueTree tree;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CValueTreeItem)
};
