#pragma once

#include <jni.h>

namespace JavaByteBuffers
{
    // A direct byte buffer over `numBytes` bytes at `address` that reads them
    // in the machine's (little-endian) order instead of Java's big-endian
    // default. A new local reference, or null with any exception cleared.
    jobject NewLittleEndianBuffer (JNIEnv* env, void* address, jlong numBytes);
}
