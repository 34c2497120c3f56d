#include "app/shell/TerminationSignals.h"
#include <csignal>

namespace
{
    volatile std::sig_atomic_t terminationRequested = 0;

    extern "C" void OnTerminationSignal (int)
    {
        terminationRequested = 1;
    }
}

void InstallTerminationHandlers()
{
    std::signal (SIGTERM, OnTerminationSignal);
    std::signal (SIGINT, OnTerminationSignal);
}

bool TakeTerminationRequest()
{
    if (terminationRequested == 0)
        return false;
    terminationRequested = 0;
    return true;
}
