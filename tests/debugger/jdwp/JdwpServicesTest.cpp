/*
 * Drives one stop in the Demo program through the controller's services interface: refusals before
 * the attach, then a breakpoint hit whose location, call stack and local values are read back, and
 * the detached state at the end.
 */
#include "JdwpFixture.h"
#include "app/shell/CMainInterface.h"

#include <gtest/gtest.h>

using namespace JdwpTests;

namespace
{
const juce::uint8* Bytes (const TJdwpID& id)
{
    // Points into the caller's own ID, so that variable must outlive the use of the pointer.
    return reinterpret_cast<const juce::uint8*> (&id);
}
} // namespace

// The debugger services that the editor's tooltips and the debugger views
// ask reach the controller's connection to a real virtual machine.
TEST (JdwpServices, TheControllerAnswersFromItsDebuggerConnection)
{
    TDebuggeeVM vm;
    juce::String problem;
    ASSERT_TRUE (vm.Start ("Demo", FixtureClasses(), problem)) << problem;

    CMainInterface controller;
    CGlobalsServer& services = controller;
    auto* comm = services.GetDebugComm();
    ASSERT_NE (comm, nullptr);
    EXPECT_FALSE (services.IsDebugging());
    juce::OwnedArray<CJavaVariable> none;
    EXPECT_FALSE (services.GetLocalVariables (nullptr, &none, false));

    TEventRecorder events;
    comm->AddListener (&events);
    comm->SetPort (vm.GetPort());
    comm->startThread();
    ASSERT_TRUE (WaitForAttach (*comm));

    const int callLine = MarkerLine ("Demo.java", "main-call");
    // Queued while the machine is still held before main; after the resume, main could run past
    // the line before the breakpoint stood.
    comm->QueueRequest (std::make_unique<TBreakpointRequest> ("LDemo;", callLine, true));
    ASSERT_TRUE (WaitUntil ([&] { const juce::ScopedLock hold (comm->commLock); return comm->incomingRequests.isEmpty(); }));
    // Counts as running although the machine is still suspended: no stop has been reported yet.
    EXPECT_TRUE (services.IsDebuggeeRunning());
    comm->Resume();
    TEventRecorder::TEvent hit;
    ASSERT_TRUE (events.Next ("hit", hit));

    EXPECT_TRUE (services.IsDebugging());
    EXPECT_TRUE (services.IsDebuggeeStopped());
    EXPECT_FALSE (services.IsDebuggeeRunning());

    juce::String className, methodName;
    int line = -1;
    EXPECT_EQ (services.GetLocationInfo (&hit.location, className, methodName, line, true), 3);
    EXPECT_EQ (className + "." + methodName, "Demo.main");
    EXPECT_EQ (line, callLine + 1);

    TCallStack stack;
    ASSERT_TRUE (services.GetCallStack (Bytes (hit.location.threadID), &stack));
    ASSERT_FALSE (stack.frames.isEmpty());

    juce::OwnedArray<CJavaVariable> locals;
    ASSERT_TRUE (services.GetLocalVariables (&hit.location, &locals, false));
    std::map<juce::String, juce::String> values;
    // Frame 0 is the innermost, where the breakpoint hit. A local that can't be read stays out of
    // the map, so its lookup below yields an empty string and fails the comparison.
    for (auto* local : locals)
        if (services.GetValueOfLocalVariable (&hit.location, Bytes (stack.frames[0]->frameID), local))
            values[local->fieldName] = local->valueText;
    EXPECT_EQ (values["i"], "3");
    EXPECT_EQ (values["s"], "\"abc\"");

    comm->StopThreads (2000);
    // The recorder is destroyed before the controller that owns the connection, so it has to be
    // unregistered here.
    comm->RemoveListener (&events);
    EXPECT_FALSE (services.IsDebugging());
}
