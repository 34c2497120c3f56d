#pragma once

#include "platform/JuceIncludes.h"

// An entry of a folder listing and its modification time in milliseconds.
struct TFolderEntry
{
    juce::File file;
    juce::int64 modified = 0;
};

// Lists a folder as juce::RangedDirectoryIterator (folder, false, wildcard,
// findFiles or findDirectories) does, adding to `into`: the same entries in
// the same order, the same paths and, for files, the same dates (whole
// seconds, 0 for an entry that cannot be asked about; folders get 0). The
// iterator asks the file system about each entry twice by its whole path;
// here an entry is asked about once, relative to the open folder, and a
// folder listing trusts the kind the listing names (links and entries of
// unknown kind are asked about, and count by what they point to). This
// matters for the preset folders and for the resource folders read at every
// start, full of pictures.
void ListFolderEntries (const juce::File& folder, const char* wildcard, bool wantFolders, juce::Array<TFolderEntry>& into);

// The folders directly inside a folder, hidden ones and links to folders
// included: what the framework's search for child folders gives.
juce::Array<juce::File> FindChildFolders (const juce::File& folder);
