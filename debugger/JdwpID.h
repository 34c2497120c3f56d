#pragma once

#include "platform/JuceIncludes.h"

// A JDWP id (object, reference type, method, field or frame) in an 8-byte
// slot. The bytes stand in the order the virtual machine sent them; only the
// first id-size bytes it announced for that kind of id count, and an id whose
// counted bytes are all zero means none. The browse info keeps the same slot
// as a plain 64-bit number, so the two convert by value.
using TJdwpID = juce::uint64;

// "0x" followed by each of the slot's 8 bytes in memory order as hexadecimal
// digits without leading zeros, separated by blanks; "" for no id.
juce::String FormatJdwpID (const TJdwpID* id);
