#pragma once

#include "platform/JuceIncludes.h"

// The running processes, as /proc lists them.

// Fills ids with the processes whose program file has exactly that name
// (case-sensitive). Processes whose program cannot be read (other users')
// are left out. At most 2048 processes are looked at.
void ListProcessesByName (const juce::String& name, juce::Array<int>& ids);

// True while a process with that id exists and has not ended (a zombie that
// waits to be reaped counts as ended).
bool IsProcessAlive (int processId);
