#pragma once

#include "runtime/rack/HostMainServices.h"

// The host application's main component as the rack's parts see it, doing
// nothing; a test overrides what it watches.
struct HostMainServicesStub : public juce::Component, public HostMainServices
{
    void ShowMessageOrAsk (const juce::String&, const juce::String&, const juce::String&, int, bool,
                           const juce::String&) override {}
    void SetGlobalCableColour (juce::uint32, bool) override {}
    void MarkPresetChangedByControl() override {}
    void MarkPresetChanged() override {}
    void ScrollRackToShow (juce::Rectangle<int>) override {}
};
