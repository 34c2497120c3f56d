#include "platform/SafeFileReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

// Makes the written bytes durable before the rename publishes them; without
// it a crash shortly after the save could leave an empty file under the name.
bool SyncToDisk (const juce::File& file, juce::String& reason)
{
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
    {
        reason = DescribeErrno (errno);
        return false;
    }
    const bool synced = ::fsync (fd) == 0;
    if (! synced)
        reason = DescribeErrno (errno);
    ::close (fd);
    return synced;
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
// than asked.
bool ApplyAccess (const juce::File& file, const TTargetAccess& target, int fileMode, juce::String& reason)
{
    const auto path = file.getFullPathName().toRawUTF8();
    if (target.exists && (target.owner != ::geteuid() || target.group != ::getegid()))
        if (::chown (path, target.owner, target.group) != 0)
            (void) ::chown (path, (uid_t) -1, target.group);

    // A change of owner clears set-id bits, so the mode comes after it.
    const bool haveMode = fileMode >= 0 || target.exists;
    const mode_t mode = fileMode >= 0 ? (mode_t) fileMode : target.mode;
    if (haveMode && ::chmod (path, mode) != 0)
    {
        reason = "the permissions of " + file.getFullPathName() + " cannot be set: " + DescribeErrno (errno);
        return false;
    }
    return true;
}

bool IsUsableBackupName (const juce::File& target, juce::String& reason)
{
    const auto backup = SafeFileReplace::GetBackupFile (target);
    if (! backup.isDirectory())
        return true;
    reason = "the backup name " + backup.getFullPathName() + " is a folder";
    return false;
}

// The backup holds the old bytes under a second name; a hard link costs
// nothing and leaves the target in place until the rename replaces it.
bool KeepBackup (const juce::File& target, juce::String& reason)
{
    const auto backup = SafeFileReplace::GetBackupFile (target);
    if (! IsUsableBackupName (target, reason))
        return false;
    if (backup.existsAsFile() && ! backup.deleteFile())
    {
        reason = "the old backup " + backup.getFullPathName() + " cannot be removed";
        return false;
    }
    if (::link (target.getFullPathName().toRawUTF8(), backup.getFullPathName().toRawUTF8()) == 0)
        return true;
    if (target.copyFileTo (backup))
    {
        // A copy is a new file: it keeps the target's permissions as a link would.
        juce::String ignored;
        ApplyAccess (backup, ReadTargetAccess (target), SafeFileReplace::keepTargetMode, ignored);
        return true;
    }
    reason = "the backup " + backup.getFullPathName() + " cannot be written";
    return false;
}

// A temporary of an earlier save of the same target that never finished (the
// process was killed between writing and renaming): ".<name>.saving" and the
// numbered forms taken while such a file stood in the way.
bool IsStaleTemporaryOf (const juce::File& target, const juce::File& candidate)
{
    const auto stem = "." + target.getFileName() + ".saving";
    const auto name = candidate.getFileName();
    if (! name.startsWith (stem))
        return false;
    const auto number = name.substring (stem.length());
    return number.isEmpty() || number.containsOnly ("0123456789");
}

// Only once a save has replaced the target: until then a stale temporary may
// be all that is left of a newer content.
void RemoveStaleTemporaries (const juce::File& target)
{
    const auto folder = target.getParentDirectory();
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no))
        if (IsStaleTemporaryOf (target, file) && ! file.isSymbolicLink())
            file.deleteFile();
}

// Writes the content beside the target under a hidden name, with the
// target's permissions, and makes it durable. The new file, or a file that
// does not exist (with the reason) when anything failed.
juce::File WriteTemporary (const juce::File& target, const std::function<bool (juce::OutputStream&)>& writer,
                           int fileMode, juce::String& reason)
{
    const auto folder = target.getParentDirectory();
    const auto temporary = folder.getNonexistentChildFile ("." + target.getFileName() + ".saving", {}, false);
    bool written = false;
    {
        juce::FileOutputStream stream (temporary, 16384);
        if (stream.failedToOpen())
            reason = "cannot write in " + folder.getFullPathName() + ": " + stream.getStatus().getErrorMessage();
        else if (! ApplyAccess (temporary, ReadTargetAccess (target), fileMode, reason))
            written = false;
        else if (! writer (stream))
            reason = "the content could not be made";
        else
        {
            stream.flush();
            if (stream.getStatus().failed())
                reason = stream.getStatus().getErrorMessage();
            else
                written = stream.getPosition() == temporary.getSize();
            if (written == false && reason.isEmpty())
                reason = "the written file is shorter than its content";
        }
    }

    if (written)
        written = SyncToDisk (temporary, reason);
    if (! written)
    {
        temporary.deleteFile();
        if (reason.isEmpty())
            reason = "the file could not be written";
        return {};
    }
    return temporary;
}

// Gives the written file the time the caller recorded for it, to the
// nanosecond the millisecond time allows.
bool SetModificationTime (const juce::File& file, juce::Time time, juce::String& reason)
{
    const auto ms = time.toMilliseconds();
    struct timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = (time_t) (ms / 1000);
    times[1].tv_nsec = (long) (ms % 1000) * 1000000L;
    if (::utimensat (AT_FDCWD, file.getFullPathName().toRawUTF8(), times, 0) == 0)
        return true;
    reason = "the time of " + file.getFullPathName() + " cannot be set: " + DescribeErrno (errno);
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
    juce::String reason;
    if (! IsReplaceableTarget (target, reason))
    {
        SetReason (whyNot, reason);
        return false;
    }

    const auto folder = target.getParentDirectory();
    const auto temporary = WriteTemporary (target, writer, fileMode, reason);
    bool written = temporary.existsAsFile();
    if (written && keepBackup && target.existsAsFile())
        written = KeepBackup (target, reason);
    if (written && std::rename (temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
    {
        reason = DescribeErrno (errno);
        written = false;
    }

    if (! written)
    {
        temporary.deleteFile();
        SetReason (whyNot, reason.isNotEmpty() ? reason : juce::String ("the file could not be written"));
        return false;
    }

    RemoveStaleTemporaries (target);
    SyncFolder (folder);
    return true;
}

bool WriteAll (const std::vector<TReplacement>& files, juce::String* whyNot, int* failedIndex)
{
    struct TStaged
    {
        juce::File temporary, previous;
        bool existed = false;
    };
    std::vector<TStaged> staged (files.size());
    auto removeStaged = [&staged]
    {
        for (auto& file : staged)
        {
            if (file.temporary != juce::File())
                file.temporary.deleteFile();
            if (file.previous != juce::File())
                file.previous.deleteFile();
        }
    };
    auto fail = [&] (size_t index, const juce::String& reason)
    {
        removeStaged();
        SetReason (whyNot, reason.isNotEmpty() ? reason : juce::String ("the files could not be written"));
        if (failedIndex != nullptr)
            *failedIndex = (int) index;
        return false;
    };

    // Every new content is on the disk before any target changes.
    juce::String reason;
    for (size_t i = 0; i < files.size(); ++i)
        if (! IsReplaceableTarget (files[i].target, reason)
            || (files[i].keepBackup && ! IsUsableBackupName (files[i].target, reason)))
            return fail (i, reason);
    for (size_t i = 0; i < files.size(); ++i)
    {
        staged[i].temporary = WriteTemporary (files[i].target, files[i].writer, keepTargetMode, reason);
        if (! staged[i].temporary.existsAsFile())
        {
            staged[i].temporary = juce::File();
            return fail (i, reason);
        }
        if (files[i].modificationTime.toMilliseconds() != 0
            && ! SetModificationTime (staged[i].temporary, files[i].modificationTime, reason))
            return fail (i, reason);
    }

    // The previous contents stay reachable under a second name (a hard link,
    // else a copy) until every target is replaced.
    for (size_t i = 0; i < files.size(); ++i)
    {
        const auto& target = files[i].target;
        staged[i].existed = target.existsAsFile();
        if (! staged[i].existed)
            continue;
        const auto previous = target.getParentDirectory().getNonexistentChildFile ("." + target.getFileName() + ".previous", {}, false);
        if (::link (target.getFullPathName().toRawUTF8(), previous.getFullPathName().toRawUTF8()) != 0
            && ! target.copyFileTo (previous))
            return fail (i, "the previous " + target.getFullPathName() + " cannot be kept aside");
        staged[i].previous = previous;
    }

    for (size_t i = 0; i < files.size(); ++i)
    {
        const auto& target = files[i].target;
        if (std::rename (staged[i].temporary.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        {
            staged[i].temporary = juce::File();
            continue;
        }
        reason = DescribeErrno (errno);

        // Back to the old contents: the replaced targets take their previous
        // files again, and those that were new go.
        for (size_t k = 0; k < i; ++k)
        {
            const auto& replaced = files[k].target;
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
                            SafeFileReplace::GetBackupFile (files[i].target).getFullPathName().toRawUTF8()) == 0)
            staged[i].previous = juce::File();

    removeStaged();
    for (auto& file : files)
    {
        RemoveStaleTemporaries (file.target);
        SyncFolder (file.target.getParentDirectory());
    }
    return true;
}
}
