#pragma once

#include "objects/OmbrixSoundObject.h"

// A sample sound that shows itself on its module's panel: the waveform, the
// played part in its own colour and, while it plays, a line at the play
// position. A click seeks when the view is clickable.
//
// Loads and plays come from Java threads; the waveform (thumbnail) is built
// there and drawn on the message thread, each under the thumbnail lock.
class OmbrixSoundView : public juce::Component,
                        public OmbrixSoundObject
{
public:
    static constexpr juce::uint32 defaultPlayedColour = 0xfffde613;
    static constexpr juce::uint32 defaultUnplayedColour = 0xffa6a6a6;
    static constexpr juce::uint32 defaultBackgroundColour = 0xff000000;
    static constexpr juce::uint32 defaultIndicatorColour = 0xfffde613;

    OmbrixSoundView (OmbrixObjects* record, bool clickable, int millisecondsPerPoint);
    ~OmbrixSoundView() override;

    bool LoadAudioData (const float* left, int leftLength, const float* right, int rightLength, int count, double rate) override;
    void Play (bool deleteOnDrop) override;
    void Stop() override;
    bool LoadFromMemory (const void* data, size_t size) override;
    bool LoadFromFile (const juce::File& file) override;
    void SoundStopped() override;

    // Message thread (the colour natives hold the message-manager lock).
    void SetPlayedColour (juce::Colour colour);
    void SetUnplayedColour (juce::Colour colour);
    void SetBackgroundColour (juce::Colour colour);
    void SetIndicatorColour (juce::Colour colour);
    juce::Colour GetPlayedColour() const { return played; }
    juce::Colour GetUnplayedColour() const { return unplayed; }
    juce::Colour GetBackgroundColour() const { return background; }
    juce::Colour GetIndicatorColour() const { return indicator; }

    bool IsClickable() const noexcept { return clickable; }
    bool HasThumbnail() const;
    bool IsThumbnailComplete() const;
    // The key the waveform is cached under.
    juce::int64 GetThumbnailHash() const;
    bool IsPlayingFlagSet() const noexcept { return playingFlag; }

    // The cache keys: a file by its full path; bytes by their content, so
    // that different sounds never share a cached waveform.
    static juce::int64 HashOfPath (const juce::String& fullPath);
    static juce::int64 HashOfData (const void* data, size_t size);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    void timerCallback() override;
    // From any thread.
    void RepaintWhole();
    std::unique_ptr<juce::AudioThumbnail> MakeThumbnail (double sourceRate) const;
    void SetThumbnail (std::unique_ptr<juce::AudioThumbnail> made, juce::int64 hash);

    const bool clickable;
    const int millisecondsPerPoint;
    std::atomic<bool> playingFlag { false };
    juce::CriticalSection thumbnailLock;
    std::unique_ptr<juce::AudioThumbnail> thumbnail;
    juce::int64 thumbnailHash = 0;
    juce::Colour played { defaultPlayedColour }, unplayed { defaultUnplayedColour };
    juce::Colour background { defaultBackgroundColour }, indicator { defaultIndicatorColour };

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixSoundView)
    JUCE_DECLARE_NON_COPYABLE (OmbrixSoundView)
};
