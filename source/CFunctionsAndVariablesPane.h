#pragma once

#include "source/CLibraryPane.h"
#include "ui/panes/CPaneResizerBar.h"
#include "ui/trees/CJIxoTreeView.h"

// The outline tree: the module's fixed functions and the author's own.
// Item tooltips show only while the library tooltips are on and the mouse
// has moved since the last key press in the code editor.
class CModuleFunctionsTreeView : public CJIxoTreeView,
                                 public CGlobalsClient
{
public:
    explicit CModuleFunctionsTreeView (CGlobalsServer* server);

    void mouseMove (const juce::MouseEvent& e) override;
    bool ShowItemTooltips() override;

    int lastMouseX = 9999999;
    int lastMouseY = 9999999;
};

// The upper half of the functions-and-variables pane: a "Module" title strip
// over the outline tree. Choosing an item is reported to the listeners.
class CModuleFunctionsPane : public juce::Component,
                             public CJIxoTreeView::Listener,
                             public CGlobalsClient
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void ModuleFunctionChosen (const juce::Uuid& itemId, bool chosen) = 0;
    };

    explicit CModuleFunctionsPane (CGlobalsServer* server);
    ~CModuleFunctionsPane() override;

    void AddListener (Listener* l) { if (l != nullptr) listeners.addIfNotAlreadyThere (l); }
    CModuleFunctionsTreeView& GetTree() noexcept { return *tree; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    void ItemSelectionChanged (CIxoTreeViewItem* item, bool isNowSelected) override;
    void ItemClicked (CIxoTreeViewItem* item) override;

private:
    void Report (CIxoTreeViewItem* item, bool flag);

    juce::Array<Listener*> listeners;
    std::unique_ptr<CModuleFunctionsTreeView> tree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CModuleFunctionsPane)
};

// The left column of the source pane: the module outline above, the SDK
// library below, a bar between them that moves the split.
class CFunctionsAndVariablesPane : public juce::Component,
                                   public CModuleFunctionsPane::Listener,
                                   public CGlobalsClient
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void FunctionChosen (const juce::Uuid& itemId, bool chosen) = 0;
    };

    explicit CFunctionsAndVariablesPane (CGlobalsServer* server);
    ~CFunctionsAndVariablesPane() override;

    void AddListener (Listener* l) { if (l != nullptr) listeners.addIfNotAlreadyThere (l); }

    void paint (juce::Graphics& g) override;
    void resized() override;

    void BuildControlsTree() { library.BuildControlsTree(); }
    void BuildGuiHelpersTree() { library.BuildGuiHelpersTree(); }
    void BuildAudioProcTree() { library.BuildAudioProcTree(); }
    void BuildEnumsTree() { library.BuildEnumsTree(); }
    void BuildValuesTree() { library.BuildValuesTree(); }
    void AddApiFunctionItems (juce::ValueTree classNode, const juce::ValueTree& classTable,
                              const juce::ValueTree* baseTable, const juce::String& prefix,
                              const juce::String& parentName, const juce::StringArray* excluded)
    {
        library.AddApiFunctionItems (classNode, classTable, baseTable, prefix, parentName, excluded);
    }
    // The tooltip key is translated; a key without a translation gives no tooltip.
    void AddEnumItems (CValueTreeItem* parent, const juce::String& enumName, const juce::String& tooltipKey,
                       const juce::Array<TApiEnumItem>& items);
    void AddLibraryClass (CValueTreeItem* parent, const juce::String& className, const juce::ValueTree& classTable,
                          const juce::ValueTree* baseTable, const juce::String& tooltip, const juce::String& prefix,
                          const juce::String& parentName, const juce::StringArray* excluded)
    {
        library.AddLibraryClass (parent, className, classTable, baseTable, tooltip, prefix, parentName, excluded);
    }
    // Closes every top-level library item that is open.
    void CloseLibraryCategories();

    CLibraryPane& GetLibraryPane() noexcept { return library; }
    // The library's share of the height the outline and library have
    // together; 0 while either has no height.
    double GetLibraryShare() const;
    // Gives the library that share (0 < share < 1) and lays the two out again.
    void SetLibraryShare (double share);
    CModuleFunctionsPane& GetModuleFunctionsPane() noexcept { return moduleFunctions; }
    CModuleFunctionsTreeView& GetModuleFunctionsTree() noexcept { return moduleFunctions.GetTree(); }

    void ModuleFunctionChosen (const juce::Uuid& itemId, bool chosen) override;

private:
    juce::Array<Listener*> listeners;
    CModuleFunctionsPane moduleFunctions;
    CLibraryPane library;
    std::unique_ptr<CResizerBar> resizerBar;
    juce::StretchableLayoutManager layout;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CFunctionsAndVariablesPane)
};
