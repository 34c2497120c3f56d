/*
 * Runs the last step of a publish from one window. Show copies the caller's record into info,
 * composes the product picture and fills the labels; the button then drives a small state machine,
 * from idle to publishing, perhaps to cancelling, and back to idle. StartPublishing checks the
 * manufacturer and hands info to the web client, after which news arrives by two routes: status
 * names through actionListenerCallback, and a polling timer. Both end in EndPublishing, which
 * returns to idle before it reports the outcome. SetPublishing keeps the state, the timer and the
 * listener registration in step.
 */
#include "web/PublishDialog.h"
#include "web/WebDialogHost.h"
#include "web/OmbrixWeb.h"
#include "web/client/WebStatusNames.h"
#include "platform/TranslationTable.h"
#include "services/TimeStampLogger.h"

namespace
{
    // Size of the wood that GetWoodTexture draws. ComposePicture falls back on it when it is given
    // no valid texture, so the picture is then still 360 high.
    constexpr int publishWoodWidth = 755;
    constexpr int publishWoodHeight = 360;

    // One line of the form: a caption on the left and, unless valueName is null, a read-only value
    // on the right. valueName becomes the component name that GetValueLabel searches for.
    struct TPublishRow
    {
        const char* captionName;
        const char* captionText;
        const char* valueName;
        int y;
        int valueHeight;
    };

    // Rows with a null valueName get their value control by hand in the constructor: the
    // manufacturer has a label and a combo box, the notes an editor. Show uses the labels it finds
    // by name without testing for null, so a value name changed here must be changed there too.
    const TPublishRow publishRows[] =
    {
        { "Name Label", "Name:", "Name", 312, 24 },
        { "Java Class Label", "Java Class:", "Java Class", 336, 24 },
        { "Package Label", "Package:", "Package", 360, 26 },
        { "Type Label", "Type:", "Type", 384, 24 },
        { "Company Label", "Manufacturer:", nullptr, 408, 24 },
        { "Build Number", "Build#:", "Build Number", 432, 24 },
        { "Notes Label", "Notes:", nullptr, 456, 24 },
    };

    void StylePublishLabel (juce::Label& label, bool caption)
    {
        label.setFont (juce::Font (15.0f, caption ? juce::Font::bold : juce::Font::plain));
        label.setJustificationType (caption ? juce::Justification::centredRight : juce::Justification::centredLeft);
        label.setEditable (false, false, false);
        label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
        label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    }
}

// juce::ImageCache may drop an image that nothing else holds. The dialog keeps its own reference
// in woodTexture, and a redraw gives the same boards because the seed is fixed.
juce::Image PublishDialog::GetWoodTexture()
{
    // The picture is looked up and stored under this key, which must stay unique among the
    // program's cached images, or a different picture would come back.
    const juce::int64 hash = 0x5075624c57576f6f;
    auto image = juce::ImageCache::getFromHashCode (hash);
    if (image.isValid())
        return image;

    // Boards of wood with a grain of streaks from a fixed seed, and a dark
    // joint at the left edge where one strip meets the next.
    image = juce::Image (juce::Image::RGB, publishWoodWidth, publishWoodHeight, true);
    juce::Graphics g (image);
    g.fillAll (juce::Colour (0xff6b4424));
    juce::Random random (755360);
    // A streak takes three numbers from the generator in this order: position, opacity (0.15 to
    // 0.55) and thickness (0.5 to 3 pixels). Reordering the calls changes the whole grain.
    for (int i = 0; i < 220; ++i)
    {
        const float y = random.nextFloat() * (float) publishWoodHeight;
        g.setColour (juce::Colour (0xff8a5a30).withAlpha (0.15f + 0.4f * random.nextFloat()));
        g.fillRect (0.0f, y, (float) publishWoodWidth, 0.5f + 2.5f * random.nextFloat());
    }
    // Drawn after the streaks so that none of them crosses the joint.
    g.setColour (juce::Colour (0xff1e120a));
    g.fillRect (0, 0, 8, publishWoodHeight);
    juce::ImageCache::addImageToCache (image, hash);
    return image;
}

// The result is as high as the texture. The screenshot is set on it unscaled from the top edge, so
// rows below that height are cut off. Either image may be invalid: without a texture the
// background stays black, without a screenshot just the wood is drawn.
juce::Image PublishDialog::ComposePicture (const juce::Image& shot, const juce::Image& texture)
{
    // A panel picture beyond any module's size would make a picture of many
    // megabytes for the service: the picture is then the wood alone.
    auto screenshot = shot;
    // The limit itself still passes: a side of 8192 is kept, one of 8193 drops the screenshot.
    if (screenshot.isValid() && (screenshot.getWidth() > maximumScreenshotSize || screenshot.getHeight() > maximumScreenshotSize))
    {
        LogLine ("Publish picture: a screenshot of " + juce::String (screenshot.getWidth()) + " x "
                 + juce::String (screenshot.getHeight()) + " is too large and left out");
        screenshot = {};
    }
    const int height = texture.isValid() ? texture.getHeight() : publishWoodHeight;
    const int textureWidth = texture.isValid() ? texture.getWidth() : publishWoodWidth;
    const int shotWidth = screenshot.isValid() ? screenshot.getWidth() : 0;
    // With a height of 360, a screenshot 500 wide gives w0 = 500, a width of 520 and x = 10. One
    // 200 wide gives w0 = 360, a width of 360 and x = 180 - 100 = 80, which centres it. One
    // exactly 360 wide takes the first branch and gives 380. A missing screenshot counts as 0 wide
    // and leaves a square of 360.
    const int w0 = juce::jmax (height, shotWidth);
    int width, x;
    if (w0 == shotWidth)
    {
        width = w0 + 20;
        x = 10;
    }
    else
    {
        width = w0;
        x = w0 / 2 - shotWidth / 2;
    }

    juce::Image picture (juce::Image::RGB, width, height, true);
    juce::Graphics g (picture);
    if (texture.isValid())
        for (int i = 0; i <= width / textureWidth; ++i)
            g.drawImage (texture, juce::Rectangle<float> ((float) (i * textureWidth), 0.0f, (float) width, (float) height),
                         juce::RectanglePlacement::stretchToFit);
    if (screenshot.isValid())
        g.drawImageAt (screenshot, x, 0);
    return picture;
}

// Controls sit at fixed positions inside a fixed size, which is why resized does nothing. The
// texts set here are placeholders until Show fills them from a record.
PublishDialog::PublishDialog()
{
    screenshotView = std::make_unique<juce::ImageComponent> ("Module Screenshot");
    addAndMakeVisible (*screenshotView);
    screenshotView->setBounds (16, 8, 392, 296);

    for (auto& row : publishRows)
    {
        auto* caption = captions.add (new juce::Label (row.captionName, Translate (row.captionText)));
        StylePublishLabel (*caption, true);
        addAndMakeVisible (caption);
        caption->setBounds (24, row.y, 104, 24);
        if (row.valueName != nullptr)
        {
            auto* value = values.add (new juce::Label (row.valueName, "label text"));
            StylePublishLabel (*value, false);
            addAndMakeVisible (value);
            value->setBounds (136, row.y, 264, row.valueHeight);
        }
    }

    // The label and the combo box below share one row of the form. Show makes one of them visible
    // and hides the other, and StartPublishing reads the box's visibility to know whether a choice
    // was expected.
    manufacturerLabel = std::make_unique<juce::Label> ("Company", "label text");
    StylePublishLabel (*manufacturerLabel, false);
    addAndMakeVisible (*manufacturerLabel);
    manufacturerLabel->setBounds (136, 408, 264, 24);

    manufacturerBox = std::make_unique<juce::ComboBox> ("company");
    manufacturerBox->setEditableText (false);
    manufacturerBox->setJustificationType (juce::Justification::centredLeft);
    manufacturerBox->setTextWhenNothingSelected ({});
    manufacturerBox->setTextWhenNoChoicesAvailable (Translate ("(no choices)"));
    manufacturerBox->addListener (this);
    addChildComponent (*manufacturerBox);
    manufacturerBox->setBounds (140, 408, 266, 24);

    notesEditor = std::make_unique<juce::TextEditor> ("Notes");
    notesEditor->setMultiLine (true, true);
    notesEditor->setReturnKeyStartsNewLine (true);
    notesEditor->setReadOnly (false);
    notesEditor->setScrollbarsShown (true);
    notesEditor->setCaretVisible (true);
    notesEditor->setPopupMenuEnabled (true);
    notesEditor->setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
    notesEditor->setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x44495358));
    notesEditor->setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    notesEditor->setColour (juce::TextEditor::shadowColourId, juce::Colour (0x009e3535));
    notesEditor->setColour (juce::CaretComponent::caretColourId, juce::Colour (0xffffff00));
    addAndMakeVisible (*notesEditor);
    notesEditor->setBounds (141, 464, 262, 47);

    // The bar keeps a reference to progress, so writing that field is enough to move it. The field
    // is declared before the bar in the class and therefore outlives it.
    progressBar = std::make_unique<juce::ProgressBar> (progress);
    progressBar->setName ("Progress Bar");
    addChildComponent (*progressBar);
    progressBar->setBounds (16, 520, 224, 24);

    publishButton = std::make_unique<juce::TextButton> ("Publish Button");
    publishButton->setButtonText (Translate ("Publish..."));
    publishButton->addListener (this);
    addAndMakeVisible (*publishButton);
    publishButton->setBounds (256, 520, 150, 24);

    setSize (426, 560);
    woodTexture = GetWoodTexture();
    messageDialog = std::make_unique<SafeMsgDialog> (this, this);
    successDialog = std::make_unique<PublishSuccessDialog>();
}

PublishDialog::~PublishDialog()
{
    stopTimer();
    // The reference count is tested first, so that a late destruction of the dialog does not call
    // on a client nobody holds any more.
    if (listening && OmbrixWeb::GetRefCount() > 0)
        OmbrixWeb::GetInstance()->removeActionListener (this);
    // The frame shows this component as its content, so it is closed and destroyed while the
    // controls still exist.
    if (hostFrame != nullptr && hostFrame->IsOpen())
        hostFrame->Close();
    hostFrame.reset();
    messageDialog.reset();
    successDialog.reset();
}

// Returns null for a name without a value label, such as "Company" or "Notes", whose controls are
// not in values. The comparison is case-sensitive.
juce::Label* PublishDialog::GetValueLabel (const juce::String& name) const
{
    for (auto* label : values)
        if (label->getName() == name)
            return label;
    return nullptr;
}

// hostDialog is a weak reference and turns null once the frame is destroyed, so this may be asked
// at any time in the dialog's life.
bool PublishDialog::IsShowing() const
{
    return hostDialog != nullptr && hostDialog->IsOpen();
}

void PublishDialog::Show (juce::Component* ownerComponent, PublishInfo& request)
{
    owner = WebDialogHost (ownerComponent);
    // From here the dialog works on its own copy. Notes and a manufacturer chosen later go into
    // info, while the caller's record gets just the composed picture back.
    info = request;

    notesEditor->clear(); // also forgets the undo history

    // The designer hands the panel's snapshot over as the icon; a record
    // that already carries a placeholder picture shows that one.
    const auto screenshot = info.placeholderImage.isValid() ? info.placeholderImage : info.iconImage;
    const auto picture = ComposePicture (screenshot, woodTexture);
    screenshotView->setImage (picture, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
    info.placeholderImage = picture;
    request.placeholderImage = picture;

    GetValueLabel ("Type")->setText (info.category, juce::dontSendNotification);
    GetValueLabel ("Name")->setText (info.name, juce::dontSendNotification);

    const auto user = OmbrixWeb::GetInstance()->GetUserInfo();
    // Clearing and selecting send no notification; otherwise comboBoxChanged would run and
    // overwrite the record's manufacturer while the box is being filled.
    manufacturerBox->clear (juce::dontSendNotification);
    // The manufacturer can be chosen for a first build by a logged-in user. From revision 2 on, or
    // without a login, the record's manufacturer is shown as fixed text.
    if (user.bLoggedIn && info.revision <= 1)
    {
        // Item ids are the list index plus one, because a JUCE combo box keeps id 0 for no
        // selection. Makers without a name are skipped but still use up their index: for the names
        // A, empty and C the ids are 1 and 3, which the second loop works out the same way.
        for (int i = 0; i < user.manufacturers.size(); ++i)
        {
            const auto& maker = user.manufacturers.getReference (i);
            if (maker.name.isNotEmpty())
                manufacturerBox->addItem (maker.name, i + 1);
        }
        // The record's own manufacturer, when it is one of the user's, is
        // shown chosen; otherwise the author has to pick one.
        for (int i = 0; i < user.manufacturers.size(); ++i)
            if (info.manufacturerID.isNotEmpty() && user.manufacturers.getReference (i).id == info.manufacturerID
                && user.manufacturers.getReference (i).name.isNotEmpty())
                manufacturerBox->setSelectedId (i + 1, juce::dontSendNotification);
        manufacturerBox->setVisible (true);
        manufacturerLabel->setVisible (false);
    }
    else
    {
        manufacturerLabel->setText (info.manufacturerName, juce::dontSendNotification);
        manufacturerLabel->setVisible (true);
        manufacturerBox->setVisible (false);
    }

    GetValueLabel ("Package")->setText (info.packageName, juce::dontSendNotification);
    GetValueLabel ("Java Class")->setText (info.className, juce::dontSendNotification);
    GetValueLabel ("Build Number")->setText (juce::String (info.revision), juce::dontSendNotification);

    // A successful publish destroys the frame, so the next Show builds a new one here. A frame
    // that still exists is used again.
    if (hostDialog == nullptr)
    {
        hostFrame = std::make_unique<SafeDialog> (true, false, false);
        hostDialog = hostFrame.get();
    }
    // The picture has already been handed back through request by now, so the caller has it even
    // when there is no window to show the dialog over.
    if (owner == nullptr)
    {
        LogLine ("The publish dialog was not shown: no window is open");
        return;
    }
    hostFrame->ShowCentred (owner.getComponent(), this, Translate ("Publish"), "publishDlg");
}

// Switches the button, bar, timer, state and listener together. The listening flag makes repeated
// calls with the same value harmless, since the listener is added and removed once per change.
void PublishDialog::SetPublishing (bool on)
{
    auto* web = OmbrixWeb::GetInstance();
    if (on)
    {
        publishButton->setButtonText (Translate ("Cancel"));
        publishButton->setEnabled (true);
        progress = 0.0;
        progressBar->setTextToDisplay (Translate ("Publishing..."));
        progressBar->setVisible (true);
        idleTicks = 0;
        startTimer (250);
        state = TState::publishing;
        if (! listening)
            web->addActionListener (this);
        listening = true;
    }
    else
    {
        state = TState::idle;
        stopTimer();
        progressBar->setVisible (false);
        publishButton->setButtonText (Translate ("Publish"));
        publishButton->setEnabled (true);
        if (listening)
            web->removeActionListener (this);
        listening = false;
    }
}

void PublishDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}

// Polls the client four times a second while publishing or cancelling. EndPublishing stops the
// timer, so an end without a connection is reported once.
void PublishDialog::timerCallback()
{
    auto* web = OmbrixWeb::GetInstance();
    progress = web->publishProgress.load();

    // A first stage that could not reach the service ends without a status
    // name: the dialog must not wait for one.
    if (web->IsPublishIdle() && web->GetPublishEnd() == OmbrixWeb::publishEndNoConnection)
        EndPublishing (WS_NO_INTERNET);
}

// The one button starts or cancels depending on the state. While a cancel is pending a click is
// ignored, so neither a second cancel nor a new upload can begin before the client has finished.
void PublishDialog::buttonClicked (juce::Button* button)
{
    if (button != publishButton.get())
        return;
    if (state == TState::publishing)
    {
        RequestCancel();
        return;
    }
    if (state == TState::cancelling)
        return;
    StartPublishing();
}

void PublishDialog::StartPublishing()
{
    auto* web = OmbrixWeb::GetInstance();
    info.buildComments = notesEditor->getText();
    // Set again for each attempt, because EndPublishing may have pointed the messages at the owner
    // last time.
    messageDialog->parentComponent = this;

    // Applies when the author was offered a choice and the record has no manufacturer yet. Leaving
    // here or at the next check keeps the state idle, so the button can be pressed again.
    if (manufacturerBox->isVisible() && info.manufacturerID.isEmpty())
    {
        messageDialog->ShowMessage ("pub_pick_manufacturer", SafeMsgDialog::warningIcon, Translate ("Choose a Manufacturer"),
                                    Translate ("Please choose the manufacturer under which this module is published."),
                                    Translate ("OK"), {});
        return;
    }

    // The membership is read afresh, since the login may have changed after Show. A logged-out
    // user, or a manufacturer with an empty ID, never counts as a member.
    const auto user = web->GetUserInfo();
    bool member = false;
    if (user.bLoggedIn)
        for (auto& maker : user.manufacturers)
            member = member || (maker.id.isNotEmpty() && maker.id == info.manufacturerID);
    if (! member)
    {
        messageDialog->ShowMessage ("pub_bad_publisher_id", SafeMsgDialog::warningIcon, "Incorrect Manufacturer",
                                    "You are not part of the manufacturer '" + info.manufacturerName
                                        + "' and cannot publish this module!",
                                    Translate ("OK"), {});
        return;
    }

    web->PublishModule (owner.getComponent(), info);
    SetPublishing (true);
}

// The upload is asked to stop; the dialog waits for the client's last word,
// since a stage may already have been accepted or the success be on its way.
void PublishDialog::RequestCancel()
{
    info.buildComments = notesEditor->getText();
    // The timer and the listener stay active after this, because the end of the upload still has
    // to arrive through one of them.
    OmbrixWeb::GetInstance()->publishCancelRequested = true;
    state = TState::cancelling;
    publishButton->setButtonText (Translate ("Canceling..."));
    publishButton->setEnabled (false);
}

void PublishDialog::ShowCancelledQuestion()
{
    messageDialog->AskYesNo ("pub_cancel", SafeMsgDialog::warningIcon, "Publish Canceled!",
                             "Your publish was canceled.  Would you like to go to your account online to clean things up?",
                             Translate ("Yes"), Translate ("No"), {});
}

// A reported success or failure takes precedence over a cancel, which may have come too late. If
// the author cancels and WS_PUBLISH_SUCCESS still arrives, the success dialog opens; if WS_DONE
// arrives instead, the cancel question is asked. The same WS_DONE without a cancel is reported as
// a publish that did not finish.
void PublishDialog::EndPublishing (const juce::String& outcome)
{
    // Must be read before SetPublishing, which sets the state back to idle.
    const bool cancelled = state == TState::cancelling;
    auto* web = OmbrixWeb::GetInstance();
    SetPublishing (false);
    // The author may have closed the frame while the upload ran: the
    // outcome then shows over the owner.
    messageDialog->parentComponent = isShowing() || owner == nullptr ? static_cast<juce::Component*> (this) : owner.getComponent();

    if (outcome == WS_PUBLISH_SUCCESS)
    {
        // The frame is destroyed here, which also clears hostDialog, so the success dialog stands
        // alone over the owner.
        if (hostDialog != nullptr)
        {
            hostFrame->Close();
            hostFrame.reset();
        }
        successDialog->Show (owner.getComponent(), web->GetPublishEditUrl());
    }
    else if (outcome == WS_PUBLISH_FAILED)
    {
        messageDialog->ShowMessage ("pub_fail", SafeMsgDialog::warningIcon, "Publish Failed!", web->GetPublishErrorText(),
                                    Translate ("OK"), {});
    }
    else if (cancelled)
    {
        ShowCancelledQuestion();
    }
    else
    {
        messageDialog->ShowMessage ("pub_fail", SafeMsgDialog::warningIcon, "Publish Failed!",
                                    Translate ("The web service could not be reached, so the publish did not finish."),
                                    Translate ("OK"), {});
    }
}

void PublishDialog::actionListenerCallback (const juce::String& message)
{
    // A message that comes after the outcome was handled is dropped, so no second report appears.
    if (state == TState::idle)
        return;
    // The two publish names are final in themselves. WS_DONE and WS_NO_INTERNET end the wait only
    // if the client has no publish in flight and has recorded that same name as its end; otherwise
    // the dialog keeps waiting.
    auto* web = OmbrixWeb::GetInstance();
    if (message == WS_PUBLISH_SUCCESS || message == WS_PUBLISH_FAILED)
        EndPublishing (message);
    else if ((message == WS_DONE || message == WS_NO_INTERNET) && web->IsPublishIdle()
             && web->GetPublishEnd() == message)
        EndPublishing (message);
}

// Changes the dialog's copy of the record, which StartPublishing later checks and sends.
void PublishDialog::comboBoxChanged (juce::ComboBox* box)
{
    if (box != manufacturerBox.get())
        return;
    info.manufacturerName = manufacturerBox->getText();
    ManufacturerInfo maker;
    if (OmbrixWeb::GetInstance()->FindManufacturer (info.manufacturerName, maker))
        info.manufacturerID = maker.id;
}

bool PublishDialog::dialogButtonPressed (const juce::String& dialogId, int result)
{
    // The ID must match the one used in ShowCancelledQuestion. A record without an edit address
    // has no page to open, so a Yes then does nothing more.
    if (dialogId == "pub_cancel" && result == SafeMsgDialog::resultYes && info.editURL.isNotEmpty())
        OmbrixWeb::GetInstance()->OpenServicePage (info.editURL);
    return true;
}
