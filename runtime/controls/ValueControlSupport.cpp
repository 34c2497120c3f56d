/*
 * Holds the steps that value controls share between their Java natives and the message thread.
 * Creation goes from the globals record to the module, builds the control under the
 * message-manager lock, then ties it to its Java peer. Setters go through ActOnControl, which
 * finds the live control and runs the action at once or posts it with a weak reference. The
 * remaining functions do range sums, method look-ups, calls into Java, string reading and the
 * saving of values. Nothing here keeps state between calls.
 */
#include "runtime/controls/ValueControlSupport.h"
#include "runtime/controls/Module.h"
#include "runtime/controls/CabinetMgr.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"
#include <cmath>

namespace ValueControlSupport
{
int DragPixelsForSensitivity (double sensitivity, double scale, int lowest, int highest)
{
    // With sensitivity 0.5 and scale 100 this gives 200 pixels. A sensitivity of 0 divides to
    // infinity, which the second test below turns into lowest rather than highest.
    const double pixels = 1.0 / sensitivity * scale;
    // Zero, negative and NaN sensitivities make no usable drag length, and
    // neither does one too small for the count to fit a whole number.
    if (! (pixels >= (double) lowest) || ! (pixels < 2147483648.0))
        return lowest;
    // Compared as a double, before the cast, so that a large count is capped without losing its
    // fraction first.
    if (pixels > (double) highest)
        return highest;
    return juce::jlimit (lowest, highest, (int) pixels);
}

double IntervalFromSteps (double minimum, double maximum, int steps)
{
    if (steps <= 0)
        return 0.0;
    if (steps == 1)
        return maximum - minimum;
    // Five steps over 0..1 have four gaps, so the interval is 0.25. A single step would divide by
    // zero here, hence its own case above.
    return (maximum - minimum) / (double) (steps - 1);
}

std::optional<double> SkewForMidpoint (double minimum, double maximum, double value)
{
    // At the minimum the logarithm below would be of 0, and at the maximum it would be 0 and
    // divide. NaN and reversed ranges fail this test too.
    if (! (minimum < value && value < maximum))
        return std::nullopt;
    // Solves proportion ^ skew = 0.5. For 25 in 0..100 the proportion is 0.25 and the skew 0.5,
    // since 0.25 ^ 0.5 = 0.5.
    return std::log (0.5) / std::log ((value - minimum) / (maximum - minimum));
}

int JustificationFromOrdinal (int ordinal)
{
    // The position is the ordinal, so entries must keep their order. From index 7 on, each entry
    // joins two flags: 36 is 32 + 4.
    static const int flags[] = { 1, 2, 4, 8, 16, 32, 64, 36, 33, 34, 12, 20, 9, 10, 17, 18 };
    return ordinal >= 0 && ordinal < (int) std::size (flags) ? flags[ordinal] : 1;
}

OmbrixObjects* ReadGlobals (JNIEnv* env, jobject object)
{
    if (env == nullptr || object == nullptr)
        return nullptr;
    jclass cls = env->GetObjectClass (object);
    if (cls == nullptr)
        return nullptr;
    jfieldID field = env->GetFieldID (cls, "ombrixObjects", "J");
    env->DeleteLocalRef (cls);
    if (field == nullptr)
    {
        // A failed field look-up leaves a Java exception pending, which must be cleared before
        // further JNI calls.
        env->ExceptionClear();
        return nullptr;
    }
    auto* globals = reinterpret_cast<OmbrixObjects*> ((intptr_t) env->GetLongField (object, field));
    // The address comes from Java: follow it only while it names a record.
    return OmbrixObjects::IsLiveRecord (globals) ? globals : nullptr;
}

Module* FindModuleForCreate (OmbrixObjects* globals, jlong moduleID)
{
    if (globals == nullptr || globals->cabinetManager == nullptr)
        return nullptr;
    return globals->cabinetManager->FindModuleByComponentID ((juce::uint32) (moduleID & 0xffffffff));
}

jlong CreateControl (JNIEnv* env, jobject object, jlong moduleID,
                     const std::function<OmbrixComponent* (OmbrixObjects*)>& make,
                     const std::function<void (OmbrixComponent&)>& configureBeforeBinding,
                     const std::function<void (OmbrixComponent&)>& configureAfterBinding)
{
    auto* globals = ReadGlobals (env, object);
    // Spares a wait for the lock when the ID is unknown, and also ensures that globals is not null
    // for the read below.
    if (FindModuleForCreate (globals, moduleID) == nullptr)
        return 0;

    auto* exitThread = globals->exitThread;
    juce::MessageManagerLock lock (exitThread);
    if (! lock.lockWasGained())
        return 0;

    // The module may have gone while this thread waited for the lock.
    auto* module = FindModuleForCreate (globals, moduleID);
    if (module == nullptr)
        return 0;

    auto* control = make (globals);
    if (control == nullptr || control->component == nullptr)
        return 0;
    control->component->setVisible (true);
    module->addChildComponent (control->component, -1);
    module->AddOmbrixComponent (control);
    // Unless make has already bound a peer, javaPeer is still null here, so CallJavaSetValue does
    // nothing while the control is being set up.
    configureBeforeBinding (*control);

    // The reference passed to a native ends with the call, so the control keeps a global one,
    // which its destructor deletes. Binding also reads the control's names from Java, so
    // configureAfterBinding can rely on them.
    if (jobject peer = env->NewGlobalRef (object))
        BindJavaPeer (control, peer);
    configureAfterBinding (*control);
    // From here on look-ups reach the control by its address instead of searching by module and
    // component ID.
    SetNativePointer (env, object, control);
    LookUpJavaMouseCallbacks (env, object, control);
    return (jlong) control->componentID;
}

jmethodID LookUpMethod (JNIEnv* env, jobject object, const char* name, const char* signature)
{
    if (env == nullptr || object == nullptr)
        return nullptr;
    jclass cls = env->GetObjectClass (object);
    if (cls == nullptr)
        return nullptr;
    jmethodID method = env->GetMethodID (cls, name, signature);
    if (method == nullptr)
        env->ExceptionClear();
    // The method ID does not depend on this local reference; it stays valid while the class is
    // loaded.
    env->DeleteLocalRef (cls);
    return method;
}

jmethodID LookUpClassMethod (JNIEnv* env, const char* classPath, const char* name, const char* signature)
{
    if (env == nullptr)
        return nullptr;
    jclass cls = env->FindClass (classPath);
    if (cls == nullptr)
    {
        env->ExceptionClear();
        return nullptr;
    }
    jmethodID method = env->GetMethodID (cls, name, signature);
    if (method == nullptr)
        env->ExceptionClear();
    env->DeleteLocalRef (cls);
    return method;
}

bool JavaAllowed (const OmbrixComponent& control)
{
    return control.javaPeer != nullptr && control.ownerModule.get() != nullptr;
}

void CallJavaSetValue (OmbrixComponent& control, jmethodID setValue, double value)
{
    // The owner module is not tested here; JavaAllowed tests both peer and owner.
    if (setValue == nullptr || control.javaPeer == nullptr)
        return;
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

std::optional<juce::String> ReadJavaString (JNIEnv* env, jstring text, bool utf8)
{
    if (env == nullptr || text == nullptr)
        return std::nullopt;
    const char* chars = env->GetStringUTFChars (text, nullptr);
    if (chars == nullptr)
        return std::nullopt;
    // The bytes C3 A9 become one character as UTF-8 but two as a name. The unsigned cast below
    // keeps bytes above 127 from turning negative.
    juce::String result = utf8 ? juce::String::fromUTF8 (chars) : juce::String();
    if (! utf8)
    {
        // Names are taken byte per character.
        for (auto* p = reinterpret_cast<const unsigned char*> (chars); *p != 0; ++p)
            result += (juce::juce_wchar) *p;
    }
    env->ReleaseStringUTFChars (text, chars);
    return result;
}

void ActOnControl (JNIEnv* env, jobject object,
                   const std::function<bool (OmbrixComponent&)>& isWanted,
                   std::function<void (OmbrixComponent&)> action)
{
    auto control = FindComponentForJavaObject (env, object);
    auto* live = control.get();
    if (live == nullptr || live->component == nullptr || ! isWanted (*live))
        return;

    // Copied out now, so that the posted action can test for shutdown without touching the
    // control.
    auto* exitThread = live->globals != nullptr ? live->globals->exitThread : nullptr;
    auto exiting = [exitThread] { return exitThread != nullptr && exitThread->threadShouldExit(); };

    if (juce::MessageManager::existsAndIsCurrentThread())
    {
        if (! exiting())
            action (*live);
        return;
    }

    // The control may be deleted before this runs, so the weak reference is resolved again.
    // isWanted is not asked a second time; ActOn's action repeats its own cast.
    juce::MessageManager::callAsync ([control, exiting, action]
    {
        if (exiting())
            return;
        if (auto* target = control.get())
            action (*target);
    });
}

juce::UndoManager* UndoManagerFor (OmbrixComponent& control)
{
    if (control.globals == nullptr || control.ownerModule.get() == nullptr)
        return nullptr;
    return control.GetUndoManager();
}

void SaveValue (OmbrixComponent& control, juce::ValueTree& state, const juce::var& value)
{
    if (control.name.isEmpty() || ! state.isValid())
        return;
    // The null undo manager keeps saving out of the undo history. A second control with the same
    // name would overwrite the value.
    state.setProperty (control.name, value, nullptr);
}
}
