#pragma once

#include "debugger/TDebugLocation.h"

// The byte level of the Java Debug Wire Protocol: the id widths the virtual
// machine announced, outgoing command packets, received packets with a reading
// cursor, and the names of the protocol's error codes. Numbers are big-endian
// on the wire; ids keep their wire bytes in an 8-byte slot (see JdwpID.h).

// Every packet starts with an 11-byte header: length (4), id (4), flags (1),
// then command set and command, or the 2-byte error code of a reply.
constexpr int jdwpHeaderSize = 11;

// The largest packet the reader accepts; anything longer is taken for a
// stream that has fallen out of step.
constexpr int jdwpMaxPacketSize = 64 * 1024 * 1024;

// The widths of the five kinds of id, as VirtualMachine.IDSizes reported them
// (0 until then). They hold for the whole process: one virtual machine is
// debugged at a time.
enum class TJdwpIDKind { field, method, object, referenceType, frame };

struct TJdwpIDSizes
{
    std::atomic<int> fieldIDSize { 0 };
    std::atomic<int> methodIDSize { 0 };
    std::atomic<int> objectIDSize { 0 };
    std::atomic<int> referenceTypeIDSize { 0 };
    std::atomic<int> frameIDSize { 0 };

    // The announced width of a kind of id, at most the 8 bytes of a slot.
    int Width (TJdwpIDKind kind) const noexcept;
};

extern TJdwpIDSizes JdwpIDSizes;

// Whether the bytes of an id that count for its kind are all zero (a null
// pointer counts as null too).
bool IsNullJdwpID (const TJdwpID* id, TJdwpIDKind kind) noexcept;

// Whether two ids are equal over the bytes that count for their kind.
bool SameJdwpID (const TJdwpID& a, const TJdwpID& b, TJdwpIDKind kind) noexcept;

// The protocol's name for an error code ("INVALID_THREAD"), "none" for 0 and
// "unknown" for a code the protocol does not define.
juce::String GetJdwpErrorName (int errorCode);

// Logs "<context> <NAME> (<code>)".
void LogJdwpError (int errorCode, const juce::String& context);

// What a command's reply is, kept with the command until its reply is handled.
enum TJdwpReplyKind : int
{
    ltClassesBySignature = 0,
    ltAddBreakpoint = 1,
    ltRemoveBreakpoint = 2,
    ltGetJDWPVersion = 3,
    ltGetMethodInfo = 4,
    ltGetLineNumberInfo = 5,
    ltResume = 6,
    ltPause = 7,
    ltClearAllBreakpoints = 8,
    ltGetIDSizes = 9,
    ltGetClassIDs = 10,
    ltGetFields = 11,
    ltGetSuperClass = 12,
    ltGetObjectValues = 13,
    ltGetClassObject = 14,
    ltSetStepRequest = 15,
    ltClearStepRequest = 16,
    ltGetReferenceType = 18,
    ltGetThreadIDs = 19,
    ltGetThreadName = 20,
    ltGetCallStack = 21,
    ltGetLocalVariables = 22,
    ltGetLocalValues = 23,
    ltGetArrayValues = 26,
    ltDispose = 28,
    ltRequestClassLoadNotify = 29,
    ltRequestThreadDeathNotify = 30
};

// An outgoing command packet. The header is written at construction with the
// next packet id of the process; the writers append big-endian data and grow
// the buffer as needed.
class TJdwpCommand
{
public:
    // `dataSize` is a hint for the buffer; negative takes a default.
    TJdwpCommand (int commandSet, int command, int dataSize = -1);

    void WriteByte (juce::uint8 value);
    void WriteInt (juce::int32 value);
    void WriteLong (juce::int64 value);
    // The id's first bytes, as many as its kind's width.
    void WriteID (const TJdwpID& id, TJdwpIDKind kind);
    // A JDWP string: its UTF-8 length, then the bytes.
    void WriteString (const juce::String& text);
    void WriteBytes (const void* data, size_t size);

    int GetID() const noexcept { return id; }
    int GetCommandSet() const noexcept { return commandSet; }
    int GetCommand() const noexcept { return command; }

    // The whole packet with its length field set.
    const juce::MemoryBlock& GetPacket();

private:
    juce::MemoryBlock data;
    int id;
    int commandSet, command;
};

// The id of the next packet built by this process (atomic).
int NextJdwpPacketID() noexcept;

// One received packet, the header included, with a reading cursor that starts
// after the header. Every reader checks the bytes left and fails, leaving the
// cursor where it was, when the piece does not fit.
class TJdwpMessage
{
public:
    TJdwpMessage() = default;

    // Takes a whole packet; false (and an empty message) when it is shorter
    // than a header or its length field disagrees with its size.
    bool SetPacket (const void* bytes, size_t size);
    void Reset();

    bool IsReply() const noexcept { return (flags & 0x80) != 0; }
    int GetID() const noexcept { return id; }
    int GetFlags() const noexcept { return flags; }
    int GetErrorCode() const noexcept { return errorCode; }
    int GetCommandSet() const noexcept { return commandSet; }
    int GetCommand() const noexcept { return command; }
    int GetSize() const noexcept { return (int) data.getSize(); }
    const juce::MemoryBlock& GetData() const noexcept { return data; }

    int GetReadPosition() const noexcept { return position; }
    void SetReadPosition (int newPosition) noexcept;
    int BytesLeft() const noexcept { return (int) data.getSize() - position; }

    bool ReadByte (juce::uint8& value);
    bool ReadBoolean (bool& value);
    bool ReadShort (juce::int16& value);
    bool ReadInt (juce::int32& value);
    bool ReadLong (juce::int64& value);
    // As many bytes as the kind's width, into a zeroed slot.
    bool ReadID (TJdwpID& id, TJdwpIDKind kind);
    // A JDWP string; a length beyond the bytes left fails.
    bool ReadString (juce::String& text);
    // Type tag, class id, method id and code index; the thread id stays.
    bool ReadLocation (TDebugLocation& location);
    bool Skip (int bytes);
    bool SkipID (TJdwpIDKind kind) { return Skip (JdwpIDSizes.Width (kind)); }

private:
    const juce::uint8* At() const noexcept { return static_cast<const juce::uint8*> (data.getData()) + position; }
    template <typename Number>
    bool ReadNumber (Number& value);

    juce::MemoryBlock data;
    int position = jdwpHeaderSize;
    int id = 0, flags = 0, errorCode = 0, commandSet = 0, command = 0;
};

// Whatever a sender keeps with a command until its reply is handled.
struct TReplyContext
{
    virtual ~TReplyContext() = default;
};

// A command written whole whose reply has not been handled yet.
struct TPendingReply
{
    int packetID = 0;
    int commandSet = 0;
    int command = 0;
    int replyKind = 0;
    std::unique_ptr<TReplyContext> context;
    // An exchange waits for this reply; a wait nested in it (an event read
    // meanwhile, whose listener asks the machine something) keeps the reply
    // here for it.
    bool awaited = false;
    std::unique_ptr<TJdwpMessage> kept;
};
