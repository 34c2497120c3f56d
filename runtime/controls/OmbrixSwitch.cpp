/*
 * Runs a switch whose slider value is the index into stateImages. ApplySkin has to come first,
 * since it loads the images, counts the states and sets the range that stepping and drawing rely
 * on. A click reaches StepOnClick from mouseUp, a drag is left to juce::Slider, and both lead to
 * sliderValueChanged, which calls Java. Values from code come in through SetValue and
 * SetNormalizedValue, which mute that callback with skipJava, reach Java through TellJava, and
 * return early while mouseIsDown is set.
 */
#include "runtime/controls/OmbrixSwitch.h"
#include "runtime/controls/ValueControlSupport.h"
#include "runtime/controls/Module.h"
#include "runtime/controls/RuntimeHelpers.h"
#include "runtime/controls/OmbrixComponentUndo.h"

OmbrixSwitch::OmbrixSwitch (OmbrixObjects* globalsRecord)
    : juce::Slider (juce::Slider::LinearVertical, juce::Slider::NoTextBox),
      OmbrixComponent (globalsRecord, this)
{
    // Dragging is relative to the point of the press, and 40 pixels cover the whole range however
    // many states there are.
    setSliderSnapsToMousePosition (false);
    setMouseDragSensitivity (40);
    setBufferedToImage (true);
    setViewportIgnoreDragFlag (true);
    canBeAutomated = true;
    addListener (this);
    setLookAndFeel (this);
}

OmbrixSwitch::~OmbrixSwitch()
{
    // Dropped before the look-and-feel base of this same object is destroyed.
    setLookAndFeel (nullptr);
    stateImages.clear();
    masterReference.clear();
}

void OmbrixSwitch::SetInitialState (int state)
{
    // Records the default and the reset value; the current state is left alone.
    defaultValue = state;
    hasDefaultValue = true;
    setDoubleClickReturnValue (true, state, juce::ModifierKeys::altModifier);
}

int OmbrixSwitch::NextState (int current, int count, int& direction)
{
    // With three states and direction 1, repeated clicks from 0 run 1, 2, 1, 0, 1, so the caller
    // has to keep direction between calls. A count of 1 gives 0 from either branch.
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

double OmbrixSwitch::ProportionToState (double p, double minimum, double maximum)
{
    const double maximumPrime = juce::jmax (minimum, maximum);
    const int m = (int) (maximumPrime - minimum);
    // Each state gets an equal share. For 0 to 2, m is 2 and p 0.5 gives k = (int) 1.5 = 1; p 1.0
    // gives 3, which jmin brings back to 2.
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
        // Sections are numbered from state0 without gaps; the first missing number ends the
        // search.
        if (newSkin.IndexOfSection (section) < 0)
            break;
        auto set = std::make_unique<SkinImageSet>();
        set->SetOwner (this);
        // The array takes ownership of a loaded set. One that does not load is deleted with its
        // unique_ptr and takes up no index.
        if (set->LoadFromSkin (newSkin, section))
            stateImages.add (set.release());
    }

    setSliderStyle (newSkin.GetProperty ("direction").toString() == "vertical" ? juce::Slider::LinearVertical
                                                                               : juce::Slider::LinearHorizontal);
    // The new range would pull a value beyond it back to the last state;
    // such a value starts again at the first.
    const double previousValue = getValue();
    numStates = stateImages.size();
    // A single state would make an empty range, so the old range stays in that case.
    if (numStates >= 2)
        setRange (0.0, numStates - 1, 1.0);
    // Going from five states at value 4 to three states resets both value and default to 0 without
    // notifying Java, while a value of 2 would stay.
    if (numStates <= previousValue)
    {
        setValue (0.0, juce::dontSendNotification);
        setDoubleClickReturnValue (true, 0.0, juce::ModifierKeys::altModifier);
        defaultValue = 0.0;
        hasDefaultValue = true;
    }
}

void OmbrixSwitch::ReleaseSkinAndDelete()
{
    skin.Clear();
    delete this;
}

void OmbrixSwitch::SaveState (juce::ValueTree& state)
{
    ValueControlSupport::SaveValue (*this, state, getValue());
}

void OmbrixSwitch::RestoreState (juce::ValueTree& state)
{
    if (name.isNotEmpty() && state.hasProperty (name))
        SetValueThreadSafe ((double) state.getProperty (name), true, true);
}

// ---- Values

double OmbrixSwitch::GetNormalizedValue()
{
    const double minimum = getMinimum();
    const double span = juce::jmax (getMaximum(), minimum) - minimum;
    return span > 0.0 ? juce::jlimit (0.0, 1.0, (getValue() - minimum) / span) : 0.0;
}

double OmbrixSwitch::ProportionToValue (double p)
{
    return ProportionToState (p, getMinimum(), getMaximum());
}

void OmbrixSwitch::TellJava (double v)
{
    if (javaSetValue != nullptr && ValueControlSupport::JavaAllowed (*this))
        ValueControlSupport::CallJavaSetValue (*this, javaSetValue, v);
}

void OmbrixSwitch::SetValue (double x, bool updateDisplay, bool notifyJava)
{
    if (mouseIsDown)
        return;
    // States are whole numbers, so a fraction is cut off: 1.9 becomes 1.
    const double v = (double) (int) x;
    if (updateDisplay && v != getValue())
    {
        skipJava = true;
        setValue (v, juce::sendNotificationSync);
        // The range may have kept the value where it was.
        skipJava = false;
    }
    if (notifyJava)
        TellJava (v);
}

void OmbrixSwitch::SetNormalizedValue (double p, bool updateDisplay, bool notifyJava, bool notifyListeners)
{
    if (! isEnabled() || mouseIsDown)
        return;
    const double minimum = getMinimum();
    // This truncates and does not use the bins of ProportionToState: with 0 to 2, p 0.9 gives 1.8
    // and so state 1, and state 2 needs p 1.0.
    const double v = (double) (int) (minimum + (juce::jmax (getMaximum(), minimum) - minimum) * p);
    if (v == GetValue())
        return;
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

void OmbrixSwitch::sliderValueChanged (juce::Slider*)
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
    // The rack of this program keeps no value tooltip; the suppression is
    // used up all the same.
    if (globals != nullptr && IsVisibleInWindow() && ! (mouseIsDown && ! dragged))
        suppressNextValueTooltip = false;
}

// ---- Undo

void OmbrixSwitch::startedDragging()
{
    valueAtDragStart = getValue();
    if (auto* undo = ValueControlSupport::UndoManagerFor (*this))
        undo->beginNewTransaction (TRANS ("Set") + " " + displayName);
}

void OmbrixSwitch::stoppedDragging()
{
    auto* undo = ValueControlSupport::UndoManagerFor (*this);
    // A drag that ends in the state it began in adds no undo action.
    if (undo != nullptr && getValue() != valueAtDragStart)
        undo->perform (new OmbrixComponentUndo (globals, *this, valueAtDragStart, getValue(), 1));
}

void OmbrixSwitch::StepOnClick()
{
    const int count = numStates;
    if (count <= 0 || ! isEnabled())
        return;
    const int current = (int) getValue();
    const int next = NextState (current, count, stepDirection);
    // The callback is not muted here, so sliderValueChanged passes the step on to Java.
    setValue (next, juce::sendNotificationSync);

    if (auto* undo = ValueControlSupport::UndoManagerFor (*this))
    {
        // A new transaction keeps this click from merging with the undo step before it.
        undo->beginNewTransaction (TRANS ("Set") + " " + name);
        undo->perform (new OmbrixComponentUndo (globals, *this, current, next, 1));
    }
}

// ---- Mouse

void OmbrixSwitch::mouseEnter (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    mouseOver = true;
    juce::Slider::mouseMove (e);
    repaint();
}

void OmbrixSwitch::mouseExit (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    mouseOver = false;
    juce::Slider::mouseExit (e);
    repaint();
    NotifyJavaMouseExit (e);
}

void OmbrixSwitch::mouseMove (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    juce::Slider::mouseMove (e);
    NotifyJavaMouseMove (e);
}

void OmbrixSwitch::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    mouseIsDown = true;
    // No mapping learning runs in this program.
    if (! IsRightClickOrLongPress (e))
        juce::Slider::mouseDown (e);
    NotifyJavaMouseDown (e);
}

void OmbrixSwitch::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    dragged = true;
    juce::Slider::mouseDrag (e);
    NotifyJavaMouseMove (e);
}

void OmbrixSwitch::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    const bool wasDragged = e.mouseWasDraggedSinceMouseDown();
    dragged = false;
    if (IsRightClickOrLongPress (e))
    {
        if (! wasDragged)
        {
            // Cleared before the menu opens, since SetValue ignores calls while it is set.
            mouseIsDown = false;
            ShowContextMenu (e.getScreenPosition(), false, true);
        }
    }
    else if (! wasDragged)
    {
        // Only a press without a drag steps; a drag has already moved the value through the base
        // class and must not step it again.
        StepOnClick();
    }
    juce::Slider::mouseUp (e);
    mouseIsDown = false;
    NotifyJavaMouseUp (e);
}

void OmbrixSwitch::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The base handler, which would jump to the return value, is left out; the clicks of a double
    // click step the switch through mouseUp instead.
    NotifyJavaDoubleClick (e);
}

// ---- Drawing

void OmbrixSwitch::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                     juce::Slider::SliderStyle, juce::Slider&)
{
    const int index = (int) getValue();
    // An index without an image draws nothing, as is the case before a skin has been applied.
    if (index < 0 || index >= stateImages.size())
        return;
    const int state = ! isEnabled() ? 3 : (mouseOver ? 1 : 0);
    stateImages[index]->Draw (g, state, false, 0.0f, getLocalBounds());
}
