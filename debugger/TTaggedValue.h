#pragma once

#include "debugger/JdwpID.h"

// The type of a value as the debugger records keep it: 0 to 15 in the order
// of the JDWP tag constants, 16 for none.
enum TValueType : int
{
    valueTypeArray = 0,        // '['
    valueTypeByte,             // 'B'
    valueTypeChar,             // 'C'
    valueTypeObject,           // 'L'
    valueTypeFloat,            // 'F'
    valueTypeDouble,           // 'D'
    valueTypeInt,              // 'I'
    valueTypeLong,             // 'J'
    valueTypeShort,            // 'S'
    valueTypeVoid,             // 'V'
    valueTypeBoolean,          // 'Z'
    valueTypeString,           // 's'
    valueTypeThread,           // 't'
    valueTypeThreadGroup,      // 'g'
    valueTypeClassLoader,      // 'l'
    valueTypeClassObject,      // 'c'
    valueTypeNone
};

// The type of a JDWP tag letter; none for any other byte.
TValueType JdwpTagToValueType (juce::uint8 tag) noexcept;

// The JDWP tag letter of a type; 0 for none and anything out of range.
juce::uint8 ValueTypeToJdwpTag (int type) noexcept;

// The type named by the first character of a JNI type signature; none for an
// empty signature.
TValueType SignatureToValueType (const juce::String& signature);

// Byte, char, float, double, int, long, short, void and boolean.
bool IsPrimitiveValueType (int type) noexcept;

// Array, object, string, thread, thread group, class loader and class object:
// the kinds whose value on the wire is an object id.
bool IsObjectValueType (int type) noexcept;

// One value as the debugger decodes it from a reply (array elements, field
// values). A primitive is held as its display text, an object kind as its id.
// A default record (tag 0, no text, type none, null id) is what a list of them
// answers for an index outside it, as juce::Array does.
struct TTaggedValue
{
    juce::uint8 tag = 0;
    juce::String valueText;
    int valueType = valueTypeNone;
    TJdwpID objectID = 0;
};

using TTaggedValueList = juce::Array<TTaggedValue>;
