// A thread of Java code that ends in an exception nobody catches: once the
// engine has started, the SDK's runtime names the exception and the place it
// was thrown in the engine's log (two lines), whose listeners (the test client) pass it on.

#include "support/engine/EngineTestSupport.h"
#include <gtest/gtest.h>

using namespace EngineTestSupport;

namespace
{
struct TLogLines : JavaEngine::JavaEngineListener
{
    void JavaLogMessage (const juce::String& line) override
    {
        const juce::ScopedLock hold (lock);
        lines.add (line);
    }
    juce::CriticalSection lock;
    juce::StringArray lines;
};
}

TEST (UncaughtExceptionReport, AThreadsUncaughtExceptionIsNamedWithItsPlaceInTheEngineLog)
{
    auto& engine = Engine();
    ASSERT_TRUE (engine.initialized);
    auto* env = engine.GetJNIEnv();
    ASSERT_NE (env, nullptr);
    const auto classes = FixtureClasses ("testcalls");
    const auto found = classes.find ("testcalls/ThrowingWorker.class");
    ASSERT_NE (found, classes.end());
    jclass cls = engine.DefineClass ("testcalls/ThrowingWorker", nullptr, static_cast<const jbyte*> (found->second.getData()),
                                     (jsize) found->second.getSize());
    ASSERT_NE (cls, nullptr);
    jmethodID run = env->GetStaticMethodID (cls, "RunAndWait", "()Z");
    ASSERT_NE (run, nullptr);

    TLogLines listener;
    JavaEngine::AddListener (&listener);
    Logger().Clear();
    const bool wentOn = env->CallStaticBooleanMethod (cls, run) == JNI_TRUE;
    const bool thrownHere = env->ExceptionCheck();
    env->ExceptionClear();
    JavaEngine::RemoveListener (&listener);
    env->DeleteLocalRef (cls);

    EXPECT_TRUE (wentOn) << "the thread that started the worker goes on";
    EXPECT_FALSE (thrownHere);
    const juce::String expected ("ERROR: Exception in thread \"Worker-Alpha\" java.lang.IllegalArgumentException: the worker fails\n"
                                 "    at testcalls.ThrowingWorker.lambda$RunAndWait$0(ThrowingWorker.java:10)");
    EXPECT_EQ (listener.lines.joinIntoString ("\n"), expected);
    EXPECT_TRUE (Logger().GetLines().joinIntoString ("\n").contains (expected)) << Logger().GetLines().joinIntoString ("\n");
}

// Workers that fail at the same moment report one after the other: every
// report's place follows its own exception line, in the listeners' lines and
// in the process log.
TEST (UncaughtExceptionReport, ReportsOfThreadsFailingTogetherKeepTheirLinesTogether)
{
    auto& engine = Engine();
    ASSERT_TRUE (engine.initialized);
    auto* env = engine.GetJNIEnv();
    ASSERT_NE (env, nullptr);
    const auto classes = FixtureClasses ("testcalls");
    const auto found = classes.find ("testcalls/ThrowingWorkers.class");
    ASSERT_NE (found, classes.end());
    jclass cls = engine.DefineClass ("testcalls/ThrowingWorkers", nullptr, static_cast<const jbyte*> (found->second.getData()),
                                     (jsize) found->second.getSize());
    ASSERT_NE (cls, nullptr);
    jmethodID run = env->GetStaticMethodID (cls, "RunAndWait", "(I)Z");
    ASSERT_NE (run, nullptr);

    struct TCase { int workers; int rounds; };
    const TCase cases[] = { { 2, 20 }, { 8, 5 } };
    for (auto& c : cases)
        for (int round = 0; round < c.rounds; ++round)
        {
            TLogLines listener;
            JavaEngine::AddListener (&listener);
            Logger().Clear();
            const bool ran = env->CallStaticBooleanMethod (cls, run, (jint) c.workers) == JNI_TRUE;
            env->ExceptionClear();
            JavaEngine::RemoveListener (&listener);
            ASSERT_TRUE (ran);

            const auto where = juce::String (c.workers) + " workers, round " + juce::String (round);
            const auto check = [&] (const juce::StringArray& lines, const char* what)
            {
                juce::StringArray reports;
                for (int i = 0; i < lines.size(); ++i)
                {
                    if (! lines[i].startsWith ("ERROR: Exception in thread \"Worker-"))
                        continue;
                    const auto name = lines[i].fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false);
                    reports.add (name);
                    EXPECT_TRUE (lines[i].endsWith ("worker " + name + " fails")) << what << ", " << where << ": " << lines[i];
                    EXPECT_TRUE (lines[i + 1].startsWith ("    at testcalls.ThrowingWorkers.lambda$RunAndWait$0("))
                        << what << ", " << where << ":\n" << lines.joinIntoString ("\n");
                }
                EXPECT_EQ (reports.size(), c.workers) << what << ", " << where;
            };
            check (listener.lines, "listeners");
            check (Logger().GetLines(), "process log");
            if (HasFailure())
            {
                env->DeleteLocalRef (cls);
                return;
            }
        }
    env->DeleteLocalRef (cls);
}
