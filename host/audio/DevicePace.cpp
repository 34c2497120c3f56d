#include "host/audio/DevicePace.h"

#include <algorithm>
#include <thread>

namespace
{
    // A device that spends this share of a block period or more outside
    // the callback waits for its hardware.
    constexpr double waitingShare = 0.25;
    // How far the blocks may run ahead of the clock: a few blocks, and never
    // less than a card's start-up buffer might hold.
    constexpr double slackBlocks = 4.0;
    constexpr double slackSecondsAtLeast = 0.05;
}

void DevicePace::Reset() noexcept
{
    bStarted = false;
    bPacing = false;
    audioSeconds = 0.0;
}

void DevicePace::Begin() noexcept
{
    blockStart = Clock::now();
}

void DevicePace::End (int numSamples, double sampleRate) noexcept
{
    if (numSamples <= 0 || sampleRate <= 0.0)
        return;
    const double period = (double) numSamples / sampleRate;

    // The device waited outside the callback (or this is the first block):
    // it keeps its own pace, which starts here.
    const bool deviceWaited = ! bStarted
                              || std::chrono::duration<double> (blockStart - lastEnd).count() >= waitingShare * period;
    if (deviceWaited)
    {
        origin = blockStart;
        audioSeconds = 0.0;
        bStarted = true;
    }
    audioSeconds += period;

    const double slack = std::max (slackBlocks * period, slackSecondsAtLeast);
    const double ahead = audioSeconds - std::chrono::duration<double> (Clock::now() - origin).count();
    bPacing = ahead > slack;
    if (bPacing)
        std::this_thread::sleep_until (origin + std::chrono::duration_cast<Clock::duration> (std::chrono::duration<double> (audioSeconds - slack)));
    lastEnd = Clock::now();
}
