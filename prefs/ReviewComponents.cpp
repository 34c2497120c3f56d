/*
 * Draws five-star ratings, shows a posted review as a read-only item and lets the user write or
 * update one. Both the item and the dialog hold a ReviewStarRow, which turns an index into lit and
 * unlit stars. In the dialog, mouse events from the row and its stars reach the dialog's own
 * handlers: moving previews a rating, and releasing on a star stores it. Changes to the rating or
 * the texts pass through UpdateSubmitButton, which opens the way to posting through OmbrixWeb.
 * Ratings count from 1 with 0 for none, while star indexes count from 0, hence the repeated
 * "rating - 1".
 */
#include "prefs/ReviewComponents.h"
#include "platform/PictureTrial.h"
#include "platform/TranslationTable.h"
#include "web/OmbrixWeb.h"

namespace
{
    // The x and y pairs of the star's outline in the 19 by 19 view box; the last pair repeats the
    // first to close the shape.
    const char* const starPoints = "9.5 0 12.44 5.95 19 6.9 14.25 11.53 15.37 18.07 9.5 14.98 3.63 18.07 4.75 11.53 0 6.9 6.56 5.95 9.5 0";

    juce::String StarSvg (const char* fill)
    {
        return juce::String ("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 19 19\"><polygon points=\"")
               + starPoints + "\" fill=\"" + fill + "\"/></svg>";
    }

    // Sets the text colour of the editor but not of the label itself, so callers that want another
    // label colour set Label::textColourId after this call.
    void SetUpReviewLabel (juce::Label& label, const juce::String& text, juce::Font font, juce::Rectangle<int> bounds)
    {
        label.setText (text, juce::dontSendNotification);
        label.setFont (font);
        label.setJustificationType (juce::Justification::centredLeft);
        label.setEditable (false, false, false);
        label.setColour (juce::TextEditor::textColourId, juce::Colours::black);
        label.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
        label.setBounds (bounds);
    }
}

//==============================================================================
ReviewStar::ReviewStar()
{
    images.SetOwner (this);
    // The shared drawables are known by the address of their text, so the
    // two texts live as long as the program.
    static const juce::String offStar = StarSvg ("#fff"), onStar = StarSvg ("#fde500");
    // The program's own drawings: they are never tried apart.
    for (const auto* star : { &offStar, &onStar })
        PictureTrial::KnowOwnContent (star->toRawUTF8(), star->getNumBytesAsUTF8());
    // The last argument is the slot that paint later picks with the star's state: 0 is the white
    // star, 1 the yellow one.
    images.SetImageData (offStar.toRawUTF8(), (int) offStar.getNumBytesAsUTF8(), 0);
    images.SetImageData (onStar.toRawUTF8(), (int) onStar.getNumBytesAsUTF8(), 1);
}

void ReviewStar::SetState (int newState)
{
    if (newState == state)
        return;
    state = newState;
    repaint();
}

void ReviewStar::paint (juce::Graphics& g)
{
    images.Draw (g, state, false, 0.0f, getLocalBounds());
}

ReviewStarRow::ReviewStarRow()
{
    setName ("Star Container");
    for (int i = 0; i < 5; ++i)
    {
        auto* star = stars.add (new ReviewStar());
        star->setName ("star");
        // The dialog's mouse handlers read the star's index back from this ID and accept one digit
        // from 0 to 4, so the number of stars and that check must change together.
        star->setComponentID (juce::String (i));
        addAndMakeVisible (star);
    }
}

// Takes the index of the last lit star, not a count: 2 lights stars 0, 1 and 2, and -1 turns all
// of them off.
void ReviewStarRow::ShowUpTo (int shown)
{
    for (int k = 0; k < stars.size(); ++k)
        stars[k]->SetState (k <= shown ? 1 : 0);
}

// Adding the states gives the count because ShowUpTo sets them to 0 or 1.
int ReviewStarRow::CountOn() const
{
    int on = 0;
    for (auto* star : stars)
        on += star->GetState();
    return on;
}

void ReviewStarRow::resized()
{
    const int side = getHeight() - 4;
    // The spare width is shared out as one gap after each star, and the division drops the
    // remainder. At 160 by 23 the side is 19 and the step (160 - 95) / 5 + 19 = 32, so the stars
    // start at 0, 32, 64, 96 and 128.
    const int step = (getWidth() - 5 * side) / 5 + side;
    for (int k = 0; k < stars.size(); ++k)
        stars[k]->setBounds (k * step, 2, side, side);
}

//==============================================================================
ReviewItem::ReviewItem()
{
    addAndMakeVisible (stars);
    stars.setBounds (5, 25, 83, 16);
    addAndMakeVisible (titleLabel);
    SetUpReviewLabel (titleLabel, Translate ("Review Title"), juce::Font (15.0f, juce::Font::bold), { 0, -6, 337, 32 });
    addAndMakeVisible (userLabel);
    SetUpReviewLabel (userLabel, Translate ("User Name"), juce::Font (12.0f, juce::Font::bold), { 89, 25, 191, 16 });
    userLabel.setColour (juce::Label::textColourId, juce::Colour (0xffd7d412));
    addAndMakeVisible (dateLabel);
    SetUpReviewLabel (dateLabel, Translate ("Date"), juce::Font (12.0f, juce::Font::plain), { 0, 45, 256, 16 });
    dateLabel.setColour (juce::Label::textColourId, juce::Colour (0xffb4b4b4));

    addAndMakeVisible (commentView);
    commentView.setMultiLine (true, true);
    commentView.setReturnKeyStartsNewLine (true);
    commentView.setReadOnly (true);
    commentView.setScrollbarsShown (false);
    commentView.setCaretVisible (false);
    commentView.setPopupMenuEnabled (true);
    commentView.setColour (juce::TextEditor::textColourId, juce::Colour (0xffffffff));
    commentView.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00495358));
    commentView.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    commentView.setLineSpacing (1.3f);
    commentView.setText (Translate ("Review comment"), false);
    commentView.setBounds (1, 66, 296, 120);
    setSize (340, 200);
}

// Fills the item and sets its height from the comment's length, so a list can lay items out by
// their height after this call.
void ReviewItem::SetReview (const WebReview& review, int width)
{
    stars.ShowUpTo (review.rating - 1);
    for (auto* label : { &titleLabel, &userLabel, &dateLabel })
        label->setSize (width, label->getHeight());
    titleLabel.setText (review.title, juce::dontSendNotification);
    userLabel.setText (review.username, juce::dontSendNotification);
    dateLabel.setText (review.createdAt, juce::dontSendNotification);
    commentView.setText (review.comment, false);

    // The comment's height at its new width, with the line spacing.
    commentView.setSize (width - 12, commentView.getHeight());
    const auto fontHeight = commentView.getFont().getHeight();
    const int h = (int) (((float) commentView.getTextHeight() + fontHeight / 3.0f) * 1.3f);
    commentView.setSize (width - 12, h);
    // 66 is the top of the comment view, as set in the constructor. With a font height of 15 and a
    // text height of 60, h is (60 + 5) * 1.3 = 84 after truncation, and the item becomes 157 high.
    setSize (width, (int) (fontHeight * 0.5f + (float) h + 66.0f));
}

void ReviewItem::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}

//==============================================================================
AddReviewDialog::AddReviewDialog()
{
    addAndMakeVisible (stars);
    stars.setBounds (16, 192, 160, 23);
    // Passing true also delivers the events of the nested stars, so the handlers below look at
    // eventComponent to tell a star, the row and the dialog's own surface apart.
    stars.addMouseListener (this, true);

    for (auto* editor : { &titleEditor, &bodyEditor })
    {
        addAndMakeVisible (*editor);
        editor->setReadOnly (false);
        editor->setScrollbarsShown (true);
        editor->setCaretVisible (true);
        editor->setPopupMenuEnabled (true);
        editor->setColour (juce::TextEditor::textColourId, juce::Colour (0xff000000));
        editor->addListener (this);
    }
    titleEditor.setMultiLine (false);
    titleEditor.setReturnKeyStartsNewLine (false);
    titleEditor.setBounds (16, 8, 280, 24);
    bodyEditor.setMultiLine (true, true);
    bodyEditor.setReturnKeyStartsNewLine (true);
    bodyEditor.setBounds (16, 40, 280, 144);

    addAndMakeVisible (submitButton);
    submitButton.setBounds (192, 192, 104, 24);
    submitButton.addListener (this);

    for (auto [label, text, bounds] : { std::tuple<juce::Label*, juce::String, juce::Rectangle<int>> { &titleHint, Translate ("Title"), { 16, 8, 150, 24 } },
                                        { &bodyHint, Translate ("Message"), { 16, 40, 150, 24 } } })
    {
        addAndMakeVisible (*label);
        SetUpReviewLabel (*label, text, juce::Font (15.0f, juce::Font::italic), bounds);
        label->setColour (juce::Label::textColourId, juce::Colour (0x67000000));
        // The hint lies over the editor and lets every click through to it.
        label->setInterceptsMouseClicks (false, false);
    }
    setSize (310, 230);
    UpdateSubmitButton();
}

AddReviewDialog::~AddReviewDialog()
{
    stars.removeMouseListener (this);
    // The window refers to this object as its listener and content, so it goes while the dialog's
    // members still exist.
    hostDialog.reset();
}

// Opens the dialog for a product, creating its window on the first call and reusing it later. A
// non-empty title means an existing review is being changed, which picks "Update" over "Submit"; a
// newRating of 0 starts with no star lit.
void AddReviewDialog::Show (const CatalogProduct& reviewed, juce::Component* owner, const juce::String& title,
                            const juce::String& message, int newRating)
{
    if (hostDialog == nullptr)
    {
        hostDialog = std::make_unique<SafeDialog> (true, false, false);
        hostDialog->listener = this;
    }
    product = reviewed;
    const auto windowTitle = Translate ("Write Review for") + " " + product.name;
    submitButton.setButtonText (title.isNotEmpty() ? Translate ("Update") : Translate ("Submit"));
    titleEditor.setText (title, false);
    bodyEditor.setText (message, false);
    rating = newRating;
    stars.ShowUpTo (rating - 1);
    // The texts above were set without notification, so textEditorTextChanged does not run and the
    // hints and button are refreshed here.
    UpdateSubmitButton();
    hostDialog->ShowCentred (owner, this, windowTitle, "addReviewDlg");
}

// Expects a position relative to the star row, because the stars' bounds are too. The loop runs
// from the right and replaces the best only on a smaller distance, so a tie goes to the higher
// star: with centres at x 41 and 73, a point at x 57 on their line gives index 2.
int AddReviewDialog::NearestStar (juce::Point<int> position)
{
    int best = -1;
    int bestDistance = 100000;
    for (int k = 4; k >= 0; --k)
    {
        const auto bounds = stars.GetStar (k).getBounds();
        const juce::Point<int> centre (bounds.getX() + bounds.getWidth() / 2, bounds.getY() + bounds.getHeight() / 2);
        const int distance = (int) position.getDistanceFrom (centre);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = k;
        }
    }
    return best < 0 ? 4 : best;
}

// Previews the rating under the mouse without storing it. Over a star its own index is shown, over
// the gaps in the row the nearest star's, and elsewhere in the dialog the stored rating comes
// back.
void AddReviewDialog::mouseMove (const juce::MouseEvent& event)
{
    auto* over = event.eventComponent;
    int shown = rating - 1;
    if (over != nullptr && over->getParentComponent() == &stars)
    {
        const auto id = over->getComponentID();
        if (! id.containsOnly ("01234") || id.length() != 1)
            return;
        shown = id.getIntValue();
    }
    else if (over == &stars)
    {
        shown = NearestStar (event.getPosition());
    }
    stars.ShowUpTo (shown);
}

void AddReviewDialog::mouseExit (const juce::MouseEvent& event)
{
    // Moving from a gap onto a star also ends up here; the star's own mouseMove then brings the
    // preview back.
    if (event.eventComponent == &stars)
        stars.ShowUpTo (rating - 1);
}

// JUCE sends the release to the component that was pressed, so after a drag the star where the
// press began counts. Star ID "3" stores a rating of 4.
void AddReviewDialog::mouseUp (const juce::MouseEvent& event)
{
    auto* over = event.eventComponent;
    if (over == nullptr || over->getParentComponent() != &stars)
        return;
    const auto id = over->getComponentID();
    if (id.length() != 1 || ! id.containsOnly ("01234"))
        return;
    rating = id.getIntValue() + 1;
    stars.ShowUpTo (rating - 1);
    UpdateSubmitButton();
}

void AddReviewDialog::textEditorTextChanged (juce::TextEditor&)
{
    UpdateSubmitButton();
}

bool AddReviewDialog::CanSubmit() const
{
    return rating > 0 && titleEditor.getText().isNotEmpty() && bodyEditor.getText().isNotEmpty();
}

// Brings the hints and the button in line with the current rating and texts, so it must run after
// every change to them. The curve size is half the button's height, 12 for the 24 set in the
// constructor, which is why the bounds are set first.
void AddReviewDialog::UpdateSubmitButton()
{
    titleHint.setVisible (titleEditor.isEmpty());
    bodyHint.setVisible (bodyEditor.isEmpty());
    const bool ready = CanSubmit();
    auto& properties = submitButton.getProperties();
    properties.set ("style", "round");
    properties.set ("curveSize", submitButton.getHeight() / 2.0);
    properties.set ("backButtonColor", ready ? "fffee600" : "");
    properties.set ("textColor", ready ? "ff000000" : "");
    submitButton.setEnabled (ready);
}

void AddReviewDialog::buttonClicked (juce::Button* button)
{
    // The condition is tested again here, so a click that arrives while something is still missing
    // posts nothing.
    if (button != &submitButton || ! CanSubmit())
        return;
    OmbrixWeb::GetInstance()->PostReview (product.productID, titleEditor.getText(), bodyEditor.getText(), rating);
    // The window closes once PostReview returns, without looking at any result.
    if (hostDialog != nullptr)
        hostDialog->Close();
}

void AddReviewDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff282828));
}
