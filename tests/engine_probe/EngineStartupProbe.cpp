// Starts the Java engine once (or twice) in its own process and reports what
// happened, for the start-up tests that need a fresh process each.
//
//   engine_startup_probe [--recreate] [--background] [--profile] [--debug-port=N]
//                        [--debug-port-on-recreate=N] [--crash]
//
// Prints every log line as "LOG: ...", the JVM's options as "OPTION: ...",
// "RESULT initialized=B errorCode=N" for each engine and, while the debug
// agent setting is on, "DEBUG PORT OPEN=B" (whether anything accepts a
// connection on the debug port). --debug-port-on-recreate turns the debug
// agent setting on only between the two engines. --crash ends the process by
// a segmentation fault once the engine has started, as a module's native code
// gone wrong would.

#include "engine_probe/JvmInspection.h"
#include "runtime/engine/JavaEngineProcessFlags.h"
#include <csignal>
#include <cstdio>
#include <atomic>
#include <cstring>
#include <thread>

namespace
{
// Whether a library of that file name is mapped into the process.
bool IsMapped (const char* fileName)
{
    return juce::File ("/proc/self/maps").loadFileAsString().contains (juce::String ("/") + fileName + "\n");
}

void Report (JavaEngine& engine)
{
    std::printf ("RESULT initialized=%d errorCode=%d\n", engine.initialized ? 1 : 0, (int) engine.errorCode);
    if (auto* env = engine.GetJNIEnv())
        for (auto& option : JvmInspection::GetInputArguments (env))
            std::printf ("OPTION: %s\n", option.toRawUTF8());
    if (jvmDebugAgentEnabled)
    {
        juce::StreamingSocket connection;
        std::printf ("DEBUG PORT OPEN=%d\n", connection.connect ("127.0.0.1", jvmDebugPort, 2000) ? 1 : 0);
    }
    std::fflush (stdout);
}

// Calls the static Java log native, which reaches the program through the library.
void LogFromJava (JavaEngine& engine, const char* text)
{
    auto* env = engine.GetJNIEnv();
    if (env == nullptr)
        return;
    jclass cls = engine.FindClass ("ombrix/core/OmbrixSystem");
    jmethodID log = engine.GetStaticMethodID (cls, "Log", "(Ljava/lang/String;)V");
    jstring message = env->NewStringUTF (text);
    engine.CallStaticVoidMethod (cls, log, message);
    env->DeleteLocalRef (message);
    env->DeleteLocalRef (cls);
}

jstring JNICALL ProbeRecordingPath (JNIEnv* env, jclass)
{
    return env->NewStringUTF ("bound by the probe");
}

// Binds one of OmbrixSystem's natives to the probe, or reads it back: an
// engine that registers the natives again takes the binding back.
void BindRecordingPathToProbe (JavaEngine& engine)
{
    auto* env = engine.GetJNIEnv();
    jclass cls = engine.FindClass ("ombrix/core/OmbrixSystem");
    JNINativeMethod native { const_cast<char*> ("GetRecordingPath"), const_cast<char*> ("()Ljava/lang/String;"),
                             reinterpret_cast<void*> (&ProbeRecordingPath) };
    env->RegisterNatives (cls, &native, 1);
    env->DeleteLocalRef (cls);
}

void ReportRecordingPath (JavaEngine& engine)
{
    auto* env = engine.GetJNIEnv();
    if (env == nullptr)
        return;
    jclass cls = engine.FindClass ("ombrix/core/OmbrixSystem");
    auto text = static_cast<jstring> (env->CallStaticObjectMethod (cls, env->GetStaticMethodID (cls, "GetRecordingPath", "()Ljava/lang/String;")));
    std::printf ("RECORDING PATH=%s\n", JavaStringToString (env, text).toRawUTF8());
    std::fflush (stdout);
    env->DeleteLocalRef (text);
    env->DeleteLocalRef (cls);
}
}

int main (int argc, char** argv)
{
    bool recreate = false, background = false, crash = false;
    int portOnRecreate = 0;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--recreate") == 0)
            recreate = true;
        else if (std::strcmp (argv[i], "--background") == 0)
            background = true;
        else if (std::strcmp (argv[i], "--crash") == 0)
            crash = true;
        else if (std::strcmp (argv[i], "--profile") == 0)
            profileClientProcess = true;
        else if (std::strncmp (argv[i], "--debug-port-on-recreate=", 25) == 0)
        {
            recreate = true;
            portOnRecreate = std::atoi (argv[i] + 25);
        }
        else if (std::strncmp (argv[i], "--debug-port=", 13) == 0)
        {
            jvmDebugAgentEnabled = true;
            jvmDebugPort = std::atoi (argv[i] + 13);
        }
    }

    JvmInspection::CapturingLogger logger (true);
    juce::Logger::setCurrentLogger (&logger);

    if (background)
    {
        // The start runs on another thread; the caller takes it later.
        const auto caller = std::this_thread::get_id();
        std::atomic<bool> startedElsewhere { false };
        std::atomic<bool> jvmBeforeEngine { false };
        JavaEngine::StartInBackground ([&]
        {
            jvmBeforeEngine = JavaEngine::GetExistingInstance() == nullptr;
        },
        [&] (JavaEngine& started)
        {
            startedElsewhere = std::this_thread::get_id() != caller && started.initialized;
        });
        JavaEngine::WaitForBackgroundJvm();
        std::printf ("JVM CREATED FIRST=%d\n", jvmBeforeEngine ? 1 : 0);
        std::printf ("STARTING=%d EXISTING=%d\n", JavaEngine::IsStartingInBackground() ? 1 : 0,
                     JavaEngine::GetExistingInstance() != nullptr ? 1 : 0);
        JavaEngine::GetInstance();
        std::printf ("TAKEN: started elsewhere=%d starting=%d\n", startedElsewhere ? 1 : 0,
                     JavaEngine::IsStartingInBackground() ? 1 : 0);
    }

    auto* engine = JavaEngine::GetInstance();
    Report (*engine);
    if (crash && engine->initialized)
        std::raise (SIGSEGV);

    if (! engine->initialized)
    {
        // Without a JVM every operation answers empty; numbers still parse.
        std::printf ("LOADED: runtime=%d library=%d\n", IsMapped ("libjvm.so") ? 1 : 0, IsMapped ("libOmbrixCommon.so") ? 1 : 0);
        std::printf ("NO JVM: env=%d class=%d api=%d module=%d parse=%g\n",
                     engine->GetJNIEnv() != nullptr, engine->FindClass ("java/lang/Object") != nullptr,
                     (int) engine->GetApiVersion(),
                     engine->LoadModuleClass (nullptr, "a/B", 1, nullptr, false, nullptr) != nullptr,
                     engine->ParseStringToDouble ("1.5"));
        std::fflush (stdout);
    }

    if (recreate && engine->initialized)
    {
        LogFromJava (*engine, "Java log before re-creation");
        BindRecordingPathToProbe (*engine);
        JavaEngine::DeleteInstance();
        std::printf ("ENGINE DELETED\n");
        std::fflush (stdout);
        if (portOnRecreate != 0)
        {
            jvmDebugAgentEnabled = true;
            jvmDebugPort = portOnRecreate;
        }
        engine = JavaEngine::GetInstance();
        Report (*engine);
        LogFromJava (*engine, "Java log after re-creation");
        ReportRecordingPath (*engine);
    }

    JavaEngine::DeleteInstance();
    juce::Logger::setCurrentLogger (nullptr);
    return 0;
}
