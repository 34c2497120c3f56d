#pragma once

#include "platform/JuceIncludes.h"

// The block of machine facts every designer and test-client log carries after
// its version line, so that a log sent in by an author tells on what machine
// it was written. (Single lines go through LogLine of the process logger.)

// What the banner tells of the processor, from the text of /proc/cpuinfo.
// Each key's last line counts (a multi-processor file repeats them): the
// vendor (the model name when the file has no vendor), the model, the speed
// in whole megahertz, the logical cores (the last processor number plus one)
// and the physical ones (cores per package times packages, or the logical
// count when the file does not say).
struct TCpuSummary
{
    juce::String vendor;
    juce::String model;
    int megahertz = 0;
    int logicalCores = 0;
    int physicalCores = 0;

    static TCpuSummary FromText (const juce::String& cpuInfoText);
};

// The banner lines: asterisks, system, processor and memory, device, one line
// per display, asterisks. Message thread (reads the desktop's displays).
juce::StringArray GetSystemInformationLines();

// Writes the banner to the process log, line by line; nothing when no logger exists.
void LogSystemInformation();
