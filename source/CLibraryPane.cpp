#include "source/CLibraryPane.h"
#include "platform/TranslationTable.h"

#include "services/CGlobalsServer.h"
#include "source/ApiTables.h"
#include "ui/trees/TreeItemNode.h"

namespace LibraryPaneLayout
{
    constexpr int headerHeight = 28;
}

CLibraryPaneTreeView::CLibraryPaneTreeView (CGlobalsServer* server)
    : ZATreeView (juce::String()), CGlobalsClient (server)
{
}

void NoteTreeMouseMove (CGlobalsServer* services, juce::Point<int> position, int& lastX, int& lastY)
{
    if (position.x == lastX && position.y == lastY)
        return;
    if (services != nullptr)
        services->mouseMovedSinceKey = true;
    lastX = position.x;
    lastY = position.y;
}

void DrawFunctionsPaneHeader (juce::Graphics& g, const juce::Component& pane, const juce::String& title)
{
    g.fillAll (juce::Colour (0xff7b7b7b));
    g.setColour (pane.findColour (0x1052800));
    g.fillRect (0, 0, pane.getWidth(), LibraryPaneLayout::headerHeight);
    g.setColour (pane.findColour (0x1052801));
    auto font = g.getCurrentFont().boldened();
    if (font.getHeight() > 16.0f)
        font.setHeight (16.0f);
    g.setFont (font);
    g.drawText (title, 0, 0, pane.getWidth(), LibraryPaneLayout::headerHeight, juce::Justification::centred, true);
}

void CLibraryPaneTreeView::mouseMove (const juce::MouseEvent& e)
{
    NoteTreeMouseMove (GetGlobalsServer(), e.getEventRelativeTo (this).getPosition(), lastMouseX, lastMouseY);
}

//==============================================================================
CLibraryPane::CLibraryPane (CGlobalsServer* server)
    : CGlobalsClient (server), treeView (server)
{
    // Moves over the rows (the view's content and its nested children) reach
    // the view's own mouseMove.
    treeView.getViewport()->getViewedComponent()->addMouseListener (&treeView, true);

    treeView.setRootItem (nullptr);
    treeView.setRootItemVisible (false);
    treeView.setDefaultOpenness (false);
    treeView.setOpenCloseButtonsVisible (true);
    treeView.setMultiSelectEnabled (false);
    rootItem = std::make_unique<CValueTreeItem> (CreateTreeItemNode ("root"), this);
    treeView.setRootItem (rootItem.get());

    addAndMakeVisible (treeView);
    if (getWidth() > 0 && getHeight() > 0)
        resized();
}

CLibraryPane::~CLibraryPane()
{
    treeView.setRootItem (nullptr);
    rootItem.reset();
}

CValueTreeItem* CLibraryPane::BuildCategory (CValueTreeItem*& member, const char* nameKey, const char* tooltipKey)
{
    if (member != nullptr)
    {
        for (int i = rootItem->getNumSubItems(); --i >= 0;)
            if (rootItem->getSubItem (i) == member)
                rootItem->removeSubItem (i);
        member = nullptr;
    }

    // The category's node stays out of the root's node: adding it there would
    // make the root rebuild its sub-items and drop the other categories.
    member = new CValueTreeItem (CreateTreeItemNode (Translate (nameKey)), this);
    member->SetTooltip (Translate (tooltipKey));
    member->setOpen (false);
    rootItem->addSubItem (member);
    return member;
}

void CLibraryPane::BuildControlsTree() { BuildCategory (controls, "tree.controls", "controls.tooltip"); }
void CLibraryPane::BuildGuiHelpersTree() { BuildCategory (guiHelpers, "tree.guiHelpers", "guihelpers.tootlip"); }
void CLibraryPane::BuildAudioProcTree() { BuildCategory (audioProcessing, "tree.audioProc", "audioProc.tooltip"); }
void CLibraryPane::BuildEnumsTree() { BuildCategory (enumerations, "tree.enums", "enums.tooltip"); }
void CLibraryPane::BuildValuesTree() { BuildCategory (values, "tree.values", "values.tooltip"); }

CValueTreeItem* CLibraryPane::AddNodeItem (CValueTreeItem* parent, const juce::String& name, const juce::String& tooltip)
{
    auto* item = new CValueTreeItem (CreateTreeItemNode (name), this);
    item->SetTooltip (tooltip);
    parent->addSubItem (item);
    // Appending the node makes the parent rebuild its sub-items from its node
    // (and open), so the item above is replaced by one for the same node.
    auto node = item->tree;
    parent->tree.appendChild (node, nullptr);

    for (int i = parent->getNumSubItems(); --i >= 0;)
        if (auto* sub = dynamic_cast<CValueTreeItem*> (parent->getSubItem (i)))
            if (sub->tree == node)
                return sub;
    return nullptr;
}

void CLibraryPane::AddLibraryClass (CValueTreeItem* parent, const juce::String& className,
                                    const juce::ValueTree& classTable, const juce::ValueTree* baseTable,
                                    const juce::String& tooltip, const juce::String& prefix,
                                    const juce::String& parentName, const juce::StringArray* excluded)
{
    if (parent == nullptr)
        return;

    auto* item = AddNodeItem (parent, className, tooltip);
    if (item != nullptr)
    {
        const CValueTreeItem::ScopedChildChanges oneRebuild (*item);
        AddApiFunctionItems (item->tree, classTable, baseTable, prefix, parentName, excluded);
    }
}

void CLibraryPane::AddApiFunctionItems (juce::ValueTree classNode, const juce::ValueTree& classTable,
                                        const juce::ValueTree* baseTable, const juce::String& prefix,
                                        const juce::String& parentName, const juce::StringArray* excluded)
{
    juce::Array<TApiFunction> functions;

    if (baseTable != nullptr)
        for (auto row : *baseTable)
        {
            auto f = TApiFunction::FromRow (row);
            if (excluded == nullptr || ! excluded->contains (f.functionName, false))
                functions.add (f);
        }

    for (auto row : classTable)
        functions.add (TApiFunction::FromRow (row));

    SortApiFunctions (functions);

    // Pooled once for the many rows (a name made from text is looked up in
    // the framework's string pool each time).
    static const juce::Identifier tooltipName ("tooltip"), functionIdName ("functionID"), signatureName ("signature"),
        returnTypeName ("return type"), prefixName ("prefix"), parentPropertyName ("parent");
    for (auto& f : functions)
    {
        auto node = CreateTreeItemNode (f.functionName);
        node.setProperty (tooltipName, (f.native ? "native " : "") + f.returnType + " " + f.fullSignature + "\n"
                                           + Translate (f.helpKey), nullptr);
        node.setProperty (functionIdName, f.ID, nullptr);
        node.setProperty (signatureName, f.fullSignature, nullptr);
        node.setProperty (returnTypeName, f.returnType, nullptr);
        if (prefix.isNotEmpty())
            node.setProperty (prefixName, prefix, nullptr);
        if (parentName.isNotEmpty())
            node.setProperty (parentPropertyName, parentName, nullptr);
        classNode.appendChild (node, nullptr);
    }
}

void CLibraryPane::AddEnumItems (CValueTreeItem* parent, const juce::String& enumName, const juce::String& tooltip,
                                 const juce::Array<TApiEnumItem>& items)
{
    if (parent == nullptr)
        return;

    auto* item = AddNodeItem (parent, enumName, tooltip);
    if (item == nullptr)
        return;
    const CValueTreeItem::ScopedChildChanges oneRebuild (*item);

    for (auto& value : items)
    {
        if (value.name.isEmpty())
            continue;

        auto node = CreateTreeItemNode (value.name);
        node.setProperty ("tooltip", value.tooltipKey.isEmpty() ? juce::String()
                                                                 : value.name + "\n" + Translate (value.tooltipKey),
                          nullptr);
        node.setProperty ("itemType", "enum", nullptr);
        node.setProperty ("name", value.name, nullptr);
        node.setProperty ("code", value.code, nullptr);
        item->tree.appendChild (node, nullptr);
    }
}

//==============================================================================
bool CLibraryPane::ShowItemTooltips()
{
    auto* services = GetGlobalsServer();
    return services == nullptr || (services->GetTooltipsEnabledForLibrary() && services->mouseMovedSinceKey);
}

void CLibraryPane::mouseMove (const juce::MouseEvent&)
{
    if (auto* services = GetGlobalsServer())
        services->mouseMovedSinceKey = true;
}

void CLibraryPane::paint (juce::Graphics& g)
{
    DrawFunctionsPaneHeader (g, *this, Translate ("library"));
}

void CLibraryPane::resized()
{
    if (getWidth() > 0 && getHeight() > 0)
        treeView.setBounds (0, LibraryPaneLayout::headerHeight, getWidth(),
                            juce::jmax (0, getHeight() - LibraryPaneLayout::headerHeight));
}
