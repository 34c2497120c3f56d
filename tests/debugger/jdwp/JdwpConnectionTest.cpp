/*
 * Runs one live debugging session from the handshake to a method's line table, each step feeding
 * the next: a stop in main means Demo is loaded, its type id yields the methods, and main's entry
 * yields the table.
 */
#include "JdwpFixture.h"

#include <gtest/gtest.h>

using namespace JdwpTests;

// The start-up exchange with a real virtual machine: handshake, id sizes,
// version, the loaded classes, and the line table of a method.
TEST (JdwpConnection, StartsUpAgainstARealVirtualMachine)
{
    // Declared before the session so that it is already capturing during start-up and is destroyed
    // after the session.
    LogCapture log;
    TDebugSession session;
    ASSERT_TRUE (session.IsReady()) << session.problem;

    EXPECT_TRUE (log.Contains ("Handshake reply was <JDWP-Handshake>"));
    for (auto* what : { "field", "method", "object", "ref type", "frame" })
        EXPECT_TRUE (log.Contains (juce::String ("GetIDSizes: ") + what + " ID size = 8")) << what;
    EXPECT_TRUE (log.Text().contains ("JDWP Version Java Debug Wire Protocol"));

    TLoadedClass string;
    EXPECT_TRUE (session.comm.FindLoadedClass ("Ljava/lang/String;", string));
    EXPECT_EQ (session.comm.GetClassSignature (string.typeID), "Ljava/lang/String;");

    // Demo loads once main runs: stop at its first line, then list again.
    session.QueueBreakpoint ("LDemo;", MarkerLine ("Demo.java", "main-first"), true);
    session.comm.Resume();
    TEventRecorder::TEvent hit;
    ASSERT_TRUE (session.events.Next ("hit", hit));
    EXPECT_GT (session.comm.GetAllClassIDs(), 100);

    TLoadedClass demo;
    ASSERT_TRUE (session.comm.FindLoadedClass ("LDemo;", demo));
    const auto methods = session.comm.GetMethodInfoForClass (demo.typeID);
    // Points into `methods`, which therefore has to stay alive and unchanged until the last use
    // below.
    const TMethodInfo* mainMethod = nullptr;
    for (auto& m : methods)
        if (m.methodName == "main")
            mainMethod = &m;
    ASSERT_NE (mainMethod, nullptr);
    EXPECT_EQ (mainMethod->jniSignature, "([Ljava/lang/String;)V");

    const auto table = session.comm.GetLineInfoForMethod (demo.typeID, *mainMethod);
    ASSERT_FALSE (table.lines.isEmpty());
    EXPECT_EQ (table.lines.getFirst().lineNumber, MarkerLine ("Demo.java", "main-first") + 1);
    EXPECT_EQ (table.lines.getFirst().lineCodeIndex, table.lowestValidCodeIndex);
    EXPECT_GE (table.highestValidCodeIndex, table.lines.getLast().lineCodeIndex);
}
