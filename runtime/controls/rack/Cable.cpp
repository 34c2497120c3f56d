/*
 * Holds one patch cable's ends, colour and Java object, draws its plugs, and carries out colour
 * changes as undo steps. The line between the jacks is drawn by the cable layer, while PaintPlugs
 * draws a plug in a jack's coordinates. A colour change repaints the jacks, and hiding repaints
 * the layer.
 */
#include "runtime/controls/rack/Cable.h"
#include "runtime/controls/rack/CableMgr.h"
#include "runtime/controls/rack/CabinetMgr.h"
#include "runtime/controls/panel/OmbrixJack.h"
#include "runtime/engine/JavaEngine.h"

Cable::Cable (int cableID, int cableType, jobject peer, OmbrixJack* first, OmbrixJack* second, juce::Colour c)
    : id (cableID), type (cableType), javaPeer (peer), jack1 (first), jack2 (second), colour (c)
{
}

Cable::~Cable()
{
    // The cable owns this global reference and gives it back here, provided the engine still
    // exists.
    if (javaPeer != nullptr)
        if (auto* engine = JavaEngine::GetExistingInstance())
            engine->DeleteGlobalRef (javaPeer);
}

OmbrixJack* Cable::GetJack1() const { return jack1.get(); }
OmbrixJack* Cable::GetJack2() const { return jack2.get(); }
void Cable::SetJack1 (OmbrixJack* jack) { jack1 = jack; }
void Cable::SetJack2 (OmbrixJack* jack) { jack2 = jack; }

bool Cable::IsPluggedInto (const OmbrixJack* jack) const
{
    // An end whose jack is gone reads as null, so without the first test a null jack would match
    // it.
    return jack != nullptr && (jack1.get() == jack || jack2.get() == jack);
}

OmbrixJack* Cable::GetOtherEnd (const OmbrixJack* jack) const
{
    if (jack1.get() == jack)
        return jack2.get();
    if (jack2.get() == jack)
        return jack1.get();
    return nullptr;
}

void Cable::SetColour (juce::Colour newColour)
{
    colour = newColour;
    for (auto* end : { jack1.get(), jack2.get() })
        if (end != nullptr)
            end->repaint();
}

void Cable::SetHidden (bool shouldBeHidden)
{
    if (hidden == shouldBeHidden)
        return;
    hidden = shouldBeHidden;
    // Both ends share one layer, so the first end that knows it is enough.
    for (auto* end : { jack1.get(), jack2.get() })
        if (end != nullptr)
            if (auto* layer = end->GetCableMgr())
            {
                layer->repaint (layer->GetCableBounds (*this));
                return;
            }
}

void Cable::PaintPlugs (juce::Graphics& g, const OmbrixJack& jack, bool firstEnd, bool secondEnd, bool shaded) const
{
    if (! firstEnd && ! secondEnd)
        return;

    // A round plug, its diameter the jack's plug metric, on the jack's centre.
    const float diameter = (float) juce::jmax (4, jack.GetPlugMetric());
    auto plug = juce::Rectangle<float> (diameter, diameter).withCentre (jack.getLocalBounds().toFloat().getCentre());
    g.setColour (colour);
    g.fillEllipse (plug);
    if (shaded)
    {
        g.setColour (juce::Colours::black.withAlpha (0.35f));
        // Pulled in by half the line width, so the outline stays inside the disc.
        g.drawEllipse (plug.reduced (0.5f), 1.0f);
        g.setColour (juce::Colours::white.withAlpha (0.35f));
        // The highlight for a diameter of 20 is inset by 6 on each side, giving 8 across, and
        // moved 2 up and left.
        g.fillEllipse (plug.reduced (diameter * 0.3f).translated (-diameter * 0.1f, -diameter * 0.1f));
    }
}

CableUndo::CableUndo (OmbrixObjects* globalsRecord, Cable* cable, juce::Colour colour)
    : globals (globalsRecord),
      cableID (cable != nullptr ? cable->GetID() : 0),
      oldColour (cable != nullptr ? cable->GetColour() : juce::Colour()),
      newColour (colour)
{
}

bool CableUndo::perform() { return Apply (newColour); }
bool CableUndo::undo()    { return Apply (oldColour); }

bool CableUndo::Apply (juce::Colour colourToSet)
{
    if (auto* cables = CabinetMgr::CableMgrOf (globals))
        if (auto* cable = cables->FindCable (cableID))
            cable->SetColour (colourToSet);
    // Succeeds even when the cable is gone: a false from an undo or redo would make the
    // UndoManager clear its whole history.
    return true;
}
