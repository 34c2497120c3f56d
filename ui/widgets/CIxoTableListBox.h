#pragma once

#include "platform/JuceIncludes.h"
#include "ui/widgets/CFancyDropdown.h"
#include "ui/widgets/CDropdownContainer.h"
#include "ui/widgets/CFancyDropdownSearchControl.h"
#include "ui/widgets/CPopupMenu.h"

class CIxoTableListBox;
class CTrellaneLookAndFeel;

// One cell of a table row, found by its column id.
struct CIxoListviewCell
{
    juce::String text;
    int columnId = 0;
    juce::Uuid id;
    juce::Image image;
    juce::Image originalImage;
};

// One row of a table: its id and its cells in creation order.
struct CIxoListviewRow
{
    juce::Uuid id;
    juce::OwnedArray<CIxoListviewCell> cells;
};

// An entry of a cell pop-up menu (filled by subclasses).
struct CellMenuEntry
{
    juce::String text;
    int itemId = -1;
    bool ticked = false;
    bool enabled = true;
};

// An entry of a cell drop-down (filled by subclasses); a null icon pointer
// leaves the entry out of the list.
struct NamedUuidEntry
{
    juce::String name;
    juce::Uuid id;
    const juce::Image* icon = nullptr;
};

// The table's embedded model: rows and cells, and the selected row's id.
class CIxoListviewModel : public juce::TableListBoxModel
{
public:
    explicit CIxoListviewModel (CIxoTableListBox& owner);

    int AddRow (const juce::Uuid& id);
    juce::Uuid GetRowId (int row) const;
    void RemoveRow (int row);
    void RemoveRowById (const juce::Uuid& id);
    void ClearRows();
    CIxoListviewCell* GetCell (int row, int columnId) const;
    juce::String GetCellText (int row, int columnId) const;
    void SetCellText (int row, int columnId, const juce::String& text);
    void SetCellTextAndId (int row, int columnId, const juce::String& text, const juce::Uuid& id);
    void SetRowImage (int row, const juce::Image& image);
    juce::Uuid GetChoiceId (int row) const;
    void SetChoiceId (int row, const juce::Uuid& id);
    int GetColumnKind (int columnId) const;
    int GetColumnIndex (int columnId) const;
    int GetColumnCount() const;

    int getNumRows() override { return rows.size(); }
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int columnId, int width, int height, bool selected) override;
    void cellClicked (int row, int columnId, const juce::MouseEvent&) override;
    void selectedRowsChanged (int lastRowSelected) override;

    juce::OwnedArray<CIxoListviewRow> rows;
    juce::Uuid selectedRowId;
    CIxoTableListBox& owner;
    int textMargin = 8;
    int outlineThickness = 1;
    CTrellaneLookAndFeel* designerLookAndFeel = nullptr;

private:
    CIxoListviewCell* GetOrCreateCell (int row, int columnId);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CIxoListviewModel)
};

// The designer's table: text, menu, drop-down and image columns over an
// embedded model keyed by row ids. A left click on a menu or drop-down cell
// opens the choice for it; drop-down choices are reported to the listeners.
// Message thread only.
class CIxoTableListBox : public juce::TableListBox,
                         public juce::ActionListener,
                         public CFancyDropdown::Listener
{
public:
    enum ColumnKind { TextColumn = 0, MenuColumn = 1, DropdownColumn = 2, ImageColumn = 3 };
    enum ColourIds
    {
        rowBackgroundColourId = 0x100b802,
        alternateRowBackgroundColourId = 0x100b803,
        selectionColourId = 0x100b804,
        cellTextColourId = 0x100b805,
        selectedCellTextColourId = 0x100b806
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void OnCellChanged (int row, int columnId) {}
    };

    CIxoTableListBox();
    ~CIxoTableListBox() override;

    void AddColumn (const juce::String& name, int columnId, int width, int minimumWidth, int kind);
    int AddRow (const juce::Uuid& id);
    void SetRowImage (int row, const juce::Image& image);
    juce::String GetCellText (int row, int columnId) const { return model.GetCellText (row, columnId); }
    void FitColumnsToWidth();
    void AddListener (Listener* l) { if (l != nullptr) listeners.addIfNotAlreadyThere (l); }

    void ShowCellMenu (int row, int columnId);
    void ShowCellDropdown (int row, int columnId);
    void CloseCellDropdown();
    // Size and side of the cell drop-down for the table's screen position
    // inside the monitor area; outputs start as given.
    void ComputeCellDropdownSize (juce::Rectangle<int> monitor, juce::Point<int> tableScreen, int& width,
                                  int& height, bool& leftAligned, bool& below) const;

    virtual void OnCellMenuItemChosen (int itemId);
    virtual void FillCellMenu (juce::Array<CellMenuEntry>& entries, int row, int columnId) {}
    virtual void FillCellDropdown (juce::Array<NamedUuidEntry>& entries, int row, int columnId) {}

    void resized() override;
    void focusLost (juce::Component::FocusChangeType) override;
    void actionListenerCallback (const juce::String&) override;
    void OnDropdownItemChosen (int row, juce::Uuid id, juce::String text) override;
    void OnDropdownFocusLost (juce::Component::FocusChangeType) override {}
    void OnDropdownMouseDownOutside (const juce::MouseEvent&) override;

    CIxoListviewModel model;
    juce::Array<Listener*> listeners;
    bool stretchColumns = false;
    struct ColumnKindEntry { int columnId; int kind; };
    juce::Array<ColumnKindEntry> columnKinds;
    std::unique_ptr<CPopupMenu> cellMenu;
    std::unique_ptr<CFancyDropdown> cellDropdown;
    std::unique_ptr<CFancyDropdownContainer> dropdownContainer;
    juce::Rectangle<int> cellArea;
    juce::Array<CellMenuEntry> menuEntries;
    juce::Array<NamedUuidEntry> dropdownEntries;
    int activeRow = -1, activeColumn = -1;
    int lastMenuItemId = -1;
    std::unique_ptr<CFancyDropdownSearchControl> searchControl;
    int iconWidth = 64, iconHeight = 64, textWidth = 128;
    int maxRows = 5, maxColumns = 5, minRows = 3, minColumns = 3;
    bool closing = false;
    bool dropdownShown = false;
    bool showSearch = false;

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (CIxoTableListBox)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CIxoTableListBox)
};
