#include "app/shell/CMainWindow.h"
#include "runtime/engine/OmbrixObjects.h"
#include "app/shell_window/ShellWindowFixture.h"
#include <gtest/gtest.h>

using namespace ShellWindowFixture;

// Java threads that wait for the message thread inside a native are let go
// first when the controller shuts down: the record's exit signal comes while
// the rack and its modules still exist.
TEST (ShutdownSignal, TheExitSignalComesFirstWhenTheControllerGoes)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;

    struct Heard : juce::Thread::Listener
    {
        void exitSignalSent() override
        {
            ++signals;
            rackStillThere = record != nullptr && record->cabinetManager != nullptr;
        }
        OmbrixObjects* record = nullptr;
        int signals = 0;
        bool rackStillThere = false;
    } heard;

    {
        CMainWindow window ("Ombrix Trellane", "", {});
        auto* record = window.GetMainInterface().GetOmbrixObjects();
        ASSERT_NE (record, nullptr);
        ASSERT_NE (record->exitThread, nullptr);
        EXPECT_FALSE (record->exitThread->threadShouldExit());
        heard.record = record;
        record->exitThread->addListener (&heard);
    }
    EXPECT_EQ (heard.signals, 1);
    EXPECT_TRUE (heard.rackStillThere);
}
