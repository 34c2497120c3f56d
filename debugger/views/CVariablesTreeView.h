#pragma once

#include "services/CGlobalsClient.h"
#include "ui/helpers/CTextImage.h"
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

    // Restores the widths of the name and value columns in pixels, as the
    // settings kept them, and lays the view out again; a width of 0 or less
    // keeps that column as it is. Before the view has a size the widths wait
    // for its first layout. Message thread.
    void SetColumnWidths (double nameWidth, double valueWidth);
    // The width of column 0 or 1 for the settings: the laid-out one, or,
    // while the view has no size yet, the one restored into it (0 for none).
    double GetStoredColumnWidth (int column) const;
    CPaneResizerBar* GetColumnBar (int index) const { return columnBars[index]; }

    // The rows' texts, drawn from images (see CTextImageCache).
    CTextImageCache& GetTextImages() { return textImages; }
    const juce::String& GetViewName() const noexcept { return viewName; }

    void resized() override;
    void ResizerBarMoved (CPaneResizerBar* bar) override;

private:
    CTextImageCache textImages;
    juce::OwnedArray<CPaneResizerBar> columnBars;
    double nameProportion = defaultNameProportion;
    double valueProportion = defaultValueProportion;
    // Restored widths not applied yet (0 none): the view had no size.
    double pendingWidths[2] = { 0.0, 0.0 };

    void ApplyPendingWidths();
    juce::String viewName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CVariablesTreeView)
};
