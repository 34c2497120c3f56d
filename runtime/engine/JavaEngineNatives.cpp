// Native registration, the engine's log and the bodies of the natives that
// the engine itself serves.

#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/JavaDropDownMenu.h"
#include "runtime/engine/OmbrixCommonSupport.h"
#include "runtime/engine/OmbrixNativeTable.h"
#include "OmbrixNativeBodies.h"
#include <dlfcn.h>
#include <vector>

namespace
{
#define BODY OmbrixNativeRow::body
#define STUB OmbrixNativeRow::stub
#define ENGINE OmbrixNativeRow::engine
#define STATIC OmbrixNativeRow::engineStatic
#define OMBRIX_NATIVE(classPath, javaName, signature, symbol, slot, kind) \
    { classPath, javaName, signature, #symbol, slot, kind },

const OmbrixNativeRow nativeRows[] = {
#include "runtime/engine/OmbrixNatives.def"
};

#undef OMBRIX_NATIVE
#undef BODY
#undef STUB
#undef ENGINE
#undef STATIC

// The log listeners. The lock is held while a line is handed out, so a
// listener that RemoveListener returned for is never called again.
juce::CriticalSection& ListenerLock()
{
    static juce::CriticalSection lock;
    return lock;
}

juce::Array<JavaEngine::JavaEngineListener*>& LogListeners()
{
    static juce::Array<JavaEngine::JavaEngineListener*> listeners;
    return listeners;
}
}

const OmbrixNativeRow* GetOmbrixNativeRows() noexcept
{
    return nativeRows;
}

size_t GetOmbrixNativeRowCount() noexcept
{
    return sizeof (nativeRows) / sizeof (nativeRows[0]);
}

void JavaEngine::AddNativeMethod (const juce::String& name, const juce::String& signature, void* entryPoint)
{
    if (entryPoint == nullptr)
        return;
    pendingNatives.add (new PendingNative { name, signature, entryPoint });
}

void JavaEngine::RegisterNativeMethods (const char* classPath)
{
    if (pendingNatives.isEmpty())
        return;

    if (auto* env = GetJNIEnv())
    {
        if (jclass cls = FindClass (classPath))
        {
            // The table points into the pending entries, which live until the call returns.
            std::vector<JNINativeMethod> methods;
            for (auto* pending : pendingNatives)
                methods.push_back ({ const_cast<char*> (pending->name.toRawUTF8()),
                                     const_cast<char*> (pending->signature.toRawUTF8()),
                                     pending->entryPoint });

            if (env->RegisterNatives (cls, methods.data(), (jint) methods.size()) != JNI_OK)
            {
                // One wrong row leaves every native of the class unbound: say so.
                LogError ("ERROR: The native methods of " + juce::String (classPath) + " could not be registered.");
                CheckException (env);
            }
            env->DeleteLocalRef (cls);
        }
    }
    pendingNatives.clear();
}

void JavaEngine::RegisterEngineNatives()
{
    const auto* rows = GetOmbrixNativeRows();
    const auto count = GetOmbrixNativeRowCount();
    for (size_t i = 0; i < count; ++i)
    {
        void* entry = nativeLibraryHandle != nullptr ? dlsym (nativeLibraryHandle, rows[i].symbol) : nullptr;
        AddNativeMethod (rows[i].javaName, rows[i].signature, entry);

        const bool lastOfClass = i + 1 == count || juce::String (rows[i + 1].classPath) != rows[i].classPath;
        if (lastOfClass)
            RegisterNativeMethods (rows[i].classPath);
    }
}

void JavaEngine::Log (const juce::String& line)
{
    // Written to the process log under the listeners' lock too, so that a
    // report's lines stay together there as well.
    const juce::ScopedLock hold (ListenerLock());
    juce::Logger::writeToLog (line);

    auto& listeners = LogListeners();
    for (int i = listeners.size(); --i >= 0;)
    {
        if (i >= listeners.size())
        {
            i = listeners.size();
            continue;
        }
        juce::String copy (line);
        listeners.getUnchecked (i)->JavaLogMessage (copy);
    }
}

void JavaEngine::LogReport (const juce::StringArray& lines)
{
    // The lock is re-entrant: each line takes it again.
    const juce::ScopedLock hold (ListenerLock());
    for (auto& line : lines)
        Log (line);
}

void JavaEngine::LogError (const juce::String& line)
{
    Log (line);
}

void JavaEngine::AddListener (JavaEngineListener* listener)
{
    if (listener == nullptr)
        return;
    const juce::ScopedLock hold (ListenerLock());
    LogListeners().addIfNotAlreadyThere (listener);
}

void JavaEngine::RemoveListener (JavaEngineListener* listener)
{
    const juce::ScopedLock hold (ListenerLock());
    LogListeners().removeAllInstancesOf (listener);
}

double JavaEngine::ParseStringToDouble (const juce::String& text)
{
    auto* env = GetJNIEnv();
    if (env != nullptr)
    {
        if (jclass cls = FindClass ("ombrix/core/Values"))
        {
            jmethodID method = env->GetStaticMethodID (cls, "ParseStringToDouble", "(Ljava/lang/String;)D");
            if (method != nullptr)
            {
                jstring javaText = StringToJavaString (env, text);
                const jdouble value = env->CallStaticDoubleMethod (cls, method, javaText);
                CheckException (env);
                env->DeleteLocalRef (javaText);
                env->DeleteLocalRef (cls);
                return value;
            }
            env->ExceptionClear();
            env->DeleteLocalRef (cls);
        }
    }
    return text.getDoubleValue();
}

void ReportMissingNativeBody (const char* symbol)
{
    JavaEngine::LogError ("ERROR: The native " + juce::String (symbol) + " is not available in this version.");
}

// ---- Bodies of the natives the engine serves

void Native_JavaModule_LogFromJava (JNIEnv* env, jobject, jstring text)
{
    if (text != nullptr)
        JavaEngine::Log (JavaStringToString (env, text));
}

void Native_JavaModule_LogErrorFromJava (JNIEnv* env, jobject, jstring text)
{
    if (text != nullptr)
        JavaEngine::LogError (JavaStringToString (env, text));
}

jint Native_JavaModule_ShowDropDownMenu (JNIEnv* env, jobject, jobjectArray items, jint selectedIndex, jobject control)
{
    return ShowJavaDropDownMenu (env, items, selectedIndex, control);
}

void Native_OmbrixKeyboard_SetKeyPressesToAutomaticallyGoTo_IOModule (JNIEnv*, jobject, jboolean)
{
    // Accepted and ignored: key presses always stay with the keyboard.
}

// Bodies for static natives of the same form, not registered at present.
void SystemLogNative (JNIEnv* env, jclass, jstring text)
{
    if (text != nullptr)
        JavaEngine::Log (JavaStringToString (env, text));
}

void SystemLogErrorNative (JNIEnv* env, jclass, jstring text)
{
    if (text != nullptr)
        JavaEngine::LogError (JavaStringToString (env, text));
}
