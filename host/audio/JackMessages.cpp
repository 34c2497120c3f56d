#include "host/audio/JackMessages.h"
#include "platform/JuceIncludes.h"
#include "platform/Utf8Text.h"

#include <atomic>
#include <cstring>
#include <dlfcn.h>

void JackMessages::LogMessage (const char* message)
{
    if (message == nullptr)
        return;
    for (const auto& line : juce::StringArray::fromLines (Utf8Text::Replacing (message, std::strlen (message))))
        if (line.trim().isNotEmpty())
            juce::Logger::writeToLog ("JACK: " + line.trimEnd());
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
            reinterpret_cast<SetMessageFunction> (symbol) (LogMessage);
}
