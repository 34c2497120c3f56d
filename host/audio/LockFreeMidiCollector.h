#pragma once

#include "platform/JuceIncludes.h"

#include <mutex>
#include <vector>

// MIDI from the input devices to the audio callback: each message, stamped
// with its arrival time, goes into a lock-free queue of bytes, and the
// callback takes what arrived since the last block and spreads it over the
// block by arrival time. Producers (the MIDI input threads, anything that
// adds a message) are serialised by a lock of their own; the callback takes
// no lock and allocates nothing.
class LockFreeMidiCollector : public juce::MidiInputCallback
{
public:
    // Room for this many bytes of queued messages; a message that does not
    // fit is dropped.
    static constexpr int queueBytes = 65536;

    LockFreeMidiCollector();

    // Empties the queue and starts the block clock at the rate. Only while
    // no block is being taken (the device is being prepared).
    void Reset (double sampleRate);

    // Queues a message stamped with its arrival time (seconds of the
    // high-resolution millisecond counter, as input devices stamp them).
    // Any thread.
    void AddMessageToQueue (const juce::MidiMessage& message);

    // Audio thread: empties `into`'s block of the messages that arrived since
    // the last call into it, spread over numSamples by arrival time: when
    // more time passed than the block lasts, squeezed into it (only the last
    // 32 blocks' worth is kept), else placed towards its end. A message
    // older than a second before the newest is dropped.
    void RemoveNextBlockOfMessages (juce::MidiBuffer& into, int numSamples);

    void handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message) override;

private:
    // A queued message: its header, then its bytes.
    struct TQueuedHeader
    {
        double timeStamp;
        int size;
    };
    struct TTaken
    {
        juce::int64 sample;
        int offset, size;
    };

    void WriteBytes (int start1, int size1, int start2, int size2, const juce::uint8* from);

    juce::AbstractFifo fifo { queueBytes };
    std::vector<juce::uint8> ring;
    std::mutex producerLock;

    // The callback's own state.
    double sampleRate = 44100.0;
    double lastBlockMs = 0.0;
    std::vector<juce::uint8> takenBytes;
    std::vector<TTaken> taken;

    JUCE_DECLARE_NON_COPYABLE (LockFreeMidiCollector)
};
