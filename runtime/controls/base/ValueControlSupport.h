#pragma once

#include "runtime/controls/base/OmbrixComponent.h"
#include <optional>

// What the value controls (knob, slider, button, toggle, switch) share
// beyond the procedures of every control's natives: the Java SetValue
// callback, undo and state saving, and the small sums their natives do
// before handing a change to the message thread.
namespace ValueControlSupport
{
    // The pixels of a full-range drag for a mouse sensitivity: the truncation
    // of 1 / sensitivity × scale, kept within lowest..highest (0, negative or
    // NaN sensitivities, and counts beyond a whole number, give lowest).
    // Any thread.
    int DragPixelsForSensitivity (double sensitivity, double scale, int lowest, int highest);

    // A knob's rotary arc in radians from its start and end in degrees: an
    // end not above the start goes one turn further. Single precision.
    juce::Range<float> RotaryArcFromDegrees (float startDegrees, float endDegrees);

    // The value interval of a range cut into steps: 0 for steps ≤ 0 (a
    // continuous range), the whole range for 1, else range / (steps − 1).
    double IntervalFromSteps (double minimum, double maximum, int steps);

    // The skew that puts the value at the middle of the travel, or nothing
    // when the value is not strictly inside the range.
    std::optional<double> SkewForMidpoint (double minimum, double maximum, double value);

    // True while a file dialog of a module of the control's rack is open.
    bool NativeDialogOpen (const OmbrixComponent& control);
    // True while the control's rack has its controls locked: drags are
    // ignored and no value change reaches Java.
    bool ControlsLocked (const OmbrixComponent& control);
    // Whether the control may tell Java of value changes: it has a parent
    // module and a Java peer, no module's file dialog is open and the rack's
    // controls are not locked.
    bool JavaAllowed (const OmbrixComponent& control);

    // Calls the peer's method with (value, false) on the calling thread.
    void CallJavaSetValue (OmbrixComponent& control, jmethodID setValue, double value);
    // Calls a void method of a peer with the arguments.
    void CallJavaVoid (jobject peer, jmethodID method);
    void CallJavaVoid (jobject peer, jmethodID method, jobject argument);

    // The rack's undo manager when the control may record undo steps (it has
    // a globals record with a rack and a parent module), else null.
    juce::UndoManager* UndoManagerFor (OmbrixComponent& control);

    // The control's state value in a module state tree, named after it.
    void SaveValue (OmbrixComponent& control, juce::ValueTree& state, const juce::var& value);
}
