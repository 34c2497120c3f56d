// The bodies of the knob's, the slider's and the switch's natives. Java calls
// them on its own threads: the create natives take the message-manager lock,
// the setters do their sums on the calling thread and change the control on
// the message thread.

#include "runtime/controls/panel/OmbrixKnob.h"
#include "runtime/controls/panel/OmbrixSlider.h"
#include "runtime/controls/panel/OmbrixSwitch.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "runtime/controls/base/ValueControlSupport.h"
#include "OmbrixNativeBodies.h"

using namespace ValueControlSupport;
using namespace ControlNatives;

// ---- Knob

jlong Native_OmbrixKnob_CreateKnobGUIObject (JNIEnv* env, jobject object, jlong moduleID,
                                             jdouble minimum, jdouble maximum, jdouble defaultValue)
{
    return CreateControl (env, object, moduleID,
        [] (OmbrixObjects* globals, Module&) -> OmbrixComponent* { return new OmbrixKnob (globals); },
        CreationHooks { [=] (OmbrixComponent& control)
        {
            // A new knob is continuous and not pan-like.
            dynamic_cast<OmbrixKnob&> (*control.component).SetKnobRange (minimum, maximum, defaultValue, false, 0);
        },
        [env, object] (OmbrixComponent& control)
        {
            dynamic_cast<OmbrixKnob&> (*control.component).javaSetValue = LookUpMethod (env, object, "SetValue", "(DZ)V");
        } });
}

void Native_OmbrixKnob_SetKnobRange (JNIEnv* env, jobject object, jdouble minimum, jdouble maximum,
                                     jdouble defaultValue, jboolean panLike, jint steps)
{
    ApplyChange<OmbrixKnob> (env, object, [=] (OmbrixKnob& knob)
    {
        knob.SetKnobRange (minimum, maximum, defaultValue, panLike != JNI_FALSE, steps);
    });
}

void Native_OmbrixKnob_SetKnobParams (JNIEnv* env, jobject object, jfloat startDegrees, jfloat endDegrees)
{
    const auto arc = ValueControlSupport::RotaryArcFromDegrees (startDegrees, endDegrees);
    ApplyChange<OmbrixKnob> (env, object, [arc] (OmbrixKnob& knob)
    {
        knob.setRotaryParameters (arc.getStart(), arc.getEnd(), true);
    });
}

void Native_OmbrixKnob_SetDialRingSkin (JNIEnv* env, jobject object, jstring ringName)
{
    auto text = ReadJavaString (env, ringName, false);
    if (! text.has_value())
        return;
    const juce::String converted = *text;
    ApplyChange<OmbrixKnob> (env, object, [converted] (OmbrixKnob& knob) { knob.SetDialRingSkinByName (converted); });
}

void Native_OmbrixKnob_SetMouseSensitivity (JNIEnv* env, jobject object, jdouble sensitivity)
{
    const int pixels = DragPixelsForSensitivity (sensitivity, 250.0, 25, 1000);
    ApplyChange<OmbrixKnob> (env, object, [pixels] (OmbrixKnob& knob) { knob.setMouseDragSensitivity (pixels); });
}

void Native_OmbrixKnob_SetKnobAdjustsRing (JNIEnv* env, jobject object, jboolean adjusts)
{
    ApplyChange<OmbrixKnob> (env, object, [adjusts] (OmbrixKnob& knob) { knob.knobAdjustsRing = adjusts != JNI_FALSE; });
}

void Native_OmbrixKnob_SetRingValue (JNIEnv* env, jobject object, jdouble ringValue)
{
    ApplyChange<OmbrixKnob> (env, object, [ringValue] (OmbrixKnob& knob) { knob.SetRingValue (ringValue); });
}

void Native_OmbrixKnob_SetRangeSkewValue (JNIEnv* env, jobject object, jdouble skew, jboolean symmetric)
{
    ApplyChange<OmbrixKnob> (env, object, [=] (OmbrixKnob& knob) { knob.SetRangeSkewValue (skew, symmetric != JNI_FALSE); });
}

void Native_OmbrixKnob_SetMidpointValue (JNIEnv* env, jobject object, jdouble midpoint)
{
    ApplyChange<OmbrixKnob> (env, object, [midpoint] (OmbrixKnob& knob) { knob.SetMidpointValue (midpoint); });
}

// ---- Slider

jlong Native_OmbrixSlider_CreateSliderGUIObject (JNIEnv* env, jobject object, jlong moduleID, jboolean vertical,
                                                 jdouble minimum, jdouble maximum, jdouble defaultValue, jint steps)
{
    const double interval = IntervalFromSteps (minimum, maximum, steps);
    return CreateControl (env, object, moduleID,
        [vertical] (OmbrixObjects* globals, Module&) -> OmbrixComponent* { return new OmbrixSlider (globals, vertical != JNI_FALSE); },
        CreationHooks { [=] (OmbrixComponent& control)
        {
            dynamic_cast<OmbrixSlider&> (*control.component).SetSliderRange (minimum, maximum, defaultValue, interval);
        },
        [env, object] (OmbrixComponent& control)
        {
            dynamic_cast<OmbrixSlider&> (*control.component).javaSetValue = LookUpMethod (env, object, "SetValue", "(DZ)V");
        } });
}

void Native_OmbrixSlider_SetSliderRange (JNIEnv* env, jobject object, jdouble minimum, jdouble maximum,
                                         jdouble defaultValue, jint steps)
{
    const double interval = IntervalFromSteps (minimum, maximum, steps);
    ApplyChange<OmbrixSlider> (env, object, [=] (OmbrixSlider& slider)
    {
        slider.SetSliderRange (minimum, maximum, defaultValue, interval);
    });
}

void Native_OmbrixSlider_SetMouseDownRelativeDragMode (JNIEnv* env, jobject object, jboolean relative)
{
    ApplyChange<OmbrixSlider> (env, object, [relative] (OmbrixSlider& slider)
    {
        slider.setSliderSnapsToMousePosition (relative == JNI_FALSE);
    });
}

void Native_OmbrixSlider_SetMouseSensitivity (JNIEnv* env, jobject object, jdouble sensitivity)
{
    const int pixels = DragPixelsForSensitivity (sensitivity, 250.0, 25, 1000);
    ApplyChange<OmbrixSlider> (env, object, [pixels] (OmbrixSlider& slider) { slider.setMouseDragSensitivity (pixels); });
}

void Native_OmbrixSlider__SetSliderSize (JNIEnv* env, jobject object, jint width, jint height)
{
    ApplyChange<OmbrixSlider> (env, object, [=] (OmbrixSlider& slider) { slider.SetSliderSize (width, height); });
}

void Native_OmbrixSlider__SetTrackSize (JNIEnv* env, jobject object, jint size)
{
    ApplyChange<OmbrixSlider> (env, object, [size] (OmbrixSlider& slider) { slider.SetTrackSize (size); });
}

void Native_OmbrixSlider_SetRangeSkewValue (JNIEnv* env, jobject object, jdouble skew, jboolean symmetric)
{
    ApplyChange<OmbrixSlider> (env, object, [=] (OmbrixSlider& slider) { slider.SetRangeSkewValue (skew, symmetric != JNI_FALSE); });
}

void Native_OmbrixSlider_SetMidpointValue (JNIEnv* env, jobject object, jdouble midpoint)
{
    ApplyChange<OmbrixSlider> (env, object, [midpoint] (OmbrixSlider& slider) { slider.SetMidpointValue (midpoint); });
}

void Native_OmbrixSlider_SetRangeMinBlankPixels (JNIEnv* env, jobject object, jint pixels)
{
    ApplyChange<OmbrixSlider> (env, object, [pixels] (OmbrixSlider& slider) { slider.SetRangeMinBlankPixels (pixels); });
}

void Native_OmbrixSlider_SetRangeMaxBlankPixels (JNIEnv* env, jobject object, jint pixels)
{
    ApplyChange<OmbrixSlider> (env, object, [pixels] (OmbrixSlider& slider) { slider.SetRangeMaxBlankPixels (pixels); });
}

// ---- Switch

jlong Native_OmbrixSwitch_CreateSwitchGUIObject (JNIEnv* env, jobject object, jlong moduleID, jint initialState)
{
    return CreateControl (env, object, moduleID,
        [] (OmbrixObjects* globals, Module&) -> OmbrixComponent* { return new OmbrixSwitch (globals); },
        CreationHooks { [initialState] (OmbrixComponent& control)
        {
            auto& switchControl = dynamic_cast<OmbrixSwitch&> (*control.component);
            switchControl.setRange (0.0, 1000000.0, 1.0);
            switchControl.setValue (initialState, juce::dontSendNotification);
            switchControl.SetInitialState (initialState);
        },
        [env, object] (OmbrixComponent& control)
        {
            dynamic_cast<OmbrixSwitch&> (*control.component).javaSetValue = LookUpMethod (env, object, "SetValue", "(DZ)V");
        } });
}

void Native_OmbrixSwitch_SetInitialState (JNIEnv* env, jobject object, jint state)
{
    ApplyChange<OmbrixSwitch> (env, object, [state] (OmbrixSwitch& switchControl) { switchControl.SetInitialState (state); });
}

void Native_OmbrixSwitch_SetMouseSensitivity (JNIEnv* env, jobject object, jdouble sensitivity)
{
    const int pixels = DragPixelsForSensitivity (sensitivity, 40.0, 5, 1000);
    ApplyChange<OmbrixSwitch> (env, object, [pixels] (OmbrixSwitch& switchControl) { switchControl.setMouseDragSensitivity (pixels); });
}

jint Native_OmbrixSwitch_GetNumStates (JNIEnv* env, jobject object)
{
    // Read without the lock: the count is one atomic number.
    return ReadControl<OmbrixSwitch> (env, object, (jint) 0, [] (OmbrixSwitch& switchControl) { return (jint) switchControl.GetNumStates(); });
}
