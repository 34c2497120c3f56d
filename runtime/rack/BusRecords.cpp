// The bus records of a preset, the conversion of a bus into cables, and the
// undo step of a bus change.

#include "platform/TranslationTable.h"
#include "runtime/rack/BusManager.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/rack/OmbrixJack.h"

namespace BusRecordHelpers
{
    // The types outside 0 to 5 are neither input nor output, so a multi-jack of such a type
    // neither lets a bus be converted nor gets a cable.
    bool IsInputType (int jackType)  { return jackType == 0 || jackType == 2 || jackType == 4; }
    bool IsOutputType (int jackType) { return jackType == 1 || jackType == 3 || jackType == 5; }
}

// A kind without busses writes neither list nor count, which LoadState reads as no busses of that
// kind. With two Mono busses the tree gets buscount0 = 2 and a child bustype0 holding children
// named 0 and 1.
void BusManager::SaveState (juce::ValueTree& tree) const
{
    for (int kind = 0; kind < numKinds; ++kind)
    {
        if (busses[kind].isEmpty())
            continue;
        juce::ValueTree list ("bustype" + juce::String (kind));
        // A ValueTree is a handle to shared data, so the list can be appended first and filled
        // afterwards.
        tree.appendChild (list, nullptr);
        tree.setProperty ("buscount" + juce::String (kind), busses[kind].size(), nullptr);
        for (int i = 0; i < busses[kind].size(); ++i)
        {
            const auto& bus = busses[kind].getReference (i);
            juce::ValueTree child { juce::Identifier (juce::String (i)) };
            list.appendChild (child, nullptr);
            child.setProperty ("channel", bus.channel, nullptr);
            // Written as hex text, 0xff008000 as "ff008000", which LoadState parses back with
            // getHexValue32.
            child.setProperty ("color", juce::String::toHexString ((int) bus.colour), nullptr);
            child.setProperty ("name", bus.name, nullptr);
        }
    }
}

void BusManager::LoadState (const juce::ValueTree& tree)
{
    Clear();
    for (int kind = 0; kind < numKinds; ++kind)
    {
        const auto list = tree.getChildWithName ("bustype" + juce::String (kind));
        if (! list.isValid())
            continue;
        // Only the children that are there are read, in the order of their
        // names; the stored count is no more than a hint and may be hostile.
        const int stated = (int) tree.getProperty ("buscount" + juce::String (kind), 0);
        juce::Array<int> indices;
        for (const auto& child : list)
        {
            const auto type = child.getType().toString();
            // A bus is named by its index in decimal: "01" names none.
            if (type.containsOnly ("0123456789") && type.length() <= 9 && juce::String (type.getIntValue()) == type)
                indices.addIfNotAlreadyThere (type.getIntValue());
        }
        // Sorted as numbers, since text order would put 10 before 2. The busses are added in this
        // order, so the saved order returns.
        indices.sort();
        for (int index : indices)
        {
            // With the indices in ascending order, all later ones are out of range too. A missing
            // count reads as 0, and then no bus of the kind is loaded.
            if (index >= stated)
                break;
            const auto child = list.getChildWithName (juce::String (index));
            // A missing channel becomes 0, which the range test below rejects along with
            // everything above 32.
            const int channel = child.hasProperty ("channel") ? (int) child.getProperty ("channel") : 0;
            if (channel < 1 || channel > maxChannels)
            {
                juce::Logger::writeToLog ("Skipped a " + kindNames[kind] + " bus record with channel "
                                          + child.getProperty ("channel").toString().quoted() + ".");
                continue;
            }
            BusInfo info;
            info.channel = channel;
            info.colour = (juce::uint32) child.getProperty ("color").toString().getHexValue32();
            info.name = child.getProperty ("name").toString();
            info.kind = kind;
            // The record's own channel is the lookup channel, so a second record on the same
            // channel changes the bus already loaded instead of adding a twin. Loading records no
            // undo step.
            AddBus (kind, channel, info, false);
        }
    }
}

bool BusManager::CanConvertBusToCables (int kind, int channel) const
{
    if (! HasBus (kind, channel))
        return false;
    bool input = false, output = false;
    // One pass looks for both sides; a weak reference whose multi-jack has been deleted gives null
    // and counts for neither.
    for (auto& entry : GetMultiJacksOnBus (kind, channel))
        if (auto* jack = entry.get())
        {
            input = input || BusRecordHelpers::IsInputType (jack->GetJackKind());
            output = output || BusRecordHelpers::IsOutputType (jack->GetJackKind());
        }
    return input && output;
}

void BusManager::ConvertBusToCables (int kind, int channel)
{
    // This copy outlives the bus in the manager, and its colour becomes the colour of each cable.
    BusInfo bus;
    if (FindBus (kind, channel, bus) < 0)
        return;
    // The list is fetched once, before the loops take multi-jacks off the bus, so later pairs
    // still find their partners. A bus without multi-jacks is left as it is.
    auto jacks = GetMultiJacksOnBus (kind, channel);
    if (jacks.isEmpty())
        return;
    // Opened once, ahead of the loops, so that the cables, the reassignments and the bus removal
    // are undone together.
    rack.GetUndoManager().beginNewTransaction (Translate ("Convert Buss To Cables"));
    auto* layer = rack.GetCableMgr();
    // Pairs each input-type multi-jack with each output-type one: two inputs and three outputs
    // make six pairs, and so up to six cables.
    for (auto& a : jacks)
    {
        auto* from = a.get();
        if (from == nullptr || ! BusRecordHelpers::IsInputType (from->GetJackKind()))
            continue;
        for (auto& b : jacks)
        {
            auto* to = b.get();
            if (to == nullptr || ! BusRecordHelpers::IsOutputType (to->GetJackKind()))
                continue;
            // Looked up anew for each pair, because the cable made for the previous pair may have
            // taken the jack that was free then.
            auto* freeA = from->FindFreeJack();
            auto* freeB = to->FindFreeJack();
            if (layer != nullptr && freeA != nullptr && freeB != nullptr)
                layer->CreateCableBetween ((int) freeA->OmbrixComponent::componentID, (int) freeB->OmbrixComponent::componentID,
                                           true, juce::Colour (bus.colour));
            // Channel 0 means no bus. The outer multi-jack gets this call once per partner, not
            // just once.
            from->AssignBus (0, true);
            to->AssignBus (0, true);
        }
    }
    RemoveBus (kind, channel, true);
}

//==============================================================================
BusManagerUndo::BusManagerUndo (BusManager* manager, int actionType, const BusInfo& bus)
    : owner (manager), type (actionType), oldBus (bus), newBus (bus)
{
}

// Both callers pass the same bus as jacksOn and result; storedAs is the state the manager holds
// now and serves as the lookup. Undoing a move from channel 3 to 5 looks the bus up under 5 and
// stores it under 3 again. If only name or colour changed, the multi-jacks are not reassigned.
void BusManagerUndo::RestoreBus (const BusInfo& jacksOn, const BusInfo& storedAs, const BusInfo& result)
{
    // The multi-jacks of the bus leave it and come back on its restored
    // channel (the change itself moves those it finds under the stored one).
    const bool moved = oldBus.channel != newBus.channel;
    auto jacks = owner->GetMultiJacksOnBus (jacksOn.kind, jacksOn.channel);
    if (moved)
        for (auto& j : jacks)
            if (auto* jack = j.get())
                jack->AssignBus (0, false);
    // AddBus takes its info by non-const reference, so it gets a copy and the recorded state stays
    // intact for later undo and redo.
    auto copy = result;
    owner->AddBus (storedAs.kind, storedAs.channel, copy, false);
    if (moved)
        for (auto& j : jacks)
            if (auto* jack = j.get())
                jack->AssignBus (result.channel, false);
}

bool BusManagerUndo::perform()
{
    // The UndoManager performs an action as it is recorded. Returning true keeps it in the
    // history, and the cleared flag lets each later call, a redo, do the work.
    if (skipFirstPerform)
    {
        skipFirstPerform = false;
        return true;
    }
    if (owner == nullptr)
        return false;
    switch (type)
    {
        case add:    { auto copy = oldBus; owner->AddBus (oldBus.kind, newBus.channel, copy, false); break; }
        case remove: owner->RemoveBus (oldBus.kind, oldBus.channel, false); break;
        case change: RestoreBus (newBus, oldBus, newBus); break;
        default: return false;
    }
    return true;
}

// Mirrors perform with the old and new states swapped. Undoing a removal brings back only the bus,
// since each multi-jack taken off it has an undo step of its own. A false result makes the
// UndoManager clear its history.
bool BusManagerUndo::undo()
{
    if (owner == nullptr)
        return false;
    switch (type)
    {
        case add:    owner->RemoveBus (oldBus.kind, oldBus.channel, false); break;
        case remove: { auto copy = oldBus; owner->AddBus (oldBus.kind, oldBus.channel, copy, false); break; }
        case change: RestoreBus (oldBus, newBus, oldBus); break;
        default: return false;
    }
    return true;
}
