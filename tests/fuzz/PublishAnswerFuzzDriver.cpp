// Runs the publish answer readers' fuzz entry over a seed corpus of the fake
// service's publish answers and damaged forms of every seed, then over deep
// documents and forms from the JSON parser's whole alphabet set into every
// seed, which the driver makes itself.
//
//   publish_answer_fuzz <corpus folder>
//   publish_answer_fuzz --write-seeds <corpus folder>   (remakes the seeds)

#include "FuzzDriver.h"
#include "JsonFuzzSeeds.h"

namespace
{
    FuzzDriver::Seeds MakePublishAnswerSeeds()
    {
        const std::pair<const char*, const char*> answers[] =
        {
            { "created.json", R"({"data": {"id": "5001", "name": "Quote\" and \\ back", "type": "modules", "class_name": "PubModule",
                "package_name": "com.example.pub", "category": "Filters", "edit_url": "https://example.invalid/edit/5001", "current_build": 1}})" },
            { "upload.json", R"({"data": {}})" },
            { "invalid.json", R"({"message": "Invalid", "errors": {"name": ["taken"], "package_name": ["bad", "worse"],
                "class_name": "not a list", "manufacturer_id": [{"a": 1}], "product_type": []}})" },
            { "unauthenticated.json", R"({"message": "Unauthenticated."})" },
            { "no-data.json", R"({"result": 1, "data": [1, 2]})" },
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
    const int result = FuzzDriver::Main (argc, argv, MakePublishAnswerSeeds);
    if (result != 0 || argc != 2)
        return result;
    return JsonFuzzSeeds::RunHostileForms (argv[1]);
}
