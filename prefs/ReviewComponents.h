#pragma once

#include "host/ui/SafeDialog.h"
#include "runtime/controls/skins/SkinImageSet.h"
#include "web/catalog/CatalogProduct.h"
#include "web/client/WebReviews.h"

// One star of a rating row: its skin image set holds the off star (state 0)
// and the on star (state 1), and it paints the one of its state.
class ReviewStar : public juce::Component
{
public:
    ReviewStar();
    void SetState (int newState);
    int GetState() const noexcept { return state; }
    void paint (juce::Graphics& g) override;

private:
    SkinImageSet images;
    int state = 0;
};

// Five stars side by side in a container named "Star Container": squares of
// the container's height less 4, spread evenly from its left edge.
class ReviewStarRow : public juce::Component
{
public:
    ReviewStarRow();
    // Stars 0 … shown are on (-1: none).
    void ShowUpTo (int shown);
    int CountOn() const;
    ReviewStar& GetStar (int index) { return *stars[index]; }
    void resized() override;

private:
    juce::OwnedArray<ReviewStar> stars;
};

// One review: its stars, title, user name, date and comment, in a block as
// tall as its comment needs.
class ReviewItem : public juce::Component
{
public:
    ReviewItem();
    void SetReview (const WebReview& review, int width);
    void paint (juce::Graphics& g) override;
    void resized() override {}

    ReviewStarRow& GetStars() noexcept { return stars; }
    juce::TextEditor& GetCommentView() noexcept { return commentView; }
    juce::Label& GetTitleLabel() noexcept { return titleLabel; }

private:
    ReviewStarRow stars;
    juce::Label titleLabel { "title" }, userLabel { "user name" }, dateLabel { "date" };
    juce::TextEditor commentView { "comments" };
};

// The user's own review of a product: one to five stars, a title and a
// message, submitted to the web service; opened with an existing review it
// offers to update it.
class AddReviewDialog : public juce::Component,
                        public SafeDialogListener,
                        public juce::TextEditor::Listener,
                        public juce::Button::Listener
{
public:
    AddReviewDialog();
    ~AddReviewDialog() override;

    void Show (const CatalogProduct& product, juce::Component* owner, const juce::String& title,
               const juce::String& message, int rating);

    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void textEditorTextChanged (juce::TextEditor&) override;
    void buttonClicked (juce::Button* button) override;
    bool closeButtonPressed (const juce::String&) override { return true; }
    void paint (juce::Graphics& g) override;
    void resized() override {}

    ReviewStarRow& GetStars() noexcept { return stars; }
    juce::TextEditor& GetTitleEditor() noexcept { return titleEditor; }
    juce::TextEditor& GetBodyEditor() noexcept { return bodyEditor; }
    juce::TextButton& GetSubmitButton() noexcept { return submitButton; }
    juce::Label& GetTitleHint() noexcept { return titleHint; }
    SafeDialog* GetHostDialog() const noexcept { return hostDialog.get(); }
    int GetRating() const noexcept { return rating; }

    // The star nearest to a point of the star container (ties to the higher).
    int NearestStar (juce::Point<int> position);

private:
    void UpdateSubmitButton();
    bool CanSubmit() const;

    ReviewStarRow stars;
    juce::TextEditor titleEditor { "title" }, bodyEditor { "body" };
    juce::TextButton submitButton { "Submit" };
    juce::Label titleHint { "Title Label" }, bodyHint { "Body Label" };
    int rating = 0;
    CatalogProduct product;
    std::unique_ptr<SafeDialog> hostDialog;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddReviewDialog)
};
