// Runs the debugger packet reader's fuzz entry over a seed corpus of packets
// captured from a real virtual machine, and over damaged forms of every seed:
// cuts, bit flips and counts made huge. Every eighth input is also served to
// a debugger connection through a socket. A crash or a broken promise ends
// the run with a failure.
//
//   jdwp_packet_fuzz <corpus folder>

#include "platform/JuceIncludes.h"

#include "FuzzDriver.h"

#include <cstdio>

extern int jdwpFuzzServeEvery;

namespace
{
// Through the shared driver, so that a sampled run (TRELLANE_FUZZ_SAMPLE)
// reads a sample of these forms too.
void Run (const juce::MemoryBlock& bytes)
{
    FuzzDriver::Run (bytes);
}

void RunDamagedForms (const juce::MemoryBlock& seed, juce::Random& random, int& runs)
{
    const int size = (int) seed.getSize();
    Run (seed);
    ++runs;

    const int cutStep = juce::jmax (1, size / 96);
    for (int cut = 0; cut < size; cut += (cut < 40 ? 1 : cutStep))
    {
        Run (juce::MemoryBlock (seed.getData(), (size_t) cut));
        ++runs;
    }

    for (int i = 0; i < juce::jmin (size * 8, 384); ++i)
    {
        const int bit = random.nextInt (size * 8);
        auto copy = seed;
        static_cast<uint8_t*> (copy.getData())[bit / 8] ^= (uint8_t) (1u << (bit % 8));
        Run (copy);
        ++runs;
    }

    // Counts and lengths far beyond the data, at the first places and spread.
    const uint8_t huge[] = { 0x7f, 0xff, 0xff, 0xff };
    for (int i = 0; i < juce::jmin (size, 96); ++i)
    {
        const int at = i < 48 ? i : random.nextInt (size);
        auto copy = seed;
        copy.copyFrom (huge, at, juce::jmin ((size_t) 4, (size_t) (size - at)));
        Run (copy);
        ++runs;
    }
}
} // namespace

int FuzzMain (int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const juce::ScopedJuceInitialiser_GUI framework;

    jdwpFuzzServeEvery = 8;
    return FuzzDriver::RunOverCorpus (argv[1], 20261217, RunDamagedForms);
}
