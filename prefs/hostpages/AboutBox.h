#pragma once

#include "host/ui/SafeDialog.h"

class OmbrixObjects;

// The host's about window: product name, build number, a link to the maker's
// web site and a large picture, in a modal dialog over the host main
// component. Message thread only.
class AboutBox : public juce::Component
{
public:
    explicit AboutBox (OmbrixObjects* objects);
    ~AboutBox() override;

    // Opens the dialog, made on the first call and reused after.
    void Show();

    void paint (juce::Graphics&) override;
    void resized() override {}

    // Where the picture is drawn: centred, never enlarged.
    static juce::Rectangle<float> GetPictureArea() { return { 16.0f, 112.0f, 328.0f, 215.0f }; }
    // The maker's web site the link opens (a build setting).
    static juce::String GetSiteAddress();
    SafeDialog* GetDialog() const { return dialog.get(); }

private:
    // The link opens its address through the program's browser road.
    struct SiteLink : juce::HyperlinkButton
    {
        using juce::HyperlinkButton::HyperlinkButton;
        void clicked() override;
    };

    OmbrixObjects* objects;
    juce::WeakReference<SafeDialog> dialog;
    std::unique_ptr<juce::Label> title, notice, buildCaption, buildNumber;
    std::unique_ptr<SiteLink> siteLink;
    std::unique_ptr<juce::Drawable> picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutBox)
};
