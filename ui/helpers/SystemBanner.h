#pragma once

#include "platform/JuceIncludes.h"

// The block of machine facts every designer and test-client log carries after
// its version line, so that a log sent in by an author tells on what machine
// it was written. (Single lines go through LogLine of the process logger.)

// The banner lines: asterisks, system, processor and memory, device, one line
// per display, asterisks. Message thread (reads the desktop's displays).
juce::StringArray GetSystemInformationLines();

// Writes the banner to the process log, line by line; nothing when no logger exists.
void LogSystemInformation();
