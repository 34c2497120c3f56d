/*
 * Keeps the user's own tags, categories and favorites in two files of the settings folder, apart
 * from the catalog data the service refreshes. Entries are keyed by package name, not product id,
 * and are applied to the first product of that package. The load methods read a file, the apply
 * methods lay it over the products, and the save methods combine the products with what the file
 * already holds before replacing it. Each takes the catalog lock, which may already be held by the
 * caller.
 */
#include "web/catalog/Catalog.h"
#include "platform/PlatformFolders.h"
#include "platform/SafeFileReplace.h"
#include "platform/XmlInputCheck.h"
#include "services/TimeStampLogger.h"

#include <cstring>
#include <map>

namespace
{
    // The text of a settings file up to its closing zero byte.
    bool LoadZeroEndedText (const juce::File& file, juce::String& text)
    {
        if (! file.existsAsFile())
            return false;
        juce::MemoryBlock bytes;
        if (! file.loadFileAsData (bytes))
            return false;
        const auto* start = static_cast<const char*> (bytes.getData());
        // Bounded by the file's size, so a file without a closing zero byte is read to its end.
        const auto length = strnlen (start, bytes.getSize());
        if (juce::CharPointer_UTF8::isValidString (start, (int) length))
        {
            text = juce::String::fromUTF8 (start, (int) length);
            return true;
        }
        // Bytes that are no UTF-8 would be read across the line ends that
        // follow them: each stands for a replacement character instead.
        LogLine ("ERROR: " + file.getFullPathName() + " is not UTF-8 text; its stray bytes are replaced");
        juce::String decoded;
        // U+FFFD takes three bytes in UTF-8, so this is the most the decoded text can need.
        decoded.preallocateBytes (length * 3);
        for (size_t i = 0; i < length; ++i)
        {
            const auto byte = (uint8_t) start[i];
            // Plain ASCII, line ends included, is kept, so the lines stay apart. In this branch
            // every byte from 0x80 up is replaced singly, so even a well-formed two-byte character
            // becomes two replacements.
            decoded += byte < 0x80 ? (juce::juce_wchar) byte : (juce::juce_wchar) 0xfffd;
        }
        text = decoded;
        return true;
    }

    // Lines ended by CR LF, LF or CR.
    juce::StringArray SplitLines (const juce::String& text)
    {
        juce::StringArray lines;
        auto p = text.getCharPointer();
        juce::String line;
        auto lineStart = p;
        for (;;)
        {
            const auto c = *p;
            if (c == 0 || c == '\r' || c == '\n')
            {
                // "a\r\n\r\nb" gives "a", "" and "b": blank lines between others are kept.
                lines.add (juce::String (lineStart, p));
                if (c == 0)
                    return lines;
                ++p;
                // Takes CR LF as one line end; otherwise each pair would add an empty line.
                if (c == '\r' && *p == '\n')
                    ++p;
                lineStart = p;
                // A line end at the very end of the text adds no empty last line: "a\n" gives just
                // "a".
                if (*p == 0)
                    return lines;
                continue;
            }
            ++p;
        }
    }

    // The first product of each package name, in catalog order.
    std::map<juce::String, int> FirstOfEachPackage (const juce::Array<CatalogProduct>& products)
    {
        std::map<juce::String, int> first;
        // emplace does not overwrite, so the lowest index wins. Products without a package name
        // share the empty key. The indices hold only until `products` is changed, so the map is
        // built anew for each use.
        for (int i = 0; i < products.size(); ++i)
            first.emplace (products.getReference (i).modulePackageName, i);
        return first;
    }

    // The text and its zero byte, written beside the file and moved over it.
    bool WriteZeroEndedText (const juce::File& file, const juce::String& text)
    {
        PlatformFolders::CreateProgramDataFolder (file.getParentDirectory());
        juce::String whyNot;
        const bool written = SafeFileReplace::Write (file, false, [&text] (juce::OutputStream& out)
        {
            // The zero byte is where LoadZeroEndedText stops reading. A failure of either write
            // makes the callback return false.
            return out.write (text.toRawUTF8(), text.getNumBytesAsUTF8()) && out.writeByte (0);
        }, &whyNot);
        if (! written)
            LogLine ("ERROR: " + file.getFileName() + " not written: " + whyNot);
        return written;
    }
}

// Text between the elements (a hand-edited file may hold some) has no place
// in a tree: it is left out.
static void DropCustomTagsText (juce::XmlElement& xml)
{
    xml.deleteAllTextElements();
    for (auto* child : xml.getChildIterator())
        DropCustomTagsText (*child);
}

// Gives an invalid tree when the file is missing or cannot be parsed. Iterating over such a tree
// visits nothing, so callers loop without checking.
juce::ValueTree Catalog::LoadCustomTags()
{
    const juce::ScopedLock sl (lock);
    const auto file = PlatformFolders::ChildOf (GetSettingsFolder(), "customtags.xml");
    juce::String text;
    if (! LoadZeroEndedText (file, text))
        return {};
    juce::String whyNot;
    auto xml = XmlInputCheck::Parse (text, &whyNot);
    if (xml == nullptr)
    {
        // An empty file counts as having no tags and is not logged.
        if (text.isNotEmpty())
            LogLine ("Custom tags file " + file.getFullPathName() + " not read: " + whyNot);
        return {};
    }
    DropCustomTagsText (*xml);
    return juce::ValueTree::fromXml (*xml);
}

void Catalog::ApplyCustomTags()
{
    const juce::ScopedLock sl (lock);
    const auto tags = LoadCustomTags();
    const auto first = FirstOfEachPackage (products);
    for (const auto& entry : tags)
    {
        const auto found = first.find (entry["package"].toString());
        if (found == first.end())
            continue;
        auto& product = products.getReference (found->second);
        // Both values are taken from the entry, so a property it lacks clears the product's value.
        // Products without an entry keep theirs.
        product.metaTags = entry["tag"].toString();
        product.customCategory = entry["customCategory"].toString();
    }
}

bool Catalog::SaveCustomTags()
{
    const juce::ScopedLock sl (lock);
    struct Entry { juce::String package, category, tags; };
    juce::Array<Entry> entries;
    std::set<juce::String> packages;
    for (auto& product : products)
        if (product.customCategory.isNotEmpty() || product.metaTags.isNotEmpty())
        {
            entries.add ({ product.modulePackageName, product.customCategory, product.metaTags });
            packages.insert (product.modulePackageName);
        }
    // Entries for packages the catalog does not tag now are kept.
    for (const auto& child : LoadCustomTags())
    {
        // The products were added first and win over the file: if both have package A and only the
        // file has B, A comes from the catalog and B is carried over. The set also drops repeats
        // within the file.
        const auto package = child["package"].toString();
        if (packages.insert (package).second)
            entries.add ({ package, child["customCategory"].toString(), child["tag"].toString() });
    }

    const auto file = PlatformFolders::ChildOf (GetSettingsFolder(), "customtags.xml");
    // Nothing to keep means no file, which loads as no tags; deleteFile also succeeds when there
    // was none.
    if (entries.isEmpty())
        return file.deleteFile();

    juce::ValueTree root ("customs");
    for (int i = 0; i < entries.size(); ++i)
    {
        // The number only tells the entries apart and is not read back. The leading letter is
        // needed because an XML name cannot begin with a digit. The property names must match
        // those ApplyCustomTags reads.
        juce::ValueTree child ("t" + juce::String (i));
        child.setProperty ("package", entries.getReference (i).package, nullptr);
        child.setProperty ("customCategory", entries.getReference (i).category, nullptr);
        child.setProperty ("tag", entries.getReference (i).tags, nullptr);
        root.appendChild (child, nullptr);
    }
    return WriteZeroEndedText (file, root.toXmlString());
}

juce::StringArray Catalog::LoadFavorites()
{
    const juce::ScopedLock sl (lock);
    juce::String text;
    // An empty text has to stop here: SplitLines would return one empty line, and ApplyFavorites
    // would match it to the first product without a package name.
    if (! LoadZeroEndedText (PlatformFolders::ChildOf (GetSettingsFolder(), "favorites.txt"), text) || text.isEmpty())
        return {};
    return SplitLines (text);
}

void Catalog::ApplyFavorites()
{
    const juce::ScopedLock sl (lock);
    const auto first = FirstOfEachPackage (products);
    for (auto& line : LoadFavorites())
    {
        const auto found = first.find (line.trim());
        // Only sets the mark; a product missing from the file keeps the one it has.
        if (found != first.end())
            products.getReference (found->second).bIsFavorite = true;
    }
}

bool Catalog::SaveFavorites()
{
    const juce::ScopedLock sl (lock);
    // Starts from the file's list so that favorites whose package is not in the catalog now are
    // not lost.
    auto list = LoadFavorites();
    for (auto& product : products)
    {
        if (product.bIsFavorite)
        {
            if (! list.contains (product.modulePackageName))
                list.add (product.modulePackageName);
        }
        else
        {
            list.removeString (product.modulePackageName);
        }
    }
    // SplitLines reads the CR LF pair back as one line end. An empty list leaves just the zero
    // byte, which loads as no favorites.
    return WriteZeroEndedText (PlatformFolders::ChildOf (GetSettingsFolder(), "favorites.txt"),
                               list.joinIntoString ("\r\n"));
}
