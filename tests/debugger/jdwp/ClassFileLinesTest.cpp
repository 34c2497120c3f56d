// The names and line tables read from class files that javac wrote, and
// class files cut short or changed byte by byte.

#include "JdwpFixture.h"
#include "debugger/ClassFileLines.h"

#include <gtest/gtest.h>

namespace
{
// A file that cannot be read leaves the block empty, which the size checks in the tests turn into
// a clear failure.
juce::MemoryBlock ClassFileBytes (const juce::String& name, bool withDebugInfo = true)
{
    juce::MemoryBlock bytes;
    JdwpTests::FixtureClasses (withDebugInfo).getChildFile (name + ".class").loadFileAsData (bytes);
    return bytes;
}
}

TEST (ClassFileLines, NamesAndLinesOfTheBuiltClasses)
{
    const auto demo = ClassFileBytes ("Demo");
    ASSERT_GT (demo.getSize(), 0u);
    TClassFileLines read;
    ASSERT_TRUE (ReadClassFileLines (demo.getData(), demo.getSize(), read));
    EXPECT_EQ (read.className, "Demo");
    for (auto* marker : { "twice-body", "main-first", "main-second" })
        EXPECT_TRUE (read.lines.contains (JdwpTests::MarkerLine ("Demo.java", marker) + 1)) << marker;
    // A line that holds only a comment produces no code, so it has no entry in the line table.
    EXPECT_FALSE (read.lines.contains (JdwpTests::MarkerLine ("Demo.java", "main-comment") + 1));
    for (int i = 1; i < read.lines.size(); ++i)
        EXPECT_LT (read.lines[i - 1], read.lines[i]) << "ascending, each once";

    const auto bare = ClassFileBytes ("Demo", false);
    // The same result object is used again: its lines from the first read must be gone, or the
    // check for an empty list fails.
    ASSERT_TRUE (ReadClassFileLines (bare.getData(), bare.getSize(), read));
    EXPECT_EQ (read.className, "Demo");
    EXPECT_TRUE (read.lines.isEmpty()) << "built without line tables";

    // Every class of the folder, and no more than asked for.
    juce::StringArray names;
    for (auto& built : ReadClassLinesBelow (JdwpTests::FixtureClasses()))
        names.add (built.className);
    EXPECT_TRUE (names.contains ("Gadget$Inner")) << names.joinIntoString (" ");
    EXPECT_TRUE (names.contains ("Demo"));
    EXPECT_EQ (names.size(), JdwpTests::FixtureClasses().getNumberOfChildFiles (juce::File::findFiles, "*.class"));
    // The second argument caps the number of classes returned; a folder that does not exist gives
    // an empty list, not an error.
    EXPECT_EQ (ReadClassLinesBelow (JdwpTests::FixtureClasses(), 3).size(), 3);
    EXPECT_TRUE (ReadClassLinesBelow (JdwpTests::FixtureClasses().getChildFile ("none")).isEmpty());
}

// Every cut, and a byte more, is no class file; bytes changed anywhere read
// as some class or as none, and never past the end.
TEST (ClassFileLines, CutOrChangedFilesAreReadWithinTheirBytes)
{
    const auto values = ClassFileBytes ("Values");
    ASSERT_GT (values.getSize(), 0u);
    const auto* bytes = static_cast<const juce::uint8*> (values.getData());
    TClassFileLines read;
    for (size_t size = 0; size < values.getSize(); ++size)
    {
        // Each cut gets a buffer of exactly its own size, so a read past the end leaves the
        // allocation, where a memory checker can see it, instead of landing in the rest of the
        // file.
        std::vector<juce::uint8> cut (bytes, bytes + size);
        ASSERT_FALSE (ReadClassFileLines (cut.data(), cut.size(), read)) << size;
        EXPECT_TRUE (read.className.isEmpty());
    }
    std::vector<juce::uint8> longer (bytes, bytes + values.getSize());
    longer.push_back (0);
    EXPECT_FALSE (ReadClassFileLines (longer.data(), longer.size(), read));
    EXPECT_FALSE (ReadClassFileLines (nullptr, 10, read));

    // The fixed seed makes each run try the same changes, so a failure can be repeated.
    juce::Random random (110);
    for (int round = 0; round < 20000; ++round)
    {
        std::vector<juce::uint8> changed (bytes, bytes + values.getSize());
        // Changes one to four bytes. Positions may repeat and a new value may equal the old one,
        // so some rounds leave the file as it was.
        for (int n = 1 + random.nextInt (4); --n >= 0;)
            changed[(size_t) random.nextInt ((int) changed.size())] = (juce::uint8) random.nextInt (256);
        // Both outcomes are allowed; a successful read must merely come with a class name.
        if (ReadClassFileLines (changed.data(), changed.size(), read))
            EXPECT_TRUE (read.className.isNotEmpty());
    }
}
