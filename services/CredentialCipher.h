#pragma once

#include "platform/JuceIncludes.h"

// Turns a short secret (a password, an access token) into printable text for
// a settings file and back: Blowfish in ECB mode over little-endian word
// pairs, PKCS#5-style padding, and the framework's MemoryBlock base-64 text
// form ("<byte count>.<characters>"). The key is always the caller's; an empty
// key acts as a key of one zero byte. Neither function fails: a wrong key or
// damaged input gives other text. Any thread.
juce::String EncryptString (juce::String text, juce::String key);
juce::String DecryptString (juce::String cipherText, juce::String key);
