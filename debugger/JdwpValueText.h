#pragma once

#include "debugger/TClassDebugInfo.h"
#include "debugger/TTaggedValue.h"

class TJdwpMessage;

// Decoding JDWP values out of received packets into the debugger's display
// texts, and the pure rules the debugger uses to describe what it read.

// Decodes the payload of one value of `tag` at the message's cursor. A
// primitive replaces `text` with its display form ("127 (7f)", "'A' (65)",
// "1e+20", "true"); an object kind copies its id into `idSlot` and leaves the
// text alone; 'V' reads nothing and changes nothing. `type` is set to the
// tag's type first (except for 'V'). Fails, with the cursor where it was, when
// `idSlot` is missing, the payload does not fit or the tag is not a value tag
// (logged as "ReadValue: invalid field type <byte>").
bool ReadValue (TJdwpMessage& message, juce::uint8 tag, juce::String& text, int& type, TJdwpID* idSlot);

// A tag byte and its value. Empties `text` and sets `type` to none first;
// fails when `idSlot` is missing or no byte is left.
bool ReadTaggedValue (TJdwpMessage& message, juce::String& text, int& type, TJdwpID* idSlot);

// The display text of a primitive value of `tag` whose big-endian payload is
// in `bytes` (as many as the tag's payload); empty for other tags.
juce::String FormatPrimitiveValue (juce::uint8 tag, const juce::uint8* bytes);

// The payload size of a value of `tag` on the wire; -1 for a tag that is no
// value tag.
int JdwpValuePayloadSize (juce::uint8 tag) noexcept;

// The source line of a code index from a method's line table: the line of
// the entry with the greatest code index at or below it (the first of equal
// ones). -1 when the table has no such entry.
int LineForCodeIndex (const juce::Array<TLineInfo>& lines, juce::int64 codeIndex);

// The value text of a reference: "null" when the id is null, else "instance
// of <typeName> (id=<n>)", n being the first `idWidth` bytes of the slot read
// as one unsigned big-endian number, as the virtual machine numbers it.
juce::String ReferenceValueText (const juce::String& typeName, const TJdwpID& objectID, int idWidth);

// The text of an enum constant from the fields of its java.lang.Enum part:
// "RED (0)", the name alone without an ordinal, the ordinal alone without a
// name; "" when neither was read.
juce::String BuildEnumValueText (const CJavaVariable& enumPart);

// A Method.VariableTable reply into one local per complete slot (name,
// signature, type and tag, visibility, frame slot, Java type); false when the
// reply is too short for its two counts.
bool DecodeVariableTable (TJdwpMessage& reply, juce::OwnedArray<CJavaVariable>& variables, int& argumentWords);

// A ReferenceType.FieldsWithGeneric reply into one variable per field that
// the author wrote (the fields with any of the top four modifier bits, which
// the virtual machine sets on made-up ones, are left out). `declaredCount`
// receives the count the reply gives. False when it is too short for it.
bool DecodeFieldList (TJdwpMessage& reply, juce::OwnedArray<CJavaVariable>& fields, int* declaredCount);
