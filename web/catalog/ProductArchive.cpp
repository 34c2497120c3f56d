#include "web/catalog/ProductArchive.h"
#include "platform/Utf8Text.h"
#include "platform/ZipEntryCheck.h"
#include <cstring>

namespace
{
    // Longer entry names are refused: no product needs them.
    constexpr int longestEntryName = 1024;
}

bool ProductArchive::IsSafeComponent (const juce::String& name)
{
    if (name.isEmpty() || name == "." || name == ".." || name.containsAnyOf ("/\\") || name.containsChar (0))
        return false;
    return juce::File::createLegalFileName (name) == name;
}

juce::String ProductArchive::RefusalOf (const juce::ZipFile::ZipEntry& entry, juce::int64 maxBytes)
{
    const auto& name = entry.filename;
    // Checked on the raw bytes before anything else looks at the name: the
    // framework's text operations overrun on broken UTF-8.
    const auto* raw = name.toRawUTF8();
    const auto rawLength = std::strlen (raw);
    if (rawLength == 0)
        return "an entry has no name";
    if (rawLength > (size_t) longestEntryName * 4 || ! Utf8Text::IsValid (raw, rawLength))
        return "an entry name is not valid text";
    if (name.length() > longestEntryName)
        return "the entry name is longer than " + juce::String (longestEntryName) + " characters";
    if (entry.isSymbolicLink)
        return "the entry " + name + " is a link";
    if (name.startsWithChar ('/') || name.containsChar ('\\') || name.containsChar (0) || name.containsChar (':'))
        return "the entry " + name + " names a place outside its folder";
    auto parts = juce::StringArray::fromTokens (name, "/", "");
    if (name.endsWithChar ('/'))
        parts.remove (parts.size() - 1);
    for (auto& part : parts)
        if (part.isEmpty() || part == "." || part == "..")
            return "the entry " + name + " names a place outside its folder";
    if ((juce::int64) entry.uncompressedSize > maxBytes || (juce::int64) entry.uncompressedSize < 0)
        return "the entry " + name + " would unpack to " + juce::String ((juce::int64) entry.uncompressedSize) + " bytes";
    return {};
}

juce::String ProductArchive::CheckArchive (juce::ZipFile& zip, juce::InputStream& archive, juce::int64 maxBytes)
{
    // A name cut at a NUL byte would pass every check below as the shorter
    // name and be installed under it.
    if (! ZipEntryCheck::NamesAreWhole (archive, zip))
        return "an entry name is not valid text";
    juce::int64 total = 0;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* entry = zip.getEntry (i);
        if (entry == nullptr)
            return "an entry cannot be read";
        const auto why = RefusalOf (*entry, maxBytes);
        if (why.isNotEmpty())
            return why;
        total += (juce::int64) entry->uncompressedSize;
        if (total > maxBytes)
            return "the archive would unpack to more than " + juce::String (maxBytes) + " bytes";
    }
    return {};
}

juce::String ProductArchive::UnpackAll (juce::ZipFile& zip, juce::InputStream& archive, const juce::File& folder,
                                        juce::int64 maxBytes)
{
    const auto why = CheckArchive (zip, archive, maxBytes);
    if (why.isNotEmpty())
        return why;
    // The declared sizes passed; what each entry really expands to is counted
    // while it is written, against its own size and what is left of the limit.
    juce::int64 written = 0;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto& name = zip.getEntry (i)->filename;
        const auto placed = folder.getChildFile (name);
        if (! placed.isAChildOf (folder))
            return "the entry " + name + " did not stay inside its folder";
        if (name.endsWithChar ('/'))
        {
            if (! placed.createDirectory())
                return "the folder of the entry " + name + " could not be made";
            continue;
        }
        const auto failed = ZipEntryCheck::UnpackEntry (zip, i, placed, maxBytes - written);
        if (failed.isNotEmpty())
            return "the entry " + name + " was not unpacked: " + failed;
        if (placed.isSymbolicLink())
            return "the entry " + name + " did not stay inside its folder";
        written += placed.getSize();
    }
    return {};
}
