#pragma once

#include "services/CGlobalsClient.h"
#include "ui/panes/CPaneResizerBar.h"

// A tree of debugger variables drawn in three columns (name, value, type)
// split by two bars the user can drag. Rows are CVariablesValueTreeItems.
class CVariablesTreeView : public juce::TreeView,
                           public CPaneResizerBar::Listener,
                           public CGlobalsClient
{
public:
    // Colours of the row text: normal, selected and while disabled.
    enum ColourIds
    {
        rowTextColourId = 0x420BE401,
        selectedRowTextColourId = 0x420BE402,
        disabledRowTextColourId = 0x420BE403
    };

    static constexpr int barWidth = 2;
    static constexpr int minimumColumnWidth = 100;
    static constexpr double defaultNameProportion = 0.4;
    static constexpr double defaultValueProportion = 0.3;

    CVariablesTreeView (const juce::String& name, CGlobalsServer* server);
    ~CVariablesTreeView() override;

    // 0 name, 1 value, 2 type.
    int GetColumnWidth (int column) const;
    CPaneResizerBar* GetColumnBar (int index) const { return columnBars[index]; }
    const juce::String& GetViewName() const noexcept { return viewName; }

    void resized() override;
    void ResizerBarMoved (CPaneResizerBar* bar) override;

private:
    juce::OwnedArray<CPaneResizerBar> columnBars;
    double nameProportion = defaultNameProportion;
    double valueProportion = defaultValueProportion;
    juce::String viewName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CVariablesTreeView)
};
