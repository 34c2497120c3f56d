#include "services/CEmptyGlobalsServer.h"
#include "debugger/CDebugComm.h"
#include "debugger/JdwpPacket.h"
#include "debugger/views/CThreadsSubPane.h"
#include "ResizerBarDrag.h"
#include "support/TestSupport.h"
#include "platform/TranslationTable.h"
#include <gtest/gtest.h>

namespace
{
    // A debugger connection that is not connected, whose thread cache the
    // test fills as a stop would.
    class TThreadsServer : public CEmptyGlobalsServer
    {
    public:
        CDebugComm debugger;
        CDebugComm* GetDebugComm() override { return &debugger; }
        juce::Array<TThreadEntry*>* GetThreadList() override { return &debugger.threads; }
    };

    struct TFrameRecorder : public CThreadsSubPane::Listener
    {
        juce::StringArray frames;
        void FrameSelected (const TDebugLocation& location, const TJdwpID* frameID) override
        {
            frames.add (juce::String ((juce::int64) location.codeIndex) + "/" + juce::String ((juce::int64) *frameID));
        }
    };

    class ThreadsView : public ::testing::Test
    {
    protected:
        ThreadsView()
        {
            TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (
                TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/english.tqs").loadFileAsString()));
            view.AddListener (&recorder);
            // The widths a virtual machine announces when it connects.
            JdwpIDSizes.objectIDSize = 8;
        }
        ~ThreadsView() override
        {
            JdwpIDSizes.objectIDSize = 0;
            TranslationTable::SetCurrent (nullptr);
        }

        // A thread with `frames` frames; a stack that was never fetched when
        // `valid` is false.
        TThreadEntry* AddThread (const juce::String& name, TJdwpID id, int frames, bool valid = true)
        {
            auto* entry = new TThreadEntry();
            entry->name = name;
            entry->threadID = id;
            entry->callStack.bValid = valid;
            for (int i = 0; i < frames; ++i)
            {
                auto* frame = entry->callStack.frames.add (new TStackFrame());
                frame->location.codeIndex = 10 * (i + 1);
                frame->frameID = (TJdwpID) (100 + i);
                frame->locationText = name + " frame " + juce::String (i);
            }
            server.debugger.threads.add (entry);
            return entry;
        }

        juce::StringArray StackRows()
        {
            juce::StringArray rows;
            auto& list = view.GetCallStackList();
            for (int i = 0; i < list.GetModel()->getNumRows(); ++i)
                rows.add (list.GetItemText (i));
            return rows;
        }

        TDebugLocation StopIn (TJdwpID thread)
        {
            TDebugLocation location;
            location.threadID = thread;
            return location;
        }

        juce::ScopedJuceInitialiser_GUI framework;
        TThreadsServer server;
        CThreadsSubPane view { &server };
        TFrameRecorder recorder;
    };
}

TEST_F (ThreadsView, TheBarSplitsTheViewAndStopsShortOfEitherEdge)
{
    view.setSize (1000, 300);
    EXPECT_EQ (view.GetThreadsList().getBounds(), juce::Rectangle<int> (0, 0, 400, 300));
    EXPECT_EQ (view.GetResizerBar().getBounds(), juce::Rectangle<int> (400, 0, 2, 300));
    EXPECT_EQ (view.GetCallStackList().getBounds(), juce::Rectangle<int> (402, 0, 598, 300));

    // The last drag wanders down the bar: only the movement across counts.
    struct TDrag { int toX; int barX; int dy; };
    const TDrag drags[] = { { 100, 150, 0 }, { 990, 1000 - 2 - 150, 0 }, { 500, 500, 0 }, { 450, 450, 60 } };
    auto& bar = view.GetResizerBar();
    for (auto& drag : drags)
    {
        DebuggerViewTests::DragResizerBar (bar, drag.toX, drag.dy);
        EXPECT_EQ (bar.getX(), drag.barX) << drag.toX;
        EXPECT_EQ (view.GetThreadsList().getWidth(), drag.barX);
        EXPECT_EQ (view.GetCallStackList().getX(), drag.barX + 2);
    }
    view.setSize (2000, 300);
    EXPECT_EQ (bar.getX(), 900) << "the split keeps its proportion";
}

// Choosing the stopped thread lists its frames and reports the top one at
// once; a stack still coming and a thread the debugger lost show a message
// row, which reports nothing when chosen.
TEST_F (ThreadsView, ThreadsAndTheirCallStacks)
{
    AddThread ("main", 1, 3);
    AddThread ("pending", 2, 0, false);
    AddThread ("idle", 3, 0, true);

    // Greyed out since the last resume: a stop enables the view again.
    view.setEnabled (false);
    view.RefreshThreads (StopIn (1));
    EXPECT_TRUE (view.isEnabled());
    auto& threads = view.GetThreadsList();
    juce::StringArray names;
    for (int i = 0; i < threads.GetModel()->getNumRows(); ++i)
        names.add (threads.GetItemText (i));
    EXPECT_EQ (names, juce::StringArray ({ "main", "pending", "idle" }));
    EXPECT_EQ (StackRows(), juce::StringArray ({ "main frame 0", "main frame 1", "main frame 2" }));
    EXPECT_EQ (recorder.frames, juce::StringArray ({ "10/100" }));

    view.GetCallStackList().SelectRow (2);
    EXPECT_EQ (recorder.frames.size(), 2);
    EXPECT_EQ (recorder.frames[1], "30/102");

    struct TCase { int threadRow; const char* shown; };
    const TCase cases[] = { { 1, "[retrieving call stack information...]" }, { 2, "[no call stack available]" } };
    for (auto& c : cases)
    {
        view.GetThreadsList().SelectRow (c.threadRow);
        EXPECT_EQ (StackRows(), juce::StringArray ({ c.shown }));
        const int reported = recorder.frames.size();
        view.GetCallStackList().SelectRow (0);
        EXPECT_EQ (recorder.frames.size(), reported) << "a message row reports nothing";
    }

    // A row whose thread has gone from the debugger's cache.
    const auto goneRow = view.GetThreadsList().GetItemId (0);
    server.debugger.threads.DeleteAll();
    view.SelectThreadRow (goneRow);
    EXPECT_EQ (StackRows(), juce::StringArray ({ "[no call stack available]" }));
}

TEST_F (ThreadsView, OfTwoThreadsWithOneIdTheLastIsChosen)
{
    AddThread ("first", 7, 1);
    auto* second = AddThread ("second", 7, 2);
    view.RefreshThreads (StopIn (7));
    EXPECT_EQ (view.GetThreadsList().getSelectedRow(), 1);
    EXPECT_EQ (StackRows().size(), second->callStack.frames.size());

    // A thread that is not among them selects nothing.
    recorder.frames.clear();
    view.RefreshThreads (StopIn (99));
    EXPECT_EQ (view.GetThreadsList().getSelectedRow(), -1);
    EXPECT_TRUE (StackRows().isEmpty());
    EXPECT_TRUE (recorder.frames.isEmpty());
}
