/*
 * Keeps samples in a growing array whose first count entries are the held ones. Append reserves
 * room and copies to the end, and Consume shifts the rest to the front, so reading starts at index
 * 0. Both classes share one growth helper, though the double version only manages capacity.
 */
#include "host/audio/FlexibleAudioBuffer.h"

#include <algorithm>
#include <cstring>

namespace
{
constexpr int flexibleInitialCapacity = 65536;
constexpr int flexiblePrimingZeros = 6;

// Allocates exactly the wanted size, with no headroom, and never shrinks. Growth frees the old
// array, so pointers taken from it earlier become invalid.
template <typename Sample>
void GrowFlexibleStore (Sample*& samples, int& capacity, int count, int wanted)
{
    if (samples != nullptr && capacity >= wanted)
        return;
    auto* grown = new Sample[(size_t) wanted];
    if (samples != nullptr)
    {
        std::memcpy (grown, samples, sizeof (Sample) * (size_t) std::min (count, wanted));
        delete[] samples;
    }
    samples = grown;
    capacity = wanted;
}
} // namespace

FlexibleAudioBuffer::FlexibleAudioBuffer()
    : samples (new float[flexibleInitialCapacity]), capacity (flexibleInitialCapacity)
{
}

FlexibleAudioBuffer::~FlexibleAudioBuffer()
{
    delete[] samples;
}

// n is the total room including held samples, not an addition to it.
void FlexibleAudioBuffer::Reserve (int n)
{
    if (samples == nullptr)
        count = 0;
    GrowFlexibleStore (samples, capacity, count, n);
}

void FlexibleAudioBuffer::Append (const float* source, int n)
{
    if (n <= 0)
        return;
    // source must not point into this store, as Reserve may free that memory before the copy.
    Reserve (count + n);
    std::memcpy (samples + count, source, sizeof (float) * (size_t) n);
    count += n;
}

void FlexibleAudioBuffer::AppendZeros()
{
    const float zeros[flexiblePrimingZeros] = {};
    Append (zeros, flexiblePrimingZeros);
}

void FlexibleAudioBuffer::Consume (int n)
{
    if (n <= 0)
        return;
    if (n < count)
    {
        // The ranges can overlap, hence memmove: taking 3 of 10 samples moves 7 from index 3 to 0.
        // Taking 10 or more just empties the store.
        std::memmove (samples, samples + n, sizeof (float) * (size_t) (count - n));
        count -= n;
    }
    else
    {
        count = 0;
    }
}

FlexibleAudioDoubleBuffer::FlexibleAudioDoubleBuffer()
    : samples (new double[flexibleInitialCapacity]), capacity (flexibleInitialCapacity)
{
}

FlexibleAudioDoubleBuffer::~FlexibleAudioDoubleBuffer()
{
    delete[] samples;
}

void FlexibleAudioDoubleBuffer::EnsureCapacity()
{
    GrowFlexibleStore (samples, capacity, count, flexibleInitialCapacity);
}
