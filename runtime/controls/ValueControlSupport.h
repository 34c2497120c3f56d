#pragma once

#include "runtime/controls/OmbrixComponent.h"
#include <functional>
#include <optional>

class Module;

// What the value controls (knob, slider, button, toggle, switch) share: the
// steps of their create natives, the Java SetValue callback, the hand-over of
// setter natives to the message thread and the small sums their natives do
// before the hand-over.
namespace ValueControlSupport
{
    // The pixels of a full-range drag for a mouse sensitivity: the truncation
    // of 1 / sensitivity × scale, kept within lowest..highest (0, negative or
    // NaN sensitivities, and counts beyond a whole number, give lowest).
    // Any thread.
    int DragPixelsForSensitivity (double sensitivity, double scale, int lowest, int highest);

    // The value interval of a range cut into steps: 0 for steps ≤ 0 (a
    // continuous range), the whole range for 1, else range / (steps − 1).
    double IntervalFromSteps (double minimum, double maximum, int steps);

    // The skew that puts the value at the middle of the travel, or nothing
    // when the value is not strictly inside the range.
    std::optional<double> SkewForMidpoint (double minimum, double maximum, double value);

    // JUCE justification flags for an ordinal of the SDK's justification
    // enumeration; an unknown ordinal gives left.
    int JustificationFromOrdinal (int ordinal);

    // The globals record whose address the Java object carries, or null.
    OmbrixObjects* ReadGlobals (JNIEnv* env, jobject object);

    // The first loaded module of the record whose component ID equals the low
    // 32 bits of moduleID, or null. Reads the rack's list on the calling
    // thread, as the create natives do.
    Module* FindModuleForCreate (OmbrixObjects* globals, jlong moduleID);

    // Holds the message-manager lock (given up only when the process's exit
    // signal comes) and runs the creation. A created control is made
    // visible, added in front of the module's other children, adopted by the
    // module and bound to its Java peer. Answers the control's component ID,
    // or 0 when no module has the ID or the lock was not gained.
    jlong CreateControl (JNIEnv* env, jobject object, jlong moduleID,
                         const std::function<OmbrixComponent* (OmbrixObjects*)>& make,
                         const std::function<void (OmbrixComponent&)>& configureBeforeBinding,
                         const std::function<void (OmbrixComponent&)>& configureAfterBinding);

    // A method of the object's class, or null (the lookup's exception cleared).
    jmethodID LookUpMethod (JNIEnv* env, jobject object, const char* name, const char* signature);

    // A method of an SDK class (by class path), or null. An ID from the
    // declaring class is valid on every instance of its subclasses.
    jmethodID LookUpClassMethod (JNIEnv* env, const char* classPath, const char* name, const char* signature);

    // Whether the control may tell Java of value changes: it has a parent
    // module and a Java peer.
    bool JavaAllowed (const OmbrixComponent& control);

    // Calls the peer's method with (value, false) on the calling thread.
    void CallJavaSetValue (OmbrixComponent& control, jmethodID setValue, double value);
    // Calls a void method of a peer with the arguments.
    void CallJavaVoid (jobject peer, jmethodID method);
    void CallJavaVoid (jobject peer, jmethodID method, jobject argument);

    // Text of a Java string, byte per character (names) or as UTF-8
    // (display texts); nothing for a null string.
    std::optional<juce::String> ReadJavaString (JNIEnv* env, jstring text, bool utf8);

    // Runs the action on the control bound to the Java object when it is a
    // Control: at once on the message thread, otherwise posted there holding
    // the control weakly (the posted action is dropped when the control has
    // gone or the process is shutting down).
    void ActOnControl (JNIEnv* env, jobject object,
                       const std::function<bool (OmbrixComponent&)>& isWanted,
                       std::function<void (OmbrixComponent&)> action);

    template <typename Control>
    void ActOn (JNIEnv* env, jobject object, std::function<void (Control&)> action)
    {
        ActOnControl (env, object,
                      [] (OmbrixComponent& c) { return dynamic_cast<Control*> (c.component) != nullptr; },
                      [action] (OmbrixComponent& c)
                      {
                          if (auto* control = dynamic_cast<Control*> (c.component))
                              action (*control);
                      });
    }

    // The control of a Java object when it is a Control, read on the calling
    // thread; null otherwise.
    template <typename Control>
    Control* FindOnCallingThread (JNIEnv* env, jobject object)
    {
        return dynamic_cast<Control*> (GetComponentFromJavaObject (env, object));
    }

    // The rack's undo manager when the control may record undo steps (it has
    // a globals record with a rack and a parent module), else null.
    juce::UndoManager* UndoManagerFor (OmbrixComponent& control);

    // The control's state value in a module state tree, named after it.
    void SaveValue (OmbrixComponent& control, juce::ValueTree& state, const juce::var& value);
}
