#include "host/ui/FontFolders.h"

#include <cstdlib>
#include <functional>
#include <set>
#include <utility>

#include <dirent.h>
#include <sys/stat.h>

namespace
{
    // What the framework reads of a font folder: files of these endings.
    const char* const readEndings = "ttf;pfb;pcf;otf";

    // The framework resolves a folder of its path as a child of the working
    // folder: an absolute path (or one beginning "~") stands for itself.
    juce::File Resolve (const juce::String& folder)
    {
        return juce::File::getCurrentWorkingDirectory().getChildFile (folder);
    }

    // A folder as the framework walks it: the files it reads, and the
    // folders in it (links followed).
    struct TFolder
    {
        juce::File folder;
        std::vector<juce::File> readFiles;
        std::vector<TFolder> folders;
    };

    // The walk runs before a program's first paint, through a thousand
    // files of bitmap fonts and encodings on a usual desktop: an entry is
    // looked at by its name and the kind the folder listing gives, and only
    // links and folders are asked after. False when a folder is reached a
    // second time (a link back up the tree, where the framework's own walk
    // would not end, or folders that overlap).
    bool ReadTree (const juce::File& folder, std::set<std::pair<dev_t, ino_t>>& walked, TFolder& into)
    {
        const auto path = folder.getFullPathName();
        struct stat status {};
        if (::stat (path.toRawUTF8(), &status) != 0 || ! walked.insert ({ status.st_dev, status.st_ino }).second)
            return false;
        into.folder = folder;
        DIR* listing = ::opendir (path.toRawUTF8());
        if (listing == nullptr)
            return true;
        bool ended = true;
        while (const auto* entry = ::readdir (listing))
        {
            const juce::String name (juce::CharPointer_UTF8 (entry->d_name));
            if (name == "." || name == "..")
                continue;
            const auto child = folder.getChildFile (name);
            bool isFolder = entry->d_type == DT_DIR;
            bool isFile = entry->d_type == DT_REG;
            if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN)
            {
                struct stat target {};
                const bool found = ::stat (child.getFullPathName().toRawUTF8(), &target) == 0;
                isFolder = found && S_ISDIR (target.st_mode);
                isFile = found && S_ISREG (target.st_mode);
            }
            if (isFolder)
            {
                into.folders.emplace_back();
                if (! ReadTree (child, walked, into.folders.back()))
                {
                    ended = false;
                    break;
                }
            }
            else if (isFile && child.hasFileExtension (readEndings))
            {
                into.readFiles.push_back (child);
            }
        }
        ::closedir (listing);
        return ended;
    }

    std::unique_ptr<juce::XmlElement> ReadConfiguration()
    {
        for (const char* path : { "/etc/fonts/fonts.conf", "/usr/share/fonts/fonts.conf",
                                  "/usr/local/etc/fonts/fonts.conf", "/usr/share/defaults/fonts/fonts.conf" })
            if (auto xml = juce::parseXML (juce::File (path)))
                return xml;
        return {};
    }
}

juce::StringArray FontFolders::ConfiguredFolders()
{
    juce::StringArray folders;
    if (auto configuration = ReadConfiguration())
    {
        for (auto* dir : configuration->getChildWithTagNameIterator ("dir"))
        {
            auto folder = dir->getAllSubText().trim();
            if (folder.isEmpty())
                continue;
            if (dir->getStringAttribute ("prefix") == "xdg")
            {
                auto dataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
                if (dataHome.trimStart().isEmpty())
                    dataHome = "~/.local/share";
                folder = juce::File (dataHome).getChildFile (folder).getFullPathName();
            }
            folders.add (folder);
        }
    }
    if (folders.isEmpty())
        folders.add ("/usr/X11R6/lib/X11/fonts");
    folders.removeDuplicates (false);
    return folders;
}

juce::StringArray FontFolders::WithoutDuplicateType1Copies (const juce::StringArray& folders)
{
    std::vector<TFolder> trees;
    std::set<std::pair<dev_t, ino_t>> walked;
    for (const auto& folder : folders)
    {
        const auto resolved = Resolve (folder);
        if (! resolved.isDirectory())
            continue;
        trees.emplace_back();
        if (! ReadTree (resolved, walked, trees.back()))
            return {};
    }

    // The names that an OpenType or TrueType file gives anywhere below the
    // folders: a Type 1 file of such a name is the same face again.
    std::set<juce::String> outlineNames;
    std::function<void (const TFolder&)> collect = [&] (const TFolder& tree)
    {
        for (const auto& file : tree.readFiles)
            if (file.hasFileExtension ("ttf;otf"))
                outlineNames.insert (file.getFileNameWithoutExtension());
        for (const auto& below : tree.folders)
            collect (below);
    };
    for (const auto& tree : trees)
        collect (tree);

    auto isCopy = [&outlineNames] (const juce::File& file)
    {
        return file.hasFileExtension ("pfb") && outlineNames.count (file.getFileNameWithoutExtension()) > 0;
    };

    // A folder with no copy below it is given whole, as the framework would
    // read it. One with copies is given through the folders in it when every
    // file of its own that the framework reads is a copy (those are left
    // out), and whole otherwise: its own files cannot be given apart from
    // the folders below it.
    struct TPlan
    {
        bool hasCopies = false;   // at or below the folder, left out or kept
        bool leftOut = false;
        juce::StringArray given;
    };
    std::function<TPlan (const TFolder&)> plan = [&] (const TFolder& tree)
    {
        TPlan made;
        bool ownOthers = false;
        for (const auto& file : tree.readFiles)
            (isCopy (file) ? made.hasCopies : ownOthers) = true;
        const bool ownCopies = made.hasCopies;
        std::vector<TPlan> below;
        for (const auto& folder : tree.folders)
        {
            below.push_back (plan (folder));
            made.hasCopies = made.hasCopies || below.back().hasCopies;
        }
        if (! made.hasCopies || ownOthers)
        {
            made.given.add (tree.folder.getFullPathName());
            return made;
        }
        made.leftOut = ownCopies;
        for (const auto& p : below)
        {
            made.leftOut = made.leftOut || p.leftOut;
            made.given.addArray (p.given);
        }
        return made;
    };

    bool leftOut = false;
    juce::StringArray given;
    for (const auto& tree : trees)
    {
        const auto made = plan (tree);
        leftOut = leftOut || made.leftOut;
        given.addArray (made.given);
    }
    // The framework splits its path at either separator.
    for (const auto& folder : given)
        if (folder.containsAnyOf (";,"))
            return {};
    return leftOut ? given : juce::StringArray();
}

void FontFolders::LeaveOutDuplicateType1Copies()
{
    if (std::getenv ("JUCE_FONT_PATH") != nullptr)
        return;
    const auto kept = WithoutDuplicateType1Copies (ConfiguredFolders());
    if (kept.isEmpty())
        return;
    ::setenv ("JUCE_FONT_PATH", kept.joinIntoString (";").toRawUTF8(), 1);
}
