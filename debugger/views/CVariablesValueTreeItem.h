#pragma once

#include "services/CGlobalsClient.h"
#include "debugger/JdwpID.h"

class CJavaVariable;
class COutputPane;
class CVariablesTreeView;

// One row of a variables tree, bound to a node of the value tree that mirrors
// it. A node names its debugger record by "variable uuid" only; the row looks
// the record up in the output pane whenever it needs it, so a row never
// holds on to a record that a reload has deleted.
//
// Rows are lazy: an expandable row carries one placeholder child node, and
// opening it fetches the fields or the first 50 elements. Arrays grow by
// "more" and "expand all" placeholder rows. Message thread only.
class CVariablesValueTreeItem : public juce::TreeViewItem,
                                public juce::ValueTree::Listener,
                                public CGlobalsClient,
                                public juce::ActionBroadcaster
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void VariableItemExpanded (CVariablesValueTreeItem* item, bool flag) = 0;
    };

    CVariablesValueTreeItem (CGlobalsServer* server, juce::ValueTree node);
    ~CVariablesValueTreeItem() override;

    void AddListener (Listener* listener);

    juce::ValueTree& GetNode() noexcept { return node; }
    // The row's record, looked up by the node's "variable uuid" in the output
    // pane that shows the row; null when there is none.
    CJavaVariable* GetVariable() const;
    COutputPane* FindOutputPane() const;
    CVariablesValueTreeItem* GetSubVariableItem (int index) const;

    void SetUpdatesSuspended (bool suspend);
    bool AreUpdatesSuspended() const noexcept { return updatesSuspended; }

    void RefreshSubItems();
    void RefreshValues();
    // Runs RefreshSubItems itself when it changed something; true then.
    bool UpdateArrayPlaceholders();
    bool ExpandArrayPlaceholder (const juce::String& placeholderID);
    // After a stop: the "more" and "expand all" rows of an open array that
    // keeps its element rows fit the array's new length.
    void FollowArrayLength (int length);

    bool HasVariablePlaceholder() const;
    bool IsExpansionPrevented() const;
    bool IsArrayPlaceholder() const;
    bool HasMorePlaceholder() const;
    bool HasExpandAllPlaceholder() const;
    int GetNumElementsShown() const;
    bool HasArrayPlaceholderWithID (const juce::String& placeholderID) const;
    bool LastChildIsArrayPlaceholderWithID (const juce::String& placeholderID) const;
    void AddMorePlaceholder();
    void AddExpandAllPlaceholder();
    bool IsExplicitlyOpen() const { return getOpenness() == Openness::opennessOpen; }

    // The value as one row shows it: the first line, cut to a length a row
    // can show, with an ellipsis when anything was left out.
    static juce::String DisplayValueText (const juce::String& valueText);
    // The type column's text: the node's "type" (taken from the record when
    // empty), with an array's length in its first brackets.
    juce::String GetDisplayedTypeText();

    bool mightContainSubItems() override { return node.getNumChildren() > 0; }
    juce::String getUniqueName() const override { return node["name"].toString(); }
    void itemOpennessChanged (bool isNowOpen) override;
    int getItemHeight() const override { return 20; }
    void paintItem (juce::Graphics& g, int width, int height) override;
    bool customComponentUsesTreeViewMouseHandler() const override { return false; }
    juce::String getTooltip() override { return node["tooltip"].toString(); }
    juce::var getDragSourceDescription() override { return juce::String(); }

    void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) override;
    void valueTreeChildAdded (juce::ValueTree& parent, juce::ValueTree&) override;
    void valueTreeChildRemoved (juce::ValueTree& parent, juce::ValueTree&, int) override;
    void valueTreeChildOrderChanged (juce::ValueTree& parent, int, int) override;

private:
    void AddPlaceholder (const juce::Identifier& type, const juce::String& name);
    void RemoveArrayPlaceholders (bool& removedAny);
    CVariablesTreeView* GetVariablesView() const;

    juce::ValueTree node;
    bool updatesSuspended = false;
    bool refreshPending = false;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CVariablesValueTreeItem)
};
