#include "web/client/WebHttp.h"
#include "web/client/ServiceAddress.h"
#include "services/TimeStampLogger.h"
#include <condition_variable>
#include <cstring>
#include <thread>

void WebCancelSlot::CancelAll()
{
    std::lock_guard<std::mutex> guard (mutex);
    cancelled = true;
    if (current != nullptr)
        current->cancel();
}

bool WebCancelSlot::IsCancelled() const
{
    std::lock_guard<std::mutex> guard (mutex);
    return cancelled;
}

bool WebCancelSlot::Enter (juce::WebInputStream* stream)
{
    std::lock_guard<std::mutex> guard (mutex);
    if (cancelled)
        return false;
    current = stream;
    return true;
}

void WebCancelSlot::Leave()
{
    std::lock_guard<std::mutex> guard (mutex);
    current = nullptr;
}

namespace
{

    bool IsRedirect (int status)
    {
        return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
    }

    // Keeps the cancel slot pointing at the stream for as long as it is used.
    struct TSlotEntry
    {
        TSlotEntry (WebCancelSlot* s, juce::WebInputStream* stream);
        ~TSlotEntry();
        WebCancelSlot* slot;
        bool entered;
    };

    enum class TReadEnd { complete, timedOut, tooLarge, cutShort, stopped };

    // Ends the stream once nothing has happened on it for the time limit:
    // connecting, waiting for the answer and each stretch of a stalled read.
    // The transfer layer's own limit counts in whole seconds and not while a
    // request waits for its answer, so it cannot be trusted to end either.
    class TStallWatch
    {
    public:
        TStallWatch (juce::WebInputStream& s, int limit)
            : stream (s), limitMs (limit), deadline (Clock::now() + std::chrono::milliseconds (limit)),
              watcher ([this] { Watch(); })
        {
        }

        ~TStallWatch()
        {
            {
                std::lock_guard<std::mutex> guard (mutex);
                done = true;
            }
            wake.notify_all();
            watcher.join();
        }

        // Something arrived: the limit counts again from now.
        void Touch()
        {
            std::lock_guard<std::mutex> guard (mutex);
            deadline = Clock::now() + std::chrono::milliseconds (limitMs);
        }

        bool Fired() const
        {
            std::lock_guard<std::mutex> guard (mutex);
            return fired;
        }

    private:
        using Clock = std::chrono::steady_clock;

        void Watch()
        {
            std::unique_lock<std::mutex> lock (mutex);
            while (! done)
            {
                if (Clock::now() >= deadline)
                {
                    fired = true;
                    lock.unlock();
                    stream.cancel();
                    return;
                }
                wake.wait_until (lock, deadline);
            }
        }

        juce::WebInputStream& stream;
        const int limitMs;
        mutable std::mutex mutex;
        std::condition_variable wake;
        Clock::time_point deadline;
        bool done = false, fired = false;
        std::thread watcher;
    };
}

namespace
{
    // Reports the upload's bytes; bytes going out count as life on the
    // connection, so a long upload is not taken for a stall.
    struct TProgressListener : juce::WebInputStream::Listener
    {
        TProgressListener (const WebHttp::Progress& p, TStallWatch& w) : progress (p), watch (w) {}
        bool postDataSendProgress (juce::WebInputStream&, int sent, int total) override
        {
            if (sent != lastSent)
            {
                lastSent = sent;
                watch.Touch();
            }
            return ! progress || progress (sent, total);
        }
        const WebHttp::Progress& progress;
        TStallWatch& watch;
        int lastSent = -1;
    };
}

// WebCancelSlot keeps Enter and Leave to WebHttp; the entry reaches them
// through this friend's helpers.
struct WebHttpSlotAccess
{
    static bool Enter (WebCancelSlot& slot, juce::WebInputStream* stream);
    static void Leave (WebCancelSlot& slot);
};

TSlotEntry::TSlotEntry (WebCancelSlot* s, juce::WebInputStream* stream)
    : slot (s), entered (s == nullptr || WebHttpSlotAccess::Enter (*s, stream))
{
}

TSlotEntry::~TSlotEntry()
{
    if (slot != nullptr && entered)
        WebHttpSlotAccess::Leave (*slot);
}

WebAnswer WebHttp::Perform (const juce::URL& firstUrl, bool firstUsePost, const juce::String& extraHeaders,
                            const Progress& progress, const std::function<bool()>& keepGoing,
                            const TWebLimits& limits, const juce::String& requestName, WebCancelSlot* slot)
{
    WebAnswer answer;
    auto url = firstUrl;
    auto usePost = firstUsePost;
    const auto limitMs = juce::jmax (1, limits.timeLimitMs);

    for (int redirects = 0;; ++redirects)
    {
        const auto address = url.toString (! usePost);
        if (! ServiceAddress::MaySendTo (address))
        {
            LogLine (requestName + " refused: " + (redirects == 0 ? "the address " : "the redirect to ")
                     + ServiceAddress::SiteOf (address) + " is not https");
            return {};
        }

        juce::WebInputStream stream (url, usePost);
        stream.withExtraHeaders (extraHeaders)
              .withConnectionTimeout (2 * limitMs) // a backstop behind the watch
              .withNumRedirectsToFollow (0);

        TSlotEntry entry (slot, &stream);
        if (! entry.entered)
            return {};

        TStallWatch watch (stream, limitMs);
        TProgressListener listener (progress, watch);
        const bool connected = stream.connect (&listener) && ! stream.isError();
        answer.statusCode = stream.getStatusCode();
        answer.headers = stream.getResponseHeaders();
        const bool stopping = slot != nullptr && slot->IsCancelled();
        // Before the other endings: a head this long ends the transfer
        // itself, or keeps it busy until the watch fires, and neither is
        // what happened.
        if (HeadBytes (answer.headers) > limits.maxHeadBytes)
        {
            if (! stopping)
                LogLine (requestName + " refused an answer whose header lines hold more than "
                         + juce::String (limits.maxHeadBytes) + " bytes");
            return {};
        }
        if (! connected)
        {
            if (watch.Fired() && ! stopping)
                LogLine (requestName + " timed out after " + juce::String (limitMs) + " ms");
            else if (answer.statusCode != 0 && ! stopping)
                LogLine (requestName + " answer was cut short");
            answer.connected = false;
            return answer;
        }

        const auto announced = stream.getTotalLength();
        if (announced > limits.maxAnswerBytes)
        {
            LogLine (requestName + " refused an answer of " + juce::String (announced) + " bytes (the limit is "
                     + juce::String (limits.maxAnswerBytes) + ")");
            return {};
        }

        // The answer is read here, outside the client's lock, in pieces, so
        // that a stall, an oversized answer or a shutdown ends it.
        answer.body.reset();
        auto end = TReadEnd::complete;
        char buffer[16384];
        for (;;)
        {
            if (keepGoing && ! keepGoing())
            {
                end = TReadEnd::stopped;
                break;
            }
            const int got = stream.read (buffer, (int) sizeof (buffer));
            if (got > 0)
            {
                if ((juce::int64) answer.body.getSize() + got > limits.maxAnswerBytes)
                {
                    end = TReadEnd::tooLarge;
                    break;
                }
                answer.body.append (buffer, (size_t) got);
                watch.Touch();
                continue;
            }
            if (slot != nullptr && slot->IsCancelled())
                end = TReadEnd::stopped;
            else if (watch.Fired())
                end = TReadEnd::timedOut;
            else if (stream.isError())
                end = TReadEnd::cutShort;
            else if (announced >= 0 && (juce::int64) answer.body.getSize() < announced)
                end = TReadEnd::cutShort;
            break;
        }

        switch (end)
        {
            case TReadEnd::complete: break;
            case TReadEnd::timedOut:
                LogLine (requestName + " timed out after " + juce::String (limitMs) + " ms");
                return {};
            case TReadEnd::tooLarge:
                LogLine (requestName + " refused an answer above " + juce::String (limits.maxAnswerBytes) + " bytes");
                return {};
            case TReadEnd::cutShort:
                LogLine (requestName + " answer was cut short after " + juce::String ((juce::int64) answer.body.getSize()) + " bytes");
                return {};
            case TReadEnd::stopped:
                return {};
        }

        answer.connected = true;
        if (! IsRedirect (answer.statusCode) || redirects >= limits.maxRedirects)
            return answer;

        const auto location = answer.headers.getValue ("Location", {});
        if (location.isEmpty())
            return answer;

        const auto target = ServiceAddress::ResolveLocation (address, location);
        if (answer.statusCode == 307 || answer.statusCode == 308)
        {
            auto next = juce::URL (target);
            if (usePost)
                next = next.withPOSTData (url.getPostDataAsMemoryBlock());
            url = next;
        }
        else
        {
            // The others turn into a plain GET of the new address.
            url = juce::URL (target);
            usePost = false;
        }
    }
}

bool WebHttpSlotAccess::Enter (WebCancelSlot& slot, juce::WebInputStream* stream) { return slot.Enter (stream); }
void WebHttpSlotAccess::Leave (WebCancelSlot& slot) { slot.Leave(); }

juce::int64 WebHttp::HeadBytes (const juce::StringPairArray& headers)
{
    juce::int64 bytes = 0;
    for (int i = 0; i < headers.size(); ++i)
        bytes += (juce::int64) std::strlen (headers.getAllKeys()[i].toRawUTF8())
                 + (juce::int64) std::strlen (headers.getAllValues()[i].toRawUTF8()) + 4;
    return bytes;
}

bool WebHttp::IsSecretHeader (const juce::String& name)
{
    const auto n = name.toLowerCase();
    return n.contains ("authorization") || n.contains ("cookie") || n.contains ("token") || n.contains ("secret")
           || n.contains ("password");
}

juce::String WebHttp::DescribeHeaders (const juce::StringPairArray& headers)
{
    juce::StringArray lines;
    for (int i = 0; i < headers.size(); ++i)
        if (! IsSecretHeader (headers.getAllKeys()[i]))
            lines.add (headers.getAllKeys()[i] + ": " + headers.getAllValues()[i]);
    return lines.joinIntoString (", ");
}

juce::String WebHttp::JoinHeaderValues (const juce::StringPairArray& headers)
{
    juce::StringArray values;
    for (int i = 0; i < headers.size(); ++i)
        if (! IsSecretHeader (headers.getAllKeys()[i]))
            values.add (headers.getAllValues()[i]);
    return values.joinIntoString (". ");
}
