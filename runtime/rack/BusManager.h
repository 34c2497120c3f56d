#pragma once

#include "platform/JuceIncludes.h"
#include <optional>

class OmbrixObjects;
class OmbrixMultiJack;
class CabinetMgr;
class ChooseBusDialog;

// One bus: a numbered, named and coloured connection that joins, inside the
// Java engine, every multi-jack of its kind on the same channel.
struct BusInfo
{
    int channel = 0;          // 1 to 32, unique within the kind
    juce::String name;
    juce::uint32 colour = 0;  // ARGB
    int kind = 0;             // 0 Mono, 1 Poly, 2 MIDI
    int jackCount = 0;        // registered multi-jacks on it; never saved
};

// The busses of one rack: for each kind its busses in the order they were
// added, the multi-jacks that sit on some bus, the colours no bus has taken
// yet, and the highest channel of each kind, which Java is told of. It owns
// the add/edit bus dialog. Its undoable steps go into the rack's undo manager.
//
// Message thread.
class BusManager : public juce::ChangeBroadcaster
{
public:
    static constexpr int numKinds = 3;
    static constexpr int maxChannels = 32;
    static constexpr juce::uint32 restoredBusColour = 0xff008000;

    BusManager (OmbrixObjects* record, CabinetMgr& rack);
    ~BusManager() override;

    // No busses, no registered jacks, every palette colour free, the highest
    // channels reported as 0.
    void Clear();

    // The kind of a jack type: audio 0, poly 1, everything else MIDI.
    static int GetBusKindOfJack (int jackType) noexcept;
    static int GetBusKindOf (const OmbrixMultiJack& jack);
    const juce::String& GetKindName (int kind) const;

    // The index of the bus in its kind's list and a copy of it, or -1.
    int FindBus (int kind, int channel, BusInfo& out) const;
    bool HasBus (int kind, int channel) const { BusInfo unused; return FindBus (kind, channel, unused) >= 0; }
    // Adds a bus, or changes the bus found under the lookup channel (name,
    // colour and channel; its multi-jacks follow a new channel). False when
    // the change would change nothing.
    bool AddBus (int kind, int lookupChannel, BusInfo& info, bool withUndo);
    void AddBusWithoutUndo (int kind, int lookupChannel, BusInfo info) { AddBus (kind, lookupChannel, info, false); }
    // Takes its multi-jacks off (each an undo step of its own) and removes it.
    void RemoveBus (int kind, int channel, bool withUndo);

    // The multi-jacks of the rack's modules on the bus, in module order.
    juce::Array<juce::WeakReference<OmbrixMultiJack>> GetMultiJacksOnBus (int kind, int channel) const;
    juce::Array<juce::WeakReference<OmbrixMultiJack>> GetMultiJacksOnSameBus (const OmbrixMultiJack& jack, int channel) const;

    // The jack registry; only the multi-jack's own assignment calls these.
    void AddJackToBus (OmbrixMultiJack* jack, int channel);
    void RemoveJackFromBus (OmbrixMultiJack* jack, int channel);

    // Stores the kind's highest channel and tells Java when it changed.
    void SetHighestBusChannel (int kind, int channel);
    int GetHighestBusChannel (int kind) const { return juce::isPositiveAndBelow (kind, numKinds) ? highest[kind] : 0; }

    // Entry points of the multi-jack menu and the bus list.
    void ShowBusDialogForJack (OmbrixMultiJack* jack, int channel);
    void EditBus (int kind, int channel, std::optional<juce::Point<int>> position);
    void SetJackBus (OmbrixMultiJack* jack, int channel);

    // Queries.
    int GetBusCount (int kind) const;
    int GetFreeBusSlots (int kind) const { return maxChannels - GetBusCount (kind); }
    juce::Array<int> GetFreeChannels (int kind) const;
    juce::Array<BusInfo> GetAllBusses() const;
    const juce::Array<BusInfo>& GetBusses (int kind) const;
    juce::Array<juce::WeakReference<OmbrixMultiJack>> GetRegisteredJacks() const { return registry; }
    juce::uint32 GetJackBusColour (const OmbrixMultiJack& jack) const;
    juce::uint32 PickBusColour() const;
    void RemoveFreeColour (juce::uint32 colour);
    const juce::Array<juce::uint32>& GetFreeColours() const noexcept { return freeColours; }
    static const juce::Array<juce::uint32>& GetPalette();

    // Records: the "busManager" tree of a preset.
    void SaveState (juce::ValueTree& tree) const;
    void LoadState (const juce::ValueTree& tree);

    // A bus with at least one input-type and one output-type multi-jack can
    // become cables. A pure query.
    bool CanConvertBusToCables (int kind, int channel) const;
    // Every input-type multi-jack of the bus cabled to every output-type one,
    // the bus removed: one undo step.
    void ConvertBusToCables (int kind, int channel);

    // The add/edit bus dialog, built the first time it is asked for: most
    // runs never open it, and its colour swatches cost a start-up a good
    // deal. Message thread.
    ChooseBusDialog& GetDialog();
    CabinetMgr& GetRack() const noexcept { return rack; }
    OmbrixObjects* GetRecord() const noexcept { return record; }

private:
    void RedrawBusLabels();
    // The index of the bus of the jack's kind on the channel, -1 for none
    // (and for channel 0).
    int FindBusOfJack (const OmbrixMultiJack& jack, int channel) const;
    void PerformUndo (juce::UndoableAction* action);

    OmbrixObjects* record;
    CabinetMgr& rack;
    juce::StringArray kindNames { "Mono", "Poly", "MIDI" };
    juce::Array<BusInfo> busses[numKinds];
    juce::Array<juce::WeakReference<OmbrixMultiJack>> registry;
    std::unique_ptr<ChooseBusDialog> dialog;  // none until GetDialog
    juce::Array<juce::uint32> freeColours;
    int highest[numKinds] {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BusManager)
};

// The undo step of a bus added, removed or changed. Its first perform does
// nothing: the manager records it and then makes the change itself.
class BusManagerUndo : public juce::UndoableAction
{
public:
    enum Type { add = 0, remove = 1, change = 2 };

    BusManagerUndo (BusManager* owner, int type, const BusInfo& bus);

    bool perform() override;
    bool undo() override;

    BusManager* owner;
    int type;

private:
    void RestoreBus (const BusInfo& jacksOn, const BusInfo& storedAs, const BusInfo& result);

public:
    bool skipFirstPerform = true;
    BusInfo oldBus, newBus;
};
