#pragma once

#include "platform/JuceIncludes.h"

class MultiColumnListBox;

// The model of one column: a contiguous slice of the real model's rows.
class LimitedListModel : public juce::ListBoxModel
{
public:
    LimitedListModel (juce::ListBoxModel* model, MultiColumnListBox* owner);

    // Shows the real rows first..last (last is cut to the real row count).
    void SetRowRange (int first, int last);
    int GetFirstRow() const noexcept { return firstRow; }
    int GetLastRow() const noexcept { return lastRow; }

    int getNumRows() override;
    void paintListBoxItem (int row, juce::Graphics&, int width, int height, bool selected) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void listBoxItemDoubleClicked (int row, const juce::MouseEvent&) override;
    void deleteKeyPressed (int lastRowSelected) override;
    void returnKeyPressed (int lastRowSelected) override;
    juce::String getTooltipForRow (int row) override;

private:
    juce::ListBoxModel* realModel;
    MultiColumnListBox* owner;
    int firstRow = 0, lastRow = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LimitedListModel)
};

// The viewport holding the columns; key presses pass on to the list boxes.
class NoKeyViewPort : public juce::Viewport
{
public:
    NoKeyViewPort() = default;
    bool keyPressed (const juce::KeyPress& key) override;

    bool handlesKeys = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NoKeyViewPort)
};

// Shows the rows of one model as side-by-side columns: the rows fill the
// height first and continue in the next column to the right, with horizontal
// scrolling when the columns are wider than the component. Columns and their
// models are rebuilt on every resize and rebuild: keep no pointers to them.
// Message thread only.
class MultiColumnListBox : public juce::Component
{
public:
    MultiColumnListBox (juce::ListBoxModel* model, int columnWidth, int rowHeight);
    ~MultiColumnListBox() override;

    void RebuildColumns();
    // Refreshes the columns (rebuilding first when asked); nothing unless showing.
    void UpdateContent (bool rebuild);
    // Makes a real row the only selected one; a row < 0 clears the selection.
    void SelectRow (int row, bool dontScroll);
    void SetColumnWidth (int width);
    void DeselectAllRows();
    void DeselectOtherColumns (int row);

    int GetSelectedRow() const noexcept { return selectedRow; }
    int GetRowsPerColumn() const noexcept { return rowsPerColumn; }
    int GetColumnWidth() const noexcept { return columnWidth; }
    int GetRowHeight() const noexcept { return rowHeight; }
    int GetNumColumns() const noexcept { return columns.size(); }
    juce::ListBox* GetColumn (int index) const noexcept { return columns[index]; }
    NoKeyViewPort& GetViewport() noexcept { return viewport; }

    void mouseMove (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void parentHierarchyChanged() override;
    // A list attached while hidden and shown afterwards hears presses
    // outside it from then on, as one attached while shown does.
    void visibilityChanged() override { parentHierarchyChanged(); }
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    int hoveredRow = -1;
    int outlineThickness = 0;
    bool selectOnMouseDown = true;
    bool keyboardNavigation = false;
    // Called with the real row an arrow key moved the selection to. Unset,
    // the model's returnKeyPressed is called instead.
    std::function<void (int row)> onHighlightMoved;

protected:
    // The real model's row count (0 without a model).
    int GetRealRowCount() const;

    NoKeyViewPort viewport;
    juce::Component contentHolder;
    juce::ListBoxModel* realModel;
    juce::OwnedArray<juce::ListBox> columns;
    juce::OwnedArray<LimitedListModel> columnModels;
    int columnWidth;
    int rowHeight;
    int rowsPerColumn = 0;
    int selectedRow = -1;
    juce::ListBox* hoveredColumn = nullptr;

private:
    bool globalListener = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultiColumnListBox)
};
