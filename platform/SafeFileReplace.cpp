#include "platform/SafeFileReplace.h"

#include "platform/FileWriteLock.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
juce::String DescribeErrno (int code)
{
    return juce::String (std::strerror (code));
}

void SetReason (juce::String* whyNot, const juce::String& text)
{
    if (whyNot != nullptr)
        *whyNot = text;
}

void SyncFolder (const juce::File& folder)
{
    const int fd = ::open (folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
    {
        ::fsync (fd);
        ::close (fd);
    }
}

// The target's owner, group and permission bits, when it is a file.
struct TTargetAccess
{
    bool exists = false;
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
};

TTargetAccess ReadTargetAccess (const juce::File& target)
{
    TTargetAccess access;
    struct stat info;
    if (::stat (target.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode))
    {
        access.exists = true;
        access.owner = info.st_uid;
        access.group = info.st_gid;
        access.mode = info.st_mode & 07777;
    }
    return access;
}

// Gives the new file the target's owner and group where the process may (an
// ordinary user keeps a group it belongs to, not another's ownership), then
// the mode. Only a failed mode fails: it would publish the content wider
// than asked. The file is the open descriptor's, else the named one.
bool ApplyAccess (int fd, const juce::File& file, const TTargetAccess& target, int fileMode, juce::String& reason)
{
    const auto path = file.getFullPathName().toRawUTF8();
    auto changeOwner = [fd, path] (uid_t owner, gid_t group)
    { return fd >= 0 ? ::fchown (fd, owner, group) : ::chown (path, owner, group); };
    if (target.exists && (target.owner != ::geteuid() || target.group != ::getegid()))
        if (changeOwner (target.owner, target.group) != 0)
            (void) changeOwner ((uid_t) -1, target.group);

    // A change of owner clears set-id bits, so the mode comes after it.
    const bool haveMode = fileMode >= 0 || target.exists;
    const mode_t mode = fileMode >= 0 ? (mode_t) fileMode : target.mode;
    if (haveMode && (fd >= 0 ? ::fchmod (fd, mode) : ::chmod (path, mode)) != 0)
    {
        reason = "the permissions of " + file.getFullPathName() + " cannot be set: " + DescribeErrno (errno);
        return false;
    }
    return true;
}

juce::String AnotherUsers (uid_t owner)
{
    return "another user (uid " + juce::String ((juce::int64) owner) + ")";
}

// The backup replaces what stands at its name in one rename, which never
// writes through a link; a link of another user's there is still refused,
// since in a folder open to others it is a plant, and a rename over it in a
// folder with the sticky bit would fail only after the target was replaced,
// the previous content then lost.
bool IsUsableBackupName (const juce::File& target, juce::String& reason)
{
    const auto backup = SafeFileReplace::GetBackupFile (target);
    struct stat info {};
    if (::lstat (backup.getFullPathName().toRawUTF8(), &info) == 0 && S_ISLNK (info.st_mode) && info.st_uid != ::geteuid())
    {
        reason = "the backup name " + backup.getFullPathName() + " is a symbolic link of " + AnotherUsers (info.st_uid);
        return false;
    }
    if (! backup.isDirectory())
        return true;
    reason = "the backup name " + backup.getFullPathName() + " is a folder";
    return false;
}

// The file a link names, followed to its end; the target itself when it is
// no link. A name that is not a file yet is written as a new file. Only
// links of this user's are followed, and only to a file of this user's: in a
// folder others may write into, another user's link would have the save
// write over any file of the author's it names.
juce::File FollowLinks (const juce::File& target, juce::String& reason)
{
    auto file = target;
    const auto user = ::geteuid();
    // As many as the system follows itself.
    for (int hop = 0; hop < 40; ++hop)
    {
        struct stat info {};
        if (::lstat (file.getFullPathName().toRawUTF8(), &info) != 0)
            return file;
        if (! S_ISLNK (info.st_mode))
        {
            if (hop > 0 && info.st_uid != user)
            {
                reason = "the file " + file.getFullPathName() + " that the link " + target.getFullPathName()
                       + " names belongs to " + AnotherUsers (info.st_uid) + "; nothing was written";
                return {};
            }
            return file;
        }
        if (info.st_uid != user)
        {
            reason = file.getFullPathName() + " is a symbolic link of " + AnotherUsers (info.st_uid)
                   + ", which is not followed; nothing was written";
            return {};
        }
        char text[4096];
        const auto length = ::readlink (file.getFullPathName().toRawUTF8(), text, sizeof (text) - 1);
        if (length <= 0)
            break;
        const auto named = juce::String::fromUTF8 (text, (int) length);
        file = file.getParentDirectory().getChildFile (named);
    }
    reason = "the links of " + target.getFullPathName() + " do not end at a file";
    return {};
}

// The new file's names: ".<name>.saving" and the numbered forms taken while
// another writer's stands in the way. A kept-aside previous file: the same
// with ".previous".
const char* const savingSuffix = ".saving";
const char* const previousSuffix = ".previous";

bool IsTemporaryOf (const juce::File& target, const juce::File& candidate, const char* suffix)
{
    const auto stem = "." + target.getFileName() + suffix;
    const auto name = candidate.getFileName();
    if (! name.startsWith (stem))
        return false;
    const auto number = name.substring (stem.length());
    return number.isEmpty() || number.containsOnly ("0123456789");
}

// The new files that writers of the target killed between writing and
// renaming left behind: each live writer holds its own locked, so a file
// nobody holds is stale. They go before this writer writes its own, so that
// on a nearly full disk the space they took is there for it.
void RemoveStaleTemporaries (const juce::File& target)
{
    const auto folder = target.getParentDirectory();
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "." + target.getFileName() + "*",
                                                   juce::File::FollowSymlinks::no))
        if (IsTemporaryOf (target, file, savingSuffix))
            FileWriteLock::RemoveIfNotHeld (file);
}

// The previous files kept aside by killed writers; only while the target's
// lock is held, since a live writer keeps one aside only under that lock.
void RemoveStalePreviousFiles (const juce::File& target)
{
    const auto folder = target.getParentDirectory();
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "." + target.getFileName() + "*",
                                                   juce::File::FollowSymlinks::no))
        if (IsTemporaryOf (target, file, previousSuffix) && ! file.isSymbolicLink())
            file.deleteFile();
}

//==============================================================================
// The stream onto the new file's own descriptor, which keeps the system's
// reason of the first write that failed (a full disk says so).
class TDescriptorOutputStream final : public juce::OutputStream
{
public:
    explicit TDescriptorOutputStream (int descriptor) : fd (descriptor) { buffer.ensureSize (bufferSize); }
    ~TDescriptorOutputStream() override { flush(); }

    void flush() override
    {
        WriteOut (static_cast<const char*> (buffer.getData()), buffered);
        buffered = 0;
    }
    juce::int64 getPosition() override { return position; }
    bool setPosition (juce::int64 newPosition) override { return newPosition == position; }
    bool write (const void* data, size_t numBytes) override
    {
        if (failed())
            return false;
        if (buffered + numBytes > bufferSize)
        {
            flush();
            if (numBytes >= bufferSize)
            {
                position += (juce::int64) numBytes;
                return WriteOut (static_cast<const char*> (data), numBytes);
            }
        }
        std::memcpy (static_cast<char*> (buffer.getData()) + buffered, data, numBytes);
        buffered += numBytes;
        position += (juce::int64) numBytes;
        return true;
    }

    bool failed() const noexcept { return errorCode != 0; }
    juce::String GetError() const { return DescribeErrno (errorCode); }

private:
    bool WriteOut (const char* data, size_t numBytes)
    {
        while (numBytes > 0 && ! failed())
        {
            const auto written = ::write (fd, data, numBytes);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                errorCode = written < 0 ? errno : ENOSPC;
            else
            {
                data += written;
                numBytes -= (size_t) written;
            }
        }
        return ! failed();
    }

    static constexpr size_t bufferSize = 65536;
    int fd;
    juce::MemoryBlock buffer;
    size_t buffered = 0;
    juce::int64 position = 0;
    int errorCode = 0;
};

// A new file being written: open and locked by this writer until it
// replaces its target or is removed.
struct TTemporary
{
    juce::File file;
    int fd = -1;

    TTemporary() = default;
    TTemporary (const TTemporary&) = delete;
    TTemporary& operator= (const TTemporary&) = delete;
    ~TTemporary() { Close(); }
    bool IsOpen() const noexcept { return fd >= 0; }
    void Close()
    {
        if (fd >= 0)
            ::close (fd);
        fd = -1;
    }
    void Remove()
    {
        if (fd >= 0)
            ::unlink (file.getFullPathName().toRawUTF8());
        Close();
    }
};

// Makes this writer's own new file beside the target: a name nobody has
// (O_EXCL, never through a link), locked before anyone can take it for a
// killed writer's. Another writer's new files are left alone.
bool CreateTemporary (const juce::File& target, TTemporary& temporary, juce::String& reason)
{
    const auto folder = target.getParentDirectory();
    const auto stem = "." + target.getFileName() + savingSuffix;
    for (int number = 1; number < 1000; ++number)
    {
        const auto file = folder.getChildFile (number == 1 ? stem : stem + juce::String (number));
        const int fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0)
        {
            if (errno == EEXIST)
                continue;
            reason = "cannot write in " + folder.getFullPathName() + ": " + DescribeErrno (errno);
            return false;
        }
        // A remover that opened the name in the moment before the lock holds
        // it now: this name is given up for the next.
        if (::flock (fd, LOCK_EX | LOCK_NB) != 0)
        {
            ::close (fd);
            continue;
        }
        struct stat open {}, named {};
        if (::fstat (fd, &open) != 0 || ::lstat (file.getFullPathName().toRawUTF8(), &named) != 0
            || open.st_ino != named.st_ino || open.st_dev != named.st_dev)
        {
            ::close (fd);
            continue;
        }
        temporary.file = file;
        temporary.fd = fd;
        return true;
    }
    reason = "no free name for a new file in " + folder.getFullPathName();
    return false;
}

// Writes the content beside the target, with the target's permissions, and
// makes it durable before a rename publishes it (without that a crash
// shortly after the save could leave an empty file under the name). False,
// with the reason, when anything failed; the new file is then gone.
bool WriteTemporary (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writer,
                     int fileMode, TTemporary& temporary, juce::String& reason)
{
    if (! CreateTemporary (target, temporary, reason))
        return false;

    bool written = false;
    if (ApplyAccess (temporary.fd, temporary.file, ReadTargetAccess (target), fileMode, reason))
    {
        TDescriptorOutputStream stream (temporary.fd);
        const bool made = writer (stream);
        stream.flush();
        // The system's reason first: a writer gives up when its stream
        // cannot take the bytes.
        struct stat info {};
        if (stream.failed())
            reason = stream.GetError();
        else if (! made)
            reason = "the content could not be made";
        else if (::fstat (temporary.fd, &info) != 0 || (juce::int64) info.st_size != stream.getPosition())
            reason = "the written file is shorter than its content";
        else if (::fsync (temporary.fd) != 0)
            reason = DescribeErrno (errno);
        else
            written = true;
    }

    if (! written)
    {
        temporary.Remove();
        if (reason.isEmpty())
            reason = "the file could not be written";
    }
    return written;
}

// Gives the written file the time the caller recorded for it, to the
// nanosecond the millisecond time allows.
bool SetModificationTime (const TTemporary& file, juce::Time time, juce::String& reason)
{
    const auto ms = time.toMilliseconds();
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = (time_t) (ms / 1000);
    times[1].tv_nsec = (long) (ms % 1000) * 1000000L;
    if (::futimens (file.fd, times) == 0)
        return true;
    reason = "the time of " + file.file.getFullPathName() + " cannot be set: " + DescribeErrno (errno);
    return false;
}

// The checks of a target before anything is written.
bool IsReplaceableTarget (const juce::File& target, juce::String& reason)
{
    if (target.getFullPathName().isEmpty() || target.isDirectory())
    {
        reason = "\"" + target.getFullPathName() + "\" is not a file name";
        return false;
    }
    if (! target.getParentDirectory().isDirectory())
    {
        reason = "the folder " + target.getParentDirectory().getFullPathName() + " does not exist";
        return false;
    }
    return true;
}

// Copies the target into a new file under the name, made as the new file of
// a write is (never through a link, never over anything), with the target's
// permissions.
bool CopyAside (const juce::File& target, const juce::File& aside)
{
    const int in = ::open (target.getFullPathName().toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open (aside.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool copied = out >= 0;
    char buffer[65536];
    while (copied)
    {
        const auto got = ::read (in, buffer, sizeof (buffer));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
        {
            copied = got == 0;
            break;
        }
        for (ssize_t done = 0; copied && done < got;)
        {
            const auto put = ::write (out, buffer + done, (size_t) (got - done));
            if (put < 0 && errno == EINTR)
                continue;
            copied = put > 0;
            done += put > 0 ? put : 0;
        }
    }
    if (copied)
    {
        juce::String ignored;
        copied = ApplyAccess (out, aside, ReadTargetAccess (target), SafeFileReplace::keepTargetMode, ignored);
    }
    ::close (in);
    if (out >= 0)
    {
        ::close (out);
        if (! copied)
            ::unlink (aside.getFullPathName().toRawUTF8());
    }
    return copied;
}

// Keeps the target's previous content under a second name of its own beside
// it (".<name>.previous", numbered while a name is taken by anything, a link
// included): a hard link, else a copy. The empty file when it cannot.
juce::File KeepAside (const juce::File& target)
{
    const auto folder = target.getParentDirectory();
    const auto stem = "." + target.getFileName() + previousSuffix;
    for (int number = 1; number < 1000; ++number)
    {
        const auto aside = folder.getChildFile (number == 1 ? stem : stem + juce::String (number));
        if (::link (target.getFullPathName().toRawUTF8(), aside.getFullPathName().toRawUTF8()) == 0)
            return aside;
        if (errno == EEXIST)
            continue;
        struct stat info {};
        if (::lstat (aside.getFullPathName().toRawUTF8(), &info) == 0)
            continue;
        return CopyAside (target, aside) ? aside : juce::File();
    }
    return {};
}
}

namespace SafeFileReplace
{
juce::File GetBackupFile (const juce::File& target)
{
    return juce::File (target.getFullPathName() + ".bak");
}

bool Write (const juce::File& target, bool keepBackup,
            const std::function<bool (juce::OutputStream&)>& writer, juce::String* whyNot, int fileMode)
{
    TReplacement replacement;
    replacement.target = target;
    replacement.writer = writer;
    replacement.keepBackup = keepBackup;
    replacement.fileMode = fileMode;
    return WriteAll ({ replacement }, whyNot);
}

bool WriteAll (const std::vector<TReplacement>& files, juce::String* whyNot, int* failedIndex, bool* changedOnDisk,
               const std::function<bool (const juce::File& target)>& whileWaiting)
{
    struct TStaged
    {
        juce::File real;  // the file that takes the content: the target, or the file its link names
        TTemporary temporary;
        juce::File previous;
        bool existed = false;
    };
    std::vector<TStaged> staged (files.size());
    std::vector<std::unique_ptr<FileWriteLock>> locks;
    auto removeStaged = [&staged]
    {
        for (auto& file : staged)
        {
            file.temporary.Remove();
            if (file.previous != juce::File())
                file.previous.deleteFile();
        }
    };
    auto fail = [&] (size_t index, const juce::String& reason)
    {
        removeStaged();
        locks.clear();
        SetReason (whyNot, reason.isNotEmpty() ? reason : juce::String ("the files could not be written"));
        if (failedIndex != nullptr)
            *failedIndex = (int) index;
        return false;
    };
    if (changedOnDisk != nullptr)
        *changedOnDisk = false;

    juce::String reason;
    for (size_t i = 0; i < files.size(); ++i)
    {
        auto& real = staged[i].real;
        real = files[i].followLink ? FollowLinks (files[i].target, reason) : files[i].target;
        if (real == juce::File() || ! IsReplaceableTarget (real, reason)
            || (files[i].keepBackup && ! IsUsableBackupName (real, reason)))
            return fail (i, reason);
    }

    // Every new content is on the disk before any target changes; the
    // targets are compared and replaced afterwards, so that a long write
    // keeps no other writer waiting.
    for (size_t i = 0; i < files.size(); ++i)
    {
        RemoveStaleTemporaries (staged[i].real);
        if (! WriteTemporary (staged[i].real, files[i].writer, files[i].fileMode, staged[i].temporary, reason))
            return fail (i, reason);
        if (files[i].modificationTime.toMilliseconds() != 0
            && ! SetModificationTime (staged[i].temporary, files[i].modificationTime, reason))
            return fail (i, reason);
    }

    // The targets' locks, in the order of their names so that two writers of
    // the same files never wait for each other both.
    std::vector<size_t> order (files.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort (order.begin(), order.end(), [&staged] (size_t a, size_t b)
               { return staged[a].real.getFullPathName() < staged[b].real.getFullPathName(); });
    for (size_t k = 0; k < order.size(); ++k)
    {
        const auto i = order[k];
        if (k > 0 && staged[i].real == staged[order[k - 1]].real)
            continue;
        const auto& real = staged[i].real;
        std::function<bool()> keepWaiting;
        if (whileWaiting)
            keepWaiting = [&whileWaiting, &real] { return whileWaiting (real); };
        locks.push_back (std::make_unique<FileWriteLock> (real, FileWriteLock::defaultWaitMs, keepWaiting));
        if (! locks.back()->IsHeld())
        {
            // Taken before the failure lets every lock go.
            const auto error = locks.back()->GetError();
            return fail (i, error);
        }
    }
    for (size_t i = 0; i < files.size(); ++i)
    {
        const auto& stamp = files[i].unchangedSince;
        // A target no longer there loses nothing when it is written again.
        if (stamp.file == files[i].target && staged[i].real.existsAsFile() && ! stamp.Matches (files[i].target))
        {
            if (changedOnDisk != nullptr)
                *changedOnDisk = true;
            return fail (i, files[i].target.getFullPathName() + " was changed on disk meanwhile");
        }
        RemoveStalePreviousFiles (staged[i].real);
    }

    // The previous contents stay reachable under a second name (a hard link,
    // else a copy) until every target is replaced.
    for (size_t i = 0; i < files.size(); ++i)
    {
        const auto& real = staged[i].real;
        staged[i].existed = real.existsAsFile();
        if (! staged[i].existed)
            continue;
        const auto previous = KeepAside (real);
        if (previous == juce::File())
            return fail (i, "the previous " + real.getFullPathName() + " cannot be kept aside");
        staged[i].previous = previous;
    }

    for (size_t i = 0; i < files.size(); ++i)
    {
        const auto& real = staged[i].real;
        if (std::rename (staged[i].temporary.file.getFullPathName().toRawUTF8(), real.getFullPathName().toRawUTF8()) == 0)
        {
            staged[i].temporary.Close();
            continue;
        }
        reason = DescribeErrno (errno);

        // Back to the old contents: the replaced targets take their previous
        // files again, and those that were new go.
        for (size_t k = 0; k < i; ++k)
        {
            const auto& replaced = staged[k].real;
            if (! staged[k].existed)
                replaced.deleteFile();
            else if (std::rename (staged[k].previous.getFullPathName().toRawUTF8(),
                                  replaced.getFullPathName().toRawUTF8()) == 0)
                staged[k].previous = juce::File();
            else
                reason << "; " << replaced.getFullPathName() << " keeps its new content: " << DescribeErrno (errno);
        }
        return fail (i, reason);
    }

    // Every target holds its new content: the previous ones asked for
    // become the backups, each replacing an older backup in one step.
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i].keepBackup && staged[i].previous != juce::File()
            && std::rename (staged[i].previous.getFullPathName().toRawUTF8(),
                            SafeFileReplace::GetBackupFile (staged[i].real).getFullPathName().toRawUTF8()) == 0)
            staged[i].previous = juce::File();

    removeStaged();
    for (auto& file : staged)
        SyncFolder (file.real.getParentDirectory());
    return true;
}
}
