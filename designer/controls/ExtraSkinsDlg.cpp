/*
 * Runs a dialog in which the author lists additional skins, one table row per skin with a picture,
 * a type and a name. Launch fills the rows from a tree; choosing a type clears the row's skin, and
 * choosing a name stores the skin's id and loads its picture. The type is kept in the row as
 * translated text alone and is matched back to a table entry whenever it is needed. Pictures that
 * are not ready yet are asked for again by a timer. The destructor reports the result code to the
 * listeners.
 */
#include "designer/controls/ExtraSkinsDlg.h"
#include "designer/controls/CDesignSurface.h"
#include "designer/controls/CEditableControl.h"
#include "designer/controls/CEditableSlider.h"
#include "designer/controls/ControlFactory.h"
#include "designer/controls/ControlPropertyKeys.h"
#include "host/ui/DialogControls.h"
#include "platform/TranslationTable.h"
#include "runtime/controls/skins/Skin.h"
#include "services/CGlobalsServer.h"
#include "services/OverlayRecord.h"
#include "services/TSkinThumb.h"
#include "ui/helpers/MessageBoxes.h"

namespace ExtraSkinTypes
{
    // These three choices have no control type id of their own. Their numbers lie above the
    // highest control type, 35, so they can share one menu with real type ids without a clash.
    enum { knobRingItem = 37, overlayItem = 38, horizontalSliderItem = 39 };

    // For the other entries the menu id is also the control type to build when skins are listed.
    // Each jack entry uses the input type (9, 7 or 29), which has the same skin tag as its output
    // twin.
    struct TType
    {
        const char* displayKey;
        int menuItemId;
        const char* storedKey;
    };

    // The menu's order.
    const TType types[] = {
        { "analog meter", 27, "analog-vumeter" },
        { "button", 3, "button" },
        { "button overlay", overlayItem, "overlay" },
        { "digital counter", 21, "digital-counter" },
        { "knob", 1, "knob" },
        { "knob ring", knobRingItem, "dial-ring" },
        { "light", 18, "led" },
        { "midi jack", 9, "midijack" },
        { "mono jack", 7, "jack" },
        { "poly jack", 29, "polyjack" },
        { "vertical slider", 2, "vert-slider" },
        { "horizontal slider", horizontalSliderItem, "horiz-slider" },
        { "switch", 22, "switch" },
        { "toggle button", 4, "toggle" },
        { "meter", 12, "vert-vumeter" },
    };

    // The order in which a shown type text is matched back to its key: with
    // two equal translations the first of these wins.
    const char* const matchOrder[] = {
        "analog meter", "knob", "button", "digital counter", "light", "midi jack", "mono jack", "poly jack",
        "vertical slider", "horizontal slider", "switch", "toggle button", "meter", "knob ring", "button overlay",
    };

    const TType* FindByDisplayKey (const juce::String& key)
    {
        for (auto& t : types)
            if (key == t.displayKey)
                return &t;
        return nullptr;
    }

    // The type whose translation is the shown text, in the match order.
    const TType* FindByShownText (const juce::String& text)
    {
        // Translates on each call, so it follows the language in use. The prompt text of a new row
        // is no type name and normally ends in null, which callers treat as "no type chosen yet".
        for (auto* key : matchOrder)
            if (text == Translate (key))
                return FindByDisplayKey (key);
        return nullptr;
    }

    // A stand-in control of the type's class, named nothing, to ask for skins.
    std::unique_ptr<CEditableControl> MakeStandIn (CGlobalsServer* server, int menuItemId)
    {
        if (server == nullptr)
            return {};
        auto* objects = server->GetOmbrixObjects();
        // A stand-in lives only to list skins: what it sets up as it is made
        // (a horizontal slider turns itself over) is no step of the author's.
        ++server->undoSuspendCount;
        // Both counters are raised before the control is built, because its constructor already
        // acts, and lowered again once it exists. Being counts and not flags, they nest with other
        // code that has raised them.
        ++server->temporaryControlCount;
        std::unique_ptr<CEditableControl> control;
        // The factory knows just the vertical slider under id 2, so the horizontal one is made
        // here with false.
        if (menuItemId == horizontalSliderItem)
            control = std::make_unique<CDesignSurface<CEditableSlider>> (objects, server, false);
        else
            control = CreateControlOfType (objects, menuItemId, server);
        --server->temporaryControlCount;
        --server->undoSuspendCount;
        return control;
    }

    // The default skin of a stand-in of the control type, as a skin of that type.
    Skin* FindDefaultSkin (CGlobalsServer* server, int controlType, const char* skinType)
    {
        auto standIn = MakeStandIn (server, controlType);
        if (standIn == nullptr)
            return nullptr;
        const juce::Uuid id (standIn->GetControlTree()[ControlKeys::skin].toString());
        return server->FindSkinByUUIDAndType (id, skinType);
    }
}

namespace EST = ExtraSkinTypes;

//==============================================================================
void SkinsListView::FillCellMenu (juce::Array<CellMenuEntry>& entries, int row, int columnId)
{
    if (columnId != 2)
        return;
    // The text the cell shows now is compared with each translation to mark the current choice in
    // the menu.
    const auto current = GetCellText (row, columnId);
    for (auto& t : EST::types)
    {
        const auto text = Translate (t.displayKey);
        entries.add ({ text, t.menuItemId, text == current, true });
    }
}

void SkinsListView::OnCellMenuItemChosen (int itemId)
{
    // Row and old text are read before the base class handles the choice, since the comparison
    // below needs the state from before it.
    const int row = activeRow;
    const auto before = GetCellText (row, 2);
    CIxoTableListBox::OnCellMenuItemChosen (itemId);
    // A skin belongs to one type, so a changed type drops the name, id and picture. Choosing the
    // same type again keeps them.
    if (activeColumn == 2 && GetCellText (row, 2) != before)
    {
        model.SetCellTextAndId (row, 3, {}, juce::Uuid::null());
        model.SetRowImage (row, juce::Image());
    }
    repaint();
}

void SkinsListView::FillCellDropdown (juce::Array<NamedUuidEntry>& entries, int row, int columnId)
{
    // The dropdown entries point to the images kept in entryIcons, so entries from an earlier call
    // must not be used after this line. New images stay alive until the next call.
    entryIcons.clear();
    if (columnId != 3 || globalsServer == nullptr)
        return;
    const auto* type = EST::FindByShownText (GetCellText (row, 2));
    if (type == nullptr)
        return;

    auto add = [&] (const juce::String& name, const juce::Uuid& id, const juce::Image& picture)
    {
        auto* icon = entryIcons.add (new juce::Image (picture));
        entries.add ({ name, id, icon });
    };
    auto addSkinChoices = [&] (int controlType)
    {
        auto standIn = EST::MakeStandIn (globalsServer, controlType);
        if (standIn == nullptr)
            return;
        juce::Array<CEditableControl::TSkinChoice> choices;
        standIn->GetSkinChoices (standIn->GetSkinTag(), choices);
        for (auto& c : choices)
            add (c.name, c.id, c.thumbnail);
    };

    // Held for the whole listing, since the branches below walk through skins and thumbnails by
    // raw pointers that come from the server.
    const juce::ScopedLock lock (globalsServer->SkinLock);
    if (type->menuItemId == EST::knobRingItem)
    {
        // Rings are drawn for a base knob, here the default one. If the base or its list is
        // missing, the dropdown stays empty.
        if (auto* base = EST::FindDefaultSkin (globalsServer, 1, "knob"))
            if (auto* rings = globalsServer->GetKnobRingThumbnails (base))
                for (auto* ring : *rings)
                    if (ring != nullptr && ring->skin != nullptr)
                        add (ring->skin->GetName(), ring->skin->GetID(), ring->thumbnail);
    }
    else if (type->menuItemId == EST::overlayItem)
    {
        // Overlays likewise need a base button. Without a default button skin the ordinary button
        // skins are offered instead.
        auto* base = EST::FindDefaultSkin (globalsServer, 3, "button");
        if (base == nullptr)
            return addSkinChoices (3);
        if (auto* overlays = globalsServer->GetButtonOverlayThumbnails (base, false))
            for (auto* overlay : *overlays)
                if (overlay != nullptr)
                    add (overlay->name, overlay->id, overlay->image);
    }
    else
    {
        addSkinChoices (type->menuItemId);
    }
}

//==============================================================================
ExtraSkinsDlg::ExtraSkinsDlg()
{
    list = std::make_unique<SkinsListView>();
    list->setName ("resource table");
    list->setBounds (24, 22, 500, 379);
    addAndMakeVisible (*list);

    // Each entry holds the address of the member that will own the button, so the loop can create
    // all four in the same way.
    struct { std::unique_ptr<juce::TextButton>* button; const char* name; const char* text; juce::Rectangle<int> bounds; } buttons[] = {
        { &newButton, "new button", "+", { 547, 82, 26, 24 } },
        { &deleteButton, "delete button", "-", { 547, 129, 26, 24 } },
        { &okButton, "ok button", "rezdlg.ok", { 289, 424, 100, 24 } },
        { &cancelButton, "cancel button", "rezdlg.cancel", { 415, 424, 100, 24 } },
    };
    for (auto& b : buttons)
        *b.button = DialogControls::AddTextButton (*this, this, b.name, Translate (b.text), b.bounds);

    // A first size; Launch replaces it with one measured from the controls.
    setSize (600, 400);
    const int outline = list->getOutlineThickness();
    list->AddColumn ({}, 1, 48, 48, CIxoTableListBox::ImageColumn);
    list->AddColumn (Translate ("column.type"), 2, 200, 100, CIxoTableListBox::MenuColumn);
    // The name column takes what the other two leave: 248 is 48 for the picture plus 200 for the
    // type. With an outline of 1 that makes 500 - 2 - 248 = 250.
    list->AddColumn (Translate ("column.name"), 3, list->getWidth() - 2 * outline - 248, 100,
                     CIxoTableListBox::DropdownColumn);
    list->resized();
    list->AddListener (this);
}

ExtraSkinsDlg::~ExtraSkinsDlg()
{
    // The timer stops first so that no callback meets a half-destroyed dialog. The window may
    // already be gone, in which case getComponent gives null and nothing is deleted.
    stopTimer();
    if (auto* w = window.getComponent())
        delete w;
    list.reset();
    newButton.reset();
    deleteButton.reset();
    okButton.reset();
    cancelButton.reset();
    // By the time the listeners are called the table has been destroyed, so they can't read rows
    // through the GetRow methods; that has to happen earlier. The loop runs backwards so that a
    // listener may remove itself during the call.
    const auto code = resultCode;
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->ExtraSkinsDialogClosed (this, code);
}

void ExtraSkinsDlg::Launch (const juce::Uuid& dialogId, CModalKnowAbouter::Listener* listener,
                            const juce::ValueTree& extraSkins)
{
    JUCE_ASSERT_MESSAGE_THREAD
    resultCode = 0;
    // An open dropdown belongs to a row, so it is closed before the rows are cleared.
    list->CloseCellDropdown();
    list->model.ClearRows();
    list->updateContent();

    for (auto child : extraSkins)
    {
        const juce::Uuid id (child["skin ID"].toString());
        const int row = list->model.AddRow (id);
        // Type and name are written before the picture is requested, because UpdateRowThumbnail
        // reads both cells. An unknown type key leaves the type cell empty.
        list->model.SetCellText (row, 2, SkinTypeToDisplayName (child["skin type"].toString()));
        list->model.SetCellTextAndId (row, 3, child["skin name"].toString(), id);
        UpdateRowThumbnail (row, id);
    }
    list->updateContent();
    list->FitColumnsToWidth();

    auto& lookAndFeel = getLookAndFeel();
    list->setColour (0x100b800, lookAndFeel.isColourSpecified (0x103e805) ? lookAndFeel.findColour (0x103e805)
                                                                          : juce::Colour (0xff363636));
    // The list fills its name dropdown through this server pointer and offers nothing while it is
    // null.
    list->dialog = this;
    list->globalsServer = globalsServer;

    // The margins of the list are repeated on the far sides: 547 + 26 + 24 gives a width of 597,
    // and 424 + 24 + 22 a height of 470.
    setSize (newButton->getRight() + list->getX(), okButton->getBottom() + list->getY());
    window = LaunchModalDialog (Translate ("extra skins"), this, nullptr, listener, dialogId);
}

juce::Uuid ExtraSkinsDlg::GetRowSkinUUID (int row) const
{
    // This is the id of the chosen skin, not the row's own id. It is null for a new row until a
    // name is picked.
    return list->model.GetChoiceId (row);
}

juce::String ExtraSkinsDlg::GetRowSkinName (int row) const
{
    return list->model.GetCellText (row, 3);
}

juce::String ExtraSkinsDlg::GetRowSkinType (int row) const
{
    if (row < 0 || row >= GetNumRows())
        return {};
    // Turns the shown text back into the stored key, for example the translation of "light" into
    // "led". A row whose type was never chosen gives an empty text.
    if (auto* type = EST::FindByShownText (list->model.GetCellText (row, 2)))
        return type->storedKey;
    return {};
}

juce::String ExtraSkinsDlg::SkinTypeToDisplayName (const juce::String& typeKey)
{
    for (auto& t : EST::types)
        if (typeKey == t.storedKey)
            return Translate (t.displayKey);
    return {};
}

void ExtraSkinsDlg::AddSkinRow()
{
    // The row gets a random id of its own, so several new rows can be told apart before they have
    // skins.
    const int row = list->model.AddRow (juce::Uuid());
    list->model.SetCellText (row, 2, Translate ("chooseSkinType"));
    list->model.SetCellTextAndId (row, 3, {}, juce::Uuid::null());
    list->updateContent();
    list->repaint();
}

void ExtraSkinsDlg::DeleteSelectedSkinRow()
{
    const auto selected = list->model.selectedRowId;
    if (selected.isNull())
        return;
    int row = -1;
    for (int i = 0; i < GetNumRows(); ++i)
        if (list->model.GetRowId (i) == selected)
            row = i;
    if (row < 0)
        return;
    // The index was found before the removal, so afterwards it points to the following row. Of
    // three rows, deleting row 1 selects the former row 2, now at 1; deleting the last row clears
    // the selection.
    list->model.RemoveRow (row);
    list->updateContent();
    list->FitColumnsToWidth();
    // The selection moves to the row now at that place, if any.
    if (row < GetNumRows())
        list->selectRow (row);
    else
        list->deselectAllRows();
}

void ExtraSkinsDlg::UpdateRowThumbnail (int row, const juce::Uuid& skinId)
{
    if (globalsServer == nullptr)
        return;
    const auto typeText = list->model.GetCellText (row, 2);
    const auto name = list->model.GetCellText (row, 3);
    // Declared outside the locked block, so the skin lock is already released when the table is
    // changed.
    juce::Image picture;
    {
        const juce::ScopedLock lock (globalsServer->SkinLock);
        if (typeText == Translate ("knob ring"))
        {
            auto* base = EST::FindDefaultSkin (globalsServer, 1, "knob");
            if (base == nullptr)
                return;
            // Rings and overlays are found by name within the base skin's list; the other types
            // are looked up by skin id.
            if (auto* rings = globalsServer->GetKnobRingThumbnails (base))
                for (auto* ring : *rings)
                    if (ring != nullptr && ring->skin != nullptr && ring->skin->GetName() == name)
                    {
                        picture = ring->thumbnail;
                        break;
                    }
        }
        else if (typeText == Translate ("button overlay"))
        {
            if (auto* base = EST::FindDefaultSkin (globalsServer, 3, "button"))
                if (auto* overlays = globalsServer->GetButtonOverlayThumbnails (base, false))
                    for (auto* overlay : *overlays)
                        if (overlay != nullptr && overlay->name == name)
                        {
                            picture = overlay->image;
                            break;
                        }
        }
        else
        {
            picture = globalsServer->GetSkinThumbnailById (skinId);
        }
    }
    // The image goes into the row before the waiting test, which looks at that very cell. The
    // timer starts when the picture is still missing, the row can expect one and no timer is
    // running.
    list->SetRowImage (row, picture);
    if (! picture.isValid() && IsRowWaitingForPicture (row) && ! isTimerRunning())
        startTimer (pictureRetryMs);
}

bool ExtraSkinsDlg::IsRowWaitingForPicture (int row) const
{
    // A row without a chosen skin has nothing to wait for; counting it would keep the timer
    // running for as long as the dialog is open.
    if (row < 0 || row >= GetNumRows() || list->model.GetChoiceId (row).isNull())
        return false;
    // Ring and overlay pictures are drawn when asked for: they never wait.
    const auto typeText = list->model.GetCellText (row, 2);
    if (typeText == Translate ("knob ring") || typeText == Translate ("button overlay"))
        return false;
    auto* cell = list->model.GetCell (row, 1);
    return cell == nullptr || ! cell->originalImage.isValid();
}

void ExtraSkinsDlg::timerCallback()
{
    bool waiting = false;
    if (window != nullptr)
        for (int row = 0; row < GetNumRows(); ++row)
            if (IsRowWaitingForPicture (row))
            {
                // Tries again and then tests the row a second time, so a picture that has just
                // arrived no longer counts as waiting. Once no row waits, or the window has
                // closed, the timer stops.
                UpdateRowThumbnail (row, list->model.GetChoiceId (row));
                waiting = waiting || IsRowWaitingForPicture (row);
            }
    if (! waiting)
        stopTimer();
}

void ExtraSkinsDlg::OnCellChanged (int row, int columnId)
{
    // A new type needs no work here, since the list itself clears the skin and picture when the
    // type changes.
    if (columnId == 3)
        UpdateRowThumbnail (row, list->model.GetChoiceId (row));
}

void ExtraSkinsDlg::buttonClicked (juce::Button* button)
{
    if (button == newButton.get())
    {
        AddSkinRow();
    }
    else if (button == deleteButton.get())
    {
        DeleteSelectedSkinRow();
    }
    else if (button == okButton.get())
    {
        if (auto* w = window.getComponent())
        {
            // Set before the window is told to close, because the destructor passes this code on.
            // Cancel leaves the 0 that Launch stored.
            resultCode = 1;
            w->exitModalState (1);
        }
    }
    else if (button == cancelButton.get())
    {
        if (auto* w = window.getComponent())
            w->exitModalState (0);
    }
}

void ExtraSkinsDlg::paint (juce::Graphics& g)
{
    // The fixed dark grey goes down first, so the background is filled even when the look-and-feel
    // names no colour or a translucent one.
    g.fillAll (juce::Colour (0xff282828));
    auto& lookAndFeel = getLookAndFeel();
    if (lookAndFeel.isColourSpecified (0x103e800))
        g.fillAll (lookAndFeel.findColour (0x103e800));
}
