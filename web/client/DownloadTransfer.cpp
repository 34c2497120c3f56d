/*
 * Fetches one address into a part file in pieces paced by the caller, while a second thread
 * watches for stalls. Open sends the request and follows redirects itself; the caller then judges
 * the status, calls ReadChunk for as long as it answers more, and takes the file once it is
 * complete. The mutex guards the deadline, the flags and changes to the stream pointer; blocking
 * network calls run without it, so that Cancel and the watch can break into them. Once cancelled,
 * a transfer stays cancelled.
 */
#include "web/client/DownloadTransfer.h"
#include "platform/PlatformFolders.h"
#include "web/client/ServiceAddress.h"
#include "services/TimeStampLogger.h"

namespace
{
    bool IsDownloadRedirect (int status)
    {
        return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    }
}

// The watcher is the last member, so its thread starts when everything it reads is already built.
DownloadTransfer::DownloadTransfer (const juce::File& file, const TWebLimits& l, std::function<bool()> go)
    : partFile (file), limits (l), keepGoing (std::move (go)),
      deadline (Clock::now() + std::chrono::milliseconds (juce::jmax (1, l.timeLimitMs))),
      watcher ([this] { Watch(); })
{
}

DownloadTransfer::~DownloadTransfer()
{
    {
        std::lock_guard<std::mutex> guard (mutex);
        done = true;
    }
    wake.notify_all();
    // The thread uses the stream and keepGoing, so it has to end before they go. Close comes
    // before the deletion because some systems refuse to delete an open file.
    watcher.join();
    Close();
    if (! fileTaken)
        partFile.deleteFile();
}

void DownloadTransfer::Watch()
{
    // keepGoing is called with the mutex held, so it must not call Touch or Cancel on this
    // transfer: the mutex is not recursive.
    std::unique_lock<std::mutex> lock (mutex);
    while (! done)
    {
        const bool stop = cancelled || (keepGoing && ! keepGoing());
        if (stop || Clock::now() >= deadline)
        {
            // Tells a stall from a stop by the owner, which decides what Open logs. It is kept
            // once set, since cancelled makes stop true on the next round.
            fired = fired || ! stop;
            cancelled = true;
            if (stream != nullptr)
                stream->cancel();
        }
        wake.wait_for (lock, std::chrono::milliseconds (50));
    }
}

// The watch runs between reads too, so a caller that leaves a transfer waiting longer than the
// limit has to call this in time.
void DownloadTransfer::Touch()
{
    std::lock_guard<std::mutex> guard (mutex);
    deadline = Clock::now() + std::chrono::milliseconds (juce::jmax (1, limits.timeLimitMs));
}

void DownloadTransfer::Cancel()
{
    std::lock_guard<std::mutex> guard (mutex);
    cancelled = true;
    if (stream != nullptr)
        stream->cancel();
}

void DownloadTransfer::Close()
{
    out.reset();
    std::unique_ptr<juce::WebInputStream> old;
    {
        std::lock_guard<std::mutex> guard (mutex);
        // Only the pointer moves under the lock; the stream is destroyed after the mutex is free.
        old = std::move (stream);
    }
}

juce::String DownloadTransfer::GetHeader (const juce::String& name) const
{
    for (int i = 0; i < headers.size(); ++i)
        if (headers.getAllKeys()[i].equalsIgnoreCase (name))
            return headers.getAllValues()[i];
    return {};
}

bool DownloadTransfer::Open (const juce::URL& firstUrl, const juce::String& extraHeaders, const juce::String& requestName)
{
    auto url = firstUrl;
    const auto limitMs = juce::jmax (1, limits.timeLimitMs);
    for (int redirects = 0;; ++redirects)
    {
        const auto address = url.toString (true);
        if (! ServiceAddress::MaySendTo (address))
        {
            LogLine (requestName + " refused: " + (redirects == 0 ? "the address " : "the redirect to ")
                     + ServiceAddress::SiteOf (address) + " is not https");
            return false;
        }
        // A redirect elsewhere gets no credentials of this service.
        const bool sameSite = ServiceAddress::SiteOf (address) == ServiceAddress::SiteOf (firstUrl.toString (true));
        auto next = std::make_unique<juce::WebInputStream> (url, false);
        // The transport follows nothing itself, so each redirect comes back through the checks
        // above. Its timeout is twice the limit, which lets the watch fire first and mark the
        // time-out.
        next->withExtraHeaders (sameSite ? extraHeaders : juce::String())
             .withConnectionTimeout (2 * limitMs)
             .withNumRedirectsToFollow (0);
        {
            std::lock_guard<std::mutex> guard (mutex);
            // Test and hand-over share one lock: a Cancel before it is seen here, and one after it
            // finds the stream to end.
            if (cancelled)
                return false;
            stream = std::move (next);
        }
        Touch();
        const bool connected = stream->connect (nullptr) && ! stream->isError();
        statusCode = stream->getStatusCode();
        headers = stream->getResponseHeaders();
        // As for every answer: a head this long is refused, whichever way
        // the transfer layer ended it.
        if (WebHttp::HeadBytes (headers) > limits.maxHeadBytes)
        {
            bool stopped;
            {
                std::lock_guard<std::mutex> guard (mutex);
                stopped = cancelled && ! fired;
            }
            if (! stopped)
                LogLine (requestName + " refused an answer whose header lines hold more than "
                         + juce::String (limits.maxHeadBytes) + " bytes");
            headers.clear();
            statusCode = 0;
            Close();
            return false;
        }
        if (! connected && statusCode != 0 && ! IsDownloadRedirect (statusCode))
        {
            bool stopped;
            {
                std::lock_guard<std::mutex> guard (mutex);
                stopped = cancelled;
            }
            // The head came but the body broke off (a short answer that was
            // over before the head was read): the transfer fails on its first
            // read, as any answer cut short, and ends nothing else.
            if (! stopped)
            {
                brokenAfterHead = true;
                totalLength = stream->getTotalLength();
                return true;
            }
        }
        if (! connected)
        {
            bool timedOut;
            {
                std::lock_guard<std::mutex> guard (mutex);
                timedOut = fired;
            }
            if (timedOut)
                LogLine (requestName + " timed out after " + juce::String (limitMs) + " ms");
            Close();
            return false;
        }
        totalLength = stream->getTotalLength();
        const auto location = GetHeader ("Location");
        // Redirects past the limit, or without a Location, are returned as answers, so true does
        // not mean success and the status must be checked. With maxRedirects 2, two are followed
        // and a third is returned.
        if (! IsDownloadRedirect (statusCode) || location.isEmpty() || redirects >= limits.maxRedirects)
            return true;
        url = juce::URL (ServiceAddress::ResolveLocation (address, location));
    }
}

// The caller has to stop at the first answer other than more: the stream is closed by then, and a
// further call fails and deletes the part file, even a complete one.
DownloadTransfer::TRead DownloadTransfer::ReadChunk (int maxBytes, juce::String& whyNot)
{
    auto fail = [&] (const juce::String& reason)
    {
        whyNot = reason;
        Close();
        partFile.deleteFile();
        return TRead::failed;
    };

    if (stream == nullptr)
        return fail ("the transfer is closed");
    if (totalLength > limits.maxDownloadBytes)
        return fail ("the answer announces " + juce::String (totalLength) + " bytes, above the limit of "
                     + juce::String (limits.maxDownloadBytes));
    if (brokenAfterHead)
    {
        // What did arrive is counted, for the caller's record of the failure.
        char buffer[4096];
        for (int got; bytesRead < limits.maxDownloadBytes && (got = stream->read (buffer, (int) sizeof (buffer))) > 0;)
            bytesRead += got;
        return fail ("the answer was cut short after " + juce::String (bytesRead) + " of " + juce::String (totalLength)
                     + " bytes");
    }
    if (out == nullptr)
    {
        // An existing file would be appended to, so it is removed first. Opening waits until the
        // first read, so an answer the caller turns down by its status makes no file.
        partFile.deleteFile();
        PlatformFolders::CreateProgramDataFolder (partFile.getParentDirectory());
        out = std::make_unique<juce::FileOutputStream> (partFile, 32768);
        if (! out->openedOk())
            return fail ("cannot write " + partFile.getFullPathName());
    }

    Touch();
    auto wanted = (juce::int64) juce::jmax (1, maxBytes);
    // With 100000 bytes announced and 98304 read, a maxBytes of 32768 is cut to 1696. An announced
    // length of 0 skips the read and completes an empty file.
    if (totalLength >= 0)
        wanted = juce::jmin (wanted, totalLength - bytesRead);
    if (wanted > 0)
    {
        juce::HeapBlock<char> buffer ((size_t) wanted);
        const int got = stream->read (buffer.get(), (int) wanted);
        if (got > 0)
        {
            if (bytesRead + got > limits.maxDownloadBytes)
                return fail ("the answer passes the limit of " + juce::String (limits.maxDownloadBytes) + " bytes");
            if (! out->write (buffer.get(), (size_t) got))
                return fail ("cannot write " + partFile.getFullPathName());
            bytesRead += got;
            if (totalLength < 0 || bytesRead < totalLength)
                return TRead::more;
        }
        else
        {
            bool stopped;
            {
                std::lock_guard<std::mutex> guard (mutex);
                stopped = cancelled;
            }
            // Asked first, because a cancelled stream may also just stop giving bytes, and without
            // an announced length that would pass for a complete file.
            if (stopped)
                return fail ("the transfer was cancelled or stalled");
            if (stream->isError())
                return fail ("the answer was cut short after " + juce::String (bytesRead) + " bytes");
            if (totalLength >= 0)
                return fail ("the answer ended after " + juce::String (bytesRead) + " of " + juce::String (totalLength)
                             + " bytes");
            // Without an announced length the end of the answer ends the file.
        }
    }

    // Writes are buffered, so a full disk may show up only at this flush.
    out->flush();
    if (out->getStatus().failed())
        return fail ("cannot write " + partFile.getFullPathName() + ": " + out->getStatus().getErrorMessage());
    Close();
    return TRead::complete;
}

juce::File DownloadTransfer::TakeFile()
{
    // Only tells the destructor to leave the file; a failing ReadChunk deletes it regardless.
    fileTaken = true;
    return partFile;
}
