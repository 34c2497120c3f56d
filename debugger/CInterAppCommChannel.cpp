#include "debugger/CInterAppCommChannel.h"

#include "services/TimeStampLogger.h"
#include "platform/ValueTreeReader.h"

namespace
{
// How long a frame may take to arrive whole once its first bytes came.
constexpr int frameBodyTimeoutMs = 10000;
constexpr int writeTimeoutMs = 10000;
constexpr int ackWaitMs = 5000;
// Large-message files above this are refused unread.
constexpr juce::int64 largestMessageFile = 64 * 1024 * 1024;

juce::String ChannelLogPrefix() { return "CInterAppCommChannel"; }
} // namespace

CInterAppCommChannel::CInterAppCommChannel (const juce::String& pipeName, bool createPipe, CGlobalsServer* services)
    : juce::Thread ("interAppCommChannel"), server (services)
{
    const bool connected = createPipe ? pipe.Create (pipeName) : pipe.OpenExisting (pipeName);
    privateFolder = pipe.GetFolder();
    LogLine (ChannelLogPrefix() + ": connection return = " + (connected ? "1" : "0"));
    // Without a private folder there is no pipe at all; the author learns why.
    if (privateFolder == juce::File())
    {
        if (! pipe.GetFolderProblems().isEmpty())
            LogLine (ChannelLogPrefix() + ": no private pipe folder: " + pipe.GetFolderProblems().joinIntoString ("; "));
    }
    else
    {
        if (! pipe.GetFoldersPassedOver().isEmpty())
            LogLine (ChannelLogPrefix() + ": pipe folder: " + pipe.GetFoldersPassedOver().joinIntoString ("; ") + "; using <"
                     + privateFolder.getFullPathName() + ">");
        // Files whose reader died with an earlier run would stay for good.
        const auto cutOff = juce::Time::getCurrentTime() - juce::RelativeTime::minutes (staleLargeMessageFileMinutes);
        if (const int removed = RemoveStaleLargeMessageFiles (privateFolder, cutOff); removed > 0)
            LogLine (ChannelLogPrefix() + ": removed " + juce::String (removed) + " left-over large-message file(s)");
    }
    addActionListener (this);
}

void CInterAppCommChannel::StartReader()
{
    if (! pipe.IsOpen() || stopRequested || isThreadRunning())
        return;
    {
        const juce::ScopedLock sl (lock);
        threadRunning = true;
    }
    startThread();
}

CInterAppCommChannel::~CInterAppCommChannel()
{
    Reset();
    removeActionListener (this);
}

void CInterAppCommChannel::MessageReceived (const juce::ValueTree&) {}
void CInterAppCommChannel::PeerLost (const juce::String&) {}

bool CInterAppCommChannel::IsRunning()
{
    const juce::ScopedLock sl (lock);
    return threadRunning;
}

void CInterAppCommChannel::Reset()
{
    stopRequested = true;
    signalThreadShouldExit();
    const bool wasOpen = pipe.IsOpen();
    pipe.Close();
    if (wasOpen)
        LogLine (ChannelLogPrefix() + "::Reset: closed pipe");
    for (int waited = 0; waited < 3000 && IsRunning() && isThreadRunning(); waited += 10)
        juce::Thread::sleep (10);
    stopThread (1000);
    {
        const juce::ScopedLock sl (lock);
        threadRunning = false;
    }
    // Nobody reads them once this end is closed.
    RemoveSentFiles();
}

void CInterAppCommChannel::BreakChannel (const juce::String& why)
{
    LogLine (ChannelLogPrefix() + ": channel closed, peer lost: " + why);
    stopRequested = true;
    pipe.Close();
    // A lost peer takes no file any more.
    RemoveSentFiles();
    peerLost = true;
    PeerLost (why);
}

void CInterAppCommChannel::RemoveSentFiles()
{
    juce::Array<juce::File> files;
    {
        const juce::ScopedLock sl (lock);
        files.swapWith (sentFiles);
    }
    for (auto& file : files)
        if (file.existsAsFile() && file.deleteFile())
            LogLine (ChannelLogPrefix() + ": removed unread large-message file <" + file.getFullPathName() + ">");
}

int CInterAppCommChannel::RemoveStaleLargeMessageFiles (const juce::File& folder, juce::Time olderThan)
{
    if (folder == juce::File())
        return 0;
    int removed = 0;
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*.tmp", juce::File::findFiles))
    {
        const auto file = entry.getFile();
        if (PipeWire::IsLargeMessageFileName (file.getFileName()) && ! file.isSymbolicLink()
            && file.getLastModificationTime() < olderThan && file.deleteFile())
            ++removed;
    }
    return removed;
}

//==============================================================================
void CInterAppCommChannel::run()
{
    CPipeFrameDecoder decoder;
    juce::HeapBlock<char> buffer (65536);
    auto lastProgress = juce::Time::currentTimeMillis();

    while (! stopRequested.load() && ! threadShouldExit())
    {
        const int got = pipe.Read (buffer.get(), 65536, 200);
        const auto now = juce::Time::currentTimeMillis();
        if (got < 0)
        {
            if (! stopRequested.load())
                BreakChannel (pipe.IsPeerGone() ? "the other end closed the pipe" : "the pipe closed");
            break;
        }

        if (got > 0)
        {
            if (! decoder.HasPartialFrame())
                frameStartMs = now;
            decoder.Push (buffer.get(), (size_t) got);
            lastProgress = now;

            juce::String why;
            if (! HandleDecodedFrames (decoder, why))
            {
                BreakChannel (why);
                break;
            }
        }
        else if (decoder.HasPartialFrame() && now - lastProgress > frameBodyTimeoutMs)
        {
            BreakChannel ("a frame stopped half-way");
            break;
        }

        juce::StringArray dropped;
        assembler.DropOverdue (now, dropped);
        for (auto& line : dropped)
            LogLine (ChannelLogPrefix() + "::run: " + line);
    }

    const juce::ScopedLock sl (lock);
    threadRunning = false;
}

bool CInterAppCommChannel::HandleDecodedFrames (CPipeFrameDecoder& decoder, juce::String& whyBroken)
{
    juce::MemoryBlock body;
    for (;;)
    {
        const auto result = decoder.Next (body, whyBroken);
        if (result == CPipeFrameDecoder::Result::needMore)
            return true;
        if (result == CPipeFrameDecoder::Result::broken)
            return false;

        const auto now = juce::Time::currentTimeMillis();
        LogLine (ChannelLogPrefix() + "::run: read " + juce::String ((int) body.getSize()) + " of "
                 + juce::String ((int) body.getSize()) + " bytes; isOpen=" + (pipe.IsOpen() ? "1" : "0") + ", "
                 + juce::String (now - frameStartMs) + " ms elapsed");
        frameStartMs = now;
        HandleFrame (body);
    }
}

void CInterAppCommChannel::HandleFrame (const juce::MemoryBlock& body)
{
    juce::String why;
    auto tree = PipeWire::ReadTree (body.getData(), body.getSize(), why);
    if (! tree.isValid())
    {
        LogLine (ChannelLogPrefix() + "::run: dropped an unreadable message: " + why);
        return;
    }

    if (tree.hasProperty ("messageSegmentAck"))
    {
        juce::Uuid id (tree.getProperty ("PartialMessageSegmentID").toString());
        if (! id.isNull())
        {
            {
                const juce::ScopedLock sl (lock);
                segmentsAwaitingAck.removeFirstMatchingValue (id);
            }
            LogLine ("Read: received ack for " + id.toString());
        }
        return;
    }

    if (tree.hasProperty ("largeMessageFileName"))
    {
        ReadLargeMessageFile (tree.getProperty ("largeMessageFileName").toString());
        return;
    }

    if (tree.hasProperty ("PartialMessageID"))
    {
        if (tree.hasProperty ("PartialMessageSegmentID"))
            SendPartialMessageAck (tree.getProperty ("PartialMessageSegmentID").toString());

        juce::ValueTree message;
        juce::String line;
        auto result = assembler.Offer (tree, juce::Time::currentTimeMillis(), message, line);
        if (line.isNotEmpty())
            LogLine (ChannelLogPrefix() + "::run: " + line);
        if (result == CSegmentAssembler::Result::completed)
            Deliver (message);
        return;
    }

    Deliver (tree);
}

void CInterAppCommChannel::Deliver (const juce::ValueTree& message)
{
    auto why = PipeWire::CheckApplicationMessage (message);
    if (why.isNotEmpty())
    {
        LogLine (ChannelLogPrefix() + "::run: dropped a message: " + why);
        return;
    }
    MessageReceived (message);
}

void CInterAppCommChannel::ReadLargeMessageFile (const juce::String& path)
{
    // Only a file this channel could have written: a bare "<32 hex>.tmp" in
    // the private pipe folder. Anything else is neither read nor deleted.
    const juce::File file (juce::File::isAbsolutePath (path) ? path : juce::String());
    if (privateFolder == juce::File() || file.getParentDirectory() != privateFolder
        || ! PipeWire::IsLargeMessageFileName (file.getFileName()))
    {
        LogLine (ChannelLogPrefix() + "::run: refused large-message file <" + path + ">");
        return;
    }
    if (! file.existsAsFile() || file.isSymbolicLink())
    {
        LogLine (ChannelLogPrefix() + "::run: large-message file <" + path + "> is missing");
        return;
    }

    juce::ValueTree message;
    juce::String why = "file too large";
    if (file.getSize() <= largestMessageFile)
    {
        juce::FileInputStream in (file);
        if (in.openedOk())
            message = ValueTreeReader::Read (in, &why);
    }
    file.deleteFile();

    if (! message.isValid())
    {
        LogLine (ChannelLogPrefix() + "::run: dropped large-message file: " + why);
        return;
    }
    Deliver (message);
}

//==============================================================================
bool CInterAppCommChannel::WriteFrame (const juce::MemoryBlock& body, const juce::String& logPrefix, juce::String logSuffix)
{
    auto frame = PipeWire::MakeFrame (body);
    int written = 0;
    {
        const juce::ScopedLock sl (writeLock);
        written = pipe.Write (frame.getData(), (int) frame.getSize(), writeTimeoutMs);
    }
    LogLine (logPrefix + juce::String (juce::jmax (0, written)) + " of " + juce::String ((int) frame.getSize())
             + " bytes; isOpen=" + (pipe.IsOpen() ? "1" : "0") + logSuffix);
    return written == (int) frame.getSize();
}

bool CInterAppCommChannel::SendMessage (const juce::ValueTree& message)
{
    if (! IsRunning() || stopRequested.load())
    {
        LogLine (ChannelLogPrefix() + "::SendMessage: returning, threadRunning is false");
        return false;
    }

    auto bytes = PipeWire::Serialise (message);
    const int size = (int) bytes.getSize();
    if (size <= PipeWire::largestWholeMessage)
        return WriteFrame (bytes, ChannelLogPrefix() + "::SendMessage: wrote ", {});
    if (size <= PipeWire::largestSegmentedMessage)
        return SendSegments (bytes);
    return SendThroughFile (message);
}

bool CInterAppCommChannel::SendSegments (const juce::MemoryBlock& bytes)
{
    const int size = (int) bytes.getSize();
    const int count = (size + PipeWire::segmentBytes - 1) / PipeWire::segmentBytes;
    const int id = ++messageCounter;

    for (int number = 1; number <= count; ++number)
    {
        const int offset = (number - 1) * PipeWire::segmentBytes;
        const int length = juce::jmin (PipeWire::segmentBytes, size - offset);
        const juce::Uuid segmentId;
        const auto idText = segmentId.toString();

        juce::ValueTree segment ("PartialMessage");
        segment.setProperty ("PartialMessageID", id, nullptr);
        segment.setProperty ("PartialMessageCurrentSegmentNum", number, nullptr);
        segment.setProperty ("PartialMessageTotalSegments", count, nullptr);
        segment.setProperty ("PartialMessageTotalLength", size, nullptr);
        segment.setProperty ("PartialMessageSegmentID", idText, nullptr);
        segment.setProperty ("PartialMessageData",
                             juce::MemoryBlock (static_cast<const char*> (bytes.getData()) + offset, (size_t) length), nullptr);

        {
            const juce::ScopedLock sl (lock);
            segmentsAwaitingAck.add (segmentId);
        }
        const bool wrote = WriteFrame (PipeWire::Serialise (segment), ChannelLogPrefix() + "::SendMessage: wrote ",
                                       ", part " + juce::String (number) + " of " + juce::String (count) + ", "
                                           + juce::String (size) + " bytes total buffer size, segment ID " + idText);
        if (! wrote)
            return false;
        if (number == count)
            break;

        // The next segment goes once this one is acknowledged.
        bool acknowledged = false;
        for (int waited = 0; waited <= ackWaitMs && ! stopRequested.load(); waited += 5)
        {
            if (! IsSegmentAwaitingAck (segmentId))
            {
                acknowledged = true;
                break;
            }
            juce::Thread::sleep (5);
        }
        if (! acknowledged)
        {
            LogLine (ChannelLogPrefix() + "::SendMessage: no acknowledgement for segment " + juce::String (number)
                     + " of " + juce::String (count) + ", message not sent");
            const juce::ScopedLock sl (lock);
            segmentsAwaitingAck.removeFirstMatchingValue (segmentId);
            return false;
        }
    }
    return true;
}

bool CInterAppCommChannel::SendThroughFile (const juce::ValueTree& message)
{
    if (privateFolder == juce::File())
        return false;
    auto file = privateFolder.getChildFile (juce::Uuid().toString() + ".tmp");
    {
        // Kept until the channel closes, for when the peer never takes it;
        // those the peer has taken (and deleted) are forgotten here.
        const juce::ScopedLock sl (lock);
        sentFiles.removeIf ([] (const juce::File& sent) { return ! sent.exists(); });
        sentFiles.add (file);
    }
    {
        juce::FileOutputStream out (file, 16384);
        if (! out.openedOk())
            return false;
        message.writeToStream (out);
        out.flush();
        if (out.getStatus().failed())
        {
            file.deleteFile();
            return false;
        }
    }

    juce::ValueTree notice ("tempFileMessage");
    notice.setProperty ("largeMessageFileName", file.getFullPathName(), nullptr);
    if (! WriteFrame (PipeWire::Serialise (notice), ChannelLogPrefix() + "::SendMessage, temp file: wrote ", {}))
    {
        file.deleteFile();
        return false;
    }
    return true;
}

void CInterAppCommChannel::SendPartialMessageAck (const juce::String& segmentId)
{
    juce::ValueTree ack ("segAck");
    ack.setProperty ("messageSegmentAck", 1, nullptr);
    ack.setProperty ("PartialMessageSegmentID", segmentId, nullptr);
    SendMessage (ack);
    LogLine (ChannelLogPrefix() + "::SendPartialMessageAck: id = " + segmentId);
}

void CInterAppCommChannel::actionListenerCallback (const juce::String& message)
{
    if (message.startsWith ("sendAck:"))
        SendPartialMessageAck (message.fromFirstOccurrenceOf ("sendAck:", false, false));
}

bool CInterAppCommChannel::IsSegmentAwaitingAck (const juce::Uuid& segmentId)
{
    const juce::ScopedLock sl (lock);
    return segmentsAwaitingAck.contains (segmentId);
}
