// Fuzz entry point of the shared login-info file reader, in the form
// coverage fuzzers call: any bytes in as the file, and the process stops on a
// broken promise.

#include "web/client/SharedLoginFile.h"
#include "web/client/WebAccount.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    [[noreturn]] void SharedLoginBroken (const char* promise)
    {
        std::fprintf (stderr, "shared login file reader broke its promise: %s\n", promise);
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const juce::MemoryBlock bytes (data, size);
    const auto contents = SharedLoginFile::Decode (bytes, SharedLoginFile::UserAreaKey());
    if (! contents.found && (contents.email.isNotEmpty() || contents.password.isNotEmpty() || contents.hasToken))
        SharedLoginBroken ("nothing is taken from a file that fails its check");
    if (contents.hasToken && ! WebAccount::IsHeaderSafe (contents.accessToken))
        SharedLoginBroken ("a token taken from the file may stand in a header");

    // What it accepts, written again, reads back the same.
    if (contents.found)
    {
        const auto again = SharedLoginFile::Decode (SharedLoginFile::Encode (contents.email, contents.password,
                                                                             SharedLoginFile::UserAreaKey()),
                                                    SharedLoginFile::UserAreaKey());
        if (! again.found || again.email != contents.email || again.password != contents.password)
            SharedLoginBroken ("a read file writes back to the same login");
    }
    return 0;
}
