#pragma once
#include <jni.h>

class OmbrixCommon;

// The callback object of the record that the Java object names in its long
// field "ombrixObjects", or null (after logging an error) when the object has
// no such field or the value is not a live record of the program.
OmbrixCommon* FindCallbacksOf (JNIEnv* env, jobject object, const char* symbol);
