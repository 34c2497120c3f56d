#include "support/engine/EngineTestSupport.h"
#include "runtime/engine/OmbrixObjects.h"
#include "OmbrixCommonInterface.h"
#include <gtest/gtest.h>
#include <thread>

using namespace EngineTestSupport;

TEST (OmbrixObjectsRecord, LayoutLifetimeAndJavaObjects)
{
    auto record = std::make_unique<OmbrixObjects>();
    EXPECT_EQ (reinterpret_cast<void**> (record.get())[8], record->callbacks);
    EXPECT_NE (record->callbacks, nullptr);
    ASSERT_NE (record->exitThread, nullptr);
    EXPECT_EQ (record->exitThread->getThreadName(), "Exit Thread");
    EXPECT_FALSE (record->exitThread->isThreadRunning());
    EXPECT_TRUE (OmbrixObjects::IsLiveRecord (record.get()));

    auto& engine = Engine();
    ASSERT_TRUE (engine.initialized);
    auto* env = engine.GetJNIEnv();

    // A cable made before the record has a Java object gets a null argument.
    jobject early = engine.CreateJavaCable (0, record.get());
    ASSERT_NE (early, nullptr);
    jclass audioCable = engine.FindClass ("ombrix/core/OmbrixAudioCable");
    EXPECT_EQ (env->GetObjectField (early, env->GetFieldID (audioCable, "objects", "Lombrix/core/OmbrixObjects;")), nullptr);

    // One Java object per record, however often asked.
    Logger().Clear();
    engine.CreateJavaObjects (record.get());
    jobject javaObjects = record->javaObjects;
    engine.CreateJavaObjects (record.get());
    EXPECT_EQ (record->javaObjects, javaObjects);
    EXPECT_EQ (Logger().GetLines(), juce::StringArray { "Creating OmbrixObjects class for java." });
    jclass objectsClass = engine.FindClass ("ombrix/core/OmbrixObjects");
    EXPECT_EQ (env->GetLongField (javaObjects, env->GetFieldID (objectsClass, "ombrixObjects", "J")),
               (jlong) reinterpret_cast<intptr_t> (record.get()));

    struct { int type; const char* cls; } cables[] = { { 0, "ombrix/core/OmbrixAudioCable" }, { 1, "ombrix/core/OmbrixMidiCable" },
                                                      { 2, "ombrix/core/OmbrixPolyCable" }, { 7, "ombrix/core/OmbrixAudioCable" } };
    for (auto& c : cables)
    {
        jobject cable = engine.CreateJavaCable (c.type, record.get());
        jclass expected = engine.FindClass (c.cls);
        EXPECT_TRUE (env->IsInstanceOf (cable, expected)) << c.type;
        env->DeleteLocalRef (expected);
        engine.DeleteGlobalRef (cable);
    }
    engine.DeleteGlobalRef (early);

    engine.SetHighestBusChannel (record.get(), 2, 11);
    EXPECT_EQ (env->CallIntMethod (javaObjects, env->GetMethodID (objectsClass, "GetHighestBusChannel", "(I)I"), 2), 11);
    engine.SetNumberOfMixThreads (record.get(), 4);
    EXPECT_EQ (env->CallStaticIntMethod (objectsClass, env->GetStaticMethodID (objectsClass, "GetNumberOfMixThreads", "()I")), 4);

    // Destroy deletes the main component the record holds, calls the Java
    // Destroy and lets the Java object go; a second Destroy finds every slot
    // empty and does nothing.
    jobject keep = env->NewGlobalRef (javaObjects);
    juce::Component::SafePointer<juce::Component> host (new juce::Component());
    record->hostInterface = host.getComponent();
    record->Destroy();
    EXPECT_EQ (host.getComponent(), nullptr);
    EXPECT_EQ (record->hostInterface, nullptr);
    EXPECT_EQ (record->javaObjects, nullptr);
    EXPECT_EQ (record->exitThread, nullptr);
    EXPECT_TRUE (env->CallBooleanMethod (keep, env->GetMethodID (objectsClass, "IsDestroyed", "()Z")));
    env->DeleteGlobalRef (keep);
    record->Destroy();
    EXPECT_EQ (record->exitThread, nullptr);

    const void* address = record.get();
    record.reset();
    EXPECT_FALSE (OmbrixObjects::IsLiveRecord (address));
}

TEST (OmbrixObjectsRecord, ThreadsColoursAndNumbersThroughTheAccessLayer)
{
    auto& engine = Engine();
    ASSERT_TRUE (engine.initialized);

    // A thread that never used Java is attached as a daemon and stays attached.
    bool attachedBefore = true, daemon = false, attachedAfter = false;
    std::thread worker ([&]
    {
        JNIEnv* probe = nullptr;
        attachedBefore = engine.GetJavaVM()->GetEnv (reinterpret_cast<void**> (&probe), JNI_VERSION_1_8) == JNI_OK;
        auto* env = engine.GetJNIEnv();
        jclass threadClass = engine.FindClass ("java/lang/Thread");
        jobject current = env->CallStaticObjectMethod (threadClass, env->GetStaticMethodID (threadClass, "currentThread", "()Ljava/lang/Thread;"));
        daemon = env->CallBooleanMethod (current, env->GetMethodID (threadClass, "isDaemon", "()Z"));
        env->DeleteLocalRef (current);
        env->DeleteLocalRef (threadClass);
        attachedAfter = engine.GetJavaVM()->GetEnv (reinterpret_cast<void**> (&probe), JNI_VERSION_1_8) == JNI_OK;
        engine.GetJavaVM()->DetachCurrentThread();
    });
    worker.join();
    EXPECT_FALSE (attachedBefore);
    EXPECT_TRUE (daemon);
    EXPECT_TRUE (attachedAfter);

    auto* env = engine.GetJNIEnv();
    jclass colourClass = engine.FindClass ("java/awt/Color");
    ASSERT_NE (colourClass, nullptr);
    jobject red = env->NewObject (colourClass, env->GetMethodID (colourClass, "<init>", "(IIII)V"), 255, 0, 0, 255);
    EXPECT_EQ (JavaColorToArgb (env, red), 0xFFFF0000u);
    jobject translucent = env->NewObject (colourClass, env->GetMethodID (colourClass, "<init>", "(IIII)V"), 16, 32, 48, 128);
    EXPECT_EQ (JavaColorToArgb (env, translucent), 0x80102030u);
    EXPECT_EQ (JavaColorToArgb (env, nullptr), 0u);

    EXPECT_EQ (engine.ParseStringToDouble ("1.5"), 1.5);
    EXPECT_EQ (engine.ParseStringToDouble (" -2.25 "), -2.25);
    EXPECT_EQ (JavaStringToString (env, nullptr), juce::String());

    jstring unicode = env->NewStringUTF (juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f" "e")).toRawUTF8());
    EXPECT_EQ (JavaStringToString (env, unicode), juce::String (juce::CharPointer_UTF8 ("Gr\xc3\xbc\xc3\x9f" "e")));
    env->DeleteLocalRef (unicode);
}
