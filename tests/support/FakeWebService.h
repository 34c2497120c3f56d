#pragma once

#include "platform/JuceIncludes.h"
#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 and a free port that stands in for the
// maker's web service in tests. A test scripts its answers per method and
// path (exact, or a prefix ending in "*"); every request it receives is
// recorded. Connections are kept alive as a client asks, each served on a
// thread of its own, so an answer that never comes holds only its own
// connection. The destructor stops the server and every connection (within a
// few hundred milliseconds, also while answers are delayed or withheld).
class FakeWebService
{
public:
    struct TRequest
    {
        juce::String method;
        juce::String path;   // without the query
        juce::String query;  // without the "?"
        std::vector<std::pair<juce::String, juce::String>> headers; // in arrival order
        std::string body;

        // The first header of that name (without regard to case); empty when none.
        juce::String Header (const juce::String& name) const;
        // The body as text; a byte that is not part of UTF-8 (a picture in
        // an upload) reads as '?'.
        juce::String BodyText() const
        {
            if (juce::CharPointer_UTF8::isValidString (body.data(), (int) body.size()))
                return juce::String::fromUTF8 (body.data(), (int) body.size());
            std::string readable (body);
            for (auto& c : readable)
                if ((unsigned char) c >= 0x80)
                    c = '?';
            return juce::String (readable);
        }
        // The content of the one part of a multipart upload body; empty when
        // the body is not one.
        std::string UploadContent() const
        {
            const auto start = body.find ("\r\n\r\n");
            const auto end = body.rfind ("\r\n--");
            if (start == std::string::npos || end == std::string::npos || end < start + 4)
                return {};
            return body.substr (start + 4, end - start - 4);
        }
    };

    struct TAnswer
    {
        int status = 200;
        std::vector<std::pair<juce::String, juce::String>> headers;
        std::string body;
        int delayMs = 0;            // wait this long before answering
        juce::int64 declaredLength = -1; // Content-Length to announce (>= 0: the body is cut short, then the connection closed)
        bool noLength = false;      // announce no length: the body ends when the connection closes
        bool noAnswer = false;      // read the request and never answer
        int chunkBytes = 0;         // > 0: send the body in pieces of this size ...
        int chunkDelayMs = 0;       // ... with this pause before each piece
        bool close = false;         // close the connection after the answer
        // Asked before each piece (with its index) while the body is sent in
        // pieces: the test holds a piece back until it returns; false ends
        // the connection there.
        std::function<bool (int piece)> beforePiece;
    };

    using Handler = std::function<TAnswer (const TRequest&)>;

    FakeWebService();
    ~FakeWebService();

    int GetPort() const noexcept { return port; }
    // "http://127.0.0.1:<port>", without a trailing separator.
    juce::String GetBaseURL() const;

    // Scripts the answer to a method and path; a later call for the same pair
    // replaces it. A path ending in "*" matches every path that starts with
    // the rest. Unscripted requests get 404 with the body "{}".
    void Answer (const juce::String& method, const juce::String& path, Handler handler);
    void Answer (const juce::String& method, const juce::String& path, const TAnswer& answer);
    void AnswerJson (const juce::String& method, const juce::String& path, int status, const juce::String& json);
    // A redirect (status 302 unless given) to the location.
    void Redirect (const juce::String& method, const juce::String& path, const juce::String& location, int status = 302);

    static TAnswer Json (int status, const juce::String& json);

    // ---- Publishing
    // Answers as the service does for an author who publishes: the token
    // check, the account "author@example.org" (id 17) with the makers Other
    // (9) and Zorvik (4), and empty product, library and notification lists.
    void AnswerPublishingAuthor();
    // Answers the four publish stages for one product: the create
    // ("/api/products", 201) and the update ("/api/products/<id>", 200) with
    // a "data" object echoing the name, class and package of the request and
    // giving the id and edit address; the icon, placeholder and build uploads
    // with 200 and an empty "data".
    void AnswerPublishStages (const juce::String& productID, const juce::String& editURL);
    // Reads the bodies of requests to the method and path slowly, at most
    // bytesPerStep after each pause, through a small receive window, so that
    // the client's upload takes its time.
    void ThrottleUpload (const juce::String& method, const juce::String& path, int bytesPerStep, int stepDelayMs);
    // Bytes of a body to that method and path received so far (the latest
    // request's, also when it never arrived whole).
    juce::int64 BodyBytesArrived (const juce::String& method, const juce::String& path) const;

    // Every request received so far, in arrival order.
    std::vector<TRequest> Requests() const;
    std::vector<TRequest> RequestsTo (const juce::String& method, const juce::String& path) const;
    int CountRequests (const juce::String& method, const juce::String& path) const;
    void ClearRequests();
    // Waits (on the calling thread, pumping nothing) until at least that many
    // requests to the method and path have arrived.
    bool WaitForRequests (const juce::String& method, const juce::String& path, int count, int timeoutMs = 10000) const;

private:
    void AcceptLoop();
    void Serve (int socket);
    Handler FindHandler (const juce::String& method, const juce::String& path) const;
    bool WaitStep (int socket, int ms) const;
    bool SendAll (int socket, const char* data, size_t size) const;

    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping { false };
    std::thread acceptThread;
    mutable std::mutex mutex;
    std::vector<std::pair<std::pair<juce::String, juce::String>, Handler>> handlers;
    std::vector<TRequest> received;
    std::vector<std::thread> connections;
    std::vector<int> openSockets;
    struct TThrottle { juce::String method, path; int bytesPerStep; int stepDelayMs; };
    std::vector<TThrottle> throttles;
    std::map<std::string, juce::int64> bodyBytes;
};
