/*
 * Shows the busses of a rack in a sortable table and turns clicks, keys and menu choices into
 * calls on the rack's bus manager. The model works on copies: a change message from the manager
 * makes it copy the busses again, sort them and update the view. Edits go to the manager, not to
 * the copies, and reach the table through the next change message. The manager is asked for at
 * each use and may be null, and actions on a bus check the row number first. The view owns the
 * model, and the container owns the view.
 */
#include "runtime/rack/BusList.h"
#include "platform/TranslationTable.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/ChooseBusDialog.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/controls/base/RuntimeHelpers.h"

BusListModel::BusListModel (CabinetMgr& rack, OmbrixObjects* objectsRecord)
    : cabinetManager (rack), objects (objectsRecord)
{
    if (auto* manager = GetManager())
        manager->addChangeListener (this);
    // No view is set yet, so this only fills the rows; the view's constructor refreshes again once
    // its columns exist.
    RefreshRows();
}

BusListModel::~BusListModel()
{
    if (auto* manager = GetManager())
        manager->removeChangeListener (this);
}

BusManager* BusListModel::GetManager() const
{
    return cabinetManager.GetBusManager();
}

void BusListModel::RefreshRows()
{
    auto* manager = GetManager();
    // Without a manager the table becomes empty instead of keeping old rows.
    rows = manager != nullptr ? manager->GetAllBusses() : juce::Array<BusInfo>();
    SortBusRows (rows, sortColumnId, sortForwards);
    if (view != nullptr)
    {
        view->updateContent();
        view->repaint();
    }
}

// Negative when the first row belongs above the second. A descending sort swaps the operands:
// channels 3 and 7 give -4 forwards and 4 backwards. An unknown column gives 0, which counts as a
// tie.
int BusListModel::CompareBusRows (const BusInfo& first, const BusInfo& second, int columnId, bool forwards)
{
    const auto& a = forwards ? first : second;
    const auto& b = forwards ? second : first;
    switch (columnId)
    {
        case channelColumn: return a.channel - b.channel;
        case nameColumn:    return a.name.compareIgnoreCase (b.name);
        case kindColumn:    return a.kind - b.kind;
        case jacksColumn:   return a.jackCount - b.jackCount;
        default:            return 0;
    }
}

void BusListModel::SortBusRows (juce::Array<BusInfo>& list, int columnId, bool forwards)
{
    // Stability decides the ties. Mono channel 1 and Poly channel 1 compare equal by channel, so
    // they stay in the order they came in, in both directions.
    std::stable_sort (list.begin(), list.end(), [columnId, forwards] (const BusInfo& a, const BusInfo& b)
    {
        return CompareBusRows (a, b, columnId, forwards) < 0;
    });
}

void BusListModel::sortOrderChanged (int newSortColumnId, bool isForwards)
{
    sortColumnId = newSortColumnId;
    sortForwards = isForwards;
    // Sorts the rows as they stand, without a new copy, so ties keep the previous sort: by name
    // and then by type leaves the names in order within each type. The next refresh starts again
    // from the manager's order.
    SortBusRows (rows, sortColumnId, sortForwards);
    if (view != nullptr)
        view->updateContent();
}

void BusListModel::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
{
    g.fillAll (juce::Colour (row % 2 == 0 ? 0xff3f3f3fu : 0xff272727u));
    if (selected)
    {
        g.setColour (juce::Colours::white);
        // Inset by one pixel on each side; the lower bound of 0 keeps a very narrow cell from
        // giving a negative size.
        g.drawRect (1, 1, juce::jmax (0, width - 2), juce::jmax (0, height - 2), 1);
    }
}

void BusListModel::paintCell (juce::Graphics& g, int row, int columnId, int width, int height, bool)
{
    if (! juce::isPositiveAndBelow (row, rows.size()))
        return;
    const auto& bus = rows.getReference (row);
    g.setColour (juce::Colours::white);
    auto text = [&] (const juce::String& s, juce::Rectangle<int> area)
    {
        g.drawText (s, area, juce::Justification::centredLeft, true);
    };
    switch (columnId)
    {
        case channelColumn: text (juce::String (bus.channel), { 1, 0, width - 2, height }); break;
        case nameColumn:
            g.setColour (juce::Colour (bus.colour));
            // The dot is centred vertically: a height of 22 puts its top at 6.5. It ends at x =
            // 12.5, which leaves a gap before the name at 17.
            g.fillEllipse (3.5f, ((float) height - 9.0f) / 2.0f, 9.0f, 9.0f);
            g.setColour (juce::Colours::white);
            text (bus.name, { 17, 0, width - 18, height });
            break;
        case kindColumn:
            // The copied bus holds only the number of its kind; the name has to come from the
            // manager.
            if (auto* manager = GetManager())
                text (manager->GetKindName (bus.kind), { 1, 0, width - 2, height });
            break;
        case jacksColumn: text (juce::String (bus.jackCount), { 1, 0, width - 2, height }); break;
        default: break;
    }
}

// An invalid row gives an empty menu. The item numbers are what HandleMenuResult expects back.
juce::PopupMenu BusListModel::BuildMenu (int row) const
{
    juce::PopupMenu menu;
    if (! juce::isPositiveAndBelow (row, rows.size()))
        return menu;
    const auto& bus = rows.getReference (row);
    menu.addItem (menuEdit, Translate ("Edit..."));
    juce::PopupMenu::Item remove (Translate ("Delete"));
    remove.itemID = menuDelete;
    // This is only the text shown beside the item; the key itself is handled by deleteKeyPressed.
    remove.shortcutKeyDescription = juce::KeyPress (juce::KeyPress::deleteKey).getTextDescription();
    menu.addItem (remove);
    menu.addSeparator();
    // A pure query: building the menu opens no undo transaction.
    auto* manager = GetManager();
    menu.addItem (menuConvert, Translate ("Convert Bus To Cables"),
                  manager != nullptr && manager->CanConvertBusToCables (bus.kind, bus.channel), false);
    return menu;
}

// The position is in the rack's coordinates and matters only for editing. A result of 0, for a
// menu closed without a choice, matches no branch.
void BusListModel::HandleMenuResult (int row, int result, juce::Point<int> position)
{
    auto* manager = GetManager();
    if (manager == nullptr || ! juce::isPositiveAndBelow (row, rows.size()))
        return;
    // Taken by value, so that kind and channel stay the same even if the rows are rebuilt during
    // the action.
    const auto bus = rows[row];
    if (result == menuEdit)
    {
        cabinetManager.GetUndoManager().beginNewTransaction (Translate ("Edit Bus"));
        manager->EditBus (bus.kind, bus.channel, position);
    }
    else if (result == menuDelete)
    {
        // The new transaction lets one undo step bring back the bus together with the jacks that
        // were on it.
        cabinetManager.GetUndoManager().beginNewTransaction (Translate ("Remove Bus"));
        manager->RemoveBus (bus.kind, bus.channel, true);
    }
    else if (result == menuConvert)
    {
        manager->ConvertBusToCables (bus.kind, bus.channel);
    }
}

void BusListModel::cellClicked (int row, int, const juce::MouseEvent& e)
{
    auto* manager = GetManager();
    if (manager == nullptr || ! juce::isPositiveAndBelow (row, rows.size()))
        return;
    const auto bus = rows[row];
    if (IsRightClickOrLongPress (e))
    {
        const auto screen = e.getScreenPosition();
        auto menu = BuildMenu (row);
        // Inside the host's main component when the record names one.
        auto* parent = objects != nullptr ? objects->hostInterface : nullptr;
        // Without rack services no menu can be shown, and the result is the same as for no choice.
        const int result = cabinetManager.rackServices != nullptr
                               ? cabinetManager.rackServices->ShowMenu (menu, { screen.x, screen.y, 1, 1 }, parent)
                               : 0;
        // The dialog's position is taken in the rack's coordinates.
        HandleMenuResult (row, result, cabinetManager.getLocalPoint (nullptr, screen));
        return;
    }
    // The list holds weak references, so each jack is tested before it is used.
    for (auto& entry : manager->GetMultiJacksOnBus (bus.kind, bus.channel))
        if (auto* jack = entry.get())
            jack->FlashBusLabel();
}

// Shared by double click and return key. The transaction is opened before the dialog, so that
// changes made from it do not join the previous undo step.
void BusListModel::EditRow (int row, juce::Point<int> positionInRack)
{
    auto* manager = GetManager();
    if (manager == nullptr || ! juce::isPositiveAndBelow (row, rows.size()))
        return;
    cabinetManager.GetUndoManager().beginNewTransaction (Translate ("Edit Bus"));
    manager->GetDialog().ShowForBus (&cabinetManager, rows[row].kind, rows[row].channel, positionInRack);
}

void BusListModel::cellDoubleClicked (int row, int, const juce::MouseEvent& e)
{
    EditRow (row, cabinetManager.getLocalPoint (nullptr, e.getScreenPosition()));
}

void BusListModel::returnKeyPressed (int row)
{
    juce::Point<int> position;
    if (view != nullptr)
    {
        // The dialog is placed at the top right corner of the row's last cell, taken relative to
        // the table and then converted to the rack. Without a view the position stays at 0, 0.
        const auto cell = view->getCellPosition (jacksColumn, row, true);
        position = cabinetManager.getLocalPoint (view, juce::Point<int> (cell.getRight(), cell.getY()));
    }
    EditRow (row, position);
}

void BusListModel::deleteKeyPressed (int row)
{
    auto* manager = GetManager();
    // Also turns away row -1, which the list passes when no row is selected.
    if (manager == nullptr || ! juce::isPositiveAndBelow (row, rows.size()))
        return;
    cabinetManager.GetUndoManager().beginNewTransaction (Translate ("Remove Bus"));
    manager->RemoveBus (rows[row].kind, rows[row].channel, true);
}

//==============================================================================
BusListView::BusListView (CabinetMgr& rack, OmbrixObjects* objects)
    : juce::TableListBox ("Busses")
{
    model = std::make_unique<BusListModel> (rack, objects);
    model->SetView (this);
    setModel (model.get());
    auto& header = getHeader();
    header.addColumn (Translate ("Channel"), BusListModel::channelColumn, 60, 30, 100);
    header.addColumn (Translate ("Name"), BusListModel::nameColumn, 160, 40, 400);
    header.addColumn (Translate ("Type"), BusListModel::kindColumn, 60, 30, 100);
    header.addColumn (Translate ("Jacks"), BusListModel::jacksColumn, 60, 20, 2000);
    header.setSortColumnId (BusListModel::channelColumn, true);
    model->RefreshRows();
}

BusListView::~BusListView()
{
    // The model is a member and is destroyed before the base class, which must not keep a pointer
    // to it.
    setModel (nullptr);
}

void BusListView::resized()
{
    // The base class lays out the list first, because the visible row width read below depends on
    // it.
    juce::TableListBox::resized();
    auto& header = getHeader();
    const int index = header.getIndexOfColumnId (BusListModel::jacksColumn, true);
    if (index < 0)
        return;
    int total = 0;
    for (int i = 0; i < header.getNumColumns (true); ++i)
        total += header.getColumnWidth (header.getColumnIdOfIndex (i, true));
    const int current = header.getColumnWidth (BusListModel::jacksColumn);
    // The total includes the column itself, so its current width is added back. With 500 visible
    // and columns of 60, 160, 60 and 60, this gives 500 - 340 + 60 = 220; with 250 visible it
    // would be -30 and becomes 20.
    int wanted = juce::jmax (20, getVisibleRowWidth() - total + current);
    // The framework keeps a column within its own minimum and maximum.
    if (wanted != current)
        header.setColumnWidth (BusListModel::jacksColumn, wanted);
}

BusListContainer::BusListContainer (CabinetMgr& rack, OmbrixObjects* objects)
{
    view = std::make_unique<BusListView> (rack, objects);
    addAndMakeVisible (*view);
}

void BusListContainer::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}

void BusListContainer::resized()
{
    // Leaves 10 pixels free at the right and 32 at the bottom: a panel of 400 by 300 gets a table
    // of 390 by 268.
    view->setSize (juce::jmax (0, getWidth() - 10), juce::jmax (0, getHeight() - 32));
}
