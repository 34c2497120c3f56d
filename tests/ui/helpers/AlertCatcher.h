#pragma once

#include "platform/JuceIncludes.h"
#include <functional>

// Answers the modal alert boxes a test opens: each time an alert window is
// in front, records its title and message ("title. message") and hands it to
// the answer function, which closes it (for instance by a key press).
class AlertCatcher : private juce::Timer
{
public:
    explicit AlertCatcher (std::function<void (juce::AlertWindow&)> answerToUse)
        : answer (std::move (answerToUse))
    {
        startTimer (20);
    }

    ~AlertCatcher() override { stopTimer(); }

    juce::StringArray seen;

    static void PressKey (juce::AlertWindow& w, int keyCode) { static_cast<juce::Component&> (w).keyPressed (juce::KeyPress (keyCode)); }

private:
    void timerCallback() override
    {
        auto* manager = juce::ModalComponentManager::getInstance();
        if (manager->getNumModalComponents() == 0)
            return;
        auto* alert = dynamic_cast<juce::AlertWindow*> (manager->getModalComponent (0));
        if (alert == nullptr || alert == lastAnswered)
            return;
        lastAnswered = alert;
        seen.add (alert->getDescription());
        answer (*alert);
    }

    std::function<void (juce::AlertWindow&)> answer;
    juce::Component::SafePointer<juce::AlertWindow> lastAnswered;
};
