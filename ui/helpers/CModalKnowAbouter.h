#pragma once

#include "platform/JuceIncludes.h"

// Tells interested components when a modal dialog that they launched ends.
// Attach it to the dialog through the modal component manager (which then
// owns it); when the dialog finishes, every listener hears the result code and
// the id the dialog was launched with, the last added first.
class CModalKnowAbouter : public juce::ModalComponentManager::Callback
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        // Called on the message thread when the dialog launched with this id
        // ends; a code of 1 means it was confirmed.
        virtual void OnModalStateFinished (int result, juce::Uuid dialogId) = 0;
    };

    explicit CModalKnowAbouter (juce::Uuid dialogId);

    // Adds a listener unless it is already in the list. Listeners are not owned.
    void AddListener (Listener* listener);

    void modalStateFinished (int returnValue) override;

    juce::Uuid GetDialogId() const { return dialogId; }

private:
    juce::Uuid dialogId;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CModalKnowAbouter)
};
