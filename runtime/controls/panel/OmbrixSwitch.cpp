/*
 * Maps a slider's value onto a row of skin images, one per state, so that a click or an outside
 * proportion ends in a whole state number. ApplySkin loads the images and derives the state count
 * and the range from them; until it has found a state, clicks do nothing and nothing is drawn. A
 * release without a drag runs through StepOnClick and NextState, while outside proportions pass
 * LegalValue on their way to ApplyValue.
 */
#include "runtime/controls/panel/OmbrixSwitch.h"
#include "platform/TranslationTable.h"
#include "runtime/controls/base/ValueControlSupport.h"
#include "runtime/controls/base/RuntimeHelpers.h"
#include "runtime/controls/base/OmbrixComponentUndo.h"

OmbrixSwitch::OmbrixSwitch (OmbrixObjects* globalsRecord)
    : OmbrixValueSlider (globalsRecord, juce::Slider::LinearVertical)
{
    setSliderSnapsToMousePosition (false);
    // A drag of 40 pixels covers the whole range, so with five states each one takes 10 pixels.
    // Snapping is off so that a press alone does not move the value before the release steps it.
    setMouseDragSensitivity (40);
    setLookAndFeel (&GetSharedLook());
}

OmbrixSwitch::~OmbrixSwitch()
{
    setLookAndFeel (nullptr);
    stateImages.clear();
    masterReference.clear();
}

void OmbrixSwitch::SetInitialState (int state)
{
    defaultValue = state;
    hasDefaultValue = true;
    setDoubleClickReturnValue (true, state, juce::ModifierKeys::altModifier);
}

int OmbrixSwitch::NextState (int current, int count, int& direction)
{
    // With three states the clicks give 0, 1, 2, 1, 0: stepping up from 2 reaches 3, so the
    // direction flips and the result is 1. A single state always yields 0.
    int next = current + direction;
    if (next >= count)
    {
        direction = -1;
        next = juce::jmax (0, count - 2);
    }
    else if (next < 0)
    {
        direction = 1;
        next = 1 < count ? 1 : count - 1;
    }
    return next;
}

double OmbrixSwitch::LegalValue (double requested) const
{
    const double minimum = getMinimum();
    const double maximum = juce::jmax (minimum, getMaximum());
    if (std::isnan (requested))
        return minimum;
    return (double) (int) juce::jlimit (minimum, maximum, requested);
}

double OmbrixSwitch::ProportionToState (double p, double minimum, double maximum)
{
    // A proportion lies in 0..1; what lies outside would not survive the cut
    // to a whole number.
    p = std::isnan (p) ? 0.0 : juce::jlimit (0.0, 1.0, p);
    const double maximumPrime = juce::jmax (minimum, maximum);
    const int m = (int) (maximumPrime - minimum);
    // Range 0..2 has three bins: 0.5 gives (int) 1.5, state 1, and 0.7 gives state 2. A proportion
    // of exactly 1 gives 3, which the cap at m brings back to 2.
    const int k = (int) ((m + 1) * p);
    const int result = (int) minimum + juce::jmin (k, m);
    return juce::jlimit ((int) minimum, (int) maximum, result);
}

// ---- Skin and state

void OmbrixSwitch::ApplySkin (Skin& newSkin)
{
    stateImages.clear();
    for (int i = 0;; ++i)
    {
        const juce::String section = "state" + juce::String (i);
        // The first gap in the numbering ends the search: with state0, state1 and state3, the last
        // is not read.
        if (newSkin.IndexOfSection (section) < 0)
            break;
        auto set = std::make_unique<SkinImageSet>();
        set->SetOwner (this);
        // The array takes ownership only of a set that loaded. A section that fails adds no entry,
        // so the states after it move down by one.
        if (set->LoadFromSkin (newSkin, section))
            stateImages.add (set.release());
    }

    setSliderStyle (newSkin.GetProperty ("direction").toString() == "vertical" ? juce::Slider::LinearVertical
                                                                               : juce::Slider::LinearHorizontal);
    // The new range would pull a value beyond it back to the last state;
    // such a value starts again at the first.
    const double previousValue = getValue();
    numStates = stateImages.size();
    if (numStates >= 2)
        setRange (0.0, numStates - 1, 1.0);
    // With three states a previous value of 3 falls back to 0 and the return value becomes 0 too,
    // replacing an earlier SetInitialState; a value of 2 stays.
    if (numStates <= previousValue)
    {
        setValue (0.0, juce::dontSendNotification);
        setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
        defaultValue = 0.0;
        hasDefaultValue = true;
    }
}

// ---- Values

double OmbrixSwitch::ProportionToValue (double p)
{
    return ProportionToState (p, getMinimum(), getMaximum());
}

void OmbrixSwitch::SetNormalizedValue (double p, bool updateDisplay, bool notifyJava, bool notifyListeners)
{
    if (! isEnabled() || mouseIsDown)
        return;
    const double v = LegalValue (ValueAtProportion (p));
    if (v == GetValue())
        return;
    ApplyValue (v, updateDisplay, notifyJava, notifyListeners);
}

// ---- Click stepping

void OmbrixSwitch::StepOnClick()
{
    const int count = numStates;
    if (count <= 0 || ! isEnabled())
        return;
    const int current = (int) getValue();
    const int next = NextState (current, count, stepDirection);
    setValue (next, juce::sendNotificationSync);

    if (auto* undo = ValueControlSupport::UndoManagerFor (*this))
    {
        // A transaction of its own lets each click be undone alone.
        undo->beginNewTransaction (Translate ("Set") + " " + name);
        undo->perform (new OmbrixComponentUndo (globals, *this, current, next, 1));
    }
}

// ---- Mouse

void OmbrixSwitch::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    if (learnPress)
    {
        // A press a learn took steps nothing.
        OmbrixValueSlider::mouseUp (e);
        return;
    }
    // Any drag since the press counts, however short: the framework's own
    // "dragged" answer ignores moves under 4 pixels, which would step the
    // switch after a small drag.
    const bool wasDragged = dragging;
    dragging = false;
    if (IsRightClickOrLongPress (e))
    {
        if (! wasDragged)
        {
            // Cleared before the menu opens, because SetNormalizedValue refuses values as long as
            // it is set.
            mouseIsDown = false;
            ShowContextMenu (e.getScreenPosition(), false, true);
        }
    }
    else if (! wasDragged)
    {
        StepOnClick();
    }
    juce::Slider::mouseUp (e);
    mouseIsDown = false;
    // Java hears of the release last, when any step is done and the press is over.
    NotifyJavaMouseUp (e);
}

// ---- Drawing

void OmbrixSwitch::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                     juce::Slider::SliderStyle, juce::Slider&)
{
    const int index = (int) getValue();
    if (index < 0 || index >= stateImages.size())
        return;
    const int state = ! isEnabled() ? 3 : (hovering ? 1 : 0);
    stateImages[index]->Draw (g, state, false, 0.0f, getLocalBounds());
}
