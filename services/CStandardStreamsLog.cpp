#include "services/CStandardStreamsLog.h"
#include "services/TimeStampLogger.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <poll.h>
#include <unistd.h>

namespace
{
// A line that never ends is cut here, so that a writer without line breaks
// cannot make the reader hold everything it ever wrote.
constexpr size_t longestStreamLine = 16384;
// How often the reader looks whether it is asked to stop.
constexpr int streamPollMs = 50;

// Writes straight to a file descriptor, unbuffered: the framework's
// diagnostics keep their old destination this way.
class TDescriptorWriteBuffer : public std::streambuf
{
public:
    explicit TDescriptorWriteBuffer (int fileDescriptor) : fd (fileDescriptor) {}

protected:
    int_type overflow (int_type c) override
    {
        if (traits_type::eq_int_type (c, traits_type::eof()))
            return traits_type::not_eof (c);
        const char byte = traits_type::to_char_type (c);
        return WriteAll (&byte, 1) ? c : traits_type::eof();
    }

    std::streamsize xsputn (const char* bytes, std::streamsize count) override
    {
        return WriteAll (bytes, (size_t) count) ? count : 0;
    }

private:
    bool WriteAll (const char* bytes, size_t count)
    {
        while (count > 0)
        {
            const auto written = ::write (fd, bytes, count);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            bytes += written;
            count -= (size_t) written;
        }
        return true;
    }

    int fd;
};

juce::String TextOfStreamBytes (const std::string& bytes)
{
    if (juce::CharPointer_UTF8::isValidString (bytes.data(), (int) bytes.size()))
        return juce::String::fromUTF8 (bytes.data(), (int) bytes.size());

    // Not UTF-8: each byte stands for itself, nothing is lost or refused.
    juce::String text;
    text.preallocateBytes (bytes.size() * 2);
    for (auto byte : bytes)
        text += juce::String::charToString ((juce::juce_wchar) (unsigned char) byte);
    return text;
}

void CloseDescriptor (int& fd)
{
    if (fd >= 0)
        ::close (fd);
    fd = -1;
}
}

CStandardStreamsLog::CStandardStreamsLog() : juce::Thread ("standardStreamsLog")
{
    streams[0].targetFd = STDOUT_FILENO;
    streams[1].targetFd = STDERR_FILENO;
}

CStandardStreamsLog::~CStandardStreamsLog()
{
    Stop();
}

bool CStandardStreamsLog::Start()
{
    if (started)
        return false;

    int writeEnds[2] = { -1, -1 };
    bool made = true;
    for (int i = 0; i < 2 && made; ++i)
    {
        auto& stream = streams[i];
        int ends[2];
        made = ::pipe2 (ends, O_CLOEXEC) == 0;
        if (! made)
            break;
        stream.readFd = ends[0];
        writeEnds[i] = ends[1];
        // A stream that was closed gets the null device back at the end.
        stream.savedFd = ::fcntl (stream.targetFd, F_DUPFD_CLOEXEC, 3);
        if (stream.savedFd < 0)
            stream.savedFd = ::open ("/dev/null", O_WRONLY | O_CLOEXEC);
        made = stream.savedFd >= 0;
    }

    if (! made)
    {
        for (int i = 0; i < 2; ++i)
        {
            CloseDescriptor (streams[i].readFd);
            CloseDescriptor (streams[i].savedFd);
            CloseDescriptor (writeEnds[i]);
        }
        return false;
    }

    // What was written before goes where it was meant to go.
    std::cout.flush();
    std::cerr.flush();
    std::fflush (stdout);
    std::fflush (stderr);

    diagnosticsBuffer = std::make_unique<TDescriptorWriteBuffer> (streams[1].savedFd);
    replacedDiagnosticsBuffer = std::cerr.rdbuf (diagnosticsBuffer.get());

    for (int i = 0; i < 2; ++i)
    {
        ::dup2 (writeEnds[i], streams[i].targetFd);
        CloseDescriptor (writeEnds[i]);
        streams[i].open = true;
        streams[i].pending.clear();
    }

    started = true;
    if (! startThread())
    {
        Stop();
        return false;
    }
    return true;
}

void CStandardStreamsLog::Stop()
{
    if (! started)
        return;

    std::cout.flush();
    std::fflush (stdout);
    std::fflush (stderr);

    // Once the old targets are back the pipes have no writer left in this
    // process: the reader reads what they hold up to their end.
    for (auto& stream : streams)
    {
        ::dup2 (stream.savedFd, stream.targetFd);
        CloseDescriptor (stream.savedFd);
    }

    // A child process may still hold a pipe: the reader then stops once the
    // pipe is empty instead of waiting for its end.
    signalThreadShouldExit();
    stopThread (10000);

    for (auto& stream : streams)
        CloseDescriptor (stream.readFd);

    std::cerr.rdbuf (replacedDiagnosticsBuffer);
    replacedDiagnosticsBuffer = nullptr;
    diagnosticsBuffer.reset();
    started = false;
}

void CStandardStreamsLog::run()
{
    char buffer[4096];
    for (;;)
    {
        pollfd watched[2];
        int streamOf[2];
        nfds_t count = 0;
        for (int i = 0; i < 2; ++i)
            if (streams[i].open)
            {
                watched[count] = { streams[i].readFd, POLLIN, 0 };
                streamOf[count++] = i;
            }
        if (count == 0)
            break;

        const int ready = ::poll (watched, count, streamPollMs);
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
        {
            if (threadShouldExit())
                break;
            continue;
        }

        for (nfds_t w = 0; w < count; ++w)
        {
            if ((watched[w].revents & (POLLIN | POLLHUP | POLLERR)) == 0)
                continue;
            const int i = streamOf[w];
            const auto got = ::read (streams[i].readFd, buffer, sizeof (buffer));
            if (got > 0)
                TakeBytes (i, buffer, (size_t) got);
            else if (got == 0 || errno != EINTR)
                streams[i].open = false;
        }
    }

    for (int i = 0; i < 2; ++i)
    {
        if (! streams[i].pending.empty())
            FlushLine (i);
        streams[i].open = false;
    }
}

void CStandardStreamsLog::TakeBytes (int stream, const char* bytes, size_t count)
{
    auto& pending = streams[stream].pending;
    for (size_t i = 0; i < count; ++i)
    {
        if (bytes[i] == '\n')
        {
            FlushLine (stream);
            continue;
        }
        pending.push_back (bytes[i]);
        if (pending.size() >= longestStreamLine)
            FlushLine (stream);
    }
}

void CStandardStreamsLog::FlushLine (int stream)
{
    auto& pending = streams[stream].pending;
    if (! pending.empty() && pending.back() == '\r')
        pending.pop_back();
    LogLine (TextOfStreamBytes (pending));
    pending.clear();
}
