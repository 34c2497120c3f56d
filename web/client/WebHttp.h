#pragma once

#include "web/client/WebRequest.h"
#include <functional>
#include <mutex>

// Time and size limits of every exchange with the web service.
struct TWebLimits
{
    // Connecting, and any stretch in which the answer stalls, ends the
    // exchange after this long (the transfer layer counts in whole seconds).
    int timeLimitMs = 20000;
    // The log-in, which the author waits on in front of the login window,
    // ends sooner: the smaller of the two limits holds for it.
    int loginTimeLimitMs = 10000;
    // An answer above this size is refused without being read whole.
    juce::int64 maxAnswerBytes = 32 * 1024 * 1024;
    // An answer whose header lines hold more than this is refused. A
    // service sends a few hundred bytes of them; the transfer layer reads
    // some 300 KB before it refuses a longer head itself, and its reading
    // slows with the square of their number, so that a head of 100,000
    // lines could end as a time-out.
    int maxHeadBytes = 64 * 1024;
    // Redirects followed before the last answer is taken as it stands.
    int maxRedirects = 10;
    // Pages of one listing read at most: a service that never ends its
    // listing ends it here.
    int maxPages = 10000;
    // A downloaded file (a product build, an image, a sound) above this size
    // is refused, whatever length its answer announces.
    juce::int64 maxDownloadBytes = 512 * 1024 * 1024;
};

// Lets another thread end the exchange in progress: used when the web client
// shuts down, so that its worker ends without being killed.
class WebCancelSlot
{
public:
    // Ends the exchange in progress and refuses every later one.
    void CancelAll();
    bool IsCancelled() const;

private:
    friend struct WebHttpSlotAccess;
    bool Enter (juce::WebInputStream* stream);
    void Leave();

    mutable std::mutex mutex;
    juce::WebInputStream* current = nullptr;
    bool cancelled = false;
};

// One exchange: sends the request, follows redirects itself (each target
// checked like the first address), and reads the whole answer within the
// limits. Worker thread.
class WebHttp
{
public:
    using Progress = std::function<bool (int bytesSent, int totalBytes)>;

    // requestName names the request in log lines. progress (may be empty) is
    // told how much of the POST data went out and ends the exchange by
    // answering false; keepGoing is asked between reads of the answer.
    static WebAnswer Perform (const juce::URL& url, bool usePostData, const juce::String& extraHeaders,
                              const Progress& progress, const std::function<bool()>& keepGoing,
                              const TWebLimits& limits, const juce::String& requestName, WebCancelSlot* slot);

    // The headers as "name: value" lines, leaving out those that may carry a
    // secret (credentials, cookies, tokens).
    static juce::String DescribeHeaders (const juce::StringPairArray& headers);
    // Their values joined with ". ", with the same names left out.
    static juce::String JoinHeaderValues (const juce::StringPairArray& headers);
    // The bytes of the header lines, as "name: value" lines.
    static juce::int64 HeadBytes (const juce::StringPairArray& headers);
    static bool IsSecretHeader (const juce::String& name);
};
