// The control menu of a runtime control. The mapping entries belong to a
// host main component, which no role of this program creates, so the menu
// offers "Edit Value" and "Return To Default Value", or the learn entries
// when the mapping side asks for them.

#include "platform/TranslationTable.h"
#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/controls/base/OmbrixComponentUndo.h"
#include "runtime/controls/base/ControlRack.h"
#include "runtime/engine/OmbrixObjects.h"

namespace
{
    enum LearnItem { menuMidiLearn = 4, menuUnlearn = 5, menuUnlearnAll = 11 };
}

juce::PopupMenu OmbrixComponent::BuildContextMenu (bool learnOnly, bool editOnly)
{
    juce::PopupMenu menu;
    if (! learnOnly)
    {
        menu.addItem (menuEditValue, Translate ("Edit Value"), CanEditValue());
        const bool canReturn = hasDefaultValue && std::abs (GetValue() - defaultValue) > 0.001;
        menu.addItem (menuReturnToDefault, Translate ("Return To Default Value"), canReturn);
    }
    else
    {
        const bool hasModule = ownerModule.get() != nullptr;
        menu.addItem (menuMidiLearn, Translate ("MIDI Learn"), hasModule);
        menu.addItem (menuUnlearn, Translate ("Unlearn"), hasModule);
        menu.addSeparator();
        menu.addItem (menuUnlearnAll, Translate ("Unlearn All"), hasModule);
    }
    juce::ignoreUnused (editOnly);
    return menu;
}

void OmbrixComponent::ShowContextMenu (juce::Point<int> screenPosition, bool learnOnly, bool editOnly)
{
    if (! showsContextMenu)
        return;
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (! c->isEnabled())
            return;

    auto menu = BuildContextMenu (learnOnly, editOnly);
    juce::WeakReference<OmbrixComponent> self (this);
    const int choice = menu.showMenu (juce::PopupMenu::Options()
                                          .withTargetScreenArea ({ screenPosition.x, screenPosition.y, 1, 1 }));
    if (choice != 0 && self.get() != nullptr)
        HandleContextMenuChoice (choice);
}

void OmbrixComponent::HandleContextMenuChoice (int itemId)
{
    auto* undoManager = GetUndoManager();
    switch (itemId)
    {
        case menuEditValue:
            if (globals != nullptr && globals->cabinetManager != nullptr)
                globals->cabinetManager->UpdateValueToolTip (this);
            break;

        case menuReturnToDefault:
            if (! hasDefaultValue)
                break;
            if (undoManager != nullptr && ownerModule.get() != nullptr)
            {
                undoManager->beginNewTransaction (Translate ("Edit") + " " + displayName);
                undoManager->perform (new OmbrixComponentUndo (globals, *this, GetValue(), defaultValue, 0));
            }
            break;

        case menuMidiLearn:
            if (undoManager != nullptr)
                undoManager->beginNewTransaction (Translate ("MIDI Learn"));
            break;

        case menuUnlearn:
            if (undoManager != nullptr)
                undoManager->beginNewTransaction (Translate ("Unlearn MIDI"));
            break;

        default:
            break;
    }
}
