/*
 * Carries MIDI from the producer threads to the audio callback through one ring of bytes. A
 * producer packs stamp, length and data into a record and publishes it whole; the callback copies
 * out what is ready, turns each stamp into a sample offset from the previous block, then maps
 * those offsets onto the current block. The producers share a mutex that the callback does not
 * take, so the fifo sees one writer and one reader at a time. lastBlockMs links one block to the
 * next.
 */
#include "host/audio/LockFreeMidiCollector.h"

#include <cstring>

namespace
{
constexpr int midiHeaderBytes = (int) sizeof (double) + (int) sizeof (int);
// Blocks' worth of arrival time that one block still squeezes in.
constexpr int midiSqueezeBlocks = 32;
} // namespace

LockFreeMidiCollector::LockFreeMidiCollector()
    : ring ((size_t) queueBytes), takenBytes ((size_t) queueBytes)
{
    // Each queued message takes a header and at least one byte.
    taken.reserve ((size_t) (queueBytes / (midiHeaderBytes + 1) + 1));
    lastBlockMs = juce::Time::getMillisecondCounterHiRes();
}

void LockFreeMidiCollector::Reset (double newSampleRate)
{
    jassert (newSampleRate > 0.0);
    sampleRate = newSampleRate;
    // The consumer's side of the queue: what is queued is dropped.
    fifo.finishedRead (fifo.getNumReady());
    // Restarts the clock, so that time spent stopped does not count as elapsed time in the first
    // block.
    lastBlockMs = juce::Time::getMillisecondCounterHiRes();
}

void LockFreeMidiCollector::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    AddMessageToQueue (message);
}

// A record may run past the ring's end, so the fifo hands out two ranges: 20 bytes with 8 left
// before the end go 8 to start1 and 12 to start2.
void LockFreeMidiCollector::WriteBytes (int start1, int size1, int start2, int size2, const juce::uint8* from)
{
    if (size1 > 0)
        std::memcpy (ring.data() + start1, from, (size_t) size1);
    if (size2 > 0)
        std::memcpy (ring.data() + start2, from + size1, (size_t) size2);
}

void LockFreeMidiCollector::AddMessageToQueue (const juce::MidiMessage& message)
{
    jassert (message.getTimeStamp() != 0);
    const int size = message.getRawDataSize();
    if (size <= 0 || midiHeaderBytes + size > queueBytes)
        return;

    // Header and bytes in one piece, so that they reach the callback together.
    std::vector<juce::uint8> record ((size_t) (midiHeaderBytes + size));
    const double stamp = message.getTimeStamp();
    std::memcpy (record.data(), &stamp, sizeof (stamp));
    std::memcpy (record.data() + sizeof (stamp), &size, sizeof (size));
    std::memcpy (record.data() + midiHeaderBytes, message.getRawData(), (size_t) size);

    // The record is built before this, so that producers hold the lock only for the copy.
    std::lock_guard<std::mutex> hold (producerLock);
    if (fifo.getFreeSpace() < (int) record.size())
        return;
    int start1, size1, start2, size2;
    fifo.prepareToWrite ((int) record.size(), start1, size1, start2, size2);
    WriteBytes (start1, size1, start2, size2, record.data());
    // Makes the bytes visible to the callback, so it must come after both copies.
    fifo.finishedWrite (size1 + size2);
}

void LockFreeMidiCollector::RemoveNextBlockOfMessages (juce::MidiBuffer& into, int numSamples)
{
    jassert (numSamples > 0);
    const double nowMs = juce::Time::getMillisecondCounterHiRes();
    const double sinceMs = lastBlockMs;
    // Moved on before the early return, so that a block without messages still advances the clock.
    lastBlockMs = nowMs;

    // Everything queued, in one contiguous copy.
    const int ready = fifo.getNumReady();
    if (ready <= 0 || numSamples <= 0)
        return;
    {
        int start1, size1, start2, size2;
        fifo.prepareToRead (ready, start1, size1, start2, size2);
        if (size1 > 0)
            std::memcpy (takenBytes.data(), ring.data() + start1, (size_t) size1);
        if (size2 > 0)
            std::memcpy (takenBytes.data() + size1, ring.data() + start2, (size_t) size2);
        // Gives the space back to the producers at once; the parsing below reads only takenBytes.
        fifo.finishedRead (size1 + size2);
    }

    // Arrival times as sample positions since the last block.
    taken.clear();
    juce::int64 newest = 0;
    for (int at = 0; at + midiHeaderBytes <= ready;)
    {
        double stamp;
        int size;
        std::memcpy (&stamp, takenBytes.data() + at, sizeof (stamp));
        std::memcpy (&size, takenBytes.data() + at + sizeof (stamp), sizeof (size));
        // At 48000 Hz a stamp 10 ms after the last block gives sample 480; one from before that
        // block gives a negative sample.
        const auto sample = (juce::int64) ((stamp - 0.001 * sinceMs) * sampleRate);
        newest = taken.empty() ? sample : juce::jmax (newest, sample);
        taken.push_back ({ sample, at + midiHeaderBytes, size });
        at += midiHeaderBytes + size;
    }

    const auto oldestKept = newest - (juce::int64) sampleRate;
    juce::int64 sourceSamples = juce::jmax ((juce::int64) 1, (juce::int64) juce::roundToInt ((nowMs - sinceMs) * 0.001 * sampleRate));
    const juce::int64 block = numSamples;
    juce::int64 from = 0;
    if (sourceSamples > block * midiSqueezeBlocks)
    {
        // With a block of 480 and 19200 samples elapsed, the window is the last 15360, so from is
        // 3840 and earlier events are skipped.
        from = sourceSamples - block * midiSqueezeBlocks;
        sourceSamples = block * midiSqueezeBlocks;
    }
    for (const auto& event : taken)
    {
        if (event.sample < oldestKept || (from > 0 && event.sample < from))
            continue;
        // For a block of 480: with 960 samples elapsed, an event at 600 lands on 300; with 240
        // elapsed, one at 100 lands on 340.
        const juce::int64 position = sourceSamples > block ? (event.sample - from) * block / sourceSamples
                                                           : event.sample + (block - sourceSamples);
        into.addEvent (takenBytes.data() + event.offset, event.size, (int) juce::jlimit ((juce::int64) 0, block - 1, position));
    }
}
