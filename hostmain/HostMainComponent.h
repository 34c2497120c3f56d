#pragma once

#include "platform/JuceIncludes.h"

class SoftwareUpdater;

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

    // Shows the main component's message (ask false: one OK button) or yes/no
    // question carrying the data; its own dialog listener acts on the answers
    // of the ids it knows. Icon kinds: 0 none, 1 question, 2 warning, 3
    // information. Nothing by default.
    virtual void ShowMessageOrAsk (const juce::String& dialogId, const juce::String& title, const juce::String& text,
                                   int iconKind, bool ask, const juce::String& data)
    {
        juce::ignoreUnused (dialogId, title, text, iconKind, ask, data);
    }

    // The main component's software updater (none by default).
    virtual SoftwareUpdater* GetSoftwareUpdater() { return nullptr; }

    // The zoom of the main component's rack viewport in percent (100: none).
    virtual int GetRackZoomPercent() { return 100; }

    // The record's main component, when it names one.
    static HostMainComponent* Of (juce::Component* hostInterface) { return dynamic_cast<HostMainComponent*> (hostInterface); }
};
