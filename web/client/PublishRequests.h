#pragma once

#include "web/client/PublishInfo.h"

// The texts of a publication: the JSON body of the first stage and the
// readers of the service's answers. Pure functions, so that the fuzz entry
// and the tests reach them without a connection.
namespace PublishRequests
{
    // Whether the text is a non-empty run of the digits 0 to 9.
    bool IsDigits (const juce::String& text);

    // The body of the create (revision 1 or less) or update request, with
    // the members in their fixed order and no blanks but the one after each
    // colon. Texts are escaped as JSON strings; the manufacturer id stands
    // unquoted. False, with the reason in `error`, when the manufacturer id
    // (new product) or the product id (update) is not all digits.
    bool MakeBody (const PublishInfo& info, int apiVersion, juce::String& body, juce::String& error);

    // The path of the first stage: "/api/products" or "/api/products/<id>".
    juce::String StageOnePath (const PublishInfo& info);

    // What the first stage's answer gives: the "data" object, its id and
    // edit address. `valid` only when "data" is an object whose id is a
    // legal path component.
    struct TStageOneAnswer
    {
        bool valid = false;
        juce::var data;
        juce::String productID;
        juce::String editURL;
    };
    TStageOneAnswer ReadStageOneAnswer (const juce::String& text);

    // The error text of a refused stage: "Error code: <status>. <message>"
    // followed by the first entry of each known field's error list. Bounded
    // in length whatever the answer holds.
    juce::String ErrorText (int statusCode, const juce::String& answerText);
    constexpr int maximumErrorTextLength = 2000;
}
