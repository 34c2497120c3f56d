#include "debugger/CPrivatePipe.h"

#include "platform/OwnFolderChoice.h"
#include "platform/PlatformFolders.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
// Slices of every wait, so that Close is seen soon.
constexpr int pipeWaitSliceMs = 50;

int MillisecondsLeft (juce::uint32 deadline) noexcept
{
    return (int) (deadline - juce::Time::getMillisecondCounter());
}

// A write to a FIFO whose reader has gone must fail with EPIPE rather than
// end the process.
void IgnoreBrokenPipeSignal()
{
    static const bool done = [] { std::signal (SIGPIPE, SIG_IGN); return true; }();
    juce::ignoreUnused (done);
}

bool IsOwnFifo (const juce::File& file)
{
    struct stat info {};
    if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
        return false;
    return S_ISFIFO (info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 0077) == 0;
}

// Counts a read or write in progress, so that Close closes no descriptor a
// call still uses.
struct TBusyMark
{
    explicit TBusyMark (std::atomic<int>& counter) : count (counter) { ++count; }
    ~TBusyMark() { --count; }
    std::atomic<int>& count;
};

} // namespace

CPrivatePipe::CPrivatePipe() = default;

CPrivatePipe::~CPrivatePipe()
{
    Close();
}

bool CPrivatePipe::IsPrivateFolder (const juce::File& folder, juce::String* whyNot)
{
    return PlatformFolders::IsOwnPrivateFolder (folder, whyNot);
}

namespace
{
// Where the pipe's folder may be, in the order every process of the user's
// tries them.
std::vector<OwnFolderChoice::TCandidate> PipeFolderCandidates()
{
    std::vector<OwnFolderChoice::TCandidate> candidates;
    auto runtime = juce::SystemStats::getEnvironmentVariable ("XDG_RUNTIME_DIR", {});
    if (runtime.isNotEmpty() && juce::File::isAbsolutePath (runtime))
        candidates.push_back ({ juce::File (runtime), false });
    const auto name = "trellane-" + juce::String ((int) ::getuid());
    const auto temp = PlatformFolders::GetTemporaryFolder();
    candidates.push_back ({ temp.getChildFile (name), true });
    candidates.push_back ({ temp.getChildFile (name + "-own"), true });
    return candidates;
}
} // namespace

juce::File CPrivatePipe::GetPrivateFolder (juce::String* whyNot, juce::StringArray* refusedOut)
{
    juce::StringArray refused;
    auto chosen = OwnFolderChoice::TakeFirst (PipeFolderCandidates(), &refused);
    if (whyNot != nullptr)
        *whyNot = chosen == juce::File() ? refused.joinIntoString ("; ") : juce::String();
    if (refusedOut != nullptr)
        *refusedOut = refused;
    return chosen;
}

bool CPrivatePipe::Create (const juce::String& pipeName)
{
    return OpenPair (pipeName, true);
}

bool CPrivatePipe::OpenExisting (const juce::String& pipeName)
{
    return OpenPair (pipeName, false);
}

bool CPrivatePipe::OpenPair (const juce::String& pipeName, bool create)
{
    Close();
    folder = juce::File();
    foldersPassedOver.clear();
    folderProblems.clear();
    if (pipeName.isEmpty())
        return false;
    // The designer reads what the client writes to "_in", and the other way round.
    const auto base = juce::File::createLegalFileName (pipeName);
    const auto readName = base + (create ? "_in" : "_out");
    const auto writeName = base + (create ? "_out" : "_in");

    if (create)
    {
        juce::StringArray refused;
        folder = GetPrivateFolder (nullptr, &refused);
        (folder == juce::File() ? folderProblems : foldersPassedOver) = refused;
    }
    else
    {
        // The client makes no folder: it looks for its FIFOs in the folders
        // the designer chose among, in the designer's order, and takes them
        // only in a folder of this user's alone.
        juce::StringArray refused;
        bool anyPrivate = false;
        for (const auto& candidate : PipeFolderCandidates())
        {
            juce::String why;
            if (! IsPrivateFolder (candidate.folder, &why))
            {
                refused.add (why);
                continue;
            }
            anyPrivate = true;
            if (IsOwnFifo (candidate.folder.getChildFile (readName)) && IsOwnFifo (candidate.folder.getChildFile (writeName)))
            {
                folder = candidate.folder;
                break;
            }
        }
        // A private folder without the FIFOs is no folder problem: the pipe is not there.
        if (folder != juce::File())
            foldersPassedOver = refused;
        else if (! anyPrivate)
            folderProblems = refused;
    }
    if (folder == juce::File())
        return false;

    IgnoreBrokenPipeSignal();
    readFile = folder.getChildFile (readName);
    writeFile = folder.getChildFile (writeName);

    // A designer's end that fails half-way takes back the FIFOs it made.
    auto fail = [this, create]
    {
        if (create)
            for (auto& file : { readFile, writeFile })
                if (IsOwnFifo (file))
                    ::unlink (file.getFullPathName().toRawUTF8());
        return false;
    };

    for (auto& file : { readFile, writeFile })
    {
        if (create)
        {
            // FIFOs of an earlier run with this name are never reused.
            ::unlink (file.getFullPathName().toRawUTF8());
            if (::mkfifo (file.getFullPathName().toRawUTF8(), 0600) != 0)
                return fail();
        }
        else if (! IsOwnFifo (file))
            return false;
    }

    isCreator = create;
    writerSeen = false;
    peerGone = false;
    if (! OpenReadSide())
        return fail();
    open = true;
    return true;
}

bool CPrivatePipe::OpenReadSide()
{
    // Non-blocking: the open does not wait for a writer, and reads poll.
    int fd = ::open (readFile.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    readFd = fd;
    return true;
}

bool CPrivatePipe::OpenWriteSide (int timeoutMs)
{
    if (writeFd.load() >= 0)
        return true;

    // Opening the write side fails with ENXIO until the peer has its read
    // side open; try until the time-out.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    for (;;)
    {
        if (! open.load())
            return false;
        int fd = ::open (writeFile.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
        {
            writeFd = fd;
            return true;
        }
        if (errno != ENXIO && errno != EINTR)
            return false;
        if (MillisecondsLeft (deadline) <= 0)
            return false;
        juce::Thread::sleep (juce::jmin (10, juce::jmax (1, MillisecondsLeft (deadline))));
    }
}

int CPrivatePipe::Read (void* dest, int maxBytes, int timeoutMs)
{
    TBusyMark busy (busyCount);
    if (! open.load() || peerGone.load())
        return -1;
    if (maxBytes <= 0)
        return 0;

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    for (;;)
    {
        if (! open.load())
            return -1;
        pollfd request { readFd.load(), POLLIN, 0 };
        const int wait = juce::jlimit (0, pipeWaitSliceMs, MillisecondsLeft (deadline));
        const int ready = ::poll (&request, 1, wait);
        if (ready > 0 && (request.revents & (POLLIN | POLLHUP | POLLERR)) != 0)
        {
            const auto got = ::read (request.fd, dest, (size_t) maxBytes);
            if (got > 0)
            {
                writerSeen = true;
                return (int) got;
            }
            if (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR))
            {
                // End of file: the writer has gone. Before any writer came the
                // kernel reports nothing, so this is a peer that left.
                if (writerSeen || got < 0)
                {
                    peerGone = true;
                    return -1;
                }
                juce::Thread::sleep (juce::jmax (1, juce::jmin (pipeWaitSliceMs, MillisecondsLeft (deadline))));
            }
        }
        if (MillisecondsLeft (deadline) <= 0)
            return 0;
    }
}

int CPrivatePipe::Write (const void* source, int numBytes, int timeoutMs)
{
    TBusyMark busy (busyCount);
    if (! open.load() || peerGone.load())
        return -1;

    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) juce::jmax (0, timeoutMs);
    if (! OpenWriteSide (timeoutMs))
        return open.load() ? 0 : -1;

    auto* bytes = static_cast<const char*> (source);
    int written = 0;
    while (written < numBytes)
    {
        if (! open.load())
            return -1;
        const auto put = ::write (writeFd.load(), bytes + written, (size_t) (numBytes - written));
        if (put > 0)
        {
            written += (int) put;
            continue;
        }
        if (put < 0 && errno == EPIPE)
        {
            peerGone = true;
            return -1;
        }
        if (put < 0 && errno != EAGAIN && errno != EINTR)
            return written;
        if (MillisecondsLeft (deadline) <= 0)
            return written;
        pollfd request { writeFd.load(), POLLOUT, 0 };
        ::poll (&request, 1, juce::jlimit (1, pipeWaitSliceMs, MillisecondsLeft (deadline)));
    }
    return written;
}

void CPrivatePipe::Close()
{
    const juce::ScopedLock sl (closeLock);
    const bool wasOpen = open.exchange (false);

    // Reads and writes in progress see the flag within one wait slice.
    for (int i = 0; i < 100 && busyCount.load() > 0; ++i)
        juce::Thread::sleep (5);

    for (auto* fd : { &readFd, &writeFd })
        if (auto old = fd->exchange (-1); old >= 0)
            ::close (old);

    if (wasOpen && isCreator)
    {
        ::unlink (readFile.getFullPathName().toRawUTF8());
        ::unlink (writeFile.getFullPathName().toRawUTF8());
    }
}
