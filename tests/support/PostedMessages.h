#pragma once

#include "platform/JuceIncludes.h"

#include <dirent.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <cstdlib>
#include <vector>

namespace TestSupport
{
// Counts the messages posted to the framework's message queue while the
// message thread runs no loop. On Linux the queue writes one byte to a socket
// pair for each message posted, while fewer than `mostCounted` bytes wait
// unread, and reads one for each message it hands out: the bytes waiting on
// the reading end are the messages posted since the loop last ran, up to
// that number. The socket is found by posting messages of our own and
// seeing which socket of the process holds that many more bytes. Counts
// taken while other threads post (the framework's timer thread posts one
// message at a time) hold theirs too.
// Message thread only.
class TPostedMessages
{
public:
    static constexpr int mostCounted = 128;

    // Runs the loop until nothing is waiting, then finds the queue's socket;
    // false when no socket, or more than one, takes the probe's messages.
    bool Find()
    {
        Drain();
        const auto sockets = Sockets();
        const auto before = Unread (sockets);
        constexpr int probe = 3;
        for (int i = 0; i < probe; ++i)
            juce::MessageManager::callAsync ([] {});
        const auto after = Unread (sockets);
        // The framework's timer thread may post one message of its own
        // meanwhile (it waits for each to be handled before the next).
        int found = 0;
        for (size_t i = 0; i < sockets.size(); ++i)
            if (after[i] - before[i] == probe || after[i] - before[i] == probe + 1)
            {
                socket = sockets[i];
                ++found;
            }
        Drain();
        if (found != 1)
            socket = -1;
        return found == 1 && Count() >= 0;
    }

    // Messages posted since the loop last ran (at most mostCounted).
    int Count() const
    {
        int waiting = 0;
        return socket >= 0 && ::ioctl (socket, FIONREAD, &waiting) == 0 ? waiting : -1;
    }

    // Runs the loop until a message posted now has run: everything posted
    // before it has been handed out too.
    static bool Drain()
    {
        bool ran = false;
        juce::MessageManager::callAsync ([&ran] { ran = true; });
        for (int turns = 0; ! ran && turns < 600000; ++turns)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        return ran;
    }

private:
    static std::vector<int> Sockets()
    {
        std::vector<int> found;
        if (auto* folder = ::opendir ("/proc/self/fd"))
        {
            while (auto* entry = ::readdir (folder))
            {
                const int fd = std::atoi (entry->d_name);
                struct stat status {};
                if (fd > 2 && ::fstat (fd, &status) == 0 && S_ISSOCK (status.st_mode))
                    found.push_back (fd);
            }
            ::closedir (folder);
        }
        return found;
    }

    static std::vector<int> Unread (const std::vector<int>& sockets)
    {
        std::vector<int> counts;
        for (const int fd : sockets)
        {
            int waiting = 0;
            counts.push_back (::ioctl (fd, FIONREAD, &waiting) == 0 ? waiting : -1);
        }
        return counts;
    }

    int socket = -1;
};
} // namespace TestSupport
