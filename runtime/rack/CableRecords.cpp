// The "cable_%d" records of presets, saved cabinets and the test-mode state.
// An end is named by its module's id text, its multi-jack's name and its
// index there, so records outlive component IDs.

#include "runtime/rack/CableMgr.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/OmbrixMultiJack.h"

namespace CableRecordNames
{
    // These names are stored in the saved records, so renaming one would leave older records
    // unreadable.
    const juce::Identifier j1mod ("j1mod"), mj1name ("mj1name"), j1mjindex ("j1mjindex"),
                           j2mod ("j2mod"), mj2name ("mj2name"), j2mjindex ("j2mjindex"), color ("color");

    // The largest sub-jack index a record may name: a multi-jack grows one
    // Java call per missing sub-jack, so a huge index must never reach it.
    constexpr int largestIndex = 63;
}

// Writes one record for each cable with two complete ends. A null filter lets everything through.
// With a cabinet given, both ends must be in it; with a module given, one end on it is enough.
void CableMgr::SaveCables (juce::ValueTree& parent, Cabinet* onlyCabinet, Module* onlyModule) const
{
    for (int i = 0; i < cables.size(); ++i)
    {
        auto* cable = cables[i];
        auto* first = cable->GetJack1();
        auto* second = cable->GetJack2();
        // A cable hanging from the mouse has one null end and is not saved.
        if (first == nullptr || second == nullptr)
            continue;
        auto* platter1 = first->GetMultiJack();
        auto* platter2 = second->GetMultiJack();
        if (platter1 == nullptr || platter2 == nullptr)
            continue;
        auto* module1 = first->GetModule();
        auto* module2 = second->GetModule();
        if (module1 == nullptr || module2 == nullptr)
            continue;
        if (onlyCabinet != nullptr && (module1->GetCurrentCabinet() != onlyCabinet || module2->GetCurrentCabinet() != onlyCabinet))
            continue;
        if (onlyModule != nullptr && module1 != onlyModule && module2 != onlyModule)
            continue;

        // The number is the cable's place in the list, so skipped cables leave gaps: with the
        // second of three left out, cable_0 and cable_2 are written. Loading does not depend on
        // the numbers.
        juce::ValueTree record ("cable_" + juce::String (i));
        record.setProperty (CableRecordNames::j1mod, module1->GetModuleIDText(), nullptr);
        record.setProperty (CableRecordNames::mj1name, platter1->name, nullptr);
        record.setProperty (CableRecordNames::j1mjindex, platter1->IndexOfJack (first), nullptr);
        record.setProperty (CableRecordNames::j2mod, module2->GetModuleIDText(), nullptr);
        record.setProperty (CableRecordNames::mj2name, platter2->name, nullptr);
        record.setProperty (CableRecordNames::j2mjindex, platter2->IndexOfJack (second), nullptr);
        // Stored as hex digits of the ARGB value, for example ffffb300 for an opaque orange.
        record.setProperty (CableRecordNames::color, juce::String::toHexString ((int) cable->GetColour().getARGB()), nullptr);
        parent.appendChild (record, nullptr);
    }
}

// Rebuilds cables from records, so the modules they name must already be in the rack. A record
// that cannot be used is logged and the rest are still loaded.
void CableMgr::LoadCables (const juce::ValueTree& tree, const juce::StringPairArray* idMap, bool withUndo)
{
    auto* rack = GetRack();
    // IDs found in the map are replaced and others pass unchanged, so records can be applied to
    // modules that were given new IDs.
    auto mapped = [idMap] (const juce::String& id)
    {
        if (idMap != nullptr && idMap->containsKey (id))
            return (*idMap)[id];
        return id;
    };

    for (const auto& record : tree)
    {
        const auto module1 = mapped (record[CableRecordNames::j1mod].toString());
        const auto name1 = record[CableRecordNames::mj1name].toString();
        const int index1 = (int) record[CableRecordNames::j1mjindex];
        const auto module2 = mapped (record[CableRecordNames::j2mod].toString());
        const auto name2 = record[CableRecordNames::mj2name].toString();
        const int index2 = (int) record[CableRecordNames::j2mjindex];

        // Checked before either end is looked up, since that lookup may grow a platter. Index 63
        // still passes, 64 is skipped.
        if (index1 > CableRecordNames::largestIndex || index2 > CableRecordNames::largestIndex)
        {
            juce::Logger::writeToLog ("Cable record " + record.getType().toString() + " names sub-jack "
                                      + juce::String (juce::jmax (index1, index2)) + ", beyond the largest multi-jack; skipped.");
            continue;
        }

        auto colour = PickCableColour();
        const auto colourText = record[CableRecordNames::color].toString();
        // The stored alpha is dropped: 80ffb300 loads as ffffb300. A record without a colour keeps
        // the one picked above.
        if (colourText.isNotEmpty())
            colour = juce::Colour ((juce::uint32) colourText.getHexValue32()).withAlpha ((juce::uint8) 255);

        auto findEnd = [rack] (const juce::String& moduleID, const juce::String& platterName, int index) -> OmbrixJack*
        {
            auto* module = rack != nullptr && moduleID.isNotEmpty() ? rack->FindModuleByID (moduleID) : nullptr;
            if (module == nullptr)
            {
                juce::Logger::writeToLog ("Could not find module " + moduleID);
                return nullptr;
            }
            auto* platter = dynamic_cast<OmbrixMultiJack*> (module->FindComponentByName (platterName));
            if (platter == nullptr)
            {
                juce::Logger::writeToLog ("Could not find multijack " + platterName + " on module " + moduleID);
                return nullptr;
            }
            // Missing sub-jacks are created up to the index, so index 3 asks for four jacks.
            if (index + 1 >= platter->GetNumJacks())
                platter->EnsureJackCount (index + 1);
            return platter->GetJack (index);
        };

        auto* first = findEnd (module1, name1, index1);
        // Looking up the second end may grow a platter, so the first jack is held weakly and read
        // again afterwards; if it has gone, the record fails as one with a missing end.
        const juce::WeakReference<OmbrixJack> firstRef (first);
        auto* second = findEnd (module2, name2, index2);
        first = firstRef.get();

        if (first == nullptr || second == nullptr)
            juce::Logger::writeToLog ("Failed to connect cable from " + module1 + " (" + name1 + ") to " + module2 + " (" + name2 + ").");
        else if (first->GetCable() != nullptr || second->GetCable() != nullptr)
            juce::Logger::writeToLog ("Jacks already have a cable.");
        else if (second->GetOppositeJackType() == first->GetKind())
        {
            // The colour is set only when a cable was really made, as the call may return null.
            if (auto* cable = CreateCableBetween ((int) first->OmbrixComponent::componentID,
                                                  (int) second->OmbrixComponent::componentID, withUndo))
                cable->SetColour (colour);
        }
        else
            juce::Logger::writeToLog ("Jacks input/outputs don't match!");
    }
}
