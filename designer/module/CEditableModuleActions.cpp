/*
 * Turns the text messages sent by controls into changes to the module. The callback finds the
 * request by its prefix, reads the control's id from the rest of the text and passes it to the
 * method that moves the selection, deletes controls or converts jacks. Deleting and converting
 * both have to keep the controls array, the controls tree, the selection and the links between
 * controls in step, and they tell the listeners which id has gone. The undo counters and the
 * deleting flag they raise must come down again on the way out.
 */
#include "designer/module/CEditableModule.h"
#include "designer/controls/CEditableJack.h"

namespace
{
    // A control's request: the prefix followed directly by its "UUID" text.
    // Tested in this order; the first prefix that matches wins.
    enum class TControlRequest { nextControl, previousControl, deleteControls, toInputJack, toOutputJack, toPolyJack, toMonoJack };

    struct TRequestPrefix
    {
        const char* prefix;
        TControlRequest request;
    };

    // No entry here is the beginning of another, so the order does not decide anything yet. A new
    // prefix that extends an existing one has to stand before it, or the shorter one would take
    // its messages.
    const TRequestPrefix requestPrefixes[] = {
        { "control: tab key clicked", TControlRequest::nextControl },
        { "control: shift+tab key clicked", TControlRequest::previousControl },
        { "Delete Control", TControlRequest::deleteControls },
        { "Convert To Input Jack", TControlRequest::toInputJack },
        { "Convert To Output Jack", TControlRequest::toOutputJack },
        { "Convert To Poly Jack", TControlRequest::toPolyJack },
        { "Convert To Mono Jack", TControlRequest::toMonoJack },
    };
}

void CEditableModule::actionListenerCallback (const juce::String& message)
{
    // The timer's message carries no id and is compared whole, before the table is searched.
    if (message == "module.externalSourceTimer")
    {
        ImportSourceIfChanged();
        return;
    }

    for (auto& entry : requestPrefixes)
    {
        if (! message.startsWith (entry.prefix))
            continue;

        // Everything after the prefix is the id: "Delete Control" has 14 characters, so the text
        // from index 14 on is parsed. Malformed text raises no error here; it gives an id that the
        // lookup in the called method has to reject.
        const juce::Uuid id (message.substring ((int) std::strlen (entry.prefix)));
        switch (entry.request)
        {
            case TControlRequest::nextControl:      SelectAdjacentControl (id, false); break;
            case TControlRequest::previousControl:  SelectAdjacentControl (id, true); break;
            case TControlRequest::deleteControls:   DeleteControlAndSelection (id); break;
            // The number is the mode that ConvertedJackType switches on. Mind the order: input is
            // 1 and output is 0.
            case TControlRequest::toInputJack:      ConvertJack (id, 1); break;
            case TControlRequest::toOutputJack:     ConvertJack (id, 0); break;
            case TControlRequest::toPolyJack:       ConvertJack (id, 2); break;
            case TControlRequest::toMonoJack:       ConvertJack (id, 3); break;
        }
        return;
    }
}

void CEditableModule::SelectAdjacentControl (const juce::Uuid& id, bool backwards)
{
    if (controls.size() < 2)
        return;

    auto* control = FindControlByUUID (id);
    // An unknown id gives a null control, for which indexOf returns -1, so the next test covers
    // both a missing control and one outside the array.
    const int index = controls.indexOf (control);
    if (index < 0)
        return;

    const int last = controls.size() - 1;
    // Wraps at both ends. With three controls, forward from index 2 goes to 0 and backward from
    // index 0 goes to 2, so the target is a valid index for getUnchecked.
    const int target = backwards ? (index == 0 ? last : index - 1)
                                 : (index == last ? 0 : index + 1);

    // The walk ends with the target as the only selected control, also
    // when it was one of several selected before.
    if (! bTestMode)
        ClearSelection (true);
    SelectControl (controls.getUnchecked (target), false);
}

void CEditableModule::DeleteControlAndSelection (const juce::Uuid& id)
{
    // Both are raised before the lookup and lowered after it, also when the id is unknown. An
    // early return between here and the end would leave them raised.
    bDeletingControls = true;
    ++undoRedoDepth;

    if (auto* control = FindControlByUUID (id))
    {
        // Copied first, because clearing the selection further down would lose the other controls
        // that are to be deleted too.
        const auto selectionCopy = selection.GetSelectedControls();

        if (auto* component = control->GetRuntimeComponent())
            if (auto* parent = component->getParentComponent())
                parent->removeChildComponent (component);

        // The name is the ".multi" one while several controls are selected.
        if (auto* services = GetGlobalsServer())
        {
            services->BeginUndoTransaction (control->MakeUndoTransactionName ("delete control"));
            ++services->undoGroupCount;
        }

        controlsTree.removeChild (control->GetControlTree(), GetUndoManager (false));

        const auto uuidText = control->GetUUIDString();
        CallListeners ([&uuidText] (Listener& l) { l.ControlRemoved (uuidText); });

        // Done while the control object can still be used. The listeners get a null selection so
        // that they do not hold on to the deleted control.
        if (control == selection.GetCurrentControl() && ! bTestMode)
        {
            if (ContainsControl (control))
                RepaintControl (control);
            selection.ForgetCurrentControl();
            ClearSelection (true);
            CallListeners ([] (Listener& l) { l.SelectedControlChanged (nullptr); });
        }

        TakeOutOfModule (control);
        for (auto* other : controls)
            other->UnlinkControl (id);

        // A control in the copy may have left the module by now, so membership is tested before
        // its UUID is read.
        for (auto* other : selectionCopy)
            if (other != control && ContainsControl (other))
                RemoveControlByUUID (other->GetUUID(), true);

        if (auto* services = GetGlobalsServer())
            --services->undoGroupCount;
    }

    --undoRedoDepth;
    repaint();
    bDeletingControls = false;
}

namespace
{
    template <class JackClass>
    bool IsJackClass (CEditableControl* control)
    {
        return dynamic_cast<JackClass*> (control) != nullptr;
    }

    // The type a jack becomes: 0 to output, 1 to input, 2 to poly, 3 to mono.
    // By the jack's class, not its stored type; -1 for anything else.
    int ConvertedJackType (CEditableControl* control, int mode)
    {
        // A jack that already has the requested direction or channel kind gives -1, as do MIDI
        // jacks for poly and mono. An input audio jack gives -1 for mode 1, and ConvertJack leaves
        // it alone.
        switch (mode)
        {
            case 0:
                if (IsJackClass<CEditableInputAudioJack> (control)) return CEditableOutputAudioJack::typeId;
                if (IsJackClass<CEditableInputPolyJack> (control))  return CEditableOutputPolyJack::typeId;
                if (IsJackClass<CEditableMIDIInputJack> (control))  return CEditableMIDIOutputJack::typeId;
                break;
            case 1:
                if (IsJackClass<CEditableOutputAudioJack> (control)) return CEditableInputAudioJack::typeId;
                if (IsJackClass<CEditableOutputPolyJack> (control))  return CEditableInputPolyJack::typeId;
                if (IsJackClass<CEditableMIDIOutputJack> (control))  return CEditableMIDIInputJack::typeId;
                break;
            case 2:
                if (IsJackClass<CEditableInputAudioJack> (control))  return CEditableInputPolyJack::typeId;
                if (IsJackClass<CEditableOutputAudioJack> (control)) return CEditableOutputPolyJack::typeId;
                break;
            case 3:
                if (IsJackClass<CEditableInputPolyJack> (control))  return CEditableInputAudioJack::typeId;
                if (IsJackClass<CEditableOutputPolyJack> (control)) return CEditableOutputAudioJack::typeId;
                break;
            default:
                break;
        }
        return -1;
    }
}

void CEditableModule::ConvertJack (const juce::Uuid& id, int mode)
{
    auto* found = FindControlByUUID (id);
    if (found == nullptr)
        return;

    // The jack that sent the request is converted even if it is not selected. The list is a copy
    // because the selection changes inside the loop.
    auto work = selection.GetSelectedControls();
    work.addIfNotAlreadyThere (found);

    auto* services = GetGlobalsServer();
    if (services != nullptr)
    {
        services->BeginUndoTransaction (found->MakeUndoTransactionName ("change jack type"));
        ++services->undoGroupCount;
    }
    auto* um = GetUndoManager (true);

    for (int i = work.size(); --i >= 0;)
    {
        auto* old = work.getUnchecked (i);
        if (! ContainsControl (old))
            continue;
        const int newType = ConvertedJackType (old, mode);
        if (newType < 0)
            continue;

        juce::Rectangle<int> oldBounds;
        if (auto* component = old->GetRuntimeComponent())
            oldBounds = component->getBounds();

        // A copy: the old tree stays where it is until it leaves as part of
        // this step.
        auto* made = AddNewControl (newType, oldBounds.getPosition(), true, old->GetControlTree().createCopy(),
                                    false, false, false);
        // Nothing of the old jack has been touched yet, so a failed creation leaves it in place.
        if (made == nullptr)
            continue;
        // The tree was copied from the old jack, so the type is written over with the new one.
        made->GetControlTree().setProperty (ControlKeys::controlType, newType, nullptr);

        if (mode == 2 || mode == 3)
        {
            // The default skin may change the size, so the new jack is centred on the old one.
            // From a width of 31 to 41 at x = 100, it moves to 100 + (31 - 41) / 2 = 95.
            made->ApplyDefaultSkin (31, 31, true);
            if (auto* component = made->GetRuntimeComponent())
                if (component->getWidth() != oldBounds.getWidth() || component->getHeight() != oldBounds.getHeight())
                    made->SetControlPosition (component->getX() + (oldBounds.getWidth() - component->getWidth()) / 2,
                                              component->getY() + (oldBounds.getHeight() - component->getHeight()) / 2, um);
        }

        if (auto* component = old->GetRuntimeComponent())
            if (auto* parent = component->getParentComponent())
                parent->removeChildComponent (component);

        // The new jack takes the old one's place in the stacking order.
        const int index = controls.indexOf (old);
        // With A, old, B, made the index is 1: made is taken out without being deleted and
        // inserted at 1, which pushes old to 2, where it is removed. The index is read first, so
        // made must stand behind old. The old jack moves to removedControls and can still be used
        // below.
        controls.removeObject (made, false);
        controls.insert (index, made);
        removedControls.add (controls.removeAndReturn (index + 1));
        made->GetControlTree().setProperty (ControlKeys::zOrder, index, um);

        {
            const juce::ScopedValueSetter<bool> deleting (bDeletingControls, true);
            controlsTree.removeChild (old->GetControlTree(), um);
        }

        // Read before ForgetControl, which may change what the selection reports as current.
        const bool wasCurrent = old == selection.GetCurrentControl();
        selection.ForgetControl (old);
        if (wasCurrent)
        {
            selection.ForgetCurrentControl();
            SelectControl (made, false);
        }

        DetachFromModuleBase (old);

        // Links run both ways: the new jack takes over the old one's own links, then each control
        // linked to the old jack is pointed at the new one.
        made->GetLinkedControlsTree().copyPropertiesFrom (old->GetLinkedControlsTree(), um);
        for (auto* other : controls)
        {
            if (other != made && other->IsLinkedTo (old))
            {
                other->UnlinkControl (old->GetUUID());
                other->LinkControl (made);
            }
        }

        const auto oldText = old->GetUUIDString();
        CallListeners ([&oldText] (Listener& l) { l.ControlRemoved (oldText); });
    }

    // Runs once after the loop, when the array has its final order.
    UpdateZOrderStuffToMatchControlsArray (um);
    if (services != nullptr)
        --services->undoGroupCount;
    repaint();
}
