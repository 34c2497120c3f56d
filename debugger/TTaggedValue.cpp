#include "debugger/TTaggedValue.h"

namespace
{
    // Indexed by TValueType.
    constexpr char tagLetters[] = "[BCLFDIJSVZstglc";
}

TValueType JdwpTagToValueType (juce::uint8 tag) noexcept
{
    for (int type = 0; type < (int) valueTypeNone; ++type)
        if ((juce::uint8) tagLetters[type] == tag)
            return (TValueType) type;
    return valueTypeNone;
}

juce::uint8 ValueTypeToJdwpTag (int type) noexcept
{
    return juce::isPositiveAndBelow (type, (int) valueTypeNone) ? (juce::uint8) tagLetters[type] : 0;
}

TValueType SignatureToValueType (const juce::String& signature)
{
    if (signature.isEmpty())
        return valueTypeNone;
    const auto first = signature[0];
    return first < 0x80 ? JdwpTagToValueType ((juce::uint8) first) : valueTypeNone;
}

bool IsPrimitiveValueType (int type) noexcept
{
    return type == valueTypeByte || type == valueTypeChar || (type >= valueTypeFloat && type <= valueTypeBoolean);
}

bool IsObjectValueType (int type) noexcept
{
    return type == valueTypeArray || type == valueTypeObject || (type >= valueTypeString && type <= valueTypeClassObject);
}
