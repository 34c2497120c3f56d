#include "app/shell/TerminationSignals.h"
#include "platform/PictureTrial.h"
#include <csignal>

namespace
{
    volatile std::sig_atomic_t terminationRequested = 0;
    volatile std::sig_atomic_t requestsQueued = 0;

    extern "C" void OnTerminationSignal (int signalNumber)
    {
        if (requestsQueued == 0)
        {
            // The system's own ending for this signal, as if no handler stood.
            std::signal (signalNumber, SIG_DFL);
            std::raise (signalNumber);
            return;
        }
        terminationRequested = 1;
        // A picture trial the message thread waits for would hold the quit
        // for its time limit: it ends now, and so does every later one.
        PictureTrial::Interrupt();
    }
}

void InstallTerminationHandlers()
{
    std::signal (SIGTERM, OnTerminationSignal);
    std::signal (SIGINT, OnTerminationSignal);
    std::signal (SIGHUP, OnTerminationSignal);
}

void QueueTerminationRequests()
{
    requestsQueued = 1;
}

bool TakeTerminationRequest()
{
    if (terminationRequested == 0)
        return false;
    terminationRequested = 0;
    return true;
}
