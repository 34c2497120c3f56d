#pragma once

#include "platform/JuceIncludes.h"
#include "ui/helpers/CModalKnowAbouter.h"

// Alerts, questions and modal dialogs of the designer. Titles and messages are
// passed in already translated; the button captions are translated here.
// Message thread only.

// Icon kinds: 0 none, 1 question, 2 warning, 3 information.
// Shows one alert with an OK button and returns when the user has closed it.
void ShowMessageBox (int iconType, const juce::String& title, const juce::String& message);

// Asks a Yes/No question; true when the first button (Yes) ended the box.
bool ShowYesNoBox (int iconType, const juce::String& title, const juce::String& message);

// Asks a Yes/No/Cancel question: 1 Yes, 2 No, 0 Cancel (Escape also gives 0).
int ShowYesNoCancelBox (const juce::String& title, const juce::String& message);
// Asks a question of two choices and Cancel, the buttons in that order: the
// result of the button that ended the box, 0 for Cancel (and Escape). Return
// picks the first choice, and each choice's initial its button.
int ShowChoiceBox (const juce::String& title, const juce::String& message,
                   const juce::String& first, int firstResult, const juce::String& second, int secondResult);

// Hands the modal window a notifier that tells the listener the result code
// and the id when the window ends, unless the content was deleted before.
void AttachGuardedModalNotifier (juce::Component* modalWindow, juce::Component* content,
                                 CModalKnowAbouter::Listener* listener, juce::Uuid dialogId);

// Shows the content in a modal dialog window and returns at once. The content
// stays owned by the caller and must outlive the dialog; the window deletes
// itself when dismissed. When a listener is given it hears the result code
// and the dialog id when the dialog ends, unless the content was deleted
// before (the owner that went with it is not told).
juce::DialogWindow* LaunchModalDialog (const juce::String& title,
                                       juce::Component* content,
                                       juce::Component* componentToCentreAround,
                                       CModalKnowAbouter::Listener* listener,
                                       juce::Uuid dialogId);
