// The control menu of a runtime control. The mapping entries belong to a
// host main component, which no role of this program creates: without one
// the menu offers "Edit Value" and "Return To Default Value", or the learn
// entries when the mapping side asks for them.

#include "platform/TranslationTable.h"
#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/controls/base/OmbrixComponentUndo.h"
#include "runtime/controls/base/ControlRack.h"
#include "runtime/controls/base/ControlLearning.h"
#include "runtime/engine/OmbrixObjects.h"

namespace
{
    // These IDs share one switch with MenuItem from the header (1 and 2), so values must stay
    // distinct across both enums, and 0 is reserved for a dismissed menu. The last two entries
    // open ranges: perform control i has ID 10000 + i, and IDs from 100000 up belong to
    // automation.
    enum LearnItem { menuMidiLearn = 4, menuUnlearn = 5, menuUnlearnPerformAssignments = 10, menuUnlearnAll = 11,
                     menuPerformNone = 9999, menuFirstPerform = 10000, menuAutomationNone = 100000 };

    // The kind of perform control that can drive a control: 1 knob-like,
    // 2 button-like, 0 none.
    int PerformKindOf (OmbrixComponent& control)
    {
        auto* c = control.component;
        // The button test comes first, so a button whose skin type is "switch" still counts as
        // kind 2. A null component fails both casts and is judged by its skin type alone.
        if (dynamic_cast<juce::Button*> (c) != nullptr)
            return 2;
        if (dynamic_cast<juce::Slider*> (c) != nullptr || control.GetSkinType() == "switch")
            return 1;
        return 0;
    }

    // Null when the control has no rack or the rack has no mapping side. Callers look it up afresh
    // and test it each time instead of keeping the pointer while a menu is open.
    ControlLearning* LearningOf (const OmbrixComponent& control)
    {
        auto* rack = control.GetRack();
        return rack != nullptr ? rack->GetControlLearning() : nullptr;
    }
}

// Builds the menu without showing it or changing the control. If both flags are set, learnOnly
// wins: the value entries are left out and the learn entries follow.
juce::PopupMenu OmbrixComponent::BuildContextMenu (bool learnOnly, bool editOnly)
{
    juce::PopupMenu menu;
    const bool fullMenu = ! learnOnly && ! editOnly && globals != nullptr && globals->hostInterface != nullptr;
    if (! learnOnly)
    {
        menu.addItem (menuEditValue, Translate ("Edit Value"), CanEditValue());
        // The tolerance absorbs rounding: with a default of 0.5, a value of 0.5004 leaves the
        // entry greyed, while 0.51 enables it.
        const bool canReturn = hasDefaultValue && std::abs (GetValue() - defaultValue) > 0.001;
        menu.addItem (menuReturnToDefault, Translate ("Return To Default Value"), canReturn);
    }
    if (! fullMenu && ! learnOnly)
        return menu;

    auto* learning = LearningOf (*this);
    const bool hasModule = ownerModule.get() != nullptr;
    const bool learnOn = learning != nullptr && learning->IsMappingLearnOn();
    // A: not while learning; B: a mapping side to assign through.
    const bool conditionA = hasModule && ! learnOn;
    // Unlike A, this ignores whether learning is on. During a learn the full menu therefore greys
    // "Unlearn" but keeps its assign submenus usable.
    const bool conditionB = hasModule && ! learnOnly && learning != nullptr;
    const bool onPanel = learning != nullptr && learning->IsOnPerformPanel (*this);

    if (fullMenu)
        menu.addSeparator();
    // Both labels carry the same ID; HandleContextMenuChoice asks for the learn state again to
    // decide between starting and stopping.
    menu.addItem (menuMidiLearn, Translate (learnOn ? "Stop Learning" : "MIDI Learn"), hasModule);
    menu.addItem (menuUnlearn, Translate ("Unlearn"), conditionA);
    menu.addSeparator();
    // A control that sits on the perform panel gets no assign submenu; it is offered "Unlearn
    // Performance Assignments" further down instead.
    if (fullMenu && ! onPanel)
    {
        juce::PopupMenu perform;
        if (conditionB)
        {
            // A negative index means that no perform control drives this one, which puts the tick
            // on "None".
            const int driving = learning->IndexOfDrivingPerformControl (*this);
            perform.addItem (menuPerformNone, Translate ("None"), true, driving < 0);
            perform.addSeparator();
            const auto names = learning->CollectPerformControlNames (PerformKindOf (*this));
            for (int i = 0; i < names.size(); ++i)
                perform.addItem (menuFirstPerform + i, names[i], true, i == driving);
        }
        // When B is false the submenu is empty, and JUCE greys an empty submenu even if A holds.
        menu.addSubMenu (Translate ("Perform Assign"), perform, conditionA || conditionB);
    }
    if (fullMenu && ! juce::JUCEApplicationBase::isStandaloneApp())
    {
        juce::PopupMenu automation;
        if (conditionB)
        {
            const int current = learning->FindAutomationParameter (*this);
            automation.addItem (menuAutomationNone, Translate ("None"), true, current < 0);
            automation.addSeparator();
            // Parameter i gets ID 100001 + i, so the entries run from 100001 to 100128 and 100000
            // stays free for "None".
            for (int i = 0; i < 128; ++i)
                automation.addItem (menuAutomationNone + 1 + i, learning->GetAutomationParameterName (i), true, i == current);
        }
        menu.addSubMenu (Translate ("Automation Assign"), automation, conditionA || conditionB);
    }
    if (fullMenu)
    {
        menu.addSeparator();
        if (onPanel)
            menu.addItem (menuUnlearnPerformAssignments, Translate ("Unlearn Performance Assignments"), conditionA);
    }
    menu.addItem (menuUnlearnAll, Translate ("Unlearn All"), conditionA);
    return menu;
}

void OmbrixComponent::ShowContextMenu (juce::Point<int> screenPosition, bool learnOnly, bool editOnly)
{
    if (! showsContextMenu)
        return;
    // One disabled ancestor is enough to suppress the menu.
    for (auto* c = component; c != nullptr; c = c->getParentComponent())
        if (! c->isEnabled())
            return;

    auto menu = BuildContextMenu (learnOnly, editOnly);
    // showMenu runs a modal loop, during which the control may be deleted. The weak reference is
    // tested before any member is touched again.
    juce::WeakReference<OmbrixComponent> self (this);
    auto options = juce::PopupMenu::Options().withTargetScreenArea ({ screenPosition.x, screenPosition.y, 1, 1 });
    // Inside the main component, as its other menus are: a host that is a
    // plug-in's editor has no window of its own for a menu to open over.
    if (globals != nullptr && globals->hostInterface != nullptr)
        options = options.withParentComponent (globals->hostInterface);
    const int choice = menu.showMenu (options);
    if (choice != 0 && self.get() != nullptr)
        HandleContextMenuChoice (choice);
}

// Carries out one ID from BuildContextMenu. An ID that matches no case and lies below 10000, such
// as 3, changes nothing.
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
                // The transaction is opened first so that the return to default becomes an undo
                // step of its own. The undo manager takes ownership of the action and runs it at
                // once; GetValue() is read beforehand, as the value to go back to.
                undoManager->beginNewTransaction (Translate ("Edit") + " " + displayName);
                undoManager->perform (new OmbrixComponentUndo (globals, *this, GetValue(), defaultValue, 0));
            }
            break;

        case menuMidiLearn:
        {
            // This only names the transaction that the next undoable action will start, so it
            // leaves no empty undo step if none follows.
            if (undoManager != nullptr)
                undoManager->beginNewTransaction (Translate ("MIDI Learn"));
            if (auto* learning = LearningOf (*this))
            {
                if (learning->IsMappingLearnOn())
                {
                    learning->SetMappingLearnMode (false);
                }
                else
                {
                    learning->SetMappingLearnMode (true);
                    // Learn mode is switched on first, then this control is made its target, so
                    // learning starts with the control whose menu was used.
                    learning->SetMappingLearnTarget (*this, true);
                }
            }
            break;
        }

        case menuUnlearn:
            if (undoManager != nullptr)
                undoManager->beginNewTransaction (Translate ("Unlearn MIDI"));
            if (auto* learning = LearningOf (*this))
                learning->UnlearnControl (*this, true);
            break;

        case menuUnlearnPerformAssignments:
            if (undoManager != nullptr)
                undoManager->beginNewTransaction (Translate ("Unlearn Performance Assignments"));
            if (auto* learning = LearningOf (*this))
                learning->UnlearnPerformAssignments (*this);
            break;

        case menuUnlearnAll:
            // The host main component asks and, on yes, unlearns everything.
            if (auto* asker = globals != nullptr ? dynamic_cast<HostQuestionAsker*> (globals->hostInterface) : nullptr)
                asker->AskYesNoQuestion ("unlearnall", Translate ("Are You Sure?"),
                                         Translate ("All controls will be unlearned.  (You can always undo if you change your mind.)"));
            break;

        case menuPerformNone:
            if (undoManager != nullptr)
                undoManager->beginNewTransaction (Translate ("Unlearn Performance Control"));
            if (auto* learning = LearningOf (*this))
                learning->UnlearnPerformControl (*this);
            break;

        default:
            if (itemId >= menuFirstPerform && itemId < menuAutomationNone)
            {
                if (undoManager != nullptr)
                    undoManager->beginNewTransaction (Translate ("Learn Performance Control"));
                if (auto* learning = LearningOf (*this))
                {
                    // The list is gathered again because the menu holds only positions: ID 10003
                    // means entry 3. Its order must match the names shown in the menu for the same
                    // kind, and the range check covers a list that has become shorter meanwhile.
                    const auto names = learning->CollectAssignablePerformControls (PerformKindOf (*this));
                    const int index = itemId - menuFirstPerform;
                    if (juce::isPositiveAndBelow (index, names.size()))
                        learning->AssignToPerformControl (*this, names[index]);
                }
            }
            else if (itemId >= menuAutomationNone)
            {
                // The number passed on is one-based, with 0 for "None": ID 100006 gives 6, which
                // is the menu's parameter index 5.
                if (auto* learning = LearningOf (*this))
                    learning->AssignAutomationParameter (*this, itemId - menuAutomationNone);
            }
            break;
    }
}

// Presses without the left button, and controls without a mapping side, are never taken, so the
// caller handles them as usual.
bool OmbrixComponent::TakeLearnClick (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return false;
    auto* learning = LearningOf (*this);
    return learning != nullptr && learning->TakeLearnClick (*this, canBeAutomated);
}

// Draws nothing without a mapping side; otherwise the learning object decides what to draw, given
// whether the control can be automated.
void OmbrixComponent::PaintLearnOverlays (juce::Graphics& g)
{
    if (auto* learning = LearningOf (*this))
        learning->PaintLearnOverlays (g, *this, canBeAutomated);
}
