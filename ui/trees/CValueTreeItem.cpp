/*
 * Keeps one tree row in step with a value-tree node: the node's child callbacks meet in
 * NodeChildrenChanged, which rebuilds the sub-items and opens the row, while closing the row drops
 * them. A living ScopedChildChanges puts that rebuild off until the outermost one ends. Text,
 * tooltip and drag description are read from the node on demand.
 */
#include "ui/trees/CValueTreeItem.h"
#include "ui/trees/CJIxoTreeView.h"

CValueTreeItem::CValueTreeItem (const juce::ValueTree& node, juce::Component* ownerComponent)
    : tree (node), owner (ownerComponent)
{
    tree.addListener (this);
}

CValueTreeItem::~CValueTreeItem()
{
    // Detached first, so that dropping the node and the sub-items cannot call back into a
    // half-destroyed item.
    tree.removeListener (this);
    tree = juce::ValueTree();
    clearSubItems();
}

void CValueTreeItem::RefreshSubItems()
{
    clearSubItems();

    for (auto child : tree)
    {
        auto* item = new CValueTreeItem (child, owner);
        addSubItem (item); // under the view's node lock; tells the view
        treeHasChanged();
        // A child that already counts as open builds its own level too, and so on down the branch.
        if (item->isOpen())
            item->itemOpennessChanged (true);
    }
}

void CValueTreeItem::itemOpennessChanged (bool isNowOpen)
{
    if (isNowOpen && getNumSubItems() == 0)
        RefreshSubItems();
    else if (! isNowOpen)
        clearSubItems();
}

void CValueTreeItem::NodeChildrenChanged (juce::ValueTree& parent)
{
    // ValueTree listeners also hear of changes deeper down; those belong to the sub-item bound to
    // that parent.
    if (parent != tree)
        return;
    if (heldChanges > 0)
    {
        childrenChangedWhileHeld = true;
        return;
    }

    RefreshSubItems();
    treeHasChanged();
    if (! isOpen())
        setOpen (true);
}

CValueTreeItem::ScopedChildChanges::~ScopedChildChanges()
{
    // With nested scopes only the one that brings the count to zero rebuilds, and only if a change
    // was held back.
    if (--item.heldChanges > 0 || ! item.childrenChangedWhileHeld)
        return;
    item.childrenChangedWhileHeld = false;
    auto node = item.tree;
    item.NodeChildrenChanged (node);
}

void CValueTreeItem::paintItem (juce::Graphics& g, int width, int height)
{
    if (owner != nullptr)
    {
        bool disabled = false;
        for (auto* c = static_cast<juce::Component*> (owner); c != nullptr; c = c->getParentComponent())
            disabled = disabled || ! c->isEnabled();

        const int id = disabled ? CJIxoTreeView::disabledTextColourId
                     : isSelected() ? CJIxoTreeView::selectedTextColourId : CJIxoTreeView::textColourId;
        g.setColour (owner->findColour (id));
    }
    else
    {
        g.setColour (juce::Colours::black);
    }

    g.setFont (15.0f);
    g.drawText (tree["name"].toString(), 4, 0, width - 4, height, juce::Justification::centredLeft, true);
}

juce::String CValueTreeItem::getTooltip()
{
    // A null owner, or one that is no Owner, fails the cast and lets the tooltip show.
    if (auto* gate = dynamic_cast<Owner*> (owner); gate != nullptr && ! gate->ShowItemTooltips())
        return {};

    return tree["tooltip"].toString();
}

juce::var CValueTreeItem::getDragSourceDescription()
{
    if (tree["signature"].toString().isNotEmpty())
        return "library function";
    if (tree["itemType"].toString().equalsIgnoreCase ("enum"))
        return "enum";
    return {};
}
