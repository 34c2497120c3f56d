#include "host/audio/DevicePace.h"

#include <gtest/gtest.h>
#include <thread>

// A device thread as ALSA's null device runs it asks for the next block as
// soon as the last returns: held to real time, it hands over no more blocks
// in a stretch of wall time than that time holds, plus the slack. A device
// that waits about a block period between blocks, as a sound card does, is
// never slowed.
TEST (DevicePace, ADeviceThatNeverWaitsIsHeldToRealTimeAndOneThatWaitsIsNotSlowed)
{
    using Clock = std::chrono::steady_clock;
    constexpr int samples = 96;
    constexpr double rate = 48000.0;
    constexpr double period = samples / rate;      // 2 ms
    constexpr double slackBlocks = 0.05 / period;  // the 50 ms floor of the slack

    {
        DevicePace pace;
        pace.Reset();
        const auto start = Clock::now();
        int blocks = 0;
        bool paced = false;
        while (Clock::now() - start < std::chrono::milliseconds (300))
        {
            {
                const DevicePace::Block block (pace, samples, rate);
                ++blocks;
            }
            paced = paced || pace.IsPacing();
        }
        const double elapsed = std::chrono::duration<double> (Clock::now() - start).count();
        EXPECT_TRUE (paced);
        EXPECT_LE (blocks, (int) (elapsed / period + slackBlocks) + 2) << elapsed << " s";
    }
    {
        DevicePace pace;
        pace.Reset();
        for (int i = 0; i < 40; ++i)
        {
            std::this_thread::sleep_for (std::chrono::duration<double> (period));
            {
                const DevicePace::Block block (pace, samples, rate);
            }
            EXPECT_FALSE (pace.IsPacing()) << "block " << i;
        }
    }
}
