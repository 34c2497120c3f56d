// Runs the web answer readers' fuzz entry over a seed corpus of the fake
// service's answers and damaged forms of every seed (the shared driver's),
// then over deep documents and forms from the JSON parser's whole
// alphabet set into every seed, which the driver makes itself.
//
//   web_answer_fuzz <corpus folder>
//   web_answer_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "FuzzDriver.h"
#include "JsonFuzzSeeds.h"

namespace
{
    FuzzDriver::Seeds MakeWebAnswerSeeds()
    {
        const std::pair<const char*, const char*> answers[] =
        {
            { "token.json", R"({"token_type": "Bearer", "expires_in": 31536000, "access_token": "tok-7f3a9c", "refresh_token": "r-1"})" },
            { "empty.json", "{}" },
            { "account.json", R"({"data": {"id": 17, "name": "Ann", "email": "author@example.org", "username": "ann",
                "allow_notifications": true, "roles": ["author", "admin"],
                "manufacturers": [{"id": 4, "name": "Zorvik", "slug": "zorvik", "website": "https://z.example"},
                                  {"id": "9", "name": "Other", "slug": "other", "website": ""}]}})" },
            { "notifications.json", R"({"data": [
                {"id": "n1", "title": "One", "image_id": 1, "image_url": "https://i/1", "link": "https://a", "manufacturer_id": 4},
                {"id": "n2", "title": "Two", "has_read": true, "image_id": 2, "link": "https://b"},
                {"title": "No id", "image_id": 3, "link": "https://c"}, {"id": "n4"}]})" },
            { "error.json", R"({"message": "Unauthenticated.", "errors": {"email": ["The email field is required."]}})" },
            { "long-numbers.json", R"({"data": {"id": 9223372036854775807, "name": "Keys \ud83c\udfb9", "username": "\ud83d\ude00",
                "created_ns": 17000000000000000001234, "roles": [-9223372036854775808, 1e12345678901]}})" },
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
    const int result = FuzzDriver::Main (argc, argv, MakeWebAnswerSeeds);
    if (result != 0 || argc != 2)
        return result;
    return JsonFuzzSeeds::RunHostileForms (argv[1]);
}
