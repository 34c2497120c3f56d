// The multi-jack's bus side: its assignment, its pop-up menu and its saved
// assignment.

#include "platform/TranslationTable.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/controls/panel/PopupColorPicker.h"
#include "runtime/rack/BusManager.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/MultiJackUndo.h"
#include "runtime/rack/Cable.h"
#include "runtime/controls/base/RuntimeHelpers.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"

// Keeps the platter's bus channel in step between the bus manager, the undo history, the Java
// peer, the cable layer and the saved state. The paths that set a bus here end in AssignBus or in
// a bus manager call: RestoreState uses the first, the menu the second. ShowMenu runs the menu
// that BuildMenu fills and hands the chosen ID to HandleMenuResult, so these two must agree on the
// IDs. The rack and its managers can be absent, and the code then does whatever is left to do
// without them.
BusManager* OmbrixMultiJack::GetBusManager() const
{
    auto* rack = CabinetMgr::Of (globals);
    return rack != nullptr ? rack->GetBusManager() : nullptr;
}

CableMgr* OmbrixMultiJack::GetCableLayer() const
{
    return CabinetMgr::CableMgrOf (globals);
}

int OmbrixMultiJack::GetBusKind() const
{
    return BusManager::GetBusKindOfJack (jackKind);
}

// Leaves the old bus before joining the new one, and channel 0 only leaves. Without a bus manager
// the channel is still stored and Java is still told.
void OmbrixMultiJack::AssignBus (int channel, bool withUndo)
{
    if (channel == busChannel)
        return;
    auto* manager = GetBusManager();
    if (manager != nullptr && busChannel > 0)
        manager->RemoveJackFromBus (this, busChannel);
    if (manager != nullptr && channel > 0)
        manager->AddJackToBus (this, channel);
    // The undo step is built from both the old and the new channel, so it has to come before
    // busChannel is overwritten.
    if (withUndo)
        if (auto* undo = GetUndoManager())
            undo->perform (new MultiJackUndo (globals, *this, busChannel, channel));
    busChannel = channel;

    // Java counts busses from 0; -1 is no bus.
    if (javaAssignBus != nullptr && javaPeer != nullptr)
        if (auto* engine = JavaEngine::GetExistingInstance())
            engine->CallVoidMethod (javaPeer, javaAssignBus, (jint) (channel - 1));

    repaint();
    // The bus label is drawn on the cable layer and not by paint(), so repainting the platter
    // alone would leave the old label standing.
    if (auto* layer = GetCableLayer())
    {
        layer->SetBufferedToImage (true);
        layer->GetCableDrawer().repaint();
    }
}

// Empty when there is no bus or the manager doesn't know the channel. Channel 3 with a bus named
// Mix gives "Bus: (3) Mix".
juce::String OmbrixMultiJack::GetValueText()
{
    BusInfo bus;
    auto* manager = GetBusManager();
    if (manager == nullptr || busChannel <= 0 || manager->FindBus (GetBusKind(), busChannel, bus) < 0)
        return {};
    return "Bus: (" + juce::String (busChannel) + ") " + bus.name;
}

// ---- The menu

juce::PopupMenu OmbrixMultiJack::BuildMenu (PopupColorPicker* picker) const
{
    auto* manager = GetBusManager();
    const int kind = GetBusKind();
    const auto kindName = manager != nullptr ? manager->GetKindName (kind) : juce::String();

    juce::PopupMenu colourMenu;
    juce::PopupMenu::Item pickerItem (Translate ("Set Cable Color"));
    pickerItem.itemID = menuCableColour;
    // The item takes a counted reference to the picker. A caller that wants to read the chosen
    // colour after the menu is gone must hold a reference of its own, as ShowMenu does.
    pickerItem.customComponent = picker;
    colourMenu.addItem (pickerItem);

    const bool hasCable = HasConnectedJack();
    juce::PopupMenu menu;
    if (hasCable)
        menu.addSubMenu (Translate ("Set Cable Color"), colourMenu, true);
    else
        menu.addSubMenu (Translate ("Set Global Cable Color"), colourMenu, false);
    menu.addItem (menuDisconnect, Translate ("Disconnect Cables"), hasCable, false);
    menu.addSeparator();

    // Kind 6 gets no bus submenu, but the convert entry below is added for it too.
    if (jackKind != 6)
    {
        juce::PopupMenu busMenu;
        busMenu.addItem (menuBusOff, "Off", true, busChannel == 0);
        busMenu.addSeparator();
        bool listed = false;
        // Only channels that have a bus of this kind are listed. A channel's ID is 1000 plus its
        // number, so channel 5 becomes 1005; maxChannels must not go past 32, or a channel would
        // run into menuAddBus at 1033.
        for (int channel = 1; channel <= BusManager::maxChannels; ++channel)
        {
            BusInfo bus;
            if (manager != nullptr && manager->FindBus (kind, channel, bus) >= 0)
            {
                busMenu.addItem (menuBusOff + channel, juce::String (channel) + " (" + bus.name + ")", true, channel == busChannel);
                listed = true;
            }
        }
        if (listed)
            busMenu.addSeparator();
        busMenu.addItem (menuAddBus, "Add New Bus...", manager != nullptr && manager->GetFreeBusSlots (kind) > 0, false);
        menu.addSubMenu (Translate ("Assign To " + kindName + " Bus"), busMenu, true);
    }

    menu.addItem (menuConvertBus, Translate ("Convert Bus To Cables"),
                  busChannel > 0 && manager != nullptr && manager->CanConvertBusToCables (kind, busChannel), false);
    return menu;
}

void OmbrixMultiJack::HandleMenuResult (int result, PopupColorPicker* picker)
{
    auto* undo = GetUndoManager();
    auto* manager = GetBusManager();
    if (result == menuCableColour)
    {
        // Only a swatch picked is a colour chosen.
        if (picker == nullptr || ! picker->HasChosen())
            return;
        // One transaction spans the cables of the platter, so a single undo brings their old
        // colours back together.
        if (undo != nullptr)
            undo->beginNewTransaction (Translate ("Set Cable Color"));
        for (auto& entry : subJacks)
            if (auto* jack = entry.get())
                if (auto* cable = jack->GetCable())
                {
                    if (undo != nullptr)
                        undo->perform (new CableUndo (globals, cable, picker->GetColour()), Translate ("Set Cable Color"));
                    else
                        cable->SetColour (picker->GetColour());
                }
    }
    else if (result == menuDisconnect)
    {
        if (undo != nullptr)
            undo->beginNewTransaction (Translate ("Disconnect Cables"));
        // The IDs are gathered before anything is removed, because a platter can give back
        // sub-jacks as they become free and the list would then change during the walk.
        juce::Array<int> cableIDs;
        for (auto& entry : subJacks)
            if (auto* jack = entry.get())
                if (jack->GetCableID() != 0)
                    cableIDs.add (jack->GetCableID());
        if (auto* layer = GetCableLayer())
            for (int id : cableIDs)
                layer->RemoveCable (id, true);
    }
    else if (result == menuConvertBus)
    {
        if (manager != nullptr)
            manager->ConvertBusToCables (GetBusKind(), busChannel);
    }
    else if (result == menuAddBus)
    {
        if (undo != nullptr)
            undo->beginNewTransaction (Translate ("Set Bus"));
        if (manager != nullptr)
            manager->ShowBusDialogForJack (this, -1);
    }
    else if (result >= menuBusOff && result < menuAddBus)
    {
        if (undo != nullptr)
            undo->beginNewTransaction (Translate ("Set Bus"));
        // Reverses the numbering of BuildMenu: 1000 (Off) gives channel 0 and 1005 gives channel
        // 5. A dismissed menu returns 0, which matches no branch.
        if (manager != nullptr)
            manager->SetJackBus (this, result - menuBusOff);
    }
}

void OmbrixMultiJack::ShowMenu (juce::Point<int> position)
{
    if (! showsContextMenu)
        return;
    // Held here so that the picker outlives the menu and HandleMenuResult can still ask it for the
    // colour.
    juce::ReferenceCountedObjectPtr<PopupColorPicker> picker (new PopupColorPicker());
    auto menu = BuildMenu (picker.get());

    bool anyItem = false;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        anyItem = anyItem || ! it.getItem().isSeparator;

    // The menu runs while other messages are handled, so the platter may be deleted before it
    // returns, or by the chosen action. No member may be touched after either without asking this
    // reference first.
    juce::WeakReference<OmbrixMultiJack> self (this);
    if (anyItem)
    {
        const auto screen = localPointToGlobal (position);
        const juce::Rectangle<int> target (screen.x, screen.y, 1, 1);
        auto* rack = CabinetMgr::Of (globals);
        int result = 0;
        if (rack != nullptr && rack->rackServices != nullptr)
            result = rack->rackServices->ShowMenu (menu, target);
        else
            result = menu.showMenu (juce::PopupMenu::Options().withTargetScreenArea (target));
        if (self.get() == nullptr)
            return;
        HandleMenuResult (result, picker.get());
    }
    if (self.get() == nullptr)
        return;
    // The mouse may have left while the menu was up, so the hover state is worked out afresh from
    // where it is now.
    const auto mouse = getMouseXYRelative();
    hovered = hitTest (mouse.x, mouse.y);
    repaint();
}

// ---- Saved assignment

void OmbrixMultiJack::SaveState (juce::ValueTree& tree)
{
    auto* module = Module::OwnerOf (*this);
    auto* rack = CabinetMgr::Of (globals);
    // A module preset carries no bus assignment either way.
    if (module == nullptr || module->isLoadingModulePreset || busChannel <= 0
        || (rack != nullptr && ! rack->bSaveBusAssignments))
        return;
    // Nothing is written for a platter without a bus. One named Out on channel 4 stores 4 under
    // "Out-busAssignment"; RestoreState builds the same key, so the two must change together.
    tree.setProperty (name + "-busAssignment", busChannel, nullptr);
}

void OmbrixMultiJack::RestoreState (juce::ValueTree& tree)
{
    auto* owner = Module::OwnerOf (*this);
    if (owner == nullptr || owner->isLoadingModulePreset)
        return;
    const juce::Identifier key (name + "-busAssignment");
    // A tree without the key leaves the present assignment as it is.
    if (! tree.hasProperty (key))
        return;
    const int channel = (int) tree.getProperty (key);
    if (channel <= 0)
        return;
    if (channel > BusManager::maxChannels)
    {
        juce::Logger::writeToLog ("Skipped the bus assignment " + juce::String (channel) + " of " + name + ".");
        return;
    }
    // The saved channel may have no bus in this rack yet. One is made first, named after the
    // platter, so that AssignBus finds a bus to join.
    if (auto* manager = GetBusManager(); manager != nullptr && ! manager->HasBus (GetBusKind(), channel))
    {
        BusInfo info;
        info.channel = channel;
        info.name = name;
        info.colour = BusManager::restoredBusColour;
        info.kind = GetBusKind();
        manager->AddBus (info.kind, channel, info, false);
    }
    // Loading is not a step the user can undo, hence no undo. When the platter is already on this
    // channel the call does nothing.
    AssignBus (channel, false);
}
