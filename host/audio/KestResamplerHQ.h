#pragma once

#include "host/audio/FlexibleAudioBuffer.h"

#include <vector>

// Converts one mono stream between two rates: cubic interpolation at twice
// the output rate, a fixed second-order low-pass, then every second sample.
// Used only by the audio thread and by device preparation while the device
// is stopped.
class KestResamplerHQ
{
public:
    KestResamplerHQ();
    virtual ~KestResamplerHQ() = default;

    // Input rate over output rate; resets the stream.
    void SetRatio (double inputRate, double outputRate);
    void Reset();
    // Grows the stores for blocks up to these lengths now, so that blocks on
    // the audio thread never allocate.
    void Prepare (int maxInputSamples, int maxOutputSamples);
    // Takes all of the input and writes exactly outputCount samples.
    void Process (const float* input, int inputCount, float* output, int outputCount);

    double GetRatio() const { return ratio; }
    double GetPosition() const { return position; }
    int GetHeldSamples() const { return store.GetCount(); }

private:
    float SampleAt (int index) const;

    FlexibleAudioBuffer store;
    std::vector<float> work;
    double position = 1.0;
    double ratio = 1.0;
    double step = 1.0;
    double b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};
