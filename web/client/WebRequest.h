#pragma once

#include "platform/JuceIncludes.h"
#include "platform/Utf8Text.h"

// The answer of one exchange with the web service, read whole (within the
// size and time limits) outside the web client's lock.
struct WebAnswer
{
    // False when no usable answer came: no connection, refused address,
    // time-out, an answer above the size limit, or one cut short.
    bool connected = false;
    int statusCode = 0;
    juce::StringPairArray headers;
    juce::MemoryBlock body;

    // The body as text. A body that is not valid UTF-8 reads as no text, the
    // path of an answer that is not JSON: the framework's text functions read
    // past the end of a string made from such bytes.
    juce::String BodyText() const
    {
        juce::String text;
        Utf8Text::Refusing (body.getData(), body.getSize(), text);
        return text;
    }
};

// The record of one request kind. A request function fills it under the web
// client's lock (queued); the worker sends it (awaiting) and handles the
// answer on a later pass (idle again).
struct WebRequest
{
    enum State { idle = 0, queued = 1, awaiting = 2 };

    int state = idle;
    int statusCode = 0;
    juce::URL url;
    juce::String headerBlock;
    std::unique_ptr<WebAnswer> answer;
    juce::StringPairArray responseHeaders;
    juce::String errorText;
    int currentPage = 0;
    int lastPage = 0;
    juce::var parsedAnswer;
    bool usePostData = true;
    juce::WeakReference<juce::Component> owner;
    // Counts the fillings of the record: an answer is stored only for the
    // filling that was sent, never over a request made while it was on its way.
    juce::uint32 generation = 0;
    // The time limit of this record's exchanges when it is shorter than the
    // client's own; 0 keeps the client's.
    int timeLimitMs = 0;

    // Fills the record as a new request: the previous answer goes, the state
    // becomes queued and the generation moves on. Under the web client's lock.
    void Refill (const juce::URL& newUrl, bool post, const juce::String& headers)
    {
        answer.reset();
        responseHeaders.clear();
        statusCode = 0;
        url = newUrl;
        usePostData = post;
        headerBlock = headers;
        state = queued;
        ++generation;
    }

    void Finish()
    {
        state = idle;
        answer.reset();
    }
};
