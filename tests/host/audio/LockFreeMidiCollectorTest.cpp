#include "host/audio/LockFreeMidiCollector.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{
juce::MidiMessage StampedNote (int note)
{
    auto message = juce::MidiMessage::noteOn (1, note, (juce::uint8) 100);
    message.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);
    return message;
}

} // namespace

TEST(LockFreeMidiCollector, ABlockTakesWhatArrivedSinceTheLastInOrderAndResetDropsTheRest)
{
    LockFreeMidiCollector collector;
    collector.Reset (48000.0);
    juce::MidiBuffer block;
    block.ensureSize (4096);

    for (int note : { 60, 62, 64 })
        collector.AddMessageToQueue (StampedNote (note));
    // A system-exclusive message travels whole.
    const juce::uint8 sysex[] = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 };
    auto longMessage = juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex));
    longMessage.setTimeStamp (juce::Time::getMillisecondCounterHiRes() * 0.001);
    collector.AddMessageToQueue (longMessage);

    collector.RemoveNextBlockOfMessages (block, 128);
    ASSERT_EQ(block.getNumEvents(), 4);
    auto it = block.begin();
    for (int note : { 60, 62, 64 })
        EXPECT_EQ((*it++).getMessage().getNoteNumber(), note);
    EXPECT_TRUE((*it).getMessage().isSysEx());
    EXPECT_EQ((*it).getMessage().getSysExDataSize(), (int) sizeof (sysex));

    block.clear();
    collector.RemoveNextBlockOfMessages (block, 128);
    EXPECT_TRUE(block.isEmpty());

    collector.AddMessageToQueue (StampedNote (70));
    collector.Reset (44100.0);
    collector.RemoveNextBlockOfMessages (block, 128);
    EXPECT_TRUE(block.isEmpty());

    // A full queue drops what does not fit and keeps what did.
    for (int i = 0; i < LockFreeMidiCollector::queueBytes; ++i)
        collector.AddMessageToQueue (StampedNote (i % 128));
    collector.RemoveNextBlockOfMessages (block, 4096);
    EXPECT_GT(block.getNumEvents(), 1000);
    EXPECT_LT(block.getNumEvents(), LockFreeMidiCollector::queueBytes / 12);
}

// Two producer threads (as two input devices would) and the audio thread
// taking blocks: every message arrives once, each producer's in its order.
// All carry one time stamp and the blocks are long, so that however the
// threads are scheduled no message is old enough to be dropped.
TEST(LockFreeMidiCollector, MessagesFromOtherThreadsArriveOnceAndInOrder)
{
    LockFreeMidiCollector collector;
    collector.Reset (48000.0);
    // Together less than the queue holds, however far the taker falls behind.
    constexpr int perProducer = 1000;
    const double stamp = juce::Time::getMillisecondCounterHiRes() * 0.001;
    std::atomic<int> producersDone { 0 };
    std::vector<std::thread> producers;
    for (int channel = 1; channel <= 2; ++channel)
        producers.emplace_back ([&, channel] {
            for (int i = 0; i < perProducer; ++i)
            {
                auto message = juce::MidiMessage::controllerEvent (channel, i / 128, i % 128);
                message.setTimeStamp (stamp);
                collector.AddMessageToQueue (message);
                if (i % 64 == 0)
                    std::this_thread::yield();
            }
            ++producersDone;
        });

    std::vector<int> next (3, 0);
    bool inOrder = true;
    juce::MidiBuffer block;
    block.ensureSize (1 << 16);
    for (bool last = false; ! last;)
    {
        last = producersDone.load() == 2;
        block.clear();
        collector.RemoveNextBlockOfMessages (block, 1 << 20);
        for (const auto event : block)
        {
            const auto message = event.getMessage();
            const int index = message.getControllerNumber() * 128 + message.getControllerValue();
            inOrder = inOrder && index == next[(size_t) message.getChannel()];
            next[(size_t) message.getChannel()] = index + 1;
        }
    }
    for (auto& t : producers)
        t.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(next[1], perProducer);
    EXPECT_EQ(next[2], perProducer);
}
