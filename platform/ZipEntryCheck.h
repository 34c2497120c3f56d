#pragma once

#include "platform/JuceIncludes.h"

// What every reader of zip archives from outside the program checks of an
// entry before it is written anywhere. The framework keeps an entry's name as
// the archive's raw bytes, and its text operations read past the end of a
// name that is not valid UTF-8; and an entry's stream gives whatever the
// compressed data expands to, whatever size the entry declares. Any thread.
namespace ZipEntryCheck
{
    // Whether the entry's name is valid UTF-8 (platform/Utf8Text.h), checked on its raw bytes: the
    // test to pass before the name is used as text or becomes a path.
    bool HasValidName (const juce::ZipFile::ZipEntry& entry);

    // The reason logged for an entry whose name fails HasValidName.
    constexpr const char* invalidNameReason = "its name is not valid UTF-8";

    // Whether every entry name the framework read from the archive is, byte
    // for byte, the name its central directory holds. The framework ends a
    // name at its first NUL byte ("Pads/a\0b.module" reads as "Pads/a"),
    // which no check of the name it gives can see. False as well when the
    // directory, walked as the framework walks it, does not give the same
    // entries. Reads the archive's directory from the stream the ZipFile was
    // made over; leaves its position anywhere.
    bool NamesAreWhole (juce::InputStream& archive, const juce::ZipFile& zip);

    // Copies the entry's stream to the output, counting the bytes, and stops
    // before more than the entry declares or `capBytes` (whichever is
    // smaller) are written. False, with the reason in `whyNot`, when the
    // stream holds more or cannot be read; the caller removes what was
    // written.
    bool CopyWithinLimit (juce::InputStream& in, juce::OutputStream& out, juce::int64 declaredBytes,
                          juce::int64 capBytes, juce::String* whyNot = nullptr);

    // Writes one entry of the archive to the target file through
    // CopyWithinLimit. When the entry holds more than its limit, or anything
    // fails, the partial file is removed and the reason is returned; empty
    // when the file was written whole.
    juce::String UnpackEntry (juce::ZipFile& zip, int index, const juce::File& target, juce::int64 capBytes);
}
