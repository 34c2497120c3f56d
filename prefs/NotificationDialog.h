#pragma once

#include "host/ui/SafeDialog.h"
#include "web/client/WebAccount.h"

// One notification of the web service: its picture with its text below, in
// a dialog titled with its title. Clicking the picture opens the
// notification's page; showing it marks the notification read. A picture
// not yet downloaded is waited for.
class NotificationDialog : public juce::Component,
                           public SafeDialogListener,
                           public juce::TextEditor::Listener,
                           public juce::ActionListener
{
public:
    explicit NotificationDialog (void* owner);
    ~NotificationDialog() override;

    // Shows the notification over the parent at once when its picture is
    // in the catalog's images, else once its download is announced.
    void LoadImage (juce::Component* parent, const WebNotification& notification);
    void ShowNotification();

    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override {}
    bool closeButtonPressed (const juce::String& dialogId) override;
    void actionListenerCallback (const juce::String& message) override;

    SafeDialog* GetDialogHost() const noexcept { return dialogHost.get(); }
    juce::ImageComponent* GetImageComponent() const noexcept { return imageComponent.get(); }
    juce::TextEditor& GetDescription() noexcept { return *description; }
    bool IsWaitingForImage() const noexcept { return waiting; }

private:
    void StopListening();

    void* owner = nullptr;
    WebNotification notification;
    std::unique_ptr<SafeDialog> dialogHost;
    std::unique_ptr<juce::ImageComponent> imageComponent;
    juce::Image image;
    juce::Component* parent = nullptr;
    std::unique_ptr<juce::TextEditor> description;
    bool waiting = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NotificationDialog)
};
