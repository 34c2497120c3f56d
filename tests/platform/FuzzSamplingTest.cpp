#include "fuzz/FuzzDriver.h"
#include <gtest/gtest.h>
#include <set>

// The fuzz drivers' sample (tests/fuzz/FuzzDriver.h), with an entry that
// notes which inputs it was handed.
namespace
{
    std::vector<int>& ReadInputs()
    {
        static std::vector<int> read;
        return read;
    }

    // Inputs numbered 0 to total - 1, as a batch hands them to Run.
    std::vector<int> SampleOf (int total, int limit, juce::int64 seed)
    {
        auto& sampling = FuzzDriver::SamplingState();
        sampling.limit = limit;
        sampling.seed = seed;
        sampling.batches = 0;
        ReadInputs().clear();
        FuzzDriver::RunSampled ([total]
        {
            for (int i = 0; i < total; ++i)
                FuzzDriver::Run (juce::MemoryBlock (&i, sizeof (i)));
        });
        sampling.limit = 0;
        return ReadInputs();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    int index = -1;
    if (size == sizeof (index))
        std::memcpy (&index, data, sizeof (index));
    ReadInputs().push_back (index);
    return 0;
}

// The sample holds the first input and one of each even stretch of the
// rest; the same seed reads the same inputs, another seed others, and over
// runs every input is read.
TEST (FuzzSampling, TheSampleMovesWithItsSeedAndRepeatsFromIt)
{
    const int total = 1000, limit = 10;
    const auto first = SampleOf (total, limit, 11);
    ASSERT_EQ ((int) first.size(), limit);
    EXPECT_EQ (first[0], 0);
    for (int k = 1; k < limit; ++k)
    {
        EXPECT_GE (first[(size_t) k], 1 + (k - 1) * (total - 1) / (limit - 1)) << k;
        EXPECT_LT (first[(size_t) k], 1 + k * (total - 1) / (limit - 1) + 1) << k;
    }
    EXPECT_EQ (SampleOf (total, limit, 11), first);
    EXPECT_NE (SampleOf (total, limit, 12), first);

    std::set<int> everRead;
    for (juce::int64 seed = 0; seed < 3000 && (int) everRead.size() < total; ++seed)
        for (auto index : SampleOf (total, limit, seed))
            everRead.insert (index);
    EXPECT_EQ ((int) everRead.size(), total);

    // A batch no larger than the limit is read whole.
    EXPECT_EQ (SampleOf (7, limit, 5), (std::vector<int> { 0, 1, 2, 3, 4, 5, 6 }));
}
