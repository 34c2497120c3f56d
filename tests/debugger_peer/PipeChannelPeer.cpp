// The other process of the channel tests: opens the client end of the named
// pipe, logs to the given file, and sends every message it receives back
// unchanged, from its main thread. A message with "quit" ends it; so does a
// lost peer or a minute without one.
//
//   pipe_channel_peer <pipe name> <log file>

#include "services/TimeStampLogger.h"
#include "debugger/CInterAppCommChannel.h"

#include <deque>

namespace
{
class EchoChannel : public CInterAppCommChannel
{
public:
    explicit EchoChannel (const juce::String& name) : CInterAppCommChannel (name, false, nullptr) { StartReader(); }
    ~EchoChannel() override { Reset(); }

    void MessageReceived (const juce::ValueTree& message) override
    {
        {
            const juce::ScopedLock sl (queueLock);
            queue.push_back (message.createCopy());
        }
        arrived.signal();
    }

    bool TakeNext (juce::ValueTree& message)
    {
        const juce::ScopedLock sl (queueLock);
        if (queue.empty())
            return false;
        message = queue.front();
        queue.pop_front();
        return true;
    }

    juce::WaitableEvent arrived;

private:
    juce::CriticalSection queueLock;
    std::deque<juce::ValueTree> queue;
};
} // namespace

int main (int argc, char** argv)
{
    if (argc < 3)
        return 2;
    juce::ScopedJuceInitialiser_GUI init;
    TimeStampLogger logger { juce::File (juce::String (argv[2])) };
    InstallProcessLogger (&logger);

    int status = 0;
    {
        EchoChannel channel (argv[1]);
        if (! channel.IsRunning())
            status = 3;
        const auto deadline = juce::Time::getMillisecondCounter() + 60000;
        bool quit = status != 0;
        while (! quit && ! channel.IsPeerLost() && juce::Time::getMillisecondCounter() < deadline)
        {
            channel.arrived.wait (100);
            juce::ValueTree message;
            while (channel.TakeNext (message))
            {
                if (message.hasProperty ("quit"))
                {
                    quit = true;
                    break;
                }
                channel.SendMessage (message);
            }
        }
    }
    InstallProcessLogger (nullptr);
    return status;
}
