#include "ui/lists/CIxoListbox.h"
#include "ui/helpers/ListenerCalls.h"
#include <cstdlib>

namespace
{
const juce::String updateMessage ("update.listbox.notify");
const juce::String clearMessage ("clear.listbox");
const juce::String selectPrefix ("listbox.select.row.");
const juce::String dragDescription ("ListBoxItem");
}

//==============================================================================
CIxoListBoxItem::CIxoListBoxItem (CIxoListbox* ownerIn, int rowIn)
    : owner (ownerIn), row (rowIn)
{
}

juce::Colour CIxoListBoxItem::FindColour (int colourId) const
{
    // The row colours (0x10328xx) are the designer look and feel's own; under
    // another look and feel the row takes the designer's colours.
    const juce::Component& from = owner != nullptr ? static_cast<const juce::Component&> (*owner) : *this;
    if (from.isColourSpecified (colourId) || from.getLookAndFeel().isColourSpecified (colourId))
        return from.findColour (colourId);
    switch (colourId)
    {
        case 0x1032802: return juce::Colour (0xfffee600);
        case 0x1032803: return juce::Colour (0xff000000);
        case 0x1032804: return juce::Colour (0xffff0000);
        case 0x1032805: return juce::Colour (0xffafafaf);
        default:        return juce::Colour (0xff282828);
    }
}

void CIxoListBoxItem::CopyItemData (const CIxoListBoxItem& other)
{
    text = other.text;
    id = other.id;
    row = other.row;
    owner = other.owner;
    dropBelow = other.dropBelow;
    dropAbove = other.dropAbove;
}

void CIxoListBoxItem::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    const bool enabled = owner == nullptr || owner->isEnabled();
    const bool selected = owner != nullptr && owner->isRowSelected (row);
    auto* model = owner != nullptr ? owner->GetModel() : nullptr;
    const ListboxAppearance style = model != nullptr ? model->appearance : ListboxAppearance();

    int background = 0x1002800;
    if (selected && enabled)
        background = 0x1032802;
    else if (style.alternateRowColours)
        background = (row % 2) != 0 ? 0x1032800 : 0x1032801;
    g.fillAll (FindColour (background));

    g.setColour (FindColour (0x1032804));
    if (dropBelow)
        g.fillRect (0, h - 3, w, 3);
    else if (dropAbove)
        g.fillRect (0, 0, w, 3);

    const auto textColour = FindColour (! enabled ? 0x1032805 : selected ? 0x1032803 : 0x1002820);
    g.setColour (textColour);
    auto area = getLocalBounds().reduced (juce::jmax (0, style.horizontalMargin), juce::jmax (0, style.verticalMargin));

    if (text.isNotEmpty() || style.fontHeight > 0.0f)
    {
        auto font = g.getCurrentFont();
        if (style.typefaceName.isNotEmpty() && style.typefaceName != font.getTypefaceName())
            font.setTypefaceName (style.typefaceName);
        if (style.fontHeight > 0.0f && style.fontHeight != font.getHeight())
            font.setHeight (style.fontHeight);
        g.setFont (font);
    }
    // A row's words rarely change between its paints: they are drawn from
    // an image of their own.
    textImage.Draw (g, text, area, juce::Justification::topLeft, textColour);
}

void CIxoListBoxItem::mouseDown (const juce::MouseEvent& e)
{
    dragStarted = false;
    if (owner == nullptr)
        return;
    if (owner->isEnabled() && (e.mods.isLeftButtonDown() || owner->selectOnAnyButton))
        owner->SelectItem (id);
    if (auto* model = owner->GetModel())
        model->NotifyItemClicked (row, e);
}

void CIxoListBoxItem::mouseDrag (const juce::MouseEvent& e)
{
    if (owner == nullptr || dragStarted || e.getDistanceFromDragStart() < 4)
        return;
    auto* model = owner->GetModel();
    if (model == nullptr)
        return;

    if (model->appearance.dragAllSelectedRows)
    {
        juce::DragAndDropContainer* outermost = nullptr;
        for (auto* c = getParentComponent(); c != nullptr; c = c->getParentComponent())
            if (auto* container = dynamic_cast<juce::DragAndDropContainer*> (c))
                outermost = container;
        if (outermost != nullptr)
        {
            dragStarted = true;
            outermost->startDragging (dragDescription, this, juce::ScaledImage(), true);
        }
    }
    else if (model->dragReorder)
    {
        dragStarted = true;
        owner->startDragging (dragDescription, this, juce::ScaledImage(), false);
    }
}

bool CIxoListBoxItem::isInterestedInDragSource (const SourceDetails& details)
{
    if (owner == nullptr || owner->GetModel() == nullptr || ! owner->GetModel()->dragReorder)
        return false;
    auto* source = dynamic_cast<CIxoListBoxItem*> (details.sourceComponent.get());
    return source != nullptr && source->owner == owner;
}

void CIxoListBoxItem::itemDragMove (const SourceDetails& details)
{
    dropAbove = details.localPosition.y < getHeight() / 2;
    dropBelow = ! dropAbove;
    repaint();
}

void CIxoListBoxItem::itemDragExit (const SourceDetails&)
{
    dropAbove = dropBelow = false;
    repaint();
}

void CIxoListBoxItem::itemDropped (const SourceDetails& details)
{
    const bool above = details.localPosition.y < getHeight() / 2;
    dropAbove = dropBelow = false;
    repaint();

    auto* source = dynamic_cast<CIxoListBoxItem*> (details.sourceComponent.get());
    if (source == nullptr || owner == nullptr)
        return;
    const int s = source->row, t = row;
    if ((above && t == s) || (! above && t + 1 == s))
        return;

    auto* list = owner;
    list->MoveItem (s, t - s);
    list->NotifyItemMoved (s, t - s);
}

//==============================================================================
CIxoListboxModel::CIxoListboxModel (CIxoListbox* ownerIn) : owner (ownerIn) {}

CIxoListboxModel::~CIxoListboxModel()
{
    items.clear();
}

CIxoListBoxItem* CIxoListboxModel::CreateItemComponent (CIxoListbox* ownerIn, int row)
{
    return new CIxoListBoxItem (ownerIn, row);
}

void CIxoListboxModel::Renumber()
{
    for (int i = 0; i < items.size(); ++i)
        items[i]->row = i;
}

int CIxoListboxModel::AddItem (const juce::String& text, const juce::Uuid& id, const juce::ValueTree* tree)
{
    auto* record = CreateItemComponent (owner, items.size());
    if (record == nullptr)
        return -1;
    record->text = text;
    record->id = id;
    if (tree != nullptr)
        record->tree = tree->isValid() ? tree->createCopy() : juce::ValueTree();
    items.add (record);
    return items.size() - 1;
}

void CIxoListboxModel::RemoveItem (const juce::Uuid& id)
{
    auto index = FindItemIndex (id);
    if (index >= 0)
        items.remove (index);
    Renumber();
}

int CIxoListboxModel::MoveItem (int row, int offset)
{
    if (row < 0 || row >= items.size())
        return row;
    const int target = juce::jlimit (0, items.size() - 1, row + offset);
    if (target != row)
    {
        items.move (row, target);
        Renumber();
    }
    return target;
}

void CIxoListboxModel::ClearItems()
{
    items.clear();
}

int CIxoListboxModel::FindItemIndex (const juce::Uuid& id) const
{
    for (int i = 0; i < items.size(); ++i)
        if (items[i]->id == id)
            return i;
    return notFound;
}

juce::Uuid CIxoListboxModel::GetItemId (int row) const
{
    if (auto* item = items[row])
        return item->id;
    return juce::Uuid::null();
}

juce::String CIxoListboxModel::GetItemText (int row) const
{
    if (auto* item = items[row])
        return item->text;
    return {};
}

juce::ValueTree CIxoListboxModel::GetItemTree (int row) const
{
    if (auto* item = items[row])
        return item->tree;
    return {};
}

void CIxoListboxModel::NotifyItemClicked (int row, const juce::MouseEvent& e)
{
    CallListenersLastFirst (listeners, [&] (auto& l) { l.ModelItemClicked (row, e); });
}

juce::Component* CIxoListboxModel::refreshComponentForRow (int row, bool, juce::Component* existing)
{
    auto* record = items[row];
    if (record == nullptr)
    {
        delete existing;
        return nullptr;
    }
    if (auto* item = dynamic_cast<CIxoListBoxItem*> (existing))
    {
        item->CopyItemData (*record);
        item->repaint();
        return item;
    }
    if (existing != nullptr)
        return existing;

    auto* item = CreateItemComponent (record->owner, row);
    if (item != nullptr)
        item->CopyItemData (*record);
    return item;
}

void CIxoListboxModel::listBoxItemClicked (int row, const juce::MouseEvent& e)
{
    NotifyItemClicked (row, e);
}

void CIxoListboxModel::selectedRowsChanged (int lastRowSelected)
{
    CallListenersLastFirst (listeners, [&] (auto& l) { l.ModelRowSelected (lastRowSelected); });
}

juce::var CIxoListboxModel::getDragSourceDescription (const juce::SparseSet<int>& rows)
{
    draggedRows.clear();
    if (dragReorder)
        return "row for dragging.ID";
    if (appearance.dragAllSelectedRows)
    {
        juce::StringArray texts;
        for (int i = 0; i < rows.size(); ++i)
        {
            texts.add (GetItemText (rows[i]));
            draggedRows.add (rows[i]);
        }
        return texts.joinIntoString (", ");
    }
    return {};
}

//==============================================================================
CIxoListbox::CIxoListbox (const juce::String& name)
    : juce::ListBox (name, nullptr)
{
    SetModel (CreateModel());
    setColour (0x1002800, juce::Colours::white);
    setColour (0x1002810, juce::Colour (appearance.outlineColour));
    setOutlineThickness (appearance.outlineThickness);
    setMultipleSelectionEnabled (appearance.multipleSelection);
    model->appearance.dragAllSelectedRows = appearance.dragAllSelectedRows;
    updateContent();
    setColour (0x1002800, getLookAndFeel().findColour (juce::ListBox::backgroundColourId));
    addActionListener (this);
}

CIxoListbox::~CIxoListbox()
{
    removeActionListener (this);
    setModel (nullptr);
}

std::unique_ptr<CIxoListboxModel> CIxoListbox::CreateModel()
{
    return std::make_unique<CIxoListboxModel> (this);
}

void CIxoListbox::SetModel (std::unique_ptr<CIxoListboxModel> newModel)
{
    setModel (nullptr);
    model = std::move (newModel);
    if (model != nullptr)
    {
        model->owner = this;
        model->AddListener (this);
    }
    setModel (model.get());
}

int CIxoListbox::AddItem (const juce::String& text, const juce::Uuid& id, const juce::ValueTree* tree)
{
    if (model == nullptr)
        return -1;
    auto row = model->AddItem (text, id, tree);
    UpdateContent();
    return row;
}

void CIxoListbox::RemoveItem (const juce::Uuid& id)
{
    if (model != nullptr)
    {
        auto row = model->FindItemIndex (id);
        if (row >= 0 && isRowSelected (row))
            deselectRow (row);
        model->RemoveItem (id);
    }
    UpdateContent();
}

void CIxoListbox::MoveItem (int row, int offset)
{
    if (model == nullptr)
        return;
    auto target = model->MoveItem (row, offset);
    sendActionMessage (updateMessage);
    if (target != row)
        sendActionMessage (selectPrefix + juce::String (target));
    repaint();
}

void CIxoListbox::ClearItems()
{
    if (model != nullptr)
        model->ClearItems();
    UpdateContent();
}

void CIxoListbox::SelectItem (const juce::Uuid& id)
{
    if (! appearance.multipleSelection)
        deselectAllRows();
    if (model == nullptr)
        return;
    auto row = model->FindItemIndex (id);
    if (row >= 0)
        selectRow (row, false, true);
}

void CIxoListbox::SelectRow (int row)
{
    selectRow (row, false, true);
    repaint();
}

juce::Uuid CIxoListbox::GetItemId (int row) const
{
    return model != nullptr ? model->GetItemId (row) : juce::Uuid::null();
}

juce::String CIxoListbox::GetItemText (int row) const
{
    return model != nullptr ? model->GetItemText (row) : juce::String();
}

void CIxoListbox::UpdateContent()
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        updateContent();
        repaint();
    }
    else
    {
        sendActionMessage (updateMessage);
    }
}

void CIxoListbox::UpdateAppearance()
{
    setColour (0x1002800, juce::Colour (appearance.backgroundColour));
    setColour (0x1002810, juce::Colour (appearance.outlineColour));
    setMultipleSelectionEnabled (appearance.multipleSelection);
    setOutlineThickness (appearance.outlineThickness);
    resized();
    if (model != nullptr)
    {
        model->appearance = appearance;
    }
    UpdateContent();
}

void CIxoListbox::NotifyItemMoved (int fromRow, int offset)
{
    CallListenersLastFirst (listeners, [&] (auto& l) { l.ListboxItemMoved (fromRow, offset); });
}

void CIxoListBoxItem::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (owner != nullptr)
        owner->mouseWheelMove (e.getEventRelativeTo (owner), wheel);
    else
        juce::Component::mouseWheelMove (e, wheel);
}

void CIxoListbox::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (e.mods.isAnyMouseButtonDown() || juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
        return;

    bool used = false;
    auto& horizontal = getHorizontalScrollBar();
    auto& vertical = getVerticalScrollBar();
    if (wheel.deltaX != 0.0f && horizontal.isVisible())
    {
        horizontal.mouseWheelMove (e.getEventRelativeTo (&horizontal), wheel);
        used = true;
    }
    if (wheel.deltaY != 0.0f && vertical.isVisible())
    {
        vertical.mouseWheelMove (e.getEventRelativeTo (&vertical), wheel);
        used = true;
    }
    if (! used)
        juce::Component::mouseWheelMove (e, wheel);
}

void CIxoListbox::paintOverChildren (juce::Graphics& g)
{
    if (paintOutline)
        juce::ListBox::paintOverChildren (g);
}

void CIxoListbox::actionListenerCallback (const juce::String& message)
{
    if (message == updateMessage)
    {
        updateContent();
        repaint();
    }
    else if (message == clearMessage)
    {
        if (model != nullptr)
        {
            model->ClearItems();
            updateContent();
        }
    }
    else if (message.startsWith (selectPrefix))
    {
        auto number = message.fromFirstOccurrenceOf (selectPrefix, false, false);
        selectRow (std::atoi (number.toRawUTF8()), false, true);
    }
}

void CIxoListbox::ModelRowSelected (int lastRowSelected)
{
    if (getNumSelectedRows() == 0 || model == nullptr || lastRowSelected < 0 || lastRowSelected >= model->getNumRows())
        return;
    auto id = model->GetItemId (lastRowSelected);
    auto text = model->GetItemText (lastRowSelected);
    CallListenersLastFirst (listeners, [&] (auto& l) { l.ListboxRowSelected (this, lastRowSelected, id, text); });
}

void CIxoListbox::ModelItemClicked (int row, const juce::MouseEvent& e)
{
    CallListenersLastFirst (listeners, [&] (auto& l) { l.ListboxItemClicked (this, row, e); });
}
