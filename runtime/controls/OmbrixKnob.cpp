#include "runtime/controls/OmbrixKnob.h"
#include "runtime/controls/ValueControlSupport.h"
#include "runtime/controls/Module.h"
#include "runtime/controls/RuntimeHelpers.h"
#include "runtime/controls/OmbrixComponentUndo.h"

namespace
{
    bool HasImages (const SkinImageSet& set) { return set.HasNormal() || set.HasLowQuality(); }
    constexpr float twoPi = 6.2831855f;
}

OmbrixKnob::OmbrixKnob (OmbrixObjects* globalsRecord)
    : juce::Slider (juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox),
      OmbrixComponent (globalsRecord, this)
{
    knobBack.SetOwner (this);
    knobTop.SetOwner (this);
    ringOff.SetOwner (this);
    ringOn.SetOwner (this);
    knobBack.roundDisabledOverlay = true;
    knobTop.roundDisabledOverlay = true;

    setVelocityModeParameters (1.0, 1, 0.0, true, juce::ModifierKeys::ctrlModifier);
    setViewportIgnoreDragFlag (true);
    setBufferedToImage (true);
    setRange (0.0, 10.0);
    canBeAutomated = true;
    addListener (this);
    setLookAndFeel (this);
}

OmbrixKnob::~OmbrixKnob()
{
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
    setRange (minimum, maximum, ValueControlSupport::IntervalFromSteps (minimum, maximum, steps));
    setDoubleClickReturnValue (true, defaultValue, juce::ModifierKeys::altModifier);
    panLike = isPanLike;
    setValue (defaultValue, juce::dontSendNotification);
}

void OmbrixKnob::SetRangeSkewValue (double skew, bool symmetric)
{
    setSkewFactor (skew, symmetric);
    repaint();
}

void OmbrixKnob::SetMidpointValue (double midpoint)
{
    const auto skew = ValueControlSupport::SkewForMidpoint (getMinimum(), getMaximum(), midpoint);
    if (! skew.has_value())
        return;
    setSkewFactor (*skew, false);
    repaint();
}

void OmbrixKnob::SetRingValue (double newValue)
{
    if (newValue == ringValue)
        return;
    ringValue = newValue;
    repaint();
}

void OmbrixKnob::SetDialRingSkin (const juce::Uuid& id)
{
    ringSkin.Clear();
    ringOff.Clear();
    ringOn.Clear();
    if (! ringSkin.LoadFromResource (id))
        return;
    ringOff.LoadFromSkin (ringSkin, "dialOff");
    ringOn.LoadFromSkin (ringSkin, "dialOn");
    ringInset = (float) ringSkin.GetProperty ("dialSize");
    panLike = (bool) ringSkin.GetProperty ("panlike");
    repaint();
}

void OmbrixKnob::SetDialRingSkinByName (const juce::String& ringName)
{
    auto* module = ownerModule.get();
    if (module == nullptr)
        return;
    const auto id = module->FindResourceID (ringName, "dial-ring");
    if (! id.isNull())
        SetDialRingSkin (id);
}

float OmbrixKnob::GetSkinScale() const
{
    const auto& reference = HasImages (ringOff) ? ringOff : (HasImages (ringOn) ? ringOn : knobBack);
    const int width = reference.GetNormalBounds().getWidth();
    return width > 0 ? (float) getWidth() / (float) width : 1.0f;
}

// ---- Values

double OmbrixKnob::Snap (double v) const
{
    const double interval = getInterval();
    if (interval <= 0.0)
        return v;
    const double minimum = getMinimum();
    const double snapped = minimum + interval * juce::roundToInt ((v - minimum) / interval);
    return juce::jlimit (minimum, GetMaximumPrime(), snapped);
}

double OmbrixKnob::ProportionToValue (double p)
{
    const double minimum = getMinimum();
    return Snap (minimum + (GetMaximumPrime() - minimum) * p);
}

double OmbrixKnob::GetNormalizedValue()
{
    if (getSkewFactor() != 1.0)
        return valueToProportionOfLength (getValue());
    const double minimum = getMinimum();
    const double span = GetMaximumPrime() - minimum;
    return span > 0.0 ? juce::jlimit (0.0, 1.0, (getValue() - minimum) / span) : 0.0;
}

void OmbrixKnob::TellJava (double v)
{
    if (javaSetValue != nullptr && ValueControlSupport::JavaAllowed (*this))
        ValueControlSupport::CallJavaSetValue (*this, javaSetValue, v);
}

void OmbrixKnob::SetValue (double x, bool updateDisplay, bool notifyJava)
{
    if (mouseIsDown)
        return;
    x = Snap (x);
    if (updateDisplay && x != getValue())
    {
        skipJava = true;
        setValue (x, juce::sendNotificationSync);
        // The range may have kept the value where it was, so that no change
        // came through to use the flag up.
        skipJava = false;
    }
    if (notifyJava)
        TellJava (x);
}

void OmbrixKnob::SetNormalizedValue (double p, bool updateDisplay, bool notifyJava, bool notifyListeners)
{
    if (mouseIsDown)
        return;
    const double minimum = getMinimum();
    const double span = GetMaximumPrime() - minimum;
    if (getSkewFactor() != 1.0 && span != 0.0)
        p = (proportionOfLengthToValue (p) - minimum) / span;
    const double v = Snap (minimum + span * p);
    if (updateDisplay && v != getValue())
    {
        if (notifyListeners)
        {
            skipJava = true;
            setValue (v, juce::sendNotificationSync);
            skipJava = false;
        }
        else
        {
            setValue (v, juce::dontSendNotification);
        }
    }
    if (notifyJava)
        TellJava (v);
}

void OmbrixKnob::AfterValueChangeTooltip (bool)
{
    // The rack of this program keeps no value tooltip; the suppression is
    // used up all the same.
    suppressNextValueTooltip = false;
}

void OmbrixKnob::sliderValueChanged (juce::Slider*)
{
    if (! isEnabled())
        return;
    if (javaSetValue != nullptr && ValueControlSupport::JavaAllowed (*this))
    {
        if (skipJava)
            skipJava = false;
        else
            ValueControlSupport::CallJavaSetValue (*this, javaSetValue, getValue());
    }
    if (globals != nullptr && IsVisibleInWindow() && ! (mouseIsDown && ! dragging))
        AfterValueChangeTooltip (doubleClicked);
}

// ---- Undo

void OmbrixKnob::startedDragging()
{
    valueAtDragStart = getValue();
    if (auto* undo = ValueControlSupport::UndoManagerFor (*this))
        undo->beginNewTransaction ("Set " + displayName);
}

void OmbrixKnob::stoppedDragging()
{
    auto* undo = ValueControlSupport::UndoManagerFor (*this);
    if (undo != nullptr && getValue() != valueAtDragStart)
        undo->perform (new OmbrixComponentUndo (globals, *this, valueAtDragStart, getValue(), 1));
}

// ---- State and skin

void OmbrixKnob::SaveState (juce::ValueTree& state)
{
    ValueControlSupport::SaveValue (*this, state, getValue());
}

void OmbrixKnob::RestoreState (juce::ValueTree& state)
{
    if (name.isNotEmpty() && state.hasProperty (name))
        SetValueThreadSafe ((double) state.getProperty (name), true, true);
}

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

void OmbrixKnob::ReleaseSkinAndDelete()
{
    skin.Clear();
    delete this;
}

// ---- Mouse

void OmbrixKnob::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    mouseIsDown = true;
    doubleClicked = false;
    valueAtDragStart = getValue();
    // No mapping or remote-control learning runs in this program.
    juce::Slider::mouseDown (e);
    NotifyJavaMouseDown (e);
}

void OmbrixKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    dragging = true;
    juce::Slider::mouseDrag (e);
    NotifyJavaMouseMove (e);
}

void OmbrixKnob::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    dragging = false;
    if (IsRightClickOrLongPress (e) && globals != nullptr && ! e.mouseWasDraggedSinceMouseDown())
    {
        mouseIsDown = false;
        ShowContextMenu (e.getScreenPosition(), false, true);
    }
    juce::Slider::mouseUp (e);
    mouseIsDown = false;
    doubleClicked = false;
    NotifyJavaMouseUp (e);
}

void OmbrixKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    mouseIsDown = false;
    doubleClicked = true;
    juce::Slider::mouseDoubleClick (e);
    NotifyJavaDoubleClick (e);
}

void OmbrixKnob::mouseMove (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    juce::Slider::mouseMove (e);
    NotifyJavaMouseMove (e);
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
    const float ringAngle = knobAdjustsRing
        ? knobAngle
        : (float) (startAngle + (endAngle - startAngle) * valueToProportionOfLength (ringValue));

    auto bounds = getLocalBounds();

    if (HasImages (ringOff) || HasImages (ringOn))
    {
        float lo = startAngle, hi = ringAngle;
        if (panLike)
        {
            const float mid = startAngle + (endAngle - startAngle) * 0.5f;
            lo = juce::jmin (mid, ringAngle);
            hi = juce::jmax (mid, ringAngle);
        }

        const auto whole = getLocalBounds().toFloat();
        auto drawSector = [&] (const SkinImageSet& set, float from, float to)
        {
            juce::Graphics::ScopedSaveState save (g);
            juce::Path sector;
            sector.addPieSegment (whole, from, to, 0.0f);
            g.reduceClipRegion (sector);
            set.Draw (g, 0, false, 0.0f, getLocalBounds());
        };

        const float unlitEnd = hi >= lo ? lo + twoPi : lo;
        if (HasImages (ringOff) && unlitEnd - hi > 0.01f)
            drawSector (ringOff, hi, unlitEnd);
        if (HasImages (ringOn) && hi - lo > 0.01f)
            drawSector (ringOn, lo - 0.05f, hi + 0.05f);

        const auto& reference = HasImages (ringOff) ? ringOff : ringOn;
        const int referenceWidth = reference.GetNormalBounds().getWidth();
        if (referenceWidth > 0)
        {
            const int inset = (int) ((float) getWidth() / (float) referenceWidth * ringInset);
            bounds = { bounds.getX() + inset, bounds.getY() + inset,
                       juce::jmax (0, bounds.getWidth() - 2 * inset), juce::jmax (0, bounds.getHeight() - 2 * inset) };
        }
    }

    const int state = isEnabled() ? 0 : 3;
    knobBack.Draw (g, state, false, 0.0f, bounds);
    knobTop.Draw (g, state, true, knobAngle, bounds);
}
