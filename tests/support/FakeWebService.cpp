/*
 * Answers HTTP requests on a loopback port from handlers that a test registers, and keeps each
 * fully read request for the test to look at. One thread accepts connections and starts another
 * for each, which reads a request, stores it, runs the matching handler and sends the answer,
 * again and again while the connection is kept. Handlers, stored requests, throttles, byte counts
 * and the socket list are shared between these threads and the test under one mutex. The mutex is
 * not held while a handler runs or an answer is sent. All waits are cut into short steps that look
 * at the stopping flag, so the destructor can join every thread soon.
 */
#include "support/FakeWebService.h"
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <chrono>

namespace
{
    const char* ReasonPhrase (int status)
    {
        switch (status)
        {
            case 200: return "OK";
            case 201: return "Created";
            case 204: return "No Content";
            case 301: return "Moved Permanently";
            case 302: return "Found";
            case 303: return "See Other";
            case 307: return "Temporary Redirect";
            case 308: return "Permanent Redirect";
            case 400: return "Bad Request";
            case 401: return "Unauthorized";
            case 403: return "Forbidden";
            case 404: return "Not Found";
            case 422: return "Unprocessable Entity";
            case 500: return "Internal Server Error";
            // Keeps the status line complete for any status a test makes up.
            default:  return "Status";
        }
    }
}

// Names compare without regard to case, as HTTP wants, and the first of several equal headers
// counts. A missing header gives an empty string.
juce::String FakeWebService::TRequest::Header (const juce::String& name) const
{
    for (auto& h : headers)
        if (h.first.equalsIgnoreCase (name))
            return h.second;
    return {};
}

FakeWebService::FakeWebService()
{
    listener = ::socket (AF_INET, SOCK_STREAM, 0);
    int yes = 1;
    ::setsockopt (listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof (yes));
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl (INADDR_LOOPBACK);
    // Port 0 lets the system pick a free one, so that test programs can run side by side. The
    // number is read back with getsockname below.
    address.sin_port = 0;
    if (::bind (listener, reinterpret_cast<sockaddr*> (&address), sizeof (address)) == 0 && ::listen (listener, 32) == 0)
    {
        socklen_t length = sizeof (address);
        ::getsockname (listener, reinterpret_cast<sockaddr*> (&address), &length);
        port = ntohs (address.sin_port);
        // Started last, when the port is known and the listener is ready. If binding or listening
        // failed there is no thread, which is why the destructor asks joinable().
        acceptThread = std::thread ([this] { AcceptLoop(); });
    }
}

FakeWebService::~FakeWebService()
{
    // The order matters. Once the accept thread is joined no connection can be added, so the swap
    // below takes them all. Shutting the sockets down wakes threads that are blocked in a send or
    // receive.
    stopping = true;
    if (acceptThread.joinable())
        acceptThread.join();
    std::vector<std::thread> toJoin;
    {
        std::lock_guard<std::mutex> guard (mutex);
        for (auto s : openSockets)
            ::shutdown (s, SHUT_RDWR);
        toJoin.swap (connections);
    }
    // Joined without the mutex, because each connection thread takes it on its way out and would
    // otherwise wait for ever.
    for (auto& t : toJoin)
        t.join();
    if (listener >= 0)
        ::close (listener);
}

juce::String FakeWebService::GetBaseURL() const
{
    return "http://127.0.0.1:" + juce::String (port);
}

void FakeWebService::Answer (const juce::String& method, const juce::String& path, Handler handler)
{
    std::lock_guard<std::mutex> guard (mutex);
    // A second registration for the same method and path replaces the first, so a test can change
    // an answer midway. The path is compared as written, a closing "*" included.
    for (auto& h : handlers)
        if (h.first.first == method && h.first.second == path)
        {
            h.second = std::move (handler);
            return;
        }
    handlers.push_back ({ { method, path }, std::move (handler) });
}

void FakeWebService::Answer (const juce::String& method, const juce::String& path, const TAnswer& answer)
{
    // The answer is copied into the handler and serves every matching request.
    Answer (method, path, [answer] (const TRequest&) { return answer; });
}

FakeWebService::TAnswer FakeWebService::Json (int status, const juce::String& json)
{
    TAnswer answer;
    answer.status = status;
    answer.headers.push_back ({ "Content-Type", "application/json" });
    // The body is held as UTF-8 bytes, so its size is the byte count that Content-Length needs.
    answer.body = json.toStdString();
    return answer;
}

void FakeWebService::AnswerJson (const juce::String& method, const juce::String& path, int status, const juce::String& json)
{
    Answer (method, path, Json (status, json));
}

void FakeWebService::Redirect (const juce::String& method, const juce::String& path, const juce::String& location, int status)
{
    TAnswer answer;
    answer.status = status;
    answer.headers.push_back ({ "Location", location });
    Answer (method, path, answer);
}

void FakeWebService::AnswerPublishingAuthor()
{
    // These are ordinary registrations; a test can replace one of them with a later Answer for the
    // same method and path.
    AnswerJson ("POST", "/api/oauth/token/check", 200, "{}");
    AnswerJson ("GET", "/api/me", 200, R"({"data": {"id": 17, "email": "author@example.org", "manufacturers": [
        {"id": 9, "name": "Other"}, {"id": 4, "name": "Zorvik"}]}})");
    AnswerJson ("GET", "/api/products", 200, R"({"data": []})");
    AnswerJson ("GET", "/api/library", 200, R"({"data": []})");
    AnswerJson ("GET", "/api/notifications", 200, R"({"data": []})");
}

void FakeWebService::AnswerPublishStages (const juce::String& productID, const juce::String& editURL)
{
    // Makes a handler for the given status that sends the product back with the fields of the
    // request, so the client sees its own name, class, package and category again. A field the
    // request lacks, or a body that is no JSON, gives null there.
    auto echo = [productID, editURL] (int status)
    {
        return [productID, editURL, status] (const TRequest& request)
        {
            juce::var sent;
            juce::JSON::parse (request.BodyText(), sent);
            auto* data = new juce::DynamicObject();
            data->setProperty ("id", productID);
            data->setProperty ("name", sent.getProperty ("name", {}));
            data->setProperty ("type", "modules");
            data->setProperty ("class_name", sent.getProperty ("class_name", {}));
            data->setProperty ("package_name", sent.getProperty ("package_name", {}));
            data->setProperty ("category", sent.getProperty ("category", {}));
            data->setProperty ("edit_url", editURL);
            data->setProperty ("current_build", 1);
            auto* root = new juce::DynamicObject();
            root->setProperty ("data", juce::var (data));
            // The var objects take over the two DynamicObjects, which are reference counted and go
            // away with them.
            return Json (status, juce::JSON::toString (juce::var (root), true));
        };
    };
    // Creating posts to the collection and gets 201, updating posts to the product itself and gets
    // 200. For the id "12" the stages below are /api/products/12/icon, /placeholder and /builds.
    Answer ("POST", "/api/products", echo (201));
    Answer ("POST", "/api/products/" + productID, echo (200));
    for (auto stage : { "/icon", "/placeholder", "/builds" })
        AnswerJson ("POST", "/api/products/" + productID + stage, 200, R"({"data": {}})");
}

void FakeWebService::ThrottleUpload (const juce::String& method, const juce::String& path, int bytesPerStep, int stepDelayMs)
{
    std::lock_guard<std::mutex> guard (mutex);
    // At least one byte per step, since 0 stands for "not throttled" where the body is read.
    // Entries add up, and the last one for a method and path applies.
    throttles.push_back ({ method, path, juce::jmax (1, bytesPerStep), juce::jmax (0, stepDelayMs) });
}

juce::int64 FakeWebService::BodyBytesArrived (const juce::String& method, const juce::String& path) const
{
    std::lock_guard<std::mutex> guard (mutex);
    // The key has the form "POST /api/products", built the same way in Serve. The count belongs to
    // the latest request with that key, because each new one starts it afresh; 0 if there was
    // none.
    const auto found = bodyBytes.find ((method + " " + path).toStdString());
    return found == bodyBytes.end() ? 0 : found->second;
}

std::vector<FakeWebService::TRequest> FakeWebService::Requests() const
{
    std::lock_guard<std::mutex> guard (mutex);
    // Returns a copy made under the lock, so callers can go through it while more requests arrive.
    return received;
}

std::vector<FakeWebService::TRequest> FakeWebService::RequestsTo (const juce::String& method, const juce::String& path) const
{
    std::vector<TRequest> result;
    for (auto& r : Requests())
        if (r.method == method && r.path == path)
            result.push_back (r);
    return result;
}

int FakeWebService::CountRequests (const juce::String& method, const juce::String& path) const
{
    return (int) RequestsTo (method, path).size();
}

void FakeWebService::ClearRequests()
{
    std::lock_guard<std::mutex> guard (mutex);
    // Handlers, throttles and the byte counts of bodies stay.
    received.clear();
}

bool FakeWebService::WaitForRequests (const juce::String& method, const juce::String& path, int count, int timeoutMs) const
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    // A request counts once its whole body has been read, not when it starts. The wait sleeps
    // without dispatching messages, so a client that needs the calling thread's message loop makes
    // no progress meanwhile.
    while (CountRequests (method, path) < count)
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (5);
    }
    return true;
}

FakeWebService::Handler FakeWebService::FindHandler (const juce::String& method, const juce::String& path) const
{
    std::lock_guard<std::mutex> guard (mutex);
    const Handler* best = nullptr;
    int bestLength = -1;
    for (auto& h : handlers)
    {
        if (h.first.first != method)
            continue;
        const auto& pattern = h.first.second;
        if (pattern == path)
            return h.second;
        if (pattern.endsWithChar ('*') && path.startsWith (pattern.dropLastCharacters (1))
            && pattern.length() > bestLength)
        {
            best = &h.second;
            bestLength = pattern.length();
        }
    }
    if (best != nullptr)
        return *best;
    // Anything not registered gets a 404 with an empty JSON object.
    return [] (const TRequest&) { return Json (404, "{}"); };
}

void FakeWebService::AcceptLoop()
{
    while (! stopping)
    {
        pollfd p { listener, POLLIN, 0 };
        // The time limit brings the loop back to the stopping flag at least every 50 ms when
        // nobody connects.
        if (::poll (&p, 1, 50) <= 0)
            continue;
        const int s = ::accept (listener, nullptr, nullptr);
        if (s < 0)
            continue;
        // The socket is listed before its thread starts, so that the thread finds it there to
        // remove. A finished thread stays in connections until the destructor joins it.
        std::lock_guard<std::mutex> guard (mutex);
        openSockets.push_back (s);
        connections.emplace_back ([this, s] { Serve (s); });
    }
}

// Waits up to ms for the socket to become readable; false once the server stops.
bool FakeWebService::WaitStep (int socket, int ms) const
{
    pollfd p { socket, POLLIN, 0 };
    ::poll (&p, 1, ms);
    // Tells just whether the server goes on, not whether data came; the caller looks at the socket
    // itself.
    return ! stopping;
}

bool FakeWebService::SendAll (int socket, const char* data, size_t size) const
{
    while (size > 0)
    {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the client into an error return; otherwise SIGPIPE would end the test program.
        const auto sent = ::send (socket, data, size, MSG_NOSIGNAL);
        if (sent <= 0)
            return false;
        data += sent;
        size -= (size_t) sent;
    }
    return true;
}

void FakeWebService::Serve (int socket)
{
    // Holds bytes received but not yet used. It lives as long as the connection, because one read
    // can bring the end of one request together with the start of the next.
    std::string buffer;
    // Adds one portion of up to 8192 bytes to the buffer. False means that the client closed, the
    // socket failed or the server stops, and the connection is then given up.
    auto readMore = [&]() -> bool
    {
        while (! stopping)
        {
            pollfd p { socket, POLLIN, 0 };
            const int ready = ::poll (&p, 1, 50);
            if (ready < 0)
                return false;
            if (ready == 0)
                continue;
            char chunk[8192];
            const auto got = ::recv (socket, chunk, sizeof (chunk), 0);
            if (got <= 0)
                return false;
            buffer.append (chunk, (size_t) got);
            return true;
        }
        return false;
    };

    // Sleeps in short steps so that stopping is never held up.
    auto pause = [this] (int ms)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds (ms);
        while (! stopping && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        // False when the wait was broken off by stopping, which callers take as the sign to leave.
        return ! stopping;
    };

    for (;;)
    {
        size_t headerEnd;
        // A head may arrive in several reads, so reading goes on until the empty line that ends it
        // is in the buffer.
        while ((headerEnd = buffer.find ("\r\n\r\n")) == std::string::npos)
            if (! readMore())
                goto done;

        {
            TRequest request;
            const auto head = juce::String::fromUTF8 (buffer.data(), (int) headerEnd);
            // Carriage return and line feed each split on their own, which leaves an empty string
            // between two lines; these are removed next.
            auto lines = juce::StringArray::fromTokens (head, "\r\n", "");
            lines.removeEmptyStrings();
            if (lines.isEmpty())
                goto done;
            // "GET /a/b?x=1 HTTP/1.1" gives the method GET, the path /a/b and the query x=1.
            // Without a "?" the query is empty.
            auto requestLine = juce::StringArray::fromTokens (lines[0], " ", "");
            request.method = requestLine[0];
            const auto target = requestLine[1];
            request.path = target.upToFirstOccurrenceOf ("?", false, false);
            request.query = target.fromFirstOccurrenceOf ("?", false, false);
            for (int i = 1; i < lines.size(); ++i)
                request.headers.push_back ({ lines[i].upToFirstOccurrenceOf (":", false, false).trim(),
                                             lines[i].fromFirstOccurrenceOf (":", false, false).trim() });
            // The 4 is the length of the blank line's "\r\n\r\n"; what remains is the start of the
            // body.
            buffer.erase (0, headerEnd + 4);

            // A client that sends this header may hold its body back until it is told to continue.
            if (request.Header ("Expect").equalsIgnoreCase ("100-continue"))
                SendAll (socket, "HTTP/1.1 100 Continue\r\n\r\n", 25);

            // Without the header this is 0, and the request is taken as having no body.
            const auto length = (size_t) request.Header ("Content-Length").getLargeIntValue();
            const auto bodyKey = (request.method + " " + request.path).toStdString();
            int throttleBytes = 0, throttleDelay = 0;
            {
                std::lock_guard<std::mutex> guard (mutex);
                for (auto& t : throttles)
                    if (t.method == request.method && t.path == request.path)
                    {
                        throttleBytes = t.bytesPerStep;
                        throttleDelay = t.stepDelayMs;
                    }
                // Part of the body may have come with the head and counts already. The smaller
                // value is taken because the buffer can also hold bytes of the next request.
                bodyBytes[bodyKey] = (juce::int64) std::min (buffer.size(), length);
            }
            if (throttleBytes > 0)
            {
                // A small window makes the sender wait for each slow read.
                int window = 4096;
                ::setsockopt (socket, SOL_SOCKET, SO_RCVBUF, &window, sizeof (window));
            }
            while (buffer.size() < length)
            {
                if (throttleBytes > 0)
                {
                    if (! pause (throttleDelay))
                        goto done;
                    // Reads no more than one step and never past the end of this body.
                    std::vector<char> piece ((size_t) std::min ((size_t) throttleBytes, length - buffer.size()));
                    pollfd p { socket, POLLIN, 0 };
                    if (::poll (&p, 1, 50) < 0)
                        goto done;
                    if ((p.revents & (POLLIN | POLLHUP | POLLERR)) != 0)
                    {
                        // Does not block. A result of 0 means that the client has closed, while
                        // EAGAIN just means nothing to read yet, and the loop tries again after
                        // the next pause.
                        const auto got = ::recv (socket, piece.data(), piece.size(), MSG_DONTWAIT);
                        if (got == 0 || (got < 0 && errno != EAGAIN && errno != EWOULDBLOCK))
                            goto done;
                        if (got > 0)
                            buffer.append (piece.data(), (size_t) got);
                    }
                }
                else if (! readMore())
                {
                    goto done;
                }
                std::lock_guard<std::mutex> guard (mutex);
                // Updated after every step, so a test can follow an upload through
                // BodyBytesArrived while it is still running.
                bodyBytes[bodyKey] = (juce::int64) std::min (buffer.size(), length);
            }
            request.body = buffer.substr (0, length);
            buffer.erase (0, length);

            {
                std::lock_guard<std::mutex> guard (mutex);
                // Stored before the handler runs, so a client that has its answer can rely on the
                // request being listed, and a handler that counts requests finds its own included.
                received.push_back (request);
            }

            // Runs on this connection's thread. Handlers for several connections can run at the
            // same time, so state they share needs its own protection.
            const auto answer = FindHandler (request.method, request.path) (request);
            if (answer.noAnswer)
            {
                // Keeps the connection open in silence until the client closes it or the server
                // stops. Bytes that still arrive are read and dropped one at a time.
                while (WaitStep (socket, 50))
                {
                    char c;
                    if (::recv (socket, &c, 1, MSG_DONTWAIT) == 0)
                        break;
                }
                goto done;
            }
            if (answer.delayMs > 0 && ! pause (answer.delayMs))
                goto done;

            // A declared length of 0 or more is sent in place of the real one and the connection
            // closes after the body. With 10 bytes of body and 100 declared, the client sees a
            // transfer broken off after 10.
            const bool cut = answer.declaredLength >= 0;
            // A server line first, as real services send: the framework's
            // transfer layer drops the first header line of every answer.
            // Built as bytes: a head of many thousand lines is made at once.
            std::string headText = "HTTP/1.1 " + std::to_string (answer.status) + " " + ReasonPhrase (answer.status) + "\r\n"
                                   "Server: trellane-fake\r\n";
            for (auto& h : answer.headers)
                headText += h.first.toStdString() + ": " + h.second.toStdString() + "\r\n";
            if (! answer.noLength)
                headText += "Content-Length: " + std::to_string (cut ? answer.declaredLength : (juce::int64) answer.body.size()) + "\r\n";
            // With no length given, closing the connection is what marks the end of the body.
            const bool closeAfter = answer.close || cut || answer.noLength;
            if (closeAfter)
                headText += "Connection: close\r\n";
            headText += "\r\n";
            if (! SendAll (socket, headText.data(), headText.size()))
                goto done;

            if (answer.chunkBytes > 0)
            {
                int piece = 0;
                // Sends the body in plain pieces with a pause before each, the first included: 10
                // bytes with chunkBytes 4 go out as 4, 4 and 2.
                for (size_t at = 0; at < answer.body.size(); at += (size_t) answer.chunkBytes)
                {
                    if (! pause (answer.chunkDelayMs))
                        goto done;
                    // Called with 0, 1, 2 and so on; returning false breaks the connection off
                    // before that piece. It may block for a while, so stopping is looked at again
                    // afterwards.
                    if (answer.beforePiece && (! answer.beforePiece (piece++) || stopping))
                        goto done;
                    if (! SendAll (socket, answer.body.data() + at, std::min ((size_t) answer.chunkBytes, answer.body.size() - at)))
                        goto done;
                }
            }
            else if (! SendAll (socket, answer.body.data(), answer.body.size()))
            {
                goto done;
            }
            if (closeAfter)
                goto done;
        }
    }

// Every way out ends here. Closing and delisting happen under one lock, so the destructor cannot
// shut down a descriptor number that was closed and has been given to something else.
done:
    std::lock_guard<std::mutex> guard (mutex);
    ::shutdown (socket, SHUT_RDWR);
    ::close (socket);
    openSockets.erase (std::remove (openSockets.begin(), openSockets.end(), socket), openSockets.end());
}
