/*
 * Connects one replaceable source to a device callback. SetSource prepares the new source, swaps
 * the pointer, waits for blocks in progress and then releases the old source; device start and
 * stop prepare and release whichever source is set. setupLock serialises those three, and a rate
 * above zero marks a running device. The callback builds a block over the device's own output
 * memory plus spare channels, lets the source render in place and applies the gain last.
 */
#include "host/audio/LockFreeSourcePlayer.h"

LockFreeSourcePlayer::~LockFreeSourcePlayer()
{
    // A source still set here would miss its release.
    jassert (current.load() == nullptr);
}

void LockFreeSourcePlayer::SetSource (juce::AudioSource* source)
{
    juce::AudioSource* old = nullptr;
    {
        std::lock_guard<std::mutex> hold (setupLock);
        if (current.load() == source)
            return;
        // Has to happen before the exchange, because the next callback may already render the new
        // source.
        if (source != nullptr && rate > 0.0)
            source->prepareToPlay (blockSize, rate);
        old = current.exchange (source);
        sections.WaitForReaders();
        // At rate 0 the device is stopped and audioDeviceStopped has released the source, or it
        // was never prepared here, so there is nothing to release.
        if (old != nullptr && rate > 0.0)
            old->releaseResources();
    }
}

void LockFreeSourcePlayer::audioDeviceAboutToStart (juce::AudioIODevice* device)
{
    std::lock_guard<std::mutex> hold (setupLock);
    rate = device->getCurrentSampleRate();
    blockSize = device->getCurrentBufferSizeSamples();
    extraInputs.setSize (maxChannels, juce::jmax (1, blockSize), false, false, false);
    // Starts at the current gain, so that the first block does not ramp from a value left by an
    // earlier run.
    lastGain = gain.load (std::memory_order_relaxed);
    pace.Reset();
    if (auto* source = current.load())
        source->prepareToPlay (blockSize, rate);
}

void LockFreeSourcePlayer::audioDeviceStopped()
{
    std::lock_guard<std::mutex> hold (setupLock);
    if (auto* source = current.load())
        source->releaseResources();
    rate = 0.0;
    blockSize = 0;
    extraInputs.setSize (maxChannels, 0);
}

void LockFreeSourcePlayer::audioDeviceIOCallbackWithContext (const float* const* inputs, int numInputs,
                                                             float* const* outputs, int numOutputs, int numSamples,
                                                             const juce::AudioIODeviceCallbackContext&)
{
    if (numSamples <= 0)
        return;
    const DevicePace::Block paced (pace, numSamples, rate);
    // Channels past those a block can carry stay silent.
    for (int c = maxChannels; c < numOutputs; ++c)
        if (outputs[c] != nullptr)
            juce::FloatVectorOperations::clear (outputs[c], numSamples);
    numOutputs = juce::jmin (numOutputs, maxChannels);
    numInputs = juce::jmin (numInputs, maxChannels);

    // Must be open before the source is loaded and stay open until rendering ends, since
    // SetSource's wait depends on it.
    const ReadSections::Reader reading (sections);
    juce::AudioSource* source = current.load();
    if (source == nullptr)
    {
        for (int c = 0; c < numOutputs; ++c)
            if (outputs[c] != nullptr)
                juce::FloatVectorOperations::clear (outputs[c], numSamples);
        return;
    }

    // The outputs carry the inputs in; inputs past the outputs go to spare
    // channels while they fit, and are dropped in a block longer than the
    // device promised.
    float* channels[maxChannels];
    // Null outputs are skipped, so block channels are packed and may not match device channel
    // numbers.
    int count = 0;
    for (int c = 0; c < numOutputs; ++c)
    {
        if (outputs[c] == nullptr)
            continue;
        if (c < numInputs && inputs[c] != nullptr)
            juce::FloatVectorOperations::copy (outputs[c], inputs[c], numSamples);
        else
            juce::FloatVectorOperations::clear (outputs[c], numSamples);
        channels[count++] = outputs[c];
    }
    if (numSamples <= extraInputs.getNumSamples())
        for (int c = numOutputs; c < numInputs && count < maxChannels; ++c)
            if (inputs[c] != nullptr)
            {
                // With 2 outputs and 4 inputs, inputs 2 and 3 use spare channels 0 and 1 and
                // become block channels 2 and 3.
                float* spare = extraInputs.getWritePointer (c - numOutputs);
                juce::FloatVectorOperations::copy (spare, inputs[c], numSamples);
                channels[count++] = spare;
            }

    juce::AudioBuffer<float> block (channels, count, numSamples);
    source->getNextAudioBlock (juce::AudioSourceChannelInfo (&block, 0, numSamples));

    const float target = gain.load (std::memory_order_relaxed);
    // A changed gain is spread over the whole block to avoid a click; a steady gain of 1 leaves
    // the samples untouched.
    if (target != lastGain)
        block.applyGainRamp (0, numSamples, lastGain, target);
    else if (target != 1.0f)
        block.applyGain (target);
    lastGain = target;
}
