/*
 * Lets the user list, load, rename, reorder, delete and MIDI-learn the rack's variations. The
 * table rows mirror the snapshot store by index, row 0 being the first variation, so each change
 * to the store is followed by a refresh of the list. The buttons and the row menu hand renames,
 * moves and deletes to the list view, which works on the current selection. Selecting a row is an
 * action in itself: it loads the variation or, while a learn runs, makes it the learn target, and
 * selections made by code do the same. RefreshLearnButton shows the dialog; the OK and close
 * buttons end a running learn first.
 */
#include "runtime/rack/mapping/SnapshotManageDlg.h"
#include "platform/TranslationTable.h"
#include "runtime/controls/base/RuntimeHelpers.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/SnapshotManager.h"
#include "runtime/rack/mapping/ControlMappingManager.h"
#include "runtime/rack/mapping/OmbrixMapping.h"

namespace
{
enum SnapListColumns { numberColumn = 1, nameColumn = 2, mappingColumn = 3 };
// The ids start at 1 because the popup menu reports 0 when it is dismissed. 4 and 8 are not used;
// they fall where BuildMenu puts its two separators.
enum SnapListMenuItems { renameItem = 1, moveUpItem = 2, moveDownItem = 3, learnItem = 5, unlearnItem = 6, unlearnAllItem = 7,
                 deleteItem = 9 };

CabinetMgr* SnapRackOf (OmbrixObjects* objects) { return CabinetMgr::Of (objects); }

// Null while there is no rack, which is why the callers test the result before they use it.
SnapshotManager* SnapStoreOf (OmbrixObjects* objects)
{
    auto* rack = SnapRackOf (objects);
    return rack != nullptr ? rack->GetSnapshotManager() : nullptr;
}

ControlMappingManager* SnapMappingsOf (OmbrixObjects* objects)
{
    auto* rack = SnapRackOf (objects);
    return rack != nullptr ? rack->GetControlMappingManager() : nullptr;
}

// Mappings are found by the component's id, not by row, so a variation keeps its mapping text when
// it moves in the list. Null when the manager or the component is missing or nothing is mapped.
OmbrixMapping* SnapMappingOf (ControlMappingManager* mappings, SnapShotComponent* component)
{
    return mappings != nullptr && component != nullptr ? mappings->FindVariationMapping ((int) component->componentID) : nullptr;
}
}

//==============================================================================
SnapListModel::SnapListModel (OmbrixObjects* o, SnapListView& v) : objects (o), view (v) {}

SnapshotManager* SnapListModel::Store() const { return SnapStoreOf (objects); }
ControlMappingManager* SnapListModel::Mappings() const { return SnapMappingsOf (objects); }

// Without a store the table is simply empty.
int SnapListModel::getNumRows()
{
    auto* store = Store();
    return store != nullptr ? store->GetNumberOfVariations() : 0;
}

void SnapListModel::paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected)
{
    g.fillAll (juce::Colour (row % 2 == 0 ? 0xFF3F3F3F : 0xFF272727));
    if (selected)
    {
        // The outline sits one pixel inside the row, so a row of 260 by 22 gets a frame of 258 by
        // 20. The lower bound of 0 keeps a very small row from giving a negative size.
        g.setColour (juce::Colours::white);
        g.drawRect (1, 1, juce::jmax (0, width - 2), juce::jmax (0, height - 2), 1);
    }
}

void SnapListModel::paintCell (juce::Graphics& g, int row, int column, int width, int height, bool)
{
    auto* store = Store();
    // The table keeps its row count until updateContent, so it can ask for a row that the store no
    // longer has.
    if (store == nullptr || row >= store->GetNumberOfVariations())
        return;
    juce::String text;
    auto* component = store->GetVariationComponent (row);
    if (column == numberColumn)
        text = juce::String (row + 1);
    else if (column == nameColumn)
        text = store->GetVariationName (row);
    else if (column == mappingColumn)
        if (auto* mapping = SnapMappingOf (Mappings(), component))
            text = mapping->GetSourceText() + " " + mapping->GetTargetText (false);
    g.setColour (juce::Colours::white);
    g.drawText (text, 5, 0, width - 5, height, juce::Justification::centredLeft, true);

    // Marks the learn target. The tint is drawn after the text and for each cell separately, which
    // together colours the whole row; its alpha 0x4C is 76 of 255, about 30 percent, so the text
    // stays readable.
    if (view.IsLearning() && component != nullptr)
        if (auto* mappings = Mappings(); mappings != nullptr && (juce::uint32) mappings->GetLearnTarget().componentId == component->componentID)
        {
            g.setColour (juce::Colour (0x4C0000FF));
            g.fillRect (0, 0, width, height);
        }
}

// Decides what is enabled from the clicked row and the state of the mappings. With three rows, row
// 0 cannot move up and row 2 cannot move down, since 2 < 2 is false.
juce::PopupMenu SnapListModel::BuildMenu (int row) const
{
    // getNumRows is not const in the JUCE model interface, hence the cast; it changes nothing.
    const int rows = const_cast<SnapListModel*> (this)->getNumRows();
    auto* store = Store();
    auto* mappings = Mappings();
    // rowMapped starts as true, so Unlearn is greyed only when a component was found for the row
    // and it has no mapping.
    bool rowMapped = true, anyMapped = false;
    if (store != nullptr && row >= 0 && row < rows)
        if (auto* component = store->GetVariationComponent (row))
            rowMapped = SnapMappingOf (mappings, component) != nullptr;
    for (int i = 0; store != nullptr && i < rows; ++i)
        anyMapped = anyMapped || SnapMappingOf (mappings, store->GetVariationComponent (i)) != nullptr;

    juce::PopupMenu menu;
    menu.addItem (renameItem, Translate ("Rename..."), true);
    menu.addItem (moveUpItem, Translate ("Move Up"), row > 0);
    menu.addItem (moveDownItem, Translate ("Move Down"), row < rows - 1);
    menu.addSeparator();
    menu.addItem (learnItem, Translate ("Learn"), true);
    menu.addItem (unlearnItem, Translate ("Unlearn"), rowMapped);
    menu.addItem (unlearnAllItem, Translate ("Unlearn All Variations"), anyMapped);
    menu.addSeparator();
    menu.addItem (deleteItem, Translate ("Delete"), true);
    return menu;
}

// Rename, move and delete act on the view's selection, while Unlearn acts on the row that was
// clicked. The managers are fetched here again because the menu is asynchronous and time has
// passed since it was built.
void SnapListModel::HandleMenuChoice (int row, int itemId)
{
    auto* store = Store();
    auto* mappings = Mappings();
    auto* rack = SnapRackOf (objects);
    switch (itemId)
    {
        case renameItem: view.BeginRename(); break;
        case moveUpItem: view.MoveSelectedUp(); break;
        case moveDownItem: view.MoveSelectedDown(); break;
        case learnItem:
            // The menu item only starts a learn. Without this test, choosing it during a learn
            // would end it, because ToggleLearn works both ways.
            if (! view.IsLearning())
                view.ToggleLearn();
            break;
        case unlearnItem:
            // A running learn is ended first, so that the mapping is not removed while the manager
            // is still in learn mode.
            if (view.IsLearning())
                view.ToggleLearn();
            if (store != nullptr && mappings != nullptr && rack != nullptr)
                if (auto* component = store->GetVariationComponent (row))
                {
                    rack->GetUndoManager().beginNewTransaction (Translate ("Unlearn Variation"));
                    mappings->UnlearnControl (component, true);
                }
            view.updateContent();
            view.repaint();
            break;
        case unlearnAllItem:
            if (view.IsLearning())
                view.ToggleLearn();
            if (store != nullptr && mappings != nullptr && rack != nullptr)
            {
                // Opened once before the loop, so that whatever the calls record on this undo
                // manager falls into one step instead of one per variation.
                rack->GetUndoManager().beginNewTransaction (Translate ("Unlearn All Variations"));
                for (int i = 0; i < store->GetNumberOfVariations(); ++i)
                    if (auto* component = store->GetVariationComponent (i))
                        mappings->UnlearnControl (component, true);
            }
            view.updateContent();
            view.repaint();
            break;
        case deleteItem: view.DeleteSelected(); break;
        default: break;
    }
}

void SnapListModel::cellClicked (int row, int, const juce::MouseEvent& e)
{
    if (! IsRightClickOrLongPress (e))
        return;
    auto options = juce::PopupMenu::Options().withTargetScreenArea ({ e.getScreenX(), e.getScreenY(), 1, 1 });
    // With a parent component the menu opens inside the host interface and not as a desktop window
    // of its own.
    if (objects != nullptr && objects->hostInterface != nullptr)
        options = options.withParentComponent (objects->hostInterface);
    // The menu outlives this call and the view may be deleted before a choice is made. The view
    // owns this model, so a live view also means that the captured this is still valid.
    juce::Component::SafePointer<SnapListView> safeView (&view);
    BuildMenu (row).showMenuAsync (options, [this, safeView, row] (int choice) {
        if (safeView != nullptr && choice != 0)
            HandleMenuChoice (row, choice);
    });
}

void SnapListModel::cellDoubleClicked (int, int, const juce::MouseEvent&)
{
    view.BeginRename();
}

void SnapListModel::deleteKeyPressed (int)
{
    view.DeleteSelected();
}

// Runs for selections made by code as well as by the user. The row is -1 when the selection was
// cleared; during a learn that ends the learn, because SetLearnTargetRow takes it as no target.
void SnapListModel::selectedRowsChanged (int lastRowSelected)
{
    // The view has no owner dialog until the dialog's constructor has set it.
    if (view.ownerDialog != nullptr)
        view.ownerDialog->UpdateButtons();
    if (view.IsLearning())
        view.SetLearnTargetRow (lastRowSelected);
    else if (auto* store = Store(); store != nullptr && view.getNumSelectedRows() > 0)
        store->LoadVariation (view.getSelectedRow (0));
}

//==============================================================================
SnapListView::SnapListView (OmbrixObjects* o)
    : juce::TableListBox ("new component"), objects (o)
{
    // The model holds a reference to this view and is owned by it, so neither is used without the
    // other.
    model = std::make_unique<SnapListModel> (objects, *this);
    setModel (model.get());
    setMultipleSelectionEnabled (true);
    setHeaderHeight (20);
    auto& header = getHeader();
    header.setColour (juce::TableHeaderComponent::backgroundColourId, juce::Colour (0xFF000000));
    header.setColour (juce::TableHeaderComponent::outlineColourId, juce::Colour (0xFF000000));
    // On the black header the look and feel's dark titles would not show.
    header.setColour (juce::TableHeaderComponent::textColourId, juce::Colours::white);
    // The three columns add up to 260 pixels and so fit the 264 the dialog gives the list. Each
    // can shrink to 30; -1 sets no upper limit.
    header.addColumn (Translate ("#"), numberColumn, 30, 30, -1);
    header.addColumn (Translate ("Name"), nameColumn, 130, 30, -1);
    header.addColumn (Translate ("Mapping"), mappingColumn, 100, 30, -1);
}

SnapListView::~SnapListView()
{
    // The learned component belongs to the store and can outlive this view, so it must not keep
    // the view as a listener.
    StopListeningToLearnTarget();
    if (renameEditor != nullptr)
        renameEditor->removeListener (this);
    // The model is a member and dies before the table base class, which must not be left pointing
    // at it.
    setModel (nullptr);
}

SnapshotManager* SnapListView::Store() const { return SnapStoreOf (objects); }
ControlMappingManager* SnapListView::Mappings() const { return SnapMappingsOf (objects); }

bool SnapListView::IsLearning() const
{
    auto* mappings = Mappings();
    return mappings != nullptr && mappings->IsLearnMode();
}

// Names are taken in ascending row order, which the moves rely on. Names rather than rows are kept
// because a delete or move shifts the rows.
juce::StringArray SnapListView::SelectedNames() const
{
    juce::StringArray names;
    auto* store = Store();
    if (store == nullptr)
        return names;
    const auto rows = getSelectedRows();
    for (int i = 0; i < rows.size(); ++i)
        names.add (store->GetVariationName (rows[i]));
    return names;
}

// Adds each row to the selection without scrolling and skips names the store no longer has.
// Callers clear the old selection first.
void SnapListView::Reselect (const juce::StringArray& names)
{
    auto* store = Store();
    for (const auto& name : names)
        if (store != nullptr)
            if (const int index = store->IndexOfVariation (name); index >= 0)
                selectRow (index, true, false);
}

// The editor is created once and later only taken off the view and put back, so having no parent
// means that no rename is open.
void SnapListView::BeginRename()
{
    auto* store = Store();
    if (renameEditor == nullptr)
    {
        renameEditor = std::make_unique<juce::TextEditor> ("editname");
        renameEditor->addListener (this);
    }
    const int row = getSelectedRow (0);
    // Set without a change notification. With nothing selected the text is empty and the editor is
    // placed over row 0.
    renameEditor->setText (store != nullptr && row >= 0 ? store->GetVariationName (row) : juce::String(), false);
    renameEditor->setBounds (getCellPosition (nameColumn, juce::jmax (0, row), true));
    addAndMakeVisible (*renameEditor);
    renameEditor->selectAll();
    renameEditor->grabKeyboardFocus();
}

void SnapListView::CommitRename()
{
    // Taking the editor away loses its focus, which would commit again.
    if (renameEditor == nullptr || renameEditor->getParentComponent() != this || committing)
        return;
    const juce::ScopedValueSetter<bool> guard (committing, true);
    auto* store = Store();
    const auto newName = renameEditor->getText();
    // An empty name or one already in use leaves the variation as it was. This also covers an
    // unchanged name: "Lead" typed over "Lead" is found in the store, so no rename is made.
    if (store != nullptr && newName.isNotEmpty() && store->IndexOfVariation (newName) < 0)
    {
        const int row = getSelectedRow (0);
        const auto oldName = row >= 0 ? store->GetVariationName (row) : juce::String();
        store->RenameVariation (oldName, newName);
        updateContent();
    }
    removeChildComponent (renameEditor.get());
    repaint();
}

void SnapListView::textEditorEscapeKeyPressed (juce::TextEditor&)
{
    // Removing the editor takes its focus away; with committing set, a commit caused by that
    // returns at once and the typed text is dropped.
    const juce::ScopedValueSetter<bool> guard (committing, true);
    removeChildComponent (renameEditor.get());
    repaint();
}

// Deletes without asking. The delete key and the menu come here directly, the dialog's Delete
// button only after its question was answered.
void SnapListView::DeleteSelected()
{
    auto* store = Store();
    const auto names = SelectedNames();
    if (store == nullptr || names.isEmpty())
        return;
    // Remembered so that the selection lands where the deleted block began. Deleting rows 1 and 2
    // of five leaves three and selects row 1; deleting rows 3 and 4 leaves three, so 3 is cut back
    // to 2. When nothing is left the index becomes -1 and no row is selected.
    const int first = getSelectedRows().size() > 0 ? getSelectedRows()[0] : -1;
    for (int i = 0; i < names.size(); ++i)
        store->DeleteVariationByName (names[i], i == 0);
    updateContent();
    repaint();
    // The old selection still holds row numbers from before the delete, which now stand for other
    // variations.
    deselectAllRows();
    int next = first;
    if (next >= store->GetNumberOfVariations())
        next = store->GetNumberOfVariations() - 1;
    if (next >= 0)
        selectRow (next);
}

// Moves from the top down, so each variation steps into the place the one before it has left. With
// B and C selected in A B C D, B goes to 0, giving B A C D, then C goes to 1, giving B C A D.
void SnapListView::MoveSelectedUp()
{
    auto* store = Store();
    const auto names = SelectedNames();
    if (store == nullptr || names.isEmpty())
        return;
    const auto rows = getSelectedRows();
    // A block at the top has nowhere to go.
    if (rows.getRange (0).getStart() == 0 && rows.getNumRanges() == 1)
        return;
    // The first variation that really moves opens the undo step, so that a
    // selection starting at the top row does not add to an older step.
    bool stepBegun = false;
    for (const auto& name : names)
    {
        // Looked up by name on each turn, because the moves before it may have changed the index.
        const int index = store->IndexOfVariation (name);
        if (index > 0)
        {
            store->MoveVariation (name, index - 1, true, ! stepBegun);
            stepBegun = true;
        }
    }
    updateContent();
    repaint();
    deselectAllRows();
    Reselect (names);
}

// The mirror of MoveSelectedUp, walking from the last name to the first. With A and B selected in
// A B C D, B goes to 2, giving A C B D, then A goes to 1, giving C A B D. Starting with A would
// only swap it with B.
void SnapListView::MoveSelectedDown()
{
    auto* store = Store();
    const auto names = SelectedNames();
    if (store == nullptr || names.isEmpty())
        return;
    const auto rows = getSelectedRows();
    const int count = store->GetNumberOfVariations();
    // The end of a range is exclusive, so it equals the count when the block includes the last
    // row: rows 2 and 3 of four give an end of 4.
    if (rows.getNumRanges() == 1 && rows.getRange (0).getEnd() == count)
        return;
    for (int i = names.size(); --i >= 0;)
        store->MoveVariation (names[i], store->IndexOfVariation (names[i]) + 1, true, i == names.size() - 1);
    updateContent();
    repaint();
    deselectAllRows();
    Reselect (names);
}

void SnapListView::StopListeningToLearnTarget()
{
    // Held weakly, so a component that was deleted in the meantime is skipped and its variation is
    // not kept alive by the dialog.
    if (auto component = listenedComponent.lock())
        component->removeChangeListener (this);
    listenedComponent.reset();
}

// Makes the row's component the learn target and turns learn mode on. A row outside the list, such
// as the -1 the dialog passes, turns the mode off instead.
void SnapListView::SetLearnTargetRow (int row)
{
    auto* store = Store();
    auto* mappings = Mappings();
    if (mappings == nullptr)
        return;
    // Dropped before the new target is chosen, so the view listens to one component at most.
    StopListeningToLearnTarget();
    std::shared_ptr<SnapShotComponent> component;
    if (store != nullptr && row >= 0 && row < store->GetNumberOfVariations())
        component = store->GetVariation (row).component;
    if (component == nullptr)
        mappings->SetLearnMode (false);
    else
    {
        component->addChangeListener (this);
        listenedComponent = component;
        mappings->SetLearnMode (true);
        mappings->SetLearnTarget (component.get(), false);
    }
    repaint();
}

// Starting needs a selected row; without one the mode stays off, so callers must ask IsLearning
// rather than assume that the state has flipped.
void SnapListView::ToggleLearn()
{
    auto* mappings = Mappings();
    auto* rack = SnapRackOf (objects);
    if (mappings == nullptr)
        return;
    if (! mappings->IsLearnMode())
    {
        // Learns started during one showing of the dialog open the undo transaction only once;
        // RefreshLearnButton clears the flag for the next showing.
        if (! learnTransactionStarted && rack != nullptr)
        {
            rack->GetUndoManager().beginNewTransaction (Translate ("MIDI Learn"));
            learnTransactionStarted = true;
        }
        if (getNumSelectedRows() > 0)
            SetLearnTargetRow (getSelectedRow (0));
        return;
    }
    StopListeningToLearnTarget();
    mappings->SetLearnMode (false);
    repaint();
}

// The learned component reports a change; refreshing here brings the mapping column up to date.
void SnapListView::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (dynamic_cast<SnapShotComponent*> (source) != nullptr)
    {
        updateContent();
        repaint();
    }
}

//==============================================================================
SnapshotManageDlg::SnapshotManageDlg (OmbrixObjects* o) : objects (o)
{
    variationList = std::make_unique<SnapListView> (objects);
    variationList->ownerDialog = this;
    auto make = [this] (std::unique_ptr<juce::TextButton>& button, const juce::String& name, const juce::String& text,
                        juce::Rectangle<int> bounds) {
        button = std::make_unique<juce::TextButton> (name);
        button->setButtonText (text);
        button->addListener (this);
        button->setBounds (bounds);
        addAndMakeVisible (*button);
    };
    addAndMakeVisible (*variationList);
    variationList->setBounds (16, 16, 264, 344);
    make (moveUpButton, "Move Up", "Move Up", { 297, 30, 88, 24 });
    make (moveDownButton, "Move Down", "Move Down", { 297, 62, 88, 24 });
    make (renameButton, "Rename", "Rename", { 297, 93, 88, 24 });
    make (deleteButton, "Delete", "Delete", { 297, 125, 88, 24 });
    make (learnButton, "Learn", "Learn", { 297, 176, 88, 24 });
    make (okButton, "Ok", Translate ("OK"), { 297, 336, 88, 24 });
    setSize (410, 380);
    // UpdateButtons uses the buttons without null tests, so it has to come after all of them are
    // made. Selecting the current variation below calls it again through the model and also loads
    // that variation.
    UpdateButtons();
    if (auto* store = SnapStoreOf (objects); store != nullptr && store->GetCurrentIndex() >= 0)
        variationList->selectRow (store->GetCurrentIndex(), false, true);
}

SnapshotManageDlg::~SnapshotManageDlg()
{
    if (window != nullptr)
        window->Close();
}

void SnapshotManageDlg::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF323E44));
    g.setColour (juce::Colour (0xFF808080));
    // Frames the four editing buttons only: it spans 18 to 162 vertically, they reach from 30 to
    // 149, and Learn starts at 176.
    g.drawRoundedRectangle (286.0f, 18.0f, 112.0f, 144.0f, 7.5f, 2.4f);
}

// Goes by the first selected row, -1 when there is none, which disables all four buttons. Moving
// also needs at least two variations. A block already at the edge is not tested here; the move
// methods return early for it.
void SnapshotManageDlg::UpdateButtons()
{
    auto* store = SnapStoreOf (objects);
    const int row = variationList->getNumSelectedRows() > 0 ? variationList->getSelectedRow (0) : -1;
    const int n = store != nullptr ? store->GetNumberOfVariations() : 0;
    moveUpButton->setEnabled (row >= 0 && n > 1);
    moveDownButton->setEnabled (row >= 0 && row < n && n > 1);
    deleteButton->setEnabled (row >= 0);
    renameButton->setEnabled (row >= 0);
}

// Also shows the dialog: it creates the window and the message dialog on first use, centres the
// window on the rack and brings list and Learn button up to date.
void SnapshotManageDlg::RefreshLearnButton()
{
    if (window == nullptr)
        window = std::make_unique<SafeDialog> (true, false, false);
    if (messageDialog == nullptr)
        messageDialog = std::make_unique<SafeMsgDialog> (this, this);
    window->listener = this;
    window->ShowCentred (SnapRackOf (objects), this, Translate ("Variations"), "variations");
    variationList->updateContent();
    variationList->learnTransactionStarted = false;
    learnButton->setButtonText (variationList->IsLearning() ? "Stop" : "Learn");
}

// Changing the selection during a learn only moves the learn target and loads nothing, so the
// selected variation is loaded here. The learn is ended first.
void SnapshotManageDlg::EndLearnAndLoadSelection()
{
    variationList->SetLearnTargetRow (-1);
    if (variationList->getNumSelectedRows() > 0)
        if (auto* store = SnapStoreOf (objects))
            store->LoadVariation (variationList->getSelectedRow (0));
}

bool SnapshotManageDlg::closeButtonPressed (const juce::String&)
{
    EndLearnAndLoadSelection();
    return true;
}

bool SnapshotManageDlg::dialogButtonPressed (const juce::String& dialogId, int result)
{
    // The id is the one buttonClicked gives to its delete question; answers to other questions,
    // and other results, delete nothing.
    if (dialogId == "delconfirm" && result == 3)
        variationList->DeleteSelected();
    return true;
}

void SnapshotManageDlg::buttonClicked (juce::Button* button)
{
    if (button == moveUpButton.get())
        variationList->MoveSelectedUp();
    else if (button == moveDownButton.get())
        variationList->MoveSelectedDown();
    else if (button == renameButton.get())
        variationList->BeginRename();
    else if (button == deleteButton.get())
    {
        auto* store = SnapStoreOf (objects);
        const int selected = variationList->getNumSelectedRows();
        juce::String title, message;
        if (selected > 1)
        {
            title = "Delete Variations?";
            message = "Are you sure you'd like to delete the selected variations?";
        }
        else
        {
            const int row = selected > 0 ? variationList->getSelectedRow (0) : -1;
            title = "Delete Variation?";
            message = "Are you sure you'd like to delete the variation '"
                      + (store != nullptr && row >= 0 ? store->GetVariationName (row) : juce::String()) + "'?";
        }
        // Only asks; the delete itself follows in dialogButtonPressed. The message dialog exists
        // from the first RefreshLearnButton on.
        if (messageDialog != nullptr)
            messageDialog->AskYesNo ("delconfirm", SafeMsgDialog::questionIcon, title, message, {}, {}, {});
    }
    else if (button == learnButton.get())
    {
        variationList->ToggleLearn();
        // The text follows the real state, since ToggleLearn does not start a learn when no row is
        // selected.
        learnButton->setButtonText (variationList->IsLearning() ? "Stop" : "Learn");
    }
    else if (button == okButton.get())
    {
        EndLearnAndLoadSelection();
        if (window != nullptr)
            window->Close();
    }
}
