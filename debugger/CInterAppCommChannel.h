#pragma once

#include "platform/JuceIncludes.h"
#include "debugger/CPrivatePipe.h"
#include "debugger/PipeWire.h"

#include <atomic>

class CGlobalsServer;

//==============================================================================
// One end of the message channel between the designer and its test client:
// ValueTree messages in both directions over a private named pipe. A reader
// thread cuts the incoming bytes into frames, answers segment acknowledgements,
// reassembles segmented messages, fetches messages passed through a file, and
// hands every complete application message to MessageReceived, in arrival
// order. Any thread may send.
//
// Whatever the peer sends is checked: frames longer than 1 MB, a negative
// length or a frame that stops half-way break the channel (logged, closed,
// peer lost); unreadable trees and trees without "commandName" are dropped
// with a log line; large-message files are read only when they are named as
// this channel names them and lie in the private pipe folder.
//
// The large-message files this end wrote and the peer has not taken are
// removed when the channel closes or the peer is lost; files of that name
// left in the private folder by an earlier run are removed when a channel
// starts, once they are older than any message in flight can be.
class CInterAppCommChannel : public juce::Thread,
                             public juce::ActionListener,
                             public juce::ActionBroadcaster
{
public:
    // Creates the pipe (the designer) or opens the existing one (the client).
    // `server` may be null. The reader thread starts with StartReader, which
    // the derived class calls at the end of its constructor: a thread started
    // here could hand a message to MessageReceived before the derived part
    // that handles it exists.
    CInterAppCommChannel (const juce::String& pipeName, bool createPipe, CGlobalsServer* server);
    ~CInterAppCommChannel() override;

    void run() override;
    // One complete application message, on the reader thread.
    virtual void MessageReceived (const juce::ValueTree& message);
    // The channel has closed because the peer went or broke it (never after
    // Reset): once, on the reader thread, after IsPeerLost turned true.
    virtual void PeerLost (const juce::String& why);

    // Sends whole (up to 2000 bytes), in acknowledged segments (up to 20000)
    // or through a file. False when the channel is not running, the peer has
    // gone, a write fell short or a segment was not acknowledged in time.
    bool SendMessage (const juce::ValueTree& message);
    void SendPartialMessageAck (const juce::String& segmentId);
    // Starts the reader thread when the pipe was made or opened; once.
    void StartReader();
    // Stops the reader and closes the pipe; sends then return false.
    void Reset();
    // "sendAck:<segment id>" sends that acknowledgement.
    void actionListenerCallback (const juce::String& message) override;

    bool IsSegmentAwaitingAck (const juce::Uuid& segmentId);
    bool IsRunning();
    // True once the peer has gone or the channel broke on bad bytes.
    bool IsPeerLost() const noexcept { return peerLost.load(); }
    const CPrivatePipe& GetPipe() const noexcept { return pipe; }

    // How old a large-message file must be to count as left over.
    static constexpr int staleLargeMessageFileMinutes = 60;
    // Deletes the large-message files (named as a channel names them, plain
    // files, not links) in the folder last changed before `olderThan`; the
    // number deleted. Any thread.
    static int RemoveStaleLargeMessageFiles (const juce::File& folder, juce::Time olderThan);

    // Hands every complete frame the decoder holds to HandleFrame, as the
    // reader thread does with the bytes it reads (public for the fuzz entry).
    // False, with the reason, once the stream has broken.
    bool HandleDecodedFrames (CPipeFrameDecoder& decoder, juce::String& whyBroken);
    // Handles one frame body: control trees, segments, large-message notices
    // and application messages. Virtual so that the fuzz entry can check
    // what the decoder hands on.
    virtual void HandleFrame (const juce::MemoryBlock& body);

private:
    bool WriteFrame (const juce::MemoryBlock& body, const juce::String& logPrefix, juce::String logSuffix);
    bool SendSegments (const juce::MemoryBlock& bytes);
    bool SendThroughFile (const juce::ValueTree& message);
    void ReadLargeMessageFile (const juce::String& path);
    void Deliver (const juce::ValueTree& message);
    void BreakChannel (const juce::String& why);
    // Deletes the large-message files this end wrote that are still there.
    void RemoveSentFiles();

    CGlobalsServer* server = nullptr;
    CPrivatePipe pipe;
    juce::File privateFolder;
    std::atomic<bool> stopRequested { false }, peerLost { false };
    bool threadRunning = false;
    std::atomic<int> messageCounter { 0 };
    juce::int64 frameStartMs = 0;       // reader thread only
    CSegmentAssembler assembler;        // reader thread only
    juce::Array<juce::Uuid> segmentsAwaitingAck;
    juce::Array<juce::File> sentFiles;  // large-message files written by this end
    juce::CriticalSection lock;         // threadRunning, segmentsAwaitingAck and sentFiles
    juce::CriticalSection writeLock;    // one frame written at a time

    JUCE_DECLARE_NON_COPYABLE (CInterAppCommChannel)
};
