#pragma once

#include "platform/FileStamp.h"
#include "platform/JuceIncludes.h"

#include <functional>
#include <vector>

// Replaces a file by new content without ever leaving a mix of the two: the
// content is written to a new file in the target's folder, flushed to the
// disk and checked, and only then renamed over the target in one step. When
// anything fails the target stays as it was and the new file is removed.
// With a backup, the previous target is kept as "<name>.bak" (replacing an
// older one) before the rename. The new file keeps the target's permissions
// (and its owner and group, as far as the process may set them), so that a
// private file stays private; a new target gets the process's default, unless
// a mode is given. Each writer writes its own new file, and replaces the
// target holding the target's FileWriteLock, so that writers of one target
// in other threads or processes take turns; a new file that a killed writer
// left is removed by the next write of its target. Any thread.
namespace SafeFileReplace
{
    // The file mode argument that keeps the target's permissions.
    constexpr int keepTargetMode = -1;

    // Writes the content the writer puts into the stream. The writer returns
    // false to give up. With a file mode (e.g. 0600), the file gets that mode
    // whatever the target's was, before any content is written. False, with
    // the reason in whyNot, when the target was not replaced.
    bool Write (const juce::File& target, bool keepBackup,
                const std::function<bool (juce::OutputStream&)>& writer, juce::String* whyNot = nullptr,
                int fileMode = keepTargetMode);

    // The name the previous target is kept under.
    juce::File GetBackupFile (const juce::File& target);

    // One file of a replacement of several together.
    struct TReplacement
    {
        juce::File target;
        std::function<bool (juce::OutputStream&)> writer;
        // The previous target is kept as "<name>.bak" once all are replaced.
        bool keepBackup = false;
        // When set, the new file carries this modification time from the
        // moment it replaces the target, so that a time recorded in another
        // of the files can name it exactly.
        juce::Time modificationTime {};
        // The mode of the new file, or keepTargetMode (see Write).
        int fileMode = keepTargetMode;
        // A symbolic link as the target is kept: the file it names takes the
        // new content, with the new file and the backup beside that file.
        // Only a link of this user's own to a file of this user's own (each
        // link of a chain) is followed: any other, such as one that another
        // user put into a folder open to others, fails the write before
        // anything is written. Otherwise the link itself is replaced by the
        // new file.
        bool followLink = false;
        // When it is a stamp of the target, a target file is replaced only
        // while it still is what the stamp saw (one no longer there is
        // written again): compared and replaced under the target's lock, so
        // that another writer's save in between is found.
        TFileStamp unchangedSince {};
    };

    // Replaces several files so that all take their new content or all keep
    // their old: every new content is written, flushed and checked beside its
    // target first, and only then are the targets replaced one by one. When a
    // replacement fails, the targets already replaced get their previous
    // content back, and one that did not exist before is removed again. False,
    // with the reason in whyNot and the failing file's index in failedIndex
    // (when given), when the files were not replaced; a backup is then left
    // as it was. Each new file keeps its target's permissions as Write does.
    // A target that is no longer what its stamp saw fails the whole write
    // before any target changes, and sets changedOnDisk (when given). While
    // another writer holds a target's lock, whileWaiting (when given) is
    // called again and again with that target, as FileWriteLock calls its
    // keepWaiting; false gives the wait up and fails the write. A backup name
    // that is a link of another user's fails the write before anything is
    // written.
    bool WriteAll (const std::vector<TReplacement>& files, juce::String* whyNot = nullptr, int* failedIndex = nullptr,
                   bool* changedOnDisk = nullptr,
                   const std::function<bool (const juce::File& target)>& whileWaiting = {});
}
