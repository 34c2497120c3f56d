#pragma once

#include "host/audio/MemoryPositionableSource.h"
#include "host/audio/OmbSoundSource.h"
#include "host/audio/SoundResampler.h"

#include <functional>
#include <memory>

class OmbSoundManager;

// A sample sound a module plays through the sound manager: loaded from a
// file, encoded bytes or float samples, played at the engine's 48 kHz (or at
// its own rate when resampling is off), and read by the module directly.
// Loads and plays happen on Java threads, the mix on the audio thread, the
// end-of-play timer on the message thread.
class OmbrixSound : public OmbSoundSource,
                    public juce::Timer,
                    public juce::ActionBroadcaster
{
public:
    static constexpr double engineRate = 48000.0;
    // Most channels a sound may have: a file of more is not loaded.
    static constexpr int maximumChannels = 64;

    explicit OmbrixSound (OmbSoundManager* manager);
    ~OmbrixSound() override;

    virtual bool LoadAudioData (const float* left, int leftLength, const float* right, int rightLength, int count, double rate);
    virtual void Play (bool deleteOnDrop);
    virtual void Stop();
    virtual bool LoadFromMemory (const void* data, size_t size);
    virtual bool LoadFromFile (const juce::File& file);
    void Unload();

    int GetNumSamples() const;
    int GetCurrentOffset() const;
    double GetPositionProportion() const;
    double GetSampleRate() const { return resampling ? outputRate.load() : sourceRate; }
    double GetSourceRate() const { return sourceRate; }
    bool IsStereo() const { return stereo; }
    void SetResampling (bool shouldResample) { resampling = shouldResample; }
    bool IsResampling() const { return resampling; }
    // The rate the resampled sound is read at: the engine's unless a player
    // of its own output rate says otherwise (a rate of 0 or less means the
    // engine's). Message thread, while the sound does not play.
    void SetOutputRate (double rate);
    double GetOutputRate() const { return outputRate; }
    // The source rate over the output rate: below 1 a sound is stretched.
    double GetResamplingRatio() const { return Ratio(); }
    bool IsLoaded() const { return play.source != nullptr; }
    bool IsPlaying() const;
    bool IsFinished() const;
    bool SeekTo (int offset);
    // Reads into the caller's arrays from a reader of the sound's own, so
    // that the mix is never disturbed; answers the number read.
    int ReadSamples (int count, float* left, int leftLength, float* right, int rightLength);
    bool Looping() const;
    void SetLooping (bool shouldLoop);
    juce::String GetMetaDataValue (const juce::String& key) const;

    // The module's callbacks on playing and stopping ("OnSoundPlayback",
    // "OnSoundStop"): on the thread that caused them.
    std::function<void()> onPlayback, onStop;

    void prepareToPlay (int samplesPerBlockExpected, double sampleRate) override;
    void releaseResources() override;
    void getNextAudioBlock (const juce::AudioSourceChannelInfo& info) override;
    juce::int64 GetReadPosition() const override;
    juce::int64 GetTotalLength() const override;
    bool IsLoopingSource() const override;
    void SoundStopped() override;

protected:
    // Stops the end-of-play timer and tells the module the sound stopped.
    void ReportStopped();

private:
    // The reader, source and resampler of one way of reading the sound.
    struct TChain
    {
        std::unique_ptr<juce::AudioFormatReader> reader;
        std::unique_ptr<juce::PositionableAudioSource> source;
        std::unique_ptr<SoundResampler> resampler;
        int preparedBlockSize = 0;
    };

    bool MakeChain (TChain& chain) const;
    bool Loaded (const juce::String& what);
    void StopAndReport (bool allowDelete);
    void timerCallback() override;
    double Ratio() const { return sourceRate / outputRate.load(); }

    OmbSoundManager* manager;
    // Where the sound came from, kept to make the reader of ReadSamples.
    juce::File originFile;
    juce::MemoryBlock originBytes;
    std::shared_ptr<const juce::AudioBuffer<float>> originSamples;
    TChain play, own;
    double sourceRate = 0.0;
    bool stereo = true;
    std::atomic<bool> resampling { true };
    std::atomic<double> outputRate { engineRate };

    JUCE_DECLARE_NON_COPYABLE (OmbrixSound)
};
