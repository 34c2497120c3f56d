/*
 * Turns the big-endian payload of JDWP values into display text and holds small rules for
 * describing lines, references and enum constants. ReadTaggedValue reads the tag and hands over to
 * ReadValue, which checks the payload size against the bytes left, then either copies an object id
 * into the caller's slot or formats a primitive and moves the cursor. Object ids have no fixed
 * size, so JdwpIDSizes must be filled in before they can be read.
 */
#include "debugger/JdwpValueText.h"

#include "services/TimeStampLogger.h"
#include "debugger/JdwpPacket.h"

#include <sstream>

namespace
{
    // Bytes 01 02 give (1 << 8) | 2 = 258. The result is unsigned; callers cast it to the Java
    // type's width to get the sign back, so FF FE becomes 65534 and, as a short, -2.
    juce::uint64 ReadBigEndian (const juce::uint8* bytes, int size) noexcept
    {
        juce::uint64 value = 0;
        for (int i = 0; i < size; ++i)
            value = (value << 8) | bytes[i];
        return value;
    }

    // The form a C++ output stream gives at its default precision, which is
    // what the views have always shown for floating-point values.
    juce::String StreamForm (double value)
    {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

int JdwpValuePayloadSize (juce::uint8 tag) noexcept
{
    switch (JdwpTagToValueType (tag))
    {
        case valueTypeByte:
        case valueTypeBoolean: return 1;
        case valueTypeChar:
        case valueTypeShort:   return 2;
        case valueTypeFloat:
        case valueTypeInt:     return 4;
        case valueTypeDouble:
        case valueTypeLong:    return 8;
        case valueTypeVoid:    return 0;
        case valueTypeNone:    return -1;
        // Everything else counts as an object kind, whose payload is an id; the width is 0 until
        // the machine has announced it.
        default:               return JdwpIDSizes.Width (TJdwpIDKind::object);
    }
}

// Checks no length itself: the caller must have made sure that the whole payload is there, as
// ReadValue does.
juce::String FormatPrimitiveValue (juce::uint8 tag, const juce::uint8* bytes)
{
    switch (JdwpTagToValueType (tag))
    {
        case valueTypeByte:
            // Java's byte is signed: (byte) 0x80 holds -128, shown with its bits in hex.
            return juce::String ((int) (juce::int8) bytes[0]) + " (" + juce::String::toHexString ((int) bytes[0]).paddedLeft ('0', 2) + ")";
        case valueTypeChar:
        {
            const auto code = (juce::juce_wchar) ReadBigEndian (bytes, 2);
            return "'" + juce::String::charToString (code) + "' (" + juce::String ((int) code) + ")";
        }
        case valueTypeShort:
            return juce::String ((juce::int16) ReadBigEndian (bytes, 2));
        case valueTypeInt:
            return juce::String ((juce::int32) ReadBigEndian (bytes, 4));
        case valueTypeLong:
            return juce::String ((juce::int64) ReadBigEndian (bytes, 8));
        case valueTypeFloat:
        {
            // The bits are copied, not converted: 3F 80 00 00 is the float 1, while a numeric cast
            // would give 1065353216.
            const auto raw = (juce::uint32) ReadBigEndian (bytes, 4);
            float value;
            std::memcpy (&value, &raw, sizeof (value));
            return StreamForm ((double) value);
        }
        case valueTypeDouble:
        {
            const auto raw = ReadBigEndian (bytes, 8);
            double value;
            std::memcpy (&value, &raw, sizeof (value));
            return StreamForm (value);
        }
        case valueTypeBoolean:
            return bytes[0] != 0 ? "true" : "false";
        default:
            return {};
    }
}

bool ReadValue (TJdwpMessage& message, juce::uint8 tag, juce::String& text, int& type, TJdwpID* idSlot)
{
    if (idSlot == nullptr)
        return false;

    const auto valueType = JdwpTagToValueType (tag);
    // Returns before `type` is set, so a void value leaves ReadTaggedValue as a success with
    // valueTypeNone and empty text.
    if (valueType == valueTypeVoid)
        return true;

    type = valueType;
    const int size = JdwpValuePayloadSize (tag);
    if (size < 0)
    {
        LogLine ("ReadValue: invalid field type " + juce::String ((int) tag));
        return false;
    }
    if (message.BytesLeft() < size)
        return false;

    // A width of 0 means the id sizes are not known yet; reading on would yield an all-zero id
    // that looks like a genuine null.
    if (IsObjectValueType (valueType))
        return size >= 1 && message.ReadID (*idSlot, TJdwpIDKind::object);

    // The position counts from the packet's first byte, header included, so it can be added
    // straight to the start of the data.
    const auto start = message.GetReadPosition();
    text = FormatPrimitiveValue (tag, static_cast<const juce::uint8*> (message.GetData().getData()) + start);
    message.SetReadPosition (start + size);
    return true;
}

bool ReadTaggedValue (TJdwpMessage& message, juce::String& text, int& type, TJdwpID* idSlot)
{
    type = valueTypeNone;
    text.clear();
    if (idSlot == nullptr)
        return false;

    juce::uint8 tag = 0;
    // When ReadValue fails, the cursor stays just past the tag.
    return message.ReadByte (tag) && ReadValue (message, tag, text, type, idSlot);
}

int LineForCodeIndex (const juce::Array<TLineInfo>& lines, juce::int64 codeIndex)
{
    // The table need not be sorted, as every entry is looked at. With entries at 0, 5 and 12, code
    // index 8 picks the one at 5.
    const TLineInfo* best = nullptr;
    for (const auto& entry : lines)
        if (entry.lineCodeIndex <= codeIndex && (best == nullptr || entry.lineCodeIndex > best->lineCodeIndex))
            best = &entry;
    return best != nullptr ? best->lineNumber : -1;
}

juce::String ReferenceValueText (const juce::String& typeName, const TJdwpID& objectID, int idWidth)
{
    const auto* bytes = reinterpret_cast<const juce::uint8*> (&objectID);
    // Keeps the loop inside the slot. With a width of 4, bytes 00 00 01 2C give id 300; a width of
    // 0 gives "null".
    const int width = juce::jlimit (0, (int) sizeof (objectID), idWidth);
    juce::uint64 number = 0;
    for (int i = 0; i < width; ++i)
        number = (number << 8) | bytes[i];
    if (number == 0)
        return "null";
    return "instance of " + typeName + " (id=" + juce::String (number) + ")";
}

juce::String BuildEnumValueText (const CJavaVariable& enumPart)
{
    const CJavaVariable* name = nullptr;
    const CJavaVariable* ordinal = nullptr;
    for (auto* field : enumPart.classVars)
    {
        if (field == nullptr)
            continue;
        if (name == nullptr && field->fieldName == "name")
            name = field;
        else if (ordinal == nullptr && field->fieldName == "ordinal")
            ordinal = field;
    }

    // One quote is taken off each end, so "RED" in quotes becomes RED. The end is tested after the
    // front is cut, so a lone quote is handled too.
    auto nameText = name != nullptr ? name->valueText : juce::String();
    if (nameText.startsWithChar ('"'))
        nameText = nameText.substring (1);
    if (nameText.endsWithChar ('"'))
        nameText = nameText.dropLastCharacters (1);
    const auto ordinalText = ordinal != nullptr ? ordinal->valueText : juce::String();

    if (nameText.isEmpty())
        return ordinalText;
    if (ordinalText.isEmpty())
        return nameText;
    return nameText + " (" + ordinalText + ")";
}
