#pragma once

#include "platform/JuceIncludes.h"

// The folders directly inside a folder, in the order the file system lists
// them, hidden ones and links to folders included: what the framework's
// search for child folders gives. The framework asks the file system about
// every entry of the folder (its kind, size, times and write access); this
// takes the kind from the listing itself and asks only about links and
// entries of unknown kind, which matters for the resource folders read at
// every start, full of pictures.
juce::Array<juce::File> FindChildFolders (const juce::File& folder);
