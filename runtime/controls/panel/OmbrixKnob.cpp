/*
 * Draws a rotary slider from skin images: a fixed back, a top that turns with the value, and
 * around them an optional ring with a lit and an unlit part. The ring has its own skin, loaded
 * separately from the knob's, and shows either the knob's position or a value of its own. Incoming
 * proportions are turned into values and snapped to the slider's interval before they are applied,
 * but are ignored while the user holds the knob. Mouse handling records the drag state around the
 * calls to the slider base.
 */
#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/controls/base/ValueControlSupport.h"

namespace
{
    // A full turn in radians, the unit of the slider's angles.
    constexpr float twoPi = 6.2831855f;
}

OmbrixKnob::OmbrixKnob (OmbrixObjects* globalsRecord)
    : OmbrixValueSlider (globalsRecord, juce::Slider::RotaryVerticalDrag)
{
    knobBack.SetOwner (this);
    knobTop.SetOwner (this);
    ringOff.SetOwner (this);
    ringOn.SetOwner (this);
    knobBack.roundDisabledOverlay = true;
    knobTop.roundDisabledOverlay = true;

    // Dragging is absolute by default; holding ctrl swaps to velocity mode for the time of the
    // drag.
    setVelocityModeParameters (1.0, 1, 0.0, true, juce::ModifierKeys::ctrlModifier);
    setRange (0.0, 10.0);
    setLookAndFeel (&GetSharedLook());
}

OmbrixKnob::~OmbrixKnob()
{
    // The look is shared with other controls, so the knob lets go of it before its own parts are
    // cleared.
    setLookAndFeel (nullptr);
    masterReference.clear();
    ringSkin.Clear();
    knobBack.Clear();
    knobTop.Clear();
    ringOff.Clear();
    ringOn.Clear();
}

// ---- Range and ring

void OmbrixKnob::SetKnobRange (double minimum, double maximum, double defaultValue, bool isPanLike, int steps)
{
    // The range goes first, because setValue() below limits the default to whatever range is in
    // force.
    setRange (minimum, maximum, ValueControlSupport::IntervalFromSteps (minimum, maximum, steps));
    // An alt-click resets the knob as a double-click does.
    setDoubleClickReturnValue (true, defaultValue, juce::ModifierKeys::altModifier);
    panLike = isPanLike;
    setValue (defaultValue, juce::dontSendNotification);
    // Qualified because the parameter hides the inherited field of the same name.
    OmbrixComponent::defaultValue = defaultValue;
    hasDefaultValue = true;
}

void OmbrixKnob::SetRangeSkewValue (double skew, bool symmetric)
{
    // Below 1 the low values get more of the travel: with 0 to 10 and a skew of 0.5, the value 2.5
    // sits at the square root of 0.25, which is half way.
    setSkewFactor (skew, symmetric);
    repaint();
}

void OmbrixKnob::SetMidpointValue (double midpoint)
{
    // Reads the present limits, so set the range first. If no skew comes back, the old mapping
    // stays.
    const auto skew = ValueControlSupport::SkewForMidpoint (getMinimum(), getMaximum(), midpoint);
    if (! skew.has_value())
        return;
    setSkewFactor (*skew, false);
    repaint();
}

void OmbrixKnob::SetRingValue (double newValue)
{
    // Repeated equal values cost no repaint. The number is not limited or snapped here.
    if (newValue == ringValue)
        return;
    ringValue = newValue;
    repaint();
}

void OmbrixKnob::SetDialRingSkin (const juce::Uuid& id)
{
    ClearRing();
    if (ringSkin.LoadFromResource (id))
        TakeRingFromSkin();
}

void OmbrixKnob::SetDialRingSkinFromTree (const juce::ValueTree& ringTree)
{
    ClearRing();
    // The old ring is already gone, so a failed load still needs a repaint to remove it from view;
    // on success TakeRingFromSkin() does that.
    if (ringSkin.LoadFromTree (ringTree))
        TakeRingFromSkin();
    else
        repaint();
}

// ringInset and panLike keep their values, but drawing uses them just when a ring image exists.
void OmbrixKnob::ClearRing()
{
    ringSkin.Clear();
    ringOff.Clear();
    ringOn.Clear();
}

void OmbrixKnob::TakeRingFromSkin()
{
    ringOff.LoadFromSkin (ringSkin, "dialOff");
    ringOn.LoadFromSkin (ringSkin, "dialOn");
    ringInset = (float) ringSkin.GetProperty ("dialSize");
    // Overrides the flag given to SetKnobRange(); whichever of the two runs last wins.
    panLike = (bool) ringSkin.GetProperty ("panlike");
    repaint();
}

void OmbrixKnob::SetDialRingSkinByName (const juce::String& ringName)
{
    auto* module = ownerModule.get();
    if (module == nullptr)
        return;
    // An unknown name leaves the present ring in place, since nothing is cleared until
    // SetDialRingSkin() runs.
    const auto id = module->FindResourceID (ringName, "dial-ring");
    if (! id.isNull())
        SetDialRingSkin (id);
}

float OmbrixKnob::GetSkinScale() const
{
    // Takes the outermost image there is: a component 120 wide with a ring image 80 wide has a
    // scale of 1.5. Without any width the scale is 1.
    const auto& reference = ringOff.HasImages() ? ringOff : (ringOn.HasImages() ? ringOn : knobBack);
    const int width = reference.GetNormalBounds().getWidth();
    return width > 0 ? (float) getWidth() / (float) width : 1.0f;
}

// ---- Values

double OmbrixKnob::Snap (double v) const
{
    const double interval = getInterval();
    // No interval means a continuous range.
    if (interval <= 0.0)
        return v;
    const double minimum = getMinimum();
    // Steps count from the minimum, not from zero: with 0 to 10 in steps of 2.5, 4 is 1.6 steps,
    // rounds to 2 and gives 5. Rounding can pass the end, as 10 in steps of 6 gives 12, so the
    // result is limited afterwards.
    const double snapped = minimum + interval * juce::roundToInt ((v - minimum) / interval);
    return juce::jlimit (minimum, GetMaximumPrime(), snapped);
}

double OmbrixKnob::ProportionToValue (double p)
{
    return Snap (ValueAtProportion (p));
}

void OmbrixKnob::SetNormalizedValue (double p, bool updateDisplay, bool notifyJava, bool notifyListeners)
{
    // The user's hand wins: a value arriving during a drag is dropped, not kept for later.
    if (mouseIsDown)
        return;
    ApplyValue (Snap (ValueAtTravel (p)), updateDisplay, notifyJava, notifyListeners);
}

// ---- Skin

void OmbrixKnob::CollectResources (juce::Array<OmbResource*>& out)
{
    skin.CollectResources (out);
    ringSkin.CollectResources (out);
}

void OmbrixKnob::ApplySkin (Skin& newSkin)
{
    knobBack.LoadFromSkin (newSkin, "knobBack");
    knobTop.LoadFromSkin (newSkin, "knobTop");
}

// ---- Mouse

void OmbrixKnob::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    // A press taken for learning must not start a drag, so this comes before any state changes.
    if (TakeLearnPress (e))
        return;
    mouseIsDown = true;
    doubleClicked = false;
    // Read before the slider sees the press, which may itself change the value, as an alt-click
    // does.
    valueAtDragStart = getValue();
    juce::Slider::mouseDown (e);
    NotifyJavaMouseDown (e);
}

void OmbrixKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    // A learn press set no drag state, so there is none to undo.
    if (learnPress)
    {
        OmbrixValueSlider::mouseDoubleClick (e);
        return;
    }
    // Ends the drag before the base handles the double-click, so SetNormalizedValue() is no longer
    // refused.
    mouseIsDown = false;
    doubleClicked = true;
    OmbrixValueSlider::mouseDoubleClick (e);
}

void OmbrixKnob::mouseExit (const juce::MouseEvent& e)
{
    juce::Slider::mouseExit (e);
    NotifyJavaMouseExit (e);
}

// ---- Drawing

void OmbrixKnob::drawRotarySlider (juce::Graphics& g, int, int, int, int, float position,
                                   float startAngle, float endAngle, juce::Slider&)
{
    const float knobAngle = startAngle + position * (endAngle - startAngle);
    // A ring with its own value goes through the slider's skewed mapping, so equal ring and knob
    // values point the same way.
    const float ringAngle = knobAdjustsRing
        ? knobAngle
        : (float) (startAngle + (endAngle - startAngle) * valueToProportionOfLength (ringValue));

    auto bounds = getLocalBounds();

    if (ringOff.HasImages() || ringOn.HasImages())
    {
        float lo = startAngle, hi = ringAngle;
        // Pan-like rings light up from the middle: with angles 4 to 8 and the ring at 5, the lit
        // part is 5 to 6.
        if (panLike)
        {
            const float mid = startAngle + (endAngle - startAngle) * 0.5f;
            lo = juce::jmin (mid, ringAngle);
            hi = juce::jmax (mid, ringAngle);
        }

        const auto whole = getLocalBounds().toFloat();
        auto drawSector = [&] (const SkinImageSet& set, float from, float to)
        {
            // Restores the clip after each sector. The picture is drawn at full size and merely
            // cut, so both parts stay aligned.
            juce::Graphics::ScopedSaveState save (g);
            juce::Path sector;
            sector.addPieSegment (whole, from, to, 0.0f);
            g.reduceClipRegion (sector);
            set.Draw (g, 0, false, 0.0f, getLocalBounds());
        };

        // The unlit part runs from the lit end round to the lit start. If the angles run
        // backwards, hi is below lo and no extra turn is needed.
        const float unlitEnd = hi >= lo ? lo + twoPi : lo;
        if (ringOff.HasImages() && unlitEnd - hi > 0.01f)
            drawSector (ringOff, hi, unlitEnd);
        // Drawn second and 0.05 radians wider at both ends, so it covers the seam with the unlit
        // part.
        if (ringOn.HasImages() && hi - lo > 0.01f)
            drawSector (ringOn, lo - 0.05f, hi + 0.05f);

        const auto& reference = ringOff.HasImages() ? ringOff : ringOn;
        const int referenceWidth = reference.GetNormalBounds().getWidth();
        if (referenceWidth > 0)
        {
            // The inset is in skin pixels: 10 in an image 80 wide becomes 15 at width 120, leaving
            // the knob 90. A larger inset stops at size zero.
            const int inset = (int) ((float) getWidth() / (float) referenceWidth * ringInset);
            bounds = { bounds.getX() + inset, bounds.getY() + inset,
                       juce::jmax (0, bounds.getWidth() - 2 * inset), juce::jmax (0, bounds.getHeight() - 2 * inset) };
        }
    }

    const int state = isEnabled() ? 0 : 3;
    // Just the top image turns; the back keeps its angle, so fixed shading stays put.
    knobBack.Draw (g, state, false, 0.0f, bounds);
    knobTop.Draw (g, state, true, knobAngle, bounds);
}
