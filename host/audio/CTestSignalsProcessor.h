#pragma once

#include "platform/JuceIncludes.h"

// What the main audio path asks of the test-signal module once per block: the
// choice between device input and the audio-file player, the player itself,
// and the engine's run over a 48 kHz block. Audio thread, except where noted.
class CTestSignalsProcessor
{
public:
    virtual ~CTestSignalsProcessor() = default;

    virtual bool IsFileSourceSelected() const = 0;
    virtual bool IsFilePlaying() const = 0;
    virtual void SetFilePlaying (bool playing) = 0;
    virtual bool IsFileLooping() const = 0;
    // The audio-file player; prepared with the device (message thread).
    virtual juce::AudioTransportSource& GetTransportSource() = 0;

    // Runs the engine over one block at 48 kHz: the input in left and right,
    // replaced by the engine's output.
    virtual void ProcessBlock (int numSamples, float* left, float* right, juce::MidiBuffer& midi) = 0;
    // Sizes what ProcessBlock needs for blocks up to this many samples, so
    // that the audio thread does not grow it (message thread, device stopped).
    virtual void PrepareForBlocks (int /*maxSamples*/) {}
};
