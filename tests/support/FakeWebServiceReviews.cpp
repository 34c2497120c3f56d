/*
 * Scripts three routes of the fake web service over one in-memory list of reviews, so that a
 * review accepted by a post shows up in later review and rating answers. Both JSON answers are
 * computed afresh from that list at each request. The handlers hold a pointer to this object, so
 * it must stay alive while the service can still call them. A mutex guards the list and the post
 * status, since requests are served on other threads.
 */
#include "support/FakeWebServiceReviews.h"

FakeWebServiceReviews::FakeWebServiceReviews (FakeWebService& s) : service (s)
{
    service.Answer ("GET", "/api/products/*", [this] (const FakeWebService::TRequest& request)
    {
        const auto rest = request.path.fromFirstOccurrenceOf ("/api/products/", false, false);
        if (! rest.endsWith ("/reviews"))
            return FakeWebService::Json (404, "{}");
        // The id is what stands between the two fixed parts, unescaped last:
        // "/api/products/17/reviews" gives "17".
        return FakeWebService::Json (200, ReviewsJson (juce::URL::removeEscapeChars (rest.upToLastOccurrenceOf ("/reviews", false, false))));
    });
    service.Answer ("GET", "/api/products/ratings", [this] (const FakeWebService::TRequest&)
                    { return FakeWebService::Json (200, RatingsJson()); });
    service.Answer ("POST", "/api/reviews", [this] (const FakeWebService::TRequest& request)
    {
        juce::var body;
        // Valid JSON that is not an object, such as an array, is refused as well.
        if (juce::JSON::parse (request.BodyText(), body).failed() || body.getDynamicObject() == nullptr)
            return FakeWebService::Json (422, R"({"message": "The given data was invalid."})");
        int status;
        {
            // The lock ends with this block because Add takes the same non-recursive mutex;
            // holding it on would deadlock.
            std::lock_guard<std::mutex> guard (storeMutex);
            status = postStatus;
        }
        // Any other status leaves the store unchanged. A property missing from the body is stored
        // as empty text, or as 0 for the rating.
        if (status == 200 || status == 201)
            Add (body["product_id"].toString(), { body["title"].toString(), (int) body["rating"], body["comment"].toString(),
                                                  body["username"].toString(), "2026-12-19 10:00:00" });
        return FakeWebService::Json (status, status == 201 ? R"({"data": {}})" : R"({"message": "Refused"})");
    });
}

void FakeWebServiceReviews::Add (const juce::String& productId, const TReview& review)
{
    std::lock_guard<std::mutex> guard (storeMutex);
    store.push_back ({ productId, review });
}

void FakeWebServiceReviews::SetPostStatus (int status)
{
    std::lock_guard<std::mutex> guard (storeMutex);
    postStatus = status;
}

juce::String FakeWebServiceReviews::ReviewsJson (const juce::String& productId) const
{
    std::lock_guard<std::mutex> guard (storeMutex);
    juce::Array<juce::var> data;
    double sum = 0.0;
    for (auto& [id, review] : store)
        if (id == productId)
        {
            auto* object = new juce::DynamicObject();
            object->setProperty ("title", review.title);
            object->setProperty ("comment", review.comment);
            object->setProperty ("rating", review.rating);
            object->setProperty ("username", review.username);
            object->setProperty ("created_at", review.createdAt);
            data.add (juce::var (object));
            sum += review.rating;
        }
    auto* answer = new juce::DynamicObject();
    // An id of digits is sent as a number, any other as text.
    answer->setProperty ("product_id", productId.containsOnly ("0123456789") ? juce::var (productId.getLargeIntValue()) : juce::var (productId));
    // Without reviews the average is 0, which avoids dividing by zero; ratings 4 and 5 give 4.5.
    answer->setProperty ("avg_rating", data.isEmpty() ? 0.0 : sum / data.size());
    answer->setProperty ("num_reviews", data.size());
    answer->setProperty ("data", data);
    return juce::JSON::toString (juce::var (answer), true);
}

juce::String FakeWebServiceReviews::RatingsJson() const
{
    std::lock_guard<std::mutex> guard (storeMutex);
    std::map<juce::String, std::pair<double, int>> totals;
    for (auto& [id, review] : store)
    {
        // A new entry starts at zero, so every listed product has a count of at least 1 and the
        // division below is defined: ratings 5 and 2 give 7.0 / 2 = 3.5. Products without reviews
        // are not listed.
        totals[id].first += review.rating;
        totals[id].second += 1;
    }
    juce::Array<juce::var> data;
    for (auto& [id, total] : totals)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("product_id", id);
        object->setProperty ("avg_rating", total.first / total.second);
        object->setProperty ("num_reviews", total.second);
        data.add (juce::var (object));
    }
    auto* answer = new juce::DynamicObject();
    answer->setProperty ("data", data);
    return juce::JSON::toString (juce::var (answer), true);
}
