#pragma once

#include "platform/JuceIncludes.h"

#include <functional>

// Replaces a file by new content without ever leaving a mix of the two: the
// content is written to a new file in the target's folder, flushed to the
// disk and checked, and only then renamed over the target in one step. When
// anything fails the target stays as it was and the new file is removed.
// With a backup, the previous target is kept as "<name>.bak" (replacing an
// older one) before the rename. Any thread; one writer per target.
namespace SafeFileReplace
{
    // Writes the content the writer puts into the stream. The writer returns
    // false to give up. False, with the reason in whyNot, when the target was
    // not replaced.
    bool Write (const juce::File& target, bool keepBackup,
                const std::function<bool (juce::OutputStream&)>& writer, juce::String* whyNot = nullptr);

    // The name the previous target is kept under.
    juce::File GetBackupFile (const juce::File& target);
}
