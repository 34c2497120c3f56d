/*
 * Tests COutputPane without a window: text goes in through the direct and the posted calls, and
 * the tests read it back as rows or as clicks reported to a listener. Direct calls are checked
 * straight away, while posted text needs the message loop pumped before its rows can be seen. The
 * fixture's server object is shared between test and pane, so a test can change the pane's answers
 * midway.
 */
#include "services/CEmptyGlobalsServer.h"
#include "debugger/views/COutputPane.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include <gtest/gtest.h>
#include <thread>

namespace
{
    // The background mark and the self-launched debugging run decide whether
    // posted text is shown.
    class TOutputServer : public CEmptyGlobalsServer
    {
    public:
        bool background = false;
        bool IsBackgroundBuild() override { return background; }
    };

    struct TRowRecorder : public COutputPane::Listener
    {
        juce::StringArray clicked;
        void OutputLineClicked (int row, const juce::Uuid& id, const juce::MouseEvent&, const juce::String& text) override
        {
            // The id's value is not predictable, so only whether it is null is recorded; an empty
            // text leaves a trailing space, as in "5 null ".
            clicked.add (juce::String (row) + (id.isNull() ? " null " : " id ") + text);
        }
    };

    juce::StringArray Rows (COutputPane& pane)
    {
        juce::StringArray rows;
        for (int i = 0; i < pane.GetNumOutputRows(); ++i)
            rows.add (pane.GetOutputItemText (i));
        return rows;
    }

    class OutputPaneTest : public ::testing::Test
    {
    protected:
        // Declared first so that JUCE is running before the pane is built and shuts down only
        // after the pane is destroyed; the server likewise has to outlive the pane that holds its
        // address.
        juce::ScopedJuceInitialiser_GUI framework;
        TOutputServer server;
        COutputPane pane { &server };
    };
}

TEST_F (OutputPaneTest, TextIsSplitIntoRowsAtEveryLineBreakAndLogged)
{
    struct Row { const char* text; juce::StringArray rows; };
    // A CR and LF side by side, in either order, make one break, while two CRs make two and so
    // leave an empty row between. A break at the end leaves an empty last row, but empty text adds
    // no row.
    const Row table[] = {
        { "a\r\nb\n",  { "a", "b", "" } },
        { "x\n\ry",    { "x", "y" } },
        { "x\r\ry",    { "x", "", "y" } },
        { "one",       { "one" } },
        { "",          {} },
    };
    for (auto& row : table)
    {
        SCOPED_TRACE (juce::String (row.text).replace ("\r", "CR").replace ("\n", "LF"));
        LogCapture log;
        pane.ClearOutput();
        pane.AddOutputText (row.text);
        EXPECT_EQ (Rows (pane), row.rows);
        juce::StringArray logged;
        for (auto& line : log.Lines())
            if (line.startsWith ("Output:"))
                logged.add (line);
        juce::StringArray expected;
        // An empty row would end in the space after the colon, so both the expected and the logged
        // lines are trimmed before they are compared.
        for (auto& text : row.rows)
            expected.add (("Output: " + text).trimEnd());
        for (auto& line : logged)
            line = line.trimEnd();
        EXPECT_EQ (logged, expected);
    }
    // Rows outside the list, below or above, read as empty text.
    EXPECT_EQ (pane.GetOutputItemText (-1), "");
    EXPECT_EQ (pane.GetOutputItemText (99), "");
}

TEST_F (OutputPaneTest, PostedTextIsDataAndWaitsForTheMessageThread)
{
    // Lines a tool may print that look like the pane's own control messages.
    const juce::StringArray lines { "%STOP_DEBUGGING%", "%INIT_DEBUGGING%", "tab update", "array placeholder expanded.x", "plain" };
    std::thread poster ([&] { for (auto& line : lines) pane.PostOutputPaneMessage (line); });
    // After the join all five posts have been made, yet this thread has not run its message loop,
    // so the count below must still be 0.
    poster.join();
    EXPECT_EQ (pane.GetNumOutputRows(), 0) << "nothing is added on the posting thread";
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return pane.GetNumOutputRows() == lines.size(); }));
    EXPECT_EQ (Rows (pane), lines);

    // A background build collects its output instead.
    server.background = true;
    pane.PostOutputPaneMessage ("hidden");
    // The condition is never true, so the pump runs for its whole time limit and gives "hidden"
    // the chance to appear.
    TestSupport::PumpUntil ([] { return false; }, 200);
    EXPECT_EQ (pane.GetNumOutputRows(), lines.size());
}

// A posted text keeps its place among the messages posted before and after
// it: the controller writes the debugger's stop and resume lines from
// messages of its own, and the debugger posts its lines between them.
TEST_F (OutputPaneTest, PostedTextKeepsItsPlaceAmongOtherMessages)
{
    pane.PostOutputPaneMessage ("Debugger: the first line");
    juce::MessageManager::callAsync ([this] { pane.AddOutputText ("Resuming Execution"); });
    pane.PostLoggedText ("Debugger: the second line");
    juce::MessageManager::callAsync ([this] { pane.AddOutputText ("Hit Breakpoint"); });
    // All four are queued before any is handled, so the rows prove the order of the queue.
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return pane.GetNumOutputRows() == 4; }));
    EXPECT_EQ (Rows (pane), juce::StringArray ({ "Debugger: the first line", "Resuming Execution",
                                                 "Debugger: the second line", "Hit Breakpoint" }))
        << Rows (pane).joinIntoString (" | ");
}

TEST_F (OutputPaneTest, AClickReportsTheRowItsIdAndItsText)
{
    TRowRecorder recorder;
    pane.AddListener (&recorder);
    // Added twice on purpose: each click must still be recorded once.
    pane.AddListener (&recorder);
    pane.AddOutputText ("first\nsecond");

    auto& list = pane.GetOutputList();
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    auto now = juce::Time::getCurrentTime();
    juce::MouseEvent click (source, {}, juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier), 1.0f,
                            0.0f, 0.0f, 0.0f, 0.0f, &list, &list, now, {}, now, 1, false);
    pane.ListboxItemClicked (&list, 1, click);
    // There are two rows, so row 5 is past the end: it is still reported, with a null id and no
    // text. The click without a list, next, reports nothing.
    pane.ListboxItemClicked (&list, 5, click);
    pane.ListboxItemClicked (nullptr, 0, click);
    EXPECT_EQ (recorder.clicked, juce::StringArray ({ "1 id second", "5 null " })) << "once per listener";
    // The recorder is a local and dies before the fixture's pane, which must not keep a pointer to
    // it.
    pane.RemoveListener (&recorder);
}
