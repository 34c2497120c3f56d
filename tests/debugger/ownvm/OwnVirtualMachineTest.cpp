#include "services/CEmptyGlobalsServer.h"
#include "debugger/CDebugComm.h"
#include "runtime/engine/JavaEngineProcessFlags.h"
#include "support/engine/EngineTestSupport.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
class TOwnVmServer : public CEmptyGlobalsServer
{
public:
    juce::String GetMainSourceClassSignature() override { return "Ljava/lang/Thread;"; }
};

int FindFreeLocalPort()
{
    juce::StreamingSocket probe;
    if (! probe.createListener (0, "127.0.0.1"))
        return -1;
    return probe.getBoundPort();
}

// Classes of the runtime that the engine has no reason to have loaded yet;
// loading each one stops every Java thread until the debugger resumes.
const char* const classesToLoad[] = {
    "java/util/concurrent/ConcurrentSkipListMap", "java/util/zip/Adler32", "java/util/BitSet",
    "java/text/DecimalFormat", "java/util/PriorityQueue", "java/util/IdentityHashMap",
    "java/util/WeakHashMap", "java/time/Duration", "java/util/Base64", "java/util/Stack",
    "java/util/EnumMap", "java/math/BigDecimal", "java/util/UUID", "java/util/Scanner",
    "java/util/zip/CRC32", "java/util/concurrent/Phaser", "java/util/concurrent/Exchanger",
    "java/util/StringJoiner", "java/util/OptionalDouble", "java/util/SplittableRandom",
};
} // namespace

// The designer's own virtual machine under its own debugger, as with
// auto-complete on: every class it loads stops all its Java threads. While a
// class-information pass runs, the message thread keeps calling into Java,
// loading classes, and keeps turning its loop: the debugger resumes the
// machine by itself and the message thread never waits for the debugger.
TEST (DesignerOwnVirtualMachine, APassUnderSuspendingClassLoadsKeepsTheMessageLoopAnswering)
{
    juce::ScopedJuceInitialiser_GUI framework;
    const int port = FindFreeLocalPort();
    ASSERT_GT (port, 0);
    jvmDebugPort = port;
    jvmDebugAgentEnabled = true;
    auto& engine = EngineTestSupport::Engine();
    ASSERT_NE (engine.GetJavaVM(), nullptr);

    TOwnVmServer server;
    CDebugComm comm (&server);
    comm.SetPort (port);
    comm.startThread();
    const auto attachedBy = juce::Time::getMillisecondCounter() + 20000;
    while (! comm.IsAttached() && juce::Time::getMillisecondCounter() < attachedBy)
        juce::Thread::sleep (10);
    ASSERT_TRUE (comm.IsAttached());

    int ticks = 0;
    juce::uint32 lastTick = juce::Time::getMillisecondCounter(), longestGap = 0;
    struct TTicker : public juce::Timer
    {
        std::function<void()> onTick;
        void timerCallback() override { onTick(); }
    } ticker;
    ticker.onTick = [&]
    {
        const auto now = juce::Time::getMillisecondCounter();
        longestGap = juce::jmax (longestGap, now - lastTick);
        lastTick = now;
        ++ticks;
    };
    ticker.startTimer (10);

    comm.UpdateDebugBrowseInfo();
    int loaded = 0;
    auto* env = engine.GetJNIEnv();
    for (auto* name : classesToLoad)
    {
        TestSupport::PumpUntil ([] { return false; }, 20);
        if (auto* cls = env->FindClass (name))
        {
            ++loaded;
            env->DeleteLocalRef (cls);
        }
        env->ExceptionClear();
    }
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! comm.IsUpdaterRunning(); }, 60000));
    ticker.stopTimer();

    EXPECT_EQ (loaded, (int) std::size (classesToLoad));
    EXPECT_GT (ticks, 10);
    EXPECT_LT (longestGap, 3000u) << "the message loop stalled";
    {
        const juce::ScopedLock hold (comm.commLock);
        EXPECT_NE (comm.FindClassInfo ("Ljava/lang/Thread;"), nullptr);
    }
    comm.StopThreads (2000);
}
