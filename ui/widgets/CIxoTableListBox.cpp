/*
 * Draws and edits a table whose rows and cells live in an embedded model, and opens a menu or a
 * drop-down over a clicked cell. A click goes from the model's cellClicked to the table, which
 * asks a subclass for entries, records the active row and column, and shows the pop-up. The choice
 * comes back later through a callback and is written to that recorded cell. The drop-down list and
 * its search strip are reused between openings, while their container window is made anew each
 * time. All of them share cellArea, the entry arrays and the dropdownShown flag.
 */
#include "ui/widgets/CIxoTableListBox.h"
#include "ui/widgets/DropdownPlacement.h"
#include "ui/lookandfeel/CTrellaneLookAndFeel.h"
#include "ui/lookandfeel/DesignerColours.h"
#include "ui/helpers/ListenerCalls.h"

CIxoListviewModel::CIxoListviewModel (CIxoTableListBox& ownerIn)
    : owner (ownerIn)
{
    // Looked up once, while the table is still being constructed and has no parent, so the
    // look-and-feel found is the application's default at that moment. If it is of another class
    // the pointer stays null, and paintCell then draws nothing.
    designerLookAndFeel = dynamic_cast<CTrellaneLookAndFeel*> (&ownerIn.getLookAndFeel());
}

int CIxoListviewModel::AddRow (const juce::Uuid& id)
{
    auto* row = rows.add (new CIxoListviewRow());
    row->id = id;
    return rows.size() - 1;
}

// A row index out of range gives the null id, since OwnedArray returns a null pointer for it. The
// other lookups here rely on the same behaviour instead of checking bounds.
juce::Uuid CIxoListviewModel::GetRowId (int row) const
{
    if (auto* r = rows[row])
        return r->id;
    return juce::Uuid::null();
}

// Removes the row and, if it was the selected one, passes selectedRowId to the row that moves up
// into its place. With rows A, B, C and B selected, removing index 1 selects C; removing C as the
// last row leaves the null id. Only the stored id changes, not the list box's own selection.
void CIxoListviewModel::RemoveRow (int row)
{
    auto* r = rows[row];
    if (r == nullptr)
        return;
    // Compared before the removal, because remove() deletes the row object that r points to.
    const bool wasSelected = r->id == selectedRowId;
    rows.remove (row);
    if (wasSelected)
    {
        selectedRowId = juce::Uuid::null();
        if (auto* next = rows[row])
            selectedRowId = next->id;
    }
}

// Ids are not checked for duplicates when rows are added, so only the first match goes. The loop
// has to end there, as the indices after it have shifted.
void CIxoListviewModel::RemoveRowById (const juce::Uuid& id)
{
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i]->id == id)
        {
            RemoveRow (i);
            return;
        }
}

void CIxoListviewModel::ClearRows()
{
    rows.clear();
    selectedRowId = juce::Uuid::null();
}

CIxoListviewCell* CIxoListviewModel::GetCell (int row, int columnId) const
{
    if (auto* r = rows[row])
        for (auto* c : r->cells)
            if (c->columnId == columnId)
                return c;
    return nullptr;
}

// Cells come into being on the first write, so a row holds only the columns that were set. Returns
// null only when the row does not exist.
CIxoListviewCell* CIxoListviewModel::GetOrCreateCell (int row, int columnId)
{
    auto* r = rows[row];
    if (r == nullptr)
        return nullptr;
    if (auto* c = GetCell (row, columnId))
        return c;
    auto* c = r->cells.add (new CIxoListviewCell());
    c->columnId = columnId;
    return c;
}

juce::String CIxoListviewModel::GetCellText (int row, int columnId) const
{
    if (auto* c = GetCell (row, columnId))
        return c->text;
    return {};
}

void CIxoListviewModel::SetCellText (int row, int columnId, const juce::String& text)
{
    if (auto* c = GetOrCreateCell (row, columnId))
        c->text = text;
}

void CIxoListviewModel::SetCellTextAndId (int row, int columnId, const juce::String& text, const juce::Uuid& id)
{
    if (auto* c = GetOrCreateCell (row, columnId))
    {
        c->text = text;
        c->id = id;
    }
}

// The image belongs to the cell of column id 1. Two copies are kept: paintCell replaces image with
// a scaled version and always scales from originalImage. They are deep copies because juce::Image
// objects otherwise share their pixels with the caller's.
void CIxoListviewModel::SetRowImage (int row, const juce::Image& image)
{
    if (auto* c = GetOrCreateCell (row, 1))
    {
        c->image = image.createCopy();
        c->originalImage = image.createCopy();
    }
}

juce::Uuid CIxoListviewModel::GetChoiceId (int row) const
{
    if (auto* c = GetCell (row, 3))
        return c->id;
    return juce::Uuid::null();
}

// Works on column id 3 and, unlike the text setters, creates no cell: the id is dropped if that
// cell has not been written yet.
void CIxoListviewModel::SetChoiceId (int row, const juce::Uuid& id)
{
    if (auto* c = GetCell (row, 3))
        c->id = id;
}

// A column id that was not registered through AddColumn counts as kind 0, a text column.
int CIxoListviewModel::GetColumnKind (int columnId) const
{
    for (auto& k : owner.columnKinds)
        if (k.columnId == columnId)
            return k.kind;
    return 0;
}

// Gives the position in the order of the AddColumn calls, not the place on screen, or -1 for an
// unknown id. paintCell uses it to find the first and last column.
int CIxoListviewModel::GetColumnIndex (int columnId) const
{
    for (int i = 0; i < owner.columnKinds.size(); ++i)
        if (owner.columnKinds.getReference (i).columnId == columnId)
            return i;
    return -1;
}

// Hidden columns are counted too, which keeps the number in step with columnKinds.
int CIxoListviewModel::GetColumnCount() const
{
    return owner.getHeader().getNumColumns (false);
}

void CIxoListviewModel::paintRowBackground (juce::Graphics& g, int row, int, int, bool selected)
{
    if (selected)
        g.fillAll (DesignerColours::Find (owner, CIxoTableListBox::selectionColourId));
    else
        g.fillAll (DesignerColours::Find (owner, (row % 2) == 0 ? CIxoTableListBox::rowBackgroundColourId
                                                                : CIxoTableListBox::alternateRowBackgroundColourId));
}

void CIxoListviewModel::paintCell (juce::Graphics& g, int row, int columnId, int w, int h, bool selected)
{
    if (rows[row] == nullptr || designerLookAndFeel == nullptr)
        return;

    // Menu, drop-down and image cells of a selected row get the normal row colour back and show
    // the selection as a one-pixel frame. Each draws its top and bottom line; the left side is
    // drawn only in the first column and the right side only in the last, so neighbouring cells
    // join into one frame.
    const int kind = GetColumnKind (columnId);
    if (kind >= 1 && kind <= 3 && selected)
    {
        g.setColour (DesignerColours::Find (owner, (row % 2) == 0 ? CIxoTableListBox::rowBackgroundColourId
                                                                  : CIxoTableListBox::alternateRowBackgroundColourId));
        g.fillRect (0, 0, w, h);
        g.setColour (DesignerColours::Find (owner, CIxoTableListBox::selectionColourId));
        if (w > 0)
            g.fillRect (0, 0, w, 1);
        g.drawHorizontalLine (h - 1, 0.0f, (float) w);
        if (GetColumnIndex (columnId) == 0 && h - 1 > 0)
            g.fillRect (0, 0, 1, h - 1);
        if (GetColumnIndex (columnId) == GetColumnCount() - 1)
            g.drawVerticalLine (w - 1, 0.0f, (float) (h - 1));
    }

    int textWidth = w;
    if (kind == 1 || kind == 2)
    {
        // The arrow takes the right end of the cell and the text gets what is left. With a cell
        // 100 wide and an arrow width of 20, the arrow spans 85 to 99 and textWidth is 85, which
        // the margins of 8 reduce to 69.
        const int aw = designerLookAndFeel->comboArrowWidth, ah = designerLookAndFeel->comboArrowHeight;
        juce::Rectangle<int> arrow (w - aw + 5, juce::jmax (0, (h - 2) / 2 - ah / 2) + 1, aw - 6, juce::jmin (h - 2, ah));
        designerLookAndFeel->DrawComboArrow (g, 0, arrow);
        textWidth = w - aw + 5;
    }
    else if (kind == 3)
    {
        auto* cell = GetCell (row, columnId);
        if (cell != nullptr && cell->originalImage.isValid())
        {
            // The copy is scaled again only when it exceeds the cell less 4 pixels, so ordinary
            // repaints resample nothing. A 200 by 100 original in a cell 100 wide and 24 high
            // becomes 40 by 20 and is drawn at 30, 2. If the cell were 34 wide, the second test
            // would scale the original to 30 by 15.
            auto& original = cell->originalImage;
            if (cell->image.getHeight() > h - 4 && h - 4 > 0)
                cell->image = original.rescaled ((int) ((double) original.getWidth() * (h - 4) / original.getHeight()),
                                                 h - 4, juce::Graphics::mediumResamplingQuality);
            if (cell->image.getWidth() > w - 4 && w - 4 > 0)
                cell->image = original.rescaled (w - 4, (int) ((double) original.getHeight() * (w - 4) / original.getWidth()),
                                                 juce::Graphics::mediumResamplingQuality);
            if (cell->image.isNull())
                return;
            g.drawImageAt (cell->image, juce::jmax (2, (w - cell->image.getWidth()) / 2),
                           juce::jmax (2, (h - cell->image.getHeight()) / 2));
        }
    }

    if (auto* cell = GetCell (row, columnId))
    {
        // The selected text colour is meant for the solid selection fill, which only kind 0 cells
        // keep; the others stand on the normal row colour.
        g.setColour (DesignerColours::Find (owner, (selected && kind == 0) ? CIxoTableListBox::selectedCellTextColourId
                                                                           : CIxoTableListBox::cellTextColourId));
        g.drawText (cell->text, textMargin, 0, textWidth - 2 * textMargin, h, juce::Justification::centredLeft, true);
    }
}

void CIxoListviewModel::cellClicked (int row, int columnId, const juce::MouseEvent& e)
{
    // A press with the right button held as well is ignored. Clicks on text and image columns open
    // nothing.
    if (! e.mods.isLeftButtonDown() || e.mods.isRightButtonDown())
        return;
    const int kind = GetColumnKind (columnId);
    if (kind == CIxoTableListBox::MenuColumn)
        owner.ShowCellMenu (row, columnId);
    else if (kind == CIxoTableListBox::DropdownColumn)
        owner.ShowCellDropdown (row, columnId);
}

void CIxoListviewModel::selectedRowsChanged (int lastRowSelected)
{
    // The id is stored instead of the index, so it still names the same row after rows above it
    // are removed. With nothing selected JUCE passes -1, which yields the null id.
    selectedRowId = GetRowId (lastRowSelected);
}

//==============================================================================
CIxoTableListBox::CIxoTableListBox()
    : juce::TableListBox ({}, nullptr), model (*this)
{
    // Set here and not through the base constructor, because the model member does not exist until
    // the base class has been built.
    setModel (&model);
    setColour (juce::ListBox::outlineColourId, juce::Colour (0xff808080));
    setOutlineThickness (1);
    getHeader().setStretchToFitActive (false);
    getHeader().setSortColumnId (1, true);
    // The header's own menu would let the user hide columns.
    getHeader().setPopupMenuActive (false);
    setClickingTogglesRowSelection (false);
}

CIxoTableListBox::~CIxoTableListBox()
{
    // The model is a member and dies before the TableListBox base, so the list is emptied and
    // refreshed while the model can still answer. An open drop-down is closed before its parts are
    // released, since closing uses both the container and the list.
    model.ClearRows();
    updateContent();
    if (dropdownShown)
        CloseCellDropdown();
    searchControl.reset();
    dropdownEntries.clear();
    menuEntries.clear();
    dropdownContainer.reset();
    cellDropdown.reset();
    cellMenu.reset();
}

void CIxoTableListBox::AddColumn (const juce::String& name, int columnId, int width, int minimumWidth, int kind)
{
    getHeader().addColumn (name, columnId, width, minimumWidth, -1,
                           juce::TableHeaderComponent::visible | juce::TableHeaderComponent::resizable);
    // Must go along with each header column: painting and clicks find the kind here, and a column
    // added to the header alone would act as plain text.
    columnKinds.add ({ columnId, kind });
}

int CIxoTableListBox::AddRow (const juce::Uuid& id)
{
    // Rows should be added through the table, not the model directly: the list box learns of the
    // new row count only from updateContent.
    auto row = model.AddRow (id);
    updateContent();
    FitColumnsToWidth();
    return row;
}

void CIxoTableListBox::SetRowImage (int row, const juce::Image& image)
{
    model.SetRowImage (row, image);
    repaint();
}

void CIxoTableListBox::FitColumnsToWidth()
{
    // resizeAllColumnsToFit has an effect only while stretching is active, so the mode is switched
    // on for the call and then set to stretchColumns. A table 302 wide with an outline of 1 gives
    // the columns 300 pixels in total.
    auto& header = getHeader();
    header.setStretchToFitActive (true);
    if (header.getWidth() > 0)
        header.resizeAllColumnsToFit (getWidth() - 2 * getOutlineThickness());
    header.setStretchToFitActive (stretchColumns);
    getHorizontalScrollBar().setAutoHide (true);
}

void CIxoTableListBox::resized()
{
    juce::TableListBox::resized();
    FitColumnsToWidth();
}

void CIxoTableListBox::ShowCellMenu (int row, int columnId)
{
    // Entries come from the subclass override; with none, no menu opens and the active cell stays
    // as it was.
    menuEntries.clear();
    FillCellMenu (menuEntries, row, columnId);
    if (menuEntries.isEmpty())
        return;

    cellArea = getCellPosition (columnId, row, true);
    cellMenu = std::make_unique<CPopupMenu>();
    activeRow = row;
    activeColumn = columnId;

    // If several entries are ticked, the last one is the item the menu must keep visible.
    int tickedId = 0;
    bool anyTicked = false;
    for (auto& e : menuEntries)
    {
        cellMenu->addItem (e.itemId, e.text, e.enabled, e.ticked);
        if (e.ticked)
        {
            tickedId = e.itemId;
            anyTicked = true;
        }
    }

    cellMenu->setLookAndFeel (&getLookAndFeel());
    // The menu opens at the mouse's height but stands over the cell's column,
    // left edges together: opened at the mouse itself, a column-wide menu
    // reached past the cell, and out of the table for its last column.
    const auto cellOnScreen = localAreaToGlobal (cellArea);
    const auto mouse = juce::Desktop::getMousePosition();
    // Keeps the height within the cell: for a cell from 200 to 224, a mouse at 212 gives 212 and
    // one at 230 gives 224.
    const int menuY = juce::jlimit (cellOnScreen.getY(), cellOnScreen.getBottom(), mouse.y);
    auto options = juce::PopupMenu::Options()
                       .withTargetScreenArea (juce::Rectangle<int> (cellOnScreen.getX(), menuY, 0, 0))
                       .withMinimumWidth (getHeader().getColumnWidth (columnId))
                       .withMinimumNumColumns (1)
                       .withMaximumNumColumns (1)
                       .withStandardItemHeight (getHeader().getHeight());
    if (anyTicked)
        options = options.withItemThatMustBeVisible (tickedId);

    // The answer arrives after this method has returned, when the table may already be deleted;
    // the weak reference then reads null and the result is dropped.
    juce::WeakReference<CIxoTableListBox> self (this);
    cellMenu->ShowAsync (options, [self] (int result)
    {
        if (auto* table = self.get())
            table->OnCellMenuItemChosen (result);
    });
}

// Writes the chosen entry's text to the cell recorded by ShowCellMenu. An id that matches no entry
// changes nothing. The listeners are not called here, unlike for a drop-down choice; a subclass
// can override this method to react.
void CIxoTableListBox::OnCellMenuItemChosen (int itemId)
{
    if (menuEntries.isEmpty())
        return;
    for (auto& e : menuEntries)
        if (e.itemId == itemId)
        {
            model.SetCellText (activeRow, activeColumn, e.text);
            repaint();
            lastMenuItemId = itemId;
            return;
        }
}

// Counts how many rows fit below and above the cell and how many columns fit to its right and
// left, then lets ChooseDropdownExtent settle count and side. It reads cellArea, the entries, the
// list's rows and the search strip's height, so these must be ready first.
void CIxoTableListBox::ComputeCellDropdownSize (juce::Rectangle<int> monitor, juce::Point<int> tableScreen, int& width,
                                                int& height, bool& leftAligned, bool& below) const
{
    const auto style = GetDefaultDropdownStyle();
    const int rowHeight = GetDropdownRowHeight (iconHeight);
    const int cw = juce::jmax (iconWidth, textWidth) + 2 * style.horizontalMargin;
    const int outline = cellDropdown != nullptr ? cellDropdown->GetOutlineThickness() : 1;
    const int b = juce::jmax (2, 2 * outline);
    const int sw = getLookAndFeel().getDefaultScrollbarWidth();
    // Both values are divisors below. On this return the caller's starting size and sides stay in
    // force.
    if (cw < 1 || rowHeight < 1)
        return;

    const int searchHeight = (showSearch && searchControl != nullptr) ? searchControl->getHeight() : 0;
    const int cellTop = tableScreen.y + cellArea.getY();
    // Borders, the search strip and a horizontal scroll bar are taken off before dividing. With
    // the monitor from 0 to 1080, the cell top at 500, header 24, b 2, sw 10, search 24 and rows
    // of 20, 26 rows fit below and 23 above.
    const int rowsBelow = (monitor.getBottom() - cellTop - getHeader().getHeight() - b - sw - searchHeight) / rowHeight;
    const int rowsAbove = ((cellTop - monitor.getY()) - searchHeight - b - sw) / rowHeight;
    const int cellLeft = tableScreen.x + cellArea.getX();
    const int colsRight = (monitor.getRight() - cellLeft - 2 * outline) / cw;
    const int colsLeft = ((cellLeft + cellArea.getWidth() - monitor.getX()) - 2 * outline) / cw;

    const int rowCount = cellDropdown != nullptr ? cellDropdown->model.getNumRows() : 0;
    const int rowsWanted = juce::jmax (1, juce::jmin (rowCount, maxRows));
    const auto rowExtent = ChooseDropdownExtent (rowsBelow, rowsAbove, rowsWanted, minRows);
    const int rows = rowExtent.count;
    below = rowExtent.onPreferredSide;
    height = rows * rowHeight + searchHeight + b + sw;

    const int entryCount = dropdownEntries.size();
    // Rounds up, so a partly filled last column counts. 20 entries in 5 rows want 4 columns; 30
    // want 6 and are held to maxColumns, 5 by default.
    const int columnsWanted = juce::jmin (maxColumns, (entryCount + rows - 1) / rows);
    const auto columnExtent = ChooseDropdownExtent (colsRight, colsLeft, columnsWanted, minColumns);
    const int columns = columnExtent.count;
    leftAligned = columnExtent.onPreferredSide;
    width = 2 * outline + cw * columns;
    // When everything fits no horizontal scroll bar is needed, so its height is given back. With 5
    // rows of 20, search 24, b 2 and sw 10, the height drops from 136 to 126 if 4 columns hold 20
    // entries, and stays 136 if 5 columns face 30.
    if (rows * columns >= entryCount)
        height -= sw;
}

void CIxoTableListBox::ShowCellDropdown (int row, int columnId)
{
    cellArea = getCellPosition (columnId, row, true);
    dropdownEntries.clear();
    FillCellDropdown (dropdownEntries, row, columnId);
    if (dropdownEntries.isEmpty())
        return;

    iconWidth = iconHeight = 16;
    textWidth = 0;
    auto font = CFancyDropdownModel::GetDefaultFont();
    for (auto& e : dropdownEntries)
    {
        if (e.icon != nullptr)
        {
            iconWidth = juce::jmax (iconWidth, e.icon->getWidth());
            iconHeight = juce::jmax (iconHeight, e.icon->getHeight());
        }
        // Rounded up so that a fractional text width does not cost the last pixel.
        textWidth = juce::jmax (textWidth, (int) std::ceil (font.getStringWidthFloat (e.name)));
    }

    auto current = GetCellText (row, columnId);
    if (cellDropdown == nullptr)
    {
        cellDropdown = std::make_unique<CFancyDropdown> (iconWidth, iconHeight, juce::jmin (textWidth, 200), false);
    }
    else
    {
        cellDropdown->SetItemSizes (iconWidth, iconHeight, juce::jmin (textWidth, 200));
        cellDropdown->ClearItems();
    }

    // The current choice is found by its displayed text, not by id. If several entries share the
    // name, the last one is selected; an empty cell selects nothing.
    juce::Uuid toSelect = juce::Uuid::null();
    for (auto& e : dropdownEntries)
    {
        if (e.icon == nullptr)
            continue;
        cellDropdown->AddItem (e.name, *e.icon, e.id);
        if (current.isNotEmpty() && current == e.name)
            toSelect = e.id;
    }

    cellDropdown->AddListener (this);
    // An empty filter lets all items count again, as the reused list may still be narrowed by an
    // earlier search. The row counts taken below depend on it.
    cellDropdown->model.ApplyFilter ({});
    cellDropdown->UpdateContent (true);

    // 14 entries open without a search strip, 15 with one. Entries without an icon count as well,
    // though they are not listed.
    showSearch = dropdownEntries.size() >= 15;
    cellDropdown->withSearch = showSearch;
    if (! toSelect.isNull())
        cellDropdown->SetSelectedId (toSelect);

    // Reached when no entry had an icon. The active cell has not been changed yet at this point.
    if (cellDropdown->model.getNumRows() == 0)
    {
        cellDropdown->RemoveListener (this);
        return;
    }

    if (dropdownContainer != nullptr && dropdownShown)
        CloseCellDropdown();
    dropdownContainer = std::make_unique<CFancyDropdownContainer> (this);
    dropdownContainer->addActionListener (this);
    cellDropdown->setVisible (true);
    dropdownContainer->addAndMakeVisible (cellDropdown.get());
    activeRow = row;
    activeColumn = columnId;

    if (showSearch)
    {
        if (searchControl == nullptr)
        {
            searchControl = std::make_unique<CFancyDropdownSearchControl>();
            searchControl->setSize (50, 24);
        }
        searchControl->searchText = {};
        // Passing false suppresses the change message, so clearing the field does not come back as
        // a search. The clear button is refreshed by hand for the same reason.
        searchControl->editor.setText ({}, false);
        searchControl->UpdateClearButton();
        searchControl->addActionListener (this);
        searchControl->setVisible (true);
        dropdownContainer->addAndMakeVisible (searchControl.get());
    }
    else if (searchControl != nullptr)
    {
        searchControl->setVisible (false);
    }

    int width = 500, height = 400;
    bool leftAligned = true, below = true;
    auto tableScreen = getScreenPosition();
    juce::Rectangle<int> monitor;
    if (auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (getScreenBounds()))
        monitor = display->userArea;
    ComputeCellDropdownSize (monitor, tableScreen, width, height, leftAligned, below);

    dropdownContainer->setSize (width, height);
    dropdownContainer->setVisible (true);
    dropdownContainer->setAlwaysOnTop (true);
    dropdownContainer->addToDesktop (getLookAndFeel().getMenuWindowFlags() | juce::ComponentPeer::windowIsTemporary);
    juce::Desktop::getInstance().addGlobalMouseListener (dropdownContainer.get());

    // Below, the window starts at the cell's bottom edge; above, it ends at the cell's top. For a
    // table at screen y 300, a cell at 100 with height 24 and a window of 126, that gives 424 or
    // 274. Sideways, either the left or the right edges line up.
    const int y = below ? cellArea.getY() + tableScreen.y + cellArea.getHeight() : cellArea.getY() + tableScreen.y - height;
    const int x = leftAligned ? cellArea.getX() + tableScreen.x : cellArea.getX() + cellArea.getWidth() + tableScreen.x - width;
    dropdownContainer->setTopLeftPosition (x, y);
    // The last argument keeps JUCE from deleting the container when the modal state ends; the
    // unique_ptr owns it.
    dropdownContainer->enterModalState (true, nullptr, false);

    const int searchHeight = (showSearch && searchControl != nullptr) ? searchControl->getHeight() : 0;
    cellDropdown->setBounds (0, searchHeight, width, height - searchHeight);
    if (showSearch && searchControl != nullptr)
        searchControl->setBounds (0, 0, dropdownContainer->getWidth(), searchControl->getHeight());

    dropdownContainer->startTimer (20);
    // Set only after the modal state has taken the focus: focusLost ignores the table's loss of
    // focus while this is false, and would otherwise close the drop-down as it opens.
    dropdownShown = true;
    dropdownContainer->setVisible (true);
    cellDropdown->setVisible (true);
    if (showSearch && searchControl != nullptr)
        searchControl->PrepareForShow();

    if (cellDropdown->isShowing())
    {
        cellDropdown->RebuildColumns();
        for (int i = 0; i < cellDropdown->GetNumColumns(); ++i)
            cellDropdown->GetColumn (i)->updateContent();
    }
    cellDropdown->SetSelectedId (cellDropdown->selectedId);
    // JUCE expects a component to be showing when it grabs the focus.
    if (cellDropdown->isShowing())
        cellDropdown->grabKeyboardFocus();
    cellDropdown->toFront (false);
}

// Undoes the steps of ShowCellDropdown: modal state, global mouse listener, timer, desktop window
// and listener. The container is hidden but not destroyed, so code running inside it can return to
// a live object; the next opening replaces it.
void CIxoTableListBox::CloseCellDropdown()
{
    if (dropdownContainer == nullptr)
    {
        juce::PopupMenu::dismissAllActiveMenus();
        dropdownShown = false;
        return;
    }

    dropdownContainer->exitModalState (0);
    juce::Desktop::getInstance().removeGlobalMouseListener (dropdownContainer.get());
    // The native window can be reached only before removeFromDesktop, which discards the peer.
    if (auto* peer = dropdownContainer->getPeer())
        peer->setVisible (false);
    dropdownContainer->stopTimer();
    dropdownContainer->setInterceptsMouseClicks (false, false);
    dropdownContainer->removeFromDesktop();
    dropdownContainer->setVisible (false);

    if (cellDropdown != nullptr)
        cellDropdown->RemoveListener (this);
    juce::PopupMenu::dismissAllActiveMenus();
    dropdownShown = false;
}

// The ignored first argument is not needed, as the target is the active cell, which closing leaves
// untouched. Listeners are called after the write, so they can read the new text from the table.
void CIxoTableListBox::OnDropdownItemChosen (int, juce::Uuid id, juce::String text)
{
    CloseCellDropdown();
    model.SetCellTextAndId (activeRow, activeColumn, text, id);
    repaint();
    CallListenersLastFirst (listeners, [&] (auto& l) { l.OnCellChanged (activeRow, activeColumn); });
}

void CIxoTableListBox::OnDropdownMouseDownOutside (const juce::MouseEvent& e)
{
    // The search strip lies outside the list but belongs to the drop-down, so a press on it must
    // not close the window.
    if (showSearch && searchControl != nullptr && searchControl->ContainsScreenPoint (e.getMouseDownScreenPosition()))
        return;
    CloseCellDropdown();
}

// Receives messages from both the container and the search strip. "SearchTextChanged:ab" filters
// the list by "ab"; a message of neither form is ignored.
void CIxoTableListBox::actionListenerCallback (const juce::String& message)
{
    if (message == "kill dropdown")
    {
        CloseCellDropdown();
        return;
    }
    juce::String searchText;
    if (CFancyDropdownSearchControl::ReadSearchMessage (message, searchText) && cellDropdown != nullptr)
        cellDropdown->ApplySearchText (searchText);
}

void CIxoTableListBox::focusLost (juce::Component::FocusChangeType cause)
{
    if (cellDropdown == nullptr || ! dropdownShown || closing)
        return;
    // Focus that moves into the pop-up (its search field) does not leave it.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        if (dropdownContainer != nullptr && (focused == dropdownContainer.get() || dropdownContainer->isParentOf (focused)))
            return;
    if (cause == juce::Component::focusChangedByMouseClick)
    {
        // A click on the list itself is a choice in progress, not a departure. The right and
        // bottom edges are exclusive: at a width of 402, x 401 is inside and 402 is outside.
        auto p = cellDropdown->getMouseXYRelative();
        if (p.x >= 0 && p.x < cellDropdown->getWidth() && p.y >= 0 && p.y < cellDropdown->getHeight())
            return;
    }
    // Moving the focus and closing the window can cause further focus events; the flag makes a
    // nested call return at once.
    closing = true;
    juce::Desktop::getInstance().removeGlobalMouseListener (cellDropdown.get());
    if (cellDropdown->isShowing())
        cellDropdown->grabKeyboardFocus();
    CloseCellDropdown();
    closing = false;
}
