// The JNI access layer: every call from the program into Java goes through
// these members. Each gives the calling thread its environment (attaching it
// as a daemon on first use); the logging calls turn a Java exception into two
// log lines and clear it.

#include "runtime/engine/JavaEngine.h"
#include <cstdarg>
#include <vector>

namespace
{
constexpr jint environmentVersion = 0x00010008;

// What the layer knows of the calling thread: the environment the JVM gave it,
// kept so that a call does not ask the JVM again each time (an environment
// stays valid until its thread is detached, and threads are detached only
// through the engine, which forgets the thread's entry then), and whether an
// exception can be pending on it.
//
// The clearing before each logging call costs a transition into the JVM, as
// much again as the check after it. It can be left out only where nothing can
// be pending, and the layer can know that only on a thread whose every JNI
// step is its own: a thread the layer attached itself, whose environment it
// never handed out (a Java thread, or one attached elsewhere, may hold its
// environment in code the layer never sees), outside any Java code that one
// of its steps runs (that code may call a native, which gets the environment
// from the JVM), and whose last step was a logging call that found no
// exception (any other step may leave one pending).
struct ThreadEnvironment
{
    const JavaVM* javaVM = nullptr;
    JNIEnv* env = nullptr;
    bool onlyThroughLayer = false;
    bool nothingPending = false;
    int callDepth = 0;
};
thread_local ThreadEnvironment threadEnvironment;

JNIEnv* AttachThread (JavaVM* javaVM)
{
    auto& known = threadEnvironment;
    JNIEnv* env = nullptr;
    bool attachedHere = false;
    if (javaVM->GetEnv (reinterpret_cast<void**> (&env), environmentVersion) != JNI_OK)
    {
        env = nullptr;
        if (javaVM->AttachCurrentThreadAsDaemon (reinterpret_cast<void**> (&env), nullptr) != JNI_OK)
            return nullptr;
        attachedHere = true;
    }
    known.javaVM = javaVM;
    known.env = env;
    known.onlyThroughLayer = attachedHere;
    known.nothingPending = false;
    return env;
}

// The environment for the layer's own use: handing it to no caller, it keeps
// the thread's standing.
inline JNIEnv* LayerEnvironment (JavaVM* javaVM)
{
    if (javaVM == nullptr)
        return nullptr;
    const auto& known = threadEnvironment;
    if (known.javaVM == javaVM)
        return known.env;
    return AttachThread (javaVM);
}

// Any step but a logging call that found no exception may leave one pending.
// A step is counted like a call while it runs: it may run Java code (a
// constructor, a static initialiser, a class loader) that calls back into the
// program.
class LayerStep
{
public:
    explicit LayerStep (JavaVM* javaVM)
    {
        auto& known = threadEnvironment;
        known.nothingPending = false;
        ++known.callDepth;
        env = LayerEnvironment (javaVM);
    }
    ~LayerStep() { --threadEnvironment.callDepth; }

    JNIEnv* env = nullptr;

    JUCE_DECLARE_NON_COPYABLE (LayerStep)
};

// Before a logging call: what earlier JNI use left pending is discarded.
inline void BeginLoggingCall (JNIEnv* env)
{
    auto& known = threadEnvironment;
    if (! (known.onlyThroughLayer && known.nothingPending))
        env->ExceptionClear();
    known.nothingPending = false;
    ++known.callDepth;
}

// After it: true when the call raised an exception.
inline bool EndLoggingCall (JNIEnv* env)
{
    auto& known = threadEnvironment;
    --known.callDepth;
    if (env->ExceptionCheck())
        return true;
    known.nothingPending = known.callDepth == 0;
    return false;
}
}

JNIEnv* JavaEngine::GetJNIEnv()
{
    auto* env = LayerEnvironment (javaVM);
    // The caller may make JNI steps of its own on it from now on.
    threadEnvironment.onlyThroughLayer = false;
    return env;
}

JavaVM* JavaEngine::GetJavaVM() const noexcept
{
    // With the JVM the caller can take this thread's environment itself.
    threadEnvironment.onlyThroughLayer = false;
    return javaVM;
}

void JavaEngine::DetachCurrentThread()
{
    // A logging call under way on this thread stays counted.
    const int callDepth = threadEnvironment.callDepth;
    threadEnvironment = {};
    threadEnvironment.callDepth = callDepth;
    if (javaVM != nullptr)
        javaVM->DetachCurrentThread();
}

void JavaEngine::LogPendingException (JNIEnv* env, const char* line)
{
    if (env == nullptr || ! env->ExceptionCheck())
        return;

    // The throwable is taken and the exception cleared first: no Java method
    // may be called while an exception is pending.
    jthrowable throwable = env->ExceptionOccurred();
    env->ExceptionClear();
    juce::StringArray report;
    if (line != nullptr)
        report.add (line);
    report.add (GetExceptionText (throwable));
    env->DeleteLocalRef (throwable);
    LogReport (report);
}

void JavaEngine::CallVoidMethod (jobject object, jmethodID method, ...)
{
    auto* env = LayerEnvironment (javaVM);
    if (env == nullptr || object == nullptr || method == nullptr)
        return;
    BeginLoggingCall (env);
    va_list args;
    va_start (args, method);
    env->CallVoidMethodV (object, method, args);
    va_end (args);
    if (EndLoggingCall (env))
        LogPendingException (env, "Exception occurred calling void method.");
}

void JavaEngine::CallStaticVoidMethod (jclass cls, jmethodID method, ...)
{
    auto* env = LayerEnvironment (javaVM);
    if (env == nullptr || cls == nullptr || method == nullptr)
        return;
    BeginLoggingCall (env);
    va_list args;
    va_start (args, method);
    env->CallStaticVoidMethodV (cls, method, args);
    va_end (args);
    if (EndLoggingCall (env))
        LogPendingException (env, "Exception occurred calling static void method.");
}

jobject JavaEngine::CallObjectMethod (jobject object, jmethodID method, jobject argument)
{
    auto* env = LayerEnvironment (javaVM);
    if (env == nullptr || object == nullptr || method == nullptr)
        return nullptr;
    BeginLoggingCall (env);
    jobject result = env->CallObjectMethod (object, method, argument);
    if (EndLoggingCall (env))
    {
        LogPendingException (env, "Exception occurred calling object method.");
        if (result != nullptr)
            env->DeleteLocalRef (result);
        return nullptr;
    }
    return result;
}

bool JavaEngine::CallBooleanMethod (jobject object, jmethodID method, ...)
{
    auto* env = LayerEnvironment (javaVM);
    if (env == nullptr || object == nullptr || method == nullptr)
        return false;
    BeginLoggingCall (env);
    va_list args;
    va_start (args, method);
    const jboolean result = env->CallBooleanMethodV (object, method, args);
    va_end (args);
    if (EndLoggingCall (env))
    {
        LogPendingException (env, "Exception occurred calling boolean method.");
        return false;
    }
    return result == 1;
}

jclass JavaEngine::FindClass (const char* classPath)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    if (env == nullptr || classPath == nullptr)
        return nullptr;
    jclass cls = env->FindClass (classPath);
    if (cls == nullptr)
        env->ExceptionClear();
    return cls;
}

jclass JavaEngine::GetObjectClass (jobject object)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    return env != nullptr && object != nullptr ? env->GetObjectClass (object) : nullptr;
}

jmethodID JavaEngine::GetMethodID (jclass cls, const char* name, const char* signature)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    return env != nullptr && cls != nullptr ? env->GetMethodID (cls, name, signature) : nullptr;
}

jmethodID JavaEngine::GetStaticMethodID (jclass cls, const char* name, const char* signature)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    return env != nullptr && cls != nullptr ? env->GetStaticMethodID (cls, name, signature) : nullptr;
}

jobject JavaEngine::NewObject (jclass cls, jmethodID constructor, jlong argument, jobject objectArgument)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    return env != nullptr && cls != nullptr && constructor != nullptr
             ? env->NewObject (cls, constructor, argument, objectArgument) : nullptr;
}

jobject JavaEngine::NewObject (jclass cls, jmethodID constructor, jvalue argument)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    return env != nullptr && cls != nullptr && constructor != nullptr
             ? env->NewObjectA (cls, constructor, &argument) : nullptr;
}

jobject JavaEngine::NewGlobalObject (JNIEnv* env, jclass cls, jmethodID constructor, jvalue argument)
{
    jobject local = NewObject (cls, constructor, argument);
    CheckException (env);
    if (local == nullptr)
        return nullptr;
    jobject global = env->NewGlobalRef (local);
    env->DeleteLocalRef (local);
    return global;
}

jobject JavaEngine::NewGlobalRef (jobject object)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    return env != nullptr && object != nullptr ? env->NewGlobalRef (object) : nullptr;
}

void JavaEngine::DeleteGlobalRef (jobject object)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    if (env != nullptr && object != nullptr)
        env->DeleteGlobalRef (object);
}

void JavaEngine::DeleteLocalRef (jobject object)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    if (env != nullptr && object != nullptr)
        env->DeleteLocalRef (object);
}

jstring JavaEngine::NewStringUTF (const char* utf8)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    return env != nullptr && utf8 != nullptr ? StringToJavaString (env, juce::String::fromUTF8 (utf8)) : nullptr;
}

const char* JavaEngine::GetStringUTFChars (jstring text)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    return env != nullptr && text != nullptr ? env->GetStringUTFChars (text, nullptr) : nullptr;
}

void JavaEngine::ReleaseStringUTFChars (jstring text, const char* chars)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    if (env != nullptr && text != nullptr && chars != nullptr)
        env->ReleaseStringUTFChars (text, chars);
}

jobject JavaEngine::GetObjectField (jobject object, jfieldID field)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    return env != nullptr && object != nullptr && field != nullptr ? env->GetObjectField (object, field) : nullptr;
}

jobject JavaEngine::GetStaticObjectField (jclass cls, jfieldID field)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    return env != nullptr && cls != nullptr && field != nullptr ? env->GetStaticObjectField (cls, field) : nullptr;
}

jobjectArray JavaEngine::NewObjectArray (jsize length, jclass elementClass, jobject initialElement)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    return env != nullptr && elementClass != nullptr ? env->NewObjectArray (length, elementClass, initialElement) : nullptr;
}

void JavaEngine::SetObjectArrayElement (jobjectArray array, jsize index, jobject value)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    if (env != nullptr && array != nullptr)
        env->SetObjectArrayElement (array, index, value);
}

jintArray JavaEngine::NewIntArray (jsize length)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    return env != nullptr ? env->NewIntArray (length) : nullptr;
}

jbyte* JavaEngine::GetByteArrayElements (jbyteArray array)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    return env != nullptr && array != nullptr ? env->GetByteArrayElements (array, nullptr) : nullptr;
}

void JavaEngine::ReleaseByteArrayElements (jbyteArray array, jbyte* elements, jint mode)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    if (env != nullptr && array != nullptr && elements != nullptr)
        env->ReleaseByteArrayElements (array, elements, mode);
}

jobject JavaEngine::NewDirectByteBuffer (void* address, jlong capacity)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    return env != nullptr ? env->NewDirectByteBuffer (address, capacity) : nullptr;
}

jthrowable JavaEngine::ExceptionOccurred()
{
    LayerStep step (javaVM);
    auto* env = step.env;
    return env != nullptr ? env->ExceptionOccurred() : nullptr;
}

void JavaEngine::ExceptionClear()
{
    LayerStep step (javaVM);
    if (auto* env = step.env)
        env->ExceptionClear();
}

bool JavaEngine::ExceptionCheck()
{
    LayerStep step (javaVM);
    auto* env = step.env;
    return env != nullptr && env->ExceptionCheck();
}

jclass JavaEngine::DefineClass (const char* classPath, jobject loader, const jbyte* bytes, jsize length)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    if (env == nullptr || bytes == nullptr || length <= 0)
        return nullptr;
    jclass cls = env->DefineClass (classPath, loader, bytes, length);
    CheckException (env);
    return cls;
}

void JavaEngine::CheckException (JNIEnv* env)
{
    LogPendingException (env, nullptr);
}

void JavaEngine::CheckException()
{
    LayerStep step (javaVM);
    LogPendingException (step.env, nullptr);
}

juce::String JavaEngine::GetExceptionText (jthrowable throwable)
{
    LayerStep step (javaVM);
    auto* env = step.env;
    if (env == nullptr || throwable == nullptr)
        return {};

    jclass throwableClass = env->FindClass ("java/lang/Throwable");
    jclass frameClass = env->FindClass ("java/lang/StackTraceElement");
    if (throwableClass == nullptr || frameClass == nullptr)
    {
        env->ExceptionClear();
        env->DeleteLocalRef (throwableClass);
        env->DeleteLocalRef (frameClass);
        return {};
    }
    jmethodID getCause = env->GetMethodID (throwableClass, "getCause", "()Ljava/lang/Throwable;");
    jmethodID getStackTrace = env->GetMethodID (throwableClass, "getStackTrace", "()[Ljava/lang/StackTraceElement;");
    jmethodID throwableToString = env->GetMethodID (throwableClass, "toString", "()Ljava/lang/String;");
    jmethodID frameToString = env->GetMethodID (frameClass, "toString", "()Ljava/lang/String;");
    env->ExceptionClear();

    // Each Java call here could throw in turn: such an exception is cleared
    // and treated as an empty answer.
    auto takeString = [env] (jobject text) -> juce::String
    {
        if (env->ExceptionCheck())
            env->ExceptionClear();
        auto result = JavaStringToString (env, static_cast<jstring> (text));
        env->DeleteLocalRef (text);
        return result;
    };

    juce::String text;
    jthrowable current = static_cast<jthrowable> (env->NewLocalRef (throwable));
    int depth = 0;
    while (current != nullptr && getStackTrace != nullptr && ++depth < 100)
    {
        auto frames = static_cast<jobjectArray> (env->CallObjectMethod (current, getStackTrace));
        if (env->ExceptionCheck())
        {
            env->ExceptionClear();
            frames = nullptr;
        }
        if (frames == nullptr)
        {
            env->DeleteLocalRef (current);
            break;
        }

        auto own = takeString (throwableToString != nullptr ? env->CallObjectMethod (current, throwableToString) : nullptr);
        text = text.isEmpty() ? own : text + "\nCaused by: " + own;

        const jsize count = env->GetArrayLength (frames);
        for (jsize i = 0; i < count; ++i)
        {
            jobject frame = env->GetObjectArrayElement (frames, i);
            text += "\n    " + takeString (frame != nullptr && frameToString != nullptr ? env->CallObjectMethod (frame, frameToString) : nullptr);
            env->DeleteLocalRef (frame);
        }
        env->DeleteLocalRef (frames);

        auto cause = static_cast<jthrowable> (getCause != nullptr ? env->CallObjectMethod (current, getCause) : nullptr);
        if (env->ExceptionCheck())
        {
            env->ExceptionClear();
            cause = nullptr;
        }
        env->DeleteLocalRef (current);
        current = cause;
    }
    // A chain cut short leaves its next throwable here; a local reference
    // kept on an attached thread would keep it, and the module class its
    // stack names, alive for good.
    if (current != nullptr)
        env->DeleteLocalRef (current);

    env->DeleteLocalRef (throwableClass);
    env->DeleteLocalRef (frameClass);
    return text;
}

namespace
{
// Short texts (names, labels, values) are converted without the heap.
constexpr size_t stackUnits = 256;
}

juce::String JavaStringToString (JNIEnv* env, jstring text)
{
    if (env == nullptr || text == nullptr)
        return {};
    const jsize length = env->GetStringLength (text);
    if (length <= 0)
        return {};
    jchar onStack[stackUnits];
    std::vector<jchar> onHeap;
    jchar* units = onStack;
    if ((size_t) length >= stackUnits)
    {
        onHeap.resize ((size_t) length + 1);
        units = onHeap.data();
    }
    env->GetStringRegion (text, 0, length, units);
    if (env->ExceptionCheck())
    {
        env->ExceptionClear();
        return {};
    }
    units[length] = 0;
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (units)));
}

jstring StringToJavaString (JNIEnv* env, const juce::String& text)
{
    if (env == nullptr)
        return nullptr;
    jchar onStack[stackUnits];
    std::vector<jchar> onHeap;
    jchar* units = onStack;
    // At most two units per character.
    const auto most = (size_t) text.length() * 2;
    if (most > stackUnits)
    {
        onHeap.resize (most);
        units = onHeap.data();
    }
    jsize count = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = (juce::uint32) p.getAndAdvance();
        if (c >= 0x10000 && c <= 0x10ffff)
        {
            units[count++] = (jchar) (0xd800 + ((c - 0x10000) >> 10));
            units[count++] = (jchar) (0xdc00 + ((c - 0x10000) & 0x3ff));
        }
        else
        {
            units[count++] = (jchar) c;
        }
    }
    return env->NewString (units, count);
}

uint32_t JavaColorToArgb (JNIEnv* env, jobject colour)
{
    if (env == nullptr || colour == nullptr)
        return 0;
    jclass cls = env->GetObjectClass (colour);
    if (cls == nullptr)
        return 0;

    auto component = [env, cls, colour] (const char* name) -> uint32_t
    {
        jmethodID method = env->GetMethodID (cls, name, "()I");
        jint value = 0;
        if (method != nullptr)
            value = env->CallIntMethod (colour, method);
        if (auto* engine = JavaEngine::GetExistingInstance())
            engine->CheckException (env);
        else
            env->ExceptionClear();
        return static_cast<uint32_t> (value) & 0xffu;
    };

    const uint32_t red = component ("getRed");
    const uint32_t green = component ("getGreen");
    const uint32_t blue = component ("getBlue");
    const uint32_t alpha = component ("getAlpha");
    env->DeleteLocalRef (cls);
    return alpha << 24 | red << 16 | green << 8 | blue;
}
