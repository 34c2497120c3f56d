#include "platform/TranslationTable.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CableMgr.h"
#include "platform/ValueTreeReader.h"

juce::ValueTree CabinetMgr::MakeSavedCabinet (Cabinet& cabinet, bool withCables)
{
    // Bus assignments belong to the rack they were made in, not to the file.
    const juce::ScopedValueSetter<bool> noBusAssignments (bSaveBusAssignments, false);
    juce::ValueTree saved ("SavedCabinet");
    juce::ValueTree state ("cabinet");
    cabinet.SaveState (state);
    saved.appendChild (state, nullptr);
    if (withCables)
    {
        juce::ValueTree cables ("cables");
        if (auto* layer = GetCableMgr())
            layer->SaveCables (cables, &cabinet, nullptr);
        saved.appendChild (cables, nullptr);
    }
    return saved;
}

juce::Image CabinetMgr::MakeCabinetThumbnail (Cabinet& cabinet)
{
    const auto bounds = cabinet.getBounds();
    const int contentWidth = cabinet.GetContentWidth (true);
    const bool narrowed = contentWidth > 0 && contentWidth != bounds.getWidth();
    if (narrowed)
        cabinet.setBounds (bounds.withWidth (contentWidth));
    juce::Image thumbnail;
    if (cabinet.getHeight() > 0 && cabinet.getWidth() > 0)
        thumbnail = cabinet.createComponentSnapshot (cabinet.getLocalBounds(), true, 100.0f / (float) cabinet.getHeight());
    if (narrowed)
        cabinet.setBounds (bounds);
    return thumbnail;
}

bool CabinetMgr::SaveCabinetToFile (Cabinet* cabinet, const juce::String& name, const juce::String& category, bool withCables)
{
    if (cabinet == nullptr)
        return false;
    const auto saved = MakeSavedCabinet (*cabinet, withCables);
    const auto thumbnail = MakeCabinetThumbnail (*cabinet);
    juce::MemoryOutputStream bytes;
    saved.writeToStream (bytes);
    return GetCatalog().SaveLocalProduct ("cabinets", name, category, bytes.getMemoryBlock(), thumbnail, ".cabinet").isNotEmpty();
}

bool CabinetMgr::AddSavedCabinet (const TRackProduct& product)
{
    juce::MemoryBlock data;
    if (! GetCatalog().ReadLocalProductFile (juce::File (product.filePath), data))
        return false;
    juce::String whyNot;
    const auto saved = ValueTreeReader::Read (data, &whyNot);
    const auto state = saved.getChildWithName ("cabinet");
    if (! saved.hasType ("SavedCabinet") || ! state.isValid())
    {
        juce::Logger::writeToLog ("CabinetMgr::AddSavedCabinet: " + product.filePath + " holds no saved cabinet"
                                  + (whyNot.isNotEmpty() ? " (" + whyNot + ")" : juce::String()));
        return false;
    }
    undoManager.beginNewTransaction (Translate ("Add Saved Cabinet"));
    auto* cabinet = AddCabinet (-1, true);
    if (cabinet == nullptr)
        return false;
    juce::HashMap<juce::String, juce::String> idMap;
    cabinet->LoadModulesFromTree (state, &idMap, true);
    const auto cables = saved.getChildWithName ("cables");
    if (cables.isValid())
        if (auto* layer = GetCableMgr())
        {
            juce::StringPairArray cableIds (false);
            for (juce::HashMap<juce::String, juce::String>::Iterator it (idMap); it.next();)
                cableIds.set (it.getKey(), it.getValue());
            layer->LoadCables (cables, &cableIds, true);
        }
    RefreshLayout();
    return true;
}
