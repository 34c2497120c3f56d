#pragma once

#include <atomic>

// Where the framework's assertions go in the builds that keep them (Debug:
// the sanitizer trees). The framework reads this header before any of its own
// (JUCE_APP_CONFIG_HEADER, set for Debug in cmake/TrellaneJuce.cmake), so
// every jassert of the framework and of this system calls the handler below
// when one is installed; the test programs install one that fails the test
// that raised the assertion (tests/support/FrameworkAssertionCheck.h). With
// none, an assertion is logged as the framework logs it. Optimised builds
// compile the assertions out; the framework does not read this header there.
using FrameworkAssertionHandler = void (*) (const char* file, int line) noexcept;

// One slot for the whole process: exported, so that a library built with
// hidden symbols (a native library) shares it with the program.
__attribute__ ((visibility ("default"))) inline std::atomic<FrameworkAssertionHandler>& FrameworkAssertionHandlerSlot() noexcept
{
    static std::atomic<FrameworkAssertionHandler> slot { nullptr };
    return slot;
}

#if defined (DEBUG) || defined (_DEBUG) || ! (defined (NDEBUG) || defined (_NDEBUG))
 #define JUCE_LOG_CURRENT_ASSERTION \
    { \
        if (auto trellaneAssertionHandler = FrameworkAssertionHandlerSlot().load (std::memory_order_acquire)) \
            trellaneAssertionHandler (__FILE__, __LINE__); \
        else \
            ::juce::logAssertion (__FILE__, __LINE__); \
    }
#endif
