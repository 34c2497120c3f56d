/*
 * Builds small zip archives in memory, with names and declared sizes that can disagree with their
 * contents, opens them with the framework's reader and compares the verdict of the checks with a
 * table of cases. The three tests follow an entry from its name's bytes, through the unpacking of
 * its data, to the archive's directory as a whole. They share no state: each case makes its own
 * archive, stream and reader.
 */
#include "platform/Utf8Text.h"
#include "platform/ZipEntryCheck.h"
#include "support/TestSupport.h"
#include "support/TestZip.h"
#include <gtest/gtest.h>

// Names as a zip's directory may hold them: the bad forms a decoder that
// trusts the lead byte would read past, and the good ones next to them.
TEST (ZipEntryCheck, NamesMustBeStrictUtf8)
{
    struct TCase { const char* what; std::string bytes; bool valid; };
    // Some literals are split in two because a hex escape takes in every hex digit after it:
    // "\xac5" would be read as one escape, while "\xac" "5" is a byte and then a digit.
    const TCase cases[] =
    {
        { "plain", "Warm/Soft.ombrixpreset", true },
        { "two-byte", "Gr\xc3\xbc\xc3\x9f" "e", true },
        { "three-byte", "\xe2\x82\xac" "5", true },
        { "four-byte", "\xf0\x9f\x8e\xb9", true },
        { "highest scalar", "\xf4\x8f\xbf\xbf", true },
        { "overlong slash", "a\xc0\xaf" "b", false },
        { "overlong dot", "\xc1\xae\xc1\xae/x", false },
        { "overlong three-byte", "\xe0\x80\xaf", false },
        { "overlong four-byte", "\xf0\x80\x80\xaf", false },
        { "surrogate", "\xed\xa0\x80", false },
        { "past U+10FFFF", "\xf4\x90\x80\x80", false },
        { "lone continuation", "a\x80" "b", false },
        { "continuation at the end", "ab\xbf", false },
        { "lead 0xF5", "\xf5\x80\x80\x80", false },
        { "lead 0xF8", "\xf8\x88\x80\x80\x80", false },
        { "lead 0xFC", "\xfc\x84\x80\x80\x80\x80", false },
        { "lead 0xFE", "x\xfe", false },
        { "lead 0xFF", "\xff\xff\xff\xff", false },
        { "two-byte cut short", "ab\xc3", false },
        { "three-byte cut short", "ab\xe2\x82", false },
        { "four-byte cut short", "\xf0\x9f\x8e", false },
        { "lead then ASCII", "\xe2" "ab", false },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (Utf8Text::IsValid (c.bytes.data(), c.bytes.size()), c.valid) << c.what;

        // The same name read from an archive by the framework.
        TestZip::TEntry entry { "unused", juce::MemoryBlock ("x", 1), false, -1, c.bytes };
        const auto zip = TestZip::Make ({ entry });
        // The stream refers to the block without copying it, and the archive refers to the stream,
        // so the three must be declared in this order and live equally long.
        juce::MemoryInputStream in (zip, false);
        juce::ZipFile archive (in);
        // The next check dereferences entry 0, which is null if the reader found no entry, so this
        // one has to stop the test.
        ASSERT_EQ (archive.getNumEntries(), 1) << c.what;
        EXPECT_EQ (ZipEntryCheck::HasValidName (*archive.getEntry (0)), c.valid) << c.what;
    }
}

// An entry's bytes are counted while they are copied: never more than the
// entry declares nor the cap, and a cut-short file is removed with the reason.
TEST (ZipEntryCheck, EntriesAreUnpackedWithinTheSmallerOfTheirSizeAndTheCap)
{
    const auto folder = TestSupport::GetTestRoot().getChildFile ("zip-entry-check");
    folder.deleteRecursively();
    // 307200 bytes: above the 4096 cap and the 1000 declared below, but under the roomy cap of 1
    // << 20, so each refusal has a single cause.
    juce::MemoryBlock data (300 * 1024);
    for (size_t i = 0; i < data.getSize(); ++i)
        data[i] = (char) ('a' + i % 26);

    // An empty why means the entry must unpack. Otherwise it is a part of the expected reason, so
    // "understated by one" can leave out its computed size, 307199.
    struct TCase { const char* what; juce::int64 declared; juce::int64 cap; const char* why; };
    const TCase cases[] =
    {
        { "declared and held", (juce::int64) data.getSize(), 1 << 20, "" },
        { "at the cap exactly", (juce::int64) data.getSize(), (juce::int64) data.getSize(), "" },
        { "understated", 1000, 1 << 20, "it holds more than the 1000 bytes it declares" },
        { "understated by one", (juce::int64) data.getSize() - 1, 1 << 20, "bytes it declares" },
        { "past the cap", (juce::int64) data.getSize(), 4096, "it holds more than the limit of 4096 bytes" },
    };
    for (const auto& c : cases)
    {
        const auto zip = TestZip::Make ({ { "entry.bin", data, false, c.declared } });
        juce::MemoryInputStream in (zip, false);
        juce::ZipFile archive (in);
        const auto target = folder.getChildFile ("sub/entry.bin");
        const auto why = ZipEntryCheck::UnpackEntry (archive, 0, target, c.cap);
        if (juce::String (c.why).isEmpty())
        {
            EXPECT_TRUE (why.isEmpty()) << c.what << ": " << why;
            EXPECT_EQ (target.getSize(), (juce::int64) data.getSize()) << c.what;
        }
        else
        {
            EXPECT_TRUE (why.contains (c.why)) << c.what << ": " << why;
            EXPECT_FALSE (target.exists()) << c.what << ": the partial file is removed";
        }
        // Every case unpacks to the same path, so a file left by an accepted case would make the
        // next refusal look as if it had kept a partial file.
        target.deleteFile();
    }
}

// The framework ends a name at its first NUL byte; the names are compared
// with the archive's own directory, which the framework's writer and
// hand-made archives with a comment or no entries pass.
TEST (ZipEntryCheck, NamesCutAtANulByteAreFound)
{
    using namespace std::string_literals;
    // The raw name is a std::string, and the cases use the s suffix, so that the length counts the
    // NUL: "a\0b"s has three bytes, where a plain char pointer would end after one.
    auto named = [] (std::string raw) { return TestZip::TEntry { "", juce::MemoryBlock ("x", 1), false, -1, raw }; };
    auto withComment = [] (juce::MemoryBlock zip, const std::string& comment)
    {
        // The end record's comment length is its last two bytes.
        zip[zip.getSize() - 2] = (char) comment.size();
        // Appended only after the length is set, since the offset counts from the old end. Only
        // the low byte is written, so a comment must stay under 256 bytes: "a comment" gives 9.
        zip.append (comment.data(), comment.size());
        return zip;
    };
    juce::MemoryOutputStream built;
    {
        juce::ZipFile::Builder builder;
        // The builder takes ownership of the streams. This one copies its block, a temporary that
        // is gone before the archive is written.
        builder.addEntry (new juce::MemoryInputStream (juce::MemoryBlock (5000, true), true), 9, "Pads/Warm/Soft.ombrixpreset",
                          juce::Time (2024, 0, 1, 0, 0));
        builder.addEntry (new juce::MemoryInputStream ("x", 1, false), 0, "b.txt", juce::Time (2024, 0, 1, 0, 0));
        builder.writeToStream (built, nullptr);
    }

    struct TCase { const char* what; juce::MemoryBlock zip; bool whole; };
    // A text that is no archive counts as whole, having no names to cut. "NUL at the end" is the
    // subtlest case: the framework shows a harmless "a.txt", and only the length in the directory,
    // six bytes against five, tells them apart.
    const TCase cases[] =
    {
        { "plain names", TestZip::Make ({ TestZip::File ("a.txt", "a"), TestZip::File ("Pads/Warm/b.module", "b") }), true },
        { "written by the framework", built.getMemoryBlock(), true },
        { "with a comment", withComment (TestZip::Make ({ TestZip::File ("a.txt", "a") }), "a comment"), true },
        { "no entries", TestZip::Make ({}), true },
        { "not an archive", juce::MemoryBlock ("not a zip at all", 16), true },
        { "NUL inside", TestZip::Make ({ named ("Pads/Warm/a\0b.module"s) }), false },
        { "NUL at the end", TestZip::Make ({ named ("a.txt\0"s) }), false },
        { "NUL first", TestZip::Make ({ named ("\0a.txt"s) }), false },
        { "second of two", TestZip::Make ({ TestZip::File ("a.txt", "a"), named ("b\0.txt"s) }), false },
        { "NUL in a commented archive", withComment (TestZip::Make ({ named ("a\0b"s) }), "PK"), false },
    };
    for (const auto& c : cases)
    {
        juce::MemoryInputStream in (c.zip, false);
        juce::ZipFile archive (in);
        // The archive has already read its directory through this same stream, so the check cannot
        // expect to find it at the start.
        EXPECT_EQ (ZipEntryCheck::NamesAreWhole (in, archive), c.whole) << c.what;
    }
}
