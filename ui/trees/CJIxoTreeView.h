#pragma once

#include "ui/trees/ZATreeView.h"

class CJIxoTreeView;

// A tree item that mirrors one value-tree node ("item ID", "name", "tooltip",
// optional "vt_text_color"); it builds its sub-items from the node's children
// when it opens and deletes them when it closes.
class CIxoTreeViewItem : public ZATreeViewItem,
                         public juce::ValueTree::Listener
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void TreeItemSelectionChanged (CIxoTreeViewItem* item, bool isNowSelected) {}
        virtual void TreeItemClicked (CIxoTreeViewItem* item) {}
    };

    CIxoTreeViewItem (const juce::ValueTree& node, CJIxoTreeView* contextView, juce::int64 userData);
    ~CIxoTreeViewItem() override;

    void RebuildSubItems();
    void AddListener (Listener* l) { if (l != nullptr) listeners.addIfNotAlreadyThere (l); }
    void RemoveListener (Listener* l) { listeners.removeFirstMatchingValue (l); }
    juce::Uuid GetItemId() const;
    juce::ValueTree& GetTree() noexcept { return tree; }

    bool mightContainSubItems() override { return tree.getNumChildren() > 0; }
    juce::String getUniqueName() const override { return tree["name"].toString(); }
    void itemOpennessChanged (bool isNowOpen) override;
    void paintItem (juce::Graphics&, int width, int height) override;
    void itemClicked (const juce::MouseEvent&) override;
    void itemSelectionChanged (bool isNowSelected) override;
    juce::String getTooltip() override;

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override { repaintItem(); }
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&) override { NodeChildrenChanged (parent); }
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int) override { NodeChildrenChanged (parent); }
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int, int) override { NodeChildrenChanged (parent); }

    juce::ValueTree tree;
    juce::int64 userData;
    CJIxoTreeView* contextView;
    juce::Array<Listener*> listeners;

private:
    void NodeChildrenChanged (juce::ValueTree& parent);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CIxoTreeViewItem)
};

// A tree view over a value tree of entries addressed by 16-byte ids. The
// root ("Item", "name" = "root") is hidden; entries start closed and their
// rows are built when opened. Message thread only.
class CJIxoTreeView : public ZATreeView,
                      public CIxoTreeViewItem::Listener
{
public:
    enum ColourIds
    {
        textColourId = 0x420be401,
        selectedTextColourId = 0x420be402,
        disabledTextColourId = 0x420be403
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void ItemSelectionChanged (CIxoTreeViewItem* item, bool isNowSelected) {}
        virtual void ItemClicked (CIxoTreeViewItem* item) {}
    };

    CJIxoTreeView();
    ~CJIxoTreeView() override;

    virtual bool ShowItemTooltips() { return true; }

    // Adds an entry under parentId (rootId for the top level); false when no
    // entry has parentId.
    bool AddItem (const juce::Uuid& id, const juce::String& name, const juce::String& tooltip,
                  const juce::Uuid& parentId, const juce::ValueTree& templateTree = {});
    // Removes the entry: its row and its node, so it does not come back.
    bool RemoveItem (const juce::Uuid& id);
    CIxoTreeViewItem* FindItemById (const juce::String& idText, ZATreeViewItem* startItem) const;
    juce::ValueTree GetItemTree (const juce::Uuid& id) const;
    void ClearItems();
    void CloseItem (const juce::Uuid& id);
    void AddListener (Listener* l) { if (l != nullptr) listeners.addIfNotAlreadyThere (l); }
    void RemoveListener (Listener* l) { listeners.removeFirstMatchingValue (l); }
    const juce::Uuid& GetRootId() const noexcept { return rootId; }
    juce::ValueTree GetRootNode() const;

    void TreeItemSelectionChanged (CIxoTreeViewItem* item, bool isNowSelected) override;
    void TreeItemClicked (CIxoTreeViewItem* item) override;

    std::unique_ptr<CIxoTreeViewItem> ownedRootItem;
    juce::Uuid rootId;
    juce::Array<Listener*> listeners;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CJIxoTreeView)
};
