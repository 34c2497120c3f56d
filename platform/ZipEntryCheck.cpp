#include "platform/ZipEntryCheck.h"
#include "platform/Utf8Text.h"
#include <cstring>

bool ZipEntryCheck::HasValidName (const juce::ZipFile::ZipEntry& entry)
{
    const auto* raw = entry.filename.toRawUTF8();
    return Utf8Text::IsValid (raw, std::strlen (raw));
}

bool ZipEntryCheck::CopyWithinLimit (juce::InputStream& in, juce::OutputStream& out, juce::int64 declaredBytes,
                                     juce::int64 capBytes, juce::String* whyNot)
{
    auto refuse = [whyNot] (const juce::String& reason)
    {
        if (whyNot != nullptr)
            *whyNot = reason;
        return false;
    };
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
    target.deleteFile();
    juce::String whyNot;
    bool written = false;
    {
        juce::FileOutputStream out (target);
        written = out.openedOk()
                  && CopyWithinLimit (*in, out, (juce::int64) entry->uncompressedSize, capBytes, &whyNot);
        if (written)
        {
            out.flush();
            written = out.getStatus().wasOk();
        }
        if (! written && whyNot.isEmpty())
            whyNot = "it could not be written";
    }
    if (! written)
    {
        target.deleteFile();
        return whyNot;
    }
    return {};
}
