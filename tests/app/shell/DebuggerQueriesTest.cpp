// The debugger services' answers on a connection that is attached to no
// virtual machine: what the services give while no test is debugged, and
// what a missing argument gives at any time.

#include "app/shell/CDebuggerQueries.h"
#include "debugger/CJavaVariable.h"
#include "editor/CCodeEditor.h"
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

TEST (DebuggerQueries, TheSourceTabsAnswerForTheirOwnClassesAndNothingPastTheTabs)
{
    CDebugComm connection;
    CDebuggerQueries queries (connection);
    juce::OwnedArray<CCodeEditor> tabs;
    auto* module = tabs.add (new CCodeEditor (nullptr));
    module->className = "Echo";
    module->packageName = "com.author.echo";
    auto* extra = tabs.add (new CCodeEditor (nullptr));
    extra->className = "Helper";

    // Without a virtual machine the tab's (empty) fields are its own, and no
    // reference type is looked up.
    EXPECT_EQ (&extra->classFields, queries.GetSourceTabClassVariables (tabs, "Helper"));
    EXPECT_EQ (nullptr, queries.GetSourceTabClassVariables (tabs, "Missing"));
    EXPECT_EQ (nullptr, queries.GetSourceTabClassVariables (tabs, {}));

    EXPECT_EQ (reinterpret_cast<juce::uint8*> (&module->classId), CDebuggerQueries::GetSourceTabObjectID (tabs, 0));
    EXPECT_EQ (reinterpret_cast<juce::uint8*> (&extra->refTypeId), queries.GetSourceTabRefTypeID (tabs, 1));
    EXPECT_EQ (0, extra->refTypeId);
    for (int index : { -1, 2 })
    {
        EXPECT_EQ (nullptr, CDebuggerQueries::GetSourceTabObjectID (tabs, index));
        EXPECT_EQ (nullptr, queries.GetSourceTabRefTypeID (tabs, index));
    }

    // A module source that has not been parsed yet names its class by its
    // package and class name.
    EXPECT_EQ (juce::String ("Lcom/author/echo/Echo;"), CDebuggerQueries::MainSourceClassSignature (module));
    EXPECT_EQ (juce::String(), CDebuggerQueries::MainSourceClassSignature (nullptr));
}
