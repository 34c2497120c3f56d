#pragma once

#include "platform/JuceIncludes.h"
#include "platform/ReadSections.h"

#include <atomic>
#include <mutex>
#include <vector>

// A two-channel mixer of audio sources whose callback takes no lock: the
// inputs are an immutable list that a change replaces as a whole, and the
// callback reads whichever list is current inside a read section. A change
// returns once no callback still renders from the list it replaced, so that
// a removed input may be destroyed right after. Inputs are not owned.
class LockFreeMixerSource : public juce::AudioSource
{
public:
    LockFreeMixerSource();
    ~LockFreeMixerSource() override;

    // Adds an input, prepared first with the mixer's block size and rate
    // when the mixer is prepared; nothing for null or an input already
    // there. Any thread but the audio thread.
    void AddInputSource (juce::AudioSource* input);
    // Takes an input out and releases its resources; returns once no block
    // renders it. Any thread but the audio thread.
    void RemoveInputSource (juce::AudioSource* input);
    void RemoveAllInputs();

    // The device's order: prepared before the first block, released after
    // the last. The inputs are prepared and released with the mixer.
    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;
    // Audio thread: the first input renders into the block, each further
    // one is added to it; silence without inputs. Never locks or allocates.
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;

protected:
    // Calls visit (input) for each input of the current list, inside a read
    // section, so that no input it is given is removed meanwhile; stops at
    // the first true and answers whether there was one. Any thread; never
    // locks. visit must not change the inputs.
    template <typename Visit>
    bool AnyInput (Visit&& visit) const
    {
        const ReadSections::Reader reading (sections);
        for (auto* input : *inputs.load())
            if (visit (input))
                return true;
        return false;
    }

private:
    using TInputList = std::vector<juce::AudioSource*>;

    // Writer, under the writer lock: makes the list current and frees the
    // one it replaces once no block reads it.
    void Publish (TInputList* list);

    std::atomic<TInputList*> inputs;
    ReadSections sections;
    std::mutex writerLock;
    int blockSize = 0;
    double rate = 0.0;
    // Where the inputs after the first render before they are added.
    juce::AudioBuffer<float> addBuffer;

    JUCE_DECLARE_NON_COPYABLE (LockFreeMixerSource)
};
