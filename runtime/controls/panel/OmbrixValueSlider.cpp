/*
 * Carries a value between the user, Java and the undo history for the slider-based controls.
 * Outside values enter through SetValue and ApplyValue, which move the slider with skipJava raised
 * and then tell Java directly; user changes come from the JUCE slider and reach Java through
 * sliderValueChanged. The mouse handlers keep mouseIsDown, dragging and learnPress, which decide
 * whether outside values are taken, whether a bubble shows and whether the slider sees the event.
 * A drag is framed by startedDragging and stoppedDragging, which turn it into one undo step.
 */
#include "runtime/controls/panel/OmbrixValueSlider.h"
#include "runtime/controls/base/ControlRack.h"
#include "runtime/engine/OmbrixObjects.h"
#include "runtime/controls/base/ValueControlSupport.h"
#include "runtime/controls/base/RuntimeHelpers.h"
#include "runtime/controls/base/OmbrixComponentUndo.h"

namespace
{
// The slider's value, which tells its listeners (the slider itself) of a
// change at once. The framework's own value posts a message for every change
// a listener has yet to hear, and its message queue takes each message from
// the front of an array: an open that set 200,000 knobs left as many messages
// behind it, and the message thread took minutes to work through them, with
// a quit request waiting behind them. The slider has already taken the value
// it is told of, so hearing it at once costs nothing.
class TToldAtOnceValue : public juce::Value::ValueSource
{
public:
    explicit TToldAtOnceValue (const juce::var& initial) : value (initial) {}

    juce::var getValue() const override { return value; }

    void setValue (const juce::var& newValue) override
    {
        // The type counts as well as the number, so an int 1 replacing a double 1.0 is still a
        // change.
        if (newValue.equalsWithSameType (value))
            return;
        // Stored before the message goes out, because the listeners run inside that call and read
        // the value back.
        value = newValue;
        sendChangeMessage (true);
    }

private:
    juce::var value;
};
} // namespace

OmbrixValueSlider::OmbrixValueSlider (OmbrixObjects* globalsRecord, juce::Slider::SliderStyle style)
    : juce::Slider (style, juce::Slider::NoTextBox),
      OmbrixComponent (globalsRecord, this)
{
    setViewportIgnoreDragFlag (true);
    setBufferedToImage (true);
    canBeAutomated = true;
    // It draws the learn overlays, so the rack repaints it as a learn
    // starts or stops.
    showsLearnOverlay = true;
    addListener (this);
    // The new source starts from the slider's current value, so the swap itself changes nothing.
    // juce::Value holds the source by reference count, so it needs no delete here.
    getValueObject().referTo (juce::Value (new TToldAtOnceValue (getValue())));
}

// ---- Drawing

void OmbrixValueSliderLook::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                              float startAngle, float endAngle, juce::Slider& slider)
{
    // The look only routes the call: a control of this family draws itself through its virtual
    // method, and another slider gets the framework's drawing.
    if (auto* control = dynamic_cast<OmbrixValueSlider*> (&slider))
        control->drawRotarySlider (g, x, y, width, height, position, startAngle, endAngle, slider);
    else
        juce::LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, position, startAngle, endAngle, slider);
}

void OmbrixValueSliderLook::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                              float minPosition, float maxPosition, juce::Slider::SliderStyle style,
                                              juce::Slider& slider)
{
    if (auto* control = dynamic_cast<OmbrixValueSlider*> (&slider))
        control->drawLinearSlider (g, x, y, width, height, position, minPosition, maxPosition, style, slider);
    else
        juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, position, minPosition, maxPosition, style, slider);
}

void OmbrixValueSlider::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                          float startAngle, float endAngle, juce::Slider& slider)
{
    // The qualified name matters: a plain virtual call would land in OmbrixValueSliderLook, which
    // would call this method again without end.
    sharedLook->juce::LookAndFeel_V4::drawRotarySlider (g, x, y, width, height, position, startAngle, endAngle, slider);
}

void OmbrixValueSlider::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float position,
                                          float minPosition, float maxPosition, juce::Slider::SliderStyle style,
                                          juce::Slider& slider)
{
    sharedLook->juce::LookAndFeel_V4::drawLinearSlider (g, x, y, width, height, position, minPosition, maxPosition,
                                                        style, slider);
}

// ---- Values

double OmbrixValueSlider::ValueAtProportion (double p) const
{
    // For a range of -10 to 30, a proportion of 0.25 gives 0. An empty range gives the minimum for
    // every proportion.
    const double minimum = getMinimum();
    return minimum + (GetMaximumPrime() - minimum) * p;
}

double OmbrixValueSlider::ValueAtTravel (double p)
{
    const double minimum = getMinimum();
    const double span = GetMaximumPrime() - minimum;
    // The skewed value is turned back into a linear proportion first. With a range of 0 to 100 and
    // a skew of 0.5, a travel of 0.5 maps to the value 25, so p becomes 0.25. The span test keeps
    // an empty range from dividing by zero.
    if (getSkewFactor() != 1.0 && span != 0.0)
        p = (proportionOfLengthToValue (p) - minimum) / span;
    return minimum + span * p;
}

double OmbrixValueSlider::LinearProportionOfValue() const
{
    const double minimum = getMinimum();
    const double span = GetMaximumPrime() - minimum;
    return span > 0.0 ? juce::jlimit (0.0, 1.0, (getValue() - minimum) / span) : 0.0;
}

double OmbrixValueSlider::GetNormalizedValue()
{
    if (getSkewFactor() != 1.0)
        return valueToProportionOfLength (getValue());
    return LinearProportionOfValue();
}

void OmbrixValueSlider::TellJava (double v)
{
    if (javaSetValue != nullptr && ValueControlSupport::JavaAllowed (*this))
        ValueControlSupport::CallJavaSetValue (*this, javaSetValue, ValueForJava (v));
}

void OmbrixValueSlider::ApplyValue (double v, bool updateDisplay, bool notifyJava, bool notifyListeners)
{
    // Display and Java are independent: with updateDisplay off, Java can be told of a value that
    // the slider does not show.
    if (updateDisplay && v != getValue())
    {
        if (notifyListeners)
        {
            // setValue calls sliderValueChanged before it returns, and the flag keeps that call
            // from reaching Java. Any Java call then comes from TellJava below, so one change is
            // not reported twice.
            skipJava = true;
            setValue (v, juce::sendNotificationSync);
            // The range may have kept the value where it was, so that no
            // change came through to use the flag up.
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

void OmbrixValueSlider::SetValue (double x, bool updateDisplay, bool notifyJava)
{
    if (mouseIsDown)
        return;
    // LegalValue comes first, so the comparison with the shown value in ApplyValue works on the
    // value the control would really take.
    ApplyValue (LegalValue (x), updateDisplay, notifyJava, true);
}

void OmbrixValueSlider::sliderValueChanged (juce::Slider*)
{
    // This return can leave skipJava raised; ApplyValue lowers it after its setValue call.
    if (! isEnabled() && ValueChangesNeedEnabled())
        return;
    if (javaSetValue != nullptr && ValueControlSupport::JavaAllowed (*this))
    {
        if (skipJava)
            skipJava = false;
        else
            ValueControlSupport::CallJavaSetValue (*this, javaSetValue, getValue());
    }
    // A press alone shows nothing; a drag, the wheel or the keys do. A
    // suppressed bubble is skipped once.
    if (globals != nullptr && IsVisibleInWindow() && ! (mouseIsDown && ! dragging))
    {
        // The suppression is used up only when a bubble would otherwise be due, so a change made
        // while the control is out of view leaves it in place for a later one.
        const bool skipBubble = suppressNextValueTooltip;
        suppressNextValueTooltip = false;
        if (! skipBubble && globals->cabinetManager != nullptr)
            globals->cabinetManager->ShowValueToolTip (this, mouseIsDown, ValueTooltipHidesOnMove());
    }
}

// ---- Undo

void OmbrixValueSlider::startedDragging()
{
    // Recorded before the drag changes the value, as the undo step needs it. The new transaction
    // keeps the drag apart from earlier actions.
    valueAtDragStart = getValue();
    if (auto* undo = ValueControlSupport::UndoManagerFor (*this))
        undo->beginNewTransaction (DragTransactionName());
}

void OmbrixValueSlider::stoppedDragging()
{
    auto* undo = ValueControlSupport::UndoManagerFor (*this);
    // One action covers the whole drag: from 2 through 3 and 4 to 5 it holds 2 and 5. A drag that
    // ends where it began adds none. The undo manager owns the action.
    if (undo != nullptr && getValue() != valueAtDragStart)
        undo->perform (new OmbrixComponentUndo (globals, *this, valueAtDragStart, getValue(), 1));
}

// ---- State and skin

void OmbrixValueSlider::SaveState (juce::ValueTree& state)
{
    ValueControlSupport::SaveValue (*this, state, getValue());
}

void OmbrixValueSlider::RestoreState (juce::ValueTree& state)
{
    // An unnamed control, or one whose name is not in the saved state, keeps its value and makes
    // no call to Java.
    if (name.isNotEmpty() && state.hasProperty (name))
        SetValueThreadSafe ((double) state.getProperty (name), true, true);
}

// ---- Mouse

void OmbrixValueSlider::mouseMove (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    juce::Slider::mouseMove (e);
    if (auto* rack = GetRack())
        rack->HandleCableMouseMove (e);
    NotifyJavaMouseMove (e);
}

void OmbrixValueSlider::mouseEnter (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    hovering = true;
    juce::Slider::mouseEnter (e);
    repaint();
}

void OmbrixValueSlider::mouseExit (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    hovering = false;
    juce::Slider::mouseExit (e);
    repaint();
    NotifyJavaMouseExit (e);
}

void OmbrixValueSlider::mouseDown (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    // A press taken by a learn leaves before mouseIsDown is raised, so outside values are still
    // accepted, and Java has already been told of it.
    if (TakeLearnPress (e))
        return;
    // Raised before the slider sees the press, since a press may change the value at once and
    // sliderValueChanged must recognise it as a press without a drag.
    mouseIsDown = true;
    if (! IsRightClickOrLongPress (e))
        juce::Slider::mouseDown (e);
    NotifyJavaMouseDown (e);
}

bool OmbrixValueSlider::TakeLearnPress (const juce::MouseEvent& e)
{
    // Assigned on every press that gets here, so a later ordinary press clears the mark of an
    // earlier learn.
    learnPress = TakeLearnClick (e);
    if (learnPress)
        NotifyJavaMouseDown (e);
    return learnPress;
}

void OmbrixValueSlider::mouseDrag (const juce::MouseEvent& e)
{
    if (! isEnabled() || ValueControlSupport::ControlsLocked (*this))
        return;
    // Set before the slider handles the movement, so that the first value change of the drag
    // already shows its bubble.
    dragging = true;
    juce::Slider::mouseDrag (e);
    NotifyJavaMouseMove (e);
}

void OmbrixValueSlider::mouseUp (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    dragging = false;
    if (IsRightClickOrLongPress (e) && globals != nullptr && ! e.mouseWasDraggedSinceMouseDown())
    {
        // Lowered before the menu opens, because SetValue drops values while it is raised.
        mouseIsDown = false;
        ShowContextMenu (e.getScreenPosition(), false, globals->hostInterface == nullptr);
    }
    juce::Slider::mouseUp (e);
    // On an ordinary release the flag stays up while the slider ends the drag and calls
    // stoppedDragging, and is down by the time PressEnded runs, so SetValue takes values again
    // there.
    mouseIsDown = false;
    PressEnded();
    NotifyJavaMouseUp (e);
}

void OmbrixValueSlider::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! isEnabled())
        return;
    if (! learnPress)
        juce::Slider::mouseDoubleClick (e);
    NotifyJavaDoubleClick (e);
}

void OmbrixValueSlider::paintOverChildren (juce::Graphics& g)
{
    PaintLearnOverlays (g);
}
