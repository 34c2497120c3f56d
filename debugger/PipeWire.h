#pragma once

#include "platform/JuceIncludes.h"

#include <memory>
#include <vector>

// The bytes of the pipe between the designer and its test client, checked as
// they arrive: frames (a 4-byte little-endian length, then one serialised
// ValueTree), the channel's own control trees, and the reassembly of messages
// sent in segments. Nothing here trusts the peer: every length, count and
// segment number is checked before it is used. No pipe and no threads here,
// so that a fuzz run can feed these classes any bytes.
namespace PipeWire
{
    // Largest frame body and largest reassembled message accepted.
    constexpr int maximumFrameBytes = 1 << 20;
    // Payload of one segment, and the size ranges of the three ways to send.
    constexpr int segmentBytes = 2000;
    constexpr int largestWholeMessage = 2000;
    constexpr int largestSegmentedMessage = 20000;
    // A message whose next segment does not come within this time is dropped.
    constexpr int partialMessageTimeoutMs = 30000;
    // Pending segmented messages kept at once; more drop the oldest.
    constexpr int maximumPendingMessages = 16;

    // The 4-byte length and the body as one block.
    juce::MemoryBlock MakeFrame (const juce::MemoryBlock& body);
    juce::MemoryBlock Serialise (const juce::ValueTree& tree);

    // "<32 hex digits>.tmp": the only large-message file name accepted.
    bool IsLargeMessageFileName (const juce::String& fileName);

    // A tree from frame or message bytes, read with the bounded reader; an
    // invalid tree with the reason when the bytes hold none.
    juce::ValueTree ReadTree (const void* data, size_t size, juce::String& whyNot);

    // Why an application message is not passed on; empty when it may be.
    juce::String CheckApplicationMessage (const juce::ValueTree& tree);
}

// Cuts a byte stream into frame bodies. Any bytes can be pushed; a negative or
// oversized length breaks the stream for good (the channel then closes).
class CPipeFrameDecoder
{
public:
    enum class Result { needMore, frame, broken };

    void Push (const void* data, size_t size);
    // The next frame body when one is complete; `broken` with the reason when
    // the stream can no longer be trusted.
    Result Next (juce::MemoryBlock& body, juce::String& whyBroken);
    // Bytes of an unfinished frame are waiting.
    bool HasPartialFrame() const noexcept { return buffered.getSize() > 0; }

private:
    juce::MemoryBlock buffered;
    bool broken = false;
};

// Reassembles messages sent in segments. Each segment's numbers are checked:
// 1..count exactly once, one count and one total length for the whole message,
// segments of the full size but the last, and the joined bytes of that total
// length. A message that breaks a rule is dropped whole, with a log line.
class CSegmentAssembler
{
public:
    enum class Result { stored, completed, dropped };

    // One "PartialMessage" tree. On `completed` the message is in `message`
    // (already checked as an application message); `logLine`, when set, says
    // what was dropped (also an older message that made room for this one).
    Result Offer (const juce::ValueTree& segment, juce::int64 nowMs, juce::ValueTree& message, juce::String& logLine);
    // Drops messages whose next segment is overdue; one log line each.
    void DropOverdue (juce::int64 nowMs, juce::StringArray& logLines);
    int GetNumPending() const noexcept { return (int) pending.size(); }

private:
    struct TPending
    {
        int messageId = 0, totalSegments = 0, totalLength = 0;
        juce::int64 lastSegmentMs = 0;
        std::vector<std::unique_ptr<juce::MemoryBlock>> segments; // index = number - 1
        int received = 0;
    };
    std::vector<std::unique_ptr<TPending>> pending;

    void Remove (const TPending* message);
};
