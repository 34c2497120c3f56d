/*
 * Builds a control's context menu, carries out the chosen entry, and turns z-order commands into
 * listener calls. ShowContextMenu has AddContextMenuItems fill the menu and passes the resulting
 * id to HandleContextMenuResult, so an id added in the one needs a case in the other. Locks,
 * unlinking, deletion and z-order go through the control itself, while duplicating, linking and
 * saving a set need the server and do nothing when it is null.
 */
#include "designer/controls/CEditableControl.h"
#include "designer/controls/CDesignerPrompts.h"
#include "platform/TranslationTable.h"

using namespace ControlKeys;

namespace ControlMenuHelpers
{
    // The main window's Z-order commands, in the menu's order, with their texts.
    struct TZOrderCommand
    {
        int commandId;
        const char* textKey;
    };
    // The ids do not follow the menu order: 10013 comes before 10012. HandleContextMenuResult
    // matches them by value, so rows can be reordered here without touching it.
    const TZOrderCommand zOrderCommands[] = { { 10011, "menu_popup:bring to front" },
                                              { 10013, "menu_popup:bring forward" },
                                              { 10012, "menu_popup:send to back" },
                                              { 10014, "menu_popup:send backwards" } };

    void AddItemWithShortcutText (juce::PopupMenu& menu, int id, const juce::String& text, const juce::String& shortcut)
    {
        juce::PopupMenu::Item item (text);
        item.itemID = id;
        item.shortcutKeyDescription = shortcut;
        menu.addItem (std::move (item));
    }
}

void CEditableControl::ShowContextMenu()
{
    juce::PopupMenu menu;
    AddContextMenuItems (menu);
    // The returned flag is dropped here, so a result that fits no case simply leaves the control
    // as it was.
    HandleContextMenuResult (CDesignerPrompts::Get().ShowMenu (menu, component));
}

void CEditableControl::AddContextMenuItems (juce::PopupMenu& menu)
{
    using namespace ControlMenuHelpers;
    auto* server = GetGlobalsServer();
    auto* commands = server != nullptr ? server->GetCommandManager() : nullptr;

    // The command manager gives the commands' enabling and keys; without it
    // (or when it does not know a command) the entry is a plain item.
    for (auto& command : zOrderCommands)
    {
        // Both branches give the item the command id, so "bring to front" is 10011 with or without
        // a command manager.
        if (commands != nullptr && commands->getCommandForID (command.commandId) != nullptr)
            menu.addCommandItem (commands, command.commandId, Translate (command.textKey));
        else
            menu.addItem (command.commandId, Translate (command.textKey));
    }
    menu.addSeparator();

    // The last argument is the tick. It shows the present lock state, and choosing the entry flips
    // that state in HandleContextMenuResult.
    if (HasSizeProperties())
        menu.addItem (menuLockSize, Translate ("props.lockSize"), true, IsSizeLocked());
    menu.addItem (menuLockPosition, Translate ("props.lockPosition"), true, IsPositionLocked());
    menu.addSeparator();

    AddItemWithShortcutText (menu, menuDuplicate, Translate ("menu_popup:dupe_control"),
                             Translate ("menu_popup_win:dupe_control"));
    AddItemWithShortcutText (menu, menuDelete, Translate ("menu_popup:delete_control"), "del");
    // Unlink below looks at this control's own links and so needs no server.
    if (server != nullptr && server->CountSelectedControlsNotLinkedTo (this) > 0)
        menu.addItem (menuLink, Translate ("menu_popup:link"));
    if (GetNumLinkedControls() > 0)
        menu.addItem (menuUnlink, Translate ("menu_popup:unlink"));
    menu.addItem (menuSaveControlSet, Translate ("menu_popup:save_set"));
}

bool CEditableControl::HandleContextMenuResult (int result)
{
    auto* server = GetGlobalsServer();
    switch (result)
    {
        // Two ids lead to each z-order move, a short one and the command id: 3 and 10013 both
        // bring the control forward.
        case 1: case 10011: OnControlToFront(); break;
        case 3: case 10013: OnControlForward(); break;
        case 2: case 10012: OnControlToBack(); break;
        case 4: case 10014: OnControlBackward(); break;
        case menuLockSize:      SetSizeLocked (! IsSizeLocked()); break;
        case menuLockPosition:  SetPositionLocked (! IsPositionLocked()); break;
        case menuDuplicate:     DuplicateFromMenu(); break;
        // Deletion is just announced here. The id follows the text with no separator, in the same
        // form that the delete key sends from OnKeyPressed, so a receiver has to split it by the
        // known prefix.
        case menuDelete:        sendActionMessage ("Delete Control" + GetUUIDString()); break;
        case menuLink:          if (server != nullptr) server->LinkSelectedControls (true); break;
        case menuUnlink:        UnlinkAll (true, true, true); break;
        case menuSaveControlSet: if (server != nullptr) server->ShowSaveControlSetDialog (this); break;
        default:                return false;
    }
    return true;
}

void CEditableControl::DuplicateFromMenu()
{
    auto* server = GetGlobalsServer();
    if (server == nullptr)
        return;

    server->BeginUndoTransaction (Translate ("dupe.controls"));
    // Raised after the transaction is opened and lowered at the end. There is no return in
    // between, and one added later would leave the count too high.
    ++server->undoGroupCount;

    juce::Array<CEditableControl*> selection;
    server->GetSelectedControls (selection);
    // An empty selection also takes this branch, so the control whose menu was used is copied even
    // if it is not selected.
    if (selection.size() < 2)
    {
        // A copy of a locked control can be moved away from the original.
        auto* copy = server->DuplicateControl (this, -1, -1, false);
        // The lock is cleared in the copy's tree, so the original stays locked.
        if (copy != nullptr && copy->IsPositionLocked())
            copy->GetControlTree().setProperty (lockPosition, false, server->GetUndoManager (false));
    }
    else
    {
        server->DuplicateSelection (this, false);
    }

    --server->undoGroupCount;
}

//==============================================================================
void CEditableControl::AnnounceZOrderMove (bool wholeWay, bool towardsFront)
{
    // wholeWay picks the listener call and towardsFront the direction: OnControlToBack passes true
    // and false, which asks for the whole way to the back. The text notice follows once the
    // listeners have had the request.
    if (wholeWay)
        CallListeners ([this, towardsFront] (Listener& l) { l.BringSelectedControlsToFrontOrBack (this, towardsFront); });
    else
        CallListeners ([this, towardsFront] (Listener& l) { l.BringSelectedControlsForwardsOrBackwards (this, towardsFront); });
    NotifyListenersWithText ("Z-Order changed");
}

void CEditableControl::OnControlToFront()  { AnnounceZOrderMove (true, true); }
void CEditableControl::OnControlForward()  { AnnounceZOrderMove (false, true); }
void CEditableControl::OnControlToBack()   { AnnounceZOrderMove (true, false); }
void CEditableControl::OnControlBackward() { AnnounceZOrderMove (false, false); }
