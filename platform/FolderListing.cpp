/*
 * Lists a folder through readdir, testing each name before the kind, so that the file system is
 * asked only about entries whose name fits. FindChildFolders runs the same listing and keeps just
 * the paths. A folder that cannot be opened adds nothing.
 */
#include "platform/FolderListing.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

void ListFolderEntries (const juce::File& folder, const char* wildcard, bool wantFolders, juce::Array<TFolderEntry>& into)
{
    const auto& path = folder.getFullPathName();
    if (path.isEmpty())
        return;
    DIR* dir = opendir (path.toRawUTF8());
    if (dir == nullptr)
        return;
    const auto prefix = juce::File::addTrailingSeparator (path);
    const int fd = dirfd (dir);
    while (const auto* entry = readdir (dir))
    {
        if (fnmatch (wildcard, entry->d_name, FNM_CASEFOLD) != 0)
            continue;
        const juce::String name (juce::CharPointer_UTF8 (entry->d_name));
        // Drops "." and "..", which readdir reports too, and with them a name such as "...".
        if (name.containsOnly ("."))
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        juce::int64 modified = 0;
        const bool kindKnown = entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK;
        if (! wantFolders || ! kindKnown)
        {
            // Links are followed, as the iterator does.
            struct stat info;
            // A link whose target is gone fails here and counts as a file dated 0: a listing of
            // files includes it, one of folders does not.
            const bool statOk = fstatat (fd, entry->d_name, &info, 0) == 0;
            isFolder = statOk && S_ISDIR (info.st_mode);
            modified = statOk && ! wantFolders ? (juce::int64) info.st_mtime * 1000 : 0;
        }
        if (isFolder == wantFolders)
            into.add ({ juce::File::createFileWithoutCheckingPath (prefix + name), modified });
    }
    closedir (dir);
}

juce::Array<juce::File> FindChildFolders (const juce::File& folder)
{
    juce::Array<TFolderEntry> entries;
    ListFolderEntries (folder, "*", true, entries);
    juce::Array<juce::File> found;
    found.ensureStorageAllocated (entries.size());
    for (auto& entry : entries)
        found.add (entry.file);
    return found;
}
