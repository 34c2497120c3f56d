/*
 * Fills three request records, for ratings, reviews and a new review, which the worker handlers
 * later send and read. Ratings go into the catalog and then let the action list continue. Reviews
 * go into the cache and are announced with a status message, while an accepted new review triggers
 * a fresh fetch of that product's reviews. The lock guards the records, the cache and the
 * remembered product ids. As each kind has one record, a newer request takes the place of an older
 * one.
 */
#include "web/OmbrixWeb.h"
#include "web/client/SharedLoginFile.h"
#include "services/TimeStampLogger.h"

// Ratings of every product for the catalog, and the reviews of one product,
// fetched on demand into the review cache or posted by the user.

void OmbrixWeb::RequestLatestRatings()
{
    if (SharedLoginFile::HasMachineLevelFile())
        return;
    const juce::ScopedLock sl (lock);
    // Ratings switched off count as a finished step, so the action list moves on at once.
    if (! ratingsEnabled)
    {
        DoNextAction();
        return;
    }
    // Without a login nothing is requested, and the action list is not moved on from here.
    if (loginInfo.accessToken.isEmpty())
        return;
    ratingsRequest.owner = storedOwner;
    // The date is the service's own text (with a blank in it): it goes in as
    // one query value, so no text of it can add to the query.
    const auto since = juce::URL::addEscapeChars (catalog.GetCatalogUpdateDate(), true);
    // Taken as it stands: the parsed form would drop the "=" of an empty date.
    ratingsRequest.Refill (juce::URL::createWithoutParsing (BuildURL ("/api/products/ratings?changes_since=" + since)),
                           false, JsonHeaders());
}

// Returns true when result was filled from the cache. False means that it was not: a request was
// queued, or there is no login. Once the answer is cached, the status message WS_REVIEW_PRODUCT
// with the product id tells that a second call can find it.
bool OmbrixWeb::RequestReviews (juce::String productId, WebProductReviews& result, bool forceRefresh)
{
    const juce::ScopedLock sl (lock);
    if (! forceRefresh && reviewCache.Find (productId, result))
        return true;
    // Checked after the cache, so reviews already fetched can be read without a login.
    if (loginInfo.accessToken.isEmpty())
        return false;
    // Changed under the same lock as the record, so the id in the later status message matches the
    // request that was sent.
    reviewsProductId = productId;
    // The id is escaped to stay one part of the path: a "/" in it becomes %2F.
    reviewsRequest.owner = storedOwner;
    reviewsRequest.Refill (juce::URL (BuildURL ("/api/products/" + juce::URL::addEscapeChars (productId, true) + "/reviews")),
                           false, JsonHeaders());
    return false;
}

// Looks in the cache and sends nothing, so the product's reviews must have been fetched with
// RequestReviews before a review can be found.
bool OmbrixWeb::FindUserReview (juce::String productId, juce::String username, WebReview& result) const
{
    const juce::ScopedLock sl (lock);
    return reviewCache.FindUserReview (productId, username, result);
}

// Queues a review under the logged-in user's name; the caller cannot choose another. It reports
// nothing back: without a login, or with an id that is not a number, it returns and sends nothing.
void OmbrixWeb::PostReview (const juce::String& productId, const juce::String& title, const juce::String& comment, int rating)
{
    const juce::ScopedLock sl (lock);
    if (loginInfo.accessToken.isEmpty())
        return;
    const auto body = WebReviews::MakeReviewBody (productId, rating, title, userInfo.username, comment);
    if (body.isEmpty())
    {
        // The id goes into the body as a bare number: anything else could
        // change what the body says.
        LogLine ("PostReview refused: the product id is not a number");
        return;
    }
    // Kept for the worker, which fetches this product's reviews again once the post is accepted.
    addReviewProductId = productId;
    addReviewRequest.owner = storedOwner;
    addReviewRequest.Refill (juce::URL (BuildURL ("/api/reviews")).withPOSTData (body), true, JsonHeaders());
    LogLine ("PostReview json \r\n" + body);
}

// The review handler calls this with the lock already held; that works because a JUCE
// CriticalSection can be entered again by the same thread.
void OmbrixWeb::ParseReviews (const juce::var& answer)
{
    const juce::ScopedLock sl (lock);
    reviewCache.Add (WebReviews::ParseReviews (answer));
}

void OmbrixWeb::SetReviewCacheLimit (int limit)
{
    const juce::ScopedLock sl (lock);
    reviewCache.SetLimit (limit);
}

int OmbrixWeb::GetReviewCacheSize() const
{
    const juce::ScopedLock sl (lock);
    return reviewCache.Size();
}

//==============================================================================
void OmbrixWeb::Thread_Handle_Review_Request()
{
    const juce::ScopedLock sl (lock);
    auto& record = reviewsRequest;
    if (record.state == WebRequest::idle)
        return;
    if (record.state == WebRequest::queued)
    {
        LogLine ("Get Product Reviews => " + record.url.toString (true));
        if (SendRecord (record, "Get Product Reviews") == TSend::failed)
            LogLine ("Bad request for Thread_Handle_Review_Request -> Possibly bad access token or no internet");
        return;
    }
    // No answer yet: the record is left as it is and a later call looks again.
    if (! HasAnswer (record))
        return;

    const auto status = record.statusCode;
    LogLine ("Get Product Reviews Status Code = " + juce::String (status));
    if (status == 200)
    {
        const auto text = record.answer->BodyText();
        LogLine (text);
        record.parsedAnswer = WebAccount::ParseJson (text);
        if (record.parsedAnswer.getDynamicObject() == nullptr)
        {
            // A proxy's page or a damaged text: as a failed answer, nothing
            // is cached and nobody is told.
            LogLine ("Get Product Reviews answer holds no reviews object");
        }
        else
        {
            ParseReviews (record.parsedAnswer);
            // Queued after the cache is filled, so a listener that asks for the reviews on this
            // message does not come too early. For product 42 the message ends in 42.
            statusQueue.add (WS_REVIEW_PRODUCT + reviewsProductId);
        }
    }
    // Done before Finish, while the record still has the owner the request was made for.
    if (status == 401)
        RequestRelogin (record.owner);
    // The cache has taken what it needs, so the parsed tree need not stay in memory until the next
    // request.
    record.parsedAnswer = juce::var();
    record.Finish();
}

void OmbrixWeb::Thread_Handle_AddReview()
{
    const juce::ScopedLock sl (lock);
    auto& record = addReviewRequest;
    if (record.state == WebRequest::idle)
        return;
    if (record.state == WebRequest::queued)
    {
        LogLine ("Thread_Handle_AddReview => " + record.url.toString (false));
        if (SendRecord (record, "Add Review") == TSend::failed)
            LogLine ("Bad request for Thread_Handle_AddReview -> Possibly bad access token or no internet");
        return;
    }
    if (! HasAnswer (record))
        return;

    const auto status = record.statusCode;
    LogLine ("AddReview Status Code = " + juce::String (status));
    if (status == 200 || status == 201)
    {
        // The cached list does not hold the new review yet, so the fetch is forced. That skips the
        // cache lookup and leaves this result unfilled; the reviews arrive through
        // Thread_Handle_Review_Request and its status message.
        WebProductReviews unused;
        RequestReviews (addReviewProductId, unused, true);
    }
    else
    {
        // A rejected review leaves the cache alone and queues no status message; the service's
        // text goes to the log.
        LogLine ("Error = " + record.answer->BodyText());
    }
    if (status == 401)
        RequestRelogin (record.owner);
    record.Finish();
}

void OmbrixWeb::Thread_Handle_GetLatestReviews()
{
    const juce::ScopedLock sl (lock);
    auto& record = ratingsRequest;
    if (record.state == WebRequest::idle)
        return;
    if (record.state == WebRequest::queued)
    {
        LogLine ("Get Latest Reviews => " + record.url.toString (true));
        // Without an answer the action list stops here.
        if (SendRecord (record, "Get Latest Reviews") == TSend::failed)
            LogLine ("Bad request for Thread_Handle_GetLatestReviews -> Possibly bad access token or no internet");
        return;
    }
    if (! HasAnswer (record))
        return;

    const auto status = record.statusCode;
    LogLine ("Get Latest Reviews Status Code = " + juce::String (status));
    if (status == 200)
    {
        const auto text = record.answer->BodyText();
        LogLine (text);
        // A text that is not a JSON object leaves the ratings in the catalog unchanged.
        const auto ratings = WebAccount::ParseJson (text);
        if (ratings.getDynamicObject() == nullptr)
            LogLine ("Get Latest Reviews answer holds no ratings object");
        else
            catalog.UpdateCatalogReviews (ratings);
    }
    // Reached after every answer, also a failed or unreadable one, so bad ratings do not hold up
    // the action list. The record is finished first and is therefore idle when the next action
    // starts.
    record.Finish();
    DoNextAction();
    if (status == 401)
        RequestRelogin (record.owner);
}
