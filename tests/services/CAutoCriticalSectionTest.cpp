#include "services/CAutoCriticalSection.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>
#include <atomic>

TEST (CAutoCriticalSection, LogsALongHoldByNameAndNeverWithoutOne)
{
    LogCapture log;
    juce::CriticalSection section;

    // Whether another thread can take the section now; waits for its try,
    // however long a loaded machine takes to start that thread.
    const auto otherThreadGetsIt = [&section]
    {
        std::atomic<int> got { -1 };
        juce::Thread::launch ([&] { const bool entered = section.tryEnter(); if (entered) section.exit(); got = entered ? 1 : 0; });
        for (int waited = 0; got.load() < 0 && waited < 10000; waited += 10)
            juce::Thread::sleep (10);
        return got.load() == 1;
    };

    {
        CAutoCriticalSection hold (&section, "class tables", 0);
        EXPECT_FALSE (otherThreadGetsIt());
    }
    // Left at the end of the scope, also for the other threads (the section
    // counts the owner's entries, so the owner's own try proves nothing).
    EXPECT_TRUE (otherThreadGetsIt());

    { CAutoCriticalSection unnamed (&section, "", 0); }
    { CAutoCriticalSection shortHold (&section, "short", 60000); }
    { CAutoCriticalSection noSection (nullptr, "nothing held", 0); }

    int named = 0;
    for (auto& line : log.Lines())
    {
        EXPECT_FALSE (line.contains ("short"));
        EXPECT_FALSE (line.contains ("CAutoCriticalSection:  held")) << "an unnamed hold logged";
        if (line.startsWith ("CAutoCriticalSection: class tables held for ") && line.endsWith (" ms"))
            ++named;
    }
    EXPECT_EQ (named, 1);
    EXPECT_TRUE (log.Lines().joinIntoString ("\n").contains ("CAutoCriticalSection: nothing held held for "));
    EXPECT_EQ (CAutoCriticalSection::DescribeHold ("x", 61000), "CAutoCriticalSection: x held for 61000 ms");
}

// A timed scope without a lock: -1 logs every time, a threshold not reached
// logs nothing, a long enough scope logs its label and duration.
TEST (CScopeTimer, LogsItsLabelAndDurationFromItsThreshold)
{
    LogCapture log;
    { CScopeTimer always ("ProcessCallStackReply took", -1); }
    { CScopeTimer quick ("quick scope", 60000); }
    {
        CScopeTimer slow ("slow scope", 20);
        juce::Thread::sleep (40);
    }
    { CAutoCriticalSection unlocked (nullptr, "unlocked scope", 20); juce::Thread::sleep (40); }

    const auto lines = log.Lines();
    EXPECT_FALSE (lines.joinIntoString ("\n").contains ("quick scope"));
    bool alwaysLogged = false, slowLogged = false, unlockedLogged = false;
    for (auto& line : lines)
    {
        if (line.startsWith ("ProcessCallStackReply took "))
            alwaysLogged = line.fromLastOccurrenceOf (" ", false, false).containsOnly ("0123456789");
        if (line.startsWith ("slow scope "))
            slowLogged = line.fromFirstOccurrenceOf (" scope ", false, false).getIntValue() >= 20;
        if (line.startsWith ("CAutoCriticalSection: unlocked scope held for "))
            unlockedLogged = true;
    }
    EXPECT_TRUE (alwaysLogged);
    EXPECT_TRUE (slowLogged);
    EXPECT_TRUE (unlockedLogged);
}
