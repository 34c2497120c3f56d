// Breakpoints on lines inside anonymous classes, set as the author sets them
// (F9 in the tab while a session runs) against a real virtual machine, and
// held side by side with where the JDK's own line debugger stops for
// "stop at Outer$1:<line>".

#include "LiveSessionFixture.h"
#include "platform/TranslationTable.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <mutex>

namespace AnonymousBreakpoints
{
const char* const anonFile = "com/example/anon/Anon.java";

int Marker (const char* name) { return JdwpTests::MarkerLine (anonFile, name); }

class TServer : public TLiveSessionServer
{
public:
    juce::String GetModulePackageName() override { return "com.example.anon"; }
};

class THost : public TStandInSessionHost
{
public:
    juce::Array<TClassFileLines> builtClasses;

    void ReportBreakpointHit (const TDebugLocation& location) override { Add (location); }
    void ReportStepCompleted (const TDebugLocation& location) override { Add (location); }
    juce::Array<TClassFileLines> GetBuiltClassLines() override { return builtClasses; }

    bool Next (size_t& seen, TDebugLocation& location)
    {
        if (! TestSupport::PumpUntil ([&] { const std::lock_guard<std::mutex> hold (lock); return stops.size() > seen; }, 20000))
            return false;
        const std::lock_guard<std::mutex> hold (lock);
        location = stops[seen++];
        return true;
    }

private:
    void Add (const TDebugLocation& location)
    {
        const std::lock_guard<std::mutex> hold (lock);
        stops.push_back (location);
    }

    std::mutex lock;
    std::vector<TDebugLocation> stops;
};

// Where jdb first stops for "stop at <place>", as "<class>.<method>(), line=<n>".
juce::String JdbStop (const juce::String& place)
{
    const auto jdb = juce::File (TRELLANE_TEST_JDK_HOME).getChildFile ("bin/jdb");
    const auto out = TestSupport::GetTestRoot().getChildFile ("jdb").getNonexistentChildFile ("stop", ".txt");
    out.getParentDirectory().createDirectory();
    // jdb reads its commands as they come: "quit" follows once the stop is
    // written, or after a minute without one.
    const juce::String script =
        "out=\"$1\"; ( printf 'stop at %s\\nrun\\n' \"$2\"; "
        "for i in $(seq 600); do grep -q 'Breakpoint hit' \"$out\" && break; sleep 0.1; done; printf 'quit\\n' ) "
        "| \"$3\" -classpath \"$4\" com.example.anon.Anon >\"$out\" 2>&1";
    juce::ChildProcess process;
    if (! process.start (juce::StringArray { "bash", "-c", script, "bash", out.getFullPathName(), place,
                                             jdb.getFullPathName(), JdwpTests::FixtureClasses().getFullPathName() }))
        return "jdb did not start";
    process.waitForProcessToFinish (90000);
    const auto text = out.loadFileAsString();
    const auto hit = text.fromFirstOccurrenceOf ("Breakpoint hit:", false, false).upToFirstOccurrenceOf ("\n", false, false);
    return hit.fromFirstOccurrenceOf ("\", ", false, false).upToFirstOccurrenceOf (" bci=", false, false).trim();
}
} // namespace AnonymousBreakpoints

class AnonymousBreakpointTest : public LiveSessionTest<AnonymousBreakpoints::TServer, AnonymousBreakpoints::THost>
{
protected:
    void Start (const juce::Array<TClassFileLines>& builtClasses)
    {
        host.builtClasses = builtClasses;
        StartSession ("com.example.anon.Anon", AnonymousBreakpoints::anonFile, "Anon");
    }

    // F9 on the line, worked off by the debugger's thread.
    void Toggle (int line)
    {
        auto& editor = *host.tabs[0];
        editor.GetDocument().SetBreakpoint (line, true);
        session->OnBreakpointToggled (line, true, &editor);
        EXPECT_TRUE (JdwpTests::WaitUntil ([this] { return ! vm->comm.HasQueuedRequests(); }));
    }

    juce::String Place (const TDebugLocation& location)
    {
        return vm->MethodOf (location).replaceCharacter ('/', '.') + "(), line=" + juce::String (vm->LineOf (location));
    }
};

// F9 in the body of an anonymous class, and of one inside it, stops where jdb
// stops for the class the compiler made, before the code after the body runs;
// a step goes on in that body.
TEST_F (AnonymousBreakpointTest, ABreakpointInAnAnonymousClassStopsWhereJdbStops)
{
    using AnonymousBreakpoints::Marker;
    const int inRun = Marker ("inRun"), inInner = Marker ("inInner");
    const auto jdbInRun = AnonymousBreakpoints::JdbStop ("com.example.anon.Anon$1:" + juce::String (inRun + 1));
    const auto jdbInInner = AnonymousBreakpoints::JdbStop ("com.example.anon.Anon$1$1:" + juce::String (inInner + 1));
    EXPECT_EQ (jdbInRun, "com.example.anon.Anon$1.run(), line=" + juce::String (inRun + 1));
    EXPECT_EQ (jdbInInner, "com.example.anon.Anon$1$1.run(), line=" + juce::String (inInner + 1));

    Start (ReadClassLinesBelow (JdwpTests::FixtureClasses()));
    Toggle (inRun);
    Toggle (inInner);
    vm->comm.Resume();

    size_t seen = 0;
    TDebugLocation stop;
    ASSERT_TRUE (host.Next (seen, stop));
    EXPECT_EQ (Place (stop), jdbInRun);
    session->HandleDebugCommand (6004);   // step over
    ASSERT_TRUE (host.Next (seen, stop));
    EXPECT_EQ (Place (stop), "com.example.anon.Anon$1.run(), line=" + juce::String (inRun + 2));
    vm->comm.Resume();
    ASSERT_TRUE (host.Next (seen, stop));
    EXPECT_EQ (Place (stop), jdbInInner);
    EXPECT_FALSE (vm->vm.GetOutput().contains ("total")) << "the stops come before the code after the bodies";
    EXPECT_TRUE (server.Output().isEmpty()) << server.Output().joinIntoString ("\n");
}

// Without built classes to name the body's class, F9 there is refused in the
// output pane and asks the debugger for nothing; a line outside the bodies
// still goes to the class around them.
TEST_F (AnonymousBreakpointTest, WithoutTheBuiltClassesABreakpointInAnAnonymousClassIsRefused)
{
    using AnonymousBreakpoints::Marker;
    // The author's English text, with the line and the tab in it.
    TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (
        TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/english.tqs").loadFileAsString()));
    const juce::ScopeGuard noTable { [] { TranslationTable::SetCurrent (nullptr); } };
    Start ({});
    Toggle (Marker ("inRun"));
    ASSERT_EQ (server.Output().size(), 1) << server.Output().joinIntoString ("\n");
    EXPECT_TRUE (server.Output()[0].startsWith ("Breakpoint on line " + juce::String (Marker ("inRun") + 1)
                                                + " of Anon not set: the line is inside an anonymous class"))
        << server.Output()[0];
    Toggle (Marker ("after"));
    vm->comm.Resume();
    size_t seen = 0;
    TDebugLocation stop;
    ASSERT_TRUE (host.Next (seen, stop));
    EXPECT_EQ (Place (stop), "com.example.anon.Anon.main(), line=" + juce::String (Marker ("after") + 1))
        << "the first stop, after both bodies ran";
}
