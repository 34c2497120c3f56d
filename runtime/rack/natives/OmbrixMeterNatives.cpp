// The bodies of the meters', the LED's and the digital counter's natives.
// Java calls them on its own threads: the create natives take the
// message-manager lock, the setters change the control on the message thread.

#include "runtime/controls/panel/OmbrixVUMeter.h"
#include "runtime/controls/panel/OmbrixAnalogVUMeter.h"
#include "runtime/controls/panel/OmbrixDigitalCounter.h"
#include "runtime/controls/panel/OmbrixLED.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "OmbrixNativeBodies.h"

// ---- Bar meter

jlong Native_OmbrixVUMeter_CreateVUMeterGUIObject (JNIEnv* env, jobject object, jlong moduleID)
{
    // The meter is built from its record, not from the module's globals as the label is, so the
    // module argument goes unused.
    return ControlNatives::CreateControl (env, object, moduleID,
        [] (OmbrixObjects* record, Module&) -> OmbrixComponent* { return new OmbrixVUMeter (record); });
}

// ---- Needle meter

jlong Native_OmbrixAnalogVUMeter_CreateAnalogVUMeterGUIObject (JNIEnv* env, jobject object, jlong moduleID)
{
    return ControlNatives::CreateControl (env, object, moduleID,
        [] (OmbrixObjects* record, Module&) -> OmbrixComponent* { return new OmbrixAnalogVUMeter (record); });
}

// ---- Digital counter

jlong Native_OmbrixDigitalCounter_CreateDigitalCounterGUIObject (JNIEnv* env, jobject object, jlong moduleID, jint digits)
{
    return ControlNatives::CreateControl (env, object, moduleID, [digits] (OmbrixObjects* record, Module&) -> OmbrixComponent*
    {
        // The number of digits goes in through the constructor; the setters below only address
        // single digits by index.
        return new OmbrixDigitalCounter (record, (int) digits);
    });
}

void Native_OmbrixDigitalCounter_SetDigitsBars (JNIEnv* env, jobject object, jint digit, jint bars)
{
    ControlNatives::ApplyChange<OmbrixDigitalCounter> (env, object, [digit, bars] (OmbrixDigitalCounter& counter)
    {
        counter.SetDigitBars ((int) digit, (int) bars);
    });
}

// Element i of the array goes to digit i, counted from 0: {6, 91} gives digit 0 the bars 6 and
// digit 1 the bars 91. All digits are set within one change, not one change per digit. An empty
// array changes nothing.
void Native_OmbrixDigitalCounter_SetDigitsBarArray (JNIEnv* env, jobject object, jintArray bars)
{
    if (env == nullptr || bars == nullptr)
        return;
    const jsize length = env->GetArrayLength (bars);
    // JNI answers null when it cannot provide the elements, and there is then nothing to release.
    jint* elements = env->GetIntArrayElements (bars, nullptr);
    if (elements == nullptr)
        return;
    // The change may run after this native has returned, when the JNI pointer is no longer valid,
    // so it works on its own copy.
    std::vector<int> copied (elements, elements + length);
    // JNI_ABORT frees the elements without writing them back, which is enough because they were
    // only read. The vector must be filled before this line.
    env->ReleaseIntArrayElements (bars, elements, JNI_ABORT);

    ControlNatives::ApplyChange<OmbrixDigitalCounter> (env, object, [copied] (OmbrixDigitalCounter& counter)
    {
        for (size_t i = 0; i < copied.size(); ++i)
            counter.SetDigitBars ((int) i, copied[i]);
    });
}

void Native_OmbrixDigitalCounter_ClearDigitsBars (JNIEnv* env, jobject object, jint digit)
{
    ControlNatives::ApplyChange<OmbrixDigitalCounter> (env, object, [digit] (OmbrixDigitalCounter& counter)
    {
        counter.ClearDigitBars ((int) digit);
    });
}

void Native_OmbrixDigitalCounter_SetJustificationFlags (JNIEnv* env, jobject object, jobject justification)
{
    // A null justification leaves the counter's present one in place.
    if (env == nullptr || justification == nullptr)
        return;
    // The ordinal is turned into flags before the change is made, so the counter gets flags where
    // the label gets the ordinal.
    const int flags = ControlNatives::JustificationFromOrdinal (ControlNatives::OrdinalOf (env, justification));
    ControlNatives::ApplyChange<OmbrixDigitalCounter> (env, object, [flags] (OmbrixDigitalCounter& counter)
    {
        counter.SetJustification (flags);
    });
}

// ---- LED

jlong Native_OmbrixLED_CreateLEDGUIObject (JNIEnv* env, jobject object, jlong moduleID)
{
    return ControlNatives::CreateControl (env, object, moduleID,
        [] (OmbrixObjects* record, Module&) -> OmbrixComponent* { return new OmbrixLED (record); });
}

namespace
{
    // A blink native: at once on the message thread; from another thread
    // through the LED's blink slot, or posted when the LED has no update
    // queue.
    template <typename Change>
    void ChangeBlink (JNIEnv* env, jobject object, OmbrixLED::BlinkRequest request, int first, int second, Change change)
    {
        if (! IsMessageThreadWithoutLocking())
        {
            // Starts as true so that a request counts as dealt with when the callback below does
            // not run or returns early. Only an LED that refuses the request sets it to false.
            bool done = true;
            UseComponentForJavaObject (env, object, [&] (OmbrixComponent& live)
            {
                // A control that is gone, or whose thread has been told to exit, takes no more
                // blinks; the request is dropped and not posted.
                if (live.component == nullptr || ControlNatives::ExitSignalled (ControlNatives::ExitThreadOf (live)))
                    return;
                // The pointer cast gives null for a control that is not an LED, and that too ends
                // the request. QueueBlink answering false is the one case that leads on to the
                // posted change.
                auto* led = dynamic_cast<OmbrixLED*> (live.component);
                done = led == nullptr || led->QueueBlink (request, first, second);
            });
            if (done)
                return;
        }
        ControlNatives::ApplyChange<OmbrixLED> (env, object, change);
    }
}

void Native_OmbrixLED_SetMomentaryBlink (JNIEnv* env, jobject object, jint ms)
{
    // The blink is described twice, as slot values and as a direct call, and either may be used,
    // so both must say the same: 200 ms is queued as (momentary, 200, 0) or run as MomentaryBlink
    // (200).
    ChangeBlink (env, object, OmbrixLED::BlinkRequest::momentary, (int) ms, 0,
                 [ms] (OmbrixLED& led) { led.MomentaryBlink ((int) ms); });
}

void Native_OmbrixLED_SetBlinkEvery (JNIEnv* env, jobject object, jint periodMs, jint onTimeMs)
{
    ChangeBlink (env, object, OmbrixLED::BlinkRequest::every, (int) periodMs, (int) onTimeMs,
                 [periodMs, onTimeMs] (OmbrixLED& led) { led.BlinkEvery ((int) periodMs, (int) onTimeMs); });
}

void Native_OmbrixLED_SetStopBlinking (JNIEnv* env, jobject object)
{
    // Stopping needs no times, so both slot values are 0. It takes the same route as the two
    // starting natives.
    ChangeBlink (env, object, OmbrixLED::BlinkRequest::stop, 0, 0, [] (OmbrixLED& led) { led.StopBlinking(); });
}
