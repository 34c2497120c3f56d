#pragma once

#include "platform/JuceIncludes.h"

class OmbrixInterface;
class NotificationDialog;

// The main component's answers to the web client: the messages of the web
// client, its catalog, the host settings, the web-status notice window and
// the viewport, and the showing of the web notifications. Owned by the main
// component, which it works on. Message thread only.
class HostWebStatus
{
public:
    explicit HostWebStatus (OmbrixInterface& owner);
    ~HostWebStatus();

    // Acts on the first known message that equals the text; others do nothing.
    void HandleMessage (const juce::String& message);
    // Shows the first of the web client's notifications, if there is one.
    void ShowNotification();

private:
    OmbrixInterface& owner;
    std::unique_ptr<NotificationDialog> notificationDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HostWebStatus)
};
