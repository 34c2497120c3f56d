#pragma once
#include "platform/JuceIncludes.h"
#include <jni.h>

// The program objects that Java objects point at through their long field
// "nativePointer". A value that arrives from Java is looked up here before it
// is used, so that a stale or forged value is reported instead of followed.
namespace NativeObjectRegistry
{
    // Any thread. The value is the one written into "nativePointer".
    void Register (const void* nativePointer, juce::Component* component);
    void Unregister (const void* nativePointer);

    // The component of a Java object's "nativePointer", or null: null for a
    // null object or one without the field or without a value; an error is
    // logged for a value that names no live object.
    juce::Component* FindComponent (JNIEnv* env, jobject javaObject);
}
