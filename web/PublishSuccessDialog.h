#pragma once

#include "host/ui/SafeDialog.h"

// Tells the author that the module went out, with a link to the product's
// page on the service where it can be submitted for the store. Shown in a
// SafeDialog by the publish dialog that owns it. Message thread only.
class PublishSuccessDialog : public juce::Component,
                             public juce::Button::Listener
{
public:
    PublishSuccessDialog();
    ~PublishSuccessDialog() override;

    // Opens (or refreshes) the dialog over the owner. The address becomes a
    // link only when it is a page of the configured service; any other
    // address is shown as plain text.
    void Show (juce::Component* owner, const juce::String& address);

    void buttonClicked (juce::Button*) override;
    void paint (juce::Graphics&) override;
    void resized() override {}

    SafeDialog* GetHostDialog() const { return hostDialog.get(); }
    juce::HyperlinkButton& GetProductLink() { return *productLink; }
    juce::TextButton& GetCloseButton() { return *closeButton; }
    juce::Label& GetInstructions() { return *instructions; }

private:
    struct TServiceLink;

    std::unique_ptr<SafeDialog> hostFrame;
    juce::WeakReference<SafeDialog> hostDialog;
    std::unique_ptr<juce::Label> instructions;
    std::unique_ptr<juce::HyperlinkButton> productLink;
    std::unique_ptr<juce::TextButton> closeButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PublishSuccessDialog)
};
