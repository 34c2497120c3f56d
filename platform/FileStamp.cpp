/*
 * Records a file's state, compares it with the disk later, and reads and digests regular files.
 * Take and Matches both get the cheap size and time from ReadFacts, then the bytes' hash from
 * HashOf. HashOf and DigestOf share ReadRegular, so a file that cannot be read whole gives an
 * empty result in both.
 */
#include "platform/FileStamp.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
struct TFileFacts
{
    bool isFile = false;
    juce::int64 size = 0, modifiedNs = 0;
};

TFileFacts ReadFacts (const juce::File& file)
{
    TFileFacts facts;
    struct stat info {};
    if (::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode))
    {
        facts.isFile = true;
        facts.size = (juce::int64) info.st_size;
        facts.modifiedNs = (juce::int64) info.st_mtim.tv_sec * 1000000000LL + (juce::int64) info.st_mtim.tv_nsec;
    }
    return facts;
}

// Empty when the file cannot be read: such a file never matches a stamp.
juce::MemoryBlock HashOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    if (! FileContent::ReadRegular (file, bytes))
        return {};
    return juce::SHA256 (bytes.getData(), bytes.getSize()).getRawData();
}
}

TFileStamp TFileStamp::Take (const juce::File& file)
{
    TFileStamp stamp;
    stamp.file = file;
    const auto facts = ReadFacts (file);
    stamp.existed = facts.isFile;
    if (! facts.isFile)
        return stamp;
    stamp.size = facts.size;
    stamp.modifiedNs = facts.modifiedNs;
    // Hashed after the facts: a write in between that moves the file's time leaves the old time in
    // the stamp, so Matches answers false instead of hiding that write.
    stamp.hash = HashOf (file);
    return stamp;
}

TFileStamp TFileStamp::Absent (const juce::File& file)
{
    TFileStamp stamp;
    stamp.file = file;
    return stamp;
}

bool TFileStamp::Matches (const juce::File& onDisk) const
{
    // A default stamp has existed false, so without the first test it would match an empty
    // juce::File.
    if (file == juce::File() || onDisk != file)
        return false;
    const auto facts = ReadFacts (onDisk);
    if (facts.isFile != existed)
        return false;
    if (! existed)
        return true;
    // Two failed reads both give an empty hash, and the comparison below would call them equal.
    if (facts.size != size || facts.modifiedNs != modifiedNs || hash.isEmpty())
        return false;
    return HashOf (onDisk) == hash;
}

namespace FileContent
{
juce::String Digest (const void* data, size_t size)
{
    return juce::String ((juce::int64) size) + " " + juce::SHA256 (data, size).toHexString();
}

juce::String DigestOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    return ReadRegular (file, bytes) ? Digest (bytes.getData(), bytes.getSize()) : juce::String();
}

bool ReadRegular (const juce::File& file, juce::MemoryBlock& bytes)
{
    bytes.reset();
    // Not blocking: a pipe opened for reading would wait for a writer.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat info {};
    bool read = ::fstat (fd, &info) == 0 && S_ISREG (info.st_mode);
    {
        // The stream may grow the block beyond what was written and trims it to the exact size
        // when destroyed, so the inner scope must end before the block is reset or handed back.
        juce::MemoryOutputStream out (bytes, false);
        char buffer[65536];
        while (read)
        {
            const auto got = ::read (fd, buffer, sizeof (buffer));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
            {
                read = got == 0;
                break;
            }
            out.write (buffer, (size_t) got);
        }
    }
    ::close (fd);
    if (! read)
        bytes.reset();
    return read;
}
}
