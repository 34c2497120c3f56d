#include "host/audio/JackMessages.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

// Looking for the sound server's devices where none runs: its library's
// complaints become lines of the log and nothing of them reaches the
// standard error stream, where a module's own lines go.
TEST (JackMessages, TheLibrarysComplaintsAreLogLinesAndLeaveTheErrorStreamAlone)
{
    std::unique_ptr<juce::AudioIODeviceType> jack (juce::AudioIODeviceType::createAudioIODeviceType_JACK());
    if (jack == nullptr)
        GTEST_SKIP() << "built without the sound server's devices";

    LogCapture log;
    JackMessages::SendToLog();
    JackMessages::SendToLog();

    int pipeEnds[2];
    ASSERT_EQ (::pipe2 (pipeEnds, O_CLOEXEC | O_NONBLOCK), 0);
    const int savedError = ::dup (STDERR_FILENO);
    ASSERT_GE (savedError, 0);
    ::fflush (stderr);
    ::dup2 (pipeEnds[1], STDERR_FILENO);
    jack->scanForDevices();
    ::fflush (stderr);
    ::dup2 (savedError, STDERR_FILENO);
    ::close (savedError);
    ::close (pipeEnds[1]);

    std::string written;
    char buffer[4096];
    for (ssize_t got; (got = ::read (pipeEnds[0], buffer, sizeof (buffer))) > 0;)
        written.append (buffer, (size_t) got);
    ::close (pipeEnds[0]);

    juce::StringArray jackLines;
    for (auto& line : log.Lines())
        if (line.startsWith ("JACK: "))
            jackLines.add (line);
    if (jackLines.isEmpty() && written.find ("server") == std::string::npos)
        GTEST_SKIP() << "a sound server runs here: its library had nothing to complain about";

    // The error stream may carry the log's own stamped copy of a line (a
    // debug build's logger writes there too), never the library's bare text.
    ASSERT_FALSE (jackLines.isEmpty()) << written;
    const auto errorLines = juce::StringArray::fromLines (juce::String::fromUTF8 (written.data(), (int) written.size()));
    for (auto& line : jackLines)
        EXPECT_FALSE (errorLines.contains (line.fromFirstOccurrenceOf ("JACK: ", false, false)))
            << "the error stream got the library's own line: " << line;
}

// What a message of the library may hold: line breaks, a closing one, bytes
// that are not UTF-8. Each line is a stamped log line of its own (a line
// logged with a break inside would leave its second part unstamped).
TEST (JackMessages, EachLineOfAMessageIsALogLineOfItsOwn)
{
    LogCapture log;
    JackMessages::LogMessage ("cannot connect\n\tretrying \xff\r\n\n");
    JackMessages::LogMessage (nullptr);
    const auto mark = juce::String::charToString (0xfffd);
    EXPECT_EQ (log.Lines(), juce::StringArray (juce::String ("JACK: cannot connect"), "JACK: \tretrying " + mark));
}
