#include "platform/FileWriteLock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{
// True when the descriptor still is the file under the name: a holder that
// let go removed the name, and the next lock file is a new one.
bool IsStillNamed (int fd, const char* path)
{
    struct stat open {}, named {};
    return ::fstat (fd, &open) == 0 && ::lstat (path, &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}
}

juce::File FileWriteLock::GetLockFile (const juce::File& file)
{
    return file.getSiblingFile ("." + file.getFileName() + ".lock");
}

FileWriteLock::FileWriteLock (const juce::File& file, int waitMs, const std::function<bool()>& keepWaiting)
    : lockFile (GetLockFile (file))
{
    const auto path = lockFile.getFullPathName();
    const auto start = juce::Time::getMillisecondCounter();
    int pauseMs = 1;
    for (;;)
    {
        // Never a link: a lock file planted as one would make this writer
        // create or lock a file elsewhere.
        const int candidate = ::open (path.toRawUTF8(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (candidate < 0)
        {
            // A link there (the system refuses it for O_NOFOLLOW, or, in a
            // folder with the sticky bit, for being another user's) is named
            // as what it is.
            const int code = errno;
            struct stat info {};
            if (::lstat (path.toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode))
                error = "the lock " + path + " is a symbolic link"
                      + (info.st_uid != ::geteuid() ? " of another user (uid " + juce::String ((juce::int64) info.st_uid) + ")"
                                                    : juce::String())
                      + ", which a lock never follows";
            else
                error = "the lock " + path + " cannot be made: " + juce::String (std::strerror (code));
            return;
        }
        if (::flock (candidate, LOCK_EX | LOCK_NB) == 0)
        {
            if (IsStillNamed (candidate, path.toRawUTF8()))
            {
                fd = candidate;
                return;
            }
            ::close (candidate);
            continue;
        }
        const int code = errno;
        ::close (candidate);
        if (code != EWOULDBLOCK && code != EINTR)
        {
            error = "the lock " + path + " cannot be taken: " + juce::String (std::strerror (code));
            return;
        }
        if ((int) (juce::Time::getMillisecondCounter() - start) >= waitMs)
        {
            error = "another program is still writing " + file.getFullPathName();
            return;
        }
        if (keepWaiting)
        {
            if (! keepWaiting())
            {
                cancelled = true;
                error = "the wait for another program writing " + file.getFullPathName() + " was cancelled";
                return;
            }
            // The caller's own pause took the time; this one only keeps a
            // caller that answers at once from spinning.
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
            continue;
        }
        // Another writer's save is short; the pause grows so that a long one
        // costs little.
        std::this_thread::sleep_for (std::chrono::milliseconds (pauseMs));
        pauseMs = juce::jmin (pauseMs * 2, 50);
    }
}

FileWriteLock::~FileWriteLock()
{
    if (fd < 0)
        return;
    // The name goes first: a waiter that then takes the released file sees
    // that it is no longer the lock and takes the next one.
    ::unlink (lockFile.getFullPathName().toRawUTF8());
    ::close (fd);
}

bool FileWriteLock::RemoveIfNotHeld (const juce::File& file)
{
    const auto path = file.getFullPathName().toRawUTF8();
    const int fd = ::open (path, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    bool removed = false;
    struct stat info {};
    if (::fstat (fd, &info) == 0 && S_ISREG (info.st_mode) && ::flock (fd, LOCK_EX | LOCK_NB) == 0
        && IsStillNamed (fd, path))
        removed = ::unlink (path) == 0;
    ::close (fd);
    return removed;
}
