// Pages and folders opened with the desktop's opener: the address reaches it
// as one argument, and no defunct child of the program stays behind.

#include "web/client/BrowserSeam.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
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
