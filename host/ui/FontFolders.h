#pragma once

#include "platform/JuceIncludes.h"

// The framework opens every font file of the folders that the fontconfig
// configuration names (those ending ".ttf", ".pfb", ".pcf" or ".otf") at the
// first text a program draws. A common package installs its 35 faces as
// OpenType and again as Type 1 for the X server, and reading those Type 1
// copies, which add no face, took most of that look-through and so of the
// time to a program's first paint. The framework's font path (the variable
// JUCE_FONT_PATH) is pointed at the same folders with those left out.
namespace FontFolders
{
    // The folders the framework looks through when no path is set: each
    // <dir> of the first configuration file it reads, an "xdg" one below the
    // user's data folder, each once.
    juce::StringArray ConfiguredFolders();

    // The folders to look through in place of `folders`: every file the
    // framework would read from them, except the Type 1 copies (".pfb") of
    // faces that an OpenType or TrueType file of the same name stands for
    // among them. Only a folder that holds nothing else for the framework is
    // left out; a folder whose own files must be read is kept whole, copies
    // below it included. Empty when nothing is left out, when a link leads
    // back up a walked tree or two folders overlap, and when a folder's name
    // holds one of the path's separators (";" and ",").
    juce::StringArray WithoutDuplicateType1Copies (const juce::StringArray& folders);

    // Sets the framework's font path, for this program and the programs it
    // starts, to the configured folders without the copies, unless a path is
    // set already or the list above is empty. Before any thread that reads
    // the environment runs.
    void LeaveOutDuplicateType1Copies();
}
