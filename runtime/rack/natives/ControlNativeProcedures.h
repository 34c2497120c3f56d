#pragma once

#include "runtime/controls/base/OmbrixComponent.h"
#include "runtime/controls/base/RuntimeHelpers.h"
#include "runtime/engine/OmbrixObjects.h"
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>

class Module;

// The procedures the natives of every Java control share: finding the
// record and the module a Java object names, building a control for it
// under the message-manager lock, and carrying a change from any Java
// thread to the message thread.
namespace ControlNatives
{
// A colour from four Java ints, each cut to its low 8 bits (no clamping).
juce::Colour PackColour (jint red, jint green, jint blue, jint alpha) noexcept;

// JustificationFromOrdinal and RecordOf: runtime/controls/base/RuntimeHelpers.h.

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

// A new Java String array holding the list in order; null when it cannot
// be made.
jobjectArray StringArrayToJava (JNIEnv* env, const juce::StringArray& items);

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
// True once the control's record says the process is shutting down: its exit
// thread has been told to exit, or the record holds one no more (it is
// being taken apart). A control of no record is never shut out this way.
bool ShutsOutChanges (const OmbrixComponent& control);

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

// Makes a new object (or null) and hands it over: the module adopts it.
using MakeControl = std::function<OmbrixComponent* (OmbrixObjects* record, Module& module)>;

// Where a new module object shows itself.
enum class ObjectPlacement
{
    // On its module's panel, in front of the other controls.
    panel,
    // In a desktop window of its own; built under the message-manager lock
    // but never added to the panel.
    ownWindow,
    // Nowhere (sounds, audio devices): built on the calling thread without
    // the message-manager lock.
    none
};

struct CreationOptions
{
    ObjectPlacement placement = ObjectPlacement::panel;
    bool lookUpMouseCallbacks = true;
};

// The create form shared by every Create...Object native: the record and the
// module are read from the Java object (0 without them), the object is made
// (under the message-manager lock unless it shows nowhere, given up when the
// exit signal comes), placed, adopted by its module and bound to its Java
// peer, and "nativePointer" names it. Called twice for one Java object it
// makes a second object and the pointer names the second. Answers the
// object's component ID, or 0 when nothing was made.
jlong CreateModuleObject (JNIEnv* env, jobject javaObject, jlong moduleID, const MakeControl& make,
                          const CreationOptions& options, const CreationHooks& hooks = {});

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

// Whether the Java object names a live module object of class `Object`
// (OmbrixComponent for any): a check before work that is then done under
// the message-manager lock or on the message thread. Any thread.
template <typename Object>
bool NamesLive (JNIEnv* env, jobject javaObject)
{
    bool found = false;
    UseComponentForJavaObject (env, javaObject, [&found] (OmbrixComponent& live)
    {
        if constexpr (std::is_same_v<Object, OmbrixComponent>)
            found = true;
        else
            found = dynamic_cast<Object*> (&live) != nullptr;
    });
    return found;
}

// ---- The locked form: getters of objects shown on the screen.

// Reads the Java object's module object of class `Object` on the calling
// thread while holding the message-manager lock, so that the message thread
// changes nothing meanwhile. The lock is given up, and `fallback` answered,
// once the exit signal comes (also while the lock is awaited, so a Java
// thread never waits for a message thread that is shutting down); so is it
// when there is no such object.
template <typename Object, typename Result, typename Read>
Result ReadLocked (JNIEnv* env, jobject javaObject, Result fallback, Read read)
{
    // The exit signal is read from the record, not from the object, which
    // may go before the lock is held.
    auto* record = RecordOf (env, javaObject);
    if (record == nullptr || ! NamesLive<Object> (env, javaObject))
        return fallback;
    const auto lock = LockUnlessExiting (record->exitThread);
    if (lock == nullptr)
        return fallback;
    // Deletion happens on the message thread, which is held now.
    auto found = FindComponentForJavaObject (env, javaObject);
    auto* object = dynamic_cast<Object*> (found.get());
    if (object == nullptr)
        return fallback;
    return read (*object);
}

// ---- The direct form: natives that act at once on the calling Java thread.
//
// An object that direct natives reach is registered for them while it lives.
// A native holds a share of it for its whole run, and the object's destructor
// first closes the registration and waits until every running native has let
// go, so a module deleted on the message thread while a Java thread is inside
// a native cannot pull the object away under it.

// Lists `object` (whose module-object part is `part`) for direct natives of
// its exact class. From its constructor.
void OpenDirectCalls (const OmbrixComponent& part, void* object, const std::type_info& type);
// The first step of the object's destructor: no native reaches it from now
// on, and this returns once the natives that are running have let go (those
// of the calling thread itself excepted).
void CloseDirectCalls (const OmbrixComponent& part);
// A share of the Java object's module object when it is listed for direct
// natives with this exact class; null otherwise. Give it back with
// LeaveDirectCall.
void* EnterDirectCall (JNIEnv* env, jobject javaObject, const std::type_info& type, const OmbrixComponent*& part);
void LeaveDirectCall (const OmbrixComponent* part);

// A share of the object behind a Java object, held while this lives.
template <typename Object>
class DirectCall
{
public:
    DirectCall (JNIEnv* env, jobject javaObject)
        : object (static_cast<Object*> (EnterDirectCall (env, javaObject, typeid (Object), part))) {}
    ~DirectCall()
    {
        if (object != nullptr)
            LeaveDirectCall (part);
    }
    Object* get() const noexcept { return object; }
    Object* operator->() const noexcept { return object; }
    explicit operator bool() const noexcept { return object != nullptr; }

    DirectCall (const DirectCall&) = delete;
    DirectCall& operator= (const DirectCall&) = delete;

private:
    const OmbrixComponent* part = nullptr;
    Object* object = nullptr;
};

// Runs `act` on the object behind the Java object while holding a share of
// it; `fallback` when there is none.
template <typename Object, typename Result, typename Act>
Result CallDirect (JNIEnv* env, jobject javaObject, Result fallback, Act act)
{
    DirectCall<Object> call (env, javaObject);
    if (! call)
        return fallback;
    return act (*call.get());
}

// ---- Work a Java thread hands to the message thread and waits for.

// Runs `work` on the message thread: at once when called there, otherwise
// posted while the caller waits. The caller stops waiting, and gets nothing,
// when the exit signal comes before the work has run; `work` must therefore
// own what it touches (reach objects through weak references).
template <typename Result>
std::optional<Result> CallOnMessageThread (ExitThread* exitThread, std::function<Result()> work)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (ExitSignalled (exitThread))
            return std::nullopt;
        return work();
    }
    struct Exchange
    {
        juce::WaitableEvent done;
        std::optional<Result> result;
    };
    auto exchange = std::make_shared<Exchange>();
    if (! juce::MessageManager::callAsync ([exchange, exitThread, work]
        {
            if (! ExitSignalled (exitThread))
                exchange->result = work();
            exchange->done.signal();
        }))
        return std::nullopt;
    while (! exchange->done.wait (50))
        if (ExitSignalled (exitThread))
            return std::nullopt;
    return exchange->result;
}

// ---- The posted form.

// Runs `action` on the Java object's module object when `isWanted` accepts
// it: at once on the message thread, otherwise posted there holding the
// object weakly. Nothing happens once the exit signal has come, and a posted
// action for an object deleted meanwhile is dropped. Never waits. The one
// procedure by which natives post work for their objects.
void ActOnComponent (JNIEnv* env, jobject javaObject,
                     const std::function<bool (OmbrixComponent&)>& isWanted,
                     std::function<void (OmbrixComponent&)> action);

// ActOnComponent for an object that is a control on the panel (it has a
// component).
void ActOnControl (JNIEnv* env, jobject javaObject,
                   const std::function<bool (OmbrixComponent&)>& isWanted,
                   std::function<void (OmbrixComponent&)> action);

inline void ActOnControl (JNIEnv* env, jobject javaObject, std::function<void (OmbrixComponent&)> action)
{
    ActOnControl (env, javaObject, [] (OmbrixComponent&) { return true; }, std::move (action));
}

// Reads the control of the Java object, when it is a `Control`, on the
// calling thread while the control is held (UseComponentForJavaObject:
// `read` must be short and must not wait for the message thread); `fallback`
// otherwise.
template <typename Control, typename Result, typename Read>
Result ReadControl (JNIEnv* env, jobject javaObject, Result fallback, Read read)
{
    Result result = fallback;
    UseComponentForJavaObject (env, javaObject, [&] (OmbrixComponent& live)
    {
        if (auto* control = dynamic_cast<Control*> (live.component))
            result = read (*control);
    });
    return result;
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
