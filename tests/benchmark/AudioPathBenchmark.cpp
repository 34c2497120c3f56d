// The main audio path as a sound card drives it: 128-frame blocks at 48 kHz,
// one block per block period on a thread of its own, while the main thread
// runs the message loop (the rack's update timer applies what the callback
// hands over). The rack holds the built-in test-signal module in a JVM and a
// small Java module patched between its test signal and "Left Output To
// Host" that sets a meter and blinks an LED from its processing every block;
// a sample sound plays beside them. The path plays through the program's
// own source player; the bare callback through the framework's.
//
// Per block it measures the time inside the callback, and reports the mean,
// the 99th percentile and the worst block as fractions of the block period,
// beside a bare callback that only clears the block, run at the same pace in
// the same run. Every heap allocation made on the callback thread while it
// is inside the callback is counted (malloc, calloc, realloc and the aligned
// forms, and operator new, in this program and in every library it loads,
// the JVM included), and so is every mutex it locks. Each is told by its
// stack as made by our code (directly, through a library, or through a JNI
// function our code called) or by the JVM on its own while it ran the
// module's Java code, which is the JVM's warm-up of new code (compile
// requests, call sites resolved, frames deoptimised); a stack that cannot be
// told counts as ours. The second half of the blocks is reported on its own.
//
// With --sites it lists the callers that allocate and lock on the callback
// thread, and the whole stacks of the first of them in the measured blocks.
//
// Headline: allocations and locks per block made by our code (goal 0 and 0)
// with the JVM's own beside them, and the worst block against the period
// (goal <= 50 %), less the time the benchmark spent reading stacks in it;
// beside it the worst block with that time, the callback thread's CPU time
// in its worst block (what the machine took from the thread is not in it)
// and the share of time the machine's host took from it during the run.

#include "designer/module/CTestSignalsModule.h"
#include "host/audio/CMainAudioPath.h"
#include "host/audio/LockFreeSourcePlayer.h"
#include "host/audio/OmbSoundManager.h"
#include "host/audio/OmbrixSound.h"
#include "runtime/controls/panel/OmbrixLED.h"
#include "runtime/controls/panel/OmbrixVUMeter.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/engine/OmbrixObjects.h"
#include "support/audio/OfflineAudioDevice.h"
#include "support/engine/EngineTestSupport.h"
#include "platform/ProcessAllocator.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <execinfo.h>
#include <malloc.h>
#include <new>
#include <pthread.h>
#include <sched.h>
#include <time.h>
#include <tuple>
#include <thread>
#include <unistd.h>
#include <vector>

// The replaced operators pair malloc with free themselves; the compiler sees
// only the free after a new expression.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

// ---- Counting what the callback thread allocates and locks

namespace
{
thread_local bool insideCallback = false;
std::atomic<long> callbackAllocations { 0 };
std::atomic<long> callbackNews { 0 };
std::atomic<long> callbackLocks { 0 };

// Who made an allocation or took a lock on the callback thread, told by the
// stack above the allocator or the lock: our code (directly, through the C
// and C++ libraries, or through a JNI function it called), or the JVM on its
// own while it ran the module's Java code. The latter is what a JVM does
// while Java code is new: it asks its compiler to compile a method whose
// counter overflowed, resolves the call sites of new code and deoptimises
// frames whose assumptions changed; none of our calls asked for it. A stack
// that cannot be told (the unwinder stopped in a library, or it ran too
// deep) counts as ours, so that nothing of ours is ever hidden.
enum TMaker { madeByOurCode, madeByTheJvm, numMakers };
std::atomic<long> allocationsBy[numMakers], locksBy[numMakers];
const void* programBase = nullptr;   // the executable: the program's code and ours
const void* jvmBase = nullptr;       // libjvm.so

// Where the callback thread allocates and locks (the callers' addresses),
// kept when the program is started with --sites.
bool keepSites = false;
constexpr int maxSites = 32;
struct SiteList
{
    std::atomic<void*> callers[maxSites];
    std::atomic<long> counts[maxSites];

    void Note (void* caller) noexcept
    {
        for (int i = 0; i < maxSites; ++i)
        {
            void* expected = nullptr;
            if (callers[i].load() == caller || callers[i].compare_exchange_strong (expected, caller) || expected == caller)
            {
                ++counts[i];
                return;
            }
        }
    }
};
SiteList lockSites, allocationSites;

// The unwinder may allocate itself; what it allocates is not counted again.
thread_local bool unwinding = false;

// The time the callback thread spent in WhoMadeIt and in keeping stacks,
// the benchmark's own work inside the callback, in nanoseconds.
thread_local long long stackReadingNanoseconds = 0;

long long ThreadNanoseconds (clockid_t clock) noexcept
{
    timespec now {};
    clock_gettime (clock, &now);
    return (long long) now.tv_sec * 1000000000LL + now.tv_nsec;
}

// Adds the time from its making to its end to the stack reading time.
struct StackReadingTime
{
    const long long start = ThreadNanoseconds (CLOCK_MONOTONIC);
    ~StackReadingTime() { stackReadingNanoseconds += ThreadNanoseconds (CLOCK_MONOTONIC) - start; }
};

// Stacks are kept only while the measured blocks of the run that wants them
// render, not in the warm-up.
bool stacksWanted = false;
std::atomic<bool> keepingStacks { false };

// The whole stacks of the first allocations and locks on the callback
// thread, kept with --sites: a caller inside a library says little about
// what in our calls made it allocate or lock.
struct StackList
{
    static constexpr int maxStacks = 24;
    static constexpr int depth = 24;
    void* frames[maxStacks][depth];
    int depths[maxStacks];
    std::atomic<int> count { 0 };

    void Keep() noexcept
    {
        if (! keepingStacks.load (std::memory_order_relaxed) || unwinding)
            return;
        const int slot = count.fetch_add (1);
        if (slot >= maxStacks)
            return;
        const StackReadingTime timed;
        unwinding = true;
        depths[slot] = backtrace (frames[slot], depth);
        unwinding = false;
    }
};
StackList allocationStacks, lockStacks;

// Walks the stack from the caller of the allocator or lock upwards. The first
// frame in the executable decides for our code; a frame of code the JVM made
// (the interpreter's or the compiler's, in no library) reached before it, past
// frames of the JVM, decides for the JVM running Java code. Frames of other
// libraries (the C library, our native library) are passed over.
TMaker WhoMadeIt (void* caller) noexcept
{
    if (programBase == nullptr || jvmBase == nullptr)
        return madeByOurCode;
    const StackReadingTime timed;
    unwinding = true;
    constexpr int depth = 64;
    void* frames[depth];
    const int count = backtrace (frames, depth);
    int first = 0;
    while (first < count && frames[first] != caller)
        ++first;
    TMaker maker = madeByOurCode;
    bool insideJvm = false;
    for (int i = first; i < count; ++i)
    {
        Dl_info info {};
        const bool inLibrary = dladdr (frames[i], &info) != 0 && info.dli_fbase != nullptr;
        if (! inLibrary)
        {
            if (insideJvm)
                maker = madeByTheJvm;
            break;
        }
        if (info.dli_fbase == programBase)
            break;
        if (info.dli_fbase == jvmBase)
            insideJvm = true;
    }
    unwinding = false;
    return maker;
}

inline void CountAllocation (void* caller) noexcept
{
    if (insideCallback && ! unwinding)
    {
        callbackAllocations.fetch_add (1, std::memory_order_relaxed);
        allocationsBy[WhoMadeIt (caller)].fetch_add (1, std::memory_order_relaxed);
        if (keepSites)
        {
            allocationSites.Note (caller);
            allocationStacks.Keep();
        }
    }
}

// Prints a frame as its library, offset and exported name, which a
// debugger with the library's symbols turns into a function and line.
void PrintFrame (void* address)
{
    Dl_info info {};
    const bool found = dladdr (address, &info) != 0;
    const auto offset = found ? (const char*) address - (const char*) info.dli_fbase : 0;
    std::printf ("    %s+0x%lx (%s)\n", found && info.dli_fname != nullptr ? info.dli_fname : "?", (long) offset,
                 found && info.dli_sname != nullptr ? info.dli_sname : "?");
}
} // namespace

// The C library's own allocator, under the replaced entry points: every
// library of the process, the JVM's included, reaches these.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);

void* malloc (size_t size)
{
    CountAllocation (__builtin_return_address (0));
    return __libc_malloc (size);
}

void* calloc (size_t count, size_t size)
{
    CountAllocation (__builtin_return_address (0));
    return __libc_calloc (count, size);
}

void* realloc (void* p, size_t size)
{
    CountAllocation (__builtin_return_address (0));
    return __libc_realloc (p, size);
}

void free (void* p)
{
    __libc_free (p);
}

void* memalign (size_t alignment, size_t size)
{
    CountAllocation (__builtin_return_address (0));
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size)
{
    CountAllocation (__builtin_return_address (0));
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** out, size_t alignment, size_t size)
{
    CountAllocation (__builtin_return_address (0));
    void* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *out = p;
    return 0;
}

void* valloc (size_t size)
{
    CountAllocation (__builtin_return_address (0));
    return __libc_memalign ((size_t) sysconf (_SC_PAGESIZE), size);
}

// Mutexes locked on the callback thread (the framework's critical sections,
// std::mutex and the JVM's own locks all come here).
int pthread_mutex_lock (pthread_mutex_t* mutex)
{
    using LockFunction = int (*) (pthread_mutex_t*);
    static LockFunction next = reinterpret_cast<LockFunction> (dlsym (RTLD_NEXT, "pthread_mutex_lock"));
    if (insideCallback && ! unwinding)
    {
        callbackLocks.fetch_add (1, std::memory_order_relaxed);
        locksBy[WhoMadeIt (__builtin_return_address (0))].fetch_add (1, std::memory_order_relaxed);
        if (keepSites)
        {
            lockSites.Note (__builtin_return_address (0));
            lockStacks.Keep();
        }
    }
    return next (mutex);
}
}

void* operator new (std::size_t size)
{
    // Counted here with the caller of the new expression, which tells who
    // made it; the C library's allocator underneath is not counted again.
    if (insideCallback)
        callbackNews.fetch_add (1, std::memory_order_relaxed);
    CountAllocation (__builtin_return_address (0));
    if (void* p = __libc_malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (std::size_t size) { return operator new (size); }
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 128;

struct BlockFigures
{
    double mean = 0.0, p99 = 0.0, worst = 0.0;   // seconds
    long blocks = 0, allocations = 0, news = 0, locks = 0, late = 0;
    // Of these, made by our code (see WhoMadeIt); the rest the JVM made on
    // its own while it ran the module's Java code.
    long ourAllocations = 0, ourLocks = 0;
    // In the second half of the measured blocks, when the Java code has had
    // time to be compiled: what allocates or locks only while the JIT warms
    // up is gone by then.
    long laterAllocations = 0, laterLocks = 0, laterOurAllocations = 0, laterOurLocks = 0;
    double laterWorst = 0.0;   // seconds
    // Without the benchmark's stack reading; the CPU time the thread got.
    double ownWorst = 0.0, ownP99 = 0.0, cpuWorst = 0.0, cpuP99 = 0.0;   // seconds
    // The share of the machine's time its hypervisor gave to others while
    // the blocks ran (the "steal" of /proc/stat), -1 when unknown.
    double stolen = -1.0;
};

// The machine's total and stolen time so far, from the first line of
// /proc/stat, in its ticks.
std::pair<double, double> MachineTimes()
{
    std::FILE* stat = std::fopen ("/proc/stat", "r");
    if (stat == nullptr)
        return { 0.0, 0.0 };
    double fields[8] {};
    const int read = std::fscanf (stat, "cpu %lf %lf %lf %lf %lf %lf %lf %lf", &fields[0], &fields[1], &fields[2], &fields[3],
                                  &fields[4], &fields[5], &fields[6], &fields[7]);
    std::fclose (stat);
    if (read != 8)
        return { 0.0, 0.0 };
    double total = 0.0;
    for (double field : fields)
        total += field;
    return { total, fields[7] };
}

// The worst and the 99th percentile of a list of block times.
std::pair<double, double> WorstAndP99 (std::vector<float> times)
{
    if (times.empty())
        return { 0.0, 0.0 };
    std::sort (times.begin(), times.end());
    return { times.back(), times[std::min (times.size() - 1, (size_t) std::ceil (0.99 * (double) times.size()) - 1)] };
}

// Times each block of the callback it wraps and marks the callback thread
// while it is inside, so that what it allocates and locks is counted.
struct MeasuringCallback : juce::AudioIODeviceCallback
{
    explicit MeasuringCallback (juce::AudioIODeviceCallback& wrapped, int capacity) : inner (wrapped)
    {
        seconds.resize ((size_t) capacity);
        ownSeconds.resize ((size_t) capacity);
        cpuSeconds.resize ((size_t) capacity);
        allocations.resize ((size_t) capacity);
        locks.resize ((size_t) capacity);
        ourAllocations.resize ((size_t) capacity);
        ourLocks.resize ((size_t) capacity);
    }
    void audioDeviceIOCallbackWithContext (const float* const* in, int numIn, float* const* out, int numOut, int n,
                                           const juce::AudioIODeviceCallbackContext& context) override
    {
        const long allocationsBefore = callbackAllocations.load (std::memory_order_relaxed);
        const long locksBefore = callbackLocks.load (std::memory_order_relaxed);
        const long ourAllocationsBefore = allocationsBy[madeByOurCode].load (std::memory_order_relaxed);
        const long ourLocksBefore = locksBy[madeByOurCode].load (std::memory_order_relaxed);
        const long long readingBefore = stackReadingNanoseconds;
        const long long cpuBefore = ThreadNanoseconds (CLOCK_THREAD_CPUTIME_ID);
        insideCallback = true;
        const auto start = std::chrono::steady_clock::now();
        inner.audioDeviceIOCallbackWithContext (in, numIn, out, numOut, n, context);
        const auto end = std::chrono::steady_clock::now();
        insideCallback = false;
        const long long cpuAfter = ThreadNanoseconds (CLOCK_THREAD_CPUTIME_ID);
        if (measuring && count < seconds.size())
        {
            const double reading = (double) (stackReadingNanoseconds - readingBefore) * 1e-9;
            ownSeconds[count] = (float) std::max (0.0, std::chrono::duration<double> (end - start).count() - reading);
            cpuSeconds[count] = (float) std::max (0.0, (double) (cpuAfter - cpuBefore) * 1e-9 - reading);
            allocations[count] = (int) (callbackAllocations.load (std::memory_order_relaxed) - allocationsBefore);
            locks[count] = (int) (callbackLocks.load (std::memory_order_relaxed) - locksBefore);
            ourAllocations[count] = (int) (allocationsBy[madeByOurCode].load (std::memory_order_relaxed) - ourAllocationsBefore);
            ourLocks[count] = (int) (locksBy[madeByOurCode].load (std::memory_order_relaxed) - ourLocksBefore);
            seconds[count++] = std::chrono::duration<float> (end - start).count();
        }
    }
    void audioDeviceAboutToStart (juce::AudioIODevice* device) override { inner.audioDeviceAboutToStart (device); }
    void audioDeviceStopped() override { inner.audioDeviceStopped(); }

    juce::AudioIODeviceCallback& inner;
    std::vector<float> seconds;
    // The same blocks without the benchmark's own stack reading, and the CPU
    // time the callback thread got in them (without the reading): the time
    // a block's thread was not running, the machine's, is in the first only.
    std::vector<float> ownSeconds, cpuSeconds;
    std::vector<int> allocations, locks, ourAllocations, ourLocks;
    size_t count = 0;
    bool measuring = false;
};

struct BareSource : juce::AudioSource
{
    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override
    {
        info.clearActiveBufferRegion();
        // Busy for the given time, touching nothing: what the machine does
        // to a thread that works as long as the engine's mean block.
        if (busySeconds > 0.0)
        {
            const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double> (busySeconds);
            while (std::chrono::steady_clock::now() < until)
            {
            }
        }
    }
    double busySeconds = 0.0;
};

bool realTimePriority = false;

// Renders `blocks` blocks through the player (a device callback playing its
// source) at the device's pace on a thread of its own (after a warm-up of
// 200 blocks) while this thread runs the message loop.
BlockFigures RenderAtDevicePace (juce::AudioIODeviceCallback& player, int blocks)
{
    juce::AudioDeviceManager manager;
    trellane_test::OpenOfflineDevice (manager, sampleRate, blockSize);
    MeasuringCallback measuring (player, blocks);
    manager.addAudioCallback (&measuring);
    auto* device = trellane_test::GetOfflineDevice (manager);

    BlockFigures figures;
    std::atomic<bool> done { false };
    std::thread audioThread ([&]
    {
        sched_param priority {};
        priority.sched_priority = 20;
        realTimePriority = pthread_setschedparam (pthread_self(), SCHED_FIFO, &priority) == 0;

        const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration> (
            std::chrono::duration<double> (blockSize / sampleRate));
        auto next = std::chrono::steady_clock::now();
        auto run = [&] (int count)
        {
            for (int i = 0; i < count; ++i)
            {
                std::this_thread::sleep_until (next);
                device->RenderBlocks (1);
                next += period;
                const auto now = std::chrono::steady_clock::now();
                if (now > next)
                {
                    // A sound card would have dropped out; start afresh.
                    if (measuring.measuring)
                        ++figures.late;
                    next = now;
                }
            }
        };
        run (200);
        callbackAllocations = 0;
        callbackNews = 0;
        callbackLocks = 0;
        for (auto* counts : { allocationsBy, locksBy })
            for (int maker = 0; maker < numMakers; ++maker)
                counts[maker] = 0;
        const auto machineBefore = MachineTimes();
        measuring.measuring = true;
        keepingStacks = stacksWanted;
        run (blocks);
        keepingStacks = false;
        measuring.measuring = false;
        const auto machineAfter = MachineTimes();
        if (machineAfter.first > machineBefore.first)
            figures.stolen = (machineAfter.second - machineBefore.second) / (machineAfter.first - machineBefore.first);
        figures.allocations = callbackAllocations.load();
        figures.news = callbackNews.load();
        figures.locks = callbackLocks.load();
        figures.ourAllocations = allocationsBy[madeByOurCode].load();
        figures.ourLocks = locksBy[madeByOurCode].load();
        done = true;
    });
    while (! done.load())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    audioThread.join();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (60);
    manager.removeAudioCallback (&measuring);

    std::vector<float> sorted (measuring.seconds.begin(), measuring.seconds.begin() + (long) measuring.count);
    std::tie (figures.ownWorst, figures.ownP99) = WorstAndP99 ({ measuring.ownSeconds.begin(), measuring.ownSeconds.begin() + (long) measuring.count });
    std::tie (figures.cpuWorst, figures.cpuP99) = WorstAndP99 ({ measuring.cpuSeconds.begin(), measuring.cpuSeconds.begin() + (long) measuring.count });
    figures.blocks = (long) sorted.size();
    for (size_t i = measuring.count / 2; i < measuring.count; ++i)
    {
        figures.laterAllocations += measuring.allocations[i];
        figures.laterLocks += measuring.locks[i];
        figures.laterOurAllocations += measuring.ourAllocations[i];
        figures.laterOurLocks += measuring.ourLocks[i];
        figures.laterWorst = std::max (figures.laterWorst, (double) measuring.seconds[i]);
    }
    if (! sorted.empty())
    {
        std::sort (sorted.begin(), sorted.end());
        double sum = 0.0;
        for (float s : sorted)
            sum += s;
        figures.mean = sum / (double) sorted.size();
        figures.p99 = sorted[std::min (sorted.size() - 1, (size_t) std::ceil (0.99 * (double) sorted.size()) - 1)];
        figures.worst = sorted.back();
    }
    return figures;
}

double PerBlock (long count, long blocks)
{
    return blocks > 0 ? (double) count / (double) blocks : 0.0;
}

void Print (const char* label, const BlockFigures& f)
{
    const double period = blockSize / sampleRate;
    std::printf ("  %-34s mean %6.2f us = %6.3f %%, 99th percentile %7.2f us = %6.3f %%, worst %8.2f us = %7.3f %% "
                 "of the period; late blocks %ld\n"
                 "  %-34s allocations on the callback thread %ld over %ld blocks = %.3f per block "
                 "(operator new %ld): by our code %ld, by the JVM running Java code %ld\n"
                 "  %-34s mutexes locked %ld = %.3f per block: by our code %ld, by the JVM running Java code %ld\n"
                 "  %-34s in the second half of the blocks: allocations %ld (by our code %ld), "
                 "mutexes locked %ld (by our code %ld), worst block %.3f %%\n"
                 "  %-34s without the benchmark's own stack reading: 99th percentile %.3f %%, worst %.3f %%; "
                 "the thread's CPU time in a block: 99th percentile %.3f %%, worst %.3f %%; "
                 "machine time stolen by its host during the run %.1f %%\n",
                 label, f.mean * 1e6, 100.0 * f.mean / period, f.p99 * 1e6, 100.0 * f.p99 / period,
                 f.worst * 1e6, 100.0 * f.worst / period, f.late,
                 "", f.allocations, f.blocks, PerBlock (f.allocations, f.blocks), f.news, f.ourAllocations,
                 f.allocations - f.ourAllocations,
                 "", f.locks, PerBlock (f.locks, f.blocks), f.ourLocks, f.locks - f.ourLocks,
                 "", f.laterAllocations, f.laterOurAllocations, f.laterLocks, f.laterOurLocks, 100.0 * f.laterWorst / period,
                 "", 100.0 * f.ownP99 / period, 100.0 * f.ownWorst / period, 100.0 * f.cpuP99 / period,
                 100.0 * f.cpuWorst / period, 100.0 * f.stolen);
}
} // namespace

// The real engine: the test-signal module and the Java pass-through module
// in one rack, patched with Java cables as the host plugs them in.
struct RealEngineRig
{
    RealEngineRig (JavaEngine& e, CMainAudioPath& path) : engine (e)
    {
        objects.cabinetManager = &cabinet;
        signals = std::make_unique<CTestSignalsModule> (&objects, nullptr, &path);
        pass = std::make_unique<Module> (&objects);
        cabinet.AddModuleToList (pass.get());
        auto classes = EngineTestSupport::FixtureClasses ("benchmarktest");
        if (! signals->IsLoaded() || ! IndexJarClasses (&engine, EngineTestSupport::MakeJar (classes), "benchmarktest/PassThrough"))
            return;
        ModuleClassRecord record;
        passObject = engine.LoadModuleClass (&objects, "benchmarktest/PassThrough", pass->OmbrixComponent::componentID, &record, false, nullptr);
        if (passObject == nullptr)
            return;
        engine.CallVoidMethod (passObject, record.methods[ModuleClassRecord::initialize]);
        env = engine.GetJNIEnv();
        Patch (JackField (signals->GetJavaObject(), "leftOutput"), JackField (passObject, "input"));
        Patch (JackField (passObject, "output"), JackField (signals->GetJavaObject(), "leftToHost"));
        ready = true;
    }

    ~RealEngineRig()
    {
        signals.reset();
        if (passObject != nullptr)
            engine.ReleaseModuleObject ("benchmarktest/PassThrough", passObject);
        pass->DeleteOmbrixComponents();
        cabinet.RemoveModuleFromList (pass.get());
        pass.reset();
        objects.cabinetManager = nullptr;
    }

    jobject JackField (jobject object, const char* name)
    {
        jclass cls = env->GetObjectClass (object);
        jfieldID field = env->GetFieldID (cls, name, "Lombrix/core/Jack;");
        env->DeleteLocalRef (cls);
        return field != nullptr ? env->GetObjectField (object, field) : nullptr;
    }

    void Patch (jobject from, jobject to)
    {
        jclass cableClass = env->FindClass ("ombrix/core/OmbrixAudioCable");
        jobject cable = env->NewObject (cableClass, env->GetMethodID (cableClass, "<init>", "(Lombrix/core/OmbrixObjects;)V"), objects.javaObjects);
        jclass jackClass = env->FindClass ("ombrix/core/Jack");
        jmethodID connect = env->GetMethodID (jackClass, "Connect", "(Lombrix/core/OmbrixCable;)V");
        env->CallVoidMethod (from, connect, cable);
        env->CallVoidMethod (to, connect, cable);
        env->DeleteLocalRef (jackClass);
        env->DeleteLocalRef (cableClass);
    }

    // The module's own count of processed samples, its low-pass state, and
    // what the meter and the LED show on the message thread.
    juce::String Check()
    {
        jclass cls = env->GetObjectClass (passObject);
        const double state = env->GetDoubleField (passObject, env->GetFieldID (cls, "state", "D"));
        env->DeleteLocalRef (cls);
        double meterValue = -1.0, ledLevel = -1.0;
        if (auto* meter = pass->FindComponentByName ("meter"); meter != nullptr)
            if (auto* shown = dynamic_cast<OmbrixVUMeter*> (meter->component))
                meterValue = shown->GetDisplayedLevel();
        if (auto* light = pass->FindComponentByName ("led"); light != nullptr)
            if (auto* led = dynamic_cast<OmbrixLED*> (light->component))
                ledLevel = led->GetLevel();
        return "pass-through state " + juce::String (state, 4) + ", meter shows " + juce::String (meterValue, 4)
               + ", LED level " + juce::String (ledLevel, 2);
    }

    void ShowActivity (bool show)
    {
        jclass cls = env->GetObjectClass (passObject);
        env->SetBooleanField (passObject, env->GetFieldID (cls, "showActivity", "Z"), show ? JNI_TRUE : JNI_FALSE);
        env->DeleteLocalRef (cls);
    }

    JavaEngine& engine;
    OmbrixObjects objects;
    CabinetMgr cabinet;
    std::unique_ptr<CTestSignalsModule> signals;
    std::unique_ptr<Module> pass;
    jobject passObject = nullptr;
    JNIEnv* env = nullptr;
    bool ready = false;
};

int main (int argc, char** argv)
{
    ProcessAllocator::MergeFreedBlocksAtOnce();
    juce::ScopedJuceInitialiser_GUI gui;
    juce::Logger::setCurrentLogger (nullptr);
    double seconds = 10.0;
    for (int i = 1; i < argc; ++i)
    {
        if (std::strcmp (argv[i], "--sites") == 0)
        {
            keepSites = true;
            // The unwinder loads what it needs on its first use, here.
            void* frames[2];
            backtrace (frames, 2);
        }
        else
            seconds = juce::jmax (1.0, std::atof (argv[i]));
    }
    const int blocks = (int) (seconds * sampleRate / blockSize);
    juce::TemporaryFile folder;
    const double period = blockSize / sampleRate;
    std::printf ("audio path at the device's pace: %d-frame blocks at %.0f Hz (period %.1f us), %d blocks per run\n",
                 blockSize, sampleRate, period * 1e6, blocks);

    auto& engine = EngineTestSupport::Engine();
    juce::Logger::setCurrentLogger (nullptr);
    if (! engine.initialized)
    {
        std::printf ("the Java engine did not start; nothing measured\n");
        return 1;
    }

    // The libraries that tell who made an allocation; the unwinder loads what
    // it needs on its first use, here.
    {
        Dl_info info {};
        if (dladdr (reinterpret_cast<void*> (&PerBlock), &info) != 0)
            programBase = info.dli_fbase;
        if (void* jvm = dlopen (JavaEngine::GetRuntimeLibraryPath().toRawUTF8(), RTLD_NOW | RTLD_NOLOAD))
        {
            if (void* symbol = dlsym (jvm, "JNI_CreateJavaVM"); symbol != nullptr && dladdr (symbol, &info) != 0)
                jvmBase = info.dli_fbase;
            dlclose (jvm);
        }
        void* frames[2];
        backtrace (frames, 2);
        if (programBase == nullptr || jvmBase == nullptr)
            std::printf ("the JVM's library was not found: every allocation counts as our code's\n");
    }

    // The bare side plays through the framework's player, the program's path
    // through the program's own.
    BareSource bare;
    juce::AudioSourcePlayer barePlayer;
    barePlayer.setSource (&bare);
    const auto bareFigures = RenderAtDevicePace (barePlayer, blocks);
    barePlayer.setSource (nullptr);

    OmbSoundManager sounds (folder.getFile().getChildFile ("thumbs.db"));
    CMainAudioPath path;
    path.SetSoundManager (&sounds);
    RealEngineRig rig (engine, path);
    if (! rig.ready)
    {
        std::printf ("the modules could not be made; nothing measured\n");
        return 1;
    }
    OmbrixSound sound (&sounds);
    std::vector<float> tone (48000);
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] = 0.2f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * (double) i / 48000.0);
    sound.LoadAudioData (tone.data(), (int) tone.size(), nullptr, 0, (int) tone.size(), 48000.0);
    sound.SetLooping (true);
    sound.Play (false);
    LockFreeSourcePlayer pathPlayer;
    pathPlayer.SetSource (&path);

    rig.ShowActivity (true);
    stacksWanted = keepSites;
    const auto active = RenderAtDevicePace (pathPlayer, blocks);
    const auto shown = rig.Check();
    stacksWanted = false;
    rig.ShowActivity (false);
    const auto quiet = RenderAtDevicePace (pathPlayer, blocks);
    bare.busySeconds = active.mean;
    barePlayer.setSource (&bare);
    const auto busyFigures = RenderAtDevicePace (barePlayer, blocks);
    barePlayer.setSource (nullptr);
    pathPlayer.SetSource (nullptr);
    sound.Stop();
    path.SetSoundManager (nullptr);

    std::printf ("callback thread at %s priority\n", realTimePriority ? "real-time (SCHED_FIFO)" : "normal (no real-time permission)");
    Print ("bare callback (baseline):", bareFigures);
    Print ("engine, meter and LED updating:", active);
    std::printf ("    (%s)\n", shown.toRawUTF8());
    Print ("engine, no meter or LED updates:", quiet);
    Print ("bare, busy for the engine's mean:", busyFigures);
    // The headline counts what our code allocates and locks on the callback
    // thread; what the JVM does on its own while the module's Java code is
    // new stands beside it, with the second half of the blocks to show that
    // it is warm-up and ends.
    // The worst block of the headline leaves out the time the benchmark
    // itself spent reading stacks inside it (timed around each reading): the
    // program never reads them. Every block still counts, and the time with
    // the readings stands beside it.
    std::printf ("headline: by our code %.3f allocations and %.3f mutexes locked per block (goal 0 and 0); "
                 "by the JVM running the module's Java code %.3f and %.3f per block (%ld and %ld in the second half "
                 "of the blocks); worst block %.1f %% of the period (goal <= 50 %%; with the benchmark's stack reading "
                 "%.1f %%; the callback thread's CPU time %.1f %%; bare callback %.1f %%, busy for the engine's mean "
                 "%.1f %%), 99th percentile %.2f %%, "
                 "mean %.2f %%; machine time stolen by its host %.1f %%\n",
                 PerBlock (active.ourAllocations, active.blocks), PerBlock (active.ourLocks, active.blocks),
                 PerBlock (active.allocations - active.ourAllocations, active.blocks),
                 PerBlock (active.locks - active.ourLocks, active.blocks),
                 active.laterAllocations - active.laterOurAllocations, active.laterLocks - active.laterOurLocks,
                 100.0 * active.ownWorst / period, 100.0 * active.worst / period, 100.0 * active.cpuWorst / period,
                 100.0 * bareFigures.ownWorst / period, 100.0 * busyFigures.ownWorst / period, 100.0 * active.ownP99 / period, 100.0 * active.mean / period,
                 100.0 * active.stolen);
    if (keepSites)
        for (auto [list, kind] : { std::pair { &lockStacks, "lock" }, std::pair { &allocationStacks, "allocation" } })
            for (int i = 0; i < std::min (StackList::maxStacks, list->count.load()); ++i)
            {
                std::printf ("%s stack %d:\n", kind, i + 1);
                for (int f = 1; f < list->depths[i]; ++f)
                    PrintFrame (list->frames[i][f]);
            }
    if (keepSites)
        for (auto [list, kind] : { std::pair { &lockSites, "lock" }, std::pair { &allocationSites, "allocation" } })
            for (int i = 0; i < maxSites && list->callers[i].load() != nullptr; ++i)
            {
                Dl_info info {};
                const bool named = dladdr (list->callers[i].load(), &info) != 0 && info.dli_sname != nullptr;
                const auto offset = (const char*) list->callers[i].load() - (const char*) info.dli_fbase;
                std::printf ("%s site %s+0x%lx (%s): %ld\n", kind, info.dli_fname != nullptr ? info.dli_fname : "?",
                             (long) offset, named ? info.dli_sname : "?", list->counts[i].load());
            }
    return 0;
}
