#include "host/audio/JackMessages.h"
#include "platform/JuceIncludes.h"

#include <atomic>
#include <dlfcn.h>

namespace
{
void LogJackMessage (const char* message)
{
    if (message == nullptr)
        return;
    juce::Logger::writeToLog ("JACK: " + juce::String::fromUTF8 (message).trimEnd());
}
}

void JackMessages::SendToLog()
{
    static std::atomic<bool> sent { false };
    if (sent.exchange (true))
        return;

    // The framework opens the same library by this name; it stays loaded so
    // that the functions set here stay valid.
    void* library = ::dlopen ("libjack.so.0", RTLD_LAZY | RTLD_LOCAL);
    if (library == nullptr)
        return;

    using SetMessageFunction = void (*) (void (*) (const char*));
    for (auto* name : { "jack_set_error_function", "jack_set_info_function" })
        if (auto* symbol = ::dlsym (library, name))
            reinterpret_cast<SetMessageFunction> (symbol) (LogJackMessage);
}
