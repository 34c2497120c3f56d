#include "services/CStandardStreamsLog.h"
#include "services/TimeStampLogger.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace
{
void WriteToDescriptor (int fd, const std::string& text)
{
    ASSERT_EQ (::write (fd, text.data(), text.size()), (ssize_t) text.size());
}

// The texts of the log's stamped lines, stamps taken off, in file order.
juce::StringArray StampedTexts (const juce::File& file)
{
    juce::StringArray texts;
    for (auto& line : juce::StringArray::fromLines (file.loadFileAsString()))
        if (line.matchesWildcard ("??:??:??.??? *", false))
            texts.add (line.substring (13));
    return texts;
}

// The process's standard streams pointed at files of the test for its
// lifetime, so that what is written after Stop can be looked for.
struct TStreamsOnFiles
{
    explicit TStreamsOnFiles (const juce::File& folder)
        : outFile (folder.getChildFile ("stdout.txt")), errFile (folder.getChildFile ("stderr.txt"))
    {
        std::fflush (stdout);
        std::fflush (stderr);
        savedOut = ::dup (STDOUT_FILENO);
        savedErr = ::dup (STDERR_FILENO);
        const int out = ::open (outFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = ::open (errFile.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2 (out, STDOUT_FILENO);
        ::dup2 (err, STDERR_FILENO);
        ::close (out);
        ::close (err);
    }
    ~TStreamsOnFiles()
    {
        std::fflush (stdout);
        std::fflush (stderr);
        ::dup2 (savedOut, STDOUT_FILENO);
        ::dup2 (savedErr, STDERR_FILENO);
        ::close (savedOut);
        ::close (savedErr);
    }
    juce::File outFile, errFile;
    int savedOut = -1, savedErr = -1;
};
} // namespace

// Whatever way a text reaches the standard output or error, it lands in the
// log as stamped lines, cut at the line breaks and nowhere else; the
// framework's diagnostics and what comes after Stop keep their old places.
TEST (CStandardStreamsLog, EveryLineWrittenToTheStandardStreamsLandsInTheLogOnce)
{
    auto folder = TestSupport::GetTestRoot().getChildFile ("streams/lines");
    folder.createDirectory();
    auto file = folder.getChildFile ("TrellaneTestClient.log");
    TimeStampLogger logger (file);
    InstallProcessLogger (&logger);
    {
        TStreamsOnFiles files (folder);
        CStandardStreamsLog streams;
        ASSERT_TRUE (streams.Start());
        EXPECT_FALSE (streams.Start()) << "one start only";

        WriteToDescriptor (STDOUT_FILENO, "out: whole line\n");
        WriteToDescriptor (STDERR_FILENO, "err: writ");
        WriteToDescriptor (STDOUT_FILENO, "out: two\nout: lines in one write\n");
        WriteToDescriptor (STDERR_FILENO, "ten in two pieces\r\n");
        std::printf ("out: through stdio %d\n", 42);
        std::fflush (stdout);
        WriteToDescriptor (STDOUT_FILENO, "\n");
        WriteToDescriptor (STDERR_FILENO, "err: caf\xc3\xa9\nerr: a byte \xff\n");
        std::cerr << "a diagnostic of the framework" << std::endl;
        WriteToDescriptor (STDERR_FILENO, "err: the last line has no break");

        streams.Stop();
        EXPECT_FALSE (streams.IsStarted());
        WriteToDescriptor (STDOUT_FILENO, "after the stop\n");
        std::cerr << "a diagnostic after the stop" << std::endl;
        streams.Stop();

        const auto outAfter = files.outFile.loadFileAsString();
        const auto errAfter = files.errFile.loadFileAsString();
        EXPECT_EQ (outAfter, "after the stop\n");
        EXPECT_EQ (errAfter, "a diagnostic of the framework\na diagnostic after the stop\n");
    }
    InstallProcessLogger (nullptr);

    auto texts = StampedTexts (file);
    juce::StringArray outLines, errLines;
    for (auto& text : texts)
    {
        if (text.isEmpty() || text.startsWith ("out: "))
            outLines.add (text);
        if (text.startsWith ("err: "))
            errLines.add (text);
    }
    EXPECT_EQ (outLines.joinIntoString ("|"), "out: whole line|out: two|out: lines in one write|out: through stdio 42|");
    EXPECT_EQ (errLines.joinIntoString ("|"), juce::String ("err: written in two pieces|")
                                                  + juce::String::fromUTF8 ("err: caf\xc3\xa9|err: a byte \xc3\xbf")
                                                  + "|err: the last line has no break");
    EXPECT_FALSE (texts.joinIntoString ("\n").contains ("diagnostic"));
    EXPECT_FALSE (texts.joinIntoString ("\n").contains ("after the stop"));
}

// Two threads write long lines in pieces at the same time, one to each
// stream: each line still reaches the log whole, none is lost.
TEST (CStandardStreamsLog, LinesOfTheTwoStreamsWrittenAtOnceStayWhole)
{
    auto folder = TestSupport::GetTestRoot().getChildFile ("streams/concurrent");
    folder.createDirectory();
    auto file = folder.getChildFile ("TrellaneTestClient.log");
    constexpr int linesPerStream = 300;
    TimeStampLogger logger (file);
    InstallProcessLogger (&logger);
    {
        TStreamsOnFiles files (folder);
        CStandardStreamsLog streams;
        ASSERT_TRUE (streams.Start());

        auto writer = [] (int fd, char mark)
        {
            for (int i = 0; i < linesPerStream; ++i)
            {
                const std::string body (1000 + (size_t) i * 7, mark);
                const std::string head = std::string (1, mark) + std::to_string (i) + ":";
                // Three writes per line: a reader of one shared pipe would
                // see the other stream's pieces between them.
                WriteToDescriptor (fd, head);
                WriteToDescriptor (fd, body);
                WriteToDescriptor (fd, "\n");
            }
        };
        std::thread out (writer, STDOUT_FILENO, 'o');
        std::thread err (writer, STDERR_FILENO, 'e');
        out.join();
        err.join();
        streams.Stop();
    }
    InstallProcessLogger (nullptr);

    const auto texts = StampedTexts (file);
    for (char mark : { 'o', 'e' })
    {
        int next = 0;
        for (auto& text : texts)
        {
            if (text[0] != (juce::juce_wchar) mark)
                continue;
            const auto expected = juce::String::charToString (mark) + juce::String (next) + ":"
                                  + juce::String::repeatedString (juce::String::charToString (mark), 1000 + next * 7);
            ASSERT_EQ (text, expected) << "line " << next << " of stream " << mark;
            ++next;
        }
        EXPECT_EQ (next, linesPerStream) << mark;
    }
}
