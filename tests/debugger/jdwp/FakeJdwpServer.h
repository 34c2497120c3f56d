#pragma once

#include "JdwpFixture.h"

namespace JdwpTests
{
// A stand-in for a virtual machine's debugger agent on 127.0.0.1, for what a
// real one will not do: wrong handshakes, broken lengths, error replies, late
// replies, silence, hanging up. The script runs on the server's own thread
// once a client connected; it talks through the helpers below.
class TFakeJdwpServer
{
public:
    using Script = std::function<void (TFakeJdwpServer&)>;

    explicit TFakeJdwpServer (Script script);
    ~TFakeJdwpServer();

    int GetPort() const noexcept { return port; }

    // Reads the client's 14 handshake bytes and answers with `reply`; with
    // `splitAfter` above 0, in two pieces, the second 150 ms after the first.
    bool Handshake (const juce::String& reply = "JDWP-Handshake", int splitAfter = 0);
    // Reads the next command packet; false on time-out or a closed client.
    bool ReadCommand (TJdwpMessage& command, int timeoutMs = 5000);
    // Reads commands until one of the set and command; false on time-out.
    bool ExpectCommand (int commandSet, int command, TJdwpMessage& found, int timeoutMs = 5000);
    void SendBytes (const void* data, size_t size);
    void Reply (int id, int errorCode, const juce::MemoryBlock& body = {});
    // Sends a command packet of the virtual machine (an event composite).
    void SendEvent (const juce::MemoryBlock& body);
    // Answers the connection's start-up: id sizes of 8, the version, the
    // class-prepare and thread-death requests and the given classes as (tag,
    // id, signature).
    struct TClass { int tag; TJdwpID id; juce::String signature; };
    bool AnswerStartup (const std::vector<TClass>& classes = {});
    void Close();

    // Whether the script ran to its end.
    bool IsDone() const noexcept { return done; }

private:
    juce::StreamingSocket listener;
    std::unique_ptr<juce::StreamingSocket> client;
    int port = 0;
    std::atomic<bool> done { false };
    std::thread thread;
};

// Big-endian body builder for replies and events.
class TBody
{
public:
    TBody& Byte (int value) { juce::uint8 b = (juce::uint8) value; block.append (&b, 1); return *this; }
    TBody& Int (juce::int64 value)
    {
        for (int shift = 24; shift >= 0; shift -= 8)
            Byte ((int) ((value >> shift) & 0xff));
        return *this;
    }
    TBody& Long (juce::int64 value)
    {
        for (int shift = 56; shift >= 0; shift -= 8)
            Byte ((int) ((value >> shift) & 0xff));
        return *this;
    }
    // An 8-byte id in slot order.
    TBody& ID (TJdwpID id) { block.append (&id, sizeof (id)); return *this; }
    TBody& String (const juce::String& text)
    {
        Int ((juce::int64) text.getNumBytesAsUTF8());
        block.append (text.toRawUTF8(), text.getNumBytesAsUTF8());
        return *this;
    }
    TBody& Location (TJdwpID classID, TJdwpID methodID, juce::int64 index)
    {
        return Byte (1).ID (classID).ID (methodID).Long (index);
    }
    operator const juce::MemoryBlock&() const noexcept { return block; }

private:
    juce::MemoryBlock block;
};

// A connection to a fake agent whose start-up went through.
struct TFakeSession
{
    explicit TFakeSession (TFakeJdwpServer::Script afterStartup, std::vector<TFakeJdwpServer::TClass> classes = {})
        : server ([afterStartup, classes] (TFakeJdwpServer& s) {
              if (s.Handshake() && s.AnswerStartup (classes))
                  afterStartup (s);
          })
    {
        comm.AddListener (&events);
        comm.SetPort (server.GetPort());
        comm.startThread();
    }
    ~TFakeSession()
    {
        comm.StopThreads (2000);
        comm.RemoveListener (&events);
    }

    TFakeJdwpServer server;
    CDebugComm comm;
    TEventRecorder events;
};

// An id slot whose wire bytes end in the given number.
TJdwpID WireID (juce::uint64 value);
} // namespace JdwpTests
