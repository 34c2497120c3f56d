/*
 * Compares the names a zip reader holds with the raw bytes of the archive's central directory, and
 * unpacks single entries under a size limit. The name check finds the directory itself, then walks
 * its records in step with the reader's entries, so both must list them in the same order.
 * Unpacking streams one entry through a bounded copy and deletes the target when a step of the
 * writing fails. Reasons are returned as text worded to follow the entry's name, and an empty one
 * means success.
 */
#include "platform/ZipEntryCheck.h"
#include "platform/Utf8Text.h"
#include <cstring>
#include <string>

bool ZipEntryCheck::HasValidName (const juce::ZipFile::ZipEntry& entry)
{
    const auto* raw = entry.filename.toRawUTF8();
    return Utf8Text::IsValid (raw, std::strlen (raw));
}

namespace
{
    constexpr juce::uint32 directoryEndSignature = 0x06054b50;
    constexpr juce::uint32 directoryEntrySignature = 0x02014b50;
    constexpr int directoryEndBytes = 22;
    constexpr int directoryEntryBytes = 46;
    // How far before the archive's end its directory's end record is looked
    // for, as far as the framework looks.
    constexpr juce::int64 directoryEndSearch = 1 << 20;

    // Built byte by byte, so neither alignment nor the machine's byte order matters: 50 4b 05 06
    // gives 0x06054b50.
    juce::uint32 Little32 (const unsigned char* p)
    {
        return (juce::uint32) p[0] | ((juce::uint32) p[1] << 8) | ((juce::uint32) p[2] << 16) | ((juce::uint32) p[3] << 24);
    }

    int Little16 (const unsigned char* p) { return (int) p[0] | ((int) p[1] << 8); }

    // Moves the stream's position, and counts a short read as a failure.
    bool ReadAt (juce::InputStream& in, juce::int64 position, void* into, int bytes)
    {
        return in.setPosition (position) && in.read (into, bytes) == bytes;
    }

    // The position of the central directory and its number of entries, as
    // the directory's end record nearest the end of the archive gives them;
    // false when there is none.
    bool FindDirectory (juce::InputStream& in, juce::int64& offset, int& count)
    {
        const auto total = in.getTotalLength();
        if (total < directoryEndBytes)
            return false;
        // Keeps the buffer to 1 MiB and 22 bytes at most, so the casts of its size to int below
        // lose nothing.
        const auto from = juce::jmax ((juce::int64) 0, total - directoryEndSearch - directoryEndBytes);
        juce::HeapBlock<unsigned char> tail ((size_t) (total - from));
        if (! ReadAt (in, from, tail, (int) (total - from)))
            return false;
        // Starts where a whole 22-byte record still fits, so the fields read below stay inside the
        // buffer.
        for (auto at = total - from - directoryEndBytes; at >= 0; --at)
        {
            const auto* record = tail + at;
            if (Little32 (record) != directoryEndSignature)
                continue;
            count = Little16 (record + 10);
            offset = (juce::int64) Little32 (record + 16);
            // Some writers point just past the first entry's signature.
            unsigned char signature[4];
            // An offset of 104 with no entry signature there, but one at 100, becomes 100.
            if (offset >= 4 && ! (ReadAt (in, offset, signature, 4) && Little32 (signature) == directoryEntrySignature)
                && ReadAt (in, offset - 4, signature, 4) && Little32 (signature) == directoryEntrySignature)
                offset -= 4;
            return true;
        }
        return false;
    }
}

bool ZipEntryCheck::NamesAreWhole (juce::InputStream& archive, const juce::ZipFile& zip)
{
    juce::int64 offset = 0;
    int count = 0;
    // Without an end record there is nothing to compare, so only a reader without entries agrees.
    if (! FindDirectory (archive, offset, count))
        return zip.getNumEntries() == 0;

    const auto total = archive.getTotalLength();
    juce::int64 position = offset;
    int walked = 0;
    std::string name;
    for (; walked < count; ++walked)
    {
        unsigned char record[directoryEntryBytes];
        // A directory cut short ends the walk without refusing: the count at the end decides
        // whether the reader stopped at the same entry.
        if (position + directoryEntryBytes > total || ! ReadAt (archive, position, record, directoryEntryBytes))
            break;
        const auto nameBytes = Little16 (record + 28);
        if (position + directoryEntryBytes + nameBytes > total)
            break;
        name.resize ((size_t) nameBytes);
        if (nameBytes > 0 && ! ReadAt (archive, position + directoryEntryBytes, name.data(), nameBytes))
            return false;

        const auto* entry = zip.getEntry (walked);
        if (entry == nullptr)
            return false;
        const auto* read = entry->filename.toRawUTF8();
        // The length is compared first because a name may hold a zero byte: three raw bytes with a
        // zero in the middle measure 1 here, and the names differ.
        if (std::strlen (read) != name.size() || std::memcmp (read, name.data(), name.size()) != 0)
            return false;
        // The name, extra field and comment follow the fixed part: lengths of 8, 4 and 0 move on
        // by 58 bytes.
        position += directoryEntryBytes + nameBytes + Little16 (record + 30) + Little16 (record + 32);
    }
    return walked == zip.getNumEntries();
}

// An entry that ends before its limit is accepted. On failure the output may already hold part of
// the data, which the caller must discard.
bool ZipEntryCheck::CopyWithinLimit (juce::InputStream& in, juce::OutputStream& out, juce::int64 declaredBytes,
                                     juce::int64 capBytes, juce::String* whyNot)
{
    auto refuse = [whyNot] (const juce::String& reason)
    {
        if (whyNot != nullptr)
            *whyNot = reason;
        return false;
    };
    // A negative size becomes a limit of 0, which only an empty entry meets.
    const auto limit = juce::jmax ((juce::int64) 0, juce::jmin (declaredBytes, capBytes));
    juce::HeapBlock<char> buffer (65536);
    juce::int64 copied = 0;
    for (;;)
    {
        // One byte past the limit is asked for, so that an entry that holds
        // more is told from one that holds exactly its limit.
        const auto wanted = (int) juce::jmin ((juce::int64) 65536, limit - copied + 1);
        const auto got = in.read (buffer, wanted);
        if (got < 0)
            return refuse ("it cannot be read");
        if (got == 0)
            break;
        // Checked before writing, so the output never exceeds the limit: with a limit of 10, 11
        // bytes are asked for, and getting 11 refuses them all.
        if (copied + got > limit)
            return refuse (declaredBytes <= capBytes
                               ? "it holds more than the " + juce::String (declaredBytes) + " bytes it declares"
                               : "it holds more than the limit of " + juce::String (capBytes) + " bytes");
        if (! out.write (buffer, (size_t) got))
            return refuse ("it could not be written");
        copied += got;
    }
    return true;
}

juce::String ZipEntryCheck::UnpackEntry (juce::ZipFile& zip, int index, const juce::File& target, juce::int64 capBytes)
{
    const auto* entry = zip.getEntry (index);
    if (entry == nullptr)
        return "an entry cannot be read";
    std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (index));
    if (in == nullptr)
        return "it cannot be read";
    if (! target.getParentDirectory().createDirectory())
        return "its folder could not be made";
    // The framework's file stream opens an existing file at its end, so old content would stay in
    // front of the new.
    target.deleteFile();
    juce::String whyNot;
    bool written = false;
    {
        juce::FileOutputStream out (target);
        written = out.openedOk()
                  && CopyWithinLimit (*in, out, (juce::int64) entry->uncompressedSize, capBytes, &whyNot);
        if (written)
        {
            // The stream buffers its writes, so a full disk may show only here.
            out.flush();
            written = out.getStatus().wasOk();
        }
        // Failing to open or flush leaves no reason, and an empty one would read as success.
        if (! written && whyNot.isEmpty())
            whyNot = "it could not be written";
    }
    if (! written)
    {
        // Done after the block above has closed the stream, since Windows does not delete a file
        // held open.
        target.deleteFile();
        return whyNot;
    }
    return {};
}
