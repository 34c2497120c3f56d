#pragma once

#include "web/catalog/CatalogProduct.h"

class OmbLibrary;
class LibraryTableView;

// The columns of the library table.
namespace LibraryColumns
{
enum Ids
{
    name = 1,
    category,
    type,
    manufacturer,
    rating,
    tags,
    date,
    action
};

// The column's name ("Name" ... "Action"); empty for another id.
juce::String NameOf (int columnId);
// The text a cell of the column shows for the product (none for Action).
juce::String CellText (const CatalogProduct& product, int columnId);
}

// One category's table: sortable, movable, resizable and hideable columns
// whose layout is kept per tab in the host settings ("tv" of the tab's
// library-preferences tree), and a heading click that asks the panel for a
// sort. Message thread.
class LibraryTable : public juce::TableListBox
{
public:
    explicit LibraryTable (OmbLibrary* panel);

    juce::String GetCategoryKey() const;
    OmbLibrary* GetPanel() const noexcept { return panel; }

    void tableColumnsChanged (juce::TableHeaderComponent* header) override;
    void tableSortOrderChanged (juce::TableHeaderComponent* header) override;
    juce::ScaledImage createSnapshotOfRows (const juce::SparseSet<int>& rows, int& x, int& y) override;

private:
    void SaveLayout();
    void ApplyLayout (const juce::ValueTree& layout);

    bool bSkipNextSortNotification = true;
    bool bSkipNextColumnsNotification = true;
    OmbLibrary* panel = nullptr;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LibraryTable)
};

// The model of one category's table.
class LibraryTableView : public juce::TableListBoxModel
{
public:
    LibraryTableView (OmbLibrary* panel, const juce::String& categoryKey);

    // Keeps the table and makes this its model.
    void SetTable (LibraryTable* table);
    bool SelectProduct (const juce::String& productID);
    const juce::String& GetCategoryKey() const noexcept { return categoryKey; }

    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool selected) override;
    juce::Component* refreshComponentForCell (int row, int columnId, bool selected, juce::Component* existing) override;
    void cellClicked (int row, int columnId, const juce::MouseEvent& e) override;
    void cellDoubleClicked (int row, int columnId, const juce::MouseEvent& e) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;

private:
    bool GetItem (int row, CatalogProduct& product) const;

    OmbLibrary* panel = nullptr;
    LibraryTable* table = nullptr;
    juce::String categoryKey;

    JUCE_DECLARE_WEAK_REFERENCEABLE (LibraryTableView)
};

// The last cell of a row: the "Add" button and, in the modules tab, the
// favourite star.
class TableActionButtonComponent : public juce::Component,
                                   public juce::Button::Listener,
                                   public juce::ActionListener,
                                   public juce::ActionBroadcaster
{
public:
    TableActionButtonComponent (OmbLibrary* panel, const CatalogProduct& product, LibraryTable* table);
    ~TableActionButtonComponent() override;

    void buttonClicked (juce::Button* button) override;
    void actionListenerCallback (const juce::String& message) override;

    juce::TextButton& GetActionButton() noexcept { return actionButton; }
    juce::DrawableButton* GetFavouriteButton() const noexcept { return favouriteButton.get(); }
    const CatalogProduct& GetProduct() const noexcept { return product; }

private:
    juce::TextButton actionButton;
    std::unique_ptr<juce::DrawableButton> favouriteButton;
    OmbLibrary* panel = nullptr;
    LibraryTable* table = nullptr;
    CatalogProduct product;
    bool bListening = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TableActionButtonComponent)
};
