#include "source/CToolProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>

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

// The owner is told of a tool's end once the tool has ended, so that the end
// and the exit status are there when it looks: a build's next step starts at
// once instead of at the owner's next poll. A signal counts as a shell
// reports it.
TEST (ToolProcess, AQuickOrFailingToolHasEndedWithItsStatusWhenItsEndIsReported)
{
    struct Case { const char* script; juce::uint32 exitCode; };
    const Case cases[] = {
        { "echo compiled", 0 },
        { "echo 'error: bad' >&2; exit 3", 3 },
        { "echo going; kill -TERM $$", 128 + SIGTERM },
    };
    for (const auto& c : cases)
    {
        CToolProcess process;
        std::atomic<bool> reported { false }, endedWhenReported { false };
        std::atomic<juce::uint32> codeWhenReported { 999 };
        process.SetOutputEndedCallback ([&]
        {
            endedWhenReported = ! process.IsRunning();
            codeWhenReported = process.GetExitCode();
            reported = true;
        });
        ASSERT_TRUE (process.Start ({ "/bin/sh", "-c", c.script }));
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return reported.load(); }, 20000)) << c.script;
        EXPECT_TRUE (endedWhenReported.load()) << c.script;
        EXPECT_EQ (c.exitCode, codeWhenReported.load()) << c.script;
        EXPECT_TRUE (process.HasEnded()) << c.script;
        EXPECT_EQ (c.exitCode, process.GetExitCode()) << c.script;
    }
}

// A tool that closes its output and goes on running holds nothing up: its
// output's end is reported while it runs, and its end, with its status, is
// seen later by polling; killed meanwhile, it ends as killed.
TEST (ToolProcess, AToolThatClosesItsOutputButRunsOnIsReportedAndThenSeenEnding)
{
    juce::TemporaryFile flag;
    const auto script = "echo closing; exec >&- 2>&-; while [ ! -e '" + flag.getFile().getFullPathName()
                        + "' ]; do sleep 0.02; done; exit 4";
    for (const bool kill : { false, true })
    {
        flag.getFile().deleteFile();
        CToolProcess process;
        std::atomic<bool> reported { false }, runningWhenReported { false };
        process.SetOutputEndedCallback ([&]
        {
            runningWhenReported = process.IsRunning();
            reported = true;
        });
        ASSERT_TRUE (process.Start ({ "/bin/sh", "-c", script }));
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return reported.load(); }, 20000));
        EXPECT_TRUE (runningWhenReported.load());
        EXPECT_FALSE (process.HasEnded());
        juce::StringArray lines;
        process.TakeLines (lines);
        EXPECT_EQ (juce::StringArray { "closing" }, lines);

        if (kill)
            process.Kill();
        else
            ASSERT_TRUE (flag.getFile().create());
        ASSERT_TRUE (TestSupport::PumpUntil ([&] { return process.HasEnded(); }, 20000));
        EXPECT_EQ (kill ? 128u + SIGKILL : 4u, process.GetExitCode());
    }
}
