#include "ui/trees/CJIxoTreeView.h"
#include "host/ui/HostDrawingHelpers.h"
#include "ui/helpers/ListenerCalls.h"

namespace
{
juce::ValueTree FindNodeById (const juce::ValueTree& start, const juce::String& idText)
{
    for (auto child : start)
    {
        if (child["item ID"].toString() == idText)
            return child;
        auto found = FindNodeById (child, idText);
        if (found.isValid())
            return found;
    }
    return {};
}
}

CIxoTreeViewItem::CIxoTreeViewItem (const juce::ValueTree& node, CJIxoTreeView* context, juce::int64 data)
    : tree (node), userData (data), contextView (context)
{
    tree.addListener (this);
}

CIxoTreeViewItem::~CIxoTreeViewItem()
{
    listeners.clear();
    tree.removeListener (this);
    tree = juce::ValueTree();
}

juce::Uuid CIxoTreeViewItem::GetItemId() const
{
    auto text = tree["item ID"].toString().retainCharacters ("0123456789abcdefABCDEF");
    return text.length() == 32 ? juce::Uuid (text) : juce::Uuid::null();
}

void CIxoTreeViewItem::RebuildSubItems()
{
    clearSubItems();
    for (auto child : tree)
    {
        auto* item = new CIxoTreeViewItem (child, contextView, userData);
        if (contextView != nullptr)
            item->AddListener (contextView);
        addSubItem (item);
    }
}

void CIxoTreeViewItem::itemOpennessChanged (bool isNowOpen)
{
    if (isNowOpen && getNumSubItems() == 0)
        RebuildSubItems();
    else
        clearSubItems();
}

void CIxoTreeViewItem::NodeChildrenChanged (juce::ValueTree& parent)
{
    if (parent != tree)
        return;

    // Opening builds the sub-items from the node; an item that is already
    // open rebuilds them in place. (Rebuilding before opening would have the
    // opening clear them again.)
    if (! isOpen())
    {
        clearSubItems();
        setOpenness (2);
    }
    else
    {
        RebuildSubItems();
    }
    if (ownerView != nullptr)
        ownerView->itemsChanged();
}

void CIxoTreeViewItem::paintItem (juce::Graphics& g, int width, int height)
{
    juce::Colour colour;
    if (ownerView != nullptr)
    {
        auto colourText = tree["vt_text_color"].toString();
        if (! ownerView->isEnabled())
            colour = ownerView->findColour (CJIxoTreeView::disabledTextColourId);
        else if (isSelected())
            colour = ownerView->findColour (CJIxoTreeView::selectedTextColourId);
        else if (tree.hasProperty ("vt_text_color"))
            colour = HostDrawing::ColourFromHexText (colourText);
        else
            colour = ownerView->findColour (CJIxoTreeView::textColourId);
    }
    else if (auto* v4 = dynamic_cast<juce::LookAndFeel_V4*> (&juce::LookAndFeel::getDefaultLookAndFeel()))
    {
        colour = v4->getCurrentColourScheme().getUIColour (juce::LookAndFeel_V4::ColourScheme::defaultText);
    }
    else
    {
        colour = juce::Colours::black;
    }

    g.setColour (colour);
    g.setFont (15.0f);
    g.drawText (tree["name"].toString(), 4, 0, width - 4, height, juce::Justification::centredLeft, true);
}

void CIxoTreeViewItem::itemClicked (const juce::MouseEvent&)
{
    CallListenersLastFirst (listeners, [&] (auto& l) { l.TreeItemClicked (this); });
}

void CIxoTreeViewItem::itemSelectionChanged (bool isNowSelected)
{
    CallListenersLastFirst (listeners, [&] (auto& l) { l.TreeItemSelectionChanged (this, isNowSelected); });
}

juce::String CIxoTreeViewItem::getTooltip()
{
    if (contextView == nullptr || contextView->ShowItemTooltips())
        return tree["tooltip"].toString();
    return {};
}

//==============================================================================
CJIxoTreeView::CJIxoTreeView()
{
    setRootItemVisible (false);
    setDefaultOpenness (false);
    setOpenCloseButtonsVisible (true);
    setMultiSelectEnabled (false);

    juce::ValueTree rootNode ("Item");
    rootNode.setProperty ("name", "root", nullptr);
    ownedRootItem = std::make_unique<CIxoTreeViewItem> (rootNode, this, 0);
    ownedRootItem->AddListener (this);
    setRootItem (ownedRootItem.get());
}

CJIxoTreeView::~CJIxoTreeView()
{
    setRootItem (nullptr);
    ownedRootItem.reset();
}

juce::ValueTree CJIxoTreeView::GetRootNode() const
{
    return ownedRootItem != nullptr ? ownedRootItem->tree : juce::ValueTree();
}

CIxoTreeViewItem* CJIxoTreeView::FindItemById (const juce::String& idText, ZATreeViewItem* start) const
{
    if (idText == rootId.toString())
        return ownedRootItem.get();
    if (start == nullptr)
        return nullptr;

    for (int i = 0; i < start->getNumSubItems(); ++i)
        if (auto* item = dynamic_cast<CIxoTreeViewItem*> (start->getSubItem (i)))
            if (item->tree["item ID"].toString() == idText)
                return item;

    for (int i = 0; i < start->getNumSubItems(); ++i)
        if (auto* found = FindItemById (idText, start->getSubItem (i)))
            return found;
    return nullptr;
}

juce::ValueTree CJIxoTreeView::GetItemTree (const juce::Uuid& id) const
{
    if (ownedRootItem == nullptr)
        return {};
    if (id == rootId)
        return ownedRootItem->tree;
    return FindNodeById (ownedRootItem->tree, id.toString());
}

bool CJIxoTreeView::AddItem (const juce::Uuid& id, const juce::String& name, const juce::String& tooltip,
                             const juce::Uuid& parentId, const juce::ValueTree& templateTree)
{
    juce::ValueTree node = templateTree.isValid() ? templateTree.createCopy()
                                                  : juce::ValueTree (juce::Identifier (name.isNotEmpty() ? name : juce::String ("Item")));
    node.setProperty ("item ID", id.toString(), nullptr);
    node.setProperty ("name", name, nullptr);
    node.setProperty ("tooltip", tooltip, nullptr);

    if (auto* parentItem = FindItemById (parentId.toString(), ownedRootItem.get()))
    {
        auto* item = new CIxoTreeViewItem (node, this, 0);
        if (item->isOpen())
            item->setOpenness (1);
        parentItem->addSubItem (item);
        parentItem->tree.appendChild (node, nullptr);
        parentItem->AddListener (this);
        return true;
    }

    auto parentNode = GetItemTree (parentId);
    if (! parentNode.isValid())
        return false;
    parentNode.appendChild (node, nullptr);
    return true;
}

bool CJIxoTreeView::RemoveItem (const juce::Uuid& id)
{
    bool removed = false;
    auto idText = id.toString();
    if (auto* item = FindItemById (idText, ownedRootItem.get()))
    {
        if (auto* parent = item->getParentItem())
        {
            parent->removeSubItem (item->getIndexInParent());
            removed = true;
        }
    }

    // The node goes too: leaving it would bring the row back the next time
    // the parent is opened.
    if (ownedRootItem != nullptr && id != rootId)
    {
        auto node = FindNodeById (ownedRootItem->tree, idText);
        auto parentNode = node.getParent();
        if (node.isValid() && parentNode.isValid())
        {
            parentNode.removeChild (node, nullptr);
            removed = true;
        }
    }
    return removed;
}

void CJIxoTreeView::ClearItems()
{
    if (ownedRootItem == nullptr)
        return;
    ownedRootItem->clearSubItems();
    ownedRootItem->tree.removeAllChildren (nullptr);
}

void CJIxoTreeView::CloseItem (const juce::Uuid& id)
{
    if (auto* item = FindItemById (id.toString(), ownedRootItem.get()))
        if (item->isOpen())
            item->setOpen (false);
}

void CJIxoTreeView::TreeItemSelectionChanged (CIxoTreeViewItem* item, bool isNowSelected)
{
    CallListenersLastFirst (listeners, [&] (auto& l) { l.ItemSelectionChanged (item, isNowSelected); });
}

void CJIxoTreeView::TreeItemClicked (CIxoTreeViewItem* item)
{
    CallListenersLastFirst (listeners, [&] (auto& l) { l.ItemClicked (item); });
}
