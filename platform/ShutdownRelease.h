#pragma once

#include "platform/JuceIncludes.h"

#include <functional>
#include <utility>

// Gives back a process-wide instance with the framework's shutdown
// (juce::DeletedAtShutdown, which the end of the program and of each test
// program runs) when no owner gave it back before: an instance kept to the
// end of the process would still be alive at exit. Made with the instance;
// the owner that gives the instance back itself dismisses it.
class ShutdownRelease : private juce::DeletedAtShutdown
{
public:
    explicit ShutdownRelease (std::function<void()> releaseIn) : release (std::move (releaseIn)) {}
    ~ShutdownRelease() override
    {
        if (auto run = std::exchange (release, nullptr))
            run();
    }

    // The instance was given back: the held release goes without running.
    static void Dismiss (ShutdownRelease*& held)
    {
        if (auto* pending = std::exchange (held, nullptr))
        {
            pending->release = nullptr;
            delete pending;
        }
    }

private:
    std::function<void()> release;
};
