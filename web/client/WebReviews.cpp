#include "web/client/WebReviews.h"
#include "web/client/WebAccount.h"
#include "web/client/WebJsonText.h"
#include <cmath>
#include <limits>

namespace
{
    juce::String ReviewMemberText (const juce::var& object, const char* name)
    {
        const auto value = object.getProperty (name, {});
        if (value.isObject() || value.isArray() || value.isVoid() || value.isUndefined() || value.isMethod()
            || value.isBinaryData())
            return {};
        return value.toString();
    }

    double ReviewMemberDouble (const juce::var& object, const char* name)
    {
        const auto value = object.getProperty (name, {});
        if (value.isObject() || value.isArray() || value.isMethod() || value.isBinaryData())
            return 0.0;
        const auto number = value.isString() ? value.toString().getDoubleValue() : (double) value;
        return std::isfinite (number) ? number : 0.0;
    }

    // A number from the service as an int; one that does not fit (the
    // framework's own conversion would be undefined for it) gives 0.
    int ReviewMemberInt (const juce::var& object, const char* name)
    {
        const auto value = object.getProperty (name, {});
        if (value.isInt() || value.isBool())
            return (int) value;
        if (value.isInt64())
        {
            const auto wide = (juce::int64) value;
            return wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max() ? (int) wide : 0;
        }
        if (value.isDouble())
        {
            const auto number = (double) value;
            return std::isfinite (number) && std::abs (number) < 2.0e9 ? (int) number : 0;
        }
        if (value.isString())
            return value.toString().getIntValue();
        return 0;
    }
}

WebProductReviews WebReviews::ParseReviews (const juce::var& answer)
{
    WebProductReviews record;
    record.productId = ReviewMemberText (answer, "product_id");
    record.avgRating = ReviewMemberDouble (answer, "avg_rating");
    record.numReviews = ReviewMemberInt (answer, "num_reviews");

    if (auto* object = answer.getDynamicObject(); object != nullptr && object->hasProperty ("data"))
        if (const auto* list = object->getProperty ("data").getArray())
            for (int i = 0; i < juce::jmin (list->size(), WebAccount::maximumElements); ++i)
            {
                const auto& element = list->getReference (i);
                WebReview review;
                review.title = ReviewMemberText (element, "title");
                review.comment = ReviewMemberText (element, "comment");
                review.username = ReviewMemberText (element, "username");
                review.createdAt = ReviewMemberText (element, "created_at");
                review.rating = ReviewMemberInt (element, "rating");
                if (review.title.isNotEmpty() && review.comment.isNotEmpty() && review.username.isNotEmpty())
                    record.reviews.add (review);
            }
    return record;
}

bool WebReviews::IsNumericId (const juce::String& id)
{
    return id.isNotEmpty() && id.length() <= 18 && id.containsOnly ("0123456789");
}

juce::String WebReviews::MakeReviewBody (const juce::String& productId, int rating, const juce::String& title,
                                         const juce::String& username, const juce::String& comment)
{
    if (! IsNumericId (productId))
        return {};
    return "{\"product_id\": " + productId + ",\"rating\": " + juce::String (rating)
           + ",\"title\": " + WebJsonText::Quoted (title) + ",\"username\": " + WebJsonText::Quoted (username)
           + ",\"comment\": " + WebJsonText::Quoted (comment) + "}";
}

//==============================================================================
int WebReviews::DefaultCacheLimit()
{
    return juce::jmax (1, (int) TRELLANE_WEB_REVIEW_CACHE_LIMIT);
}

WebReviews::Cache::Cache (int maximum) : limit (juce::jmax (1, maximum)) {}

void WebReviews::Cache::SetLimit (int maximum)
{
    limit = juce::jmax (1, maximum);
    Trim();
}

void WebReviews::Cache::Add (const WebProductReviews& record)
{
    records.add (record);
    Trim();
}

void WebReviews::Cache::Trim()
{
    if (records.size() > limit)
        records.removeRange (0, records.size() - limit);
}

bool WebReviews::Cache::Find (const juce::String& productId, WebProductReviews& result) const
{
    bool found = false;
    for (auto& record : records)
        if (record.productId == productId)
        {
            result = record;
            found = true;
        }
    return found;
}

bool WebReviews::Cache::FindUserReview (const juce::String& productId, const juce::String& username,
                                        WebReview& result) const
{
    bool found = false;
    for (auto& record : records)
        if (record.productId == productId)
            for (auto& review : record.reviews)
                if (review.username == username)
                {
                    result = review;
                    found = true;
                }
    return found;
}
