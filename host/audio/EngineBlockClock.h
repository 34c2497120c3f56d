#pragma once

// How many 48 kHz engine samples each device block asks for, so that the
// engine keeps in step with a device at another rate without drift: over any
// run of blocks the samples asked for never fall below the exact total and
// never reach one sample above it.
class EngineBlockClock
{
public:
    static constexpr double engineRate = 48000.0;

    void SetDeviceRate (double deviceRate)
    {
        ratio = deviceRate > 0.0 ? engineRate / deviceRate : 1.0;
        remainder = 0.0;
    }
    int NextEngineLength (int deviceSamples);
    double GetRatio() const { return ratio; }

private:
    double ratio = 1.0;
    double remainder = 0.0;
};
