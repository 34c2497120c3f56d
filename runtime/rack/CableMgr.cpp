/*
 * Keeps the rack's cables and the jacks they plug into, and turns pointer moves, settings and
 * timer ticks into cable changes and repaints. Cables and jacks name each other by number and are
 * looked up on each use, with 0 meaning none, so an ID whose object has gone simply finds nothing.
 * Patching runs from a pair check through making or rejoining a cable to its colour and an undo
 * action, and unplugging clears the jacks at both ends. Repaints are routed to one of several
 * drawers, depending on whether the cable is being dragged, belongs to a dragged module or
 * cabinet, or lies still. Everything here expects the message thread.
 */
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/CablePictures.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/engine/OmbrixObjects.h"
#include <cmath>

namespace CableLayerTimers
{
    // IDs for MultiTimer, which hands them back to timerCallback. The two dot timers follow the
    // animation intensity; the third runs from construction to destruction.
    constexpr int dotStep = 0, dotEmission = 1, animation = 2;
}

// The signal drawer is added after the cable drawer, so dots paint above the cables. The drag
// drawer is only configured here, not added as a child.
CableMgr::CableMgr (OmbrixObjects* globalsRecord, CabinetMgr* rack)
    : globals (globalsRecord), rackOverride (rack)
{
    setOpaque (false);
    dragDrawer.setOpaque (false);
    dragDrawer.setInterceptsMouseClicks (false, false);

    cableDrawer = std::make_unique<CableMgrCableDrawer> (this, false);
    signalDrawer = std::make_unique<CableMgrSignalDrawer> (*this);
    addAndMakeVisible (*cableDrawer);
    addAndMakeVisible (*signalDrawer);

    for (int type = 0; type < 3; ++type)
        plugPictures[type] = CablePictures::CreatePlugPicture (type);
    polyTexture = CablePictures::CreatePolyTexture();
    dotImage = CablePictures::CreateDotImage();

    // Starts both dot timers: 0.5 is scaled to 0.4, which gives a dot every 1290 ms and a speed of
    // 152. Passing false leaves the stored intensity alone.
    SetAnimationIntensity (0.5, false);
    setInterceptsMouseClicks (false, false);
    startTimer (CableLayerTimers::animation, 20);
    // With the cables held in an image, moving dots in the signal drawer above them does not force
    // every cable to be painted again.
    SetBufferedToImage (true);
}

CableMgr::~CableMgr()
{
    // The order matters: timers stop first so no tick meets a half-dismantled layer, then the
    // cables go while the drawers and the jack list they may reach still exist.
    stopTimer (CableLayerTimers::dotStep);
    stopTimer (CableLayerTimers::dotEmission);
    stopTimer (CableLayerTimers::animation);
    RemoveAllCables();
    signalDrawer.reset();
    moduleDragDrawer.reset();
    cableDrawer.reset();
    pendingMultiJack = nullptr;
    pendingJack = nullptr;
    hoveredDropMultiJack = nullptr;
    anchorJack = nullptr;
    draggedCable = nullptr;
    jacks.clear();
}

// A rack given to the constructor wins; otherwise the globals record is asked on each call. The
// answer can be null, so callers test it.
CabinetMgr* CableMgr::GetRack() const noexcept
{
    if (rackOverride != nullptr)
        return rackOverride;
    return CabinetMgr::Of (globals);
}

juce::UndoManager* CableMgr::GetUndoManager() const
{
    auto* rack = GetRack();
    return rack != nullptr ? &rack->GetUndoManager() : nullptr;
}

// Takes ownership of the action. The undo manager runs an action's perform() as soon as it
// receives it, so the action runs at this point and not only on redo. Without a rack the action is
// deleted unperformed.
void CableMgr::PerformUndo (CableUndo* action)
{
    std::unique_ptr<CableUndo> owned (action);
    if (auto* undoManager = GetUndoManager())
        undoManager->perform (owned.release());
}

// ---- Jacks

void CableMgr::AddJack (OmbrixJack* jack)
{
    // Null and jacks already listed are ignored, so a jack is never entered twice.
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    if (jack != nullptr && ! HasJack (jack))
        jacks.add (jack);
}

// Also sweeps out entries whose jack has been destroyed; a null argument does only that. The loop
// runs backwards because removing an entry shifts those after it.
void CableMgr::RemoveJack (OmbrixJack* jack)
{
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    for (int i = jacks.size(); --i >= 0;)
        if (jacks.getReference (i).get() == jack || jacks.getReference (i).get() == nullptr)
            jacks.remove (i);
    if (jack == nullptr)
        return;

    // Weak references clear themselves only when the jack is destroyed. A jack may leave the layer
    // and live on, so these are cleared by hand.
    if (pendingJack.get() == jack)
        pendingJack = nullptr;
    if (anchorJack.get() == jack)
        anchorJack = nullptr;
    // The hovered cable was derived from the hovered jack, so both are forgotten together.
    if (hoveredJackID == jack->OmbrixComponent::componentID)
    {
        hoveredJackID = 0;
        hoveredCableID = 0;
    }

    // A cable may not keep naming a jack that is gone: it leaves the rack,
    // the jack at its other end unplugged.
    const int jackID = (int) jack->OmbrixComponent::componentID;
    for (int i = cables.size(); --i >= 0;)
    {
        auto* cable = cables[i];
        if (cable->GetJack1ID() != jackID && cable->GetJack2ID() != jackID)
            continue;
        if (cable == draggedCable.get())
            continue;
        // Removing the cable from the owning array deletes it, so its ID and the jack at its other
        // end are taken beforehand.
        const int id = cable->GetID();
        juce::WeakReference<OmbrixJack> other (cable->GetJack1ID() == jackID ? cable->GetJack2() : cable->GetJack1());
        cable->RepaintCable();
        cables.remove (i);
        // The other jack is cleared only if it still names this cable; it may have been given
        // another one meanwhile.
        if (auto* otherJack = other.get())
            if (otherJack->GetCableID() == id)
                otherJack->SetCableID (0, false);
    }
}

// Null has two meanings here: the index is out of range, or the jack in that place has been
// destroyed but not yet swept out.
OmbrixJack* CableMgr::GetJack (int index) const
{
    return juce::isPositiveAndBelow (index, jacks.size()) ? jacks.getReference (index).get() : nullptr;
}

// A null argument would match the entry of a destroyed jack, which is why AddJack tests for null
// before asking.
bool CableMgr::HasJack (const OmbrixJack* jack) const
{
    for (auto& entry : jacks)
        if (entry.get() == jack)
            return true;
    return false;
}

OmbrixJack* CableMgr::FindJackByID (int jackID) const
{
    if (jackID == 0)
        return nullptr;
    for (auto& entry : jacks)
        if (auto* jack = entry.get())
            if ((int) jack->OmbrixComponent::componentID == jackID)
                return jack;
    return nullptr;
}

// Searches from the newest entry, so where jacks overlap the one registered last wins. The point
// is converted into each jack's own coordinates, and jacks that are not showing are passed over.
OmbrixJack* CableMgr::FindJackAt (juce::Point<int> layerPoint) const
{
    for (int i = jacks.size(); --i >= 0;)
        if (auto* jack = jacks.getReference (i).get())
            if (jack->isShowing() && jack->getLocalBounds().contains (jack->getLocalPoint (this, layerPoint)))
                return jack;
    return nullptr;
}

OmbrixJack* CableMgr::GetHoveredJack() const
{
    return hoveredJackID != 0 ? FindJackByID ((int) hoveredJackID) : nullptr;
}

// Only the module's ID is kept, and the rack is asked for the module each time, so no pointer to
// it is held between events.
Module* CableMgr::GetModuleUnderPointer() const
{
    auto* rack = GetRack();
    return rack != nullptr && moduleUnderPointerID != 0 ? rack->FindModuleByComponentID (moduleUnderPointerID) : nullptr;
}

// ---- Cables

Cable* CableMgr::FindCable (int cableID) const
{
    if (cableID == 0)
        return nullptr;
    for (auto* cable : cables)
        if (cable->GetID() == cableID)
            return cable;
    return nullptr;
}

// The test is made from one side: b must be of the kind that a names as its opposite. A jack never
// pairs with itself.
bool CableMgr::CanConnect (const OmbrixJack* a, const OmbrixJack* b)
{
    return a != nullptr && b != nullptr && a != b && b->GetKind() == a->GetOppositeJackType();
}

// The new cable belongs to the list and has no ends yet; the caller must connect it or remove it
// again.
Cable* CableMgr::AddCable (int cableType)
{
    return cables.add (new Cable (globals, *this, cableType));
}

Cable* CableMgr::CreateCableBetween (int a, int b, bool withUndo, std::optional<juce::Colour> colour)
{
    // Under random colours each call yields a different colour, so it is picked once and the cable
    // and its undo action share it.
    const auto chosen = colour.has_value() ? *colour : PickCableColour();
    auto* first = FindJackByID (a);
    if (first == nullptr)
        return nullptr;
    // Only partners are joined: a refused pair must leave no cable (and no
    // Java cable) behind.
    if (! CanConnect (first, FindJackByID (b)))
        return nullptr;

    auto* cable = AddCable (Cable::CableTypeForJackKind (first->GetKind()));
    // Connecting informs the jacks, and what they do in answer could remove the cable. The weak
    // reference reveals that before the raw pointer is used again.
    const juce::WeakReference<Cable> made (cable);
    const bool joined = cable->ConnectJacks (a, b, withUndo);
    if (made == nullptr)
        return nullptr;
    if (! joined)
    {
        cables.removeObject (cable);
        return nullptr;
    }
    // The colour is set and the undo action made only after the join has succeeded, so a refused
    // pair leaves nothing in the history.
    cable->SetColour (chosen);
    if (withUndo)
        PerformUndo (new CableUndo (globals, CableUndo::connect, a, b, chosen));
    return cable;
}

// Plugs an existing cable in elsewhere instead of making a new one. On failure it returns null and
// leaves the cable in the list, so its fate is up to the caller. Given no colour it picks one,
// which may differ from the cable's present colour.
Cable* CableMgr::ReconnectCable (Cable* cable, int a, int b, bool withUndo, std::optional<juce::Colour> colour,
                                 int previousA, int previousB)
{
    auto* first = FindJackByID (a);
    if (cable == nullptr || first == nullptr)
        return nullptr;
    if (! CanConnect (first, FindJackByID (b)))
        return nullptr;
    if (! cable->ConnectJacks (a, b, false))
        return nullptr;
    const auto chosen = colour.has_value() ? *colour : PickCableColour();
    cable->SetColour (chosen);
    if (withUndo)
    {
        // With both former ends known, one move action covers the change: a cable from 3 and 7 put
        // on 3 and 9 records 3, 7 as previous and 3, 9 as new. If either former end is 0, there is
        // nothing to go back to and a plain connect is recorded.
        if (previousA != 0 && previousB != 0)
            PerformUndo (new CableUndo (globals, CableUndo::move, previousA, previousB, chosen, a, b));
        else
            PerformUndo (new CableUndo (globals, CableUndo::connect, a, b, chosen));
    }
    return cable;
}

bool CableMgr::RemoveCable (int cableID, bool withUndo)
{
    auto* cable = FindCable (cableID);
    if (cable == nullptr)
        return false;
    // Marks the cable's area for repainting while it still has its ends and its place in the list.
    cable->RepaintCable();
    if (hoveredCableID == cableID)
        hoveredCableID = 0;

    // Only a cable plugged in at both ends gets a disconnect action, since a loose one could not
    // be joined again from two IDs. It is made before the jacks are cleared, with the cable's IDs
    // and colour still at hand.
    juce::WeakReference<OmbrixJack> first (cable->GetJack1()), second (cable->GetJack2());
    if (first != nullptr && withUndo && second != nullptr)
        PerformUndo (new CableUndo (globals, CableUndo::disconnect, cable->GetJack1ID(), cable->GetJack2ID(), cable->GetColour()));

    // The cable leaves the list before the jacks hear of it, so that what
    // they do in answer never finds it half gone.
    std::unique_ptr<Cable> gone (cables.removeAndReturn (cables.indexOf (cable)));
    // The removed cable stays alive until the function returns. A jack that already names another
    // cable keeps it.
    for (auto& end : { first, second })
        if (auto* jack = end.get())
            if (jack->GetCableID() == cableID)
                jack->SetCableID (0, withUndo);
    cables.minimiseStorageOverheads();
    return true;
}

void CableMgr::RemoveAllCables()
{
    // The list is emptied by the swap before any jack is told, so code run by SetCableID finds no
    // cables here. The cables themselves are deleted when the local array goes out of scope; no
    // undo is recorded.
    JUCE_ASSERT_MESSAGE_MANAGER_IS_LOCKED
    juce::OwnedArray<Cable> removed;
    removed.swapWith (cables);
    hoveredCableID = 0;
    for (auto* cable : removed)
    {
        cable->RepaintCable();
        for (auto* jack : { cable->GetJack1(), cable->GetJack2() })
            if (jack != nullptr && jack->GetCableID() == cable->GetID())
                jack->SetCableID (0, false);
    }
}

Cable* CableMgr::ConnectJacks (OmbrixJack* a, OmbrixJack* b, bool withUndo)
{
    if (! CanConnect (a, b))
        return nullptr;
    // If one cable already joins the two jacks, the first pass removes it and clears both, and the
    // second pass finds ID 0 and does nothing. With undo this can record up to three actions: two
    // disconnects and a connect.
    juce::WeakReference<OmbrixJack> first (a), second (b);
    for (auto* end : { a, b })
        if (auto* old = FindCable (end->GetCableID()))
            RemoveCable (old->GetID(), withUndo);
    // Unplugging runs code in the jacks, so both are checked again before a new cable is made.
    if (first == nullptr || second == nullptr)
        return nullptr;
    return CreateCableBetween ((int) a->OmbrixComponent::componentID, (int) b->OmbrixComponent::componentID, withUndo);
}

// Compares bounding boxes, so a cable can be found although its curve misses the area. An empty
// area finds nothing. The result holds weak references, so a caller may remove cables while
// walking it.
juce::Array<juce::WeakReference<Cable>> CableMgr::FindCablesInArea (juce::Rectangle<int> area) const
{
    juce::Array<juce::WeakReference<Cable>> found;
    for (auto* cable : cables)
    {
        const auto bounds = cable->GetBounds (false);
        if (! area.isEmpty() && ! bounds.isEmpty() && bounds.intersects (area))
            found.add (cable);
    }
    return found;
}

void CableMgr::SetCablesHiddenOver (juce::Rectangle<int> layerArea, bool hidden)
{
    for (auto* cable : cables)
        if (cable->GetBounds (false).intersects (layerArea))
            cable->SetHidden (hidden);
}

// One end on a selected module is enough for onlySelected; an unplugged end never counts. The
// chosen cables are held as plain pointers, so no cable may be deleted while the second loop runs.
void CableMgr::UpdateCablePositions (bool onlySelected, bool force)
{
    auto onSelectedModule = [] (OmbrixJack* jack)
    {
        auto* module = jack != nullptr ? jack->GetModule() : nullptr;
        return module != nullptr && module->IsSelected();
    };
    juce::Array<Cable*> chosen;
    for (auto* cable : cables)
        if (! onlySelected || onSelectedModule (cable->GetJack1()) || onSelectedModule (cable->GetJack2()))
            chosen.addIfNotAlreadyThere (cable);
    for (auto* cable : chosen)
        cable->UpdateEndPoints (true, force);
}

// ---- Colours and settings

juce::Colour CableMgr::PickCableColour() const
{
    // With random colours off, the fixed colour is returned as it is, however dark.
    if (! randomColour)
        return fixedColour;
    auto& random = juce::Random::getSystemRandom();
    const float b = random.nextFloat();
    const float s = random.nextFloat();
    const float h = random.nextFloat();
    auto colour = juce::Colour::fromHSV (h, s, b, (juce::uint8) 255);
    auto perceived = [] (juce::Colour c)
    {
        // Weighs the channels by how bright they look. The weights add up to 1, so white gives 1,
        // while pure green gives about 0.83, pure red 0.49 and pure blue only 0.26.
        const float r = c.getFloatRed(), g = c.getFloatGreen(), bl = c.getFloatBlue();
        return std::sqrt (0.241f * r * r + 0.691f * g * g + 0.068f * bl * bl);
    };
    if (perceived (colour) >= 0.7f)
        return colour;
    // A brightness of 0.7 alone leaves saturated blues and reds too dark to
    // see: brighten further, then wash the colour out, until it shows.
    const float hue = colour.getHue();
    // Pure blue climbs to full brightness and still measures 0.26, then loses saturation in steps
    // of 0.05 until at 0.30 it measures about 0.72. The loop must end, because full brightness
    // without saturation is white.
    float saturation = colour.getSaturation(), brightness = 0.7f;
    colour = juce::Colour::fromHSV (hue, saturation, brightness, colour.getAlpha());
    while (perceived (colour) < 0.7f && (brightness < 1.0f || saturation > 0.0f))
    {
        if (brightness < 1.0f)
            brightness = juce::jmin (1.0f, brightness + 0.05f);
        else
            saturation = juce::jmax (0.0f, saturation - 0.05f);
        colour = juce::Colour::fromHSV (hue, saturation, brightness, colour.getAlpha());
    }
    return colour;
}

void CableMgr::SetAnimationIntensity (double intensity, bool store)
{
    // Only the clamped value is stored, before the scaling below, so reading it back gives the
    // user's own setting.
    double x = juce::jlimit (0.0, 1.0, intensity);
    if (store)
        settings.Antensity = x;
    // Below 0.01 counts as off. Only the dot timers stop; the animation timer keeps moving the
    // cables.
    if (x < 0.01)
    {
        settings.bAnimationRunning = false;
        stopTimer (CableLayerTimers::dotEmission);
        stopTimer (CableLayerTimers::dotStep);
        return;
    }
    settings.bAnimationRunning = true;
    // More intensity means shorter gaps and faster dots: just above off a dot comes roughly every
    // 2080 ms at a speed near 62, and at 1.0 about every 490 ms at 244.
    x *= 0.8;
    settings.dotEmissionPeriodMs = (int) ((1.0 - x) * 2000.0 + 90.0);
    settings.dotSpeed = (float) (x * 230.0 + 60.0);
    // Starting a running timer resets its countdown, so a stream of changes from a slider could
    // hold back the next dot indefinitely. The new period waits for the next emission tick
    // instead; the speed is already in the settings.
    if (isTimerRunning (CableLayerTimers::dotEmission))
    {
        timerRestart = true;
        return;
    }
    startTimer (CableLayerTimers::dotEmission, settings.dotEmissionPeriodMs);
    startTimer (CableLayerTimers::dotStep, dotStepPeriod);
}

// The choice is held twice: PickCableColour reads the fields, while the settings record carries
// the copy that others can read.
void CableMgr::SetNewCableColour (bool random, juce::Colour colour)
{
    randomColour = random;
    fixedColour = colour;
    settings.RandomCableColor = random;
    settings.CableColor = colour;
}

void CableMgr::SetCableThickness (double factor)
{
    settings.CableThickness = juce::jlimit (0.1, 1.0, factor);
    // The ends have not moved, only the thickness has changed, so the update is forced.
    for (auto* cable : cables)
        cable->UpdateEndPoints (settings.AnimateCables, true);
}

void CableMgr::SetTransparencyLevel (float level)
{
    transparencyLevel = juce::jlimit (0.0f, 1.0f, level);
    settings.TransparencyLevel = transparencyLevel;
    for (auto* cable : cables)
        cable->RepaintCable();
}

void CableMgr::SetShowingCables (bool show)
{
    showingCables = show;
    UpdateCablePositions (false, true);
    for (auto* cable : cables)
        cable->RepaintCable();
}

void CableMgr::LoadState (const juce::ValueTree& state)
{
    auto record = state.getChildWithName ("cableMgr");
    if (! record.isValid())
        return;
    // No cableMgr record leaves the layer untouched. In a record, a missing transparency or random
    // flag keeps its present value. The colour is read as hexadecimal text with alpha first:
    // ffffb300 is alpha 255, red 255, green 179, blue 0, the same amber as the default.
    transparencyLevel = juce::jlimit (0.0f, 1.0f, (float) record.getProperty ("TransparencyLevel", transparencyLevel));
    // Without a stored colour the fixed colour goes back to amber.
    fixedColour = record.hasProperty ("CableColor")
                      ? juce::Colour ((juce::uint32) record["CableColor"].toString().getHexValue32())
                      : juce::Colour ((juce::uint8) 255, (juce::uint8) 179, (juce::uint8) 0, (juce::uint8) 255);
    randomColour = (bool) record.getProperty ("RandomCableColor", randomColour);
    repaint();
}

void CableMgr::ApplyCablePrefs (const CableSettings& record)
{
    // Intensity, thickness and colour go through their setters, so timers and cable shapes follow
    // at once. The record's other flags, such as CablesMoveAway or HideCablesDuringModuleDrag, are
    // not taken over.
    SetAnimationIntensity (record.Antensity, false);
    SetCableThickness (record.CableThickness);
    transparencyLevel = juce::jlimit (0.0f, 1.0f, record.TransparencyLevel);
    settings.TransparencyLevel = transparencyLevel;
    SetNewCableColour (record.RandomCableColor, record.CableColor);
    repaint();
}

// ---- Drawing

bool CableMgr::IsRackDragging() const
{
    auto* rack = GetRack();
    return rack != nullptr && (rack->IsModuleDragActive() || rack->IsCabinetDragActive());
}

bool CableMgr::IsModuleDragged (const Module* module) const
{
    auto* rack = GetRack();
    return rack != nullptr && module != nullptr && rack->IsModuleDragged (module);
}

void CableMgr::SetModuleDragging (bool dragging, juce::Component* component)
{
    if (dragging)
    {
        // The cabinets come forward first and the layer after them; the other way round the
        // cabinets would cover the cables.
        if (auto* rack = GetRack())
            rack->BringCabinetsToFront();
        toFront (false);
        if (component != nullptr)
        {
            // The dragged component becomes a child of the cable drawer at z-order 200 and the
            // overlay goes in at 300, so the cables of a dragged module stay visible above it.
            draggedComponent = component;
            cableDrawer->addAndMakeVisible (component, 200);
        }
        cableDrawer->repaint();
        if (! settings.HideCablesDuringModuleDrag)
        {
            if (moduleDragDrawer == nullptr)
                moduleDragDrawer = std::make_unique<CableMgrCableDrawer> (this, true);
            moduleDragDrawer->setBounds (cableDrawer->getBounds());
            cableDrawer->addAndMakeVisible (*moduleDragDrawer, 300);
        }
        return;
    }
    // The component may have been deleted or given another parent during the drag, so it is taken
    // out only if it is still this drawer's child.
    if (auto* c = draggedComponent.getComponent(); c != nullptr && c->getParentComponent() == cableDrawer.get())
        cableDrawer->removeChildComponent (c);
    draggedComponent = nullptr;
    if (moduleDragDrawer != nullptr)
    {
        // The overlay is detached but kept for the next drag, unless cables are now to be hidden
        // while dragging.
        cableDrawer->removeChildComponent (moduleDragDrawer.get());
        if (settings.HideCablesDuringModuleDrag)
            moduleDragDrawer.reset();
    }
}

// One end is enough: a cable from a dragged module to a resting one belongs to the drag. A module
// drag goes by selected modules, a cabinet drag by selected cabinets.
bool CableMgr::CableBelongsToDrag (Cable& cable) const
{
    auto* rack = GetRack();
    if (rack == nullptr)
        return false;
    for (auto* jack : { cable.GetJack1(), cable.GetJack2() })
        if (auto* module = jack != nullptr ? jack->GetModule() : nullptr)
        {
            if (rack->IsModuleDragActive() && module->IsSelected())
                return true;
            if (rack->IsCabinetDragActive())
                if (auto* cabinet = module->GetCurrentCabinet(); cabinet != nullptr && cabinet->IsSelected())
                    return true;
        }
    return false;
}

void CableMgr::RepaintCableArea (Cable* cable, juce::Rectangle<int> area)
{
    // Caps the width at that of a cabinet and keeps the left edge: with cabinets 900 wide, an area
    // from 20 to 1020 becomes 20 to 920. A width of 0 means no cap.
    if (auto* rack = GetRack())
        if (const int width = rack->GetCabinetWidth(); width > 0)
            area.setWidth (juce::jmin (area.getWidth(), width));
    if (cable != nullptr && cable == draggedCable.get())
    {
        dragDrawer.repaint (area);
        return;
    }
    // The overlay can outlive a drag, so its existence alone does not decide; once no drag runs,
    // CableBelongsToDrag is false and the main drawer gets the area.
    if (moduleDragDrawer != nullptr && cable != nullptr && CableBelongsToDrag (*cable))
        moduleDragDrawer->AddDirtyRegion (area);
    else if (cableDrawer != nullptr)
        cableDrawer->AddDirtyRegion (area);
}

void CableMgr::RepaintAroundComponent (juce::Component* component)
{
    // Adds a margin of 10 pixels on every side, after converting the component's bounds into layer
    // coordinates.
    if (component != nullptr && cableDrawer != nullptr)
        cableDrawer->AddDirtyRegion (getLocalArea (component, component->getLocalBounds()).expanded (10));
}

void CableMgr::RepaintSignalArea (juce::Rectangle<int> area)
{
    if (auto* rack = GetRack())
        if (const int width = rack->GetCabinetWidth(); width > 0)
            area.setWidth (juce::jmin (area.getWidth(), width));
    if (signalDrawer != nullptr)
        signalDrawer->repaint (area);
}

void CableMgr::SetBufferedToImage (bool on)
{
    if (cableDrawer == nullptr)
        return;
    // Switching off discards the cached image. Switching on when one exists changes nothing, so
    // its content is kept.
    if (! on)
        cableDrawer->setCachedComponentImage (nullptr);
    else if (cableDrawer->getCachedComponentImage() == nullptr)
        cableDrawer->setBufferedToImage (true);
}

// There are pictures for cable types 0 to 2; any other type gives null.
const juce::Drawable* CableMgr::GetPlugPicture (int cableType) const
{
    return juce::isPositiveAndBelow (cableType, 3) ? plugPictures[cableType].get() : nullptr;
}

void CableMgr::resized()
{
    // Both drawers must exist before the layer first gets a size, which holds because the
    // constructor creates them without setting one.
    cableDrawer->setBounds (getLocalBounds());
    signalDrawer->setBounds (getLocalBounds());
    if (moduleDragDrawer != nullptr)
    {
        if (settings.HideCablesDuringModuleDrag)
            moduleDragDrawer.reset();
        else
            moduleDragDrawer->setBounds (getLocalBounds());
    }
}

// ---- Pointer and timers

void CableMgr::HandleMouseMove (const juce::MouseEvent& e)
{
    // The layer takes no mouse events itself, so the event comes from another component and its
    // position must be converted first.
    const auto position = e.getEventRelativeTo (this).position;
    lastMousePosition = position.toInt();
    hoveredCableID = 0;

    juce::uint32 moduleID = 0;
    if (getLocalBounds().contains (position.toInt()))
    {
        // The rack is asked first. If it finds no module, the parents of the component under the
        // pointer are searched for a multi-jack, whose owning module then counts. Outside the
        // layer the ID stays 0.
        if (auto* rack = GetRack())
            if (auto* module = rack->FindModuleAt (rack->getLocalPoint (this, position.toInt())))
                moduleID = module->OmbrixComponent::componentID;
        if (moduleID == 0)
            for (auto* c = e.eventComponent; c != nullptr; c = c->getParentComponent())
                if (auto* platter = dynamic_cast<OmbrixMultiJack*> (c))
                {
                    if (auto* module = Module::OwnerOf (*platter))
                        moduleID = module->OmbrixComponent::componentID;
                    break;
                }

        for (auto* cable : cables)
        {
            if (cable == draggedCable.get())
                continue;
            // A cable within 19 pixels of the pointer, or one already moved away, dodges and is
            // skipped, so it cannot become the hovered cable.
            if (settings.CablesMoveAway && (cable->IsMovedAway() || cable->DistanceFromPath (position) <= 19))
            {
                cable->MoveAway();
                continue;
            }
            // Where cables overlap, the last one in the list wins.
            if (cable->PathContains (position, 1.0f))
                hoveredCableID = cable->GetID();
        }
    }

    // During a module or cabinet drag the module under the pointer stays as it was.
    if (moduleID != moduleUnderPointerID && ! IsRackDragging())
    {
        if (settings.TransButCurModule)
        {
            // The previous module is found through the stored ID, so its repaint must come before
            // the ID is replaced. Painting happens later and already sees the new module.
            if (auto* previous = GetModuleUnderPointer())
                previous->RepaintCables();
            if (auto* rack = GetRack())
                if (auto* next = rack->FindModuleByComponentID (moduleID))
                    next->RepaintCables();
        }
        moduleUnderPointerID = moduleID;
    }

    // Click-to-connect lasts while Ctrl is held: the first move reported with the key up switches
    // it off.
    if (clickToConnect && ! e.mods.isCtrlDown())
        SetCableDragActive (false);
}

void CableMgr::SetHoveredJack (juce::uint32 jackComponentID)
{
    const auto previous = hoveredJackID;
    // The jack being left and the one being entered both change their look. On a multi-jack all of
    // its cables are repainted, otherwise just the jack's own. An ID of 0 finds no jack and is
    // skipped.
    if (jackComponentID != previous && settings.TransButCurJack)
        for (auto id : { previous, jackComponentID })
            if (auto* jack = FindJackByID ((int) id))
            {
                if (auto* platter = jack->GetMultiJack())
                    platter->RepaintCables();
                else if (auto* cable = jack->GetCable())
                    cable->RepaintCable();
            }
    hoveredJackID = jackComponentID;
    auto* jack = FindJackByID ((int) jackComponentID);
    // Entering a jack makes its cable the hovered one; leaving for no jack clears it.
    hoveredCableID = jack != nullptr ? jack->GetCableID() : 0;

    if (highlightJacks && previous != jackComponentID)
        for (auto id : { previous, jackComponentID })
            if (auto* j = FindJackByID ((int) id))
                j->repaint();
}

void CableMgr::timerCallback (int timerID)
{
    if (timerID == CableLayerTimers::dotStep)
    {
        if (auto* module = GetModuleUnderPointer())
        {
            // A cable with both ends on this module turns up at two jacks. The list makes sure its
            // dots advance only once per tick.
            juce::Array<Cable*> handled;
            for (int i = 0; i < module->GetNumJacks(); ++i)
                if (auto* jack = module->GetJack (i))
                    if (auto* cable = jack->GetCable(); cable != nullptr && ! handled.contains (cable))
                    {
                        handled.add (cable);
                        cable->AdvanceDots (true);
                    }
        }
        return;
    }

    if (timerID == CableLayerTimers::dotEmission)
    {
        // Decides for each cable whether it gains a dot or loses those it has. Without a module
        // under the pointer all are cleared. The jack setting takes precedence over the module
        // setting, and with both off no cable carries dots.
        auto* module = GetModuleUnderPointer();
        for (auto* cable : cables)
        {
            auto clear = [cable] { cable->EraseDots(); cable->ClearDots(); };
            if (module == nullptr)
            {
                clear();
            }
            else if (settings.TransButCurJack)
            {
                // An unplugged end counts as 0. The separate test for a hovered ID of 0 keeps such
                // an end from matching when no jack is hovered.
                const int first = cable->GetJack1() != nullptr ? cable->GetJack1ID() : 0;
                const int second = cable->GetJack2() != nullptr ? cable->GetJack2ID() : 0;
                if (hoveredJackID == 0 || (first != (int) hoveredJackID && second != (int) hoveredJackID))
                    clear();
                else
                    cable->AddDot();
            }
            else if (settings.TransButCurModule
                     && ((cable->GetJack1() != nullptr && cable->GetJack1()->GetModule() == module)
                         || (cable->GetJack2() != nullptr && cable->GetJack2()->GetModule() == module)))
            {
                cable->AddDot();
            }
            else
            {
                clear();
            }
        }
        // Applies a period changed by SetAnimationIntensity since the last tick, now that the old
        // interval has run out.
        if (timerRestart)
        {
            timerRestart = false;
            startTimer (CableLayerTimers::dotEmission, settings.dotEmissionPeriodMs);
        }
        return;
    }

    if (timerID == CableLayerTimers::animation)
    {
        // While a knob is turned nothing swings; a drag of modules, cabinets
        // or cables lets the cables move along.
        if (juce::Desktop::getInstance().getNumDraggingMouseSources() > 0)
            if (! IsRackDragging() && draggedCable == nullptr)
                return;
        // Runs on every 20 ms tick for all cables, whereas the dotStep branch passes true and
        // reaches only the cables of the module under the pointer.
        for (auto* cable : cables)
        {
            cable->Animate (false);
            cable->AdvanceDots (false);
        }
    }
}
