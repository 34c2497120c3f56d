#include "FakeJdwpServer.h"

#include <gtest/gtest.h>

using namespace JdwpTests;

namespace
{
    CJavaVariable* AddField (juce::OwnedArray<CJavaVariable>& list, const char* name, juce::uint64 fieldID)
    {
        auto* v = list.add (new CJavaVariable());
        v->fieldName = name;
        v->javaClassVariableProperties.fieldID = WireID (fieldID);
        return v;
    }

    bool Attached (TFakeSession& session)
    {
        return WaitUntil ([&] { return session.comm.IsAttached() && session.comm.GetPendingReplyCount() == 0; });
    }
}

// The values of an object's fields come in one reply; a value with a tag that
// is no value tag ends the reading there: the values before it stay read, the
// call fails, and nothing after it is taken for current.
TEST (JdwpValuesFake, ObjectValuesStopAtAnUnreadableValue)
{
    LogCapture log;
    TFakeSession session ([] (TFakeJdwpServer& s) {
        TJdwpMessage command;
        if (s.ExpectCommand (9, 2, command))
            s.Reply (command.GetID(), 0, TBody().Int (4).Byte ('I').Int (7).Byte ('Z').Byte (1).Byte ('X').Int (0).Byte ('I').Int (9));
        while (s.ReadCommand (command, 3000)) {}
    });
    ASSERT_TRUE (Attached (session));

    juce::OwnedArray<CJavaVariable> fields;
    auto* count = AddField (fields, "count", 1);
    auto* flag = AddField (fields, "flag", 2);
    auto* broken = AddField (fields, "broken", 3);
    auto* after = AddField (fields, "after", 4);
    EXPECT_FALSE (session.comm.RetrieveValues (WireID (0x77), fields, false));
    EXPECT_TRUE (log.Contains ("ReadValue: invalid field type 88"));
    EXPECT_TRUE (log.Contains ("RetrieveValues: failed to read value 2 of 4"));
    EXPECT_EQ (count->valueText, "7");
    EXPECT_TRUE (count->bValueCurrent);
    EXPECT_EQ (flag->valueText, "true");
    EXPECT_EQ (flag->javaClassVariableProperties.fieldValueType, (int) valueTypeBoolean);
    EXPECT_FALSE (broken->bValueCurrent);
    EXPECT_FALSE (after->bValueCurrent);
    EXPECT_TRUE (after->valueText.isEmpty());
    EXPECT_TRUE (session.comm.IsAttached());
}

// Long arrays are asked for a thousand values at a time; an error reply is
// logged by its name.
TEST (JdwpValuesFake, ArrayValuesInPiecesAndErrorsByName)
{
    LogCapture log;
    std::vector<std::pair<int, int>> asked;
    std::mutex askedLock;
    TFakeSession session ([&] (TFakeJdwpServer& s) {
        TJdwpMessage command;
        while (s.ReadCommand (command, 3000))
        {
            if (command.GetCommandSet() != 13)
                continue;
            TJdwpID array = 0;
            command.ReadID (array, TJdwpIDKind::object);
            if (array == WireID (0x66))
            {
                s.Reply (command.GetID(), 20);
                continue;
            }
            if (command.GetCommand() == 1)
            {
                s.Reply (command.GetID(), 0, TBody().Int (array == WireID (0x44) ? 0 : 2500));
                continue;
            }
            juce::int32 first = 0, length = 0;
            command.ReadInt (first);
            command.ReadInt (length);
            {
                const std::lock_guard<std::mutex> hold (askedLock);
                asked.push_back ({ first, length });
            }
            TBody body;
            body.Byte ('I').Int (length);
            for (int n = 0; n < length; ++n)
                body.Int (first + n);
            s.Reply (command.GetID(), 0, body);
        }
    });
    ASSERT_TRUE (Attached (session));

    TTaggedValueList values;
    ASSERT_TRUE (session.comm.GetArrayValues (WireID (0x55), values, -1, 0));
    ASSERT_EQ (values.size(), 2500);
    EXPECT_EQ (values[2499].valueText, "2499");
    {
        const std::lock_guard<std::mutex> hold (askedLock);
        const std::vector<std::pair<int, int>> expected { { 0, 1000 }, { 1000, 1000 }, { 2000, 500 } };
        EXPECT_EQ (asked, expected);
    }

    // To the end of an empty array: nothing asked beyond its length.
    ASSERT_TRUE (session.comm.GetArrayValues (WireID (0x44), values, -1, 0));
    EXPECT_TRUE (values.isEmpty());
    EXPECT_TRUE (log.Contains ("GetArrayValues returning, array size 0"));

    EXPECT_FALSE (session.comm.GetArrayValues (WireID (0x66), values, 3, 0));
    EXPECT_TRUE (log.Contains ("GetArrayValues INVALID_OBJECT (20)"));
    EXPECT_TRUE (values.isEmpty());
    int length = -1;
    EXPECT_FALSE (session.comm.GetNumElementsInArray (WireID (0x66), length));
    EXPECT_EQ (length, 0);
    EXPECT_TRUE (log.Contains ("GetNumElementsInArray INVALID_OBJECT (20)"));
}

// A virtual machine that takes a question and never answers it: the query
// gives up after its wait with its own line, and the session goes on.
TEST (JdwpValuesFake, SilenceEndsTheQueryNotTheSession)
{
    LogCapture log;
    TFakeSession session ([] (TFakeJdwpServer& s) {
        TJdwpMessage ignored;
        while (s.ReadCommand (ignored, 4000)) {}
    });
    ASSERT_TRUE (Attached (session));

    juce::String name ("old");
    const auto started = juce::Time::getMillisecondCounter();
    EXPECT_FALSE (session.comm.GetThreadName (WireID (0x31), name));
    EXPECT_LT (juce::Time::getMillisecondCounter() - started, 3500u);
    EXPECT_TRUE (name.isEmpty());
    EXPECT_TRUE (log.Contains ("Get thread name: no reply received"));

    // A call stack that misses its wait is queued, not lost.
    TCallStack stack;
    EXPECT_FALSE (session.comm.GetCallStack (WireID (0x31), stack, 50));
    EXPECT_TRUE (log.Contains ("GetCallStack: no timely reply received, thread = 0x0 0 0 0 0 0 0 31, queueing"));
    EXPECT_EQ (session.comm.queuedCallStackRequests.size(), 1);
    EXPECT_TRUE (session.comm.IsAttached());

    // A null id asks nothing.
    EXPECT_FALSE (session.comm.GetThreadName (0, name));
    EXPECT_FALSE (session.comm.GetCallStack (0, stack, 50));
}

// Classes by signature: with two classes of a name (two loaders) the last one
// listed is taken, with none the output stays. A superclass is known by its
// signature from the loaded classes; java.lang.Object's does not count.
TEST (JdwpValuesFake, ClassesBySignatureAndSuperclasses)
{
    TFakeSession session ([] (TFakeJdwpServer& s) {
        TJdwpMessage command;
        while (s.ReadCommand (command, 3000))
        {
            TJdwpID asked = 0;
            if (command.GetCommandSet() == 1 && command.GetCommand() == 2)
            {
                juce::String signature;
                command.ReadString (signature);
                TBody body;
                if (signature == "LTwice;")
                    body.Int (2).Byte (1).ID (WireID (0x61)).Int (7).Byte (1).ID (WireID (0x62)).Int (7);
                else
                    body.Int (0);
                s.Reply (command.GetID(), 0, body);
            }
            else if (command.GetCommandSet() == 3 && command.GetCommand() == 1 && command.ReadID (asked, TJdwpIDKind::referenceType))
            {
                const auto super = asked == WireID (0x51) ? WireID (0x52) : asked == WireID (0x53) ? WireID (0x51) : TJdwpID (0);
                s.Reply (command.GetID(), 0, TBody().ID (super));
            }
        }
    }, { { 1, WireID (0x51), "LBase;" }, { 1, WireID (0x52), "Ljava/lang/Object;" }, { 1, WireID (0x53), "LDerived;" } });
    ASSERT_TRUE (Attached (session));
    auto& comm = session.comm;

    TJdwpID found = WireID (0x99);
    EXPECT_TRUE (comm.GetClassObjectReflectedType ("LTwice;", found));
    EXPECT_EQ (found, WireID (0x62));
    found = WireID (0x99);
    EXPECT_TRUE (comm.GetClassObjectReflectedType ("LNone;", found));
    EXPECT_EQ (found, WireID (0x99));
    EXPECT_EQ (comm.GetPendingReplyCount(), 0);

    TJdwpID super = 0;
    juce::String signature;
    ASSERT_TRUE (comm.GetSuperClassInfo (WireID (0x53), super, signature));
    EXPECT_EQ (signature, "LBase;");
    EXPECT_TRUE (comm.HasNonObjectSuperclass (WireID (0x53)));
    EXPECT_FALSE (comm.HasNonObjectSuperclass (WireID (0x51)));
    EXPECT_FALSE (comm.HasNonObjectSuperclass (WireID (0x52)));
    EXPECT_FALSE (comm.HasNonObjectSuperclass (0));
}

// Call-stack replies that come after their requester stopped waiting: one
// fills the cached stack of its thread and is announced once; one that comes
// after a resume is dropped.
TEST (JdwpValuesFake, LateCallStacksFillTheCacheUnlessResumed)
{
    LogCapture log;
    const auto thread = WireID (0x31);
    TFakeSession session ([thread] (TFakeJdwpServer& s) {
        TJdwpMessage command;
        while (s.ReadCommand (command, 3000))
        {
            if (command.GetCommandSet() == 1 && command.GetCommand() == 4)
                s.Reply (command.GetID(), 0, TBody().Int (1).ID (thread));
            else if (command.GetCommandSet() == 11 && command.GetCommand() == 1)
                s.Reply (command.GetID(), 0, TBody().String ("main"));
            else if (command.GetCommandSet() == 11 && command.GetCommand() == 6)
            {
                juce::Thread::sleep (300);
                s.Reply (command.GetID(), 0, TBody().Int (2).ID (WireID (1)).Location (WireID (0x51), WireID (2), 4)
                                                 .ID (WireID (2)).Location (WireID (0x51), WireID (3), 8));
            }
            else if (command.GetCommandSet() == 1 && command.GetCommand() == 9)
                s.Reply (command.GetID(), 0);
        }
    });
    ASSERT_TRUE (Attached (session));
    auto& comm = session.comm;

    ASSERT_TRUE (comm.GetThreadIDs (comm.threads, true));
    ASSERT_EQ (comm.threads.size(), 1);
    const auto uuid = comm.FindThreadEntry (thread);
    ASSERT_FALSE (uuid.isNull());

    // In the cache, but its stack does not come within the view's short wait.
    TCallStack stack;
    EXPECT_TRUE (comm.GetCachedCallStack (uuid, stack, nullptr));
    EXPECT_FALSE (stack.bValid);
    EXPECT_TRUE (stack.frames.isEmpty());
    TEventRecorder::TEvent announced;
    ASSERT_TRUE (session.events.Next ("stack", announced, 3000));
    EXPECT_EQ (announced.threadID, thread);
    ASSERT_TRUE (comm.GetCachedCallStack (thread, stack));
    EXPECT_TRUE (stack.bValid);
    ASSERT_EQ (stack.frames.size(), 2);
    EXPECT_EQ (stack.frames[1]->location.codeIndex, 8);
    EXPECT_EQ (stack.threadID, thread);

    TCallStack other;
    EXPECT_FALSE (comm.GetCallStack (thread, other, 20));
    comm.Resume();
    EXPECT_TRUE (comm.queuedCallStackRequests.isEmpty());
    juce::Thread::sleep (600);
    EXPECT_EQ (session.events.Count ("stack"), 1);
}

// A stop's questions that can share an exchange do: the locals of a frame come
// in one reply (an error for one slot fails them all and changes none), and
// the names of the threads are all asked before the first answer is awaited;
// a thread without a name is left out.
TEST (JdwpValuesFake, FrameLocalsInOneExchangeAndThreadNamesAskedTogether)
{
    LogCapture log;
    std::atomic<int> slotsAsked { -1 };
    TFakeSession session ([&] (TFakeJdwpServer& s) {
        TJdwpMessage command;
        if (s.ExpectCommand (16, 1, command))
        {
            juce::int32 slots = -1;
            TJdwpID ignored = 0;
            if (command.ReadID (ignored, TJdwpIDKind::object) && command.ReadID (ignored, TJdwpIDKind::frame)
                && command.ReadInt (slots))
                slotsAsked = slots;
            s.Reply (command.GetID(), 0, TBody().Int (2).Byte ('I').Int (5).Byte ('Z').Byte (1));
        }
        if (s.ExpectCommand (16, 1, command))
            s.Reply (command.GetID(), 35);
        if (s.ExpectCommand (1, 4, command))
            s.Reply (command.GetID(), 0, TBody().Int (3).ID (WireID (0x31)).ID (WireID (0x32)).ID (WireID (0x33)));
        std::vector<int> asked;
        for (int i = 0; i < 3 && s.ExpectCommand (11, 1, command, 1000); ++i)
            asked.push_back (command.GetID());
        const char* names[] = { "main", "", "worker" };
        for (size_t i = 0; i < asked.size(); ++i)
            s.Reply (asked[i], 0, TBody().String (names[i]));
        while (s.ReadCommand (command, 3000)) {}
    });
    ASSERT_TRUE (Attached (session));

    TDebugLocation location;
    location.threadID = WireID (0x31);
    const TJdwpID frame = WireID (0x51);
    CJavaVariable count, flag;
    count.javaLocalProperties.frameIndex = 1;
    count.javaLocalProperties.typeTagChar = 'I';
    flag.javaLocalProperties.frameIndex = 2;
    flag.javaLocalProperties.typeTagChar = 'Z';
    ASSERT_TRUE (session.comm.GetValuesOfLocalVariables (location, &frame, { &count, &flag }));
    EXPECT_EQ (slotsAsked.load(), 2);
    EXPECT_EQ (count.valueText, "5");
    EXPECT_EQ (flag.valueText, "true");
    EXPECT_TRUE (count.bValueCurrent && flag.bValueCurrent);

    CJavaVariable untouched;
    untouched.valueText = "old";
    EXPECT_FALSE (session.comm.GetValuesOfLocalVariables (location, &frame, { &count, &untouched }));
    EXPECT_EQ (untouched.valueText, "old");
    EXPECT_FALSE (untouched.bValueCurrent);

    juce::Array<TThreadEntry*> threads;
    ASSERT_TRUE (session.comm.GetThreadIDs (threads, true));
    juce::StringArray named;
    for (auto* entry : threads)
        named.add (entry->name);
    EXPECT_EQ (named, juce::StringArray ({ "main", "worker" }));
    EXPECT_EQ (threads.size() == 2 ? threads[1]->threadID : 0, WireID (0x33));
    for (auto* entry : threads)
        delete entry;
}

// The static fields of an object's class are asked for in one exchange; when
// the virtual machine refuses that one for all, each field is asked for alone,
// so a field it cannot read costs only its own value. A reference keeps the
// class of its object and the number the machine gives it.
TEST (JdwpValuesFake, StaticFieldsOneByOneWhenTheCombinedReadIsRefused)
{
    LogCapture log;
    std::atomic<int> combined { 0 }, single { 0 };
    TFakeSession session ([&] (TFakeJdwpServer& s) {
        TJdwpMessage command;
        while (s.ReadCommand (command, 3000))
        {
            if (command.GetCommandSet() == 9 && command.GetCommand() == 1)
            {
                s.Reply (command.GetID(), 0, TBody().Byte (1).ID (WireID (0x51)));
                continue;
            }
            if (command.GetCommandSet() != 2 || command.GetCommand() != 6)
                continue;
            TJdwpID type = 0, field = 0;
            juce::int32 count = 0;
            command.ReadID (type, TJdwpIDKind::referenceType);
            command.ReadInt (count);
            if (count != 1)
            {
                ++combined;
                s.Reply (command.GetID(), 25);   // INVALID_FIELDID
                continue;
            }
            ++single;
            command.ReadID (field, TJdwpIDKind::field);
            if (field == WireID (1))
                s.Reply (command.GetID(), 0, TBody().Int (1).Byte ('I').Int (42));
            else if (field == WireID (2))
                s.Reply (command.GetID(), 0, TBody().Int (1).Byte ('L').ID (WireID (0x88)));
            else
                s.Reply (command.GetID(), 25);
        }
    }, { { 1, WireID (0x51), "Lcom/example/Gadget;" } });
    ASSERT_TRUE (Attached (session));

    juce::OwnedArray<CJavaVariable> fields;
    auto* count = AddField (fields, "count", 1);
    count->jniName = "I";
    auto* gadget = AddField (fields, "gadget", 2);
    gadget->jniName = "Ljava/lang/Object;";
    auto* broken = AddField (fields, "broken", 3);
    broken->jniName = "I";
    for (auto* field : fields)
        field->javaClassVariableProperties.modifierFlags = 0x0008;

    EXPECT_TRUE (session.comm.RetrieveValues (WireID (0x77), fields, false));
    EXPECT_EQ (combined.load(), 1);
    EXPECT_EQ (single.load(), 3);
    EXPECT_EQ (count->valueText, "42");
    EXPECT_TRUE (count->bValueCurrent);
    EXPECT_EQ (gadget->valueText, "instance of com.example.Gadget (id=136)");
    EXPECT_EQ (gadget->objectID, WireID (0x88));
    EXPECT_TRUE (gadget->bValueCurrent);
    EXPECT_TRUE (broken->valueText.isEmpty());
    EXPECT_FALSE (broken->bValueCurrent);
    EXPECT_TRUE (log.Contains ("GetValueOfStaticVariable INVALID_FIELDID (25)")) << log.Text();
    EXPECT_TRUE (session.comm.IsAttached());
}
