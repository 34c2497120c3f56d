/*
 * Does the arithmetic behind value controls and decides when their changes may reach Java, the
 * undo history or the saved state. The number helpers depend on their arguments alone. The others
 * read the control's globals record, rack and owning module, and treat a missing one as a plain no
 * or as nothing to do.
 */
#include "runtime/controls/base/ValueControlSupport.h"
#include "runtime/controls/base/ControlRack.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"
#include <cmath>

namespace ValueControlSupport
{
int DragPixelsForSensitivity (double sensitivity, double scale, int lowest, int highest)
{
    // With sensitivity 0.5 and scale 100 this is 200 pixels. Sensitivity 0 gives infinity, which
    // the next test turns into the lowest count, not the highest.
    const double pixels = 1.0 / sensitivity * scale;
    // Zero, negative and NaN sensitivities make no usable drag length, and
    // neither does one too small for the count to fit a whole number.
    if (! (pixels >= (double) lowest) || ! (pixels < 2147483648.0))
        return lowest;
    if (pixels > (double) highest)
        return highest;
    return juce::jlimit (lowest, highest, (int) pixels);
}

juce::Range<float> RotaryArcFromDegrees (float startDegrees, float endDegrees)
{
    constexpr float twoPi = 6.2831855f;
    const float start = startDegrees * twoPi / 360.0f;
    // From 225 to 135 degrees the end becomes 495, so the arc runs from about 3.93 to 8.64
    // radians. Equal angles give a full turn.
    const float end = (startDegrees < endDegrees ? endDegrees : endDegrees + 360.0f) * twoPi / 360.0f;
    return { start, end };
}

double IntervalFromSteps (double minimum, double maximum, int steps)
{
    if (steps <= 0)
        return 0.0;
    if (steps == 1)
        return maximum - minimum;
    // Both ends count as steps: 0 to 10 in 11 steps gives an interval of 1.
    return (maximum - minimum) / (double) (steps - 1);
}

std::optional<double> SkewForMidpoint (double minimum, double maximum, double value)
{
    if (! (minimum < value && value < maximum))
        return std::nullopt;
    // Solves p ^ skew = 0.5 for the value's proportion p: 25 in 0 to 100 has p = 0.25 and gives
    // skew 0.5. Being strictly inside the range keeps both logarithms finite and the divisor away
    // from zero.
    return std::log (0.5) / std::log ((value - minimum) / (maximum - minimum));
}

bool NativeDialogOpen (const OmbrixComponent& control)
{
    return control.globals != nullptr && control.globals->cabinetManager != nullptr
        && control.globals->cabinetManager->IsNativeDialogOpen();
}

bool ControlsLocked (const OmbrixComponent& control)
{
    return control.globals != nullptr && control.globals->cabinetManager != nullptr
        && control.globals->cabinetManager->AreControlsLocked();
}

bool JavaAllowed (const OmbrixComponent& control)
{
    // A module's file dialog runs a loop of its own while the module's Java
    // thread waits for its answer: a value sent then would reach a module in
    // the middle of that call.
    return control.javaPeer != nullptr && control.ownerModule.get() != nullptr && ! NativeDialogOpen (control)
        && ! ControlsLocked (control);
}

void CallJavaSetValue (OmbrixComponent& control, jmethodID setValue, double value)
{
    if (setValue == nullptr || control.javaPeer == nullptr)
        return;
    // JavaAllowed is not consulted here; that question is left to the caller.
    if (auto* engine = JavaEngine::GetExistingInstance())
        engine->CallVoidMethod (control.javaPeer, setValue, (jdouble) value, (jboolean) JNI_FALSE);
}

void CallJavaVoid (jobject peer, jmethodID method)
{
    if (peer == nullptr || method == nullptr)
        return;
    if (auto* engine = JavaEngine::GetExistingInstance())
        engine->CallVoidMethod (peer, method);
}

void CallJavaVoid (jobject peer, jmethodID method, jobject argument)
{
    if (peer == nullptr || method == nullptr)
        return;
    if (auto* engine = JavaEngine::GetExistingInstance())
        engine->CallVoidMethod (peer, method, argument);
}

juce::UndoManager* UndoManagerFor (OmbrixComponent& control)
{
    auto* module = control.ownerModule.get();
    // A module can opt out of undo for its controls, and null then tells the caller to record
    // nothing.
    if (control.globals == nullptr || module == nullptr || ! module->AllowsControlUndo())
        return nullptr;
    return control.GetUndoManager();
}

void SaveValue (OmbrixComponent& control, juce::ValueTree& state, const juce::var& value)
{
    // A property needs a non-empty name, and an invalid tree has nowhere to keep it.
    if (control.name.isEmpty() || ! state.isValid())
        return;
    // The null undo manager keeps state saving from becoming an undo step of its own.
    state.setProperty (control.name, value, nullptr);
}
}
