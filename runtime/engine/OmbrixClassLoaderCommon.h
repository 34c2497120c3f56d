#pragma once
#include <jni.h>

// What the native library calls when a Java class loader of the SDK asks the
// program for the bytes of a class. The engine implements it; the library
// reaches it through the address the engine gave the class loader.
class OmbrixClassLoaderCommon
{
public:
    virtual ~OmbrixClassLoaderCommon() = default;

    // Runs on the thread that makes the JVM resolve the class. Returns a new
    // Java byte array with the class file, or null when the class is unknown.
    virtual jbyteArray GetClassData (JNIEnv* env, jobject classLoader, jstring className) = 0;
};
