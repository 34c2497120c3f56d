// The debugger services' answers on a connection that is attached to no
// virtual machine: what the services give while no test is debugged, and
// what a missing argument gives at any time.

#include "app/shell/CDebuggerQueries.h"
#include "debugger/CJavaVariable.h"
#include <gtest/gtest.h>

TEST (DebuggerQueries, WithoutAVirtualMachineOrWithoutArgumentsEveryQueryAnswersNothing)
{
    CDebugComm connection;
    CDebuggerQueries queries (connection);
    EXPECT_FALSE (queries.IsDebugging());
    EXPECT_FALSE (queries.IsDebuggeeStopped());
    EXPECT_FALSE (queries.IsDebuggeeRunning());

    const juce::uint8 slot[8] = { 1, 0, 0, 0, 0, 0, 0, 0 };
    juce::OwnedArray<CJavaVariable> fields;
    juce::String className, methodName;
    int line = -1;
    TDebugLocation location;

    // Not attached: a class's fields are not asked for at all.
    EXPECT_FALSE (queries.GetVariablesForClass (slot, &fields, true));
    EXPECT_TRUE (fields.isEmpty());

    // Missing arguments, each answered before the connection is asked.
    queries.GetVariableInfo (nullptr, true);
    EXPECT_FALSE (queries.GetVariablesForClass (nullptr, &fields, true));
    EXPECT_FALSE (queries.GetVariablesForClass (slot, nullptr, true));
    EXPECT_FALSE (queries.RetrieveObjectValues (nullptr, &fields, true));
    EXPECT_FALSE (queries.RetrieveObjectValues (slot, nullptr, true));
    EXPECT_FALSE (queries.GetThreadIDs (nullptr, true));
    EXPECT_FALSE (queries.GetCallStack (slot, nullptr));
    EXPECT_FALSE (queries.GetLocalVariables (nullptr, &fields, true));
    EXPECT_FALSE (queries.GetLocalVariables (&location, nullptr, true));
    EXPECT_FALSE (queries.GetValueOfLocalVariable (&location, slot, nullptr));
    EXPECT_FALSE (queries.FillClassVariable ("foo.Bar", nullptr, true));
    EXPECT_FALSE (queries.GetArrayElements (nullptr, 0, 4));
    EXPECT_FALSE (queries.GetObjectFields (nullptr, true, 0, 4));
    EXPECT_EQ (0, queries.GetLocationInfo (nullptr, className, methodName, line, true));
    EXPECT_FALSE (queries.HasSuperclassBesidesObject (nullptr));
    EXPECT_EQ (0, queries.GetClassFields (nullptr));
    EXPECT_EQ (0, queries.GetArrayLength (nullptr));
    EXPECT_EQ (nullptr, queries.GetArrayElementTypeID (nullptr));
    EXPECT_FALSE (queries.GetObjectValues (slot, nullptr));
    EXPECT_FALSE (queries.RefreshThreadList (nullptr));
    EXPECT_EQ (&connection.threads, queries.GetThreadList());
}

TEST (DebuggerQueries, ClassNamesBecomeSignaturesOnce)
{
    EXPECT_EQ (juce::String ("Lfoo/Bar;"), CDebuggerQueries::ClassSignatureOf ("foo.Bar"));
    EXPECT_EQ (juce::String ("Lfoo/Bar;"), CDebuggerQueries::ClassSignatureOf ("Lfoo/Bar;"));
    EXPECT_EQ (juce::String ("LBar;"), CDebuggerQueries::ClassSignatureOf ("Bar"));
}
