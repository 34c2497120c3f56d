/*
 * Keeps the busses of a rack in one list per kind, where a bus is found by its channel, and keeps
 * the multi-jacks in step with them. Adding, changing or removing a bus first collects the jacks
 * on it from the rack, then reassigns them around the change to the list. A registry of counted
 * jacks keeps each bus's jack count right when the same jack is reported twice. Changes can be
 * recorded with the rack's undo manager, and listeners hear of them through change messages. Java
 * is told the highest channel of each kind when that changes. Channel 0 means no bus.
 */
#include "runtime/rack/BusManager.h"
#include "runtime/rack/ChooseBusDialog.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"

const juce::Array<juce::uint32>& BusManager::GetPalette()
{
    static const juce::Array<juce::uint32> palette {
        0xFF464646, 0xFF193866, 0xFF60205D, 0xFF105B30, 0xFFA2D499, 0xFF40235D, 0xFFF79621, 0xFF88CBA0,
        0xFF7A1648, 0xFF26B6EA, 0xFFB288B8, 0xFF979694, 0xFF3BB44A, 0xFF17A84B, 0xFF7AA8D9, 0xFF26235C,
        0xFF9E1D21, 0xFF613818, 0xFF6DCFF4, 0xFF12AD9B, 0xFFC1DE9C, 0xFF181145, 0xFFF06CA8, 0xFF8E2A8D,
        0xFF90C745, 0xFF9D86BE, 0xFFA461A4, 0xFF2A3891, 0xFF8596CA, 0xFF49144A, 0xFF137B3E, 0xFF0C56A5,
        0xFF59893D, 0xFF0B723B, 0xFF9E4422, 0xFF642E8E, 0xFF0772BA, 0xFFF0EA26, 0xFF0B5B50, 0xFF31B775,
        0xFFF9F4A0, 0xFF7C3219, 0xFFEA2129, 0xFF79C374, 0xFFEF6C74, 0xFFF68F57, 0xFFADA536, 0xFF8D6438,
        0xFF183766, 0xFF885EA8, 0xFF0F78A7, 0xFFF26724, 0xFFEA098D, 0xFF525453, 0xFF751113, 0xFF3F6732,
        0xFF969593, 0xFF847E32, 0xFFEB0A8E, 0xFF0DBBB2, 0xFF0F746C, 0xFFA27B50, 0xFF9C1939, 0xFFADADAB
    };
    return palette;
}

BusManager::BusManager (OmbrixObjects* objectsRecord, CabinetMgr& owningRack)
    : record (objectsRecord), rack (owningRack)
{
    Clear();
}

BusManager::~BusManager()
{
    // The dialog was given this manager, so it goes first, while the lists still exist.
    dialog.reset();
}

// Empties the lists without undo and without reassigning jacks. This is also where the full
// palette becomes free again.
void BusManager::Clear()
{
    registry.clear();
    for (int kind = 0; kind < numKinds; ++kind)
    {
        busses[kind].clear();
        SetHighestBusChannel (kind, 0);
    }
    freeColours = GetPalette();
    sendChangeMessage();
}

// Types below 2 give kind 0, types 4 and 5 give kind 1, and the rest, such as 2, 3 or 6, give kind
// 2.
int BusManager::GetBusKindOfJack (int jackType) noexcept
{
    if (jackType < 2)
        return 0;
    if (jackType == 4 || jackType == 5)
        return 1;
    return 2;
}

int BusManager::GetBusKindOf (const OmbrixMultiJack& jack)
{
    return GetBusKindOfJack (jack.GetJackKind());
}

const juce::String& BusManager::GetKindName (int kind) const
{
    // A static, because the function returns a reference that must outlive the call.
    static const juce::String none;
    return juce::isPositiveAndBelow (kind, numKinds) ? kindNames.getReference (kind) : none;
}

const juce::Array<BusInfo>& BusManager::GetBusses (int kind) const
{
    static const juce::Array<BusInfo> none;
    return juce::isPositiveAndBelow (kind, numKinds) ? busses[kind] : none;
}

// Returns the index within the kind's list, valid until that list changes, or -1. The output is
// written only when a bus is found.
int BusManager::FindBus (int kind, int channel, BusInfo& out) const
{
    if (! juce::isPositiveAndBelow (kind, numKinds))
        return -1;
    for (int i = 0; i < busses[kind].size(); ++i)
        if (busses[kind].getReference (i).channel == channel)
        {
            out = busses[kind].getReference (i);
            return i;
        }
    return -1;
}

void BusManager::PerformUndo (juce::UndoableAction* action)
{
    // The undo manager takes ownership of the action and calls its perform() at once, before the
    // caller goes on to change the lists.
    rack.GetUndoManager().perform (action);
}

void BusManager::RedrawBusLabels()
{
    if (auto* layer = rack.GetCableMgr())
    {
        layer->SetBufferedToImage (true);
        layer->GetCableDrawer().repaint();
    }
}

// Adds a bus when none has the lookup channel, and otherwise changes the one found; a lookup of 3
// with 5 in the info moves bus 3 to channel 5. The caller's info is written to: its kind and jack
// count are replaced. Returns false for an invalid kind or when channel, colour and name are all
// unchanged.
bool BusManager::AddBus (int kind, int lookupChannel, BusInfo& info, bool withUndo)
{
    if (! juce::isPositiveAndBelow (kind, numKinds))
        return false;
    info.kind = kind;
    BusInfo old;
    const int index = FindBus (kind, lookupChannel, old);
    if (index < 0)
    {
        // No multi-jack can be registered on a bus that is not there yet:
        // they come back on it one by one. A removed bus brought back by undo
        // still carries the count it had, and would count them twice.
        info.jackCount = 0;
        if (withUndo)
            PerformUndo (new BusManagerUndo (this, BusManagerUndo::add, info));
        busses[kind].add (info);
        if (highest[kind] < lookupChannel)
            SetHighestBusChannel (kind, lookupChannel);
    }
    else
    {
        if (old.channel == info.channel && old.colour == info.colour && old.name == info.name)
            return false;
        // Collected before anything moves, because the search goes by the channel each jack
        // carries, and the loop below sets that to 0.
        auto jacks = GetMultiJacksOnBus (kind, old.channel);
        const bool moved = old.channel != info.channel;
        if (moved)
        {
            for (auto& jack : jacks)
                if (auto* j = jack.get())
                    j->AssignBus (0, false);
            // The copy was made before the jacks left. They are counted again as they return, so a
            // bus with 2 jacks goes from 2 to 0 and back to 2; keeping the old count would end at
            // 4.
            old.jackCount = 0;
        }
        if (withUndo)
        {
            auto* action = new BusManagerUndo (this, BusManagerUndo::change, old);
            action->newBus = info;
            PerformUndo (action);
        }
        info.jackCount = old.jackCount;
        // The bus must be stored under its new channel before the jacks return, since AddJackToBus
        // ignores a channel that has no bus.
        busses[kind].set (index, info);
        for (auto& jack : jacks)
            if (auto* j = jack.get())
            {
                if (moved)
                    j->AssignBus (info.channel, false);
                j->repaint();
            }
        // Java's channel count never lags behind a bus moved above it.
        if (moved && highest[kind] < info.channel)
            SetHighestBusChannel (kind, info.channel);
    }
    RedrawBusLabels();
    RemoveFreeColour (info.colour);
    sendChangeMessage();
    return true;
}

void BusManager::RemoveBus (int kind, int channel, bool withUndo)
{
    BusInfo found;
    const int index = FindBus (kind, channel, found);
    if (index < 0)
        return;
    // The jacks leave before the removal is recorded. Undo runs backwards, so the bus is there
    // again before the jacks are put back on it.
    for (auto& jack : GetMultiJacksOnBus (kind, channel))
        if (auto* j = jack.get())
            j->AssignBus (0, withUndo);
    if (withUndo)
        PerformUndo (new BusManagerUndo (this, BusManagerUndo::remove, found));
    // The jacks' unassignment may have changed the stored count: find again.
    BusInfo unused;
    const int now = FindBus (kind, channel, unused);
    if (now >= 0)
        busses[kind].remove (now);
    // Computed afresh from what is left: removing 9 from channels 2, 5 and 9 gives 5, and an empty
    // list gives 0.
    int top = 0;
    for (auto& bus : busses[kind])
        top = juce::jmax (top, bus.channel);
    if (top != highest[kind])
        SetHighestBusChannel (kind, top);
    sendChangeMessage();
}

// Searches the modules of the rack, not the registry. The result holds weak references, so callers
// test each jack before use.
juce::Array<juce::WeakReference<OmbrixMultiJack>> BusManager::GetMultiJacksOnBus (int kind, int channel) const
{
    // Modules are numbered across all cabinets, so the counts are summed first: cabinets with 3
    // and 4 modules give indices 0 to 6.
    int count = 0;
    {
        for (int i = 0; i < rack.GetCabinetCount(); ++i)
            if (auto* cabinet = rack.GetCabinet (i))
                count += cabinet->GetNumModules();
    }
    juce::Array<juce::WeakReference<OmbrixMultiJack>> found;
    for (int i = 0; i < count; ++i)
        if (auto* module = rack.GetModuleAtIndex (i))
            for (int j = 0; j < module->GetNumMultiJacks(); ++j)
                if (auto* jack = module->GetMultiJack (j))
                    if (jack->GetBusChannel() == channel && GetBusKindOf (*jack) == kind)
                        found.add (jack);
    return found;
}

juce::Array<juce::WeakReference<OmbrixMultiJack>> BusManager::GetMultiJacksOnSameBus (const OmbrixMultiJack& jack, int channel) const
{
    return GetMultiJacksOnBus (GetBusKindOf (jack), channel);
}

int BusManager::FindBusOfJack (const OmbrixMultiJack& jack, int channel) const
{
    BusInfo unused;
    return channel != 0 ? FindBus (GetBusKindOf (jack), channel, unused) : -1;
}

// Counts a jack at most once: one already in the registry is ignored, whatever the channel.
// Nothing happens for a null jack, channel 0 or a channel without a bus.
void BusManager::AddJackToBus (OmbrixMultiJack* jack, int channel)
{
    const int index = jack != nullptr ? FindBusOfJack (*jack, channel) : -1;
    if (index < 0)
        return;
    const int kind = GetBusKindOf (*jack);
    for (auto& entry : registry)
        if (entry.get() == jack)
            return;
    registry.add (jack);
    busses[kind].getReference (index).jackCount++;
    sendChangeMessage();
}

// The registry stores no channel, so the caller must name the one the jack was counted on. A jack
// that is not registered leaves the count alone.
void BusManager::RemoveJackFromBus (OmbrixMultiJack* jack, int channel)
{
    const int index = jack != nullptr ? FindBusOfJack (*jack, channel) : -1;
    if (index < 0)
        return;
    const int kind = GetBusKindOf (*jack);
    for (int i = 0; i < registry.size(); ++i)
        if (registry.getReference (i).get() == jack)
        {
            registry.remove (i);
            busses[kind].getReference (index).jackCount--;
            sendChangeMessage();
            return;
        }
}

void BusManager::SetHighestBusChannel (int kind, int channel)
{
    if (! juce::isPositiveAndBelow (kind, numKinds) || highest[kind] == channel)
        return;
    // Stored before the Java side is looked at, so the value is kept even when there is nobody to
    // tell.
    highest[kind] = channel;
    // Java hears of it only when there is a Java side to tell.
    if (record == nullptr || record->javaObjects == nullptr)
        return;
    if (auto* engine = JavaEngine::GetExistingInstance())
        engine->SetHighestBusChannel (record, kind, channel);
}

ChooseBusDialog& BusManager::GetDialog()
{
    // The dialog is made at first use and then kept, so this has to stay on one thread.
    JUCE_ASSERT_MESSAGE_THREAD
    if (dialog == nullptr)
        dialog = std::make_unique<ChooseBusDialog> (record, *this);
    return *dialog;
}

void BusManager::ShowBusDialogForJack (OmbrixMultiJack* jack, int channel)
{
    if (jack != nullptr)
        GetDialog().ShowForJack (&rack, jack, channel);
}

void BusManager::EditBus (int kind, int channel, std::optional<juce::Point<int>> position)
{
    GetDialog().ShowForBus (&rack, kind, channel, position);
}

// For a jack on bus 4, channel 4 opens the dialog, as does a channel without a bus; another
// existing bus is assigned directly, and 0 takes the jack off. Assignments made here are undoable.
void BusManager::SetJackBus (OmbrixMultiJack* jack, int channel)
{
    if (jack == nullptr)
        return;
    if (channel != 0)
    {
        if (! HasBus (GetBusKindOf (*jack), channel) || channel == jack->GetBusChannel())
            ShowBusDialogForJack (jack, channel);
        else
            jack->AssignBus (channel, true);
    }
    else if (jack->GetBusChannel() != 0)
    {
        jack->AssignBus (0, true);
    }
    RedrawBusLabels();
}

int BusManager::GetBusCount (int kind) const
{
    return GetBusses (kind).size();
}

juce::Array<int> BusManager::GetFreeChannels (int kind) const
{
    juce::Array<int> free;
    // Starts at 1 because 0 stands for no bus. With busses 1 and 3 in use the list begins 2, 4, 5.
    for (int c = 1; c <= maxChannels; ++c)
        if (! HasBus (kind, c))
            free.add (c);
    return free;
}

juce::Array<BusInfo> BusManager::GetAllBusses() const
{
    juce::Array<BusInfo> all;
    for (auto& list : busses)
        all.addArray (list);
    return all;
}

// Returns 0 when the jack is on no bus or its bus is not in the list.
juce::uint32 BusManager::GetJackBusColour (const OmbrixMultiJack& jack) const
{
    BusInfo bus;
    if (jack.GetBusChannel() <= 0 || FindBus (GetBusKindOf (jack), jack.GetBusChannel(), bus) < 0)
        return 0;
    return bus.colour;
}

// Prefers colours no bus has taken, and repeats palette colours once these run out. Picking
// reserves nothing; AddBus takes the colour off the free list.
juce::uint32 BusManager::PickBusColour() const
{
    auto& random = juce::Random::getSystemRandom();
    if (! freeColours.isEmpty())
        return freeColours[random.nextInt (freeColours.size())];
    return GetPalette()[random.nextInt (GetPalette().size())];
}

void BusManager::RemoveFreeColour (juce::uint32 colour)
{
    // A colour that is not in the list, such as one already taken, changes nothing.
    freeColours.removeFirstMatchingValue (colour);
}
