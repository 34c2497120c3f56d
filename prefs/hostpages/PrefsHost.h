#pragma once

#include "platform/JuceIncludes.h"

class OmbrixObjects;
class SoftwareUpdater;

// What the host's preference pages, their panel and the about box ask of the
// host main component. The main component implements it; the pages find it
// behind the record's main-component entry and, where there is none (the
// designer, the test client), skip what it would have done. Message thread.
class PrefsHost
{
public:
    virtual ~PrefsHost() = default;

    // Shows the main component's own message dialog: a yes/no question
    // carrying data (ask) or a message with one OK button. The answers go to
    // the main component's own dialog handling.
    virtual void ShowMessageOrAsk (const juce::String& dialogId, const juce::String& title, const juce::String& text,
                                   int iconKind, bool ask, const juce::var& data) = 0;
    // Applies "HiDefMode" (scale 2 or 1) and lays the windows out again.
    virtual void ApplyInterfaceScale() = 0;
    // Rebuilds the columns with the library on the side "LibraryOnLeft" gives.
    virtual void ApplyLibraryLayout() = 0;
    // The delay of the main component's and its rack's tooltips; stored as
    // "tooltipDelayMils" only while the host settings are active.
    virtual void SetTooltipDelay (int milliseconds) = 0;

    // The host's audio devices; null when it has none.
    virtual juce::AudioDeviceManager* GetAudioDeviceManager() { return nullptr; }
    // The device settings the host keeps between runs (null when none).
    virtual const juce::XmlElement* GetStoredAudioDeviceState() const { return nullptr; }
    virtual void SetStoredAudioDeviceState (std::unique_ptr<juce::XmlElement>) {}
    // The host's software updater while it exists.
    virtual SoftwareUpdater* GetSoftwareUpdater() { return nullptr; }
    // The build text the about box shows after "Build: ".
    virtual juce::String GetBuildText() const { return {}; }

    // The record's main component as a PrefsHost; null without a record, a
    // main component, or when the main component is not one.
    static PrefsHost* Of (const OmbrixObjects* record);
    // The record's main component as a component (null when none).
    static juce::Component* ComponentOf (const OmbrixObjects* record);
};
