#pragma once

#include "ui/trees/ZATreeView.h"

// A tree item bound to one "Item" node: its text is the node's "name", its
// tooltip the node's "tooltip", and its sub-items mirror the node's children
// while it is open (each opening builds one level; closing drops them). Adding
// a child to the node rebuilds the sub-items and opens the item. The library
// tree and the editor's drop target use it. Message thread only.
class CValueTreeItem : public ZATreeViewItem,
                       public juce::ValueTree::Listener
{
public:
    // What an item asks of the component that owns it beyond its colours. An
    // owner that does not implement it lets every tooltip show.
    class Owner
    {
    public:
        virtual ~Owner() = default;
        // Whether the items' tooltips show now (message thread).
        virtual bool ShowItemTooltips() = 0;
    };

    // The owner lends its colours and, when it is also an Owner, decides
    // whether tooltips show; it is not owned.
    explicit CValueTreeItem (const juce::ValueTree& node, juce::Component* owner = nullptr);
    ~CValueTreeItem() override;

    juce::ValueTree& GetValueTree() noexcept { return tree; }
    // Rebuilds the sub-items from the node's children.
    void RefreshSubItems();
    // Sets "tooltip" without undo; listeners hear only of a real change.
    void SetTooltip (const juce::String& text) { tree.setProperty ("tooltip", text, nullptr); }

    // A property of the bound tree as text; "" when it is absent.
    juce::String GetPropertyText (const juce::Identifier& name) const { return tree[name].toString(); }
    // The call text of a library function ("signature").
    juce::String GetSignature() const { return GetPropertyText ("signature"); }

    bool mightContainSubItems() override { return tree.getNumChildren() > 0; }
    juce::String getUniqueName() const override { return tree["name"].toString(); }
    void itemOpennessChanged (bool isNowOpen) override;
    void paintItem (juce::Graphics&, int width, int height) override;
    void itemSelectionChanged (bool) override {}
    juce::String getTooltip() override;
    // "library function" for a node with a signature, "enum" for an
    // enumeration value, else nothing (no drag starts).
    juce::var getDragSourceDescription() override;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { repaintItem(); }
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&) override { NodeChildrenChanged (parent); }
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int) override { NodeChildrenChanged (parent); }
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int, int) override { NodeChildrenChanged (parent); }

    juce::ValueTree tree;
    juce::Component* owner = nullptr;

    // While one lives, changes to the item's children are answered once, at
    // its end, as the last of them would have been: a class of the library
    // appends its functions one by one, and each would rebuild every
    // sub-item made so far.
    class ScopedChildChanges
    {
    public:
        explicit ScopedChildChanges (CValueTreeItem& changed) : item (changed) { ++item.heldChanges; }
        ~ScopedChildChanges();
        ScopedChildChanges (const ScopedChildChanges&) = delete;
        ScopedChildChanges& operator= (const ScopedChildChanges&) = delete;

    private:
        CValueTreeItem& item;
    };

private:
    void NodeChildrenChanged (juce::ValueTree& parent);
    int heldChanges = 0;
    bool childrenChangedWhileHeld = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CValueTreeItem)
};
