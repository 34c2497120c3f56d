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

//==============================================================================
// What a file holds, told apart by its bytes rather than by its time: a file
// time is coarse (an edit within the same second keeps it) and any program
// may set it back (a copy that keeps the original's time).
namespace FileContent
{
    // The size and the SHA-256 hash of the bytes, as "<size> <64 hex digits>".
    juce::String Digest (const void* data, size_t size);
    // The digest of a regular file as it is now; empty for anything else
    // (none there, a folder, a pipe, a file that cannot be read).
    juce::String DigestOf (const juce::File& file);
    // Reads a regular file whole; false for anything else, without opening
    // a pipe or a device for long (another user may have put one there).
    bool ReadRegular (const juce::File& file, juce::MemoryBlock& bytes);
}
