#pragma once

#include "platform/JuceIncludes.h"

// One review of a product, as the service sends it.
struct WebReview
{
    juce::String title;
    int rating = 0;
    juce::String comment;
    juce::String username;
    juce::String createdAt; // the service's date text, shown as it came
};

// One product's reviews and the values that come with them. The count is
// the service's own and may differ from the number of reviews kept.
struct WebProductReviews
{
    juce::String productId;
    juce::Array<WebReview> reviews;
    double avgRating = 0.0;
    int numReviews = 0;
};

namespace WebReviews
{
    // The reviews answer as a record. Reviews without a title, comment or
    // user name are left out; a missing "data" gives a record without
    // reviews. Numbers that are not finite or do not fit give 0.
    WebProductReviews ParseReviews (const juce::var& answer);

    // The one-line body of a posted review. The product id goes in
    // unquoted, so only an id of digits makes a body; any other gives an
    // empty text (nothing is to be sent).
    juce::String MakeReviewBody (const juce::String& productId, int rating, const juce::String& title,
                                 const juce::String& username, const juce::String& comment);

    // Whether the id is a product id of the service (digits only).
    bool IsNumericId (const juce::String& id);

    // The cache's limit unless changed: the build setting's value.
    int DefaultCacheLimit();

    // The review cache: records in arrival order, the oldest dropped once
    // more than the limit are kept. A look-up answers with the latest
    // record of the product.
    class Cache
    {
    public:
        explicit Cache (int limit);
        void SetLimit (int limit);
        int GetLimit() const noexcept { return limit; }
        void Add (const WebProductReviews& record);
        bool Find (const juce::String& productId, WebProductReviews& result) const;
        // Every review of the user name among the product's records, the last one kept.
        bool FindUserReview (const juce::String& productId, const juce::String& username, WebReview& result) const;
        int Size() const noexcept { return records.size(); }

    private:
        void Trim();
        juce::Array<WebProductReviews> records;
        int limit;
    };
}
