// The review item and the add-review dialog: stars for the rating, the
// item's height after its comment, the star rating control under the
// pointer, and the submit button that needs all three inputs and posts to
// the fake service.

#include "prefs/ReviewComponents.h"
#include "web/WebClientFixture.h"
#include "support/FakeWebServiceReviews.h"

namespace
{
    // Builds a single-click, undragged mouse event whose position is relative to the given
    // component. The tests hand it straight to the dialog's handlers, so the dialog sees
    // coordinates local to the row, to a star or to itself, depending on the component passed.
    juce::MouseEvent PointerAt (juce::Component& component, juce::Point<int> position)
    {
        const auto p = position.toFloat();
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), p, {},
                                 juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f,
                                 &component, &component, juce::Time::getCurrentTime(), p,
                                 juce::Time::getCurrentTime(), 1, false);
    }
}

// Gives each test a stored login, a product and a parent component on the desktop that can host
// the dialog. The store is built on fake, which belongs to the base class and so exists before it
// and outlives it.
class ReviewComponents : public WebClientFixture
{
protected:
    void SetUp() override
    {
        // Has to come first, because the next line already uses web.
        WebClientFixture::SetUp();
        web->SetLoginInfo (StoredLogin (true));
        parent.setBounds (40, 40, 700, 500);
        parent.addToDesktop (0);
        parent.setVisible (true);
        product.productID = "42";
        product.name = "Dual Filter";
    }

    juce::Component parent;
    CatalogProduct product;
    FakeWebServiceReviews store { fake };
};

TEST_F (ReviewComponents, AnItemShowsTheRatingAndGrowsWithItsComment)
{
    ReviewItem item;
    EXPECT_EQ (item.getBounds(), juce::Rectangle<int> (0, 0, 340, 200));
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ (item.GetStars().GetStar (k).getBounds(), juce::Rectangle<int> (16 * k, 2, 12, 12)) << k;

    struct Case { int rating; int on; };
    for (auto c : { Case { 0, 0 }, Case { 3, 3 }, Case { 5, 5 } })
    {
        item.SetReview ({ "Warm", c.rating, "Short.", "ann", "2026-12-01" }, 340);
        EXPECT_EQ (item.GetStars().CountOn(), c.on) << c.rating;
    }
    // Rating 2 lights stars 0 and 1, so star 1 is the last one on and star 2 the first one off.
    item.SetReview ({ "Warm", 2, "Short.", "ann", "2026-12-01" }, 340);
    // Samples a pixel near the middle of the 12 by 12 star. Blue is the channel that separates the
    // two colours: yellow has little of it, white nearly the full amount.
    const auto on = item.GetStars().GetStar (1).createComponentSnapshot ({ 0, 0, 12, 12 }).getPixelAt (6, 7);
    const auto off = item.GetStars().GetStar (2).createComponentSnapshot ({ 0, 0, 12, 12 }).getPixelAt (6, 7);
    EXPECT_EQ (on.getRed(), 0xfd) << on.toDisplayString (true);
    EXPECT_LT (on.getBlue(), 0x40) << "the on star is yellow";
    EXPECT_GT (off.getBlue(), 0xe0) << "the off star is white: " << off.toDisplayString (true);
    EXPECT_EQ (item.GetCommentView().getWidth(), 328);
    EXPECT_EQ (item.GetTitleLabel().getWidth(), 340);
    // Kept now, because the next SetReview resizes the item.
    const int shortHeight = item.getHeight();

    const juce::String longComment = juce::String ("A long comment about the filter's sound and the way it tracks. ").repeatedString (
        "A long comment about the filter's sound and the way it tracks. ", 8);
    item.SetReview ({ "Warm", 4, longComment, "ann", "2026-12-01" }, 340);
    EXPECT_GT (item.getHeight(), shortHeight + 40) << "a longer comment makes the item taller";
    // Half the font height, the comment's height and a fixed 66, cut to a whole number only after
    // adding. A font height of 15 and a comment 40 high would give 113.5, so 113.
    EXPECT_EQ (item.getHeight(), (int) (item.GetCommentView().getFont().getHeight() * 0.5f + item.GetCommentView().getHeight() + 66));
}

TEST_F (ReviewComponents, TheStarUnderThePointerLightsTheRowAndLeavingRestoresTheRating)
{
    AddReviewDialog dialog;
    auto& row = dialog.GetStars();
    // Stars are 19 wide and 32 apart, so star k has its whole-number centre at 32k + 9.
    EXPECT_EQ (row.GetStar (1).getBounds(), juce::Rectangle<int> (32, 2, 19, 19));

    // Centres of stars 1 and 2 lie at x 41 and 73, both at y 11.
    dialog.mouseMove (PointerAt (row, { 57, 11 }));
    // 57 is 16 away from both 41 and 73; star 2 wins, which lights stars 0 to 2.
    EXPECT_EQ (row.CountOn(), 3) << "halfway: the tie goes to the higher star";
    // 56 is 15 away from 41 and 17 from 73.
    dialog.mouseMove (PointerAt (row, { 56, 11 }));
    EXPECT_EQ (row.CountOn(), 2) << "one pixel nearer to star 1";
    // Here the position is local to star 4, not to the row, so the star itself has to decide the
    // count.
    dialog.mouseMove (PointerAt (row.GetStar (4), { 3, 3 }));
    EXPECT_EQ (row.CountOn(), 5);

    dialog.mouseExit (PointerAt (row, { 200, 11 }));
    EXPECT_EQ (row.CountOn(), 0) << "no rating chosen: all off";

    // Star indices start at 0, so a click on star 2 chooses a rating of 3.
    dialog.mouseUp (PointerAt (row.GetStar (2), { 3, 3 }));
    EXPECT_EQ (dialog.GetRating(), 3);
    dialog.mouseUp (PointerAt (row, { 57, 11 }));
    EXPECT_EQ (dialog.GetRating(), 3) << "a click between the stars does nothing";
    // Hovering only previews: one star lights, but the rating stays 3 and comes back when the
    // pointer leaves.
    dialog.mouseMove (PointerAt (row.GetStar (0), { 3, 3 }));
    EXPECT_EQ (row.CountOn(), 1);
    dialog.mouseExit (PointerAt (row, { 200, 11 }));
    EXPECT_EQ (row.CountOn(), 3);
    dialog.mouseMove (PointerAt (dialog, { 5, 5 }));
    EXPECT_EQ (row.CountOn(), 3) << "elsewhere the chosen rating shows";
}

TEST_F (ReviewComponents, SubmitNeedsAllThreeInputsAndPostsTheReview)
{
    AddReviewDialog dialog;
    dialog.Show (product, &parent, {}, {}, 0);
    ASSERT_NE (dialog.GetHostDialog(), nullptr);
    auto& submit = dialog.GetSubmitButton();
    EXPECT_EQ (submit.getButtonText(), "Submit");

    // The row without a rating comes first, because nothing in the loop takes back a rating once a
    // star has been clicked.
    struct Case { int rating; const char* title; const char* body; bool enabled; };
    const Case cases[] = {
        { 0, "Title", "Body", false }, { 4, "", "Body", false }, { 4, "Title", "", false }, { 4, "Title", "Body", true } };
    for (auto& c : cases)
    {
        // Passing false sends no change message, so the button's state is refreshed only by the
        // handler called below: the star click, or the text handler when there is no rating.
        dialog.GetTitleEditor().setText (c.title, false);
        dialog.GetBodyEditor().setText (c.body, false);
        if (c.rating > 0)
            dialog.mouseUp (PointerAt (dialog.GetStars().GetStar (c.rating - 1), { 3, 3 }));
        else
            dialog.textEditorTextChanged (dialog.GetTitleEditor());
        EXPECT_EQ (submit.isEnabled(), c.enabled) << c.rating << c.title << c.body;
        EXPECT_EQ (submit.getProperties()["backButtonColor"].toString(), c.enabled ? "fffee600" : "") << c.title << c.body;
        EXPECT_EQ (dialog.GetTitleHint().isVisible(), juce::String (c.title).isEmpty());
        if (! c.enabled)
        {
            // Calls the handler directly, past the button's own disabled state, so the dialog
            // itself must refuse incomplete input.
            dialog.buttonClicked (&submit);
            EXPECT_TRUE (dialog.GetHostDialog()->IsOpen()) << "a click does nothing";
        }
    }
    EXPECT_EQ (submit.getProperties()["style"].toString(), "round");
    EXPECT_DOUBLE_EQ ((double) submit.getProperties()["curveSize"], 12.0);
    // Settling before the count gives a post wrongly started by one of the refused clicks the
    // chance to show.
    SettleWorker();
    EXPECT_EQ (fake.CountRequests ("POST", "/api/reviews"), 0);

    // triggerClick only queues the click, so its effects are checked after the wait for the
    // request.
    submit.triggerClick();
    ASSERT_TRUE (WaitForRequest ("POST", "/api/reviews"));
    EXPECT_FALSE (dialog.GetHostDialog()->IsOpen());
    // The product id is held as text but has to be sent as a bare number. Only the start of the
    // body is compared.
    EXPECT_TRUE (fake.RequestsTo ("POST", "/api/reviews")[0].BodyText().startsWith (R"({"product_id": 42,"rating": 4,"title": "Title")"));

    // Opened again with that review: "Update", enabled at once.
    dialog.Show (product, &parent, "Title", "Body", 4);
    EXPECT_EQ (submit.getButtonText(), "Update");
    EXPECT_TRUE (submit.isEnabled());
    EXPECT_EQ (dialog.GetStars().CountOn(), 4);
    // The condition is never true, so this runs messages for the full 300 ms before the snapshot
    // is taken.
    TestSupport::PumpUntil ([] { return false; }, 300);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "add-review-dialog.png",
                                  parent.createComponentSnapshot (parent.getLocalBounds()));
}
