#pragma once

#include "support/FakeWebService.h"

// The reviews side of the fake web service: a small store of reviews per
// product that answers "/api/products/<id>/reviews", takes posted reviews at
// "/api/reviews" (201, or the status a test sets) and lists the averages
// and counts at "/api/products/ratings". The store lives as long as the
// fake it scripts.
class FakeWebServiceReviews
{
public:
    struct TReview
    {
        juce::String title;
        int rating = 0;
        juce::String comment;
        juce::String username;
        juce::String createdAt;
    };

    explicit FakeWebServiceReviews (FakeWebService& service);

    void Add (const juce::String& productId, const TReview& review);
    // The status of the next posts (201 unless set).
    void SetPostStatus (int status);
    // The reviews answer of one product, as the fake sends it.
    juce::String ReviewsJson (const juce::String& productId) const;
    juce::String RatingsJson() const;

private:
    FakeWebService& service;
    mutable std::mutex storeMutex;
    std::vector<std::pair<juce::String, TReview>> store;
    int postStatus = 201;
};
