#pragma once

#include "platform/JuceIncludes.h"

// Checks of what the author typed before it reaches the module's Java source
// or a number property. All but ValidatePackageName are silent predicates.
// Where a value is taken, it is the text's decimal value as a 32-bit signed
// integer, clamped to that range. "Trimmed" means white space removed at both
// ends.

// True for a valid Java package name; otherwise shows one information alert
// naming the first fault found and returns false. Message thread only.
bool ValidatePackageName (const juce::String& name, bool allowUpperCase);

// True when the text (not trimmed) is a Java identifier and not a reserved word.
bool IsValidJavaIdentifier (const juce::String& text);
bool IsValidJavaIdentifierText (const juce::String& text);

// The trimmed text, after dropping one leading '-' or '+', is an unsigned number.
bool IsValidNumber (const juce::String& text);

// The trimmed text is all digits, or only digits, '.' and 'e' with at most one
// of each and neither last. Their order is not checked: ".5", "e5", ".e5" and
// "1e.5" pass; "1e-5", "5." and "5e" fail.
bool IsValidUnsignedNumber (const juce::String& text);

bool IsDigitsOnly (const juce::String& text);
bool IsNonNegativeIntegerText (const juce::String& text);
bool IsNonNegativeIntegerText2 (const juce::String& text);
bool IsPositiveIntegerText (const juce::String& text);

// All digits, or '-' followed by at least one digit and nothing else (trimmed).
bool IsValidSignedInteger (const juce::String& text);

// An unsigned number from 0 to 360.
bool IsValidAngleText (const juce::String& text);

bool IsNotBlank (const juce::String& text);
bool IsOneToNine (int value);
bool IsInFourToHundred (double value);

// The characters a lower-case package name may hold.
juce::String GetPackageNameCharacters();

// The text's decimal value as a 32-bit signed integer, clamped to the range.
int ClampedIntegerValue (const juce::String& text);
