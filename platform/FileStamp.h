#pragma once

#include "platform/JuceIncludes.h"

//==============================================================================
// What the program last read or wrote of a file: its size, its modification
// time to the nanosecond and a hash of its bytes. Before it writes the file
// again, the program can tell whether anyone else changed it since: another
// designer's save, an editor, a copy. The size and time are compared first;
// the bytes' hash when those agree, since a file system stamps its files with
// a coarse clock and two writes of the same size can carry the same time.
// Any thread.
struct TFileStamp
{
    juce::File file;               // none: no stamp taken
    bool existed = false;
    juce::int64 size = 0;
    juce::int64 modifiedNs = 0;
    juce::MemoryBlock hash;

    // The file as it is on disk now (a missing file or a folder stamps as
    // not existing).
    static TFileStamp Take (const juce::File& file);
    // The stamp of a file that the program knows of no content of: it
    // matches only while no file is there.
    static TFileStamp Absent (const juce::File& file);

    // True when the stamp is of that file and the file on disk still is what
    // the stamp saw.
    bool Matches (const juce::File& onDisk) const;
    // True when the stamp is of that file and the file on disk is no longer
    // what the stamp saw: a file that another writer made, replaced, changed
    // or deleted.
    bool ChangedSince (const juce::File& onDisk) const { return file == onDisk && ! Matches (onDisk); }
};
