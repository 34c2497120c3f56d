#pragma once

#include "platform/JuceIncludes.h"

#include <memory>

// A positionable source over samples held in memory, shared read-only, so
// that a second reader can read the same samples with a cursor of its own.
class MemoryPositionableSource : public juce::PositionableAudioSource
{
public:
    explicit MemoryPositionableSource (std::shared_ptr<const juce::AudioBuffer<float>> samples);

    void prepareToPlay (int, double) override {}
    void releaseResources() override {}
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;
    void setNextReadPosition (juce::int64 newPosition) override { position = newPosition; }
    juce::int64 getNextReadPosition() const override { return position; }
    juce::int64 getTotalLength() const override { return length; }
    bool isLooping() const override { return looping; }
    void setLooping (bool shouldLoop) override { looping = shouldLoop; }

private:
    std::shared_ptr<const juce::AudioBuffer<float>> copy;
    std::atomic<juce::int64> position { 0 };
    juce::int64 length = 0;
    std::atomic<bool> looping { false };
};
