/*
 * Starts an X server as a child process when the environment asks for one, learns its display
 * number through a pipe and puts it in DISPLAY. The process id kept on the way lets the destructor
 * stop the server.
 */
#include "support/OwnDisplay.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

bool OwnDisplay::StartIfAsked()
{
    const char* asked = std::getenv ("TRELLANE_OWN_DISPLAY");
    // Unset, empty and "0" all mean the shared display, which counts as success.
    if (asked == nullptr || *asked == '\0' || std::strcmp (asked, "0") == 0)
        return true;

    int ends[2];
    if (::pipe2 (ends, O_CLOEXEC) != 0)
        return false;

    const auto parent = ::getpid();
    const auto pid = ::fork();
    if (pid < 0)
        return false;
    if (pid == 0)
    {
        // Ends with the test program, however that ends.
        ::prctl (PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died before the death signal was set, none would come; the changed parent
        // id shows it.
        if (::getppid() != parent)
            ::_exit (1);
        // The server writes its display number to this descriptor once it
        // takes connections.
        ::dup2 (ends[1], 3);
        const int quiet = ::open ("/dev/null", O_WRONLY);
        if (quiet >= 0)
        {
            ::dup2 (quiet, 1);
            ::dup2 (quiet, 2);
        }
        // -noreset: the window-manager atoms outlive a client's disconnect.
        ::execlp ("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "1600x1200x24",
                  "-nolisten", "tcp", "-noreset", (char*) nullptr);
        ::_exit (127);
    }
    ::close (ends[1]);
    // Kept before the wait, so that the destructor also ends a server that never answers.
    serverPid = pid;

    std::string number;
    pollfd ready { ends[0], POLLIN, 0 };
    // The number may come in pieces: "1" and then "2\n" make display ":12".
    while (number.empty() || number.back() != '\n')
    {
        if (::poll (&ready, 1, 20000) <= 0)
            break;
        char chunk[16];
        const auto got = ::read (ends[0], chunk, sizeof (chunk));
        // Zero means the writing end has closed, as when the server could not be run.
        if (got <= 0)
            break;
        number.append (chunk, (size_t) got);
    }
    ::close (ends[0]);

    if (number.empty() || number.back() != '\n')
    {
        std::fprintf (stderr, "Xvfb for this test did not start within 20 seconds\n");
        return false;
    }
    number.pop_back();
    ::setenv ("DISPLAY", (":" + number).c_str(), 1);
    return true;
}

OwnDisplay::~OwnDisplay()
{
    if (serverPid <= 0)
        return;
    ::kill (serverPid, SIGTERM);
    // Waiting collects the ended server.
    int status = 0;
    ::waitpid (serverPid, &status, 0);
}
