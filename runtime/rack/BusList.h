#pragma once

#include "runtime/rack/BusManager.h"

class OmbrixObjects;
class CabinetMgr;
class BusListView;

// The model of the table of all busses of a rack: copies of the busses,
// Mono then Poly then MIDI, sorted by the header's column; it follows the
// bus manager's change messages. A plain click flashes the labels of the
// bus's multi-jacks; a pop-up click offers edit, delete and conversion.
//
// Message thread.
class BusListModel : public juce::TableListBoxModel,
                     public juce::ChangeListener
{
public:
    enum Columns { channelColumn = 1, nameColumn = 2, kindColumn = 3, jacksColumn = 4 };
    enum MenuItems { menuEdit = 1, menuDelete = 2, menuConvert = 4 };

    BusListModel (CabinetMgr& rack, OmbrixObjects* objects);
    ~BusListModel() override;

    void SetView (BusListView* table) noexcept { view = table; }
    void RefreshRows();
    const juce::Array<BusInfo>& GetRows() const noexcept { return rows; }
    // A stable sort of the rows by a column (any other column keeps them).
    static void SortBusRows (juce::Array<BusInfo>& rows, int columnId, bool forwards);
    static int CompareBusRows (const BusInfo& a, const BusInfo& b, int columnId, bool forwards);

    juce::PopupMenu BuildMenu (int row) const;
    void HandleMenuResult (int row, int result, juce::Point<int> position);

    // juce::TableListBoxModel, juce::ChangeListener
    int getNumRows() override { return rows.size(); }
    void paintRowBackground (juce::Graphics&, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics&, int row, int columnId, int width, int height, bool selected) override;
    void sortOrderChanged (int newSortColumnId, bool isForwards) override;
    void cellClicked (int row, int columnId, const juce::MouseEvent& e) override;
    void cellDoubleClicked (int row, int columnId, const juce::MouseEvent& e) override;
    void returnKeyPressed (int row) override;
    void deleteKeyPressed (int row) override;
    void changeListenerCallback (juce::ChangeBroadcaster*) override { RefreshRows(); }

    int sortColumnId = channelColumn;
    bool sortForwards = true;

private:
    BusManager* GetManager() const;
    void EditRow (int row, juce::Point<int> positionInTop);

    CabinetMgr& cabinetManager;
    OmbrixObjects* objects;
    BusListView* view = nullptr;
    juce::Array<BusInfo> rows;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BusListModel)
};

// The table of busses; the jack-count column takes what width is left.
class BusListView : public juce::TableListBox
{
public:
    BusListView (CabinetMgr& rack, OmbrixObjects* objects);
    ~BusListView() override;

    BusListModel& GetModel() noexcept { return *model; }
    void resized() override;

private:
    std::unique_ptr<BusListModel> model;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BusListView)
};

// The panel that holds the table.
class BusListContainer : public juce::Component
{
public:
    BusListContainer (CabinetMgr& rack, OmbrixObjects* objects);

    BusListView& GetView() noexcept { return *view; }
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    std::unique_ptr<BusListView> view;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BusListContainer)
};
