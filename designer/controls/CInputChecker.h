#pragma once

#include "platform/JuceIncludes.h"

// Validates the text that the author confirms in a property text field before
// it is written. Implemented by the editable controls and the module document.
class CInputChecker
{
public:
    virtual ~CInputChecker() = default;

    // True to accept the text of the property. On refusal the checker may fill
    // message and title; the field shows them when both are set, otherwise its
    // own default texts. The tag is the one the field was given.
    virtual bool IsInputValid (const juce::Identifier& propertyId, juce::String& text, const juce::Uuid& tag,
                               juce::String& message, juce::String& title)
    {
        juce::ignoreUnused (propertyId, text, tag, message, title);
        return true;
    }
};
