#include "platform/SafeFileReplace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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

// The backup holds the old bytes under a second name; a hard link costs
// nothing and leaves the target in place until the rename replaces it.
bool KeepBackup (const juce::File& target, juce::String& reason)
{
    const auto backup = SafeFileReplace::GetBackupFile (target);
    if (backup.isDirectory())
    {
        reason = "the backup name " + backup.getFullPathName() + " is a folder";
        return false;
    }
    if (backup.existsAsFile() && ! backup.deleteFile())
    {
        reason = "the old backup " + backup.getFullPathName() + " cannot be removed";
        return false;
    }
    if (::link (target.getFullPathName().toRawUTF8(), backup.getFullPathName().toRawUTF8()) == 0)
        return true;
    if (target.copyFileTo (backup))
        return true;
    reason = "the backup " + backup.getFullPathName() + " cannot be written";
    return false;
}
}

namespace SafeFileReplace
{
juce::File GetBackupFile (const juce::File& target)
{
    return juce::File (target.getFullPathName() + ".bak");
}

bool Write (const juce::File& target, bool keepBackup,
            const std::function<bool (juce::OutputStream&)>& writer, juce::String* whyNot)
{
    if (target.getFullPathName().isEmpty() || target.isDirectory())
    {
        SetReason (whyNot, "\"" + target.getFullPathName() + "\" is not a file name");
        return false;
    }

    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
    {
        SetReason (whyNot, "the folder " + folder.getFullPathName() + " does not exist");
        return false;
    }

    const auto temporary = folder.getNonexistentChildFile ("." + target.getFileName() + ".saving", {}, false);
    juce::String reason;
    bool written = false;
    {
        juce::FileOutputStream stream (temporary, 16384);
        if (stream.failedToOpen())
            reason = "cannot write in " + folder.getFullPathName() + ": " + stream.getStatus().getErrorMessage();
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

    SyncFolder (folder);
    return true;
}
}
