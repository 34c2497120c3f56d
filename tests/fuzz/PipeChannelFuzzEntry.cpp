// Fuzz entry point of the pipe channel's receiving side, in the form coverage
// fuzzers call: any bytes are cut into frames by the frame reader, and every
// frame is handled as the channel's reader thread handles it (control trees,
// segments into the assembler, large-message notices, application messages).
// The process stops on a broken promise.

#include "FuzzFixture.h"
#include "debugger/CInterAppCommChannel.h"

#include <cstdio>
#include <cstdlib>

namespace
{
[[noreturn]] void PipeFuzzBroken (const char* promise)
{
    std::fprintf (stderr, "pipe channel broke its promise: %s\n", promise);
    std::abort();
}

// A channel whose pipe never opened: it handles frames but sends nothing.
class FuzzedChannel : public CInterAppCommChannel
{
public:
    FuzzedChannel() : CInterAppCommChannel ({}, false, nullptr) {}
    void HandleFrame (const juce::MemoryBlock& body) override
    {
        if (body.getSize() == 0 || (int) body.getSize() > PipeWire::maximumFrameBytes)
            PipeFuzzBroken ("frames are 1 byte to 1 MB");
        CInterAppCommChannel::HandleFrame (body);
    }
    void MessageReceived (const juce::ValueTree& message) override
    {
        if (! message.isValid() || ! message.getProperty ("commandName").isInt())
            PipeFuzzBroken ("only trees with a numeric commandName are delivered");
        if (message.hasProperty ("PartialMessageID") || message.hasProperty ("messageSegmentAck")
            || message.hasProperty ("largeMessageFileName"))
            PipeFuzzBroken ("control trees are never delivered");
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    auto& channel = FuzzFixture::Kept<FuzzedChannel>();
    CPipeFrameDecoder decoder;

    // In uneven pieces, as a pipe hands them out.
    size_t at = 0, piece = 1;
    while (at < size)
    {
        const auto count = juce::jmin (piece, size - at);
        decoder.Push (data + at, count);
        at += count;
        piece = piece * 3 + 1;

        juce::String why;
        if (! channel.HandleDecodedFrames (decoder, why))
        {
            if (why.isEmpty())
                PipeFuzzBroken ("a broken stream says why");
            return 0;
        }
    }
    return 0;
}
