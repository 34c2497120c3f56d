/*
 * Turns device block lengths into whole 48 kHz lengths, carrying what rounding up added from call
 * to call.
 */
#include "host/audio/EngineBlockClock.h"

#include <cmath>

int EngineBlockClock::NextEngineLength (int deviceSamples)
{
    const double exact = deviceSamples * ratio;
    double rounded = std::ceil (exact);
    if (rounded > exact)
    {
        remainder += rounded - exact;
        if (remainder >= 1.0)
        {
            // 512 samples at 44100 Hz are 557.28 exactly: the first call gives 558 and carries
            // 0.72, the second reaches 1.44 and gives 557.
            remainder -= 1.0;
            rounded -= 1.0;
        }
    }
    return (int) rounded;
}
