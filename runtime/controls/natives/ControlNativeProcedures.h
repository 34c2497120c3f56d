#pragma once

#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/engine/OmbrixObjects.h"
#include <functional>
#include <memory>
#include <optional>

class Module;

// The procedures the natives of every Java control share: finding the
// record and the module a Java object names, building a control for it
// under the message-manager lock, and carrying a change from any Java
// thread to the message thread.
namespace ControlNatives
{
// A colour from four Java ints, each cut to its low 8 bits (no clamping).
juce::Colour PackColour (jint red, jint green, jint blue, jint alpha) noexcept;

// JUCE justification flags for an ordinal of the SDK's justification
// enumeration; an unknown ordinal gives left.
int JustificationFromOrdinal (int ordinal);

// The globals record named by the Java object's "ombrixObjects" field, or
// null when the field is missing or names no live record.
OmbrixObjects* RecordOf (JNIEnv* env, jobject javaObject);

// The first module of the record's rack whose component ID equals the low
// 32 bits of the ID Java passed; null when there is none. Reads the rack's
// list on the calling thread.
Module* FindModule (OmbrixObjects* record, jlong moduleID);

// The module the Java object names, through its record; null when none.
Module* FindOwnerModule (JNIEnv* env, jobject javaObject, jlong moduleID);

// A method of the object's class, or null (the lookup's exception cleared).
jmethodID LookUpMethod (JNIEnv* env, jobject javaObject, const char* name, const char* signature);

// A method of an SDK class (by class path), or null (the exception
// cleared). An ID from the declaring class is valid on every instance of
// its subclasses.
jmethodID LookUpClassMethod (JNIEnv* env, const char* classPath, const char* name, const char* signature);

// Text of a Java string, byte per character (names) or as UTF-8 (display
// texts); nothing for a null string.
std::optional<juce::String> ReadJavaString (JNIEnv* env, jstring text, bool utf8);

// A display text from Java as UTF-8; empty for a null string.
juce::String StringOf (JNIEnv* env, jstring text);

// The ordinal of a Java enumeration value, or `fallback` for null or when
// the value has no ordinal. An exception the call leaves is reported and
// cleared.
int OrdinalOf (JNIEnv* env, jobject value, int fallback = -1);

// True once the exit thread has been told to exit. A record without an exit
// thread cannot be told to exit, so null is never signalled.
bool ExitSignalled (ExitThread* exitThread);
ExitThread* ExitThreadOf (const OmbrixComponent& control);

// The message-manager lock for a change to components made from any thread
// (gained at once on the message thread), or null once the exit signal has
// come, before or while the lock was awaited.
std::unique_ptr<juce::MessageManagerLock> LockUnlessExiting (ExitThread* exitThread);

// The steps a create native may add to the shared creation, each run on the
// new control under the message-manager lock.
struct CreationHooks
{
    // Attached to its module, before its Java peer is bound.
    std::function<void (OmbrixComponent&)> attached;
    // Peer bound and native pointer written, before the mouse callbacks are
    // looked up.
    std::function<void (OmbrixComponent&)> bound;
    // Last, after the mouse callbacks were looked up (lookups that may leave
    // an exception pending for the Java caller go here).
    std::function<void (OmbrixComponent&)> afterMouseCallbacks;
};

using MakeControl = std::function<OmbrixComponent* (OmbrixObjects* record, Module& module)>;

// Builds a control for the Java object: the module is searched first to
// fail fast, then the message-manager lock is taken (given up when the exit
// signal comes) and the module searched again, since the rack may have
// changed meanwhile. The control is made visible, put on top of the
// module's children, adopted by the module and bound to its Java peer, the
// native pointer is written and the Java mouse callbacks are looked up.
// Answers the control's component ID, or 0 when the module is unknown, the
// lock was not gained or the exit signal has come.
jlong CreateControl (JNIEnv* env, jobject javaObject, jlong moduleID,
                     const MakeControl& make, const CreationHooks& hooks = {});

// Runs `action` on the Java object's control when `isWanted` accepts it: at
// once on the message thread, otherwise posted there holding the control
// weakly. Nothing happens once the exit signal has come, and a posted action
// for a control deleted meanwhile is dropped. Never waits.
void ActOnControl (JNIEnv* env, jobject javaObject,
                   const std::function<bool (OmbrixComponent&)>& isWanted,
                   std::function<void (OmbrixComponent&)> action);

inline void ActOnControl (JNIEnv* env, jobject javaObject, std::function<void (OmbrixComponent&)> action)
{
    ActOnControl (env, javaObject, [] (OmbrixComponent&) { return true; }, std::move (action));
}

// The control of the Java object when it is a `Control`, read on the
// calling thread; else null.
template <typename Control>
Control* FindControl (JNIEnv* env, jobject javaObject)
{
    return dynamic_cast<Control*> (GetComponentFromJavaObject (env, javaObject));
}

// ActOnControl for a control of class `Control`. `change` must own its
// arguments.
template <typename Control, typename Change>
void ApplyChange (JNIEnv* env, jobject javaObject, Change change)
{
    ActOnControl (env, javaObject,
                  [] (OmbrixComponent& c) { return dynamic_cast<Control*> (c.component) != nullptr; },
                  [change] (OmbrixComponent& c) mutable
                  {
                      if (auto* control = dynamic_cast<Control*> (c.component))
                          change (*control);
                  });
}

}
