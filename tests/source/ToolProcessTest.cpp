#include "source/CToolProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>

// The end of a tool's output is reported once, from the reader, with every
// line already there to take: the owner handles the end without waiting for
// its next poll. A killed tool reports its end as well.
TEST (ToolProcess, ReportsTheEndOfItsOutputOnceWithEveryLineRead)
{
    struct Case { const char* script; bool kill; juce::StringArray lines; };
    const Case cases[] = {
        { "echo one; echo two >&2; printf three", false, { "one", "two", "three" } },
        { "echo started; exec sleep 30", true, { "started" } },
    };
    for (const auto& c : cases)
    {
        CToolProcess process;
        std::atomic<int> ends { 0 };
        std::atomic<int> linesAtEnd { -1 };
        process.SetOutputEndedCallback ([&]
        {
            juce::StringArray taken;
            linesAtEnd = process.TakeLines (taken);
            ++ends;
        });
        ASSERT_TRUE (process.Start ({ "/bin/sh", "-c", c.script }));
        if (c.kill)
        {
            juce::StringArray first;
            ASSERT_TRUE (TestSupport::PumpUntil ([&] { process.TakeLines (first); return ! first.isEmpty(); }, 10000));
            EXPECT_EQ (first, c.lines);
            process.Kill();
        }
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ends.load() > 0; }, 10000)) << c.script;
        EXPECT_TRUE (TestSupport::PumpUntil ([&] { return process.HasEnded(); }, 10000));
        EXPECT_EQ (1, ends.load());
        if (! c.kill)
            EXPECT_EQ (c.lines.size(), linesAtEnd.load()) << c.script;
    }
}
