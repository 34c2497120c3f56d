/*
 * Claims a port by binding an abstract socket whose name holds the number, so that a second bind
 * of that name fails while the first socket stays open.
 */
#include "platform/PortClaim.h"

#include <cstddef>
#include <cstring>
#include <mutex>
#include <string>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{
std::mutex claimLock;
int claimedPort = -1;
int claimSocket = -1;

int BindClaimName (int port)
{
    const int fd = ::socket (AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;

    const auto name = "trellane-debug-port-" + std::to_string (port);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // A leading zero byte puts the name in the abstract namespace.
    std::memcpy (address.sun_path + 1, name.data(), name.size());
    // Every byte within the length counts as part of the name, so it ends with the text: 2 + 1 +
    // 24 = 27 for port 8000.
    const auto length = (socklen_t) (offsetof (sockaddr_un, sun_path) + 1 + name.size());
    if (::bind (fd, reinterpret_cast<const sockaddr*> (&address), length) != 0)
    {
        ::close (fd);
        return -1;
    }
    return fd;
}
} // namespace

bool PortClaim::TakeForThisProcess (int port)
{
    if (port <= 0 || port > 65535)
        return false;

    std::lock_guard<std::mutex> guard (claimLock);
    // Binding the name again would fail against this process's own socket.
    if (port == claimedPort)
        return true;

    const int fd = BindClaimName (port);
    if (fd < 0)
        return false;

    // The old claim goes only once the new one is bound, so a failed attempt leaves it held.
    if (claimSocket >= 0)
        ::close (claimSocket);
    claimSocket = fd;
    claimedPort = port;
    return true;
}
