/*
 * Lays out a fixed-size about panel and shows it in a dialog that is made on demand and held by a
 * weak reference. The constructor places the labels, the link and a picture drawn in memory, then
 * asks the host for its build text. The link's caption and its target both come from the same site
 * address. The destructor deletes the dialog while the panel, which is the dialog's content, still
 * has its members.
 */
#include "prefs/hostpages/AboutBox.h"
#include "host/dialogs/SafeMsgDialog.h"
#include "host/ui/DialogControls.h"
#include "platform/TranslationTable.h"
#include "prefs/hostpages/PrefsHost.h"
#include "web/client/BrowserSeam.h"

namespace AboutBoxParts
{
    // The box's picture, 902 x 643: a dusk over a rack of three cabinets,
    // drawn once in the program rather than read from a file.
    juce::Image MakePicture()
    {
        // The image starts out transparent and the shapes are painted from back to front, so the
        // order of the calls matters. Cabinets are 104 high at a pitch of 120: their tops lie at
        // 260, 380 and 500, and the last ends at 604, inside the 643 of the picture.
        juce::Image image (juce::Image::ARGB, 902, 643, true);
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xff1b2a49), 0.0f, 0.0f, juce::Colour (0xff7a3b1d), 0.0f, 643.0f, false));
        g.fillAll();
        g.setColour (juce::Colour (0xfffee600).withAlpha (0.85f));
        g.fillEllipse (620.0f, 70.0f, 150.0f, 150.0f);
        for (int i = 0; i < 3; ++i)
        {
            const auto cabinet = juce::Rectangle<float> (90.0f, 260.0f + (float) i * 120.0f, 722.0f, 104.0f);
            g.setColour (juce::Colour (0xff4a2511));
            g.fillRoundedRectangle (cabinet, 8.0f);
            g.setColour (juce::Colour (0xffa6a6a6));
            g.fillRect (cabinet.withHeight (10.0f));
            g.fillRect (cabinet.withTrimmedTop (94.0f));
            for (int k = 0; k < 9; ++k)
            {
                g.setColour (juce::Colour (0xff161616));
                // Nine circles 75 apart run from x 130 to 770, within the cabinet's right edge at
                // 812. The small one starts 14 further right, which centres its 12 in the 40.
                g.fillEllipse (130.0f + (float) k * 75.0f, cabinet.getY() + 32.0f, 40.0f, 40.0f);
                g.setColour (juce::Colour (0xffd3d3d3));
                g.fillEllipse (144.0f + (float) k * 75.0f, cabinet.getY() + 40.0f, 12.0f, 12.0f);
            }
        }
        return image;
    }

    juce::String SiteName (const juce::String& address)
    {
        return address.fromFirstOccurrenceOf ("://", false, false).upToFirstOccurrenceOf ("/", false, false);
    }
}

juce::String AboutBox::GetSiteAddress()
{
    return TRELLANE_SITE_URL;
}

// Replaces the framework's own launch of the link; the address is passed with its query
// parameters.
void AboutBox::SiteLink::clicked()
{
    BrowserSeam::OpenOrSay (getURL().toString (true), getButtonText(), getTopLevelComponent());
}

AboutBox::AboutBox (OmbrixObjects* record)
    : objects (record)
{
    using namespace DialogControls;
    title = AddLabel (*this, "new label", Translate ("Ombrix Modular"), { 40, 8, 264, 24 }, juce::Justification::centred, "Bold");
    title->setFont (juce::Font (19.8f, juce::Font::plain).withTypefaceStyle ("Bold"));
    notice = AddLabel (*this, "Notice", Translate ("A modular synthesizer by Zorvik Audio"), { 40, 32, 264, 24 },
                       juce::Justification::centred);
    buildCaption = AddLabel (*this, "Version", Translate ("Build: "), { 88, 56, 80, 24 }, juce::Justification::centredRight);
    buildNumber = AddLabel (*this, "Build #", Translate ("0.0.1"), { 168, 56, 64, 24 }, juce::Justification::centredLeft, "Bold");
    buildNumber->setColour (juce::Label::textColourId, juce::Colour (0xffffff00));

    const auto address = GetSiteAddress();
    const auto siteName = AboutBoxParts::SiteName (address);
    siteLink = std::make_unique<SiteLink> (siteName, juce::URL (address));
    siteLink->setName (siteName);
    siteLink->setColour (juce::HyperlinkButton::textColourId, juce::Colour (0xffeeff00));
    siteLink->setTooltip (address);
    siteLink->setBounds (72, 336, 200, 24);
    addAndMakeVisible (*siteLink);

    auto image = std::make_unique<juce::DrawableImage>();
    image->setImage (AboutBoxParts::MakePicture());
    picture = std::move (image);

    setSize (360, 370);
    // Without a host the number given to the label above stays.
    if (auto* host = PrefsHost::Of (objects))
        buildNumber->setText (host->GetBuildText(), juce::dontSendNotification);
}

AboutBox::~AboutBox()
{
    DeleteSafeDialog (dialog);
}

void AboutBox::Show()
{
    // The reference turns null by itself if the dialog is deleted elsewhere, so a later call makes
    // a new one.
    if (dialog == nullptr)
        dialog = new SafeDialog (true, false, false);
    dialog->ShowCentred (PrefsHost::ComponentOf (objects), this, Translate ("About Ombrix Modular"), "aboutBox");
}

void AboutBox::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
    g.setColour (juce::Colour (0xff000000));
    // The 902 x 643 picture is scaled by the smaller of 328/902 and 215/643, about 0.334, and so
    // appears about 302 x 215.
    picture->drawWithin (g, GetPictureArea(), juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
}
