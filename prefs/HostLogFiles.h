#pragma once

#include "platform/JuceIncludes.h"

// The host's dated log files: where they lie, how old ones are pruned and the
// banner that opens each one.
namespace HostLogFiles
{
    // The host's "Logs" folder in the user's data folder.
    juce::File GetLogsFolder();

    // When the folder holds keep + 1 or more "*.txt" files (plain files, not
    // in subfolders), deletes all but the keep newest by creation time. A file
    // that cannot be deleted stays. Returns the number deleted.
    int PruneOldLogs (const juce::File& folder, int keep = 19);

    // "Log" + local time as %Y-%m-%d_%H-%M-%S + ".txt".
    juce::String GetLogFileName (juce::Time localTime);

    // The lines that describe the machine, written at the top of a host log.
    // Message thread (reads the desktop's displays).
    juce::StringArray GetBannerLines();

    // When a file was created, in milliseconds since 1970; 0 when unknown.
    juce::int64 GetCreationTimeMs (const juce::File& file);
}
