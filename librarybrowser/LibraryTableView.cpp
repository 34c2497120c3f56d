/*
 * Shows the products of one category as a table. LibraryTable looks after the header: it restores
 * and saves the column layout in the settings tree of the panel's tab and passes a clicked heading
 * on as a sort type. LibraryTableView is the model and holds no rows; it asks the panel for each
 * product by category key and row number. The action column holds small components with their own
 * copy of the product, so a change has to go back through the panel and the table has to be
 * refreshed to show it.
 */
#include "librarybrowser/LibraryTableView.h"

#include "librarybrowser/LibraryIconView.h"
#include "librarybrowser/LibrarySearchHeader.h"
#include "librarybrowser/OmbLibrary.h"
#include "web/OmbrixWeb.h"

namespace
{
struct TColumn
{
    int id;
    const char* name;
    int width;
};

// The ids are shared with LibraryColumns and with the sort table of LibrarySearchHeader. The names
// are also the keys of the saved layout, so a renamed heading no longer finds its stored place and
// width.
const TColumn tableColumns[] = { { 1, "Name", 130 }, { 2, "Category", 60 }, { 3, "Type", 60 }, { 4, "Manufacturer", 90 },
                                 { 5, "Rating", 40 }, { 6, "Tags", 60 }, { 7, "Date", 60 }, { 8, "Action", 80 } };

// The path is checked to be absolute first because juce::File does not accept relative ones. A
// folder at that path does not count as a file.
bool TableFileExists (const CatalogProduct& product)
{
    return product.filePath.isNotEmpty() && juce::File::isAbsolutePath (product.filePath)
           && juce::File (product.filePath).existsAsFile();
}

juce::String DateText (juce::Time acquired)
{
    // A time the system cannot turn into local fields reads as all zeros.
    const auto ms = acquired.toMilliseconds();
    std::tm fields {};
    // Whole seconds are enough for a date; 1500 ms becomes 1.
    const std::time_t seconds = (std::time_t) (ms / 1000);
    if (localtime_r (&seconds, &fields) == nullptr)
        fields = std::tm {};
    char text[64] = {};
    // The form of the date follows the C locale in force, so this text is for display and not for
    // sorting.
    std::strftime (text, sizeof (text), "%x", &fields);
    return text;
}
}

namespace LibraryColumns
{
juce::String NameOf (int columnId)
{
    for (auto& column : tableColumns)
        if (column.id == columnId)
            return column.name;
    return {};
}

// Product types without a label of their own are shown as they are. A rating of 0 reads "-" and
// 3.5 reads "3.5". The action column falls to the default, which leaves its cell without text
// behind the button.
juce::String CellText (const CatalogProduct& product, int columnId)
{
    switch (columnId)
    {
        case name: return product.name;
        case category: return product.category;
        case type:
            if (product.productType == "modules") return "Module";
            if (product.productType == "presets") return "Presets";
            if (product.productType == "bundles") return "Bundle";
            return product.productType;
        case manufacturer: return product.manufacturer;
        case rating: return product.ratings == 0.0f ? juce::String ("-") : juce::String (product.ratings, 1);
        case tags: return product.metaTags;
        case date: return DateText (product.acquiredDate);
        default: return {};
    }
}
}

// ---- LibraryTable

LibraryTable::LibraryTable (OmbLibrary* owner)
    : juce::TableListBox ({}, nullptr), panel (owner)
{
    auto& header = getHeader();
    header.setColour (juce::TableHeaderComponent::backgroundColourId, juce::Colours::black);
    header.setColour (juce::TableHeaderComponent::outlineColourId, juce::Colours::black);
    // Without the host look and feel the headings would be drawn black on black.
    header.setColour (juce::TableHeaderComponent::textColourId, juce::Colour (0xffd3d3d3));
    setColour (juce::ListBox::backgroundColourId, juce::Colour (0xff272727));
    setHeaderHeight (20);
    setMultipleSelectionEnabled (true);
    // The minimum width is 30 and -1 means no maximum.
    for (auto& column : tableColumns)
        header.addColumn (column.name, column.id, column.width, 30, -1, juce::TableHeaderComponent::defaultFlags);

    const int tab = panel != nullptr ? panel->GetTab() : LibraryCategories::modulesTab;
    // Hidden and removed differ: the user can bring the hidden date and tags back from the
    // header's menu, but a removed column is gone for the life of this table.
    if (tab == LibraryCategories::modulesTab)
    {
        header.setColumnVisible (LibraryColumns::date, false);
        header.setColumnVisible (LibraryColumns::tags, false);
        header.removeColumn (LibraryColumns::rating);
        header.removeColumn (LibraryColumns::type);
    }
    else
        for (auto id : { LibraryColumns::manufacturer, LibraryColumns::rating, LibraryColumns::type, LibraryColumns::tags })
            header.removeColumn (id);

    // A column that the panel already filters by is left out as well.
    const int filter = panel != nullptr ? panel->GetFilterType() : 0;
    if (filter == LibraryCategories::filterManufacturer)
        header.removeColumn (LibraryColumns::manufacturer);
    if (filter == LibraryCategories::filterCategory)
        header.removeColumn (LibraryColumns::category);

    // This comes after the removals, since ApplyLayout skips columns the header lacks; the other
    // way round, time would be spent placing columns that then vanish. Without a stored "tv" child
    // the tree has no children and the defaults stay.
    ApplyLayout (OmbLibrary::GetSettingsTree (tab).getChildWithName ("tv"));

    if (panel != nullptr)
    {
        // The panel's sort type may belong to a column this table lacks. Type 12, for example,
        // means the manufacturer, which the cabinets tab does not have, and then no arrow is
        // shown.
        bool forwards = true;
        const int column = LibrarySearchHeader::ColumnForSortType (panel->GetSortType(), forwards);
        if (column != 0 && header.getIndexOfColumnId (column, false) >= 0)
            header.setSortColumnId (column, forwards);
    }
}

// Entries are matched by heading and taken in their saved order. Missing properties fall back to
// visible and the default width, and a width of 0 or less is ignored.
void LibraryTable::ApplyLayout (const juce::ValueTree& layout)
{
    auto& header = getHeader();
    for (int i = 0; i < layout.getNumChildren(); ++i)
    {
        const auto entry = layout.getChild (i);
        const auto name = entry["name"].toString();
        for (auto& column : tableColumns)
        {
            if (name != column.name || header.getIndexOfColumnId (column.id, false) < 0)
                continue;
            header.moveColumn (column.id, i);
            header.setColumnVisible (column.id, (bool) entry.getProperty ("visible", true));
            const int width = entry.getProperty ("width", column.width);
            if (width > 0)
                header.setColumnWidth (column.id, width);
        }
    }
}

// Only the "tv" child is replaced, so the tab's other settings stay as they are. Hidden columns
// are counted too, which keeps their place and width. The "col0", "col1" names only number the
// entries; reading relies on the order of the children and their "name" property.
void LibraryTable::SaveLayout()
{
    if (panel == nullptr)
        return;
    auto tree = OmbLibrary::GetSettingsTree (panel->GetTab());
    if (! tree.isValid())
        return;
    tree.removeChild (tree.getChildWithName ("tv"), nullptr);
    juce::ValueTree layout ("tv");
    auto& header = getHeader();
    for (int i = 0; i < header.getNumColumns (false); ++i)
    {
        const int id = header.getColumnIdOfIndex (i, false);
        juce::ValueTree column ("col" + juce::String (i));
        column.setProperty ("name", header.getColumnName (id), nullptr);
        column.setProperty ("visible", header.isColumnVisible (id), nullptr);
        column.setProperty ("width", header.getColumnWidth (id), nullptr);
        layout.appendChild (column, nullptr);
    }
    tree.appendChild (layout, nullptr);
    OmbLibrary::SetSettingsTree (panel->GetTab(), tree);
}

// The key belongs to the model, so a table without one gives an empty key.
juce::String LibraryTable::GetCategoryKey() const
{
    if (auto* tableModel = dynamic_cast<LibraryTableView*> (getModel()))
        return tableModel->GetCategoryKey();
    return {};
}

// The flag works once: it swallows a single notification and clears itself. While a sort
// notification is still to be skipped nothing is saved, but that flag is left for
// tableSortOrderChanged to clear.
void LibraryTable::tableColumnsChanged (juce::TableHeaderComponent*)
{
    if (bSkipNextColumnsNotification)
    {
        bSkipNextColumnsNotification = false;
        return;
    }
    if (! bSkipNextSortNotification)
        SaveLayout();
}

void LibraryTable::tableSortOrderChanged (juce::TableHeaderComponent*)
{
    if (bSkipNextSortNotification)
    {
        bSkipNextSortNotification = false;
        return;
    }
    // A pending columns skip also holds back the sort, and its flag stays set for
    // tableColumnsChanged.
    if (bSkipNextColumnsNotification)
        return;
    SaveLayout();
    auto& header = getHeader();
    const int column = header.getSortColumnId();
    // Clicking the date heading so that it sorts forwards gives type 10. With no sort column, or
    // with the action column, the result is 16 and the panel keeps its sorting.
    const int sortType = column == 0 || column == LibraryColumns::action
                             ? 16
                             : LibrarySearchHeader::SortTypeForColumn (column, header.isSortedForwards());
    if (sortType != 16 && panel != nullptr)
        panel->SetSortType (sortType, true);
}

// Only the first of the dragged rows supplies the picture. Its right edge is put at the pointer:
// with the mouse at 200 and a picture 50 wide, x is 150. Without a product or a valid picture the
// framework's own snapshot of the rows is used.
juce::ScaledImage LibraryTable::createSnapshotOfRows (const juce::SparseSet<int>& rows, int& x, int& y)
{
    CatalogProduct product;
    if (panel != nullptr && ! rows.isEmpty() && panel->GetItem (GetCategoryKey(), rows[0], product))
    {
        const auto picture = BigLibView::DragImageFor (*panel, product);
        if (picture.isValid())
        {
            const auto mouse = getMouseXYRelative();
            x = mouse.x - picture.getWidth();
            y = mouse.y;
            return juce::ScaledImage (picture, 1.0);
        }
    }
    return juce::TableListBox::createSnapshotOfRows (rows, x, y);
}

// ---- LibraryTableView

LibraryTableView::LibraryTableView (OmbLibrary* owner, const juce::String& key)
    : panel (owner), categoryKey (key)
{
}

// Null detaches the model from its table. The check of the table's model avoids a needless refresh
// when the two are already joined.
void LibraryTableView::SetTable (LibraryTable* newTable)
{
    table = newTable;
    if (table != nullptr && table->getModel() != this)
    {
        table->setModel (this);
        table->updateContent();
    }
}

bool LibraryTableView::GetItem (int row, CatalogProduct& product) const
{
    return panel != nullptr && panel->GetItem (categoryKey, row, product);
}

// Takes the first row with this id. The two false arguments let the table scroll to the row and
// keep the rows already selected.
bool LibraryTableView::SelectProduct (const juce::String& productID)
{
    if (table == nullptr)
        return false;
    for (int row = 0; row < getNumRows(); ++row)
    {
        CatalogProduct product;
        if (GetItem (row, product) && product.productID == productID)
        {
            table->selectRow (row, false, false);
            return true;
        }
    }
    return false;
}

int LibraryTableView::getNumRows()
{
    return panel != nullptr ? panel->GetNumItems (categoryKey) : 0;
}

// Selection is drawn as an outline, so the striping stays visible below it. The jmax calls keep a
// very small row from giving a negative size.
void LibraryTableView::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
{
    g.fillAll (juce::Colour (row % 2 == 0 ? 0xff3f3f3f : 0xff272727));
    if (selected)
    {
        g.setColour (juce::Colours::white);
        g.drawRect (1, 1, juce::jmax (0, width - 2), juce::jmax (0, height - 2), 1);
    }
}

// The row is looked up again for each cell, and one that no longer has a product is left blank.
void LibraryTableView::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    CatalogProduct product;
    if (! GetItem (row, product))
        return;
    const auto text = LibraryColumns::CellText (product, columnId);
    g.setColour (juce::Colours::white);
    g.drawText (text, 1, 0, width - 2, height, juce::Justification::centredLeft, true);
    if (columnId == LibraryColumns::name && product.isNewProduct)
    {
        g.setColour (juce::Colour (0xfffee600));
        // The marker follows the text: a name 60 px wide puts it at 65. It is filled for a new
        // product with a file path and an outline for one without.
        const juce::Rectangle<float> marker ((float) (g.getCurrentFont().getStringWidth (product.name) + 5), 2.0f, 7.0f, 7.0f);
        if (product.filePath.isNotEmpty())
            g.fillEllipse (marker);
        else
            g.drawEllipse (marker, 1.0f);
    }
}

// The table hands over its existing component and owns whatever is returned, so the old one must
// be deleted when it is replaced. A fresh one is made each time because it copies the product when
// it is built and has no way to take a new one.
juce::Component* LibraryTableView::refreshComponentForCell (int row, int columnId, bool, juce::Component* existing)
{
    if (columnId != LibraryColumns::action)
        return existing;
    CatalogProduct product;
    if (! GetItem (row, product))
        return existing;
    delete existing;
    return new TableActionButtonComponent (panel, product, table);
}

void LibraryTableView::cellClicked (int row, int, const juce::MouseEvent& e)
{
    if (panel == nullptr)
        return;
    // Each category has its own table, so the others are deselected before the click is handled;
    // otherwise rows of several tables could look selected together.
    panel->DeselectTableViewsExcept (table);
    CatalogProduct product;
    if (! GetItem (row, product))
        return;
    panel->ItemClicked (product, e, table, false);
}

void LibraryTableView::cellDoubleClicked (int row, int, const juce::MouseEvent&)
{
    CatalogProduct product;
    if (panel == nullptr || ! GetItem (row, product))
        return;
    // The panel calls below may destroy the table, so it is reached through a pointer that turns
    // null by itself.
    const juce::Component::SafePointer<LibraryTable> view (table);
    if (panel->DoAction (product) && product.isNewProduct && product.filePath.isNotEmpty())
    {
        // The mark of a new product is cleared only when the action succeeded and there is a file
        // path. The panel has to be told, since this is a local copy.
        product.isNewProduct = false;
        panel->UpdateProductItem (product, false);
        if (view != nullptr)
            view->updateContent();
    }
}

// The first row speaks for the whole selection, in step with the picture from
// createSnapshotOfRows.
juce::var LibraryTableView::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    CatalogProduct product;
    if (rows.isEmpty() || ! GetItem (rows[0], product))
        return juce::String();
    return BigLibModel::DragDescriptionFor (product);
}

// ---- TableActionButtonComponent

TableActionButtonComponent::TableActionButtonComponent (OmbLibrary* owner, const CatalogProduct& shown, LibraryTable* ownerTable)
    : panel (owner), table (ownerTable), product (shown)
{
    actionButton.setButtonText ("Add");
    actionButton.getProperties().set ("style", "round");
    actionButton.getProperties().set ("curveSize", 5.0);
    actionButton.setBounds (1, 2, 50, 18);
    actionButton.addListener (this);
    addAndMakeVisible (actionButton);
    // On the modules tab a product without its file has a disabled button, and only then does the
    // component listen for the download. On other tabs the button stays enabled and there is no
    // star.
    if (panel != nullptr && panel->GetTab() == LibraryCategories::modulesTab)
    {
        const bool hasFile = TableFileExists (product);
        actionButton.setEnabled (hasFile);
        if (! hasFile)
        {
            OmbrixWeb::GetInstance()->addActionListener (this);
            bListening = true;
        }
        favouriteButton = LibraryViewImages::MakeFavouriteButton (product.bIsFavorite);
        favouriteButton->addListener (this);
        addAndMakeVisible (*favouriteButton);
        // The star lands at x 58, 8 px right of the 50 px button.
        favouriteButton->setTopLeftPosition (actionButton.getWidth() + 8, 2);
    }
}

TableActionButtonComponent::~TableActionButtonComponent()
{
    actionButton.removeListener (this);
    if (favouriteButton != nullptr)
        favouriteButton->removeListener (this);
    // The flag is already false if the download was reported earlier, so the listener is removed
    // once only.
    if (bListening)
        OmbrixWeb::GetInstance()->removeActionListener (this);
    favouriteButton.reset();
}

void TableActionButtonComponent::buttonClicked (juce::Button* button)
{
    if (panel == nullptr)
        return;
    if (button == &actionButton)
    {
        if (product.productType == "modules")
        {
            // A module is added straight away, without the handling of the new mark below. Both
            // branches pass a copy, so the product held here keeps its values whatever the panel
            // does with it.
            auto copy = product;
            panel->AddItem (copy, true);
            return;
        }
        auto copy = product;
        const juce::Component::SafePointer<LibraryTable> view (table);
        if (panel->DoAction (copy) && product.isNewProduct && product.filePath.isNotEmpty())
        {
            product.isNewProduct = false;
            panel->UpdateProductItem (product, false);
            if (view != nullptr)
                view->updateContent();
        }
    }
    else if (button == favouriteButton.get())
    {
        // The star flips its own copy and then sets that state for the panel's whole selection,
        // not just for this row.
        product.bIsFavorite = ! product.bIsFavorite;
        panel->SetFavoriteForSelection (product.bIsFavorite);
    }
}

// The message carries the product id after its prefix: "downloaded_file_abc" is meant for the
// product with id "abc", and all others ignore it.
void TableActionButtonComponent::actionListenerCallback (const juce::String& message)
{
    if (! message.contains ("downloaded_file_") || message.replace ("downloaded_file_", "").trim() != product.productID)
        return;
    // One report is enough, so listening ends here, and the cleared flag tells the destructor so.
    // The tab is checked again because it may have changed while the download ran.
    OmbrixWeb::GetInstance()->removeActionListener (this);
    bListening = false;
    if (panel != nullptr && panel->GetTab() == LibraryCategories::modulesTab)
        actionButton.setEnabled (true);
}
