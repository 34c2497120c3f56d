// Runs the review and rating readers' fuzz entry over a seed corpus of the
// fake service's answers and damaged forms of every seed (the shared
// driver's), then over deep documents and forms from the JSON parser's whole
// alphabet set into every seed, which the driver makes itself.
//
//   web_reviews_fuzz <corpus folder>
//   web_reviews_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "FuzzDriver.h"
#include "JsonFuzzSeeds.h"

namespace
{
    FuzzDriver::Seeds MakeWebReviewSeeds()
    {
        const std::pair<const char*, const char*> answers[] =
        {
            { "reviews.json", R"({"product_id": 42, "avg_rating": 3.5, "num_reviews": 2, "data": [
                {"title": "Warm", "comment": "Lovely filter", "rating": 5, "username": "ann", "created_at": "2026-12-01 09:30:00"},
                {"title": "Say \"hi\"\nthere", "comment": "Good\\ one", "rating": 2, "username": "bob", "created_at": "2026-12-02"}]})" },
            { "no-data.json", R"({"product_id": 9, "avg_rating": 4.5, "num_reviews": 12})" },
            { "ratings.json", R"({"data": [{"product_id": "42", "avg_rating": 3.5, "num_reviews": 2},
                {"product_id": "7", "avg_rating": 1, "num_reviews": 1}]})" },
            { "refused.json", R"({"message": "Refused"})" },
            { "proxy.html", "<html><head><title>502 Bad Gateway</title></head><body>nginx</body></html>" },
        };
        FuzzDriver::Seeds seeds;
        for (auto& [name, text] : answers)
            seeds.push_back ({ name, juce::MemoryBlock (text, strlen (text)) });
        return seeds;
    }
}

int FuzzMain (int argc, char** argv)
{
    const int result = FuzzDriver::Main (argc, argv, MakeWebReviewSeeds);
    if (result != 0 || argc != 2)
        return result;
    return JsonFuzzSeeds::RunHostileForms (argv[1]);
}
