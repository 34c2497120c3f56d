#pragma once

#include "platform/JuceIncludes.h"

// The computer's host name as the web service knows it: a trailing "(x)" (one
// character in parentheses) is cut and the name trimmed.
juce::String GetCleanComputerName();

// The same cleaning applied to a given name.
juce::String CleanComputerName (const juce::String& hostName);
