#pragma once

#include "platform/JuceIncludes.h"
#include "ui/helpers/CModalKnowAbouter.h"
#include "ui/widgets/CIxoTableListBox.h"

class CGlobalsServer;
class ExtraSkinsDlg;

// The rows of the extra skins dialog: a thumbnail, a type chosen from a menu
// and a skin chosen from the skins of that type.
class SkinsListView : public CIxoTableListBox
{
public:
    SkinsListView() = default;

    // The type menu of a row's type cell: the fifteen types, the row's ticked.
    void FillCellMenu (juce::Array<CellMenuEntry>& entries, int row, int columnId) override;
    // A type changed by the menu empties the row's skin and picture.
    void OnCellMenuItemChosen (int itemId) override;
    // The skins of the row's type for its name cell.
    void FillCellDropdown (juce::Array<NamedUuidEntry>& entries, int row, int columnId) override;

    ExtraSkinsDlg* dialog = nullptr;           // set at each launch
    CGlobalsServer* globalsServer = nullptr;   // not owned, set at each launch

private:
    // The pictures the drop-down's entries point at while it is filled.
    juce::OwnedArray<juce::Image> entryIcons;

    JUCE_DECLARE_NON_COPYABLE (SkinsListView)
};

//==============================================================================
// The module's extra skins: a table with one row per skin (thumbnail, type,
// name), "+" and "-", OK and Cancel. The dialog never writes the module; the
// module reads the rows back when the dialog ended with OK. Message thread only.
class ExtraSkinsDlg : public juce::Component,
                      public CIxoTableListBox::Listener,
                      public juce::Button::Listener,
                      private juce::Timer
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // The dialog is being destroyed, with its last result code.
        virtual void ExtraSkinsDialogClosed (ExtraSkinsDlg* dialog, int resultCode) = 0;
    };

    ExtraSkinsDlg();
    ~ExtraSkinsDlg() override;

    // Fills the rows from the module's "extra skins" tree and shows the
    // dialog (597 x 470) modally; returns at once.
    void Launch (const juce::Uuid& dialogId, CModalKnowAbouter::Listener* listener, const juce::ValueTree& extraSkins);

    int GetNumRows() const { return list->model.rows.size(); }
    // The row's picked skin; zero for none or a row out of range.
    juce::Uuid GetRowSkinUUID (int row) const;
    // The text of the row's name cell; empty out of range.
    juce::String GetRowSkinName (int row) const;
    // The stored type key of the row's type text; empty for any other text.
    juce::String GetRowSkinType (int row) const;
    // The shown name of a stored type key; empty for an unknown key.
    static juce::String SkinTypeToDisplayName (const juce::String& typeKey);

    // "+": appends a row with no type and no skin.
    void AddSkinRow();
    // "-": removes the selected row; without a selection nothing.
    void DeleteSelectedSkinRow();
    // The row's picture for the picked skin. The skin library draws its
    // pictures one at a time after the start: a skin whose picture is not
    // drawn yet gets it once it is, while the dialog is open.
    void UpdateRowThumbnail (int row, const juce::Uuid& skinId);
    // A row with a picked skin of an ordinary type and no picture yet.
    bool IsRowWaitingForPicture (int row) const;
    static constexpr int pictureRetryMs = 250;

    void AddListener (Listener* l) { if (l != nullptr) listeners.addIfNotAlreadyThere (l); }
    int GetResultCode() const noexcept { return resultCode; }
    juce::DialogWindow* GetWindow() const noexcept { return window.getComponent(); }
    SkinsListView& GetList() noexcept { return *list; }

    void OnCellChanged (int row, int columnId) override;
    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

    CGlobalsServer* globalsServer = nullptr;   // not owned

private:
    void timerCallback() override;

    std::unique_ptr<SkinsListView> list;
    std::unique_ptr<juce::TextButton> newButton, deleteButton, okButton, cancelButton;
    juce::Array<Listener*> listeners;
    int resultCode = 0;
    juce::Component::SafePointer<juce::DialogWindow> window;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExtraSkinsDlg)
};
