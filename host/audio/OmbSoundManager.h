#pragma once

#include "platform/JuceIncludes.h"

// The process's mixer of the sounds modules play, with the format manager
// sounds open their files with and the thumbnail cache waveform views draw
// from, kept on disk between runs.
class OmbSoundManager : public juce::MixerAudioSource
{
public:
    static constexpr int maxThumbnails = 1000;

    OmbSoundManager();
    // The thumbnail cache is read from and written to this file.
    explicit OmbSoundManager (const juce::File& thumbCacheFile);
    ~OmbSoundManager() override;

    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;

    // Adds the mix of the playing sounds to a device block when the mix
    // buffer is not longer than the block.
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
    // entries. A file that fails the check gives false and nothing.
    static bool CheckThumbCacheBytes (const void* data, size_t size, juce::MemoryBlock& checked);

private:
    juce::File thumbCacheFile;
    std::unique_ptr<juce::AudioBuffer<float>> mixBuffer;
    std::unique_ptr<juce::AudioSourceChannelInfo> mixInfo;
    juce::AudioFormatManager formatManager;
    juce::AudioThumbnailCache thumbnailCache { maxThumbnails };

    JUCE_DECLARE_NON_COPYABLE (OmbSoundManager)
};
