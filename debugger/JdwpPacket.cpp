/*
 * Builds JDWP command packets and takes received packets apart. A TJdwpCommand starts as a header,
 * grows with each Write call and gets its length when GetPacket is called; a TJdwpMessage checks a
 * whole packet in SetPacket, and its Read calls then move one position through the data in the
 * order the fields were sent. Numbers are big-endian, while ids are copied as raw bytes. Reading,
 * writing and comparing ids all take their widths from the shared JdwpIDSizes, which therefore has
 * to hold the virtual machine's sizes before ids are exchanged.
 */
#include "debugger/JdwpPacket.h"
#include "platform/Utf8Text.h"

#include "services/TimeStampLogger.h"

TJdwpIDSizes JdwpIDSizes;

// The limit keeps every copy and comparison inside the 8-byte slot: an announced size of 4 stays
// 4, one of 16 becomes 8. With a width of 0, every id counts as null and any two as the same.
int TJdwpIDSizes::Width (TJdwpIDKind kind) const noexcept
{
    int size = 0;
    switch (kind)
    {
        case TJdwpIDKind::field:         size = fieldIDSize; break;
        case TJdwpIDKind::method:        size = methodIDSize; break;
        case TJdwpIDKind::object:        size = objectIDSize; break;
        case TJdwpIDKind::referenceType: size = referenceTypeIDSize; break;
        case TJdwpIDKind::frame:         size = frameIDSize; break;
    }
    return juce::jlimit (0, (int) sizeof (TJdwpID), size);
}

bool IsNullJdwpID (const TJdwpID* id, TJdwpIDKind kind) noexcept
{
    if (id == nullptr)
        return true;
    const auto* bytes = reinterpret_cast<const juce::uint8*> (id);
    for (int i = 0; i < JdwpIDSizes.Width (kind); ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// Bytes beyond the width are ignored: with 4-byte ids, two slots that differ only in their last
// four bytes are the same id.
bool SameJdwpID (const TJdwpID& a, const TJdwpID& b, TJdwpIDKind kind) noexcept
{
    return std::memcmp (&a, &b, (size_t) JdwpIDSizes.Width (kind)) == 0;
}

juce::String GetJdwpErrorName (int errorCode)
{
    struct Entry { int code; const char* name; };
    static const Entry names[] = {
        { 0, "none" },
        { 10, "INVALID_THREAD" }, { 11, "INVALID_THREAD_GROUP" }, { 12, "INVALID_PRIORITY" },
        { 13, "THREAD_NOT_SUSPENDED" }, { 14, "THREAD_SUSPENDED" },
        { 20, "INVALID_OBJECT" }, { 21, "INVALID_CLASS" }, { 22, "CLASS_NOT_PREPARED" },
        { 23, "INVALID_METHODID" }, { 24, "INVALID_LOCATION" }, { 25, "INVALID_FIELDID" },
        { 30, "INVALID_FRAMEID" }, { 31, "NO_MORE_FRAMES" }, { 32, "OPAQUE_FRAME" },
        { 33, "NOT_CURRENT_FRAME" }, { 34, "TYPE_MISMATCH" }, { 35, "INVALID_SLOT" },
        { 40, "DUPLICATE" }, { 41, "NOT_FOUND" },
        { 50, "INVALID_MONITOR" }, { 51, "NOT_MONITOR_OWNER" }, { 52, "INTERRUPT" },
        { 60, "INVALID_CLASS_FORMAT" }, { 61, "CIRCULAR_CLASS_DEFINITION" }, { 62, "FAILS_VERIFICATION" },
        { 63, "ADD_METHOD_NOT_IMPLEMENTED" }, { 64, "SCHEMA_CHANGE_NOT_IMPLEMENTED" },
        { 65, "INVALID_TYPESTATE" }, { 66, "HIERARCHY_CHANGE_NOT_IMPLEMENTED" },
        { 67, "DELETE_METHOD_NOT_IMPLEMENTED" }, { 68, "UNSUPPORTED_VERSION" }, { 69, "NAMES_DONT_MATCH" },
        { 70, "CLASS_MODIFIERS_CHANGE_NOT_IMPLEMENTED" }, { 71, "METHOD_MODIFIERS_CHANGE_NOT_IMPLEMENTED" },
        { 99, "NOT_IMPLEMENTED" }, { 100, "NULL_POINTER" }, { 101, "ABSENT_INFORMATION" },
        { 102, "INVALID_EVENT_TYPE" }, { 103, "ILLEGAL_ARGUMENT" },
        { 110, "OUT_OF_MEMORY" }, { 111, "ACCESS_DENIED" }, { 112, "VM_DEAD" }, { 113, "INTERNAL" },
        { 115, "UNATTACHED_THREAD" },
        { 500, "INVALID_TAG" }, { 502, "ALREADY_INVOKING" }, { 503, "INVALID_INDEX" }, { 504, "INVALID_LENGTH" },
        { 506, "INVALID_STRING" }, { 507, "INVALID_CLASS_LOADER" }, { 508, "INVALID_ARRAY" },
        { 509, "TRANSPORT_LOAD" }, { 510, "TRANSPORT_INIT" }, { 511, "NATIVE_METHOD" }, { 512, "INVALID_COUNT" },
    };
    for (auto& entry : names)
        if (entry.code == errorCode)
            return entry.name;
    return "unknown";
}

// For the context "Resume" and code 20 the line reads "Resume INVALID_OBJECT (20)"; the number
// stays useful where the name is "unknown".
void LogJdwpError (int errorCode, const juce::String& context)
{
    LogLine (context + " " + GetJdwpErrorName (errorCode) + " (" + juce::String (errorCode) + ")");
}

//==============================================================================
namespace
{
// Atomic, so that commands built on different threads get different ids.
std::atomic<int> packetCounter { 0 };

// Fills from the last byte back, lowest bits first: 300 in 4 bytes gives 00 00 01 2C. Bits that do
// not fit are dropped.
void PutBigEndian (juce::uint8* at, juce::uint64 value, int bytes) noexcept
{
    for (int i = bytes; --i >= 0;)
    {
        at[i] = (juce::uint8) (value & 0xff);
        value >>= 8;
    }
}

juce::uint64 GetBigEndian (const juce::uint8* at, int bytes) noexcept
{
    juce::uint64 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = (value << 8) | at[i];
    return value;
}
} // namespace

int NextJdwpPacketID() noexcept
{
    return ++packetCounter;
}

// The length in bytes 0 to 3 stays zero until GetPacket; the id goes into bytes 4 to 7. dataSize
// sets no limit, as the Write calls append as much as they are given.
TJdwpCommand::TJdwpCommand (int set, int cmd, int dataSize)
    : id (NextJdwpPacketID()), commandSet (set), command (cmd)
{
    data.ensureSize ((size_t) jdwpHeaderSize + (size_t) (dataSize < 0 ? 256 - jdwpHeaderSize : dataSize));
    juce::uint8 header[jdwpHeaderSize] {};
    PutBigEndian (header + 4, (juce::uint32) id, 4);
    header[8] = 0;
    header[9] = (juce::uint8) set;
    header[10] = (juce::uint8) cmd;
    // Cuts the block down to the header alone, so that the first Write call appends directly
    // behind it.
    data.replaceAll (header, sizeof (header));
}

void TJdwpCommand::WriteBytes (const void* bytes, size_t size)
{
    if (bytes != nullptr && size > 0)
        data.append (bytes, size);
}

void TJdwpCommand::WriteByte (juce::uint8 value)
{
    WriteBytes (&value, 1);
}

void TJdwpCommand::WriteInt (juce::int32 value)
{
    juce::uint8 bytes[4];
    PutBigEndian (bytes, (juce::uint32) value, 4);
    WriteBytes (bytes, 4);
}

void TJdwpCommand::WriteLong (juce::int64 value)
{
    juce::uint8 bytes[8];
    PutBigEndian (bytes, (juce::uint64) value, 8);
    WriteBytes (bytes, 8);
}

// No byte swapping here: the slot already holds the bytes in the order the virtual machine sent
// them, and going through PutBigEndian would reverse them on a little-endian machine.
void TJdwpCommand::WriteID (const TJdwpID& value, TJdwpIDKind kind)
{
    WriteBytes (&value, (size_t) JdwpIDSizes.Width (kind));
}

// The length counts UTF-8 bytes, not characters, and no terminating zero is sent: "é" goes out as
// the number 2 and two bytes.
void TJdwpCommand::WriteString (const juce::String& text)
{
    const auto utf8 = text.toRawUTF8();
    const auto size = text.getNumBytesAsUTF8();
    WriteInt ((juce::int32) size);
    WriteBytes (utf8, size);
}

// The length includes the header, so a command with a single WriteInt gives 11 + 4 = 15. It is
// worked out anew on each call; a packet fetched before further writes has to be fetched again.
const juce::MemoryBlock& TJdwpCommand::GetPacket()
{
    PutBigEndian (static_cast<juce::uint8*> (data.getData()), (juce::uint32) data.getSize(), 4);
    return data;
}

//==============================================================================
bool TJdwpMessage::SetPacket (const void* bytes, size_t size)
{
    // Comes before the checks, so a refused packet leaves an empty message and not the previous
    // one.
    Reset();
    if (bytes == nullptr || size < (size_t) jdwpHeaderSize || size > (size_t) jdwpMaxPacketSize)
        return false;

    const auto* b = static_cast<const juce::uint8*> (bytes);
    // The length the packet states must match the bytes given exactly; a partial packet or two
    // packets in one block are refused.
    if (GetBigEndian (b, 4) != size)
        return false;

    data.replaceAll (bytes, size);
    id = (int) GetBigEndian (b + 4, 4);
    flags = b[8];
    // Bytes 9 and 10 are one error code in a reply, but the command set and the command in a
    // command. The fields of the other form keep the zeros from Reset.
    if (IsReply())
        errorCode = (int) GetBigEndian (b + 9, 2);
    else
    {
        commandSet = b[9];
        command = b[10];
    }
    position = jdwpHeaderSize;
    return true;
}

void TJdwpMessage::Reset()
{
    data.reset();
    position = jdwpHeaderSize;
    id = flags = errorCode = commandSet = command = 0;
}

void TJdwpMessage::SetReadPosition (int newPosition) noexcept
{
    // Positions count from the start of the packet, so the first data byte is at jdwpHeaderSize
    // and not at 0.
    position = juce::jlimit (0, juce::jmax (0, GetSize()), newPosition);
}

// Moves by the full count or not at all; a negative count, which would step back, is refused.
bool TJdwpMessage::Skip (int bytes)
{
    if (bytes < 0 || bytes > BytesLeft())
        return false;
    position += bytes;
    return true;
}


bool TJdwpMessage::ReadBoolean (bool& value)
{
    juce::uint8 byte = 0;
    if (! ReadByte (byte))
        return false;
    value = byte != 0;
    return true;
}

// The type decides how many bytes are taken, and the cast restores the sign: FF FF read as a short
// is 65535, which becomes -1. When too few bytes are left, neither the value nor the position
// changes.
template <typename Number>
bool TJdwpMessage::ReadNumber (Number& value)
{
    constexpr int size = (int) sizeof (Number);
    if (BytesLeft() < size)
        return false;
    value = (Number) GetBigEndian (At(), size);
    position += size;
    return true;
}

bool TJdwpMessage::ReadByte (juce::uint8& value)  { return ReadNumber (value); }
bool TJdwpMessage::ReadShort (juce::int16& value) { return ReadNumber (value); }
bool TJdwpMessage::ReadInt (juce::int32& value)   { return ReadNumber (value); }
bool TJdwpMessage::ReadLong (juce::int64& value)  { return ReadNumber (value); }

bool TJdwpMessage::ReadID (TJdwpID& value, TJdwpIDKind kind)
{
    const int width = JdwpIDSizes.Width (kind);
    if (BytesLeft() < width)
        return false;
    // Clears the bytes beyond the width, so that equal ids are also equal as plain 64-bit numbers.
    value = 0;
    std::memcpy (&value, At(), (size_t) width);
    position += width;
    return true;
}

bool TJdwpMessage::ReadString (juce::String& text)
{
    const int start = position;
    juce::int32 length = 0;
    if (! ReadInt (length))
        return false;
    if (length < 0 || length > BytesLeft())
    {
        // Steps back over the length already read, so a failed call leaves the position as it
        // found it.
        position = start;
        return false;
    }
    // The virtual machine's text, whatever it holds, is shown: bytes that are
    // not UTF-8 are replaced.
    text = Utf8Text::Replacing (At(), (size_t) length);
    position += length;
    return true;
}

bool TJdwpMessage::ReadLocation (TDebugLocation& location)
{
    // The whole location is measured first, 1 + 8 + 8 + 8 = 25 bytes with 8-byte ids, so the reads
    // below cannot run short and their results need no check. A location that does not fit changes
    // nothing.
    const int width = 1 + JdwpIDSizes.Width (TJdwpIDKind::referenceType) + JdwpIDSizes.Width (TJdwpIDKind::method) + 8;
    if (BytesLeft() < width)
        return false;
    ReadByte (location.typeTag);
    ReadID (location.classID, TJdwpIDKind::referenceType);
    ReadID (location.methodID, TJdwpIDKind::method);
    ReadLong (location.codeIndex);
    return true;
}
