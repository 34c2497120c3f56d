#pragma once

#include "platform/JuceIncludes.h"

// True when the text is one of the Java language's reserved words (the
// keywords, the literals true, false and null, and the lone underscore), none
// of which may name a package segment, class, field or variable.
bool IsJavaKeyword (const juce::String& text, int lengthInCharacters);
