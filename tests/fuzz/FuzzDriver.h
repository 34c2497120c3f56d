#pragma once

// The shared part of the fuzz drivers: each program links one fuzz entry (the
// form coverage fuzzers call) and runs it over a seed corpus and over damaged
// forms of every seed: each truncation, bit flips, and counts made huge. A
// crash, a broken promise, an allocation the address-space limit refuses or
// an input read for longer than the time limit ends the run with a failure.

#include "platform/JuceIncludes.h"

#include <sys/resource.h>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

namespace FuzzDriver
{
    using Seeds = std::vector<std::pair<juce::String, juce::MemoryBlock>>;

    // Under a sanitizer the whole set of damaged forms takes minutes a
    // program. With TRELLANE_FUZZ_SAMPLE=<n> in the environment, each batch
    // of inputs (a seed with its damaged forms, or what a driver hands to
    // RunSampled) is read by at most n of its inputs: the first (the seed
    // itself), and one input from each of the n - 1 even stretches of the
    // rest, at a place in its stretch that moves from run to run. The place
    // comes from the run's sample seed, printed at the start and taken from
    // TRELLANE_FUZZ_SAMPLE_SEED when that is set, so that a run is repeated
    // from its seed; over successive runs every input is read. The inputs
    // are made exactly as in a whole run. Unset or 0: every input is read.
    struct Sampling
    {
        int limit = 0;
        juce::int64 seed = 0;
        int batches = 0;
        juce::int64 shift = 0;
        bool inBatch = false;
        bool counting = false;
        int offered = 0;
        int total = 0;
        int chosen = 0;
        juce::int64 read = 0;
        juce::int64 left = 0;
    };

    inline Sampling& SamplingState()
    {
        static Sampling state = []
        {
            Sampling made;
            if (const char* text = std::getenv ("TRELLANE_FUZZ_SAMPLE"))
                made.limit = juce::jmax (0, juce::String (text).getIntValue());
            if (made.limit > 0)
            {
                const char* seedText = std::getenv ("TRELLANE_FUZZ_SAMPLE_SEED");
                made.seed = seedText != nullptr && *seedText != 0
                              ? juce::String (seedText).getLargeIntValue()
                              : (juce::Random::getSystemRandom().nextInt64() & 0x7fffffffffffLL);
                std::printf ("a sample of %d inputs a batch, sample seed %lld (TRELLANE_FUZZ_SAMPLE_SEED=%lld repeats it)\n",
                             made.limit, (long long) made.seed, (long long) made.seed);
                // Out before any input is read: a run that a fault ends
                // must still say how to repeat it.
                std::fflush (stdout);
            }
            return made;
        }();
        return state;
    }

    // The index of the input read from the k-th stretch (k from 1) of a
    // batch of `total` inputs: the stretch is [1 + (k-1) * rest / (n-1),
    // 1 + k * rest / (n-1)), and `shift` (0 to rest - 1) places the input in it.
    inline juce::int64 ChosenIndex (int k, const Sampling& sampling)
    {
        const juce::int64 rest = sampling.total - 1, stretches = sampling.limit - 1;
        return 1 + ((juce::int64) (k - 1) * rest + sampling.shift) / stretches;
    }

    inline bool IsChosen()
    {
        auto& sampling = SamplingState();
        if (! sampling.inBatch)
            return true;
        const int index = sampling.offered++;
        if (sampling.counting)
            return false;
        if (sampling.total <= sampling.limit || index == 0)
            return true;
        if (sampling.chosen < sampling.limit && index == ChosenIndex (sampling.chosen, sampling))
        {
            ++sampling.chosen;
            return true;
        }
        ++sampling.left;
        return false;
    }

    // Each input is read within a time limit, so that a reader that hangs,
    // or whose time grows with the square of its input, fails the run instead
    // of passing slowly: a watching thread ends the process, naming the
    // input's size and the limit, once an input has taken longer. A driver
    // may set a limit of its own before its first input. Under a sanitizer,
    // which reads many times slower on a machine that runs other programs
    // beside it (an editor's window of thousands of rows takes some twenty
    // times as long there), every limit is twenty times as long.
    class InputTimeLimit
    {
    public:
        static InputTimeLimit& Get()
        {
            // Never destroyed: the watching thread outlives static objects.
            static auto* limit = new InputTimeLimit();
            return *limit;
        }

        void SetSeconds (double seconds) { limitMs = (long long) (seconds * 1000 * slowdown); }

        // Counts the time of one input from its making to its going.
        struct TTimed
        {
            explicit TTimed (size_t size)
            {
                auto& limit = Get();
                limit.size = size;
                limit.startedMs = NowMs();
            }
            ~TTimed() { Get().startedMs = -1; }
        };

    private:
#if defined (__SANITIZE_ADDRESS__) || defined (__SANITIZE_THREAD__)
        static constexpr double slowdown = 20;
#else
        static constexpr double slowdown = 1;
#endif

        InputTimeLimit()
        {
            SetSeconds (5);
            std::thread ([this]
            {
                for (;;)
                {
                    std::this_thread::sleep_for (std::chrono::milliseconds (50));
                    const auto started = startedMs.load();
                    if (started >= 0 && NowMs() - started > limitMs.load())
                    {
                        std::fprintf (stderr, "an input of %zu bytes took longer than the driver's limit of %.1f s\n",
                                      size.load(), (double) limitMs.load() / 1000);
                        std::fflush (stderr);
                        std::abort();
                    }
                }
            }).detach();
        }

        static long long NowMs()
        {
            return (long long) std::chrono::duration_cast<std::chrono::milliseconds> (
                       std::chrono::steady_clock::now().time_since_epoch()).count();
        }

        std::atomic<long long> limitMs { 0 };
        std::atomic<long long> startedMs { -1 };
        std::atomic<size_t> size { 0 };
    };

    inline void Run (const juce::MemoryBlock& bytes)
    {
        if (! IsChosen())
            return;
        ++SamplingState().read;
        const InputTimeLimit::TTimed timed (bytes.getSize());
        LLVMFuzzerTestOneInput (static_cast<const uint8_t*> (bytes.getData()), bytes.getSize());
    }

    // Runs `batch`, which hands its inputs to Run and makes the same inputs
    // each time it is called: whole, or under a sample limit once to count
    // them and once more to read the chosen ones. A batch inside a batch
    // belongs to the outer one.
    inline void RunSampled (const std::function<void()>& batch)
    {
        auto& sampling = SamplingState();
        if (sampling.limit == 0 || sampling.inBatch)
        {
            batch();
            return;
        }
        sampling.inBatch = true;
        sampling.counting = true;
        sampling.offered = 0;
        batch();
        sampling.total = sampling.offered;
        sampling.counting = false;
        sampling.offered = 0;
        // The stretches are counted from 1: the first input is always read.
        sampling.chosen = 1;
        // Each batch of the run places its inputs anew, from the run's seed.
        juce::Random placing (sampling.seed * 7919 + ++sampling.batches);
        sampling.shift = sampling.total > 1 ? placing.nextInt64() % (sampling.total - 1) : 0;
        if (sampling.shift < 0)
            sampling.shift += sampling.total - 1;
        batch();
        sampling.inBatch = false;
    }

    // The closing line of a run: how many inputs were read since `readBefore`
    // and `leftBefore` (the counts when the run began), and how many a
    // sample left out.
    inline void PrintInputsRead (const char* what, juce::int64 readBefore, juce::int64 leftBefore)
    {
        const auto& sampling = SamplingState();
        const auto read = sampling.read - readBefore;
        const auto left = sampling.left - leftBefore;
        if (left > 0)
            std::printf ("%lld %s read without fault (a sample: %lld left out, TRELLANE_FUZZ_SAMPLE=%d, "
                         "TRELLANE_FUZZ_SAMPLE_SEED=%lld)\n",
                         (long long) read, what, (long long) left, sampling.limit, (long long) sampling.seed);
        else
            std::printf ("%lld %s read without fault\n", (long long) read, what);
    }

    inline void RunDamagedForms (const juce::MemoryBlock& seed, juce::Random& random, int& runs)
    {
        auto size = (int) seed.getSize();
        Run (seed);
        ++runs;

        for (int cut = 0; cut < size; cut += (cut < 4096 ? 1 : 251))
        {
            Run (juce::MemoryBlock (seed.getData(), (size_t) cut));
            ++runs;
        }

        auto flips = juce::jmin (size * 8, 4096);
        for (int i = 0; i < flips; ++i)
        {
            auto bit = size * 8 <= 4096 ? i : random.nextInt (size * 8);
            auto copy = seed;
            static_cast<uint8_t*> (copy.getData())[bit / 8] ^= (uint8_t) (1u << (bit % 8));
            Run (copy);
            ++runs;
        }

        const uint8_t huge[] = { 0x04, 0xff, 0xff, 0xff, 0x7f };
        for (int at = 0; at < juce::jmin (size, 512); ++at)
        {
            auto copy = seed;
            copy.copyFrom (huge, at, juce::jmin ((size_t) 5, (size_t) (size - at)));
            Run (copy);
            ++runs;
        }
    }

    // Runs `runForms` (a seed, the run's random source, the count of inputs
    // so far) over every file of the corpus folder in name order and prints a
    // line per seed and the total. 0 when every seed was read, 1 for a
    // missing or unreadable corpus.
    inline int RunOverCorpus (const char* folderArgument, juce::int64 randomSeed,
                              const std::function<void (const juce::MemoryBlock&, juce::Random&, int&)>& runForms)
    {
        juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (folderArgument));
        auto files = folder.findChildFiles (juce::File::findFiles, false);
        files.sort();
        if (files.isEmpty())
        {
            std::fprintf (stderr, "no seeds in %s\n", folder.getFullPathName().toRawUTF8());
            return 1;
        }

        juce::Random random (randomSeed);
        int runs = 0;
        const auto readBefore = SamplingState().read;
        const auto leftBefore = SamplingState().left;
        for (auto& file : files)
        {
            juce::MemoryBlock seed;
            if (! file.loadFileAsData (seed))
                return 1;
            // Each pass of a sampled batch starts where a whole run would.
            const auto randomBefore = random;
            const int runsBefore = runs;
            RunSampled ([&]
            {
                random = randomBefore;
                runs = runsBefore;
                runForms (seed, random, runs);
            });
            std::printf ("%s: ok\n", file.getFileName().toRawUTF8());
        }
        PrintInputsRead ("inputs", readBefore, leftBefore);
        return 0;
    }

    //   <program> <corpus folder>
    //   <program> --write-seeds <corpus folder>   (remakes the seeds)
    inline int Main (int argc, char** argv, const std::function<Seeds()>& makeSeeds)
    {
        if (argc == 3 && juce::String (argv[1]) == "--write-seeds")
        {
            juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
            folder.createDirectory();
            for (auto& [name, bytes] : makeSeeds())
                if (! folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize()))
                    return 1;
            return 0;
        }
        if (argc != 2)
        {
            std::fprintf (stderr, "usage: %s <corpus folder> | --write-seeds <corpus folder>\n", argv[0]);
            return 2;
        }

#if ! defined (__SANITIZE_ADDRESS__) && ! defined (__SANITIZE_THREAD__)
        // A read that tries to allocate what the data cannot back fails here
        // instead of passing unnoticed on a machine with memory to spare.
        rlimit limit { 1024L * 1024 * 1024, 1024L * 1024 * 1024 };
        setrlimit (RLIMIT_AS, &limit);
#endif

        return RunOverCorpus (argv[1], 20240611, RunDamagedForms);
    }
}
