#pragma once

#include <chrono>

// Holds a device's blocks to real time when the device does not wait for the
// hardware itself. ALSA's null device, the way to run a machine without a
// sound card, takes each block at once: its thread would ask for the next
// block straight away and spin a core. A device that waits (a sound card,
// JACK) spends about a block period between two callbacks; then the pace is
// only taken up anew and nothing sleeps. A device that comes straight back
// may run ahead of the clock by the slack (a few blocks, as a card's buffer
// fills as it starts) and then sleeps off the rest of each block period.
//
// Device thread only; it takes no lock and allocates nothing.
class DevicePace
{
public:
    // Forgets the pace: the next block starts it anew. Before the device
    // starts.
    void Reset() noexcept;

    // Around each block of the device's callback: Begin as it starts, End as
    // it returns, which sleeps when the blocks run ahead of real time.
    void Begin() noexcept;
    void End (int numSamples, double sampleRate) noexcept;

    // Whether the last End slept: the device did not wait by itself.
    bool IsPacing() const noexcept { return bPacing; }

    // Calls Begin and End around a scope.
    class Block
    {
    public:
        Block (DevicePace& p, int samples, double rate) noexcept : pace (p), numSamples (samples), sampleRate (rate) { pace.Begin(); }
        ~Block() { pace.End (numSamples, sampleRate); }
        Block (const Block&) = delete;
        Block& operator= (const Block&) = delete;

    private:
        DevicePace& pace;
        const int numSamples;
        const double sampleRate;
    };

private:
    using Clock = std::chrono::steady_clock;

    bool bStarted = false, bPacing = false;
    Clock::time_point origin {}, lastEnd {}, blockStart {};
    // Audio handed to the device since the origin, in seconds.
    double audioSeconds = 0.0;
};
