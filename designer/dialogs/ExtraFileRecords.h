#pragma once

#include "platform/JuceIncludes.h"

class CGlobalsServer;

// The records that the extra-file dialogs add to a module's lists: one tree
// per file, typed by the file's name, holding its name, where it lies, when
// its bytes were taken, its id and the bytes themselves.
namespace ExtraFileRecords
{
    extern const juce::Identifier fileName;      // "extra-file file name"
    extern const juce::Identifier uuid;          // "extra-file UUID"
    extern const juce::Identifier size;          // "extra-file size"
    extern const juce::Identifier resourceType;  // "extra-file restype"

    // The folder relative paths are formed against: the last projects folder
    // of the services, or the documents folder without services.
    juce::String ProjectsFolderOf (CGlobalsServer* services);

    // A record for the file under the given id: its keys in their stored
    // order, the modification time as ISO 8601 text, the whole file as bytes
    // (left out when the file is empty or cannot be read in full) and its
    // paths against the projects folder.
    juce::ValueTree MakeRecord (const juce::File& file, const juce::Uuid& id, const juce::String& projectsFolder);

    // The folder a chooser starts in: none for a text that is not an absolute path.
    juce::File FolderFile (const juce::String& path);

    // Where a chooser of the author's files starts: the folder last used for
    // them while it exists, else the projects folder (the open project's
    // folder once the project was opened or saved), else the documents
    // folder; never the folder the program was started in.
    juce::File ChooserStartFolder (const juce::String& lastUsed, CGlobalsServer* services);

    // The record's id; null when it has none that reads as one.
    juce::Uuid IdOf (const juce::ValueTree& record);

    // "1 byte", "1023 bytes", "1.5 KB", "2.0 MB" ...
    juce::String DescribeSize (juce::int64 bytes);

    // 1 for a picture that loads, 5 for a sound a basic audio format opens,
    // else 2 (binary).
    int DetectResourceType (const juce::File& file);
}
