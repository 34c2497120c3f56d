/*
 * Feeds tool output to the line splitter in differing pieces and expects the same lines each time,
 * then looks up a real child process by its program name. The splitter takes one Append for each
 * piece and a single Finish at the end, all adding to the same list.
 */
#include "source/ToolOutputLines.h"
#include "source/ProcessList.h"
#include <gtest/gtest.h>

namespace
{
    // The cuts are byte offsets in ascending order, none past the end of the text; a smaller one
    // after a larger would wrap the unsigned length.
    juce::StringArray SplitInPieces (const std::string& text, const std::vector<size_t>& cuts)
    {
        CToolOutputLines splitter;
        juce::StringArray lines;
        size_t start = 0;
        for (auto cut : cuts)
        {
            splitter.Append (text.data() + start, cut - start, lines);
            start = cut;
        }
        splitter.Append (text.data() + start, text.size() - start, lines);
        // Delivers text that no line feed ended, such as "2 errors" below; after a closing line
        // feed it adds no empty line.
        splitter.Finish (lines);
        return lines;
    }
}

TEST (ToolOutputLines, LinesEndAtLineFeedsWhateverPiecesTheOutputComesIn)
{
    const std::string diagnostics =
        "/tmp/OmbrixTrellane/MyModule/MyModule.java:12: error: unclosed string literal\r\n"
        "        String text = \"unclosed;\r\n"
        "                      ^\r\n"
        "/tmp/OmbrixTrellane/MyModule/MyModule.java:15: error: ';' expected\n"
        "2 errors";
    const juce::StringArray expected {
        "/tmp/OmbrixTrellane/MyModule/MyModule.java:12: error: unclosed string literal",
        "        String text = \"unclosed;",
        "                      ^",
        "/tmp/OmbrixTrellane/MyModule/MyModule.java:15: error: ';' expected",
        "2 errors" };

    // The first line takes 79 bytes with its ending, so { 79, 80 } cuts right after the line feed
    // and then passes a single space alone.
    const std::vector<std::vector<size_t>> cutSets {
        {}, { 1 }, { 79, 80 }, { 40, 81, 82, 120 }, { 100, 101, 102, 103, 104, 105 } };
    for (auto& cuts : cutSets)
        EXPECT_EQ (SplitInPieces (diagnostics, cuts), expected) << "cut after " << cuts.size() << " points";

    // Every byte on its own.
    std::vector<size_t> everyByte;
    // These cuts also part each carriage return from its line feed, which none of the sets above
    // does.
    for (size_t i = 1; i < diagnostics.size(); ++i)
        everyByte.push_back (i);
    EXPECT_EQ (SplitInPieces (diagnostics, everyByte), expected);
}

// In the last check the cut after byte 4 parts c3 from a9, so the pieces must be joined before
// they are decoded.
TEST (ToolOutputLines, EmptyLinesAreKeptAndACharacterCutInTwoStaysWhole)
{
    EXPECT_EQ (SplitInPieces ("a\r\nb\r\n", {}), juce::StringArray ({ "a", "b" }));
    EXPECT_EQ (SplitInPieces ("a\n\nb\n", {}), juce::StringArray ({ "a", "", "b" }));
    EXPECT_EQ (SplitInPieces ("", {}), juce::StringArray());
    // "é" is two bytes in UTF-8.
    EXPECT_EQ (SplitInPieces ("caf\xc3\xa9\n", { 4 }), juce::StringArray ({ juce::String (juce::CharPointer_UTF8 ("caf\xc3\xa9")) }));
}

TEST (ProcessList, FindsRunningProgramsByTheirFileName)
{
    juce::ChildProcess sleeper;
    ASSERT_TRUE (sleeper.start (juce::StringArray { "/bin/sleep", "30" }));
    // The child takes its program's name only once it has run it, a moment
    // after the start returns.
    juce::Array<int> ids;
    // Waits up to 100 times 50 ms, about 5 seconds.
    for (int tries = 0; tries < 100 && ids.isEmpty(); ++tries)
    {
        ListProcessesByName ("sleep", ids);
        if (ids.isEmpty())
            juce::Thread::sleep (50);
    }
    EXPECT_FALSE (ids.isEmpty());
    // Other sleep processes may be listed too and may end at any moment, so one live id is enough.
    bool anyAlive = false;
    for (auto id : ids)
        anyAlive = anyAlive || IsProcessAlive (id);
    EXPECT_TRUE (anyAlive);

    // The array still holds the ids found above, so finding it empty also shows that the call
    // clears old results.
    ListProcessesByName ("SLEEP", ids);
    EXPECT_TRUE (ids.isEmpty()) << "names are compared with their case";
    sleeper.kill();
    EXPECT_FALSE (IsProcessAlive (0));
    EXPECT_FALSE (IsProcessAlive (-5));
}
