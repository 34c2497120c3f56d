/*
 * Saves and restores a module's state, manages its note tapes and changes its controls in bulk.
 * User actions go through the rack's undo manager, one transaction per action, while restoring a
 * state replaces the tapes directly. Tape undo records carry the module's ID text and the tape's
 * ID, because a tape may be deleted and created again between undo and redo. Much of the work
 * depends on the rack or its services and is left out when they are absent.
 */
#include "platform/TranslationTable.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/JavaModule.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/ModuleNoteTape.h"
#include "runtime/rack/ModuleRackServices.h"
#include "runtime/rack/ModuleUndo.h"
#include "runtime/controls/base/OmbrixComponentUndo.h"
#include "runtime/engine/OmbrixObjects.h"

namespace
{
    // Saving and restoring share these names; changing one makes states that are already saved
    // lose that value.
    const juce::Identifier notesKey ("Module_Notes"), variationsKey ("bVariationsAffectThisModule"),
                           bypassedKey ("bypassed");
}

void Module::SaveState (juce::ValueTree& tree)
{
    for (auto& control : controls)
        if (auto* live = control.get())
            if (live->SavesState())
                live->SaveState (tree);

    auto* rack = GetCabinetMgr();
    // A variation holds the control values and the bypass state only. Tapes and the variations
    // flag belong to the module itself, and RestoreState leaves them alone in the same case.
    if (rack == nullptr || ! rack->savingVariation)
    {
        if (! noteTapes.isEmpty())
        {
            juce::ValueTree notes (notesKey);
            tree.appendChild (notes, nullptr);
            for (int i = 0; i < noteTapes.size(); ++i)
            {
                // The number only keeps the names apart. Restoring walks the children in order and
                // does not look at it.
                juce::ValueTree note ("note" + juce::String (i));
                notes.appendChild (note, nullptr);
                noteTapes[i]->SaveState (note);
            }
        }
        tree.setProperty (variationsKey, variationsAffectThisModule, nullptr);
    }
    tree.setProperty (bypassedKey, bypassed, nullptr);
}

void Module::RestoreState (juce::ValueTree& tree)
{
    for (auto& control : controls)
        if (auto* live = control.get())
            if (live->SavesState())
                live->RestoreState (tree);

    auto* rack = GetCabinetMgr();
    if (rack == nullptr || ! rack->loadingVariation)
    {
        // The state replaces the tapes: adding to them would double them at
        // every undo or redo of a preset load.
        noteTapes.clear();
        // A state without notes gives an invalid tree with no children, so the module ends up with
        // no tapes.
        for (const auto& note : tree.getChildWithName (notesKey))
        {
            auto* tape = new ModuleNoteTape (*this, {});
            addAndMakeVisible (tape);
            tape->LoadState (note);
            noteTapes.add (tape);
        }
        // A state that lacks the flag counts as affected by variations. A module that does not
        // support the flag keeps its present value.
        if (SupportsVariationsFlag())
            variationsAffectThisModule = tree.getProperty (variationsKey, true);
    }
    // Bypass is restored for variations too; a state without it switches bypass off.
    SetBypassed (tree.getProperty (bypassedKey, false), false);
}

ModuleNoteTape* Module::AddNoteTape (const juce::String& text, juce::Point<int> position, bool withUndo)
{
    auto* tape = new ModuleNoteTape (*this, text);
    addAndMakeVisible (tape);
    // The size is cut to the module first, then the position is limited so that the whole tape
    // stays inside. A tape 90 wide dropped at x = 30 on a module 100 wide lands at x = 10; on a
    // module 60 wide it shrinks to 60 and lands at 0.
    const int w = juce::jmin (tape->getWidth(), getWidth()), h = juce::jmin (tape->getHeight(), getHeight());
    tape->setBounds (juce::jlimit (0, juce::jmax (0, getWidth() - w), position.x),
                     juce::jlimit (0, juce::jmax (0, getHeight() - h), position.y), w, h);
    // The list owns the tape from here on: removing it from the list deletes it.
    noteTapes.add (tape);

    auto* rack = GetCabinetMgr();
    if (withUndo && rack != nullptr)
    {
        // The style is applied without its own undo step and before the state is captured, so that
        // the record holds the final look and a single undo takes the label away. Without undo or
        // a rack the tape keeps its initial style and no editor opens.
        tape->ApplyStyle (rack->tapeStyleName, false);
        ModuleNoteTape::State state;
        tape->CaptureState (state);
        rack->GetUndoManager().beginNewTransaction ("Add Label");
        rack->GetUndoManager().perform (new ModuleTapeUndo (globals, ModuleTapeUndo::added, GetModuleIDText(),
                                                            tape->tapeID, state, state));
        tape->EditText();
    }
    return tape;
}

void Module::RemoveNoteTape (ModuleNoteTape* tape)
{
    // Only the pointer is compared, so null or a tape of another module is ignored.
    if (! noteTapes.contains (tape))
        return;
    if (auto* rack = GetCabinetMgr())
    {
        ModuleNoteTape::State state;
        // The state must be read while the tape still exists, since it is what an undo has to
        // rebuild the tape from. After this method the caller's pointer is no longer valid.
        tape->CaptureState (state);
        rack->GetUndoManager().beginNewTransaction ("Remove Label");
        rack->GetUndoManager().perform (new ModuleTapeUndo (globals, ModuleTapeUndo::removed, GetModuleIDText(),
                                                            tape->tapeID, state, state));
    }
    noteTapes.removeObject (tape);
}

void Module::RemoveAllNoteTapes (bool withUndo)
{
    auto* rack = GetCabinetMgr();
    if (withUndo && rack != nullptr && ! noteTapes.isEmpty())
    {
        // One transaction covers every tape, so a single undo brings them all back. An empty list
        // starts none.
        rack->GetUndoManager().beginNewTransaction ("Remove Labels");
        for (auto* tape : noteTapes)
        {
            ModuleNoteTape::State state;
            tape->CaptureState (state);
            rack->GetUndoManager().perform (new ModuleTapeUndo (globals, ModuleTapeUndo::removed, GetModuleIDText(),
                                                                tape->tapeID, state, state));
        }
    }
    noteTapes.clear();
}

void Module::RemoveNoteTapeByID (int tapeID)
{
    for (auto* tape : noteTapes)
        if (tape->tapeID == tapeID)
        {
            noteTapes.removeObject (tape);
            // The loop must end here, because removing an entry changes the list it is walking. An
            // unknown ID changes nothing, and no undo record is made.
            return;
        }
}

void Module::ResetControls()
{
    auto* undo = GetRackUndoManager();
    if (undo == nullptr)
        return;
    // This only marks where the next step begins. When every control already has its default,
    // nothing is performed and no undo step appears.
    undo->beginNewTransaction (Translate ("Reset Module Controls"));
    for (auto& control : controls)
    {
        auto* live = control.get();
        if (live == nullptr || ! live->hasDefaultValue)
            continue;
        const double current = live->GetValue();
        // The comparison is exact, so even a tiny deviation from the default is recorded and
        // reset.
        if (current != live->defaultValue)
            undo->perform (new OmbrixComponentUndo (globals, *live, current, live->defaultValue, false));
    }
}

void Module::RandomizeControls()
{
    auto* rack = GetCabinetMgr();
    auto* undo = GetRackUndoManager();
    if (undo == nullptr)
        return;
    auto* services = rack->rackServices;
    // Each control is about to change, and its tooltip would otherwise be free to show. The call
    // at the end lifts the suspension, so no return may be added in between.
    if (services != nullptr)
        services->SetTooltipsSuspended (true);
    undo->beginNewTransaction (Translate ("Randomize Module Controls"));
    for (auto& control : controls)
    {
        auto* live = control.get();
        if (live == nullptr || ! live->IsRandomizable())
            continue;
        const double old = live->GetValue();
        // The random number is a proportion from 0 up to but not including 1, which the control
        // maps onto its own values.
        const double next = live->ProportionToValue (juce::Random::getSystemRandom().nextDouble());
        undo->perform (new OmbrixComponentUndo (globals, *live, old, next, false));
    }
    if (services != nullptr)
        services->SetTooltipsSuspended (false);
}

void Module::RemoveAutomationAssignments (bool enabled)
{
    if (! enabled || globals == nullptr || globals->hostInterface == nullptr)
        return;
    auto* rack = GetCabinetMgr();
    auto* services = rack != nullptr ? rack->rackServices : nullptr;
    if (services == nullptr)
        return;
    // Covers the 128 automation parameters, 127 down to 0, and frees those whose live target
    // belongs to this module. The others keep their assignment.
    for (int index = 127; index >= 0; --index)
        if (services->GetAutomationTargetModule (index) == OmbrixComponent::componentID)
            services->UnassignAutomationParameter (index);
}

void Module::SaveMissingInfo (juce::ValueTree& info)
{
    int count = 0;
    juce::Point<int> lastWritten (-1, -1);
    for (auto* jack : multiJacks)
    {
        // A jack at the same position as the last one written is skipped. Only that neighbour is
        // compared: positions A, A, B, A give three children, Jack0 to Jack2.
        if (jack == nullptr || jack->getPosition() == lastWritten)
            continue;
        juce::ValueTree child ("Jack" + juce::String (count));
        const auto bounds = jack->getBounds();
        child.setProperty ("x", bounds.getX(), nullptr);
        child.setProperty ("y", bounds.getY(), nullptr);
        child.setProperty ("w", bounds.getWidth(), nullptr);
        child.setProperty ("h", bounds.getHeight(), nullptr);
        child.setProperty ("name", jack->name, nullptr);
        child.setProperty ("type", jack->GetJackKind(), nullptr);
        info.appendChild (child, nullptr);
        ++count;
        lastWritten = bounds.getPosition();
    }
    // This is the number of children written, not the length of the jack list, so it matches the
    // names Jack0 to Jack(count - 1).
    info.setProperty ("NumJacks", count, nullptr);
    auto* javaModule = dynamic_cast<JavaModule*> (this);
    // Only a Java module has a class name to store; for other modules the text is empty.
    info.setProperty ("packageName", javaModule != nullptr ? javaModule->GetClassName (false) : juce::String(), nullptr);
    info.setProperty ("width", getWidth(), nullptr);
    info.setProperty ("height", getHeight(), nullptr);
}
