/*
 * Wraps native memory in a direct java.nio.ByteBuffer through a chain of JNI look-ups, where a
 * step that needs an earlier result is skipped when that result is null, so the clean-up at the
 * end serves success and failure alike.
 */
#include "runtime/engine/JavaByteBuffers.h"

namespace JavaByteBuffers
{
    jobject NewLittleEndianBuffer (JNIEnv* env, void* address, jlong numBytes)
    {
        if (env == nullptr || address == nullptr || numBytes <= 0)
            return nullptr;

        // Made when a store is (re)sized, never per block: the look-ups are
        // not worth keeping.
        jobject result = nullptr;
        jclass bufferClass = env->FindClass ("java/nio/ByteBuffer");
        jclass orderClass = env->FindClass ("java/nio/ByteOrder");
        jmethodID order = bufferClass != nullptr
            ? env->GetMethodID (bufferClass, "order", "(Ljava/nio/ByteOrder;)Ljava/nio/ByteBuffer;") : nullptr;
        jfieldID littleField = orderClass != nullptr
            ? env->GetStaticFieldID (orderClass, "LITTLE_ENDIAN", "Ljava/nio/ByteOrder;") : nullptr;
        jobject little = littleField != nullptr ? env->GetStaticObjectField (orderClass, littleField) : nullptr;
        jobject bytes = little != nullptr && order != nullptr ? env->NewDirectByteBuffer (address, numBytes) : nullptr;
        // ByteBuffer.order returns the buffer it was called on, so result is a second local
        // reference to the same object and stays valid when bytes is deleted below. The buffer
        // does not own the memory, which must outlive its use in Java.
        if (bytes != nullptr)
            result = env->CallObjectMethod (bytes, order, little);
        if (env->ExceptionCheck())
        {
            env->ExceptionClear();
            if (result != nullptr)
                env->DeleteLocalRef (result);
            result = nullptr;
        }
        for (jobject local : { bytes, little, (jobject) orderClass, (jobject) bufferClass })
            if (local != nullptr)
                env->DeleteLocalRef (local);
        return result;
    }
}
