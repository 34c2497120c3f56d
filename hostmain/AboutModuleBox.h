#pragma once

#include "host/ui/SafeDialog.h"
#include "web/catalog/CatalogProduct.h"

class JavaModule;

// What the product catalog knows about a module of the rack: its picture,
// name, build number, manufacturer, web page, description and copyright, in
// a dialog over the component the caller names. A picture not yet
// downloaded arrives later: the box listens to the web client until then.
class AboutModuleBox : public juce::Component,
                       public SafeDialogListener,
                       public juce::ActionListener
{
public:
    AboutModuleBox();
    ~AboutModuleBox() override;

    // Fills the box for the module and shows it; nothing for a null module
    // or one the catalog does not know.
    void ShowAboutModule (juce::Component* parent, JavaModule* module);

    void paint (juce::Graphics& g) override;
    void resized() override {}
    void actionListenerCallback (const juce::String& message) override;
    bool closeButtonPressed (const juce::String& dialogId) override;

    SafeDialog* GetWindow() const { return window.get(); }
    const CatalogProduct& GetProduct() const noexcept { return product; }
    juce::ImageComponent& GetPicture() noexcept { return picture; }
    juce::HyperlinkButton& GetLink() noexcept { return link; }
    juce::Label& GetBuildNumber() noexcept { return buildNumber; }
    juce::Label& GetModuleName() noexcept { return moduleName; }
    juce::Label& GetCopyright() noexcept { return copyright; }
    juce::TextEditor& GetDescription() noexcept { return description; }

private:
    void StopListening();
    void SetWebPage (const juce::String& address);

    std::unique_ptr<SafeDialog> window;
    CatalogProduct product;
    juce::String webPage;

    juce::ImageComponent picture { "new component" };
    juce::Label nameCaption { "new label" }, buildCaption { "new label" }, makerCaption { "new label" },
                copyrightCaption { "new label" };
    juce::HyperlinkButton link;
    juce::TextEditor description { "Description" };
    juce::Label moduleName { "Module Name" }, buildNumber { "Build Number" }, manufacturer { "Manufacturer" },
                copyright { "Copyright" }, descriptionCaption { "new label" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutModuleBox)
};
