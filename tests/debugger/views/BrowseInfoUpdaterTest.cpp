#include "../jdwp/JdwpFixture.h"
#include "services/CEmptyGlobalsServer.h"
#include "debugger/CDebugComm.h"
#include "support/LogCapture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace JdwpTests;

namespace
{
// The source pane's main class and the test client's state, as the
// controller would answer them.
class TUpdaterServer : public CEmptyGlobalsServer
{
public:
    juce::String mainClass;
    bool testClientRunning = false;
    juce::String GetMainSourceClassSignature() override { return mainClass; }
    bool IsTestClientRunning() override { return testClientRunning; }
};

struct TActionRecorder : public juce::ActionListener
{
    juce::StringArray messages;
    void actionListenerCallback (const juce::String& message) override { messages.add (message); }
};

class BrowseInfoUpdater : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (vm.Start ("Updater", FixtureClasses(), problem)) << problem;
        comm.SetPort (vm.GetPort());
        comm.addActionListener (&actions);
        comm.startThread();
        ASSERT_TRUE (WaitForAttach (comm));
        // Let the program run until its classes are loaded.
        comm.Resume();
        ASSERT_TRUE (WaitUntil ([&] { TLoadedClass c; return comm.FindLoadedClass ("LUpdaterLevel5;", c); }));
    }

    void TearDown() override
    {
        comm.StopThreads (2000);
        comm.removeActionListener (&actions);
    }

    bool RunPass()
    {
        comm.UpdateDebugBrowseInfo();
        return WaitUntil ([&] { return ! comm.IsUpdaterRunning(); }, 30000);
    }

    const TClassDebugInfo* Record (const juce::OwnedArray<TClassDebugInfo>& table, const juce::String& signature)
    {
        for (auto* record : table)
            if (record != nullptr && record->signature == signature)
                return record;
        return nullptr;
    }

    int Count (const juce::OwnedArray<TClassDebugInfo>& table, const juce::String& signature)
    {
        int n = 0;
        for (auto* record : table)
            n += record != nullptr && record->signature == signature ? 1 : 0;
        return n;
    }

    static bool HasMethod (const TClassDebugInfo& record, const juce::String& name)
    {
        for (auto* method : record.methods)
            if (method != nullptr && method->methodInfo.methodName == name)
                return true;
        return false;
    }

    static bool HasField (const TClassDebugInfo& record, const juce::String& name)
    {
        for (auto* field : record.memberVariables)
            if (field != nullptr && field->fieldName == name)
                return true;
        return false;
    }

    juce::ScopedJuceInitialiser_GUI framework;
    TUpdaterServer server;
    TDebuggeeVM vm;
    juce::String problem;
    CDebugComm comm { &server };
    TActionRecorder actions;
};
} // namespace

// One pass from the main class: the classes its fields reach, once each and
// four levels deep, library classes kept apart and never read twice, the
// superclass chain merged in; the pass is logged and announced.
TEST_F (BrowseInfoUpdater, APassRecordsTheClassesTheMainClassReaches)
{
    server.mainClass = "LUpdater;";
    LogCapture log;
    ASSERT_TRUE (RunPass());
    TestSupport::PumpUntil ([&] { return actions.messages.contains ("debugger browse info updated"); });
    EXPECT_TRUE (actions.messages.contains ("debugger browse info updated"));
    EXPECT_TRUE (log.Text().contains ("<debug> UpdateBrowseInfo took ")) << log.Text();
    EXPECT_TRUE (log.Contains ("added Ljava/lang/String; to perm browse info array"));

    const juce::ScopedLock hold (comm.commLock);
    // The pass's line counts what each list received.
    juce::String passLine;
    for (auto& line : log.Lines())
        if (line.startsWith ("<debug> UpdateBrowseInfo took "))
            passLine = line;
    EXPECT_TRUE (passLine.endsWith (" ms for " + juce::String (comm.classInfos.size()) + " local classes and "
                                    + juce::String (comm.libraryClassInfos.size()) + " perm classes"))
        << passLine;
    auto* main = Record (comm.classInfos, "LUpdater;");
    ASSERT_NE (main, nullptr);
    EXPECT_TRUE (HasMethod (*main, "sum"));
    EXPECT_TRUE (HasMethod (*main, "baseMethod")) << "a module superclass gives its methods";
    EXPECT_FALSE (HasField (*main, "baseField")) << "but not its fields";

    EXPECT_EQ (Count (comm.classInfos, "LUpdaterNode;"), 1) << "two fields of one class make one record";
    // The methods' locals are followed first, and "this" of an instance
    // method is one: the main class's fields are reached from that record,
    // one level down, so the chain of field types ends a level early.
    for (auto* level : { "LUpdaterLevel1;", "LUpdaterLevel2;", "LUpdaterLevel3;" })
        EXPECT_NE (Record (comm.classInfos, level), nullptr) << level;
    EXPECT_EQ (Record (comm.classInfos, "LUpdaterLevel4;"), nullptr) << "depth 4 is not followed";
    EXPECT_EQ (Record (comm.classInfos, "LUpdaterLevel5;"), nullptr);

    EXPECT_EQ (Count (comm.libraryClassInfos, "Ljava/lang/String;"), 1);
    EXPECT_EQ (Record (comm.classInfos, "Ljava/lang/String;"), nullptr);
    EXPECT_NE (Record (comm.libraryClassInfos, "Ljava/util/ArrayList;"), nullptr);
}

// A second pass finds the library records of the first: the String class is
// not recorded again, and a class whose superclass is a recorded library
// class takes its methods and fields.
TEST_F (BrowseInfoUpdater, ASecondPassReusesTheLibraryRecords)
{
    server.mainClass = "LUpdater;";
    ASSERT_TRUE (RunPass());
    ASSERT_TRUE (RunPass());
    const juce::ScopedLock hold (comm.commLock);
    EXPECT_EQ (Count (comm.libraryClassInfos, "Ljava/lang/String;"), 1);
    auto* listed = Record (comm.classInfos, "LUpdaterList;");
    ASSERT_NE (listed, nullptr);
    EXPECT_TRUE (HasField (*listed, "own"));
    EXPECT_TRUE (HasField (*listed, "size")) << "a library superclass gives its fields";
    EXPECT_TRUE (HasMethod (*listed, "ensureCapacity"));
}

// What makes a pass do nothing, or replace the classes with nothing.
TEST_F (BrowseInfoUpdater, PassesWithoutAClassOrWhileATestClientRuns)
{
    server.mainClass = "LUpdater;";
    ASSERT_TRUE (RunPass());
    const auto recorded = [&] { const juce::ScopedLock hold (comm.commLock); return comm.classInfos.size(); };
    ASSERT_GT (recorded(), 0);

    // No source tab: false at once, nothing changed.
    server.mainClass = {};
    EXPECT_FALSE (comm.UpdateBrowseInfo());
    EXPECT_GT (recorded(), 0);

    // A running test client: no pass starts.
    server.mainClass = "LUpdater;";
    server.testClientRunning = true;
    comm.UpdateDebugBrowseInfo();
    EXPECT_FALSE (comm.IsUpdaterRunning());
    server.testClientRunning = false;

    // A main class the machine has not loaded empties the local classes.
    server.mainClass = "LNeverLoaded;";
    EXPECT_FALSE (comm.UpdateBrowseInfo());
    EXPECT_EQ (recorded(), 0);
}

// A new start stops the running pass; when that pass cannot end within
// 500 ms, no new one starts, the stopped pass changes nothing, and the
// next start runs.
TEST_F (BrowseInfoUpdater, ANewStartStopsTheRunningPass)
{
    server.mainClass = "LUpdater;";
    LogCapture log;
    {
        // The pass cannot make a request while the lock is held here.
        const juce::ScopedLock hold (comm.commLock);
        comm.UpdateDebugBrowseInfo();
        ASSERT_TRUE (comm.IsUpdaterRunning());
        comm.UpdateDebugBrowseInfo();
        EXPECT_TRUE (log.Contains ("UpdateDebugBrowseInfo: couldn't kill previous thread"));
    }
    ASSERT_TRUE (WaitUntil ([&] { return ! comm.IsUpdaterRunning(); }, 30000));
    EXPECT_FALSE (log.Text().contains ("<debug> UpdateBrowseInfo took"));
    {
        const juce::ScopedLock hold (comm.commLock);
        EXPECT_TRUE (comm.classInfos.isEmpty());
    }
    ASSERT_TRUE (RunPass());
    EXPECT_TRUE (log.Text().contains ("<debug> UpdateBrowseInfo took"));
}
