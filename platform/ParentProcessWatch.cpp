#include "platform/ParentProcessWatch.h"

#include <cstdlib>
#include <sys/prctl.h>
#include <unistd.h>

std::string ParentProcessWatch::EntryForChild()
{
    return std::string (variableName) + "=" + std::to_string ((long) ::getpid());
}

bool ParentProcessWatch::EndWithParent (int signalNumber)
{
    const char* named = std::getenv (variableName);
    if (named == nullptr)
        return true;
    char* end = nullptr;
    const long parent = std::strtol (named, &end, 10);
    const bool readable = end != named && *end == 0 && parent > 0;
    ::unsetenv (variableName);
    if (! readable)
        return true;

    ::prctl (PR_SET_PDEATHSIG, signalNumber);
    // A parent that went before the request stood sent nothing: this process
    // was handed to another parent by then.
    return (long) ::getppid() == parent;
}
