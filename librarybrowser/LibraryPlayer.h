#pragma once

#include "platform/JuceIncludes.h"

class OmbrixObjects;
class OmbrixSoundView;
class OmbrixToggle;

// The audio preview strip of a product: a round play/stop button and the
// sample's waveform (which shows the play position), or "Downloading..."
// while the sample is not there. The strip is a capsule that lights up while
// the sound plays. Its owner downloads the sample and hands the file to
// LoadFile. Message thread only.
class LibraryPlayer : public juce::Component,
                      public juce::ActionListener,
                      public juce::Button::Listener
{
public:
    static constexpr juce::uint32 playingColour = 0xfffde613;
    static constexpr juce::uint32 idleColour = 0xff585858;
    // Used when the sound manager knows no output rate.
    static constexpr double fallbackOutputRate = 48000.0;
    // A play that stopped beyond this share of the length starts over.
    static constexpr double restartProportion = 0.99;

    explicit LibraryPlayer (OmbrixObjects* globals);
    ~LibraryPlayer() override;

    // Loads the sample; on success the play button is enabled and the
    // waveform shown, otherwise the player is empty again.
    bool LoadFile (const juce::File& file);
    // Stops a playing sound and moves it back to the start.
    void Stop();

    OmbrixSoundView* GetSoundView() const noexcept { return soundView.get(); }
    OmbrixToggle* GetPlayButton() const noexcept { return playButton.get(); }
    juce::Label* GetDownloadingLabel() const noexcept { return downloadingLabel.get(); }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void actionListenerCallback (const juce::String& message) override;
    void buttonClicked (juce::Button* button) override;

private:
    double GetOutputRate() const;

    OmbrixObjects* globals;
    std::unique_ptr<OmbrixSoundView> soundView;
    std::unique_ptr<OmbrixToggle> playButton;
    std::unique_ptr<juce::Label> downloadingLabel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryPlayer)
};
