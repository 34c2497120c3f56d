// The logging calls clear whatever earlier JNI use left pending on the
// calling thread, however that thread reached Java, and leave nothing pending
// themselves.

#include "support/engine/EngineTestSupport.h"
#include <gtest/gtest.h>
#include <functional>
#include <mutex>
#include <thread>

using namespace EngineTestSupport;

namespace
{
// Handles to the Java class that the cases below call, filled once by CallBack() and then shared
// by the threads the test starts. The class and object are global references, because a local one
// is valid only on the thread that made it. They stay null when loading fails, which the test
// checks through the object before any case runs.
struct CallBackClass
{
    jclass cls = nullptr;
    jobject object = nullptr;
    jmethodID yes = nullptr, throwNow = nullptr, answerHere = nullptr, answerOnJavaThread = nullptr, answeringConstructor = nullptr;
};

// Guards the answers, since a native running on a thread that Java started adds to them from
// there.
std::mutex answersLock;
std::vector<bool> answers;

void TakeAnswer (bool answer)
{
    const std::lock_guard<std::mutex> hold (answersLock);
    answers.push_back (answer);
}

// Declared ahead because the native needs these handles while CallBack() needs the native's
// address to register it.
const CallBackClass& CallBack();

// The native: a logging call that finds nothing pending, a bare step that
// leaves an exception pending, and a logging call that must discard it.
void JNICALL AnswerNative (JNIEnv* env, jobject self)
{
    // Adds four answers, each true when the layer behaves as expected. The second proves that the
    // failed lookup really left an exception, so the third call has something to discard.
    auto& engine = Engine();
    TakeAnswer (engine.CallBooleanMethod (self, CallBack().yes));
    env->FindClass ("testcalls/Missing");
    TakeAnswer (env->ExceptionCheck());
    TakeAnswer (engine.CallBooleanMethod (self, CallBack().yes));
    TakeAnswer (! env->ExceptionCheck());
}

const CallBackClass& CallBack()
{
    // Built on the first call and kept for the process. A failed load is kept too, with null
    // handles, and is not tried again.
    static const CallBackClass loaded = []
    {
        CallBackClass result;
        auto& engine = Engine();
        auto* env = engine.GetJNIEnv();
        const auto classes = FixtureClasses ("testcalls");
        auto found = classes.find ("testcalls/CallBack.class");
        if (env == nullptr || found == classes.end())
            return result;
        const auto& bytes = found->second;
        jclass cls = engine.DefineClass ("testcalls/CallBack", nullptr, static_cast<const jbyte*> (bytes.getData()), (jsize) bytes.getSize());
        if (cls == nullptr)
            return result;
        // The signature matches a Java method without arguments or result, so the function
        // receives only the environment and the object.
        JNINativeMethod native { const_cast<char*> ("Answer"), const_cast<char*> ("()V"), reinterpret_cast<void*> (&AnswerNative) };
        if (env->RegisterNatives (cls, &native, 1) != JNI_OK)
            return result;
        result.cls = static_cast<jclass> (env->NewGlobalRef (cls));
        // Allocates without running a constructor. The constructor taking a boolean can call the
        // native, which would enter CallBack() again while this static is still being initialised.
        jobject local = env->AllocObject (cls);
        result.object = env->NewGlobalRef (local);
        env->DeleteLocalRef (local);
        env->DeleteLocalRef (cls);
        result.yes = env->GetMethodID (result.cls, "Yes", "()Z");
        result.throwNow = env->GetMethodID (result.cls, "Throw", "()V");
        result.answerHere = env->GetMethodID (result.cls, "AnswerHere", "()V");
        result.answerOnJavaThread = env->GetMethodID (result.cls, "AnswerOnJavaThread", "()V");
        result.answeringConstructor = env->GetMethodID (result.cls, "<init>", "(Z)V");
        return result;
    }();
    return loaded;
}

// A bare step of the caller that leaves an exception pending on the thread.
void LeaveExceptionPending (JNIEnv* env)
{
    env->FindClass ("testcalls/Missing");
    TakeAnswer (env->ExceptionCheck());
}
}

// Runs each case on a fresh thread, so no attachment or pending exception carries over from the
// case before.
TEST (AccessLayerThreads, WhatEarlierUseLeftPendingIsDiscardedBeforeEachLoggingCall)
{
    auto& engine = Engine();
    ASSERT_TRUE (engine.initialized);
    const auto& callBack = CallBack();
    ASSERT_NE (callBack.object, nullptr);
    ASSERT_NE (callBack.answerOnJavaThread, nullptr);

    const juce::String thrownLine ("Exception occurred calling void method.");
    struct Case
    {
        const char* name;
        std::function<void()> onNewThread;
        // How many answers the case must add: a native run gives four and each plain call one, so
        // a native followed by yes() makes 5.
        int answerCount;
        bool throws;
    };
    const auto yes = [&] { TakeAnswer (engine.CallBooleanMethod (callBack.object, callBack.yes)); };
    const Case cases[] = {
        { "a native called back inside a layer call, on a thread that reaches Java only through the layer",
          [&] { engine.CallVoidMethod (callBack.object, callBack.answerHere); yes(); }, 5, false },
        { "a native called back by a constructor that a plain wrapper runs",
          [&]
          {
              yes();
              jvalue answer;
              answer.z = JNI_TRUE;
              engine.DeleteLocalRef (engine.NewObject (callBack.cls, callBack.answeringConstructor, answer));
              yes();
          }, 6, false },
        { "a native on a thread that Java started",
          [&] { engine.CallVoidMethod (callBack.object, callBack.answerOnJavaThread); yes(); }, 5, false },
        { "a plain wrapper of the layer",
          [&] { yes(); TakeAnswer (engine.GetMethodID (callBack.cls, "NoSuchMethod", "()V") == nullptr); yes(); }, 3, false },
        { "a bare step on a thread that took its environment from the layer",
          [&] { yes(); LeaveExceptionPending (engine.GetJNIEnv()); yes(); }, 3, false },
        { "a bare step on a thread that took the JVM from the layer",
          [&]
          {
              // Attaches the thread through the layer first; GetEnv gives a null environment on a
              // thread that is not attached.
              yes();
              JNIEnv* env = nullptr;
              engine.GetJavaVM()->GetEnv (reinterpret_cast<void**> (&env), JNI_VERSION_1_8);
              LeaveExceptionPending (env);
              yes();
          }, 3, false },
        { "an exception of the called method itself",
          [&] { yes(); engine.CallVoidMethod (callBack.object, callBack.throwNow); yes(); }, 2, true },
    };

    for (auto& test : cases)
    {
        SCOPED_TRACE (test.name);
        answers.clear();
        Logger().Clear();
        // Starts as true, so the check below passes only if the thread really asked the layer and
        // got false.
        bool pendingAtEnd = true;
        std::thread thread ([&]
        {
            test.onNewThread();
            // Read before detaching, because the pending state belongs to the attached thread. A
            // native thread must also detach before it ends.
            pendingAtEnd = engine.ExceptionCheck();
            engine.GetJavaVM()->DetachCurrentThread();
        });
        thread.join();

        // Compares count and values together: a missing answer fails just as a false one does.
        EXPECT_EQ (answers, std::vector<bool> ((size_t) test.answerCount, true));
        EXPECT_FALSE (pendingAtEnd);
        const auto lines = Logger().GetLines();
        // Only an exception thrown by the called method itself is logged, as a message and then
        // its stack trace. Discarded leftovers must leave no line.
        if (test.throws)
        {
            ASSERT_EQ (lines.size(), 2) << lines.joinIntoString ("\n");
            EXPECT_EQ (lines[0], thrownLine);
            EXPECT_TRUE (lines[1].startsWith ("java.lang.IllegalStateException: thrown\n    testcalls.CallBack.Throw(")) << lines[1];
        }
        else
        {
            EXPECT_TRUE (lines.isEmpty()) << lines.joinIntoString ("\n");
        }
    }
}

// Texts cross into Java and back whole, also past the basic plane (a note
// symbol is two UTF-16 units) and with the characters that modified UTF-8
// writes otherwise than UTF-8.
TEST (AccessLayerStrings, TextsCrossIntoJavaAndBackWhole)
{
    auto& engine = Engine();
    ASSERT_TRUE (engine.initialized);
    auto* env = engine.GetJNIEnv();
    ASSERT_NE (env, nullptr);

    // Ten UTF-8 bytes for four characters of one, four, two and three bytes. In UTF-16 they take 1
    // + 2 + 1 + 1 = 5 units, the note becoming the pair d83c dfb5.
    const juce::String note (juce::CharPointer_UTF8 ("a\xf0\x9f\x8e\xb5\xc3\xa9\xe2\x82\xac"));
    jstring made = engine.NewStringUTF (note.toRawUTF8());
    ASSERT_NE (made, nullptr);
    // Stops the test on a wrong length, since the copy below reads exactly five units.
    ASSERT_EQ (env->GetStringLength (made), 5);
    const jchar* units = env->GetStringChars (made, nullptr);
    const std::vector<jchar> got (units, units + 5);
    env->ReleaseStringChars (made, units);
    EXPECT_EQ (got, (std::vector<jchar> { 'a', 0xd83c, 0xdfb5, 0xe9, 0x20ac }));
    EXPECT_EQ (JavaStringToString (env, made), note);
    env->DeleteLocalRef (made);

    // Built straight from UTF-16 units, so the way back is tested without relying on the layer's
    // own string creation.
    const jchar fromJava[] = { 0xd83c, 0xdfb5, 'b' };
    jstring java = env->NewString (fromJava, 3);
    // The literal is split before the b, which would otherwise be read as another hex digit of the
    // escape.
    EXPECT_EQ (JavaStringToString (env, java), juce::String (juce::CharPointer_UTF8 ("\xf0\x9f\x8e\xb5" "b")));
    env->DeleteLocalRef (java);
}
