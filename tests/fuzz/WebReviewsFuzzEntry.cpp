// Fuzz entry point of the review and rating answer readers, in the form
// coverage fuzzers call: any bytes in as the answer's text, and the process
// stops on a broken promise.

#include "web/client/WebRequest.h"
#include "web/client/WebAccount.h"
#include "web/client/WebReviews.h"
#include "web/catalog/Catalog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace
{
    [[noreturn]] void ReviewReaderBroken (const char* promise)
    {
        std::fprintf (stderr, "review answer reader broke its promise: %s\n", promise);
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Read as the web client reads an answer's body.
    WebAnswer received;
    received.body = juce::MemoryBlock (data, size);
    const auto text = received.BodyText();
    const auto answer = WebAccount::ParseJson (text);

    const auto record = WebReviews::ParseReviews (answer);
    if (! std::isfinite (record.avgRating))
        ReviewReaderBroken ("the average is a finite number");
    if (record.reviews.size() > WebAccount::maximumElements)
        ReviewReaderBroken ("the reviews stay within their bound");
    for (auto& review : record.reviews)
        if (review.title.isEmpty() || review.comment.isEmpty() || review.username.isEmpty())
            ReviewReaderBroken ("every kept review has a title, a comment and a user name");

    // Whatever texts a user types come back unchanged from the posted body
    // (a typed text's length: the deep forms are far longer).
    const auto typed = text.substring (0, 4096);
    const auto body = WebReviews::MakeReviewBody ("42", 3, typed, "user \"x\"", text.substring (0, 64));
    const auto parsed = WebAccount::ParseJson (body);
    if (parsed["title"].toString() != typed || parsed["comment"].toString() != text.substring (0, 64)
        || (int) parsed["product_id"] != 42 || parsed["username"].toString() != "user \"x\"")
        ReviewReaderBroken ("a posted body holds the texts as typed");
    if (WebReviews::MakeReviewBody (text, 1, "t", "u", "c").isNotEmpty() && ! WebReviews::IsNumericId (text))
        ReviewReaderBroken ("only a numeric id makes a body");

    // The ratings answer goes to a catalog that knows one product.
    struct TRatedCatalog
    {
        TRatedCatalog()
        {
            catalog.ParseProductJSON (juce::JSON::parse (R"({"id": 42, "name": "Rated", "type": "modules"})"));
        }
        // The message manager takes the catalog's announcements; nothing
        // delivers them.
        juce::ScopedJuceInitialiser_GUI framework;
        Catalog catalog;
    };
    static TRatedCatalog rated;
    auto* catalog = &rated.catalog;
    catalog->UpdateCatalogReviews (answer);
    CatalogProduct product;
    if (catalog->FindProductByID ("42", product) < 0)
        ReviewReaderBroken ("the ratings keep the product");
    if (! std::isfinite (product.ratings))
        ReviewReaderBroken ("a product's rating is a finite number");
    return 0;
}
