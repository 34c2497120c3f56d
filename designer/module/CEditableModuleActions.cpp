#include "designer/module/CEditableModule.h"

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
    if (message == "module.externalSourceTimer")
    {
        ImportSourceIfChanged();
        return;
    }

    for (auto& entry : requestPrefixes)
    {
        if (! message.startsWith (entry.prefix))
            continue;

        const juce::Uuid id (message.substring ((int) std::strlen (entry.prefix)));
        switch (entry.request)
        {
            case TControlRequest::nextControl:      SelectAdjacentControl (id, false); break;
            case TControlRequest::previousControl:  SelectAdjacentControl (id, true); break;
            case TControlRequest::deleteControls:   DeleteControlAndSelection (id); break;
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
    const int index = controls.indexOf (control);
    if (index < 0)
        return;

    const int last = controls.size() - 1;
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
    bDeletingControls = true;
    ++undoRedoDepth;

    if (auto* control = FindControlByUUID (id))
    {
        const auto selectionCopy = selectedControls;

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

        if (control == currentControl && ! bTestMode)
        {
            if (ContainsControl (control))
                RepaintControl (control);
            currentControl = nullptr;
            ClearSelection (true);
            CallListeners ([] (Listener& l) { l.SelectedControlChanged (nullptr); });
        }

        TakeOutOfModule (control);
        for (auto* other : controls)
            other->UnlinkControl (id);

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

void CEditableModule::ConvertJack (const juce::Uuid& id, int kind)
{
    // The jack classes and their conversion come with the jack controls.
    juce::ignoreUnused (id, kind);
}
