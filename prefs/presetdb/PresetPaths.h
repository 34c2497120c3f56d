#pragma once

#include "platform/FolderListing.h"

#include <string_view>

// The path rules of the preset folders worked on the text of a path, for the
// paths the preset nodes hold: the list reads ask them of every preset, and
// going through juce::File builds and parses a new path at every step. Each
// answer is the one juce::File gives for the same path; a path the framework
// would rewrite (see IsPlain) is not answered here, and the callers take the
// juce::File route for it.
namespace PresetPaths
{
// An absolute path that juce::File keeps as it is: it starts with the
// separator and holds no "./", no doubled separator and no trailing one.
bool IsPlain (std::string_view path) noexcept;

// Whether a text read from a file names a file as juce::File reads it: an
// absolute path (from the root or "~") whose ".." names never climb above
// where it starts. The framework reads "~/../x" and "/./../x" as the
// relative path "x".
bool NamesAbsoluteFile (const juce::String& path) noexcept;

// What juce::File::existsAsFile and isDirectory answer: from what the
// folder watch knows, else with one look at the file system instead of
// the framework's two. The path is plain and NUL-terminated.
bool IsExistingFile (const char* plainPath);
bool IsExistingFolder (const char* plainPath);

// Whether the path lies strictly inside the folder: the folder's text with
// a separator at its end starts the path and is not all of it. Texts only,
// as IsInsidePresetFolder compares full path names.
bool IsInside (std::string_view path, std::string_view folder) noexcept;

// A folder listed as the framework's iterator lists it (ListFolderEntries).
using TListedEntry = TFolderEntry;
void ListFolder (const juce::File& folder, const char* wildcard, bool wantFolders, juce::Array<TListedEntry>& into);

// The last three names of a plain path <...>/<collection>/<category>/<file>
// and the path above them. Only filled (and true) when all three names are
// ones juce::File::getChildFile appends unchanged: not empty, not "." or
// "..", not starting with "~".
struct TPresetPlace
{
    std::string_view above, collection, category, file;
};
bool SplitPresetPath (std::string_view plainPath, TPresetPlace& place) noexcept;

// The name of the folder three levels above the file (the root of the
// preset folder it lies in), "" when the path is not that deep; and that
// folder's path. Plain paths only.
std::string_view RootNameOf (std::string_view plainPath, std::string_view& rootPath) noexcept;
}
