/*
 * Lets a test look at the JVM from outside the engine: one half asks the running JVM for its
 * start-up options, the other keeps what the framework logs so it can be searched afterwards. The
 * option query goes from the runtime bean to its list and copies the strings out, all through the
 * caller's JNIEnv, so it must run on the thread that env belongs to. The logger is independent of
 * it: writers and readers meet at one lock, and readers get copies or plain answers, never a
 * reference into the shared list.
 */
#pragma once
#include "runtime/engine/JavaEngine.h"

// Test helpers that look into the running JVM through plain JNI.
namespace JvmInspection
{
// The options the JVM was started with, in order (RuntimeMXBean).
inline juce::StringArray GetInputArguments (JNIEnv* env)
{
    juce::StringArray result;
    if (env == nullptr)
        return result;
    jclass factory = env->FindClass ("java/lang/management/ManagementFactory");
    if (factory == nullptr)
    {
        // A failed FindClass leaves a Java exception pending, and most JNI calls are not allowed
        // until it is cleared.
        env->ExceptionClear();
        return result;
    }
    jmethodID getBean = env->GetStaticMethodID (factory, "getRuntimeMXBean", "()Ljava/lang/management/RuntimeMXBean;");
    jobject bean = env->CallStaticObjectMethod (factory, getBean);
    jclass beanClass = env->FindClass ("java/lang/management/RuntimeMXBean");
    jmethodID getArgs = env->GetMethodID (beanClass, "getInputArguments", "()Ljava/util/List;");
    jobject list = env->CallObjectMethod (bean, getArgs);
    jclass listClass = env->FindClass ("java/util/List");
    jmethodID size = env->GetMethodID (listClass, "size", "()I");
    jmethodID get = env->GetMethodID (listClass, "get", "(I)Ljava/lang/Object;");
    const jint count = env->CallIntMethod (list, size);
    for (jint i = 0; i < count; ++i)
    {
        auto text = static_cast<jstring> (env->CallObjectMethod (list, get, i));
        result.add (JavaStringToString (env, text));
        // Each get makes a new local reference; dropping it here keeps their number constant
        // however long the list is.
        env->DeleteLocalRef (text);
    }
    env->ExceptionClear();
    return result;
}

// Collects every line written to the framework logger, from any thread.
class CapturingLogger : public juce::Logger
{
public:
    // Receives nothing until passed to juce::Logger::setCurrentLogger, which does not take
    // ownership: unset it there before this object goes.
    explicit CapturingLogger (bool echo = false) : echoToStdout (echo) {}

    void logMessage (const juce::String& message) override
    {
        const juce::ScopedLock hold (lock);
        lines.add (message);
        // Echoed while the lock is held, so stdout shows the lines in the order they are stored.
        if (echoToStdout)
        {
            std::printf ("LOG: %s\n", message.toRawUTF8());
            std::fflush (stdout);
        }
    }

    juce::StringArray GetLines() const
    {
        const juce::ScopedLock hold (lock);
        return lines;
    }

    bool Contains (const juce::String& fragment) const
    {
        const juce::ScopedLock hold (lock);
        for (auto& line : lines)
            if (line.contains (fragment))
                return true;
        return false;
    }

    void Clear()
    {
        const juce::ScopedLock hold (lock);
        lines.clear();
    }

private:
    bool echoToStdout;
    juce::CriticalSection lock;
    juce::StringArray lines;
};
}
