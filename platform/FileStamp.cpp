#include "platform/FileStamp.h"

#include <sys/stat.h>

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
    juce::FileInputStream in (file);
    if (! in.openedOk())
        return {};
    return juce::SHA256 (in).getRawData();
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
    if (file == juce::File() || onDisk != file)
        return false;
    const auto facts = ReadFacts (onDisk);
    if (facts.isFile != existed)
        return false;
    if (! existed)
        return true;
    if (facts.size != size || facts.modifiedNs != modifiedNs || hash.isEmpty())
        return false;
    return HashOf (onDisk) == hash;
}
