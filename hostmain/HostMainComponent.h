#pragma once

#include "platform/JuceIncludes.h"

// What the host's parts ask of the host application's main component: the
// container of its pop-ups, the parent of its menus and its commands. This
// program builds no host application, so only tests make one; every part
// that looks for it does without when there is none. Message thread.
class HostMainComponent : public juce::Component
{
public:
    ~HostMainComponent() override = default;

    // The main component's commands (the zoom menu shows their keys); none
    // by default.
    virtual juce::ApplicationCommandManager* GetCommandManager() { return nullptr; }

    // The record's main component, when it names one.
    static HostMainComponent* Of (juce::Component* hostInterface) { return dynamic_cast<HostMainComponent*> (hostInterface); }
};
