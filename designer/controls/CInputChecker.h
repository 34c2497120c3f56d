#pragma once

#include "platform/JuceIncludes.h"

//==============================================================================
// Checks a text that the author committed in a property row before the row
// writes it. The checker is asked with the row's key, the text and the id of
// the control being edited; on a refusal it may fill in the alert's body and
// title, which the row then shows.
class CInputChecker
{
public:
    virtual ~CInputChecker() = default;

    virtual bool IsInputValid (const juce::Identifier& key, const juce::String& text,
                               const juce::Uuid& controlId, juce::String& alertBody,
                               juce::String& alertTitle) = 0;
};
