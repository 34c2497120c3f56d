#include "prefs/presetdb/PresetPaths.h"
#include "prefs/presetdb/PresetFolderWatch.h"

#include <dirent.h>
#include <fnmatch.h>
#include <sys/stat.h>

namespace PresetPaths
{
bool NamesAbsoluteFile (const juce::String& path) noexcept
{
    if (! juce::File::isAbsolutePath (path))
        return false;
    // The framework resolves "." and ".." before it looks at the root, and a
    // ".." that climbs above it leaves a relative path: "/./../x" and
    // "~/../x" come out as "x". The first name of a "~" path is the home.
    auto p = path.getCharPointer();
    if (*p == '~')
        while (! p.isEmpty() && *p != '/')
            ++p;
    int depth = 0;
    while (! p.isEmpty())
    {
        while (*p == '/')
            ++p;
        const auto start = p;
        while (! p.isEmpty() && *p != '/')
            ++p;
        const auto length = (int) (p - start);
        if (length == 2 && start[0] == '.' && start[1] == '.')
        {
            if (--depth < 0)
                return false;
        }
        else if (length > 0 && ! (length == 1 && *start == '.'))
        {
            ++depth;
        }
    }
    return true;
}

bool IsPlain (std::string_view path) noexcept
{
    if (path.empty() || path.front() != '/' || (path.size() > 1 && path.back() == '/'))
        return false;
    // One pass without branches, which the compiler makes wide: a NUL, or
    // a separator after a dot or a separator ("./", "//"), and the path is
    // not plain. The first character is the separator.
    const auto* text = reinterpret_cast<const unsigned char*> (path.data());
    unsigned found = 0;
    for (size_t i = 1; i < path.size(); ++i)
    {
        const unsigned c = text[i], before = text[i - 1];
        found |= (unsigned) (c == 0) | ((unsigned) (c == '/') & ((unsigned) (before == '.') | (unsigned) (before == '/')));
    }
    return found == 0;
}

bool IsExistingFile (const char* plainPath)
{
    if (const auto known = PresetFolderWatch::IsFile (plainPath); known != PresetFolderWatch::unknown)
        return known == PresetFolderWatch::yes;
    struct stat info;
    return stat (plainPath, &info) == 0 && ! S_ISDIR (info.st_mode);
}

bool IsExistingFolder (const char* plainPath)
{
    if (const auto known = PresetFolderWatch::IsFolder (plainPath); known != PresetFolderWatch::unknown)
        return known == PresetFolderWatch::yes;
    struct stat info;
    return stat (plainPath, &info) == 0 && S_ISDIR (info.st_mode);
}

bool IsInside (std::string_view path, std::string_view folder) noexcept
{
    if (path.empty() || folder.empty())
        return false;
    const bool ends = folder.back() == '/';
    const size_t prefix = folder.size() + (ends ? 0 : 1);
    return path.size() > prefix && path.compare (0, folder.size(), folder) == 0 && (ends || path[folder.size()] == '/');
}

void ListFolder (const juce::File& folder, const char* wildcard, bool wantFolders, juce::Array<TListedEntry>& into)
{
    ListFolderEntries (folder, wildcard, wantFolders, into);
}

namespace
{
bool AppendsUnchanged (std::string_view name) noexcept
{
    return ! name.empty() && name != "." && name != ".." && name.front() != '~';
}

// The text after the last separator of path[0, end), and where that
// separator stands (npos when there is none).
std::string_view NameBefore (std::string_view path, size_t end, size_t& separator) noexcept
{
    separator = end == 0 ? std::string_view::npos : path.rfind ('/', end - 1);
    if (separator == std::string_view::npos)
        return {};
    return path.substr (separator + 1, end - separator - 1);
}
}

bool SplitPresetPath (std::string_view plainPath, TPresetPlace& place) noexcept
{
    size_t fileSlash, categorySlash, collectionSlash;
    const auto file = NameBefore (plainPath, plainPath.size(), fileSlash);
    if (fileSlash == std::string_view::npos)
        return false;
    const auto category = NameBefore (plainPath, fileSlash, categorySlash);
    if (categorySlash == std::string_view::npos)
        return false;
    const auto collection = NameBefore (plainPath, categorySlash, collectionSlash);
    if (collectionSlash == std::string_view::npos)
        return false;
    if (! AppendsUnchanged (file) || ! AppendsUnchanged (category) || ! AppendsUnchanged (collection))
        return false;
    place.above = plainPath.substr (0, collectionSlash);
    place.collection = collection;
    place.category = category;
    place.file = file;
    return true;
}

std::string_view RootNameOf (std::string_view plainPath, std::string_view& rootPath) noexcept
{
    // The parent of a path is the text before its last separator, "/" for a
    // path with one separator, and "/" itself above "/".
    std::string_view path = plainPath;
    for (int level = 0; level < 3; ++level)
    {
        const auto slash = path.rfind ('/');
        path = slash == 0 || slash == std::string_view::npos ? std::string_view ("/") : path.substr (0, slash);
    }
    rootPath = path;
    if (path == "/")
        return {};
    return path.substr (path.rfind ('/') + 1);
}
}
