#include "platform/FolderListing.h"

#include <dirent.h>
#include <sys/stat.h>

juce::Array<juce::File> FindChildFolders (const juce::File& folder)
{
    juce::Array<juce::File> found;
    const auto path = folder.getFullPathName();
    auto* listing = ::opendir (path.toRawUTF8());
    if (listing == nullptr)
        return found;

    while (auto* entry = ::readdir (listing))
    {
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)))
            continue;

        bool isFolder = entry->d_type == DT_DIR;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
        {
            // A link counts by what it points to, as in the framework's search.
            struct stat info {};
            isFolder = ::fstatat (::dirfd (listing), name, &info, 0) == 0 && S_ISDIR (info.st_mode);
        }
        if (isFolder)
            found.add (folder.getChildFile (juce::String::fromUTF8 (name)));
    }
    ::closedir (listing);
    return found;
}
