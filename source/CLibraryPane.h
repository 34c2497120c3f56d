#pragma once

#include "services/CGlobalsClient.h"
#include "ui/trees/CValueTreeItem.h"

// One value of an SDK enumeration: the shown name, the translation key of its
// help ("" for none) and the text inserted into code.
struct TApiEnumItem
{
    juce::String name;
    juce::String tooltipKey;
    juce::String code;
};

// The title strip of the outline and library panes: the pane's grey, a band
// of the header colours 28 pixels high and the title centred in bold.
void DrawFunctionsPaneHeader (juce::Graphics& g, const juce::Component& pane, const juce::String& title);

// A mouse move over a tree's rows: when the pointer really moved, tooltips
// may show again after a key press in the code editor.
void NoteTreeMouseMove (CGlobalsServer* services, juce::Point<int> position, int& lastX, int& lastY);

// The tree view of the library pane: a mouse move over its rows lets tooltips
// show again after a key press in the code editor.
class CLibraryPaneTreeView : public ZATreeView,
                             public CGlobalsClient
{
public:
    explicit CLibraryPaneTreeView (CGlobalsServer* server);
    ~CLibraryPaneTreeView() override = default;

    void mouseMove (const juce::MouseEvent& e) override;

    int lastMouseX = 9999999;
    int lastMouseY = 9999999;
};

// The SDK as a tree: the classes OmbrixSystem and OmbrixModule, then the five
// categories (controls, other GUI, audio processing, enumerations, values)
// with their classes and functions as read from the API tables. Items show
// signature and help as tooltips and are dragged into the code editor.
// Message thread only.
class CLibraryPane : public juce::Component,
                     public juce::DragAndDropContainer,
                     public CGlobalsClient,
                     public CValueTreeItem::Owner
{
public:
    explicit CLibraryPane (CGlobalsServer* server);
    ~CLibraryPane() override;

    // Each replaces its category with a new, empty, closed one at the end of
    // the root's sub-items.
    void BuildControlsTree();
    void BuildGuiHelpersTree();
    void BuildAudioProcTree();
    void BuildEnumsTree();
    void BuildValuesTree();

    // Adds a class item under parent and fills it with its functions; nothing
    // without a parent.
    void AddLibraryClass (CValueTreeItem* parent, const juce::String& className, const juce::ValueTree& classTable,
                          const juce::ValueTree* baseTable, const juce::String& tooltip, const juce::String& prefix,
                          const juce::String& parentName, const juce::StringArray* excluded);
    // One function node per row of the base table (less the excluded names)
    // and of the class table, sorted by ID.
    void AddApiFunctionItems (juce::ValueTree classNode, const juce::ValueTree& classTable,
                              const juce::ValueTree* baseTable, const juce::String& prefix,
                              const juce::String& parentName, const juce::StringArray* excluded);
    // An enumeration item with one node per value; nothing without a parent.
    void AddEnumItems (CValueTreeItem* parent, const juce::String& enumName, const juce::String& tooltip,
                       const juce::Array<TApiEnumItem>& items);

    CValueTreeItem* GetRootItem() const noexcept { return rootItem.get(); }
    CValueTreeItem* GetControlsCategoryItem() const noexcept { return controls; }
    CValueTreeItem* GetGuiHelpersCategoryItem() const noexcept { return guiHelpers; }
    CValueTreeItem* GetAudioProcCategoryItem() const noexcept { return audioProcessing; }
    CValueTreeItem* GetEnumsCategoryItem() const noexcept { return enumerations; }
    CValueTreeItem* GetValuesCategoryItem() const noexcept { return values; }
    CLibraryPaneTreeView& GetTreeView() noexcept { return treeView; }

    // The items' tooltips show while the library tooltips are switched on and
    // the mouse moved since the last key press; always without services.
    bool ShowItemTooltips() override;

    void mouseMove (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    CValueTreeItem* BuildCategory (CValueTreeItem*& member, const char* nameKey, const char* tooltipKey);
    CValueTreeItem* AddNodeItem (CValueTreeItem* parent, const juce::String& name, const juce::String& tooltip);

    std::unique_ptr<CValueTreeItem> rootItem;
    CLibraryPaneTreeView treeView;
    CValueTreeItem* controls = nullptr;
    CValueTreeItem* guiHelpers = nullptr;
    CValueTreeItem* audioProcessing = nullptr;
    CValueTreeItem* enumerations = nullptr;
    CValueTreeItem* values = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CLibraryPane)
};
