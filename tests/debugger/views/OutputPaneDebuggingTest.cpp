#include "services/CEmptyGlobalsServer.h"
#include "debugger/CDebugComm.h"
#include "debugger/views/COutputPane.h"
#include "debugger/JdwpPacket.h"
#include "host/ui/WindowPaint.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"
#include "platform/TranslationTable.h"
#include <gtest/gtest.h>
#include <thread>

namespace juce
{
// One step of the framework's message loop: dispatches a queued message;
// false when none was queued.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{
    // The module's class and object as the source pane would give them, the
    // commands the buttons ran, and the debugger state the pane asks about.
    class TDebuggingServer : public CEmptyGlobalsServer
    {
    public:
        juce::String moduleClass = "MyModule";
        TJdwpID objectID = 0x1234;
        bool stopped = false;
        juce::Array<int> commands;
        CDebugComm* debugComm = nullptr;

        juce::String GetModuleClassName() override { return moduleClass; }
        juce::uint8* GetSourceTabObjectID (int tab) override
        {
            return tab == 0 ? reinterpret_cast<juce::uint8*> (&objectID) : nullptr;
        }
        bool PerformMenuItem (int id) override { commands.add (id); return true; }
        bool IsDebugging() override { return stopped; }
        bool IsDebuggeeStopped() override { return stopped; }
        CDebugComm* GetDebugComm() override { return debugComm; }
        juce::Array<TThreadEntry*>* GetThreadList() override { return debugComm != nullptr ? &debugComm->threads : nullptr; }
    };

    juce::StringArray TabNames (COutputPane& pane)
    {
        juce::StringArray names;
        if (auto* tabs = pane.GetTitleBar().GetTabBar(); tabs != nullptr && tabs->isVisible())
            names = tabs->getTabNames();
        return names;
    }

    juce::String ButtonStates (COutputPane& pane)
    {
        juce::StringArray states;
        for (auto* button : pane.GetTitleBar().GetBonusButtons())
            states.add (button->getButtonText() + (button->isEnabled() ? "+" : "-"));
        return states.joinIntoString (", ");
    }

    class OutputPaneDebugging : public ::testing::Test
    {
    protected:
        OutputPaneDebugging()
        {
            TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (
                TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/english.tqs").loadFileAsString()));
            pane.setSize (600, 300);
        }
        ~OutputPaneDebugging() override { TranslationTable::SetCurrent (nullptr); }

        void Pump() { TestSupport::PumpUntil ([] { return false; }, 50); }

        juce::ScopedJuceInitialiser_GUI framework;
        TDebuggingServer server;
        COutputPane pane { &server };
    };
}

// Starting debugging adds the tabs and four disabled buttons on a taller
// title bar; only the pane's own pause message enables the buttons; stopping
// takes everything away again and keeps the last tab.
TEST_F (OutputPaneDebugging, TabsAndButtonsComeWithDebuggingAndGoWithIt)
{
    pane.OnDebuggingStarting (false);
    EXPECT_TRUE (TabNames (pane).isEmpty()) << "the start waits for the message thread";
    Pump();
    EXPECT_EQ (TabNames (pane), juce::StringArray ({ "Output", "MyModule", "Locals", "Threads/Call Stack" }));
    EXPECT_EQ (ButtonStates (pane), "resume-, step in-, step over-, step out-");
    EXPECT_EQ (pane.GetTitleBar().GetTitleBarHeight(), 26);
    EXPECT_EQ (pane.GetClassTab().objectID, (TJdwpID) 0x1234);
    EXPECT_TRUE (pane.GetOutputList().isVisible()) << "the log stays until a tab is chosen";

    // A stop enables the views at once and the buttons once its own
    // message has come.
    pane.OnDebugExecutionPaused ({});
    EXPECT_EQ (ButtonStates (pane), "resume-, step in-, step over-, step out-");
    Pump();
    EXPECT_EQ (ButtonStates (pane), "resume+, step in+, step over+, step out+");
    const auto viewsEnabled = [this]
    {
        return juce::String (pane.GetClassTab().view->isEnabled() ? "class+" : "class-")
               + (pane.GetLocalsTab().view->isEnabled() ? " locals+" : " locals-")
               + (pane.GetThreadsView().isEnabled() ? " threads+" : " threads-");
    };
    EXPECT_EQ (viewsEnabled(), "class+ locals+ threads+");

    // The buttons run the debug commands.
    for (auto* button : pane.GetTitleBar().GetBonusButtons())
        button->triggerClick();
    Pump();
    EXPECT_EQ (server.commands, juce::Array<int> ({ 6000, 6003, 6004, 6005 }));

    pane.OnDebugExecutionResumed();
    EXPECT_EQ (ButtonStates (pane), "resume-, step in-, step over-, step out-");
    EXPECT_EQ (viewsEnabled(), "class- locals- threads-") << "the last stop's lists stay, greyed out";

    pane.TitleBarTabSelected (COutputPane::threadsTabIndex);
    EXPECT_TRUE (pane.GetThreadsView().isVisible());
    pane.OnDebuggingStopped();
    Pump();
    EXPECT_TRUE (TabNames (pane).isEmpty());
    EXPECT_EQ (ButtonStates (pane), "");
    EXPECT_EQ (pane.GetTitleBar().GetTitleBarHeight(), 20);
    EXPECT_TRUE (pane.GetOutputList().isVisible());
    EXPECT_FALSE (pane.GetThreadsView().isVisible());
    EXPECT_EQ (pane.GetCurrentTab(), (int) COutputPane::threadsTabIndex);
}

// Without a module class the start adds the one tab "Output" and no buttons.
TEST_F (OutputPaneDebugging, WithoutAModuleClassOnlyTheOutputTabComes)
{
    server.moduleClass = {};
    pane.OnDebuggingStarting (false);
    Pump();
    EXPECT_EQ (TabNames (pane), juce::StringArray ({ "Output" }));
    EXPECT_EQ (ButtonStates (pane), "");
    EXPECT_EQ (pane.GetTitleBar().GetTitleBarHeight(), 20);
}

// A second start without a stop (the source pane's own session, then a test
// client's) leaves the pane as one start does: each tab and button once. A
// second start that finds no module class leaves only the "Output" tab.
TEST_F (OutputPaneDebugging, ARepeatedStartWithoutAStopShowsEveryTabOnce)
{
    pane.OnDebuggingStarting (false);
    pane.OnDebuggingStarting (false);
    Pump();
    EXPECT_EQ (TabNames (pane), juce::StringArray ({ "Output", "MyModule", "Locals", "Threads/Call Stack" }));
    EXPECT_EQ (ButtonStates (pane), "resume-, step in-, step over-, step out-");

    server.moduleClass = {};
    pane.OnDebuggingStarting (false);
    Pump();
    EXPECT_EQ (TabNames (pane), juce::StringArray ({ "Output" }));
    EXPECT_EQ (ButtonStates (pane), "");
    EXPECT_EQ (pane.GetTitleBar().GetTitleBarHeight(), 20);
}

// Text that looks like a control message, from a tool or a module's log, is
// only ever text: it goes into the log and starts or stops nothing.
TEST_F (OutputPaneDebugging, ControlMessagesInTextStayText)
{
    pane.OnDebuggingStarting (false);
    Pump();
    for (auto* text : { "%STOP_DEBUGGING%", "%INIT_DEBUGGING% ", "output pane: debug execution paused" })
    {
        pane.PostOutputPaneMessage (text);
        pane.PostLoggedText (text);
    }
    Pump();
    EXPECT_EQ (TabNames (pane).size(), 4);
    EXPECT_EQ (ButtonStates (pane), "resume-, step in-, step over-, step out-");
    EXPECT_EQ (pane.GetNumOutputRows(), 6);
    EXPECT_EQ (pane.GetOutputItemText (0), "%STOP_DEBUGGING%");
}

// Text that the process log already holds is shown but not logged again.
TEST_F (OutputPaneDebugging, LoggedTextIsShownWithoutASecondLogLine)
{
    LogCapture log;
    pane.PostLoggedText ("from the engine");
    pane.PostOutputPaneMessage ("from a tool");
    Pump();
    EXPECT_EQ (pane.GetNumOutputRows(), 2);
    EXPECT_FALSE (log.Lines().joinIntoString ("\n").contains ("Output: from the engine"));
    EXPECT_TRUE (log.Lines().joinIntoString ("\n").contains ("Output: from a tool"));
}

// The thread row id of a call-stack update travels with its message: two
// updates posted one after the other each reload their own row, and only
// while the program is stopped.
TEST_F (OutputPaneDebugging, CallStackUpdatesCarryTheirThreadRow)
{
    CDebugComm debugger;
    server.debugComm = &debugger;
    JdwpIDSizes.objectIDSize = 8;
    const char* names[] = { "main", "worker" };
    juce::Uuid rows[2];
    for (int i = 0; i < 2; ++i)
    {
        auto* entry = new TThreadEntry();
        entry->name = names[i];
        entry->threadID = (TJdwpID) (i + 1);
        rows[i] = entry->id;
        entry->callStack.bValid = true;
        auto* frame = entry->callStack.frames.add (new TStackFrame());
        frame->locationText = juce::String (names[i]) + ".run, line 1";
        debugger.threads.add (entry);
    }
    TDebugLocation where;
    where.threadID = 1;
    pane.GetThreadsView().RefreshThreads (where);
    auto& stack = pane.GetThreadsView().GetCallStackList();
    EXPECT_EQ (stack.GetItemText (0), "main.run, line 1");

    pane.PostUpdateCallStack (rows[1]);
    Pump();
    EXPECT_EQ (stack.GetItemText (0), "main.run, line 1") << "nothing while the program runs";

    server.stopped = true;
    std::thread other ([&] { pane.PostUpdateCallStack (rows[1]); pane.PostUpdateCallStack (rows[0]); });
    other.join();
    Pump();
    EXPECT_EQ (pane.GetThreadsView().GetSelectedThreadID(), (TJdwpID) 1) << "the last update names the main thread";
    server.debugComm = nullptr;
    JdwpIDSizes.objectIDSize = 0;
}

namespace
{
    // The pane in a window of its own on the desktop, under a transparent
    // component that counts the window's paints.
    class TPaneWindow : public juce::Component
    {
    public:
        explicit TPaneWindow (COutputPane& pane)
        {
            setOpaque (true);
            addAndMakeVisible (pane);
            addAndMakeVisible (watch);
            watch.setAlwaysOnTop (true);
            setBounds (40, 40, 600, 300);
            pane.setBounds (getLocalBounds());
            watch.setBounds (getLocalBounds());
            addToDesktop (0);
            setVisible (true);
        }
        ~TPaneWindow() override { removeFromDesktop(); }
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::black); }

        struct TWatch : juce::Component
        {
            TWatch() { setInterceptsMouseClicks (false, false); }
            void paint (juce::Graphics&) override { ++paints; }
            int paints = 0;
        } watch;
    };

    // Dispatches the messages queued now, and those they queue before a
    // message posted now comes; the loop does not wait for timers meanwhile.
    void DispatchQueued()
    {
        bool reached = false;
        juce::MessageManager::callAsync ([&reached] { reached = true; });
        while (! reached)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                std::this_thread::yield();
    }
}

// A tab chosen while debugging is painted at the next turn of the message
// loop, not at the display's next frame.
TEST_F (OutputPaneDebugging, AChosenTabIsPaintedAtOnce)
{
    TPaneWindow window (pane);
    pane.OnDebuggingStarting (false);
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return TabNames (pane).size() == 4; }, 5000));
    ASSERT_TRUE (TestSupport::PumpUntil ([&window] { return window.isShowing() && window.watch.paints > 0; }, 5000));
    auto* tabs = pane.GetTitleBar().GetTabBar();
    ASSERT_NE (tabs, nullptr);

    for (const int tab : { (int) COutputPane::threadsTabIndex, (int) COutputPane::localsTabIndex, (int) COutputPane::outputTab })
    {
        // The display's word on the last paint is in before the tab is
        // chosen: until then the window may paint nothing.
        Pump();
        ASSERT_TRUE (TestSupport::PumpUntil ([&window] { return ! IsWindowPaintPending (window); }, 5000));
        const int before = window.watch.paints;
        tabs->setCurrentTabIndex (tab);
        DispatchQueued();
        EXPECT_EQ (pane.GetCurrentTab(), tab);
        EXPECT_GT (window.watch.paints, before) << "tab " << tab;
    }
}

