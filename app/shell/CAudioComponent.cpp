#include "app/shell/CAudioComponent.h"

CAudioComponent::CAudioComponent() = default;

CAudioComponent::~CAudioComponent()
{
    jassert (player.GetCurrentSource() == nullptr);
}

juce::String CAudioComponent::SetAudioChannels (int inputChannels, int outputChannels, const juce::XmlElement* state)
{
    JUCE_ASSERT_MESSAGE_THREAD
    // The player is the device's callback before the device opens, so that
    // the first block the device asks for already plays this component
    // (added after the opening, it would wait for the device's next period).
    player.SetSource (this);
    deviceManager.addAudioCallback (&player);
    return deviceManager.initialise (inputChannels, outputChannels, state, true);
}

void CAudioComponent::ShutdownAudio()
{
    JUCE_ASSERT_MESSAGE_THREAD
    player.SetSource (nullptr);
    deviceManager.removeAudioCallback (&player);
    deviceManager.closeAudioDevice();
}
