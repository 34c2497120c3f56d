#pragma once

#include "platform/JuceIncludes.h"
#include "ui/helpers/CTextImage.h"
#include "ui/lookandfeel/ListboxAppearance.h"

class CIxoListbox;

// One entry of a designer list box. The model keeps one as the entry's
// record; the list shows other instances as row components, with the
// record's values copied in.
class CIxoListBoxItem : public juce::Component,
                        public juce::DragAndDropTarget
{
public:
    CIxoListBoxItem (CIxoListbox* owner, int row);
    ~CIxoListBoxItem() override = default;

    // The colour as the owning list box resolves it (else as this item does).
    juce::Colour FindColour (int colourId) const;
    void CopyItemData (const CIxoListBoxItem& other);

    void paint (juce::Graphics&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    // The wheel over a row is the list's (which leaves it alone while a
    // button is held), not the framework viewport's that holds the rows.
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    bool isInterestedInDragSource (const SourceDetails&) override;
    void itemDragEnter (const SourceDetails& d) override { itemDragMove (d); }
    void itemDragMove (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;
    void itemDropped (const SourceDetails&) override;

    juce::ValueTree tree { "lbitem" };
    CIxoListbox* owner;
    int row;
    juce::String text;
    juce::Uuid id;
    bool dropBelow = false;
    bool dropAbove = false;
    bool dragStarted = false;

private:
    CTextImage textImage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CIxoListBoxItem)
};

// The rows of a designer list box: entry records in row order.
class CIxoListboxModel : public juce::ListBoxModel
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void ModelRowSelected (int lastRowSelected) {}
        virtual void ModelItemClicked (int row, const juce::MouseEvent& e) {}
    };

    explicit CIxoListboxModel (CIxoListbox* owner);
    ~CIxoListboxModel() override;

    // Factory of entry records and row components.
    virtual CIxoListBoxItem* CreateItemComponent (CIxoListbox* owner, int row);

    // Adds an entry; a tree pointer stores a deep copy (an invalid tree stays
    // invalid). Returns the row, or -1 when the factory made nothing.
    int AddItem (const juce::String& text, const juce::Uuid& id, const juce::ValueTree* tree = nullptr);
    void RemoveItem (const juce::Uuid& id);
    // Moves a row by offset (clamped to the list); returns the new row.
    int MoveItem (int row, int offset);
    void ClearItems();
    // The row of an id, or -111111111 when absent.
    int FindItemIndex (const juce::Uuid& id) const;
    juce::Uuid GetItemId (int row) const;
    juce::String GetItemText (int row) const;
    juce::ValueTree GetItemTree (int row) const;
    void AddListener (Listener* l) { if (l != nullptr) listeners.addIfNotAlreadyThere (l); }
    void RemoveListener (Listener* l) { listeners.removeFirstMatchingValue (l); }
    void NotifyItemClicked (int row, const juce::MouseEvent& e);

    int getNumRows() override { return items.size(); }
    void paintListBoxItem (int, juce::Graphics&, int, int, bool) override {}
    juce::Component* refreshComponentForRow (int row, bool selected, juce::Component* existing) override;
    void listBoxItemClicked (int row, const juce::MouseEvent&) override;
    void selectedRowsChanged (int lastRowSelected) override;
    juce::var getDragSourceDescription (const juce::SparseSet<int>& rows) override;

    static constexpr int notFound = -111111111;

    juce::OwnedArray<CIxoListBoxItem> items;
    CIxoListbox* owner;
    ListboxAppearance appearance;
    juce::Array<int> draggedRows;
    juce::Array<Listener*> listeners;
    bool dragReorder = false;

private:
    void Renumber();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CIxoListboxModel)
};

// The designer's single-column list: rows with text, 16-byte id and optional
// caller data; drag reordering; listeners for selection, clicks and moves.
// Other threads ask for a refresh through UpdateContent, which then posts
// "update.listbox.notify"; "clear.listbox" and "listbox.select.row.N" are the
// other commands it takes as action messages. Message thread otherwise.
class CIxoListbox : public juce::ListBox,
                    public juce::DragAndDropContainer,
                    public CIxoListboxModel::Listener,
                    public juce::ActionListener,
                    public juce::ActionBroadcaster
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void ListboxRowSelected (CIxoListbox* list, int row, const juce::Uuid& id, const juce::String& text) {}
        virtual void ListboxItemClicked (CIxoListbox* list, int row, const juce::MouseEvent& e) {}
        virtual void ListboxItemMoved (int fromRow, int offset) {}
    };

    explicit CIxoListbox (const juce::String& name = {});
    ~CIxoListbox() override;

    // Replaces the model (subclasses with their own model kind).
    void SetModel (std::unique_ptr<CIxoListboxModel> newModel);
    virtual std::unique_ptr<CIxoListboxModel> CreateModel();
    CIxoListboxModel* GetModel() const noexcept { return model.get(); }

    int AddItem (const juce::String& text, const juce::Uuid& id, const juce::ValueTree* tree = nullptr);
    void RemoveItem (const juce::Uuid& id);
    void MoveItem (int row, int offset);
    void ClearItems();
    void SelectItem (const juce::Uuid& id);
    void SelectRow (int row);
    juce::Uuid GetItemId (int row) const;
    juce::String GetItemText (int row) const;
    // Any thread: refreshes at once on the message thread, else posts
    // "update.listbox.notify".
    void UpdateContent();
    void UpdateAppearance();
    void AddListener (Listener* l) { if (l != nullptr) listeners.addIfNotAlreadyThere (l); }
    void RemoveListener (Listener* l) { listeners.removeFirstMatchingValue (l); }
    void NotifyItemMoved (int fromRow, int offset);

    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paintOverChildren (juce::Graphics&) override;
    void actionListenerCallback (const juce::String& message) override;
    void ModelRowSelected (int lastRowSelected) override;
    void ModelItemClicked (int row, const juce::MouseEvent& e) override;

    ListboxAppearance appearance;
    juce::Array<Listener*> listeners;
    bool paintOutline = false;
    bool selectOnAnyButton = false;

private:
    std::unique_ptr<CIxoListboxModel> model;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CIxoListbox)
};
