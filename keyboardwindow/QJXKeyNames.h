#pragma once

#include "platform/JuceIncludes.h"

// The characters physical keys type in the current keyboard layout, by its
// PC scan code (0x10 is the key right of Tab). Asks the X server's keyboard
// description when a display is there; otherwise, or when the server has no
// character for the key, answers from a fixed US layout. Lower case; 0 when
// the key has no character. Message thread.
juce::Array<juce::juce_wchar> QJXKeyCharsForScanCodes (const juce::Array<int>& scanCodes);

// The fixed US answer alone (what a machine without a display sees).
juce::juce_wchar QJXUsKeyCharForScanCode (int scanCode);
