/*
 * Paints the layer's cables in separate passes: the cables with their bus labels, the moving
 * signal dots, and the cables being dragged. Two kinds of cable drawer share the work, one for
 * cables at rest and one for those carried along by a rack drag. The layer's settings and the
 * hovered jack or module decide which cables appear and how opaque they are. The drawers take the
 * curves as the cables last built them and change no geometry.
 */
#include "runtime/rack/CableDrawers.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/rack/BusManager.h"

namespace CableDrawing
{
    // Whether the jack's module, or the cabinet it stands in (or came from),
    // is carried by the running drag; a jack without a module is not.
    bool IsJackDragged (const CableMgr& layer, const OmbrixJack* jack)
    {
        auto* module = jack != nullptr ? jack->GetModule() : nullptr;
        if (module == nullptr)
            return false;
        auto* rack = layer.GetRack();
        if (rack == nullptr)
            return false;
        // A module inside a dragged cabinet is not dragged itself, so both have to be asked.
        return rack->IsModuleDragged (module) || rack->IsCabinetDragged (module->GetCurrentCabinet());
    }
}

CableMgrCableDrawer::CableMgrCableDrawer (CableMgr* owner, bool kind) : cableMgr (owner), layerKind (kind)
{
    setOpaque (false);
    // Clicks must pass through to the jacks and modules beneath.
    setInterceptsMouseClicks (false, false);
}

void CableMgrCableDrawer::paint (juce::Graphics& g)
{
    auto& layer = *cableMgr;
    // Switching cables off acts as opacity 0, so the highlighted cables of the hovered jack can
    // still appear below.
    const float opacity = layer.showingCables ? layer.transparencyLevel : 0.0f;
    const auto& s = layer.GetCableSettings();

    // Cables shown only over a jack: none without one, but the bus labels
    // below are drawn all the same.
    const bool cablesShown = ! (s.bJackOnly && layer.GetHoveredJack() == nullptr);
    if (cablesShown)
    {
        if (s.TransButCurJack)
        {
            if (opacity != 0.0f)
                DrawCables (g, nullptr, allCables, opacity);
            // At full opacity the first pass has already drawn these cables as strongly as this
            // one would.
            if (opacity != 1.0f)
                if (auto* jack = layer.GetHoveredJack())
                {
                    juce::Array<Cable*> highlighted;
                    // A closed multi-jack stands for all its jacks, so each of their cables is
                    // highlighted. One that joins two of these jacks is listed once and painted
                    // once.
                    if (auto* platter = jack->GetMultiJack(); platter != nullptr && ! platter->IsOpen())
                    {
                        for (int i = 0; i < platter->GetNumJacks(); ++i)
                            if (auto* sub = platter->GetJack (i))
                                if (auto* cable = sub->GetCable())
                                    highlighted.addIfNotAlreadyThere (cable);
                    }
                    else if (auto* cable = jack->GetCable())
                    {
                        highlighted.add (cable);
                    }
                    for (auto* cable : highlighted)
                        if (cable != layer.draggedCable.get())
                            cable->Paint (g, 1.0f);
                }
        }
        else if (s.TransButCurModule)
        {
            // The module's own cables are drawn fully opaque even while showingCables is off.
            DrawCables (g, layer.GetModuleUnderPointer(), moduleCables, 1.0f);
            if (s.TransparencyLevel != 0.0f && layer.showingCables)
                DrawCables (g, nullptr, allCables, opacity);
        }
        else if (s.TransparencyLevel != 0.0f && layer.showingCables)
        {
            DrawCables (g, nullptr, allCables, opacity);
        }
    }
    // The bus labels lie over the cables, on the main layer only.
    if (! layerKind)
        if (auto* rack = layer.GetRack())
            if (auto* busses = rack->GetBusManager())
            {
                const auto origin = getPosition();
                // Moves the origin from the drawer's corner to its parent's, because the labels
                // are painted in the parent's coordinates. It comes last since the cables above
                // need the unshifted origin.
                g.setOrigin (-origin);
                for (auto& entry : busses->GetRegisteredJacks())
                    if (auto* multiJack = entry.get())
                        multiJack->PaintBusLabel (g);
            }
}

void CableMgrCableDrawer::DrawCables (juce::Graphics& g, Module* module, int mode, float opacity)
{
    auto& layer = *cableMgr;
    auto* dragged = layer.draggedCable.get();

    if (mode == allCables)
    {
        for (auto* cable : layer.cables)
        {
            if (cable == nullptr || cable == dragged)
                continue;
            auto* first = cable->GetJack1();
            auto* second = cable->GetJack2();
            // Only a cable with two jacks is assigned to one kind of drawer. It counts as carried
            // if either end is, so it moves to the upper kind as a whole.
            if (first != nullptr && second != nullptr)
            {
                const bool carried = CableDrawing::IsJackDragged (layer, first) || CableDrawing::IsJackDragged (layer, second);
                if (carried != layerKind)
                    continue;
            }
            cable->Paint (g, opacity);
        }
        return;
    }

    // The module is either carried or at rest, and only the drawer of the matching kind paints its
    // cables.
    if (module == nullptr || module->IsBeingDragged() != layerKind)
        return;
    // A cable between two jacks of the same module turns up twice in the loop but must be painted
    // once, or its translucent parts would add up.
    juce::Array<Cable*> own;
    for (int i = 0; i < module->GetNumJacks(); ++i)
        if (auto* jack = module->GetJack (i))
            if (auto* cable = jack->GetCable(); cable != nullptr && cable != dragged)
                own.addIfNotAlreadyThere (cable);
    for (auto* cable : own)
        cable->Paint (g, opacity);
}

CableMgrSignalDrawer::CableMgrSignalDrawer (CableMgr& owner) : layer (owner)
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
}

void CableMgrSignalDrawer::paint (juce::Graphics& g)
{
    // The curves change while the rack is dragged, so the dots pause until it ends.
    if (layer.IsRackDragging() || ! layer.GetCableSettings().bAnimationRunning)
        return;
    const auto& image = layer.GetDotImage();
    for (auto* cable : layer.GetCables())
    {
        if (cable->GetDrawnPath().isEmpty() || cable->GetDots().isEmpty()
            || cable->GetJack1() == nullptr || cable->GetJack2() == nullptr)
            continue;
        // The same quarter of the thickness that EraseDots uses, so the drawn square stays inside
        // the area marked for repainting. A thickness of 8 gives a radius of 2 and a square of 4.
        const float r = juce::jmax (1.0f, cable->GetThickness() * 0.25f);
        for (auto& dot : cable->GetDots())
        {
            const juce::Rectangle<int> square (juce::roundToInt (dot.point.x - r), juce::roundToInt (dot.point.y - r),
                                               juce::roundToInt (2.0f * r), juce::roundToInt (2.0f * r));
            if (image.isValid())
                g.drawImage (image, square.toFloat(), juce::RectanglePlacement::stretchToFit);
        }
    }
}

DragCableDrawer::DragCableDrawer()
{
    setOpaque (false);
    setInterceptsMouseClicks (false, false);
}

void DragCableDrawer::AddCable (Cable* cable)
{
    cables.add (cable);
    repaint();
}

void DragCableDrawer::paint (juce::Graphics& g)
{
    // An entry whose cable is gone yields null and is passed over.
    for (auto& entry : cables)
        if (auto* cable = entry.get())
        {
            // The plugs come first so that the cable lies over them. Both use the layer's
            // coordinates, so this drawer has to share the layer's origin.
            cable->PaintPlugs (g, true, true, false);
            cable->Paint (g, 1.0f);
        }
}
