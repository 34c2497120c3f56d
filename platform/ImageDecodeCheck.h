#pragma once

#include "platform/JuceIncludes.h"

// The framework's PNG and JPEG decoders do not recover from a damaged file:
// the system libraries they call expect an error handler that never returns,
// and the process crashes. This check decodes PNG and JPEG data once with the
// system libraries and proper error handling, so callers can refuse damaged
// data before handing it to the framework. Any thread.
namespace ImageDecodeCheck
{
    // False when the bytes are PNG or JPEG data that does not decode cleanly;
    // true for sound PNG or JPEG data and for anything else.
    bool IsSafeToDecode (const void* data, size_t size);

    // The same for a file's content; false when the file cannot be read.
    bool IsSafeToDecode (const juce::File& file);
}
