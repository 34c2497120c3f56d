// The Java objects of the OmbrixObjects record: the Java OmbrixObjects
// object, the cable objects and the values passed to the Java side.

#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"

void JavaEngine::CreateJavaObjects (OmbrixObjects* objects)
{
    if (objects == nullptr || objects->javaObjects != nullptr)
        return;
    auto* env = GetJNIEnv();
    if (env == nullptr)
        return;

    jclass cls = FindClass ("ombrix/core/OmbrixObjects");
    if (cls == nullptr)
        return;
    jmethodID constructor = GetMethodID (cls, "<init>", "(J)V");
    if (constructor == nullptr)
    {
        CheckException (env);
        env->DeleteLocalRef (cls);
        return;
    }

    Log ("Creating OmbrixObjects class for java.");
    jvalue address;
    address.j = (jlong) reinterpret_cast<intptr_t> (objects);
    objects->javaObjects = NewGlobalObject (env, cls, constructor, address);
    env->DeleteLocalRef (cls);
}

jobject JavaEngine::CreateJavaCable (int cableType, OmbrixObjects* objects)
{
    auto* env = GetJNIEnv();
    if (env == nullptr)
        return nullptr;

    const char* classPath = cableType == 1 ? "ombrix/core/OmbrixMidiCable"
                          : cableType == 2 ? "ombrix/core/OmbrixPolyCable"
                                           : "ombrix/core/OmbrixAudioCable";
    jclass cls = FindClass (classPath);
    if (cls == nullptr)
        return nullptr;

    jvalue argument;
    argument.l = objects != nullptr ? objects->javaObjects : nullptr;
    jobject global = NewGlobalObject (env, cls, GetMethodID (cls, "<init>", "(Lombrix/core/OmbrixObjects;)V"), argument);
    env->DeleteLocalRef (cls);
    return global;
}

void JavaEngine::SetNumberOfMixThreads (OmbrixObjects* objects, int count)
{
    if (objects == nullptr)
        return;
    if (objects->javaObjects == nullptr)
        CreateJavaObjects (objects);
    if (objects->javaObjects == nullptr)
        return;

    auto* env = GetJNIEnv();
    if (env == nullptr)
        return;
    if (jclass cls = FindClass ("ombrix/core/OmbrixObjects"))
    {
        if (jmethodID method = GetStaticMethodID (cls, "SetNumberOfMixThreads", "(I)V"))
            CallStaticVoidMethod (cls, method, (jint) count);
        else
            CheckException (env);
        env->DeleteLocalRef (cls);
    }
}

void JavaEngine::SetHighestBusChannel (OmbrixObjects* objects, int busType, int channel)
{
    if (objects == nullptr || objects->javaObjects == nullptr)
        return;
    auto* env = GetJNIEnv();
    if (env == nullptr)
        return;
    if (jclass cls = GetObjectClass (objects->javaObjects))
    {
        if (jmethodID method = GetMethodID (cls, "SetHighestBusChannel", "(II)V"))
            CallVoidMethod (objects->javaObjects, method, (jint) busType, (jint) channel);
        else
            CheckException (env);
        env->DeleteLocalRef (cls);
    }
}

void JavaEngine::DestroyJavaObjects (OmbrixObjects* objects)
{
    if (objects == nullptr || objects->javaObjects == nullptr)
        return;
    auto* env = GetJNIEnv();
    if (env == nullptr)
        return;
    if (jclass cls = FindClass ("ombrix/core/OmbrixObjects"))
    {
        if (jmethodID method = GetMethodID (cls, "Destroy", "()V"))
            CallVoidMethod (objects->javaObjects, method);
        else
            CheckException (env);
        env->DeleteLocalRef (cls);
    }
}
