/*
 * Tells the author that a publish succeeded and offers the product page as a link. Show decides on
 * each call whether the address may be followed, and a click then goes through TServiceLink to the
 * web client. The frame is created on first use and kept after closing, so a later Show can use it
 * again.
 */
#include "web/PublishSuccessDialog.h"
#include "web/OmbrixWeb.h"
#include "platform/TranslationTable.h"

// The product page opens through the web client's site check and the
// browser seam, never straight from the framework's button.
struct PublishSuccessDialog::TServiceLink : juce::HyperlinkButton
{
    using juce::HyperlinkButton::HyperlinkButton;
    // Replaces the JUCE button's own launch of the browser. Without a live client a click does
    // nothing. Passing true to toString keeps the address's query parameters.
    void clicked() override
    {
        if (OmbrixWeb::GetRefCount() > 0)
            OmbrixWeb::GetInstance()->OpenServicePage (getURL().toString (true));
    }
};

PublishSuccessDialog::PublishSuccessDialog()
{
    instructions = std::make_unique<juce::Label> ("instructions",
        Translate ("Your module has been successfully published!\n\nIf you wish to start selling your module, please click the link and submit additional information to get approval for the store."));
    instructions->setFont (juce::Font (15.0f, juce::Font::plain));
    instructions->setJustificationType (juce::Justification::topLeft);
    instructions->setEditable (false, false, false);
    instructions->setColour (juce::TextEditor::textColourId, juce::Colours::black);
    instructions->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    addAndMakeVisible (*instructions);
    instructions->setBounds (8, 8, 368, 80);

    // Name and URL are placeholders; Show sets the real address before the link is seen.
    productLink = std::make_unique<TServiceLink> ("https://", juce::URL());
    productLink->setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xffffff00));
    addAndMakeVisible (*productLink);
    productLink->setBounds (16, 104, 360, 24);

    closeButton = std::make_unique<juce::TextButton> ("new button");
    closeButton->setButtonText (Translate ("Close"));
    closeButton->addListener (this);
    addAndMakeVisible (*closeButton);
    closeButton->setBounds (120, 152, 150, 24);

    setSize (390, 200);
}

PublishSuccessDialog::~PublishSuccessDialog()
{
    // The frame must go before the controls it displays, which are members of this class.
    if (hostFrame != nullptr && hostFrame->IsOpen())
        hostFrame->Close();
    hostFrame.reset();
}

void PublishSuccessDialog::Show (juce::Component* owner, const juce::String& address)
{
    if (hostDialog == nullptr)
    {
        hostFrame = std::make_unique<SafeDialog> (true, false, false);
        hostDialog = hostFrame.get();
    }

    // With no live client the address cannot be checked and is treated as foreign.
    const bool onServiceSite = OmbrixWeb::GetRefCount() > 0 && OmbrixWeb::GetInstance()->IsServiceSiteAddress (address);
    productLink->setButtonText (address);
    // URL, enabled state and colour are set both ways on each call, because the same button may
    // still carry the settings of an earlier address. A refused address leaves an empty URL behind
    // the text.
    productLink->setURL (onServiceSite ? juce::URL (address) : juce::URL());
    productLink->setTooltip (address);
    // An address off the service's site is shown for the author to read, not
    // offered as a link.
    productLink->setEnabled (onServiceSite);
    productLink->setColour (juce::HyperlinkButton::textColourId,
                            onServiceSite ? juce::Colour (0xffffff00) : juce::Colour (0xffc8c8c8));

    hostFrame->ShowCentred (owner, this, "Success!", "publishSuccessDlg");
}

void PublishSuccessDialog::buttonClicked (juce::Button* button)
{
    // Closes the frame without destroying it, as this click is still running inside one of its
    // children.
    if (button == closeButton.get() && hostDialog != nullptr)
        hostDialog->Close();
}

void PublishSuccessDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff323e44));
}
