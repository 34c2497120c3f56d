#include "host/audio/KestResamplerHQ.h"

#include <cmath>

namespace
{
// The held input is compacted only after this many samples were read, so a
// block normally costs one copy of its input.
constexpr double resamplerTrimPosition = 32768.0;
// Below this magnitude the filter output is taken as silence, so that a
// decaying tail never turns into denormal numbers.
constexpr double resamplerSilenceFloor = 1e-8;

// Catmull-Rom cubic through four neighbouring samples, at fraction t past v0.
inline float ResamplerCubic (double xm1, double v0, double v1, double v2, double t)
{
    if (t == 0.0)
        return (float) v0;
    return (float) (v0 + 0.5 * t * ((v1 - xm1) + t * ((2.0 * xm1 - 5.0 * v0 + 4.0 * v1 - v2) + t * (3.0 * (v0 - v1) + v2 - xm1))));
}
} // namespace

KestResamplerHQ::KestResamplerHQ()
{
    // Butterworth low-pass by the bilinear transform, cut off at 0.375 of the
    // doubled rate it runs at: below the Nyquist frequency of the output.
    const double a = 1.0 / std::tan (1.1780972450961724);
    const double root2 = std::sqrt (2.0);
    const double c = 1.0 / (1.0 + root2 * a + a * a);
    b0 = c;
    b1 = 2.0 * c;
    b2 = c;
    a1 = 2.0 * c * (1.0 - a * a);
    a2 = c * (1.0 - root2 * a + a * a);
    Reset();
}

void KestResamplerHQ::SetRatio (double inputRate, double outputRate)
{
    ratio = inputRate / outputRate;
    step = ratio * 0.5;
    Reset();
}

void KestResamplerHQ::Reset()
{
    x1 = x2 = y1 = y2 = 0.0;
    store.Clear();
    position = 1.0;
    store.Reserve (6);
    store.AppendZeros();
}

void KestResamplerHQ::Prepare (int maxInputSamples, int maxOutputSamples)
{
    // The store holds up to the trim distance, the interpolation's margin and
    // one block of input.
    store.Reserve ((int) resamplerTrimPosition + 16 + maxInputSamples + (int) std::ceil (ratio) * 2);
    if ((int) work.size() < 2 * maxOutputSamples)
        work.resize ((size_t) (2 * maxOutputSamples));
}

float KestResamplerHQ::SampleAt (int index) const
{
    // A caller that asks for more output than its input covers gets the
    // last sample repeated, never memory beyond the store.
    const int count = store.GetCount();
    if (index < 0 || count == 0)
        return 0.0f;
    return store.GetReadPointer()[index < count ? index : count - 1];
}

void KestResamplerHQ::Process (const float* input, int inputCount, float* output, int outputCount)
{
    if (inputCount > 0 && input != nullptr)
        store.Append (input, inputCount);

    if (position >= resamplerTrimPosition)
    {
        const int drop = (int) (position - 1.0);
        store.Consume (drop);
        position -= drop;
    }

    if (outputCount <= 0 || output == nullptr)
        return;
    const int workCount = 2 * outputCount;
    if ((int) work.size() < workCount)
        work.assign ((size_t) workCount, 0.0f);

    const float* x = store.GetReadPointer();
    const int count = store.GetCount();
    for (int i = 0; i < workCount; ++i)
    {
        const int k = (int) position;
        const double t = position - k;
        if (k >= 1 && k + 2 < count)
            work[(size_t) i] = ResamplerCubic (x[k - 1], x[k], x[k + 1], x[k + 2], t);
        else
            work[(size_t) i] = ResamplerCubic (SampleAt (k - 1), SampleAt (k), SampleAt (k + 1), SampleAt (k + 2), t);
        position += step;
    }

    for (int i = 0; i < workCount; ++i)
    {
        const double in = work[(size_t) i];
        double y = b0 * in + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        if (y >= -resamplerSilenceFloor && y <= resamplerSilenceFloor)
            y = 0.0;
        x2 = x1;
        x1 = in;
        y2 = y1;
        y1 = y;
        work[(size_t) i] = (float) y;
    }

    for (int j = 0; j < outputCount; ++j)
        output[j] = work[(size_t) (2 * j)];
}
