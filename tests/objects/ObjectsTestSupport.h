/*
 * Loads the test module into a panel before each test and reaches Java objects by member name and
 * JNI signature. A call helper finds the method through MethodOf, makes the JNI call with the
 * fixture's env and ends in Check, which turns a Java exception into a test failure. They all
 * share the panel and the env that SetUp fills, so none works before SetUp has succeeded. A JNIEnv
 * belongs to one thread, so the helpers are for the thread that ran SetUp.
 */
#pragma once

#include "runtime/controls_display/ControlsDisplaySupport.h"
#include "support/TestSupport.h"
#include "support/engine/EngineTestSupport.h"
#include <gtest/gtest.h>

// The module of the objects tests on the screen, with JNI calls into its Java
// object (objectstest.ObjectsModule) and into the Java objects it holds.
class ObjectsPanel : public ::testing::Test
{
protected:
    // A failed load returns at the assertion and leaves env null; googletest then skips the test
    // body, so no helper meets the null env.
    void SetUp() override
    {
        juce::String failure;
        ASSERT_TRUE (panel.LoadModule ("objectstest/ObjectsModule", failure)) << failure;
        env = panel.engine.GetJNIEnv();
    }

    // Reads the field anew on each call, so after Java has put another object there the test has
    // to ask again. The result is a local reference.
    jobject Field (const char* name, const char* signature)
    {
        jclass cls = env->GetObjectClass (panel.moduleObject);
        jfieldID field = env->GetFieldID (cls, name, signature);
        env->DeleteLocalRef (cls);
        return field != nullptr ? env->GetObjectField (panel.moduleObject, field) : nullptr;
    }

    int IntField (const char* name)
    {
        jclass cls = env->GetObjectClass (panel.moduleObject);
        jfieldID field = env->GetFieldID (cls, name, "I");
        env->DeleteLocalRef (cls);
        // The odd fallback keeps a missing field from passing for an ordinary value such as 0.
        return field != nullptr ? env->GetIntField (panel.moduleObject, field) : -12345;
    }

    void SetLongField (jobject object, const char* name, jlong value)
    {
        jclass cls = env->GetObjectClass (object);
        jfieldID field = env->GetFieldID (cls, name, "J");
        env->DeleteLocalRef (cls);
        env->SetLongField (object, field, value);
    }

    jlong LongField (jobject object, const char* name)
    {
        jclass cls = env->GetObjectClass (object);
        jfieldID field = env->GetFieldID (cls, name, "J");
        env->DeleteLocalRef (cls);
        return env->GetLongField (object, field);
    }

    // Searches the object's run-time class, so inherited and overriding methods are found. The
    // signature must match the Java declaration exactly, return type included.
    jmethodID MethodOf (jobject object, const char* name, const char* signature)
    {
        jclass cls = env->GetObjectClass (object);
        jmethodID method = env->GetMethodID (cls, name, signature);
        env->DeleteLocalRef (cls);
        EXPECT_NE (method, nullptr) << name << signature;
        if (method == nullptr)
            env->ExceptionClear();
        return method;
    }

    // The exception has to be cleared before further JNI calls are made. The failure is not fatal,
    // so the test goes on after it.
    void Check()
    {
        if (env->ExceptionCheck())
        {
            env->ExceptionDescribe();
            env->ExceptionClear();
            ADD_FAILURE() << "a Java exception was left pending";
        }
    }

    // The arguments pass through C varargs and are not converted to the signature's types. A J
    // parameter therefore needs a jlong, not a plain int; float and jboolean are promoted as JNI
    // expects.
    template <typename... Args>
    void Void (jobject object, const char* name, const char* signature, Args... args)
    {
        env->CallVoidMethod (object, MethodOf (object, name, signature), args...);
        Check();
    }
    template <typename... Args>
    int Int (jobject object, const char* name, const char* signature, Args... args)
    {
        const int value = env->CallIntMethod (object, MethodOf (object, name, signature), args...);
        Check();
        return value;
    }
    template <typename... Args>
    jlong Long (jobject object, const char* name, const char* signature, Args... args)
    {
        const jlong value = env->CallLongMethod (object, MethodOf (object, name, signature), args...);
        Check();
        return value;
    }
    template <typename... Args>
    float Float (jobject object, const char* name, const char* signature, Args... args)
    {
        const float value = env->CallFloatMethod (object, MethodOf (object, name, signature), args...);
        Check();
        return value;
    }
    template <typename... Args>
    bool Truth (jobject object, const char* name, const char* signature, Args... args)
    {
        const bool value = env->CallBooleanMethod (object, MethodOf (object, name, signature), args...) != JNI_FALSE;
        Check();
        return value;
    }
    template <typename... Args>
    jobject Object (jobject object, const char* name, const char* signature, Args... args)
    {
        jobject value = env->CallObjectMethod (object, MethodOf (object, name, signature), args...);
        Check();
        return value;
    }
    juce::String Text (jobject object, const char* name)
    {
        auto text = (jstring) Object (object, name, "()Ljava/lang/String;");
        // The marker keeps a Java null apart from an empty string, which tests expect as a result
        // of its own.
        return text != nullptr ? JavaStringToString (env, text) : juce::String ("<null>");
    }

    jobject Module() const { return panel.moduleObject; }

    ControlsDisplaySupport::Panel panel;
    JNIEnv* env = nullptr;
};
