/*
 * Turns a cabinet into a value tree and back, for saved files and for duplicating within the rack.
 * MakeSavedCabinet writes a SavedCabinet tree with a cabinet child and, on request, a cables
 * child; LoadSavedCabinetInto fills a new cabinet from it and notes which new id each module got.
 * SaveCabinetToFile and AddSavedCabinet put a file between the two steps. DuplicateCabinet does
 * both in memory and then uses the noted ids to redo the cables to other cabinets.
 */
#include "platform/TranslationTable.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/Cable.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/OmbrixMultiJack.h"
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

// The cabinet is narrowed to its content for the snapshot and put back afterwards. The picture is
// scaled to a height of 100: a cabinet 1000 wide and 400 high gets a factor of 0.25 and becomes
// 250 by 100. Without height or width the image stays null, which also avoids a division by zero.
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
    // Checked before the transaction begins, so a file that can't be used leaves no empty cabinet
    // and no undo step. An invalid tree fails the same test.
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
    LoadSavedCabinetInto (*cabinet, saved, idMap);
    RefreshLayout();
    return true;
}

void CabinetMgr::LoadSavedCabinetInto (Cabinet& cabinet, const juce::ValueTree& saved,
                                       juce::HashMap<juce::String, juce::String>& idMap)
{
    // The modules go first: loading them fills idMap with old id to new id, and the cables, saved
    // with old ids, need it to find their modules. A tree saved without cables ends here.
    cabinet.LoadModulesFromTree (saved.getChildWithName ("cabinet"), &idMap, true);
    const auto cables = saved.getChildWithName ("cables");
    if (cables.isValid())
        if (auto* layer = GetCableMgr())
        {
            juce::StringPairArray cableIds (false);
            for (juce::HashMap<juce::String, juce::String>::Iterator it (idMap); it.next();)
                cableIds.set (it.getKey(), it.getValue());
            layer->LoadCables (cables, &cableIds, true);
        }
}

Cabinet* CabinetMgr::DuplicateCabinet (Cabinet& cabinet, bool withOutsideCables)
{
    if (! cabinet.duplicable)
        return nullptr;

    // The cabinet's ends of its cables to other cabinets, read before the
    // copy joins the rack.
    struct OutsideEnd
    {
        juce::String moduleID, platterName;
        int index;
        juce::Component::SafePointer<OmbrixMultiJack> outside;
        bool insideFirst;
        juce::Colour colour;
    };
    juce::Array<OutsideEnd> outsideEnds;
    auto* layer = GetCableMgr();
    if (withOutsideCables && layer != nullptr)
        for (auto* cable : layer->GetCables())
        {
            auto* first = cable->GetJack1();
            auto* second = cable->GetJack2();
            auto* module1 = first != nullptr ? first->GetModule() : nullptr;
            auto* module2 = second != nullptr ? second->GetModule() : nullptr;
            if (module1 == nullptr || module2 == nullptr)
                continue;
            const bool firstInside = module1->GetCurrentCabinet() == &cabinet;
            // Equal answers mean both ends inside, which the saved tree covers, or both outside,
            // which doesn't concern this cabinet. One true and one false marks a cable that
            // crosses the edge.
            if (firstInside == (module2->GetCurrentCabinet() == &cabinet))
                continue;
            auto* inside = firstInside ? first : second;
            auto* outside = firstInside ? second : first;
            auto* insidePlatter = inside->GetMultiJack();
            auto* outsidePlatter = outside->GetMultiJack();
            if (insidePlatter == nullptr || outsidePlatter == nullptr)
                continue;
            // The inside end is kept by module id, name and index, since the copy has other
            // objects; the outside end is the same multi jack for both cables.
            outsideEnds.add ({ (firstInside ? module1 : module2)->GetModuleIDText(), insidePlatter->name,
                               insidePlatter->IndexOfJack (inside), outsidePlatter, firstInside, cable->GetColour() });
        }

    // The cabinet's modules and inner cables, as a saved cabinet is added.
    const auto saved = MakeSavedCabinet (cabinet, true);
    auto* copy = AddCabinet (IndexOfCabinet (&cabinet) + 1, true);
    if (copy == nullptr)
        return nullptr;
    juce::HashMap<juce::String, juce::String> idMap;
    LoadSavedCabinetInto (*copy, saved, idMap);
    layer = GetCableMgr();
    if (layer != nullptr)
    {
        for (auto& end : outsideEnds)
        {
            // idMap turns the original's module id into the copy's. The contains test comes first
            // because reading a missing key gives an empty string, not an error.
            auto* module = idMap.contains (end.moduleID) ? FindModuleByID (idMap[end.moduleID]) : nullptr;
            auto* platter = module != nullptr ? dynamic_cast<OmbrixMultiJack*> (module->FindComponentByName (end.platterName))
                                              : nullptr;
            if (platter == nullptr || end.outside == nullptr || end.index < 0)
                continue;
            // The copy may start with fewer jacks than the original had: index 3 on a multi jack
            // with 2 jacks asks for 4.
            if (end.index >= platter->GetNumJacks())
                platter->EnsureJackCount (end.index + 1);
            auto* inside = platter->GetJack (end.index);
            // The original cable still holds its outside jack, so the copy takes a free one on the
            // same multi jack; if there is none, that cable is left out.
            auto* outside = end.outside->FindFreeJack();
            if (inside == nullptr || outside == nullptr || inside->GetCable() != nullptr)
                continue;
            const int insideID = (int) inside->OmbrixComponent::componentID;
            const int outsideID = (int) outside->OmbrixComponent::componentID;
            // The ends keep the order they had in the original cable, first jack first.
            layer->CreateCableBetween (end.insideFirst ? insideID : outsideID, end.insideFirst ? outsideID : insideID, true,
                                       end.colour);
        }
    }
    RefreshLayout();
    return copy;
}
