#include "designer/module/CEditableModule.h"
#include "runtime/controls/skins/Skin.h"

void CEditableModule::SetModulePropertyUndoable (const juce::Identifier& key, const juce::String& transactionName,
                                                 const juce::var& value)
{
    auto* undoManager = CGlobalsClient::GetUndoManager (true);
    if (undoManager == nullptr)
        return;

    if (auto* services = GetGlobalsServer())
        services->BeginUndoTransaction (transactionName);
    moduleTree.setProperty (key, value, undoManager);
}

bool CEditableModule::IsBypassable() const
{
    return (bool) moduleTree.getProperty (ModuleKeys::bypassable, false);
}

void CEditableModule::SetZoomLevel (float zoom)
{
    if (zoom < GetMinDesignZoom() || zoom > GetMaxDesignZoom())
        return;
    moduleTree.setProperty (ModuleKeys::zoomLevel, (double) zoom, nullptr);
}

void CEditableModule::ApplySkinUUIDToControls (const juce::Uuid& oldSkinId, const Skin* skin)
{
    if (skin != nullptr)
        ApplySkinUUIDToControls (oldSkinId, skin->GetID());
}

void CEditableModule::ApplySkinUUIDToControls (const juce::Uuid& oldSkinId, const juce::Uuid& newSkinId)
{
    const auto newText = newSkinId.toString();
    auto* services = GetGlobalsServer();
    if (services != nullptr)
    {
        ++services->undoSuspendCount;
        ++services->undoGroupCount;
    }

    auto retarget = [&] (CEditableControl* control)
    {
        auto& tree = control->GetControlTree();
        const auto text = tree.getProperty (ControlKeys::skin).toString();
        if (text.isNotEmpty() && juce::Uuid (text) == oldSkinId)
            tree.setProperty (ControlKeys::skin, newText, nullptr);
    };

    for (auto* control : controls)
        retarget (control);
    for (auto* control : removedControls)
        retarget (control);

    if (services != nullptr)
    {
        --services->undoSuspendCount;
        --services->undoGroupCount;
    }
}

//==============================================================================
void CEditableModule::BuildPropertyPanel (CPropertyPanel* panel) { juce::ignoreUnused (panel); }
void CEditableModule::SyncPanelCopyProperty (const juce::Identifier& key) { juce::ignoreUnused (key); }
void CEditableModule::NotifyModulePropertyChanged (const juce::Identifier& key) { juce::ignoreUnused (key); }
