#pragma once

#include "platform/JuceIncludes.h"

class OmbrixObjects;

// The "Audio/MIDI" page of the host preferences: the framework's device
// selector for the host's device manager in a scrolling view. Each change of
// the device manager replaces the device state the host main component keeps
// between runs. Not a PrefPage: the panel neither refreshes it nor tells it
// that it closes. Message thread only.
class AudioPrefs : public juce::Component,
                   public juce::ChangeListener
{
public:
    // Neither is owned; the device manager must outlive the page.
    AudioPrefs (juce::AudioDeviceManager& deviceManager, OmbrixObjects* objects);
    ~AudioPrefs() override;

    void changeListenerCallback (juce::ChangeBroadcaster*) override;
    void resized() override;
    void paint (juce::Graphics&) override;

    juce::AudioDeviceSelectorComponent& GetSelector() { return *selector; }

private:
    std::unique_ptr<juce::AudioDeviceSelectorComponent> selector;
    juce::AudioDeviceManager& deviceManager;
    // Destroyed before the selector it shows.
    juce::Viewport view;
    OmbrixObjects* objects;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioPrefs)
};
