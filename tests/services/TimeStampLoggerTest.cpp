/*
 * Checks the log by the text it leaves on disk: apart from the stamp format, which is tested
 * directly, each test writes lines to a file under the test root, reads the file back and compares
 * order, stamps or line endings. Three of the tests share one process-wide state, the installed
 * logger. Each of them installs a logger that lives in an inner scope and clears the pointer
 * before that scope ends, and a new test has to do the same, or the pointer may outlive its
 * object.
 */
#include "services/TimeStampLogger.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <thread>

TEST (TimeStampLogger, FormatsMillisecondsWithThreeDigits)
{
    struct Case { int ms; const char* expected; };
    // The padding matters because an unpadded 5 would read as ".5", which looks like 500 ms; 5, 50
    // and 500 must give .005, .050 and .500.
    for (auto c : { Case { 5, "09:05:03.005 abc" }, Case { 50, "09:05:03.050 abc" },
                    Case { 500, "09:05:03.500 abc" }, Case { 7, "09:05:03.007 abc" } })
    {
        // JUCE counts months from 0, so 11 is December. The last argument asks for local time, so
        // the expected 09 does not depend on the machine's time zone.
        juce::Time t (2026, 11, 16, 9, 5, 3, c.ms, true);
        EXPECT_EQ (TimeStampLogger::FormatLine (t, "abc"), c.expected);
    }
}

TEST (TimeStampLogger, EachRunStartsAFreshFileWithWelcomeBlock)
{
    auto file = TestSupport::GetTestRoot().getChildFile ("logs/sub/Trellane.log");
    {
        // Closed before the second logger opens the same path. Its line must be gone afterwards,
        // which shows that a new run replaces the file instead of appending to it.
        TimeStampLogger first (file);
        first.logMessage ("from the earlier run");
    }
    {
        TimeStampLogger logger (file);
        InstallProcessLogger (&logger);
        LogLine ("hello");
        // Cleared while the logger is still alive, so the next LogLine is dropped for want of an
        // installed logger, not because the log has closed.
        InstallProcessLogger (nullptr);
        LogLine ("dropped after the pointer is cleared");
    }
    auto text = file.loadFileAsString();
    EXPECT_FALSE (text.contains ("earlier run"));
    EXPECT_TRUE (text.contains (juce::String::repeatedString ("*", 58)));
    EXPECT_TRUE (text.contains ("Log started: "));
    EXPECT_FALSE (text.contains ("dropped"));
    auto lines = juce::StringArray::fromLines (text);
    // Text that ends in a line break splits into a final empty entry; in that case the last
    // written line is the one before it.
    auto last = lines.strings.getLast().isEmpty() ? lines[lines.size() - 2] : lines.strings.getLast();
    EXPECT_TRUE (last.matchesWildcard ("??:??:??.??? hello", false)) << last;
    EXPECT_TRUE (text.contains ("hello\r\n"));
    EXPECT_EQ (juce::Logger::getCurrentLogger(), nullptr);
}

TEST (TimeStampLogger, HeldLinesFollowOtherThreadsLinesInTheirOwnOrder)
{
    auto file = TestSupport::GetTestRoot().getChildFile ("logs/held/Trellane.log");
    juce::StringArray order;
    {
        TimeStampLogger logger (file);
        InstallProcessLogger (&logger);

        logger.HoldLinesOfThisThread();
        LogLine ("step 8");
        juce::Logger::writeToLog ("step 9");
        // The action takes its place in the queue like a line, so its own output must land between
        // steps 9 and 11, not at the moment of this call.
        logger.RunInLineOrder ([] { LogLine ("step 10, written by an action"); });
        LogLine ("step 11");
        std::thread other ([] { LogLine ("step 7, from the starting thread"); });
        // Joined before the file is read, so step 7 has been written by the time of the check.
        other.join();
        const auto heldText = file.loadFileAsString();
        EXPECT_TRUE (heldText.contains ("step 7")) << "another thread's line is written at once";
        EXPECT_FALSE (heldText.contains ("step 8")) << "held lines wait";

        logger.ReleaseHeldLines();
        LogLine ("step 12");
        logger.RunInLineOrder ([] { LogLine ("step 13, run at once"); });

        // A release from a thread that holds nothing changes nothing.
        std::thread ([&] { logger.ReleaseHeldLines(); }).join();
        InstallProcessLogger (nullptr);
    }

    // Reduces each line to its number: "step 10, written by an action" gives "10", and "step 8",
    // which has no comma, gives "8".
    for (auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
        if (line.contains ("step "))
            order.add (line.fromFirstOccurrenceOf ("step ", false, false).upToFirstOccurrenceOf (",", false, false));
    EXPECT_EQ (order.joinIntoString (" "), "7 8 9 10 11 12 13");
}

TEST (TimeStampLogger, LinesKeptBeforeTheLogFollowItsOpeningLinesWithTheirOwnTimes)
{
    auto file = TestSupport::GetTestRoot().getChildFile ("logs/kept/Trellane.log");
    juce::StringArray order;
    {
        KeepFrameworkLinesUntilReleased();
        EXPECT_TRUE (AreFrameworkLinesKept());
        std::thread starting ([] { juce::Logger::writeToLog ("step 3, before any log"); });
        starting.join();
        // Puts a gap between the stamps of steps 3 and 1; within the same millisecond they would
        // be equal and the strict comparison at the end would fail.
        juce::Thread::sleep (20);

        TimeStampLogger logger (file);
        InstallProcessLogger (&logger);
        LogLine ("step 1, an opening line");
        // Installing the logger does not end the keeping: this line still waits, while the LogLine
        // after it is written ahead of it.
        std::thread ([] { juce::Logger::writeToLog ("step 4, kept after the log stands"); }).join();
        LogLine ("step 2, an opening line");
        EXPECT_FALSE (file.loadFileAsString().contains ("step 3")) << "kept lines wait for their release";

        ReleaseKeptLines();
        EXPECT_FALSE (AreFrameworkLinesKept());
        EXPECT_EQ (juce::Logger::getCurrentLogger(), &logger);
        std::thread ([] { juce::Logger::writeToLog ("step 5, written at once"); }).join();
        ReleaseKeptLines();   // nothing kept: changes nothing
        InstallProcessLogger (nullptr);
    }

    juce::String keptStamp, openingStamp;
    for (auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
    {
        if (! line.contains ("step "))
            continue;
        order.add (line.fromFirstOccurrenceOf ("step ", false, false).upToFirstOccurrenceOf (",", false, false));
        // The stamp "09:05:03.005" is 12 characters long. Its fields are padded to a fixed width,
        // so comparing two stamps as text orders them by time within one day.
        if (line.contains ("step 3"))
            keptStamp = line.substring (0, 12);
        if (line.contains ("step 1"))
            openingStamp = line.substring (0, 12);
    }
    EXPECT_EQ (order.joinIntoString (" "), "1 2 3 4 5");
    // A kept line carries the time it was written, before the log existed.
    EXPECT_LT (keptStamp, openingStamp);
}

// The log keeps its file open between lines; what another writer appends
// meanwhile (a second logger of the same file, a stream redirected into it)
// stays between the lines around it instead of being written over.
TEST (TimeStampLogger, LinesAnotherWriterAppendsStayBetweenItsOwn)
{
    auto file = TestSupport::GetTestRoot().getChildFile ("logs/shared/Trellane.log");
    {
        TimeStampLogger logger (file);
        logger.logMessage ("before");
        {
            // JUCE opens an existing file for output at its end, so this text is appended; the
            // inner scope closes the stream before the logger writes again.
            juce::FileOutputStream other (file);
            other << "from another writer\r\n";
        }
        logger.logMessage ("after");
    }
    const auto text = file.loadFileAsString();
    const int before = text.indexOf (" before\r\n"), other = text.indexOf ("from another writer\r\n"),
              after = text.indexOf (" after\r\n");
    // A missing text gives -1. This check proves that the first line is there, and each later one
    // then has to be found at a higher position.
    EXPECT_GE (before, 0) << text;
    EXPECT_GT (other, before) << text;
    EXPECT_GT (after, other) << text;
}
