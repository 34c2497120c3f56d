/*
 * Stands in for the rack around a module and drives real JUCE mouse handling on it. The bench's
 * constructor hooks the fake rack into the cabinet manager, so calls the modules make to the rack
 * end in recorded lists, counters or prepared answers that a test sets beforehand. Mouse helpers
 * all end in one sender, which shares the held buttons and a running event clock, so a drag or
 * release needs a press before it.
 */
#include "RackBench.h"
#include "support/TestSupport.h"

namespace RackDisplay
{
void FakeRack::SelectModule (juce::uint32 id, bool selectCabinetWhenSelected, bool deselectOthers)
{
    // The id list is updated even when no module has the id, so entries for modules that are gone
    // can still be removed.
    auto apply = [this] (juce::uint32 moduleID, bool select)
    {
        if (auto* module = cabinet.FindModuleByComponentID (moduleID))
            module->SetSelected (select);
        if (select)
            cabinet.selectedModules.addIfNotAlreadyThere (moduleID);
        else
            cabinet.selectedModules.removeAllInstancesOf (moduleID);
    };
    // Loops over a copy because apply takes ids out of the list itself. The id being selected is
    // not skipped, so it is deselected here too if it was in the list.
    if (deselectOthers)
        for (auto other : juce::Array<juce::uint32> (cabinet.selectedModules))
            apply (other, false);
    if (cabinet.IsModuleSelected (id))
    {
        if (! selectCabinetWhenSelected)
            apply (id, false);
    }
    else
    {
        apply (id, true);
    }
}

Module* FakeRack::DuplicateSelectedModules (bool, Module*)
{
    ++duplications;
    return duplicate;
}

void FakeRack::ShowTextInputDialog (const juce::String& dialogID, const juce::String& title, const juce::String& prompt,
                                    const juce::var& context, const juce::String& text)
{
    dialogs.add (dialogID + "|" + title + "|" + prompt + "|" + context.toString() + "|" + text);
}

juce::uint32 FakeRack::GetAutomationTargetModule (int index)
{
    auto found = automationTargets.find (index);
    return found != automationTargets.end() ? found->second : 0;
}

int FakeRack::ShowMenu (const juce::PopupMenu& menu, juce::Rectangle<int> target, juce::Component*)
{
    menus.add (menu);
    menuTargets.add (target);
    // The prepared choice serves one menu only: it is reset to 0 here, so a second menu counts as
    // dismissed unless the test sets it again.
    return std::exchange (nextChoice, 0);
}

bool FakeRack::LoadModulePresetByName (Module& module, const juce::String& presetName)
{
    auto found = presetStates.find (presetName);
    if (found == presetStates.end())
        return false;
    // A ValueTree is a shared handle, so without the copy a change made while restoring would
    // alter the stored preset for later loads.
    juce::ValueTree state (found->second.createCopy());
    module.RestoreState (state);
    return true;
}

namespace
{
    void Collect (const juce::PopupMenu& menu, std::vector<MenuEntry>& out, const juce::String& submenuText, bool& inside)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            if (submenuText.isEmpty() || inside)
                out.push_back ({ item.isSeparator ? 0 : item.itemID, item.text, item.isEnabled, item.isTicked });
            // Only a search by name goes into a submenu, and the nested call passes an empty name,
            // so deeper levels are not entered. A name that matches nothing at the top level gives
            // an empty list.
            if (item.subMenu != nullptr && submenuText.isNotEmpty() && item.text == submenuText)
            {
                bool subInside = true;
                Collect (*item.subMenu, out, {}, subInside);
            }
        }
    }
}

std::vector<MenuEntry> EntriesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> out;
    bool inside = true;
    Collect (menu, out, {}, inside);
    return out;
}

std::vector<MenuEntry> SubmenuEntriesOf (const juce::PopupMenu& menu, const juce::String& submenuText)
{
    std::vector<MenuEntry> out;
    bool inside = false;
    Collect (menu, out, submenuText, inside);
    return out;
}

//==============================================================================
Bench::Bench()
{
    objects.cabinetManager = &cabinet;
    cabinet.rackServices = &rack;
    cabinet.presetServices = &rack;
    rack.rackComponent = &window;
    // Away from where the other display programs put their windows.
    window.setBounds (900, 600, 660, 400);
    window.setOpaque (true);
    window.addToDesktop (0);
    window.setVisible (true);
    // Mouse events go through the window's peer, so the bench waits up to five seconds for it to
    // exist and show.
    TestSupport::PumpUntil ([this] { return window.isShowing() && window.getPeer() != nullptr; }, 5000);
}

Bench::~Bench()
{
    // The modules go first, while the objects and cabinet they were built with are still
    // connected. The pointers are cleared because the rack is destroyed before the cabinet
    // manager, and that before the objects.
    modules.clear();
    window.removeFromDesktop();
    cabinet.rackServices = nullptr;
    cabinet.presetServices = nullptr;
    objects.cabinetManager = nullptr;
}

BenchModule& Bench::AddModule (int x)
{
    auto* module = modules.add (new BenchModule (&objects));
    module->setTopLeftPosition (x, 20);
    module->SetCabinet (&row);
    window.addAndMakeVisible (module);
    return *module;
}

void Bench::Send (juce::Component& target, juce::Point<int> at, juce::ModifierKeys buttons)
{
    auto* peer = window.getPeer();
    jassert (peer != nullptr);
    // The peer expects window coordinates: for a module at (20, 20), its point (30, 10) becomes
    // (50, 30).
    const auto inPeer = window.getLocalPoint (&target, at).toFloat();
    clock += 40;
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, inPeer, buttons,
                            juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                            juce::Time::getMillisecondCounter() + clock);
}

void Bench::Move (juce::Component& target, juce::Point<int> at)
{
    Send (target, at, held);
}

void Bench::Press (juce::Component& target, juce::Point<int> at, juce::ModifierKeys buttons)
{
    // Presses lie far apart on the events' clock: no two make a double click.
    clock += 2000;
    // Moves the pointer there first with the keys but no buttons, so Ctrl plus left arrives as
    // Ctrl alone, then as the press.
    Send (target, at, juce::ModifierKeys (buttons.getRawFlags() & ~juce::ModifierKeys::allMouseButtonModifiers));
    held = buttons;
    juce::ModifierKeys::currentModifiers = buttons;
    Send (target, at, held);
}

void Bench::Drag (juce::Component& target, juce::Point<int> at)
{
    Send (target, at, held);
}

void Bench::Release (juce::Component& target, juce::Point<int> at)
{
    // The modifier keys stay down for the release event itself and are dropped only afterwards, so
    // nothing carries over into the next gesture.
    held = held.withoutMouseButtons();
    juce::ModifierKeys::currentModifiers = held;
    Send (target, at, held);
    held = {};
    juce::ModifierKeys::currentModifiers = {};
}

void Bench::RightClick (juce::Component& target, juce::Point<int> at)
{
    Press (target, at, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    Release (target, at);
}

juce::Image Bench::Snapshot (juce::Component& target)
{
    // The condition is never true, so the message loop runs for the whole 50 ms.
    TestSupport::PumpUntil ([] { return false; }, 50);
    return target.createComponentSnapshot (target.getLocalBounds());
}

void Bench::SaveScreenshot (const juce::Image& picture, const juce::String& fileName)
{
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), fileName, picture);
}
}
