/*
 * Plays the virtual machine's side of JDWP on a local socket, so that debugger code can be tested
 * without Java. The constructor starts a thread that accepts one connection and runs the given
 * script on it. A script normally calls Handshake, then AnswerStartup, and after that pairs
 * ExpectCommand with Reply, using the command's id. All of them work on the one client socket,
 * which exists only once the connection has been accepted.
 */
#include "FakeJdwpServer.h"

namespace JdwpTests
{
// Puts the highest byte first in memory, the order an id has on the wire: 258 becomes 00 00 00 00
// 00 00 01 02 on any host.
TJdwpID WireID (juce::uint64 value)
{
    juce::uint8 bytes[8];
    for (int i = 7; i >= 0; --i, value >>= 8)
        bytes[i] = (juce::uint8) (value & 0xff);
    TJdwpID id = 0;
    std::memcpy (&id, bytes, 8);
    return id;
}

TFakeJdwpServer::TFakeJdwpServer (Script script)
{
    // Port 0 lets the system pick a free port, so the real number can be asked for only after this
    // call.
    listener.createListener (0, "127.0.0.1");
    port = listener.getBoundPort();
    thread = std::thread ([this, script] {
        // The limit of 20 seconds ends the thread when nobody connects, so that the join in the
        // destructor can return.
        if (listener.waitUntilReady (true, 20000) != 1)
            return;
        client.reset (listener.waitForNextConnection());
        if (client == nullptr)
            return;
        script (*this);
        done = true;
    });
}

TFakeJdwpServer::~TFakeJdwpServer()
{
    listener.close();
    // The script uses the client on its thread, so the join has to come before the client is
    // freed.
    if (thread.joinable())
        thread.join();
    client.reset();
}

bool TFakeJdwpServer::Handshake (const juce::String& reply, int splitAfter)
{
    char incoming[14] {};
    if (client->waitUntilReady (true, 5000) != 1 || client->read (incoming, 14, true) != 14)
        return false;
    if (std::memcmp (incoming, "JDWP-Handshake", 14) != 0)
        return false;
    const auto size = reply.getNumBytesAsUTF8();
    // With splitAfter 5, "JDWP-Handshake" goes out as "JDWP-" and, after the pause, "Handshake",
    // which makes the receiver cope with a partial reply. Zero sends it whole, and a value past
    // the end is cut to the size.
    const auto first = splitAfter > 0 ? juce::jmin ((size_t) splitAfter, size) : size;
    SendBytes (reply.toRawUTF8(), first);
    if (first < size)
    {
        juce::Thread::sleep (150);
        SendBytes (reply.toRawUTF8() + first, size - first);
    }
    return true;
}

bool TFakeJdwpServer::ReadCommand (TJdwpMessage& command, int timeoutMs)
{
    juce::uint8 header[4];
    if (client->waitUntilReady (true, timeoutMs) != 1 || client->read (header, 4, true) != 4)
        return false;
    const int length = (header[0] << 24) | (header[1] << 16) | (header[2] << 8) | header[3];
    // The length includes the 11 header bytes, so less is no packet. The upper bound of 1 MiB
    // keeps a garbled length from causing a huge allocation.
    if (length < 11 || length > 1 << 20)
        return false;
    juce::HeapBlock<juce::uint8> packet ((size_t) length);
    std::memcpy (packet, header, 4);
    if (client->read (packet + 4, length - 4, true) != length - 4)
        return false;
    return command.SetPacket (packet, (size_t) length);
}

bool TFakeJdwpServer::ExpectCommand (int commandSet, int command, TJdwpMessage& found, int timeoutMs)
{
    // The time limit covers the whole search, not each command. Commands that do not match are
    // read and dropped without an answer.
    const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    while (juce::Time::getMillisecondCounter() < deadline)
        if (ReadCommand (found, (int) (deadline - juce::Time::getMillisecondCounter()))
            && found.GetCommandSet() == commandSet && found.GetCommand() == command)
            return true;
    return false;
}

void TFakeJdwpServer::SendBytes (const void* data, size_t size)
{
    if (client != nullptr && size > 0)
        client->write (data, (int) size);
}

void TFakeJdwpServer::Reply (int id, int errorCode, const juce::MemoryBlock& body)
{
    TBody packet;
    // The header is built to JDWP's layout: total length, the command's id, the reply flag 0x80
    // and the error code, high byte first.
    packet.Int (11 + (juce::int64) body.getSize()).Int (id).Byte (0x80).Byte (errorCode >> 8).Byte (errorCode & 0xff);
    juce::MemoryBlock whole (static_cast<const juce::MemoryBlock&> (packet));
    whole.append (body.getData(), body.getSize());
    SendBytes (whole.getData(), whole.getSize());
}

void TFakeJdwpServer::SendEvent (const juce::MemoryBlock& body)
{
    // Events are commands sent by the virtual machine and need ids of their own; starting above 1
    // << 20 keeps them far from small command ids.
    static int eventID = 1 << 20;
    TBody packet;
    packet.Int (11 + (juce::int64) body.getSize()).Int (++eventID).Byte (0).Byte (64).Byte (100);
    juce::MemoryBlock whole (static_cast<const juce::MemoryBlock&> (packet));
    whole.append (body.getData(), body.getSize());
    SendBytes (whole.getData(), whole.getSize());
}

// Follows the debugger's startup order: id sizes, version, two event requests, class list. The
// order matters, because ExpectCommand drops whatever comes early, and that command then never
// gets its reply.
bool TFakeJdwpServer::AnswerStartup (const std::vector<TClass>& classes)
{
    TJdwpMessage command;
    if (! ExpectCommand (1, 7, command))
        return false;
    // All five id widths are 8, matching the eight bytes that WireID fills.
    Reply (command.GetID(), 0, TBody().Int (8).Int (8).Int (8).Int (8).Int (8));
    if (! ExpectCommand (1, 1, command))
        return false;
    Reply (command.GetID(), 0, TBody().String ("Fake agent").Int (1).Int (17).String ("17").String ("Fake"));
    // The class-prepare request, then the thread-death request.
    for (int request = 1; request <= 2; ++request)
    {
        if (! ExpectCommand (15, 1, command))
            return false;
        Reply (command.GetID(), 0, TBody().Int (request));
    }
    if (! ExpectCommand (1, 3, command))
        return false;
    TBody list;
    list.Int ((juce::int64) classes.size());
    for (auto& c : classes)
        list.Byte (c.tag).ID (c.id).String (c.signature).Int (7);
    Reply (command.GetID(), 0, list);
    return true;
}

// Lets a script drop the connection midway; the socket object itself stays until the destructor.
void TFakeJdwpServer::Close()
{
    if (client != nullptr)
        client->close();
}
} // namespace JdwpTests
