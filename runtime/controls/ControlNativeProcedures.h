#pragma once

#include "runtime/controls/OmbrixComponent.h"
#include "runtime/engine/OmbrixObjects.h"

class Module;

// The two procedures that the natives of the shapes, the scroll bar, the
// image and the label share: building a control for a Java object, and
// carrying a change from any Java thread to the message thread.
namespace ControlNatives
{
// A colour from four Java ints, each cut to its low 8 bits (no clamping).
juce::Colour PackColour (jint red, jint green, jint blue, jint alpha) noexcept;

// The module of the rack whose component ID equals the low 32 bits of the
// ID, found through the record named by the object's "ombrixObjects" field;
// null when there is none. Walks the module list without a lock.
Module* FindOwnerModule (JNIEnv* env, jobject javaObject, jlong moduleID);

// Attaches a control just built under the message-manager lock: shows it,
// adds it on top of the module's children, lets the module adopt it, binds
// the Java object as its peer and writes the native pointer into it; then
// runs `afterNativePointer` (may be empty) and looks up the Java mouse
// callbacks. Answers the component ID widened to a Java long.
jlong AttachToModule (JNIEnv* env, jobject javaObject, Module& module, juce::Component& component,
                      OmbrixComponent& control, const std::function<void()>& afterNativePointer = {});

// True once the record's exit thread has been told to exit, or when there is
// no record or no exit thread to ask.
bool ShutdownSignalled (ExitThread* exitThread);
ExitThread* ExitThreadOf (OmbrixComponent& control);

// The control of the Java object when it is a `Control`; else null.
template <typename Control>
Control* FindControl (JNIEnv* env, jobject javaObject)
{
    return dynamic_cast<Control*> (GetComponentFromJavaObject (env, javaObject));
}

// Applies `change` to the Java object's control of class `Control`: at once
// on the message thread, posted otherwise. Either way nothing happens once
// the process is shutting down, and a posted change for a control deleted
// meanwhile is dropped. Never waits. `change` must own its arguments.
template <typename Control, typename Change>
void ApplyChange (JNIEnv* env, jobject javaObject, Change change)
{
    auto* control = FindControl<Control> (env, javaObject);
    if (control == nullptr)
        return;

    juce::WeakReference<OmbrixComponent> weak (static_cast<OmbrixComponent*> (control));
    auto* exitThread = ExitThreadOf (*control);

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (! ShutdownSignalled (exitThread))
            change (*control);
        return;
    }

    juce::MessageManager::callAsync ([weak, exitThread, change]() mutable
    {
        if (ShutdownSignalled (exitThread))
            return;
        if (auto* target = dynamic_cast<Control*> (weak.get()))
            change (*target);
    });
}
}
