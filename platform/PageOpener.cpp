#include "platform/PageOpener.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <csignal>
 #include <sys/resource.h>
 #include <sys/wait.h>
 #include <unistd.h>

namespace
{
    // Runs in the forked grandchild: only calls that are safe after a fork
    // in a program with threads. The framework marks none of the program's
    // sockets, pipes and files to close on a launch: a copy in the browser
    // would keep a connection open after the program closed it, and a
    // listening socket's port taken, for as long as the browser ran.
    void PreparePageOpenerChild (long descriptorLimit)
    {
        for (int signalNumber = 1; signalNumber < NSIG; ++signalNumber)
        {
            struct sigaction action {};
            if (::sigaction (signalNumber, nullptr, &action) == 0 && action.sa_handler == SIG_IGN)
            {
                action.sa_handler = SIG_DFL;
                ::sigaction (signalNumber, &action, nullptr);
            }
        }
        if (::close_range (3, ~0u, 0) != 0)
            for (long fd = 3; fd < descriptorLimit; ++fd)
                ::close ((int) fd);
    }
}

bool PageOpener::IsDesktopOpenerInstalled()
{
    for (const auto& folder : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
        if (folder.isNotEmpty() && juce::File::isAbsolutePath (folder)
            && ::access (juce::File (folder).getChildFile ("xdg-open").getFullPathName().toRawUTF8(), X_OK) == 0)
            return true;
    return false;
}

bool PageOpener::Open (const juce::String& address)
{
    if (! IsDesktopOpenerInstalled())
        return false;
    // The address is the shell's argument, never part of its command: a
    // "$(...)" or a quote in it stays text.
    const std::string target = address.toStdString();
    const char* const argv[] = { "/bin/sh", "-c", "exec xdg-open \"$1\"", "xdg-open", target.c_str(), nullptr };
    // Read before the fork: the child may only make safe calls.
    struct rlimit limit {};
    const long descriptorLimit = ::getrlimit (RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                                     ? (long) juce::jmin ((rlim_t) 1 << 20, limit.rlim_cur)
                                     : 1L << 16;
    // The opener runs in a grandchild that the system adopts, and the child
    // between is collected at once: a child of the program's own would stay
    // defunct until the program ended, one for every page opened.
    const auto child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        ::setsid();
        const auto grandchild = ::fork();
        if (grandchild == 0)
        {
            PreparePageOpenerChild (descriptorLimit);
            ::execv (argv[0], const_cast<char* const*> (argv));
            ::_exit (127);
        }
        ::_exit (grandchild > 0 ? 0 : 1);
    }
    int status = 0;
    pid_t collected = -1;
    while ((collected = ::waitpid (child, &status, 0)) < 0 && errno == EINTR) {}
    // The child between says whether the opener's process was made; where
    // the program's children are collected without it, it cannot tell.
    return collected < 0 || (WIFEXITED (status) && WEXITSTATUS (status) == 0);
}

bool PageOpener::OpenFolder (const juce::File& fileOrFolder)
{
    // As the framework's reveal does: a file that is gone still shows the
    // folder it was in.
    const auto folder = fileOrFolder.isDirectory() ? fileOrFolder : fileOrFolder.getParentDirectory();
    return folder.isDirectory() && Open (folder.getFullPathName());
}

#else

bool PageOpener::IsDesktopOpenerInstalled()
{
    return true;
}

bool PageOpener::Open (const juce::String& address)
{
    return juce::URL (address).launchInDefaultBrowser();
}

bool PageOpener::OpenFolder (const juce::File& fileOrFolder)
{
    const auto folder = fileOrFolder.isDirectory() ? fileOrFolder : fileOrFolder.getParentDirectory();
    return folder.isDirectory() && folder.startAsProcess();
}

#endif
