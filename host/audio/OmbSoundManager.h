#pragma once

#include "host/audio/LockFreeMixerSource.h"
#include "host/audio/OmbSoundSource.h"

#include <atomic>

// The process's mixer of the sounds modules play, with the format manager
// sounds open their files with and the thumbnail cache waveform views draw
// from, kept on disk between runs. The mix takes no lock on the audio thread.
class OmbSoundManager : public LockFreeMixerSource,
                        private juce::Timer
{
public:
    static constexpr int maxThumbnails = 1000;

    OmbSoundManager();
    // The thumbnail cache is read from and written to this file.
    explicit OmbSoundManager (const juce::File& thumbCacheFile);
    ~OmbSoundManager() override;

    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;
    // The rate the mix was last prepared at; 0 while it is not prepared.
    double GetCurrentSampleRate() const { return currentRate.load(); }

    // The sounds in the mix. Any thread; a sound is mixed from the next block.
    void StartPlaying (OmbSoundSource* sound);
    // Takes a sound out of the mix, deleting it when it was played to be
    // deleted on drop. Not on the audio thread.
    void StopPlaying (OmbSoundSource* sound);
    bool IsPlaying (const OmbSoundSource* sound) const;
    // Audio thread: whether anything plays. Sounds at their end are only
    // marked; the message thread takes them out (and deletes those played
    // to be dropped). Reads the mix's own list of sounds, without a lock.
    bool HasPlayingSounds();
    // Message thread: takes the sounds marked finished out of the mix; runs
    // on a timer too.
    void RemoveFinishedSounds();

    // Adds the mix of the playing sounds to a block of numSamples, when that
    // fits the mix buffer. Audio thread.
    void MixInto (float* left, float* right, int numSamples);
    const juce::AudioSourceChannelInfo* GetMixInfo() const { return mixInfo.get(); }

    juce::AudioFormatManager& GetFormatManager() { return formatManager; }
    juce::AudioThumbnailCache& GetThumbnailCache() { return thumbnailCache; }

    static juce::File GetThumbCacheFile();
    void LoadThumbCache();
    void SaveThumbCache();
    void ClearThumbCache();

    // Checks a thumbnail cache file's bytes and, when every entry fits the
    // bytes left, rewrites them to `checked` with at most `maxThumbnails`
    // entries. A file that fails the check gives false and nothing. Of the
    // entries read, those whose thumbnail would be read as more than their
    // bytes hold, or as more channels than a sound has, are left out and
    // counted in `leftOut`.
    static bool CheckThumbCacheBytes (const void* data, size_t size, juce::MemoryBlock& checked, int* leftOut = nullptr);

private:
    std::atomic<double> currentRate { 0.0 };
    void timerCallback() override { RemoveFinishedSounds(); }
    void StopLocked (OmbSoundSource* sound, juce::Array<OmbSoundSource*>& toDelete, juce::Array<OmbSoundSource*>& stopped);

    juce::CriticalSection playingLock;
    juce::Array<OmbSoundSource*> playing;
    std::atomic<bool> anyFinished { false };
    juce::File thumbCacheFile;
    std::unique_ptr<juce::AudioBuffer<float>> mixBuffer;
    std::unique_ptr<juce::AudioSourceChannelInfo> mixInfo;
    juce::AudioFormatManager formatManager;
    juce::AudioThumbnailCache thumbnailCache { maxThumbnails };

    JUCE_DECLARE_NON_COPYABLE (OmbSoundManager)
};
