// Pages and folders opened with the desktop's opener: the address reaches it
// as one argument, no defunct child of the program stays behind, and the
// opener inherits none of the program's descriptors or ignored signals.

#include "web/client/BrowserSeam.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <csignal>
#include <unistd.h>

namespace
{
    // The children of this process that have ended and were never collected.
    int DefunctChildren()
    {
        int count = 0;
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File ("/proc"), false, "*", juce::File::findDirectories))
        {
            const auto stat = entry.getFile().getChildFile ("stat").loadFileAsString();
            // pid (name) state ppid ...
            const auto fields = juce::StringArray::fromTokens (stat.fromLastOccurrenceOf (")", false, false), " ", {});
            if (fields.size() > 2 && fields[1] == "Z" && fields[2].getIntValue() == (int) ::getpid())
                ++count;
        }
        return count;
    }
}

TEST (BrowserSeam, EachOpenedAddressReachesTheDesktopOpenerAndLeavesNoDefunctChild)
{
    // A stand-in for the desktop's opener first on the search path.
    auto bin = TestSupport::GetTestRoot().getChildFile ("browser-seam-bin");
    bin.createDirectory();
    auto record = bin.getChildFile ("opened.txt");
    auto opener = bin.getChildFile ("xdg-open");
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nprintf '%s\\n' \"$1\" >> \"" + record.getFullPathName() + "\"\n", false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    ::setenv ("PATH", (bin.getFullPathName() + ":" + path).toRawUTF8(), 1);

    const juce::StringArray addresses { "https://example.org/manual?a=1&b=2", "file:///tmp/a folder/with 'quotes'" };
    for (auto& address : addresses)
        BrowserSeam::Open (address);
    const bool opened = TestSupport::PumpUntil ([&] { return juce::StringArray::fromLines (record.loadFileAsString().trim()).size() == 2; }, 10000);
    ::setenv ("PATH", path.toRawUTF8(), 1);
    ASSERT_TRUE (opened) << record.loadFileAsString();
    auto lines = juce::StringArray::fromLines (record.loadFileAsString().trim());
    lines.sort (false);
    auto expected = addresses;
    expected.sort (false);
    EXPECT_EQ (lines, expected);
    EXPECT_EQ (DefunctChildren(), 0);
}

// The opener, and the browser it starts, outlive the call: they hold none of
// the program's descriptors (a copy of a connection would keep it open after
// the program closes it, a listening socket would keep its port) and start
// with no signal ignored, whatever the program ignores.
TEST (BrowserSeam, TheOpenerHoldsNoneOfTheProgramsDescriptorsAndIgnoresNoSignal)
{
    auto bin = TestSupport::GetTestRoot().getChildFile ("browser-seam-inherit");
    bin.createDirectory();
    auto record = bin.getChildFile ("report.txt");
    auto opener = bin.getChildFile ("xdg-open");
    // The target of every descriptor past the standard three, then the
    // signal masks, written in one step.
    ASSERT_TRUE (opener.replaceWithText ("#!/bin/sh\nout=\"" + record.getFullPathName() + "\"\n"
                                         "{ for f in /proc/$$/fd/*; do case ${f##*/} in 0|1|2) ;; *) readlink \"$f\";; esac; done; grep -E '^Sig(Blk|Ign):' /proc/$$/status; } > \"$out.part\"\n"
                                         "mv \"$out.part\" \"$out\"\n", false, false, "\n"));
    ASSERT_TRUE (opener.setExecutePermission (true));

    // What the program holds: a pipe, a listening socket on loopback and an
    // open file, none of them marked to close on a launch.
    int pipeEnds[2] = { -1, -1 };
    ASSERT_EQ (::pipe (pipeEnds), 0);
    juce::StreamingSocket listener;
    ASSERT_TRUE (listener.createListener (0, "127.0.0.1"));
    const auto heldFile = bin.getChildFile ("held.txt");
    ASSERT_TRUE (heldFile.replaceWithText ("held"));
    juce::FileInputStream openFile (heldFile);
    ASSERT_TRUE (openFile.openedOk());
    const auto target = [] (int fd)
    {
        char text[512] = {};
        const auto length = ::readlink (("/proc/self/fd/" + std::to_string (fd)).c_str(), text, sizeof (text) - 1);
        return length > 0 ? juce::String (text, (size_t) length) : juce::String();
    };
    const juce::StringArray held { target (pipeEnds[0]), target (pipeEnds[1]), target (listener.getRawSocketHandle()),
                                   heldFile.getFullPathName() };
    ASSERT_TRUE (held[0].startsWith ("pipe:") && held[2].startsWith ("socket:")) << held.joinIntoString (" ");

    // The program ignores SIGPIPE once the debugger's pipe is used.
    const auto previousPipe = ::signal (SIGPIPE, SIG_IGN);

    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", {});
    ::setenv ("PATH", (bin.getFullPathName() + ":" + path).toRawUTF8(), 1);
    BrowserSeam::Open ("https://example.org/help");
    ::setenv ("PATH", path.toRawUTF8(), 1);
    ::signal (SIGPIPE, previousPipe);

    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return record.existsAsFile(); }, 10000));
    const auto report = juce::StringArray::fromLines (record.loadFileAsString().trim());
    for (const auto& line : report)
        EXPECT_FALSE (held.contains (line)) << "the opener holds the program's " << line;
    EXPECT_TRUE (report.contains ("SigIgn:\t0000000000000000")) << report.joinIntoString ("\n");
    ::close (pipeEnds[0]);
    ::close (pipeEnds[1]);
}
