#include "hostmain/AboutModuleBox.h"
#include "platform/TranslationTable.h"
#include "runtime/rack/JavaModule.h"
#include "web/OmbrixWeb.h"

namespace
{
    void SetUpAboutLabel (juce::Label& label, const juce::String& text, const juce::String& style,
                          juce::Justification justification, juce::Rectangle<int> bounds)
    {
        label.setText (text, juce::dontSendNotification);
        // Only the exact word "Bold" gives a bold font; any other style, "Regular" included, gives
        // a plain one.
        label.setFont (juce::Font (15.0f, style == "Bold" ? juce::Font::bold : juce::Font::plain));
        label.setJustificationType (justification);
        label.setEditable (false, false, false);
        label.setWantsKeyboardFocus (false);
        label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
        label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
        label.setBounds (bounds);
    }
}

AboutModuleBox::AboutModuleBox()
{
    addAndMakeVisible (picture);
    picture.setBounds (10, 10, 128, 128);

    addAndMakeVisible (nameCaption);
    SetUpAboutLabel (nameCaption, Translate ("Name:"), "Bold", juce::Justification::centredRight, { 151, 16, 55, 24 });
    addAndMakeVisible (buildCaption);
    SetUpAboutLabel (buildCaption, Translate ("Build:"), "Bold", juce::Justification::centredRight, { 151, 48, 55, 24 });
    addAndMakeVisible (makerCaption);
    SetUpAboutLabel (makerCaption, Translate ("Author:"), "Bold", juce::Justification::centredRight, { 151, 80, 55, 24 });
    addAndMakeVisible (copyrightCaption);
    // The negative x only widens the label to the left: its right edge is at -11 + 96 = 85, so the
    // right-aligned caption ends just before the value at 86.
    SetUpAboutLabel (copyrightCaption, Translate ("Copyright:"), "Bold", juce::Justification::centredRight, { -11, 306, 96, 24 });

    addAndMakeVisible (link);
    link.setButtonText (Translate ("Web Page"));
    link.setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xffecff99));
    link.setBounds (144, 112, 96, 24);
    // The address is opened only through the web client's site check, never
    // by the button itself.
    link.onClick = [this]
    {
        if (webPage.isNotEmpty())
            OmbrixWeb::GetInstance()->OpenServicePage (webPage);
    };

    addAndMakeVisible (description);
    description.setMultiLine (true, true);
    description.setReturnKeyStartsNewLine (false);
    description.setReadOnly (true);
    description.setScrollbarsShown (true);
    description.setCaretVisible (false);
    description.setPopupMenuEnabled (true);
    description.setColour (juce::TextEditor::textColourId, juce::Colours::white);
    description.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xff242424));
    // A placeholder, as are the untranslated value texts below: ShowAboutModule replaces them
    // before the dialog opens.
    description.setText ("Description");
    description.setBounds (8, 164, 432, 136);

    addAndMakeVisible (moduleName);
    SetUpAboutLabel (moduleName, "Module Name", "Regular", juce::Justification::centredLeft, { 204, 16, 228, 24 });
    addAndMakeVisible (buildNumber);
    SetUpAboutLabel (buildNumber, "Build Number", "Regular", juce::Justification::centredLeft, { 204, 48, 184, 24 });
    addAndMakeVisible (manufacturer);
    SetUpAboutLabel (manufacturer, "Manufacturer", "Regular", juce::Justification::centredLeft, { 204, 80, 184, 24 });
    addAndMakeVisible (copyright);
    SetUpAboutLabel (copyright, "Copyright", "Regular", juce::Justification::topLeft, { 86, 310, 352, 40 });
    addAndMakeVisible (descriptionCaption);
    SetUpAboutLabel (descriptionCaption, Translate ("Description:"), "Bold", juce::Justification::centredLeft, { 7, 141, 137, 24 });

    setSize (450, 345);
}

AboutModuleBox::~AboutModuleBox()
{
    // The window holds this box as its listener and goes first, while the controls still exist.
    // Left to member order it would go after them, being declared before them.
    StopListening();
    window.reset();
}

void AboutModuleBox::StopListening()
{
    // With no reference to the web client left, GetInstance() is not called just to take a
    // listener off.
    if (OmbrixWeb::GetRefCount() > 0)
        OmbrixWeb::GetInstance()->removeActionListener (this);
}

void AboutModuleBox::SetWebPage (const juce::String& address)
{
    link.setTooltip (address);
    // An address off the service's site is shown, not offered as a link.
    const bool openable = address.isNotEmpty() && OmbrixWeb::GetInstance()->IsServiceSiteAddress (address);
    // The click handler tests this string as well, so an address that was turned down is not kept
    // for it.
    webPage = openable ? address : juce::String();
    link.setEnabled (openable);
    // Three cases: an address on the site gives an enabled "Web Page", no address a disabled "Web
    // Page", and any other address a disabled link that reads as the address itself.
    link.setButtonText (openable || address.isEmpty() ? Translate ("Web Page") : address);
}

void AboutModuleBox::ShowAboutModule (juce::Component* parent, JavaModule* module)
{
    if (module == nullptr)
        return;
    auto& catalog = OmbrixWeb::GetInstance()->GetCatalog();
    // The search fills a local copy, so an unknown module returns with the product, the texts and
    // any running wait for a picture untouched.
    CatalogProduct found;
    if (catalog.FindProductByFullyQualifiedPackage (module->GetClassPath(), found) < 0)
        return;
    product = found;

    copyright.setText (module->GetCopyright(), juce::dontSendNotification);
    moduleName.setText (product.name, juce::dontSendNotification);
    buildNumber.setText (module->buildNumber > 0 ? juce::String (module->buildNumber) : Translate ("Unknown"),
                         juce::dontSendNotification);
    manufacturer.setText (product.manufacturer, juce::dontSendNotification);
    SetWebPage (product.url);
    description.setText (product.description, false);

    // At most one registration, whichever module was shown before.
    StopListening();
    juce::Image image;
    // The product must be set by now: the callback compares incoming picture ids with
    // product.imageID.
    if (catalog.GetImage (product, product.imageID, image, true, false))
        picture.setImage (image);
    else
        OmbrixWeb::GetInstance()->addActionListener (this);

    if (window == nullptr)
    {
        window = std::make_unique<SafeDialog> (true, false, false);
        window->listener = this;
    }
    window->ShowCentred (parent, this, product.name, "aboutDlg");
}

void AboutModuleBox::actionListenerCallback (const juce::String& message)
{
    if (! message.contains (WS_DOWNLOADED_IMAGE))
        return;
    // What is left of the message without the marker and outer spaces is the picture's id. A
    // notice for another picture is passed over and the box goes on listening.
    const auto id = message.replace (WS_DOWNLOADED_IMAGE, {}).trim();
    if (id != product.imageID)
        return;
    juce::Image image;
    if (OmbrixWeb::GetInstance()->GetCatalog().GetImage (product, id, image, true, false))
        picture.setImage (image);
    else
        juce::Logger::writeToLog ("About module: the picture " + id + " was downloaded but does not load");
    // Ends the wait after a failed load too; the next ShowAboutModule asks the catalog again.
    StopListening();
}

bool AboutModuleBox::closeButtonPressed (const juce::String&)
{
    StopListening();
    return true;
}

void AboutModuleBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}
