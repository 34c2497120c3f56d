#include "app/shell/CAudioComponent.h"

CAudioComponent::CAudioComponent() = default;

CAudioComponent::~CAudioComponent()
{
    jassert (player.GetCurrentSource() == nullptr);
}

juce::String CAudioComponent::SetAudioChannels (int inputChannels, int outputChannels, const juce::XmlElement* state)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto error = deviceManager.initialise (inputChannels, outputChannels, state, true);
    deviceManager.addAudioCallback (&player);
    player.SetSource (this);
    return error;
}

void CAudioComponent::ShutdownAudio()
{
    JUCE_ASSERT_MESSAGE_THREAD
    player.SetSource (nullptr);
    deviceManager.removeAudioCallback (&player);
    deviceManager.closeAudioDevice();
}
