// Fuzz entry point of the publish answer readers (the first stage's product
// and the error text of a refusal), in the form coverage fuzzers call: any
// bytes in as the answer's text, and the process stops on a broken promise.

#include "web/client/WebRequest.h"
#include "web/client/PublishRequests.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    [[noreturn]] void PublishAnswerBroken (const char* promise)
    {
        std::fprintf (stderr, "publish answer reader broke its promise: %s\n", promise);
        std::abort();
    }
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    // Read as the web client reads an answer's body.
    WebAnswer received;
    received.body = juce::MemoryBlock (data, size);
    const auto text = received.BodyText();

    const auto answer = PublishRequests::ReadStageOneAnswer (text);
    if (answer.valid && answer.data.getDynamicObject() == nullptr)
        PublishAnswerBroken ("a product only from a data object");
    if (answer.valid && (answer.productID.isEmpty() || answer.productID.containsAnyOf ("/\\?#%. ")))
        PublishAnswerBroken ("a product id that stands as one path component");

    for (int status : { 401, 422, 500 })
    {
        const auto error = PublishRequests::ErrorText (status, text);
        if (! error.startsWith ("Error code: " + juce::String (status) + ". "))
            PublishAnswerBroken ("the error text names the status first");
        if (error.length() > PublishRequests::maximumErrorTextLength + 3)
            PublishAnswerBroken ("the error text stays within its bound");
    }
    return 0;
}
