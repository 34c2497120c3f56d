/*
 * Shows a notification once its picture is at hand. LoadImage looks in the catalog and either goes
 * straight to ShowNotification or queues a download and listens to the web client. The
 * announcement then arrives in actionListenerCallback, which loads the picture, shows it and stops
 * listening. The notification, the parent and the picture are kept as members because showing may
 * happen long after LoadImage has returned.
 */
#include "prefs/NotificationDialog.h"
#include "web/OmbrixWeb.h"
#include "services/TimeStampLogger.h"

namespace
{
// The record a notification's picture is asked for and downloaded with.
CatalogProduct NotificationImageProduct()
{
    CatalogProduct product;
    product.name = "notification_image";
    return product;
}
}

NotificationDialog::NotificationDialog (void* ownerPointer)
    : owner (ownerPointer),
      description (std::make_unique<juce::TextEditor> ("description"))
{
    // Colours with a zero alpha make the editor look like plain text on the dialog's background.
    // The bounds and size set here are provisional; ShowNotification replaces them.
    auto& d = *description;
    d.setMultiLine (true, true);
    d.setReturnKeyStartsNewLine (false);
    d.setReadOnly (true);
    d.setScrollbarsShown (false);
    d.setCaretVisible (false);
    d.setPopupMenuEnabled (false);
    d.setBorder (juce::BorderSize<int> (0));
    d.setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
    d.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00495358));
    d.setColour (juce::TextEditor::highlightColourId, juce::Colour (0x00000000));
    d.setColour (juce::CaretComponent::caretColourId, juce::Colour (0x00000000));
    d.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    d.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    d.setText ({});
    d.setBounds (8, 120, 440, 80);
    addAndMakeVisible (d);
    setSize (600, 400);
}

NotificationDialog::~NotificationDialog()
{
    StopListening();
    description.reset();
    image = {};
    imageComponent.reset();
    dialogHost.reset();
}

// Can be called repeatedly, as removing a listener that is not registered does nothing. The
// reference count is asked first so that GetInstance is not called once nobody holds the web
// client.
void NotificationDialog::StopListening()
{
    if (OmbrixWeb::GetRefCount() > 0)
        OmbrixWeb::GetInstance()->removeActionListener (this);
    waiting = false;
}

void NotificationDialog::LoadImage (juce::Component* parentComponent, const WebNotification& newNotification)
{
    // A plain pointer, used again when the picture arrives, so the parent must live until then.
    parent = parentComponent;
    notification = newNotification;
    auto* web = OmbrixWeb::GetInstance();
    if (web->GetCatalog().GetImage (NotificationImageProduct(), notification.imageId, image, false, false))
    {
        ShowNotification();
        return;
    }
    // The download queue fetches the picture and announces it.
    web->QueueImageDownload (notification.imageId, NotificationImageProduct());
    waiting = true;
    web->addActionListener (this);
}

// Without a valid picture nothing is shown and the notification is not marked read.
void NotificationDialog::ShowNotification()
{
    if (! image.isValid())
        return;
    const int w = image.getWidth(), h = image.getHeight();

    imageComponent = std::make_unique<juce::ImageComponent> (juce::String());
    imageComponent->setSize (w, h);
    imageComponent->setImage (image);
    addAndMakeVisible (*imageComponent);
    imageComponent->setTopLeftPosition (5, 5);

    // A page off the service's site is not opened: its address is shown.
    const bool openable = OmbrixWeb::GetInstance()->IsServiceSiteAddress (notification.link);
    imageComponent->setMouseCursor (openable ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor);
    imageComponent->addMouseListener (this, false);

    auto text = notification.text;
    // The address goes on a line of its own below the text, or stands alone when there is no text;
    // in both cases the description is then shown.
    if (! openable && notification.link.isNotEmpty())
        text << (text.isEmpty() ? "" : "\n") << notification.link;

    int contentHeight = h;
    if (text.isNotEmpty())
    {
        description->setText (text, true);
        juce::AttributedString attributed;
        attributed.append (text, juce::Font());
        attributed.setJustification (juce::Justification::left);
        attributed.setWordWrap (juce::AttributedString::byWord);
        juce::TextLayout layout;
        layout.createLayout (attributed, (float) w);
        // For a 400 by 200 picture and a text 30 high, the description is 400 by 45 at y 210, and
        // the dialog becomes 410 by 255.
        description->setSize (w, (int) layout.getHeight() + 15);
        description->setTopLeftPosition (5, h + 10);
        description->setVisible (true);
        contentHeight = h + 10 + description->getHeight();
    }
    else
    {
        description->setVisible (false);
    }
    setSize (w + 10, contentHeight);

    dialogHost = std::make_unique<SafeDialog> (true, false, false);
    // Set before showing, so that no close can go unheard.
    dialogHost->listener = this;
    dialogHost->ShowCentred (parent, this, notification.title, "notificationDlg");
    OmbrixWeb::GetInstance()->MarkNotificationRead (notification.id);
}

void NotificationDialog::mouseUp (const juce::MouseEvent& event)
{
    // Clicks on the dialog's own surface arrive here too, so the event's component must be
    // compared.
    if (imageComponent != nullptr && event.eventComponent == imageComponent.get())
        OmbrixWeb::GetInstance()->OpenServicePage (notification.link);
}

void NotificationDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}

void NotificationDialog::actionListenerCallback (const juce::String& message)
{
    if (! message.contains (WS_DOWNLOADED_IMAGE))
        return;
    // The message is the marker followed by the image id; what remains without the marker must be
    // our id, as other pictures are announced the same way.
    if (message.replace (WS_DOWNLOADED_IMAGE, {}) != notification.imageId)
        return;
    if (OmbrixWeb::GetInstance()->GetCatalog().GetImage (NotificationImageProduct(), notification.imageId, image, false, false))
        ShowNotification();
    else
        LogLine ("Image donnloaded - but problem loading it?");
    // Reached whether or not the picture loaded, so a bad one is not waited for again.
    StopListening();
}

bool NotificationDialog::closeButtonPressed (const juce::String&)
{
    StopListening();
    return true;
}
