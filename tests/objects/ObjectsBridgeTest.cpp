// The bridge every module object shares, driven by a real Java module: what
// a native does with a Java object bound to nothing or to another class's
// object, creating twice, posted changes for a deleted object, the direct
// form keeping its object alive, the exit signal freeing Java threads, and
// registration with a symbol missing.

#include "ObjectsTestSupport.h"
#include "objects/OmbrixKeyboard.h"
#include "objects/OmbrixPluginHost.h"
#include "objects/OmbrixViewport.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "runtime/rack/Module.h"
#include "runtime/engine/OmbrixNativeTable.h"
#include <atomic>
#include <dlfcn.h>
#include <thread>

namespace
{
using BridgeTest = ObjectsPanel;

jobject NewSdkObject (JNIEnv* env, const char* classPath, jobject module)
{
    jclass cls = env->FindClass (classPath);
    jmethodID constructor = env->GetMethodID (cls, "<init>", "(Lombrix/core/OmbrixModule;)V");
    jobject object = env->NewObject (cls, constructor, module);
    env->DeleteLocalRef (cls);
    return object;
}

TEST_F (BridgeTest, ObjectsBoundToNothingOrAnotherClassGiveEveryDefault)
{
    jobject keyboard = NewSdkObject (env, "ombrix/core/OmbrixKeyboard", Module());
    jobject viewport = NewSdkObject (env, "ombrix/core/OmbrixViewport", Module());
    jobject host = NewSdkObject (env, "ombrix/core/OmbrixPluginHost", Module());
    jobject canvas = NewSdkObject (env, "ombrix/core/OmbrixCanvas", Module());
    // A component ID that names nothing in the module.
    for (auto object : { keyboard, viewport, host, canvas })
        SetLongField (object, "componentID", 987654);

    auto expectDefaults = [&] (const char* how)
    {
        SCOPED_TRACE (how);
        EXPECT_FALSE (Truth (keyboard, "IsNoteOn", "(II)Z", 1, 60));
        EXPECT_EQ (Int (keyboard, "GetOctaveForMiddleC", "()I"), 0);
        Void (keyboard, "SetNoteOn", "(IIF)V", 1, 60, 1.0f);
        EXPECT_EQ (Int (viewport, "NumOmbrixComponents", "()I"), 0);
        EXPECT_EQ (Float (viewport, "GetHorizontalZoom", "()F"), 0.0f);
        EXPECT_EQ (Object (viewport, "GetOmbrixComponent", "(I)Lombrix/core/OmbrixComponent;", 0), nullptr);
        EXPECT_FALSE (Truth (viewport, "CanScrollVertically", "()Z"));
        EXPECT_EQ (Int (host, "GetBufferSize", "()I"), 0);
        EXPECT_EQ (Int (host, "GetProgram", "()I"), -1);
        EXPECT_EQ (Int (host, "GetPluginIndex", "()I"), -1);
        EXPECT_EQ (Int (host, "GetLastChangedParam", "()I"), -1);
        EXPECT_EQ (Object (host, "_GetMidiData", "()[I"), nullptr);
        EXPECT_EQ (Object (host, "GetParameters", "()[Ljava/lang/String;"), nullptr);
        EXPECT_EQ (Object (host, "GetState", "()[B"), nullptr);
        EXPECT_EQ (Object (host, "GetEditorRect", "()Ljava/awt/Rectangle;"), nullptr);
        EXPECT_EQ (Object (host, "_GetPluginPath", "(I)Ljava/lang/String;", 1), nullptr);
        EXPECT_EQ (Text (host, "GetName"), "<null>");
        EXPECT_FALSE (Truth (host, "_Load", "(Ljava/lang/String;I)Z", env->NewStringUTF ("/nowhere.vst3"), 0));
        EXPECT_FALSE (Truth (host, "WasLoadCanceled", "()Z"));
        Void (canvas, "Invalidate", "()V");
        Void (canvas, "_SetHighDensity", "(Z)V", (jboolean) JNI_TRUE);
    };
    expectDefaults ("bound to nothing");

    // Bound to objects of other classes: a viewport behind the keyboard and
    // the canvas, a keyboard behind the viewport and the host.
    ASSERT_NE (Long (Module(), "MakeViewport", "()J"), 0);
    ASSERT_NE (Long (Module(), "MakeKeyboard", "(I)J", 0), 0);
    jobject realViewport = Field ("viewport", "Lombrix/core/OmbrixViewport;");
    jobject realKeyboard = Field ("keyboard", "Lombrix/core/OmbrixKeyboard;");
    SetLongField (keyboard, "nativePointer", LongField (realViewport, "nativePointer"));
    SetLongField (canvas, "nativePointer", LongField (realViewport, "nativePointer"));
    SetLongField (viewport, "nativePointer", LongField (realKeyboard, "nativePointer"));
    SetLongField (host, "nativePointer", LongField (realKeyboard, "nativePointer"));
    expectDefaults ("bound to another class");
    ControlsDisplaySupport::Panel::Pump (50);
    // The real keyboard heard none of it.
    EXPECT_FALSE (Truth (realKeyboard, "IsNoteOn", "(II)Z", 1, 60));
}

TEST_F (BridgeTest, CreatingTwiceMakesASecondObjectThatTheNativePointerNames)
{
    const jlong first = Long (Module(), "MakeViewport", "()J");
    jobject viewport = Field ("viewport", "Lombrix/core/OmbrixViewport;");
    const jlong firstPointer = LongField (viewport, "nativePointer");
    const jlong second = Long (viewport, "CreateViewportGUIObject", "(J)J", LongField (viewport, "moduleID"));
    ASSERT_NE (first, 0);
    ASSERT_NE (second, 0);
    EXPECT_NE (first, second);
    EXPECT_NE (LongField (viewport, "nativePointer"), firstPointer);
    EXPECT_EQ (LongField (viewport, "componentID"), second);
    int viewports = 0;
    for (int i = 0; i < panel.module->getNumChildComponents(); ++i)
        viewports += dynamic_cast<OmbrixViewport*> (panel.module->getChildComponent (i)) != nullptr ? 1 : 0;
    EXPECT_EQ (viewports, 2);

    // A module ID that names no module creates nothing.
    EXPECT_EQ (Long (viewport, "CreateViewportGUIObject", "(J)J", (jlong) 0x7fff0000), 0);
}

TEST_F (BridgeTest, APostedChangeForAnObjectDeletedBeforeItRunsTouchesNothing)
{
    ASSERT_NE (Long (Module(), "MakeViewport", "()J"), 0);
    jobject viewport = Field ("viewport", "Lombrix/core/OmbrixViewport;");
    auto* object = dynamic_cast<OmbrixViewport*> (FindComponentForJavaObject (env, viewport).get());
    ASSERT_NE (object, nullptr);

    // The Java thread posts and ends while this, the message thread, waits.
    ASSERT_GE (Long (Module(), "CallOnThread", "(IJ)J", 2, (jlong) 5000), 0);
    panel.module->RemoveOmbrixComponent (object).reset();
    ControlsDisplaySupport::Panel::Pump (100);
    EXPECT_EQ (Float (viewport, "GetHorizontalZoom", "()F"), 0.0f);

    // The same call on a live object arrives.
    ASSERT_NE (Long (Module(), "MakeViewport", "()J"), 0);
    ASSERT_GE (Long (Module(), "CallOnThread", "(IJ)J", 2, (jlong) 5000), 0);
    ControlsDisplaySupport::Panel::Pump (100);
    EXPECT_EQ (Float (Field ("viewport", "Lombrix/core/OmbrixViewport;"), "GetHorizontalZoom", "()F"), 3.0f);
}

TEST_F (BridgeTest, AfterTheExitSignalNoSetterChangesItsObject)
{
    ASSERT_NE (Long (Module(), "MakeViewport", "()J"), 0);
    jobject viewport = Field ("viewport", "Lombrix/core/OmbrixViewport;");
    auto* object = dynamic_cast<OmbrixViewport*> (FindComponentForJavaObject (env, viewport).get());
    ASSERT_NE (object, nullptr);
    const float zoomBefore = object->GetHorizontalZoom();
    ASSERT_NE (zoomBefore, 3.0f);

    // Posted from a Java thread while this, the message thread, waits; the
    // signal comes before the message loop runs it.
    ASSERT_GE (Long (Module(), "CallOnThread", "(IJ)J", 2, (jlong) 5000), 0);
    panel.objects.exitThread->signalThreadShouldExit();
    ControlsDisplaySupport::Panel::Pump (100);
    EXPECT_EQ (object->GetHorizontalZoom(), zoomBefore);
    // Nor does the same setter act at once on the message thread.
    Void (viewport, "SetZoom", "(F)V", 4.0f);
    EXPECT_EQ (object->GetHorizontalZoom(), zoomBefore);
}

TEST_F (BridgeTest, WithTheExitSignalALockedNativeOnAJavaThreadReturnsAtOnce)
{
    ASSERT_NE (Long (Module(), "MakeKeyboard", "(I)J", 0), 0);
    panel.objects.exitThread->signalThreadShouldExit();
    // This thread, the message thread, is busy in Java while the getter runs.
    const jlong took = Long (Module(), "CallOnThread", "(IJ)J", 0, (jlong) 5000);
    EXPECT_GE (took, 0);
    EXPECT_LT (took, 1000);
    EXPECT_EQ (IntField ("threadAnswer"), 0);
}

TEST_F (BridgeTest, TheExitSignalFreesAJavaThreadAlreadyWaitingForTheMessageThread)
{
    ASSERT_NE (Long (Module(), "MakeKeyboard", "(I)J", 0), 0);
    // The message thread is this thread, busy in the call, so only the signal
    // can end the wait: the call must not come back before it is raised.
    std::atomic<bool> signalled { false };
    std::thread signaller ([this, &signalled]
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        signalled = true;
        panel.objects.exitThread->signalThreadShouldExit();
    });
    const jlong took = Long (Module(), "CallOnThread", "(IJ)J", 1, (jlong) 10000);
    const bool returnedAfterSignal = signalled.load();
    signaller.join();
    EXPECT_TRUE (returnedAfterSignal);
    EXPECT_LT (took, 5000);
}

TEST_F (BridgeTest, ADirectNativeKeepsItsObjectAliveUntilItReturns)
{
    ASSERT_NE (Long (Module(), "MakeHost", "()J"), 0);
    jobject javaHost = env->NewGlobalRef (Field ("host", "Lombrix/core/OmbrixPluginHost;"));
    auto* host = dynamic_cast<OmbrixPluginHost*> (FindComponentForJavaObject (env, javaHost).get());
    ASSERT_NE (host, nullptr);

    std::atomic<bool> entered { false }, released { false };
    std::thread javaThread ([&]
    {
        auto* threadEnv = panel.engine.GetJNIEnv();
        ControlNatives::DirectCall<OmbrixPluginHost> call (threadEnv, javaHost);
        entered = (bool) call;
        std::this_thread::sleep_for (std::chrono::milliseconds (300));
        released = true;
    });
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return entered.load(); }, 5000));
    panel.module->RemoveOmbrixComponent (host).reset();
    // Deletion waited for the native.
    EXPECT_TRUE (released.load());
    javaThread.join();

    // Later natives find nothing.
    ControlNatives::DirectCall<OmbrixPluginHost> late (env, javaHost);
    EXPECT_FALSE ((bool) late);
    EXPECT_EQ (Int (javaHost, "GetBufferSize", "()I"), 0);
    env->DeleteGlobalRef (javaHost);
}

TEST_F (BridgeTest, ATableWithOneSymbolMissingRegistersTheOtherMethods)
{
    auto& engine = panel.engine;
    int rows = 0;
    ASSERT_NE (nativeLibraryHandle, nullptr);
    // The keyboard's natives, with the address of one left out.
    for (size_t i = 0; i < GetOmbrixNativeRowCount(); ++i)
    {
        const auto& row = GetOmbrixNativeRows()[i];
        if (juce::String (row.classPath) != "ombrix/core/OmbrixKeyboard")
            continue;
        const bool missing = juce::String (row.javaName) == "GetOctaveForMiddleC";
        engine.AddNativeMethod (row.javaName, row.signature, missing ? nullptr : dlsym (nativeLibraryHandle, row.symbol));
        ++rows;
    }
    ASSERT_GT (rows, 20);
    EngineTestSupport::Logger().Clear();
    engine.RegisterNativeMethods ("ombrix/core/OmbrixKeyboard");
    EXPECT_EQ (engine.GetPendingNativeCount(), 0);
    EXPECT_FALSE (EngineTestSupport::Logger().Contains ("could not be registered"));
    ASSERT_NE (Long (Module(), "MakeKeyboard", "(I)J", 0), 0);
    jobject keyboard = Field ("keyboard", "Lombrix/core/OmbrixKeyboard;");
    Void (keyboard, "SetNoteOn", "(IIF)V", 1, 62, 1.0f);
    ControlsDisplaySupport::Panel::Pump (50);
    EXPECT_TRUE (Truth (keyboard, "IsNoteOn", "(II)Z", 1, 62));
}
}
