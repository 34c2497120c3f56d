#pragma once

#include "host/audio/LockFreeSourcePlayer.h"

// A component that is itself the source a device plays: it owns the device
// manager and the player between them, whose callback takes no lock.
// Message thread.
class CAudioComponent : public juce::Component,
                        public juce::AudioSource
{
public:
    CAudioComponent();
    // ShutdownAudio must have been called, so that the device stops before
    // the derived source goes.
    ~CAudioComponent() override;

    // Opens the device for the channels from the state (the default device
    // when there is none or it cannot be opened) and plays this component
    // through it. Answers the device manager's reason when it opened none.
    juce::String SetAudioChannels (int inputChannels, int outputChannels, const juce::XmlElement* state = nullptr);
    // Stops playing this component and closes the device; nothing when it
    // is not open.
    void ShutdownAudio();

    juce::AudioDeviceManager deviceManager;

private:
    LockFreeSourcePlayer player;

    JUCE_DECLARE_NON_COPYABLE (CAudioComponent)
};
