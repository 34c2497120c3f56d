#pragma once

#include "platform/JuceIncludes.h"

// The checks every downloaded product passes before any of it is written
// where the program or the module engine reads: names from the service used
// as one file-name component, and zip archives whose entries stay inside
// their folder, are no links and unpack to no more than a limit.
namespace ProductArchive
{
    // Whether the text can name one file inside a folder: not empty, not "."
    // or "..", no separator, no NUL, nothing the legal-name rule would change.
    bool IsSafeComponent (const juce::String& name);

    // Why the entry may not be unpacked, or empty when it may.
    juce::String RefusalOf (const juce::ZipFile::ZipEntry& entry, juce::int64 maxBytes);

    // Checks every entry and the sum of their sizes, and that the names the
    // framework read are the archive's own (`archive` is the stream the zip
    // was made over); the first refusal, or empty when the archive may be
    // unpacked.
    juce::String CheckArchive (juce::ZipFile& zip, juce::InputStream& archive, juce::int64 maxBytes);

    // Unpacks every entry into the folder after CheckArchive, each counted
    // while it is written and stopped at its declared size or what is left of
    // the limit, whichever is smaller; a file cut short is removed. The first
    // failure, or empty.
    juce::String UnpackAll (juce::ZipFile& zip, juce::InputStream& archive, const juce::File& folder, juce::int64 maxBytes);
}
