// Measures what one Java call costs through the engine's access layer
// (environment lookup, pending-exception clearing, exception check) against
// a bare JNI call of the same method on the same thread.

#include "engine_probe/JvmInspection.h"
#include "runtime/engine/OmbrixObjects.h"
#include <chrono>
#include <cstdio>

int main (int argc, char** argv)
{
    const int calls = argc > 1 ? juce::jmax (1000, std::atoi (argv[1])) : 2000000;

    JvmInspection::CapturingLogger logger;
    juce::Logger::setCurrentLogger (&logger);
    auto* engine = JavaEngine::GetInstance();
    if (! engine->initialized)
    {
        std::printf ("The Java engine did not start (error code %d).\n", (int) engine->errorCode);
        return 1;
    }

    OmbrixObjects objects;
    engine->CreateJavaObjects (&objects);
    JNIEnv* env = engine->GetJNIEnv();
    jclass cls = engine->GetObjectClass (objects.javaObjects);
    jmethodID method = engine->GetMethodID (cls, "SetHighestBusChannel", "(II)V");
    if (objects.javaObjects == nullptr || method == nullptr)
    {
        std::printf ("The Java objects could not be created.\n");
        return 1;
    }

    using Clock = std::chrono::steady_clock;
    auto measure = [&] (auto&& call)
    {
        for (int i = 0; i < calls / 10; ++i)   // warm up the JIT
            call (i);
        const auto start = Clock::now();
        for (int i = 0; i < calls; ++i)
            call (i);
        return std::chrono::duration<double, std::nano> (Clock::now() - start).count() / calls;
    };

    const double bare = measure ([&] (int i) { env->CallVoidMethod (objects.javaObjects, method, (jint) 1, (jint) (i & 7)); });
    const double layered = measure ([&] (int i) { engine->CallVoidMethod (objects.javaObjects, method, (jint) 1, (jint) (i & 7)); });

    std::printf ("calls: %d\n", calls);
    std::printf ("bare JNI call:      %.1f ns\n", bare);
    std::printf ("access-layer call:  %.1f ns\n", layered);
    std::printf ("ratio:              %.2f\n", layered / bare);

    env->DeleteLocalRef (cls);
    objects.Destroy();
    JavaEngine::DeleteInstance();
    juce::Logger::setCurrentLogger (nullptr);
    return 0;
}
