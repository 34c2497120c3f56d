/*
 * Frames serialised trees, cuts a byte stream back into frame bodies and joins messages that came
 * in segments. Pushed bytes gather in CPipeFrameDecoder until Next can cut out a whole body, which
 * ReadTree turns into a tree. CSegmentAssembler::Offer takes segment trees, keeps unfinished
 * messages between calls and hands out the joined tree with the last missing segment. The clock is
 * passed in, so nothing expires unless DropOverdue is called. Neither class locks, so calls on one
 * object must not overlap.
 */
#include "debugger/PipeWire.h"

#include "platform/ValueTreeReader.h"

juce::MemoryBlock PipeWire::Serialise (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

// The length counts the body without its own four bytes: a 5-byte body becomes 05 00 00 00 and the
// body, 9 bytes in all. The caller keeps the body within maximumFrameBytes, since a decoder gives
// up the stream on a longer one.
juce::MemoryBlock PipeWire::MakeFrame (const juce::MemoryBlock& body)
{
    juce::MemoryOutputStream out (body.getSize() + 4);
    out.writeInt ((int) body.getSize()); // little-endian
    out.write (body.getData(), body.getSize());
    return out.getMemoryBlock();
}

bool PipeWire::IsLargeMessageFileName (const juce::String& fileName)
{
    // 32 digits and the 4 characters of the suffix make 36. Only lower-case hex may precede the
    // suffix, so the name cannot hold a path separator.
    return fileName.length() == 36 && fileName.endsWith (".tmp")
           && fileName.substring (0, 32).containsOnly ("0123456789abcdef");
}

juce::ValueTree PipeWire::ReadTree (const void* data, size_t size, juce::String& whyNot)
{
    whyNot.clear();
    auto tree = ValueTreeReader::Read (data, size, &whyNot);
    // Offer tells failure by a non-empty reason, so an invalid tree must never come back without
    // one.
    if (! tree.isValid() && whyNot.isEmpty())
        whyNot = "no tree";
    return tree;
}

juce::String PipeWire::CheckApplicationMessage (const juce::ValueTree& tree)
{
    if (! tree.isValid())
        return "not a readable tree";
    if (! tree.hasProperty ("commandName"))
        return "no commandName in <" + tree.getType().toString() + ">";
    // Only a var holding a 32-bit int passes; a number written as text does not.
    if (! tree.getProperty ("commandName").isInt())
        return "commandName of <" + tree.getType().toString() + "> is not a number";
    return {};
}

//==============================================================================
void CPipeFrameDecoder::Push (const void* data, size_t size)
{
    // Once the stream is broken, further bytes are discarded so that the buffer does not grow
    // again.
    if (! broken && size > 0)
        buffered.append (data, size);
}

CPipeFrameDecoder::Result CPipeFrameDecoder::Next (juce::MemoryBlock& body, juce::String& whyBroken)
{
    for (;;)
    {
        if (broken)
            return Result::broken;
        if (buffered.getSize() < 4)
            return Result::needMore;

        // A length with its top bit set turns negative here, FF FF FF FF being -1, and fails the
        // range test below.
        const auto length = (int) juce::ByteOrder::littleEndianInt (buffered.getData());
        // Tested before waiting for the body, so an oversized length is refused with only its four
        // bytes in hand. Frames carry no marker to find the next start by, hence no recovery.
        if (length < 0 || length > PipeWire::maximumFrameBytes)
        {
            broken = true;
            whyBroken = "frame length " + juce::String (length) + " is out of range";
            buffered.reset();
            return Result::broken;
        }
        if (buffered.getSize() < (size_t) length + 4)
            return Result::needMore;

        // The body is copied out before its bytes are removed from the buffer; bytes of following
        // frames stay for the next call.
        body = juce::MemoryBlock (static_cast<const char*> (buffered.getData()) + 4, (size_t) length);
        buffered.removeSection (0, (size_t) length + 4);
        // An empty frame carries nothing; the next one may.
        if (length > 0)
            return Result::frame;
    }
}

//==============================================================================
void CSegmentAssembler::Remove (const TPending* message)
{
    pending.erase (std::remove_if (pending.begin(), pending.end(),
                                   [message] (const auto& p) { return p.get() == message; }),
                   pending.end());
}

CSegmentAssembler::Result CSegmentAssembler::Offer (const juce::ValueTree& segment, juce::int64 nowMs,
                                                    juce::ValueTree& message, juce::String& logLine)
{
    auto intOf = [&segment] (const char* key, int& value)
    {
        const auto& v = segment.getProperty (key);
        if (! v.isInt())
            return false;
        value = (int) v;
        return true;
    };

    int id = 0, number = 0, count = 0, length = 0;
    if (! intOf ("PartialMessageID", id) || ! intOf ("PartialMessageCurrentSegmentNum", number)
        || ! intOf ("PartialMessageTotalSegments", count) || ! intOf ("PartialMessageTotalLength", length))
    {
        logLine = "segment dropped: numbers missing";
        return Result::dropped;
    }

    const int expectedCount = (length + PipeWire::segmentBytes - 1) / PipeWire::segmentBytes;
    if (length <= 0 || length > PipeWire::maximumFrameBytes || count != expectedCount || number < 1 || number > count)
    {
        logLine = "segment dropped: segment " + juce::String (number) + " of " + juce::String (count) + ", "
                  + juce::String (length) + " bytes do not fit";
        return Result::dropped;
    }

    auto* data = segment.getProperty ("PartialMessageData").getBinaryData();
    if (data == nullptr)
    {
        logLine = "segment dropped: no data in segment " + juce::String (number) + " of message " + juce::String (id);
        return Result::dropped;
    }
    // All segments but the last are full. A message of 4500 bytes has 3 segments: 2000, 2000 and
    // 4500 - 4000 = 500.
    const int expectedSize = number < count ? PipeWire::segmentBytes : length - PipeWire::segmentBytes * (count - 1);

    TPending* entry = nullptr;
    for (auto& p : pending)
        if (p->messageId == id)
        {
            entry = p.get();
            break;
        }

    // Failures above discard just the segment; from here on they take the pending message with the
    // same id along. `entry` is captured by reference, so the lambda sees the value it has at the
    // time of the call, and null means there is nothing to remove.
    auto dropWhole = [this, &entry, &logLine, id] (const juce::String& why)
    {
        logLine = "message " + juce::String (id) + " dropped: " + why;
        if (entry != nullptr)
            Remove (entry);
        return Result::dropped;
    };

    // Checked before an entry is made, so a first segment of the wrong size leaves nothing
    // pending.
    if ((int) data->getSize() != expectedSize)
        return dropWhole ("segment " + juce::String (number) + " holds " + juce::String ((int) data->getSize())
                          + " bytes, not " + juce::String (expectedSize));

    if (entry == nullptr)
    {
        // New entries go to the back, so the front is the message that was begun first, even if it
        // received a segment recently.
        if ((int) pending.size() >= PipeWire::maximumPendingMessages)
        {
            logLine = "message " + juce::String (pending.front()->messageId) + " dropped: more than "
                      + juce::String (PipeWire::maximumPendingMessages) + " unfinished messages";
            pending.erase (pending.begin());
        }
        auto fresh = std::make_unique<TPending>();
        fresh->messageId = id;
        fresh->totalSegments = count;
        fresh->totalLength = length;
        fresh->segments.resize ((size_t) count);
        // The pointer stays good after the move, because only ownership passes to the vector and
        // the object keeps its address.
        entry = fresh.get();
        pending.push_back (std::move (fresh));
    }
    else if (entry->totalSegments != count || entry->totalLength != length)
        return dropWhole ("segments disagree on the message's size");

    // `number` was checked to be 1 to count, and the entry has exactly that many slots, so the
    // index fits.
    auto& slot = entry->segments[(size_t) number - 1];
    if (slot != nullptr)
        return dropWhole ("segment " + juce::String (number) + " came twice");

    slot = std::make_unique<juce::MemoryBlock> (*data);
    entry->lastSegmentMs = nowMs;
    // Repeated segments never get this far, so reaching the total means that every slot is filled.
    if (++entry->received < entry->totalSegments)
        return Result::stored;

    // Joined in slot order, which lets segments arrive in any order.
    juce::MemoryOutputStream whole ((size_t) entry->totalLength);
    for (auto& part : entry->segments)
        whole.write (part->getData(), part->getSize());
    // The bytes are already in `whole`; removing the entry now clears it whether or not the tree
    // proves readable.
    Remove (entry);
    entry = nullptr;

    juce::String why;
    message = PipeWire::ReadTree (whole.getData(), whole.getDataSize(), why);
    if (why.isEmpty())
        why = PipeWire::CheckApplicationMessage (message);
    if (why.isNotEmpty())
    {
        // A tree may have been read and then refused, so it is cleared to keep it from the caller.
        message = {};
        logLine = "message " + juce::String (id) + " dropped: " + why;
        return Result::dropped;
    }
    return Result::completed;
}

void CSegmentAssembler::DropOverdue (juce::int64 nowMs, juce::StringArray& logLines)
{
    // Runs backwards so that erasing an entry does not shift those still to be visited. Each
    // stored segment restarts the wait, and a gap of exactly the timeout is still allowed.
    for (size_t i = pending.size(); i-- > 0;)
        if (nowMs - pending[i]->lastSegmentMs > PipeWire::partialMessageTimeoutMs)
        {
            logLines.add ("message " + juce::String (pending[i]->messageId) + " dropped: " + juce::String (pending[i]->received)
                          + " of " + juce::String (pending[i]->totalSegments) + " segments came in time");
            pending.erase (pending.begin() + (std::ptrdiff_t) i);
        }
}
