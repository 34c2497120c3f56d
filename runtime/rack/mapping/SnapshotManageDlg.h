#pragma once

#include "host/dialogs/SafeMsgDialog.h"
#include "host/ui/SafeDialog.h"
#include "platform/JuceIncludes.h"

class OmbrixObjects;
class SnapshotManager;
class ControlMappingManager;
class SnapShotComponent;
class SnapListView;
class SnapshotManageDlg;

// The variations table's model: row r is variation r of the rack's store.
class SnapListModel : public juce::TableListBoxModel
{
public:
    SnapListModel (OmbrixObjects* objects, SnapListView& view);

    int getNumRows() override;
    void paintRowBackground (juce::Graphics& g, int row, int width, int height, bool selected) override;
    void paintCell (juce::Graphics& g, int row, int column, int width, int height, bool selected) override;
    void cellClicked (int row, int column, const juce::MouseEvent& e) override;
    void cellDoubleClicked (int row, int column, const juce::MouseEvent& e) override;
    void deleteKeyPressed (int lastRowSelected) override;
    void selectedRowsChanged (int lastRowSelected) override;

    // The pop-up menu of a row as a right click shows it, and what a choice
    // does.
    juce::PopupMenu BuildMenu (int row) const;
    void HandleMenuChoice (int row, int itemId);

private:
    SnapshotManager* Store() const;
    ControlMappingManager* Mappings() const;

    OmbrixObjects* objects = nullptr;
    SnapListView& view;
};

// The table of variations: number, name and MIDI mapping; renames in place,
// moves, deletes and learns. Message thread.
class SnapListView : public juce::TableListBox,
                     public juce::DragAndDropContainer,
                     public juce::TextEditor::Listener,
                     public juce::ChangeListener
{
public:
    explicit SnapListView (OmbrixObjects* objects);
    ~SnapListView() override;

    void BeginRename();
    void CommitRename();
    void DeleteSelected();
    void MoveSelectedUp();
    void MoveSelectedDown();
    void ToggleLearn();
    // The variation of the row becomes the learn target (out of range: learning ends).
    void SetLearnTargetRow (int row);

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void textEditorReturnKeyPressed (juce::TextEditor&) override { CommitRename(); }
    void textEditorFocusLost (juce::TextEditor&) override { CommitRename(); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override;

    SnapshotManager* Store() const;
    ControlMappingManager* Mappings() const;
    bool IsLearning() const;
    juce::TextEditor* GetRenameEditor() const noexcept { return renameEditor.get(); }
    SnapListModel& GetModel() noexcept { return *model; }

    OmbrixObjects* objects = nullptr;
    SnapshotManageDlg* ownerDialog = nullptr;
    bool learnTransactionStarted = false;

private:
    juce::StringArray SelectedNames() const;
    void Reselect (const juce::StringArray& names);
    void StopListeningToLearnTarget();

    std::unique_ptr<SnapListModel> model;
    std::unique_ptr<juce::TextEditor> renameEditor;
    // The learn target's component whose change messages the list follows;
    // weak, as deleting its variation may free it first.
    std::weak_ptr<SnapShotComponent> listenedComponent;
    bool committing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapListView)
};

// The variations manager: the table and its buttons in a dialog window
// ("variations"). Made once and kept; each show begins at most one
// "MIDI Learn" undo transaction. Message thread.
class SnapshotManageDlg : public juce::Component,
                          public SafeDialogListener,
                          public juce::Button::Listener
{
public:
    explicit SnapshotManageDlg (OmbrixObjects* objects);
    ~SnapshotManageDlg() override;

    // Shows the dialog and sets the Learn button's text.
    void RefreshLearnButton();
    void UpdateButtons();

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void buttonClicked (juce::Button* button) override;
    bool closeButtonPressed (const juce::String& dialogId) override;
    bool dialogButtonPressed (const juce::String& dialogId, int result) override;

    SafeDialog* GetWindow() const noexcept { return window.get(); }
    SafeMsgDialog* GetMessageDialog() const noexcept { return messageDialog.get(); }
    SnapListView& GetList() noexcept { return *variationList; }
    juce::TextButton& GetMoveUpButton() noexcept { return *moveUpButton; }
    juce::TextButton& GetMoveDownButton() noexcept { return *moveDownButton; }
    juce::TextButton& GetDeleteButton() noexcept { return *deleteButton; }
    juce::TextButton& GetRenameButton() noexcept { return *renameButton; }
    juce::TextButton& GetLearnButton() noexcept { return *learnButton; }
    juce::TextButton& GetOkButton() noexcept { return *okButton; }

private:
    void EndLearnAndLoadSelection();

    OmbrixObjects* objects = nullptr;
    std::unique_ptr<SafeDialog> window;
    std::unique_ptr<SafeMsgDialog> messageDialog;
    std::unique_ptr<SnapListView> variationList;
    std::unique_ptr<juce::TextButton> moveUpButton, moveDownButton, deleteButton, renameButton, learnButton, okButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SnapshotManageDlg)
};
