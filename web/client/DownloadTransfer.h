#pragma once

#include "web/client/WebHttp.h"
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

// One file fetched from the web service a piece at a time, straight into a
// file of its own, so that a transfer of any size costs no more memory than
// one piece and many transfers can take turns on one thread. Every address,
// the first and each redirect, passes the service's address check (https,
// plain http only to loopback), and the transport's peer verification is
// left on. The bytes are counted against the announced length and the
// download size limit: an answer that announces more than the limit, sends
// more than it announced or more than the limit, or ends before its announced
// length is a failed transfer. Worker thread, but Cancel may come from any.
class DownloadTransfer
{
public:
    enum class TRead { more, complete, failed };

    // `partFile` receives the bytes (it is made anew, and deleted with the
    // transfer unless taken). `keepGoing` is asked while the transfer waits:
    // once it answers false the transfer ends.
    DownloadTransfer (const juce::File& partFile, const TWebLimits& limits, std::function<bool()> keepGoing);
    ~DownloadTransfer();

    // Sends the GET and reads the answer's head. False when no answer came
    // (refused address, no connection, time-out, cancelled).
    bool Open (const juce::URL& url, const juce::String& extraHeaders, const juce::String& requestName);

    int GetStatusCode() const noexcept { return statusCode; }
    const juce::StringPairArray& GetResponseHeaders() const noexcept { return headers; }
    // A header's value, the name compared without regard to case.
    juce::String GetHeader (const juce::String& name) const;
    // The announced length; -1 when the answer announced none.
    juce::int64 GetTotalLength() const noexcept { return totalLength; }
    juce::int64 GetBytesRead() const noexcept { return bytesRead; }

    // Reads at most `maxBytes` into the part file. `more`: bytes remain;
    // `complete`: every byte arrived and the file is flushed; `failed`: the
    // reason is in whyNot (and the part file is gone).
    TRead ReadChunk (int maxBytes, juce::String& whyNot);

    // The transfer is being looked after (between reads the stall limit
    // does not run on): the limit counts again from now.
    void Touch();
    // Ends the transfer in progress; any thread.
    void Cancel();

    // The finished file, which the caller now owns (it is no longer deleted
    // with the transfer).
    juce::File TakeFile();

private:
    void Watch();
    void Close();

    juce::File partFile;
    const TWebLimits limits;
    const std::function<bool()> keepGoing;
    std::unique_ptr<juce::WebInputStream> stream;
    std::unique_ptr<juce::FileOutputStream> out;
    int statusCode = 0;
    juce::StringPairArray headers;
    juce::int64 totalLength = -1;
    juce::int64 bytesRead = 0;
    bool fileTaken = false;
    bool brokenAfterHead = false;

    // The stall watch: ends the stream once nothing has happened on it for
    // the time limit, or once the owner stops.
    using Clock = std::chrono::steady_clock;
    std::mutex mutex;
    std::condition_variable wake;
    Clock::time_point deadline;
    bool done = false, fired = false, cancelled = false;
    std::thread watcher;

    JUCE_DECLARE_NON_COPYABLE (DownloadTransfer)
};
