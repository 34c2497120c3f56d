// Measures what one Java call costs through the engine's access layer
// (environment lookup, pending-exception clearing, exception check) against
// a bare JNI call of the same method on the same thread.

#include "engine_probe/JvmInspection.h"
#include "runtime/engine/OmbrixObjects.h"
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace
{
    double Median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values[values.size() / 2];
    }
}

//   engine_call_benchmark [calls per round] [rounds]
int main (int argc, char** argv)
{
    const int calls = argc > 1 ? juce::jmax (1000, std::atoi (argv[1])) : 2000000;
    const int rounds = argc > 2 ? juce::jmax (1, std::atoi (argv[2])) : 9;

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
    auto timeCalls = [&] (auto&& call)
    {
        const auto start = Clock::now();
        for (int i = 0; i < calls; ++i)
            call (i);
        return std::chrono::duration<double, std::nano> (Clock::now() - start).count() / calls;
    };
    // The bare call as the benchmark's baseline, and the same call followed by
    // the exception check that JNI asks of code calling a method that may
    // throw, for comparison.
    auto bareCall = [&] (int i) { env->CallVoidMethod (objects.javaObjects, method, (jint) 1, (jint) (i & 7)); };
    auto checkedCall = [&] (int i)
    {
        env->CallVoidMethod (objects.javaObjects, method, (jint) 1, (jint) (i & 7));
        if (env->ExceptionCheck())
            env->ExceptionClear();
    };
    auto layeredCall = [&] (int i) { engine->CallVoidMethod (objects.javaObjects, method, (jint) 1, (jint) (i & 7)); };

    // Every path runs once before timing, so that the method is compiled and
    // the thread attached before any is measured.
    timeCalls (bareCall);
    timeCalls (checkedCall);
    timeCalls (layeredCall);

    // Each round starts with another path, so that none always runs on a
    // warmer or a colder machine; the medians are compared.
    std::vector<double> times[3];
    for (int round = 0; round < rounds; ++round)
    {
        for (int step = 0; step < 3; ++step)
        {
            const int path = (round + step) % 3;
            times[path].push_back (path == 0 ? timeCalls (bareCall)
                                 : path == 1 ? timeCalls (checkedCall)
                                             : timeCalls (layeredCall));
        }
        std::printf ("round %d: bare %.1f ns, bare with exception check %.1f ns, access layer %.1f ns\n",
                     round + 1, times[0].back(), times[1].back(), times[2].back());
    }

    const double bare = Median (times[0]);
    const double checked = Median (times[1]);
    const double layered = Median (times[2]);
    std::printf ("calls per round: %d, rounds: %d\n", calls, rounds);
    std::printf ("bare JNI call:                       %.1f ns (median)\n", bare);
    std::printf ("bare JNI call with exception check:  %.1f ns (median)\n", checked);
    std::printf ("access-layer call:                   %.1f ns (median)\n", layered);
    std::printf ("ratio:                               %.2f\n", layered / bare);
    std::printf ("ratio to the checked bare call:      %.2f\n", layered / checked);

    env->DeleteLocalRef (cls);
    objects.Destroy();
    JavaEngine::DeleteInstance();
    juce::Logger::setCurrentLogger (nullptr);
    return 0;
}
