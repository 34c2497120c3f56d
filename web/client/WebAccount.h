#pragma once

#include "platform/JuceIncludes.h"

// One of the manufacturers the logged-in user belongs to.
struct ManufacturerInfo
{
    juce::String id;
    juce::String name;
    juce::String slug;
    juce::String website;
};

// The logged-in user's account as the service last answered it.
struct WebUserInfo
{
    bool bLoggedIn = false; // an account answer has been parsed
    juce::String id;
    juce::String name;
    juce::String email;
    juce::String username;
    juce::StringArray roles;
    bool bAllowNotifications = false;
    juce::Array<ManufacturerInfo> manufacturers;
};

// One unread notification of the service.
struct WebNotification
{
    juce::String id;
    juce::String title;
    juce::String text;
    juce::String imageId;
    juce::String imageUrl;
    juce::String link;
    juce::String manufacturerId;
};

namespace WebAccount
{
    // Elements of an answer's arrays beyond this many are not read: the
    // service sends far fewer, and a hostile answer cannot grow the records
    // without bound.
    constexpr int maximumElements = 10000;

    // The account answer's "data" object as a record (bLoggedIn set). A
    // missing or non-object "data" gives empty texts and false flags.
    WebUserInfo ParseUserInfo (const juce::var& answer);

    // The unread notifications of an answer, in order; false (and the list
    // untouched) when the answer has no "data" member. Elements marked read,
    // or without id, image id or link, are left out; a missing link is the
    // home page given.
    bool ParseNotifications (const juce::var& answer, const juce::String& homePage,
                             juce::Array<WebNotification>& list);

    // The login answer's "access_token" as text; empty when it is missing or
    // not a text or number.
    juce::String ParseAccessToken (const juce::var& answer);

    // Whether a value of an answer may become a header or part of one: no
    // control characters (a CR LF would end the header and begin others of
    // the answer's choosing in every later request).
    bool IsHeaderSafe (const juce::String& value);

    // Whether a status that answers a log-in refuses the credentials sent
    // (the service understood the request and said no), rather than telling
    // that the service could not answer it (no log-in at the address, a
    // failure of the service, redirects without end).
    bool RefusesCredentials (int status);

    // The sentence that tells the author which way a log-in answered with
    // this status failed, the status with it: "The service could not be
    // reached: ..." or "The service failed to answer the log-in ...".
    juce::String DescribeServiceFailure (int status);

    // The answer's text as JSON; a void value for anything that is not. An
    // answer that is no strict JSON, too large or nested too deep for the
    // parser is refused before it reaches it, with a log line.
    juce::var ParseJson (const juce::String& text);
}
