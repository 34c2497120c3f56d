#include "debugger/CAutoCriticalSection.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

TEST (CAutoCriticalSection, LogsALongHoldByNameAndNeverWithoutOne)
{
    LogCapture log;
    juce::CriticalSection section;

    {
        CAutoCriticalSection hold (&section, "class tables", 0);
        // Held: another thread cannot take the section meanwhile.
        bool otherGotIt = true;
        juce::Thread::launch ([&] { otherGotIt = section.tryEnter(); if (otherGotIt) section.exit(); });
        juce::Thread::sleep (50);
        EXPECT_FALSE (otherGotIt);
    }
    EXPECT_TRUE (section.tryEnter());
    section.exit();

    { CAutoCriticalSection unnamed (&section, "", 0); }
    { CAutoCriticalSection shortHold (&section, "short", 60000); }
    { CAutoCriticalSection noSection (nullptr, "nothing held", 0); }

    int named = 0;
    for (auto& line : log.Lines())
    {
        EXPECT_FALSE (line.contains ("short"));
        if (line.startsWith ("CAutoCriticalSection: class tables held for ") && line.endsWith (" ms"))
            ++named;
    }
    EXPECT_EQ (named, 1);
    EXPECT_TRUE (log.Lines().joinIntoString ("\n").contains ("CAutoCriticalSection: nothing held held for "));
    EXPECT_EQ (CAutoCriticalSection::DescribeHold ("x", 61000), "CAutoCriticalSection: x held for 61000 ms");
}
