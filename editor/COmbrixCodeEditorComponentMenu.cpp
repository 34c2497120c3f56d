// The right-click menu and the editing commands, with Cut, Delete and Paste
// enabled only where the read-only lines leave something to edit.
#include "editor/COmbrixCodeEditorComponent.h"
#include "platform/TranslationTable.h"

namespace
{
    // The designer's "toggle.breakpoint" command, registered by the main window.
    constexpr juce::CommandID toggleBreakpointCommand = 10010;

    namespace Ids = juce::StandardApplicationCommandIDs;
}

// The first test stops the && when there is nothing to undo, so the read-only check is made only
// for an existing step.
bool COmbrixCodeEditorComponent::CanUndoStep() const
{
    // The document refuses a step that would change a read-only line, so
    // offering it would be a command that does nothing.
    return document.GetActiveUndoManager().canUndo() && ! document.UndoWouldChangeReadOnlyLine();
}

bool COmbrixCodeEditorComponent::CanRedoStep() const
{
    return document.GetActiveUndoManager().canRedo() && ! document.RedoWouldChangeReadOnlyLine();
}

// The standard command IDs double as menu result codes, which lets performPopupMenuAction hand a
// choice straight to performCommand. Whether an item is enabled is settled here, once, when the
// menu is built.
void COmbrixCodeEditorComponent::addPopupMenuItems (juce::PopupMenu& menu, const juce::MouseEvent*)
{
    const bool hasSelection = selectionStart != selectionEnd;

    menu.addItem (Ids::cut, Translate ("Cut"), CanCutOrDelete());
    menu.addItem (Ids::copy, Translate ("Copy"), hasSelection);
    menu.addItem (Ids::paste, Translate ("Paste"), CanPaste());
    menu.addItem (Ids::del, Translate ("Delete"), CanCutOrDelete());
    menu.addSeparator();
    menu.addItem (Ids::selectAll, Translate ("Select All"));
    menu.addSeparator();
    menu.addItem (Ids::undo, Translate ("Undo"), CanUndoStep());
    menu.addItem (Ids::redo, Translate ("Redo"), CanRedoStep());

    auto* services = GetGlobalsServer();
    // Without the services or their command manager the breakpoint item and its separator are left
    // out. The item takes its enabled state from the command's target, not from this editor's own
    // tests.
    if (auto* commands = services != nullptr ? services->GetCommandManager() : nullptr)
    {
        menu.addSeparator();
        menu.addCommandItem (commands, toggleBreakpointCommand, Translate ("toggle.breakpoint"));
    }
}

// The breakpoint choice is picked out before performCommand, whose own case works on the caret's
// line, while the menu may have been opened over another.
void COmbrixCodeEditorComponent::performPopupMenuAction (int menuItemID)
{
    // The menu's window took the display's keyboard focus from the editor
    // and gives it back only after the choice is delivered.
    if (menuItemID == toggleBreakpointCommand)
        ToggleBreakpointOfMenuOrCaretLine();
    else
        performCommand (menuItemID);
}

// The result tells whether the ID is known, not whether the text changed: a paste that inserts
// nothing still returns true.
bool COmbrixCodeEditorComponent::performCommand (juce::CommandID commandID)
{
    switch (commandID)
    {
        // Delete uses cut() and Cut uses cutToClipboard(); exchanging them would make Delete
        // overwrite the clipboard.
        case Ids::del:        cut(); break;
        case Ids::cut:        cutToClipboard(); break;
        case Ids::copy:       copyToClipboard(); break;
        case Ids::paste:      pasteFromClipboard(); break;
        case Ids::selectAll:  selectAll(); break;
        case Ids::undo:       undo(); break;
        case Ids::redo:       redo(); break;
        case toggleBreakpointCommand: ToggleBreakpointAtCaret(); break;
        default:              return false;
    }

    return true;
}

// Commands this editor does not handle go on to the nearest parent component that is a command
// target.
juce::ApplicationCommandTarget* COmbrixCodeEditorComponent::getNextCommandTarget()
{
    return findFirstTargetParentComponent();
}

// Each ID listed here has a case in both getCommandInfo and performCommand, so a new command needs
// all three. The breakpoint toggle is not listed, since it is registered elsewhere.
void COmbrixCodeEditorComponent::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    for (juce::CommandID id : { Ids::cut, Ids::copy, Ids::paste, Ids::del, Ids::selectAll, Ids::undo, Ids::redo })
        commands.add (id);
}

void COmbrixCodeEditorComponent::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    const auto ctrl = juce::ModifierKeys::commandModifier;

    auto describe = [&result] (const char* shortName, const char* description, bool active)
    {
        // setInfo overwrites the flags, including the one for disabled, so setActive has to come
        // after it.
        result.setInfo (Translate (shortName), Translate (description), "Editing", 0);
        result.setActive (active);
    };

    switch (commandID)
    {
        case Ids::cut:
            describe ("Cut", "Copies the currently selected text to the clipboard and deletes it.", CanCutOrDelete());
            result.defaultKeypresses.add (juce::KeyPress ('x', ctrl, 0));
            break;
        case Ids::copy:
            describe ("Copy", "Copies the currently selected text to the clipboard.", selectionStart != selectionEnd);
            result.defaultKeypresses.add (juce::KeyPress ('c', ctrl, 0));
            break;
        case Ids::paste:
            describe ("Paste", "Inserts text from the clipboard.", CanPaste());
            result.defaultKeypresses.add (juce::KeyPress ('v', ctrl, 0));
            break;
        case Ids::del:
            // No default key is added, because the Delete key already reaches the editor through
            // the key mapper in keyPressed.
            describe ("Delete", "Deletes any selected text.", CanCutOrDelete());
            break;
        case Ids::selectAll:
            describe ("Select All", "Selects all the text in the editor.", true);
            result.defaultKeypresses.add (juce::KeyPress ('a', ctrl, 0));
            break;
        case Ids::undo:
            // CanUndoStep looks at single read-only lines; `readOnly` blocks the step for the
            // editor as a whole.
            describe ("Undo", "Undo", CanUndoStep() && ! readOnly);
            result.defaultKeypresses.add (juce::KeyPress ('z', ctrl, 0));
            break;
        case Ids::redo:
            describe ("Redo", "Redo", CanRedoStep() && ! readOnly);
            result.defaultKeypresses.add (juce::KeyPress ('z', ctrl | juce::ModifierKeys::shiftModifier, 0));
            break;
        default:
            break;
    }
}

bool COmbrixCodeEditorComponent::perform (const InvocationInfo& info)
{
    return performCommand (info.commandID);
}
