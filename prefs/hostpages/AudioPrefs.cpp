/*
 * Fills a viewport with the framework's device selector and hands the host a fresh device state
 * whenever the device manager reports a change.
 */
#include "prefs/hostpages/AudioPrefs.h"
#include "prefs/hostpages/PrefsHost.h"

// The selector offers 2 to 4 inputs, 2 to 8 outputs and MIDI inputs, with channels in stereo
// pairs.
AudioPrefs::AudioPrefs (juce::AudioDeviceManager& manager, OmbrixObjects* record)
    : selector (std::make_unique<juce::AudioDeviceSelectorComponent> (manager, 2, 4, 2, 8, true, false, true, false)),
      deviceManager (manager),
      objects (record)
{
    addAndMakeVisible (view);
    view.setViewedComponent (selector.get(), false);
    deviceManager.addChangeListener (this);
}

AudioPrefs::~AudioPrefs()
{
    // The manager outlives the page and would otherwise call a deleted listener.
    deviceManager.removeChangeListener (this);
    view.setViewedComponent (nullptr, false);
}

void AudioPrefs::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    if (source != &deviceManager)
        return;
    auto* host = PrefsHost::Of (objects);
    if (host == nullptr)
        return;
    // The host's own device manager is the one whose state it keeps.
    auto* hostManager = host->GetAudioDeviceManager();
    // The state can also be null while no device setup was chosen explicitly.
    host->SetStoredAudioDeviceState (hostManager != nullptr ? hostManager->createStateXml() : nullptr);
}

void AudioPrefs::resized()
{
    view.setBounds (0, 0, getWidth(), getHeight());
    selector->setBounds (0, 0, getWidth(), getHeight());
}

void AudioPrefs::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}
