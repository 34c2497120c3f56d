#include "JdwpFixture.h"

#include "debugger/JdwpValueText.h"

#include <gtest/gtest.h>

using namespace JdwpTests;

namespace
{
    CJavaVariable* Find (const juce::OwnedArray<CJavaVariable>& variables, const juce::String& name)
    {
        for (auto* v : variables)
            if (v != nullptr && v->fieldName == name)
                return v;
        return nullptr;
    }

    juce::StringArray NamesOf (const juce::OwnedArray<CJavaVariable>& variables)
    {
        juce::StringArray names;
        for (auto* v : variables)
            names.add (v->fieldName);
        return names;
    }

    // A session of Values stopped at its "@values-stop" line, with the call
    // stack of the stopped thread and the locals of its top frame.
    struct TStoppedValues
    {
        TStoppedValues()
        {
            if (! session.IsReady())
                return;
            session.QueueBreakpoint ("LValues;", MarkerLine ("Values.java", "values-stop"), true);
            session.comm.Resume();
            // Generous: beside a sanitizer run, many machines start at once.
            if (! session.events.Next ("hit", hit, 60000)
                || ! session.comm.GetCallStack (hit.location.threadID, stack, 15000) || stack.frames.isEmpty())
                return;
            top = stack.frames.getFirst();
            stopped = session.comm.GetLocalVariables (top->location, locals, false);
        }

        // A local with its value read.
        CJavaVariable* Local (const juce::String& name)
        {
            auto* v = Find (locals, name);
            if (v != nullptr)
            {
                EXPECT_TRUE (session.comm.GetValueOfLocalVariable (top->location, &top->frameID, v)) << name;
            }
            return v;
        }

        TDebugSession session { "Values" };
        TEventRecorder::TEvent hit;
        TCallStack stack;
        TStackFrame* top = nullptr;
        juce::OwnedArray<CJavaVariable> locals;
        bool stopped = false;
    };
}

TEST (JdwpValues, LocalsOfEveryKindAtAStop)
{
    LogCapture log;
    TStoppedValues at;
    ASSERT_TRUE (at.session.IsReady()) << at.session.problem;
    ASSERT_TRUE (at.stopped);

    const auto stopLine = MarkerLine ("Values.java", "values-stop") + 1;
    EXPECT_EQ (at.top->locationText, "Values.main, line " + juce::String (stopLine));
    EXPECT_TRUE (SameJdwpID (at.stack.threadID, at.hit.location.threadID, TJdwpIDKind::object));

    const std::pair<const char*, const char*> expected[] = {
        { "smallByte", "127 (7f)" },
        { "highByte", "-128 (80)" },
        { "letter", "'A' (65)" },
        { "negativeShort", "-5" },
        { "i", "3" },
        { "lowest", "-9223372036854775808" },
        { "lowestInt", "-2147483648" },
        { "tenth", "0.1" },
        { "huge", "1e+20" },
        { "yes", "true" },
        { "s", "\"abc\"" },
        { "nothing", "null" },
        { "c", "RED (0)" },
    };
    for (const auto& [name, text] : expected)
    {
        auto* v = at.Local (name);
        ASSERT_NE (v, nullptr) << name;
        EXPECT_EQ (v->valueText, text) << name;
        EXPECT_TRUE (v->bValueCurrent) << name;
    }
    // An object names its own class and the number the machine gives it.
    auto* holder = at.Local ("holder");
    ASSERT_NE (holder, nullptr);
    EXPECT_EQ (holder->valueText, "instance of Values$Holder (id="
                                      + juce::String (juce::ByteOrder::swapIfLittleEndian ((juce::uint64) holder->objectID)) + ")");

    EXPECT_EQ (Find (at.locals, "i")->objectID, 0u);
    EXPECT_EQ (Find (at.locals, "nothing")->objectID, 0u);
    EXPECT_NE (Find (at.locals, "s")->objectID, 0u);
    EXPECT_EQ (Find (at.locals, "lowest")->javaLocalProperties.typeTagChar, 'J');
    EXPECT_EQ (Find (at.locals, "huge")->translatedType, "double");

    // The enum local came with its java.lang.Enum part, and a string local
    // with the object part of java.lang.String.
    auto* colour = Find (at.locals, "c");
    ASSERT_NE (colour->superVariable, nullptr);
    EXPECT_EQ (colour->superVariable->jniName, "Ljava/lang/Enum;");
    EXPECT_EQ (Find (at.locals, "s")->superVariable->jniName, "Ljava/lang/Object;");
    EXPECT_EQ (Find (at.locals, "s")->superVariable->superVariable, nullptr);

    // A valid call stack is not asked for again.
    EXPECT_TRUE (at.session.comm.GetCallStack (at.hit.location.threadID, at.stack, 2000));
    int waits = 0;
    for (auto& line : log.Lines())
        if (line.startsWith ("GetCallStack: wait for reply took "))
            ++waits;
    EXPECT_EQ (waits, 1);

    at.session.comm.Resume();
    int exitCode = -1;
    EXPECT_TRUE (at.session.vm.WaitForExit (15000, exitCode));
}

TEST (JdwpValues, ArraysAPageAtATime)
{
    TStoppedValues at;
    ASSERT_TRUE (at.stopped) << at.session.problem;
    auto& comm = at.session.comm;

    auto* arr = at.Local ("arr");
    ASSERT_NE (arr, nullptr);
    ASSERT_NE (arr->objectID, 0u);
    EXPECT_TRUE (arr->IsArray());

    // Without values, too, no more than asked for.
    ASSERT_TRUE (comm.BuildArrayElementVariables (arr, false, 0, 50));
    ASSERT_EQ (arr->classVars.size(), 50);
    EXPECT_TRUE (arr->classVars[49]->valueText.isEmpty());

    ASSERT_TRUE (comm.BuildArrayElementVariables (arr, true, 0, 50));
    ASSERT_EQ (arr->classVars.size(), 50);
    EXPECT_EQ (arr->classVars[0]->fieldName, "[0]");
    EXPECT_EQ (arr->classVars[49]->fieldName, "[49]");
    EXPECT_EQ (arr->classVars[49]->valueText, "490");
    EXPECT_EQ (arr->classVars[49]->jniName, "J");
    EXPECT_TRUE (arr->classVars[49]->isArrayElement);

    ASSERT_TRUE (comm.BuildArrayElementVariables (arr, true, 50, 50));
    ASSERT_EQ (arr->classVars.size(), 100);
    EXPECT_EQ (arr->classVars[50]->fieldName, "[50]");
    EXPECT_EQ (arr->classVars[99]->valueText, "990");
    EXPECT_EQ (comm.GetArrayLength (arr, nullptr), 120);

    // Reading again puts each value back on its own element.
    for (auto* element : arr->classVars)
        element->valueText.clear();
    ASSERT_TRUE (comm.RefreshArrayElementValues (arr, 50, 10));
    EXPECT_EQ (arr->arrayLength, 10);
    EXPECT_EQ (arr->classVars[50]->valueText, "500");
    EXPECT_TRUE (arr->classVars[50]->bValueCurrent);
    EXPECT_TRUE (arr->classVars[0]->valueText.isEmpty());

    // Elements of an int[][] are int[], whose own elements are ints.
    auto* grid = at.Local ("grid");
    ASSERT_TRUE (comm.BuildArrayElementVariables (grid, true, 0, 0));
    ASSERT_EQ (grid->classVars.size(), 3);
    auto* row = grid->classVars[1];
    EXPECT_EQ (row->jniName, "[I");
    EXPECT_EQ (row->translatedType, "int[]");
    EXPECT_NE (row->objectID, 0u);
    ASSERT_TRUE (comm.BuildArrayElementVariables (row, true, 0, 0));
    EXPECT_EQ (NamesOf (row->classVars).joinIntoString (","), "[0],[1],[2],[3]");
    EXPECT_EQ (row->classVars[2]->valueText, "12");

    // 2500 ints come in pieces of 1000 and all arrive, in order.
    auto* big = at.Local ("big");
    TTaggedValueList values;
    ASSERT_TRUE (comm.GetArrayValues (big->objectID, values, -1, 0));
    ASSERT_EQ (values.size(), 2500);
    for (int n : { 0, 999, 1000, 1999, 2000, 2499 })
        EXPECT_EQ (values[n].valueText, juce::String (n));
    EXPECT_EQ (values[5].tag, 'I');
    ASSERT_TRUE (comm.GetArrayValues (big->objectID, values, 0, 0));
    EXPECT_TRUE (values.isEmpty());

    // An array of strings: each element an object of java.lang.String.
    auto* words = at.Local ("words");
    const auto* elementClass = comm.ResolveVariableClassID (words);
    TLoadedClass string;
    ASSERT_TRUE (comm.FindLoadedClass ("Ljava/lang/String;", string));
    ASSERT_NE (elementClass, nullptr);
    EXPECT_EQ (*elementClass, string.typeID);
    ASSERT_TRUE (comm.BuildArrayElementVariables (words, true, 0, 0));
    ASSERT_EQ (words->classVars.size(), 2);
    auto* second = words->classVars[1];
    EXPECT_EQ (second->javaClassVariableProperties.fieldValueType, (int) valueTypeString);
    comm.FillStringOrEnumText (*second);
    EXPECT_EQ (second->valueText, "\"two\"");

    // A nested array of objects has no single element class.
    CJavaVariable nested;
    nested.jniName = "[[Ljava/lang/String;";
    EXPECT_EQ (comm.ResolveVariableClassID (&nested), nullptr);
}

TEST (JdwpValues, FieldsSuperclassesAndStatics)
{
    TStoppedValues at;
    ASSERT_TRUE (at.stopped) << at.session.problem;
    auto& comm = at.session.comm;

    auto* holder = at.Local ("holder");
    ASSERT_NE (holder, nullptr);
    ASSERT_NE (holder->referenceTypeID, 0u);
    comm.GetVariableInfo (holder, false);
    EXPECT_EQ (NamesOf (holder->classVars).joinIntoString (","), "instances,shared,spare,numbers,shade,title,next");
    EXPECT_EQ (Find (holder->classVars, "numbers")->accessModifiersString, "private final");
    EXPECT_EQ (Find (holder->classVars, "instances")->accessModifiersString, "static");
    // A field of the class's own type knows its class but is not listed into.
    auto* next = Find (holder->classVars, "next");
    EXPECT_EQ (next->referenceTypeID, holder->referenceTypeID);
    EXPECT_EQ (next->superVariable, nullptr);
    EXPECT_TRUE (next->classVars.isEmpty());
    ASSERT_NE (holder->superVariable, nullptr);
    EXPECT_EQ (holder->superVariable->jniName, "LValues$Base;");
    EXPECT_EQ (holder->superVariable->fieldName, "Values$Base");
    // The superclass part's fields come when a view opens it.
    EXPECT_TRUE (holder->superVariable->NeedsChildren());
    comm.GetVariableInfo (holder->superVariable.get(), false);
    ASSERT_EQ (NamesOf (holder->superVariable->classVars).joinIntoString (","), "baseCount");

    ASSERT_TRUE (comm.RetrieveValues (holder->objectID, holder->classVars, true));
    EXPECT_EQ (Find (holder->classVars, "instances")->valueText, "1");
    // A static reference names the class of its object, or says it has none.
    auto* shared = Find (holder->classVars, "shared");
    EXPECT_EQ (shared->valueText, "instance of Values$Base (id="
                                      + juce::String (juce::ByteOrder::swapIfLittleEndian ((juce::uint64) shared->objectID)) + ")");
    EXPECT_NE (shared->objectID, 0u);
    EXPECT_EQ (Find (holder->classVars, "spare")->valueText, "null");
    EXPECT_EQ (Find (holder->classVars, "title")->valueText, "\"held\"");
    EXPECT_EQ (Find (holder->classVars, "shade")->valueText, "BLUE (2)");
    EXPECT_EQ (Find (holder->classVars, "next")->objectID, 0u);
    EXPECT_TRUE (Find (holder->classVars, "next")->bValueCurrent);
    ASSERT_TRUE (comm.RetrieveValues (holder->objectID, holder->superVariable->classVars, false));
    EXPECT_EQ (holder->superVariable->classVars[0]->valueText, "11");

    // An array field: its length through the object that holds it.
    auto* numbers = Find (holder->classVars, "numbers");
    numbers->objectID = 0;
    EXPECT_EQ (comm.GetArrayLength (numbers, &holder->objectID), 3);
    EXPECT_NE (numbers->objectID, 0u);

    // The superclass chain down to java.lang.Object, which has none.
    CJavaVariable part;
    ASSERT_TRUE (comm.FillSuperClassVariable (holder->referenceTypeID, &part, false));
    EXPECT_EQ (part.jniName, "LValues$Base;");
    ASSERT_NE (part.superVariable, nullptr);
    EXPECT_EQ (part.superVariable->jniName, "Ljava/lang/Object;");
    EXPECT_EQ (part.superVariable->superVariable, nullptr);
    EXPECT_TRUE (comm.HasNonObjectSuperclass (holder->referenceTypeID));
    EXPECT_FALSE (comm.HasNonObjectSuperclass (part.referenceTypeID));

    // An inner class's made-up field for its outer object is counted but
    // not listed.
    auto* inner = at.Local ("inner");
    juce::OwnedArray<CJavaVariable> fields;
    comm.GetVariablesForClass (inner->referenceTypeID, fields, false, 1);
    EXPECT_EQ (NamesOf (fields).joinIntoString (","), "depth");
    EXPECT_EQ (comm.GetFieldCount (inner->referenceTypeID), 2);
    comm.GetVariablesForClass (inner->referenceTypeID, fields, false, 5);
    EXPECT_EQ (fields.size(), 1);

    // Locals that a view fetches with their fields.
    juce::OwnedArray<CJavaVariable> expanded;
    ASSERT_TRUE (comm.GetLocalVariables (at.top->location, expanded, true));
    auto* expandedHolder = Find (expanded, "holder");
    ASSERT_NE (expandedHolder, nullptr);
    EXPECT_FALSE (expandedHolder->bChildrenPending);
    auto* expandedNumbers = Find (expandedHolder->classVars, "numbers");
    ASSERT_NE (expandedNumbers, nullptr);
    ASSERT_TRUE (at.session.comm.GetValueOfLocalVariable (at.top->location, &at.top->frameID, expandedHolder));
    EXPECT_NE (expandedNumbers->objectID, 0u);
    EXPECT_EQ (Find (expandedHolder->classVars, "shade")->valueText, "BLUE (2)");
}

TEST (JdwpValues, ThreadsAndCallStacks)
{
    TStoppedValues at;
    ASSERT_TRUE (at.stopped) << at.session.problem;
    auto& comm = at.session.comm;

    juce::Array<TThreadEntry*> list;
    ASSERT_TRUE (comm.GetThreadIDs (list, true));
    juce::StringArray names;
    for (auto* entry : list)
        names.add (entry->name);
    EXPECT_TRUE (names.contains ("main"));
    EXPECT_TRUE (names.contains ("worker"));
    const int count = list.size();
    ASSERT_TRUE (comm.GetThreadIDs (list, false));
    ASSERT_EQ (list.size(), 2 * count);
    EXPECT_EQ (list[0]->threadID, list[count]->threadID);
    EXPECT_NE (list[0]->id, list[count]->id);
    EXPECT_EQ (list[0]->viewRow, -1);
    for (auto* entry : list)
        delete entry;

    ASSERT_TRUE (comm.UpdateThreadCallStack (at.hit.location));
    const auto uuid = comm.FindThreadEntry (at.hit.location.threadID);
    ASSERT_FALSE (uuid.isNull());
    TCallStack copy;
    TJdwpID thread = 0;
    ASSERT_TRUE (comm.GetCachedCallStack (uuid, copy, &thread));
    EXPECT_EQ (thread, at.hit.location.threadID);
    EXPECT_TRUE (copy.bValid);
    EXPECT_EQ (copy.frames.getFirst()->locationText, at.top->locationText);
    EXPECT_FALSE (comm.GetCachedCallStack (juce::Uuid::null(), copy, nullptr));
    EXPECT_TRUE (comm.FindThreadEntry (0).isNull());
}

// A method compiled without debug information has no variable table; the
// virtual machine says so and the debugger lists no locals.
TEST (JdwpValues, WithoutDebugInformation)
{
    TDebugSession session ("Idle", false);
    ASSERT_TRUE (session.IsReady()) << session.problem;

    // The program may still be starting when it is paused (a loaded machine
    // can take longer than any fixed wait): pause until its main thread is in
    // the class's own code.
    const TStackFrame* idleFrame = nullptr;
    TCallStack stack;
    for (int attempt = 0; attempt < 240 && idleFrame == nullptr; ++attempt)
    {
        session.comm.Resume();
        juce::Thread::sleep (250);
        ASSERT_GE (session.comm.Pause(), 0);
        TEventRecorder::TEvent paused;
        ASSERT_TRUE (session.events.Next ("paused", paused));

        juce::Array<TThreadEntry*> list;
        ASSERT_TRUE (session.comm.GetThreadIDs (list, true));
        TJdwpID mainThread = 0;
        for (auto* entry : list)
            if (entry->name == "main")
                mainThread = entry->threadID;
        for (auto* entry : list)
            delete entry;
        ASSERT_NE (mainThread, 0u);

        stack.Clear();
        ASSERT_TRUE (session.comm.GetCallStack (mainThread, stack, 2000));
        for (auto* frame : stack.frames)
            if (frame->locationText.startsWith ("Idle."))
                idleFrame = frame;
    }
    ASSERT_NE (idleFrame, nullptr);
    // No line table: the class and the method only.
    EXPECT_TRUE (idleFrame->locationText == "Idle.main" || idleFrame->locationText == "Idle.spin") << idleFrame->locationText;

    juce::OwnedArray<CJavaVariable> locals;
    locals.add (new CJavaVariable());
    int error = 0;
    EXPECT_FALSE (session.comm.GetLocalVariables (idleFrame->location, locals, false, nullptr, &error));
    EXPECT_EQ (error, 101);
    EXPECT_EQ (GetJdwpErrorName (error), "ABSENT_INFORMATION");
    EXPECT_TRUE (locals.isEmpty());
}
