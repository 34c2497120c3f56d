#pragma once

#include "platform/JuceIncludes.h"

// Keeps the action messages a widget sends, in order.
struct ActionMessageLog : public juce::ActionListener
{
    void actionListenerCallback (const juce::String& m) override { messages.add (m); }
    juce::StringArray messages;
};
