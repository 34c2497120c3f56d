/*
 * Mixes sources by letting the first render straight into the block and adding the others through
 * addBuffer. Writers copy the current list, change the copy and hand it to Publish, which swaps
 * the pointer and waits for readers before freeing the old list. writerLock keeps writers from
 * overwriting each other's changes and guards the block size and rate. The callback relies only on
 * its read section to keep the list and its inputs alive.
 */
#include "host/audio/LockFreeMixerSource.h"

#include <algorithm>

LockFreeMixerSource::LockFreeMixerSource() : inputs (new TInputList()) {}

LockFreeMixerSource::~LockFreeMixerSource()
{
    RemoveAllInputs();
    // RemoveAllInputs leaves a fresh empty list behind, which is still owned here.
    delete inputs.load();
}

// The order matters: after the exchange new readers get the new list, so the wait covers the last
// ones that can hold the old list, and only then is it deleted.
void LockFreeMixerSource::Publish (TInputList* list)
{
    TInputList* old = inputs.exchange (list);
    sections.WaitForReaders();
    delete old;
}

void LockFreeMixerSource::AddInputSource (juce::AudioSource* input)
{
    if (input == nullptr)
        return;
    std::lock_guard<std::mutex> hold (writerLock);
    const TInputList& now = *inputs.load();
    if (std::find (now.begin(), now.end(), input) != now.end())
        return;
    // Prepared before it is published, since a callback may render it right after the swap.
    if (rate > 0.0)
        input->prepareToPlay (blockSize, rate);
    auto* next = new TInputList (now);
    next->push_back (input);
    Publish (next);
}

void LockFreeMixerSource::RemoveInputSource (juce::AudioSource* input)
{
    if (input == nullptr)
        return;
    {
        std::lock_guard<std::mutex> hold (writerLock);
        const TInputList& now = *inputs.load();
        if (std::find (now.begin(), now.end(), input) == now.end())
            return;
        auto* next = new TInputList (now);
        next->erase (std::find (next->begin(), next->end(), input));
        Publish (next);
    }
    // Publish has already waited for the readers, so no block is rendering the input when its
    // resources go.
    input->releaseResources();
}

void LockFreeMixerSource::RemoveAllInputs()
{
    TInputList removed;
    {
        std::lock_guard<std::mutex> hold (writerLock);
        removed = *inputs.load();
        Publish (new TInputList());
    }
    for (auto* input : removed)
        input->releaseResources();
}

void LockFreeMixerSource::prepareToPlay (int samplesPerBlockExpected, double sampleRate)
{
    addBuffer.setSize (2, juce::jmax (1, samplesPerBlockExpected));
    std::lock_guard<std::mutex> hold (writerLock);
    blockSize = samplesPerBlockExpected;
    rate = sampleRate;
    for (auto* input : *inputs.load())
        input->prepareToPlay (samplesPerBlockExpected, sampleRate);
}

void LockFreeMixerSource::releaseResources()
{
    {
        std::lock_guard<std::mutex> hold (writerLock);
        for (auto* input : *inputs.load())
            input->releaseResources();
        blockSize = 0;
        rate = 0.0;
    }
    addBuffer.setSize (2, 0);
}

void LockFreeMixerSource::getNextAudioBlock (const juce::AudioSourceChannelInfo& info)
{
    // Opened before the list is loaded; a list loaded outside the section could be freed while in
    // use.
    const ReadSections::Reader reading (sections);
    const TInputList& list = *inputs.load();
    if (list.empty())
    {
        info.clearActiveBufferRegion();
        return;
    }
    list.front()->getNextAudioBlock (info);
    if (list.size() == 1)
        return;

    // Longer blocks than prepared for are added in pieces of the buffer's
    // length, which the inputs cannot tell from shorter blocks.
    const int channels = juce::jmin (info.buffer->getNumChannels(), addBuffer.getNumChannels());
    const int piece = addBuffer.getNumSamples();
    // A released mixer has a buffer of length 0, and a piece of 0 would keep the loop below from
    // advancing.
    if (piece <= 0 || channels <= 0)
        return;
    for (size_t i = 1; i < list.size(); ++i)
        for (int done = 0; done < info.numSamples; done += piece)
        {
            // With 512 samples prepared and a block of 1200, the pieces are 512, 512 and 176.
            const int n = juce::jmin (piece, info.numSamples - done);
            juce::AudioBuffer<float> part (addBuffer.getArrayOfWritePointers(), channels, n);
            list[i]->getNextAudioBlock (juce::AudioSourceChannelInfo (&part, 0, n));
            for (int ch = 0; ch < channels; ++ch)
                info.buffer->addFrom (ch, info.startSample + done, part, ch, 0, n);
        }
}
