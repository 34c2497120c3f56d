#include "web/client/BrowserSeam.h"

#if JUCE_LINUX || JUCE_BSD
 #include <cerrno>
 #include <csignal>
 #include <sys/resource.h>
 #include <sys/wait.h>
 #include <unistd.h>
#endif

namespace
{
    std::function<void (const juce::String&)>& Opener()
    {
        static std::function<void (const juce::String&)> opener;
        return opener;
    }

#if JUCE_LINUX || JUCE_BSD
    // The desktop's opener runs in a grandchild that the system adopts, and
    // the child between is collected at once: the framework's own launch
    // leaves its shell as a defunct child of the program until it exits,
    // one for every page or folder opened.
    bool DesktopOpenerIsInstalled()
    {
        for (const auto& folder : juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {}))
            if (folder.isNotEmpty() && juce::File::isAbsolutePath (folder)
                && ::access (juce::File (folder).getChildFile ("xdg-open").getFullPathName().toRawUTF8(), X_OK) == 0)
                return true;
        return false;
    }

    // The opener and the browser it starts outlive the call: they get none
    // of the program's descriptors past the standard three (a copy of a
    // connection would keep it open after the program closed it, a listening
    // socket would keep its port, and the framework marks none of them to
    // close on a launch), and no signal that the program ignores stays
    // ignored in them. Runs in the forked child: only calls that are safe
    // after a fork in a program with threads.
    void PrepareLaunchedChild (long descriptorLimit)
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

    bool OpenWithDesktop (const juce::String& address)
    {
        const std::string target = address.toStdString();
        const char* const argv[] = { "/bin/sh", "-c", "exec xdg-open \"$1\"", "xdg-open", target.c_str(), nullptr };
        // Read before the fork: the child may only make safe calls.
        struct rlimit limit {};
        const long descriptorLimit = ::getrlimit (RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                                         ? (long) juce::jmin ((rlim_t) 1 << 20, limit.rlim_cur)
                                         : 1L << 16;
        const auto child = ::fork();
        if (child < 0)
            return false;
        if (child == 0)
        {
            ::setsid();
            if (::fork() == 0)
            {
                PrepareLaunchedChild (descriptorLimit);
                ::execv (argv[0], const_cast<char* const*> (argv));
            }
            ::_exit (0);
        }
        int status = 0;
        while (::waitpid (child, &status, 0) < 0 && errno == EINTR) {}
        return true;
    }
#endif
}

bool BrowserSeam::Open (const juce::String& address)
{
    if (Opener())
    {
        Opener() (address);
        return true;
    }

#if JUCE_LINUX || JUCE_BSD
    // Without the desktop's opener nothing would show, and nothing would say so.
    if (! DesktopOpenerIsInstalled())
        return false;
    if (OpenWithDesktop (address))
        return true;
#endif
    return juce::URL (address).launchInDefaultBrowser();
}

bool BrowserSeam::OpenOrSay (const juce::String& address, const juce::String& title, juce::Component* over)
{
    if (Open (address))
        return true;
    const juce::URL url (address);
    const auto message = url.isLocalFile()
                             ? "No file browser could be started to show " + url.getLocalFile().getFullPathName() + "."
                             : "No web browser could be started to open " + address + ".";
    // A command's name without the dots that promise a dialog of its own.
    const auto heading = title.trimCharactersAtEnd (".").trimEnd();
    juce::Logger::writeToLog (heading + ": " + message);
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, heading, message, {}, over);
    return false;
}

bool BrowserSeam::HasDesktopOpener()
{
    if (Opener())
        return true;
#if JUCE_LINUX || JUCE_BSD
    return DesktopOpenerIsInstalled();
#else
    return true;
#endif
}

void BrowserSeam::SetOpener (std::function<void (const juce::String&)> opener)
{
    Opener() = std::move (opener);
}
