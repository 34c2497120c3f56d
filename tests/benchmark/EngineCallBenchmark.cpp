// Measures what one Java call costs through the engine's access layer
// (environment lookup, pending-exception clearing, exception check) against
// the bare JNI call of the same method followed by the exception check that
// JNI asks of code calling a method that may throw: the same work done by
// hand, and the headline's baseline. The bare call without the check is
// printed as a floor.
//
// The layer is measured on two threads: a thread that reaches Java only
// through the layer, where it knows when nothing can be pending (the
// headline), and the one that makes the bare calls, where it must clear
// whatever those may have left pending before each call. The threads take
// turns, never running at once, on one processor, so that neither gets a
// quieter one. Rounds are short and many: a machine whose speed drifts slows
// every path alike.

#include "engine_probe/JvmInspection.h"
#include "runtime/engine/OmbrixObjects.h"
#include "platform/ProcessAllocator.h"
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <sched.h>
#include <thread>
#include <vector>

namespace
{
    double Median (std::vector<double> values)
    {
        std::sort (values.begin(), values.end());
        return values[values.size() / 2];
    }

    void PinToProcessor (int processor)
    {
        if (processor < 0)
            return;
        cpu_set_t set;
        CPU_ZERO (&set);
        CPU_SET (processor, &set);
        pthread_setaffinity_np (pthread_self(), sizeof (set), &set);
    }

    // A thread that runs one job at a time for the main thread, which waits.
    class TurnThread
    {
    public:
        explicit TurnThread (int processor) : thread ([this, processor] { PinToProcessor (processor); Run(); }) {}
        ~TurnThread()
        {
            Post ({});
            thread.join();
        }

        double RunJob (std::function<double()> toRun)
        {
            Post (std::move (toRun));
            std::unique_lock<std::mutex> lock (mutex);
            changed.wait (lock, [this] { return ! job; });
            return result;
        }

    private:
        void Post (std::function<double()> toRun)
        {
            std::lock_guard<std::mutex> lock (mutex);
            job = toRun ? std::move (toRun) : std::function<double()> ([this] { stop = true; return 0.0; });
            changed.notify_all();
        }

        void Run()
        {
            std::unique_lock<std::mutex> lock (mutex);
            while (! stop)
            {
                changed.wait (lock, [this] { return bool (job); });
                lock.unlock();
                const double value = job();
                lock.lock();
                result = value;
                job = nullptr;
                changed.notify_all();
            }
        }

        std::mutex mutex;
        std::condition_variable changed;
        std::function<double()> job;
        double result = 0.0;
        bool stop = false;
        std::thread thread;
    };
}

//   engine_call_benchmark [calls per round] [rounds]
int main (int argc, char** argv)
{
    ProcessAllocator::MergeFreedBlocksAtOnce();
    const int calls = argc > 1 ? juce::jmax (1000, std::atoi (argv[1])) : 100000;
    const int rounds = argc > 2 ? juce::jmax (1, std::atoi (argv[2])) : 61;
    constexpr int warmUpCalls = 2000000;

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
    auto timeCalls = [&] (auto&& call, int count)
    {
        const auto start = Clock::now();
        for (int i = 0; i < count; ++i)
            call (i);
        return std::chrono::duration<double, std::nano> (Clock::now() - start).count() / count;
    };
    // The bare call as a floor, and the same call followed by the exception
    // check that JNI asks of code calling a method that may throw: the
    // like-for-like baseline of the layer.
    auto bareCall = [&] (int i) { env->CallVoidMethod (objects.javaObjects, method, (jint) 1, (jint) (i & 7)); };
    auto checkedCall = [&] (int i)
    {
        env->CallVoidMethod (objects.javaObjects, method, (jint) 1, (jint) (i & 7));
        if (env->ExceptionCheck())
            env->ExceptionClear();
    };
    auto layeredCall = [&] (int i) { engine->CallVoidMethod (objects.javaObjects, method, (jint) 1, (jint) (i & 7)); };
    // The JVM's own threads started unpinned, before this.
    const int processor = sched_getcpu();
    PinToProcessor (processor);
    TurnThread layerOnlyThread (processor);
    auto timeOnLayerOnlyThread = [&] (int count) { return layerOnlyThread.RunJob ([&] { return timeCalls (layeredCall, count); }); };

    // Every path runs before timing, so that the method is compiled and the
    // threads attached before any is measured.
    timeCalls (bareCall, warmUpCalls);
    timeCalls (checkedCall, warmUpCalls);
    timeCalls (layeredCall, warmUpCalls);
    timeOnLayerOnlyThread (warmUpCalls);

    // Each round starts with another path, so that none always runs on a
    // warmer or a colder machine; the medians are compared.
    constexpr int pathCount = 4;
    std::vector<double> times[pathCount];
    for (int round = 0; round < rounds; ++round)
    {
        for (int step = 0; step < pathCount; ++step)
        {
            const int path = (round + step) % pathCount;
            times[path].push_back (path == 0 ? timeCalls (bareCall, calls)
                                 : path == 1 ? timeCalls (checkedCall, calls)
                                 : path == 2 ? timeCalls (layeredCall, calls)
                                             : timeOnLayerOnlyThread (calls));
        }
        std::printf ("round %d: bare %.1f ns, bare with exception check %.1f ns, "
                     "access layer %.1f ns, access layer on its own thread %.1f ns\n",
                     round + 1, times[0].back(), times[1].back(), times[2].back(), times[3].back());
    }

    const double bare = Median (times[0]);
    const double checked = Median (times[1]);
    const double layeredShared = Median (times[2]);
    const double layeredOwn = Median (times[3]);
    std::printf ("calls per round: %d, rounds: %d, processor: %d\n", calls, rounds, processor);
    std::printf ("bare JNI call (floor):                              %.1f ns (median)\n", bare);
    std::printf ("bare JNI call with exception check (baseline):      %.1f ns (median)\n", checked);
    std::printf ("access-layer call, thread reaching Java only by it: %.1f ns (median)\n", layeredOwn);
    std::printf ("access-layer call, thread also calling JNI bare:    %.1f ns (median)\n", layeredShared);
    std::printf ("ratio on the thread also calling JNI bare, to the baseline: %.2f (not the headline)\n",
                 layeredShared / checked);
    std::printf ("ratios to the bare call without check: %.2f (own thread), %.2f (shared thread)\n",
                 layeredOwn / bare, layeredShared / bare);
    std::printf ("headline: access layer on a thread reaching Java only by it / bare call with exception check "
                 "= %.2f (goal <= 1.1)\n", layeredOwn / checked);

    env->DeleteLocalRef (cls);
    objects.Destroy();
    JavaEngine::DeleteInstance();
    juce::Logger::setCurrentLogger (nullptr);
    return 0;
}
