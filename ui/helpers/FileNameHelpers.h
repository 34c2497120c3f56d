#pragma once

#include "platform/JuceIncludes.h"

// Name escaping, path tests and the keeping of extra-file records (files a
// module project carries inside itself, while a copy may also exist on disk).
// None of these shows an alert or writes to the log.

// Replaces each character that a file name cannot hold (" # @ , ; : < > * ^ | ? \ /)
// with its decimal code between ampersands, e.g. ':' becomes "&58&".
juce::String EncodeFileNameChars (const juce::String& text);

// Turns every code of EncodeFileNameChars back into its character, including
// codes that were already part of the text before encoding.
juce::String DecodeFileNameChars (const juce::String& text);

// True for an absolute path text of this system: it begins with the root
// separator and holds none of the characters " * ? < > |.
bool IsAbsolutePath (const juce::String& text);

// True when the text is an absolute path naming an existing file (not a folder).
bool IsExistingFilePath (const juce::String& text);

// The path with one separator appended unless it already ends in one (so the
// empty text becomes a lone separator).
juce::String AddTrailingBackslash (const juce::String& path);

// The last component of a file name stored in a project ("/" and "\" both
// separate); empty when that is empty, "." or "..", so that a stored name
// never leads out of the folder it is written to.
juce::String StoredFileNameOf (const juce::String& storedName);

// Full path of the record's disk copy: the stored absolute path when that file
// exists, else the stored relative paths under the base folder; empty when no
// copy is found.
juce::String ResolveExtraFilePath (const juce::ValueTree& record, const juce::String& baseFolder);

// Refreshes the stored bytes and time from the disk copy when the copy is newer
// than the stored time; true when it did. Changes are made without undo.
bool RefreshExtraFileIfChanged (juce::ValueTree record, const juce::String& baseFolder);

// Writes the stored bytes over the disk copy when the copy is older than the
// stored time. True only when the write succeeded; the copy's new time is then
// handed back as ISO 8601 text in newTime (the record itself is not changed).
// On failure newTime stays empty and the old copy is kept.
bool RestoreExtraFileIfOlder (const juce::ValueTree& record, const juce::String& baseFolder,
                              juce::String& newTime);

// Stores the whole file as the tree's binary property (without undo); false for
// an empty path, a folder, a missing or empty file or a short read.
bool LoadFileIntoTreeProperty (const juce::String& filePath, juce::ValueTree tree,
                               const juce::Identifier& property);

// Writes the tree's binary property to the file through a temporary file in the
// same folder that then takes the file's place, so a failed write leaves any
// earlier file as it was. False when the property is missing or empty; true
// otherwise, whether or not the write succeeded (a failed write is logged).
bool SaveBinaryPropertyToFile (const juce::String& filePath, const juce::ValueTree& tree,
                               const juce::Identifier& property);

// Writes the bytes to a hidden temporary file beside the target and lets it
// take the target's place only when every byte was written; on failure the
// target is left as it was. True on success.
bool WriteFileThroughTemporary (const juce::File& target, const void* data, size_t numBytes);

// The binary property's bytes as text (UTF-16 and UTF-8 byte-order marks
// honoured, UTF-8 otherwise); empty when missing or not binary.
juce::String GetBinaryPropertyAsText (const juce::ValueTree& tree, const juce::Identifier& property);

// The property names of an extra-file record.
namespace ExtraFileIds
{
    extern const juce::Identifier absolutePath;     // "extra-file windows abs path"
    extern const juce::Identifier relativePath;     // "extra-file windows relative path"
    extern const juce::Identifier macRelativePath;  // "extra-file mac relative path"
    extern const juce::Identifier lastWriteTime;    // "extra-file last write time"
    extern const juce::Identifier buffer;           // "extra-file buffer"
}
