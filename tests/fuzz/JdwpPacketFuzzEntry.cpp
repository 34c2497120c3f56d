// Fuzz entry point of the debugger's packet reader and decoders, in the form
// coverage fuzzers call. The input is what a virtual machine's agent sends: a
// run of packets, then perhaps bytes that form none. Every packet is handed
// to the reply and event dispatch and to each reply decoder; and, through a
// real loopback socket, the stream is served to a debugger connection as the
// answers to its requests (each reply taking the id of the request it
// answers). The process stops on a crash or on a connection that outlives
// the end of its stream.

#include "debugger/CDebugComm.h"
#include "debugger/JdwpValueText.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace
{
[[noreturn]] void Broken (const char* promise)
{
    std::fprintf (stderr, "the debugger's packet reader broke its promise: %s\n", promise);
    std::abort();
}

// The whole packets at the start of the bytes, and where the rest begins.
std::vector<juce::MemoryBlock> SplitPackets (const uint8_t* data, size_t size, size_t& rest)
{
    std::vector<juce::MemoryBlock> packets;
    rest = 0;
    while (size - rest >= 11)
    {
        const auto* p = data + rest;
        const size_t length = ((size_t) p[0] << 24) | ((size_t) p[1] << 16) | ((size_t) p[2] << 8) | p[3];
        if (length < 11 || length > size - rest)
            break;
        packets.emplace_back (p, length);
        rest += length;
    }
    return packets;
}

void Decode (CDebugComm& comm, const juce::MemoryBlock& packet)
{
    TJdwpMessage message;
    if (! message.SetPacket (packet.getData(), packet.getSize()))
        Broken ("a packet of the right length is taken");
    comm.ProcessMessage (message);

    // Every reply decoder over the same bytes, from the start of the data.
    TCallStack stack;
    message.SetReadPosition (11);
    comm.ProcessCallStackReply (message, TJdwpID(), &stack);

    juce::OwnedArray<CJavaVariable> variables;
    int words = 0;
    message.SetReadPosition (11);
    DecodeVariableTable (message, variables, words);

    juce::OwnedArray<CJavaVariable> fields;
    message.SetReadPosition (11);
    DecodeFieldList (message, fields, nullptr);

    message.SetReadPosition (15);
    for (int i = 0; i < 100000; ++i)
    {
        juce::String text;
        int type = 0;
        TJdwpID id = 0;
        const int before = message.GetReadPosition();
        if (! ReadTaggedValue (message, text, type, &id))
            break;
        if (message.GetReadPosition() <= before && message.BytesLeft() > 0 && type != valueTypeVoid)
            Broken ("a value read moves on");
    }
    if (message.GetReadPosition() > message.GetSize())
        Broken ("the cursor stays inside the packet");
}

void PutID (uint8_t* at, int id)
{
    at[0] = (uint8_t) (id >> 24);
    at[1] = (uint8_t) (id >> 16);
    at[2] = (uint8_t) (id >> 8);
    at[3] = (uint8_t) id;
}

// Serves the stream to a debugger connection through a real socket.
void Serve (const std::vector<juce::MemoryBlock>& packets, const uint8_t* tail, size_t tailSize)
{
    juce::StreamingSocket listener;
    if (! listener.createListener (0, "127.0.0.1"))
        return;

    std::thread agent ([&] {
        std::unique_ptr<juce::StreamingSocket> client (listener.waitForNextConnection());
        if (client == nullptr)
            return;
        char handshake[14];
        if (client->read (handshake, 14, true) != 14)
            return;
        client->write ("JDWP-Handshake", 14);

        // Events go out as they come; each reply answers the next command,
        // taking its id. A client that asks nothing more ends the serving.
        size_t next = 0;
        const auto sendEvents = [&] {
            while (next < packets.size() && (static_cast<const uint8_t*> (packets[next].getData())[8] & 0x80) == 0)
            {
                client->write (packets[next].getData(), (int) packets[next].getSize());
                ++next;
            }
        };
        sendEvents();
        while (next < packets.size())
        {
            uint8_t header[11];
            if (client->waitUntilReady (true, 500) != 1 || client->read (header, 11, true) != 11)
                break;
            const int length = (header[0] << 24) | (header[1] << 16) | (header[2] << 8) | header[3];
            std::vector<uint8_t> body ((size_t) juce::jmax (0, length - 11));
            if (! body.empty() && client->read (body.data(), (int) body.size(), true) != (int) body.size())
                break;
            const int id = (header[4] << 24) | (header[5] << 16) | (header[6] << 8) | header[7];

            auto packet = packets[next++];
            PutID (static_cast<uint8_t*> (packet.getData()) + 4, id);
            client->write (packet.getData(), (int) packet.getSize());
            sendEvents();
        }
        if (tailSize > 0)
            client->write (tail, (int) tailSize);
        client->close();
    });

    {
        CDebugComm comm;
        comm.SetPort (listener.getBoundPort());
        comm.startThread();
        const auto started = juce::Time::getMillisecondCounter();
        while (comm.isThreadRunning() && juce::Time::getMillisecondCounter() - started < 15000)
            juce::Thread::sleep (1);
        if (comm.isThreadRunning())
            Broken ("a connection ends when its stream ends");
    }
    listener.close();
    agent.join();
}
} // namespace

// Set by the driver: serve only every n-th input through a socket (0 none).
int jdwpFuzzServeEvery = 1;

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static int inputs = 0;
    size_t rest = 0;
    const auto packets = SplitPackets (data, size, rest);

    {
        CDebugComm comm;
        for (auto& packet : packets)
            Decode (comm, packet);
    }

    if (jdwpFuzzServeEvery > 0 && inputs++ % jdwpFuzzServeEvery == 0)
        Serve (packets, data + rest, size - rest);
    return 0;
}
