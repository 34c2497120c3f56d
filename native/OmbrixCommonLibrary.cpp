// The native method library of the SDK: the JVM binds the SDK's native Java
// methods to its exports, which pass each call on to the program.

#include "native/OmbrixCommonLibrary.h"
#include "runtime/engine/OmbrixHostServices.h"
#include "runtime/engine/OmbrixClassLoaderCommon.h"
#include "OmbrixCommonInterface.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>

#if defined (__x86_64__) || defined (__i386__)
 #include <xmmintrin.h>
#endif

#ifndef OMBRIX_LIBRARY_VERSION
 #define OMBRIX_LIBRARY_VERSION 0x20902
#endif

namespace
{
// Holds the program's own table, not a copy, so the table must stay alive as long as calls can
// come in. The release store in SetHostServices pairs with the acquire load in Host(), so a thread
// that sees the pointer also sees the fields filled in before it was set.
std::atomic<const OmbrixHostServices*> hostServices { nullptr };
std::atomic<bool> nativesInitialized { false };

// The folders given by the program; written before Java runs, read by Java threads.
std::mutex folderLock;
std::string executableFolder, nativeLibraryFolder, sharedLibraryFolder, documentsFolder, recordingFolder;

// Offset of the callback object in the program's OmbrixObjects record: the
// ninth of nine pointer-sized fields.
constexpr size_t callbacksOffset = 8 * sizeof (void*);

const OmbrixHostServices* Host()
{
    return hostServices.load (std::memory_order_acquire);
}

void LogLine (const std::string& line, bool isError = false)
{
    // Falls back to stderr when no table is set or the table has no writer of the wanted kind, so
    // early messages aren't lost.
    if (auto* host = Host())
    {
        auto* writer = isError ? host->logError : host->log;
        if (writer != nullptr)
        {
            writer (line.c_str());
            return;
        }
    }
    std::fprintf (stderr, "%s\n", line.c_str());
}

std::string HexAddress (jlong value)
{
    // Room enough: "0x", at most 16 digits and the closing null make 19 characters. The cast shows
    // a negative value as its bit pattern, -1 as 0xffffffffffffffff.
    char text[32];
    std::snprintf (text, sizeof (text), "0x%" PRIx64, (uint64_t) value);
    return text;
}

// The long field of an object, or false when the class has no such field.
bool ReadLongField (JNIEnv* env, jobject object, const char* name, jlong& value)
{
    if (env == nullptr || object == nullptr)
        return false;
    jclass cls = env->GetObjectClass (object);
    if (cls == nullptr)
        return false;
    // "J" is the JNI signature of a long; a field of the same name but another type isn't found
    // either.
    jfieldID field = env->GetFieldID (cls, name, "J");
    env->DeleteLocalRef (cls);
    if (field == nullptr)
    {
        // A failed GetFieldID leaves a Java exception pending, which has to be cleared before
        // further JNI calls and would otherwise surface in the Java caller. The value is left as
        // it was.
        env->ExceptionClear();
        return false;
    }
    value = env->GetLongField (object, field);
    return true;
}

std::string CopyString (JNIEnv* env, jstring text)
{
    if (env == nullptr || text == nullptr)
        return {};
    const char* chars = env->GetStringUTFChars (text, nullptr);
    if (chars == nullptr)
        return {};
    // Copied before the release, since the characters belong to the JVM and mustn't be used
    // afterwards.
    std::string result (chars);
    env->ReleaseStringUTFChars (text, chars);
    return result;
}

jstring FolderString (JNIEnv* env, const std::string& folder)
{
    // Held until the Java string is made, so that StoreFolder can't change the text while it is
    // being read.
    std::lock_guard<std::mutex> hold (folderLock);
    return env->NewStringUTF (folder.c_str());
}

void StoreFolder (std::string& target, const char* utf8)
{
    std::lock_guard<std::mutex> hold (folderLock);
    // Null is stored as an empty text, so the Java getters return an empty string for a folder not
    // given.
    target = utf8 != nullptr ? utf8 : "";
}
}

// Works in three steps, each of which logs and returns null on failure: read the address from the
// Java field, have the program confirm it, then take the callback pointer out of the record. The
// symbol only names the calling function in the log.
OmbrixCommon* FindCallbacksOf (JNIEnv* env, jobject object, const char* symbol)
{
    jlong address = 0;
    if (! ReadLongField (env, object, "ombrixObjects", address))
    {
        LogLine (std::string ("ERROR: ") + symbol + " was called on an object without an OmbrixObjects record.", true);
        return nullptr;
    }

    auto* host = Host();
    const void* record = reinterpret_cast<const void*> (static_cast<intptr_t> (address));
    // The address is a plain number from Java, so it must be confirmed before the record is read.
    // Without a table, or without its check function, no record is accepted.
    if (host == nullptr || host->isLiveRecord == nullptr || ! host->isLiveRecord (record))
    {
        LogLine (std::string ("ERROR: ") + symbol + " was called with an unknown OmbrixObjects record "
                     + HexAddress (address) + ".", true);
        return nullptr;
    }

    OmbrixCommon* callbacks = nullptr;
    // Reads the pointer by offset, without needing the record's type: byte 64 where pointers have
    // 8 bytes. If the fields of OmbrixObjects are reordered, callbacksOffset must follow.
    std::memcpy (&callbacks, static_cast<const char*> (record) + callbacksOffset, sizeof (callbacks));
    if (callbacks == nullptr)
        LogLine (std::string ("ERROR: ") + symbol + " was called on an OmbrixObjects record without callback operations.", true);
    return callbacks;
}

extern "C"
{
#ifndef OMBRIX_WITHOUT_VERSION_EXPORT
JNIEXPORT int GetLibraryVersion()
{
    return OMBRIX_LIBRARY_VERSION;
}
#endif

JNIEXPORT bool IsInitialized()
{
    return nativesInitialized.load();
}

JNIEXPORT void SetInitialized()
{
    // One way: nothing sets the flag back to false.
    nativesInitialized = true;
}

JNIEXPORT void SetFolders (const char* executable, const char* nativeLibrary, const char* sharedLibrary, const char* documents)
{
    // Each call takes the lock by itself, so the four folders don't change as one step; this is
    // why they are to be set before Java code asks for them.
    StoreFolder (executableFolder, executable);
    StoreFolder (nativeLibraryFolder, nativeLibrary);
    StoreFolder (sharedLibraryFolder, sharedLibrary);
    StoreFolder (documentsFolder, documents);
}

JNIEXPORT void SetRecordingFolder (const char* folder)
{
    StoreFolder (recordingFolder, folder);
}

JNIEXPORT void SetHostServices (const OmbrixHostServices* services)
{
    // A table smaller than the struct compiled in here would lack fields that are read later, so
    // it is refused whole and the library acts as if it had none. A larger one passes. Passing
    // null withdraws the table set before.
    if (services != nullptr && services->size < (int) sizeof (OmbrixHostServices))
        services = nullptr;
    hostServices.store (services, std::memory_order_release);
}

// Natives of ombrix/core/OmbrixSystem (static) and ombrix/core/OmbrixClassLoader.

JNIEXPORT void JNICALL JavaEngine_PrepareProcessor (JNIEnv*, jclass)
{
    // Audio code must not slow down on denormal numbers: flush them to zero
    // on the calling thread.
   #if defined (__x86_64__) || defined (__i386__)
    _mm_setcsr (_mm_getcsr() | 0x8040);
   #endif
}

JNIEXPORT jstring JNICALL JavaEngine_GetApplicationPath (JNIEnv* env, jclass)  { return FolderString (env, executableFolder); }
JNIEXPORT jstring JNICALL JavaEngine_GetLibraryPath (JNIEnv* env, jclass)      { return FolderString (env, nativeLibraryFolder); }
JNIEXPORT jstring JNICALL JavaEngine_GetUserLibraryPath (JNIEnv* env, jclass)  { return FolderString (env, sharedLibraryFolder); }
JNIEXPORT jstring JNICALL JavaEngine_GetDocumentsPath (JNIEnv* env, jclass)    { return FolderString (env, documentsFolder); }
JNIEXPORT jstring JNICALL JavaEngine_GetRecordingPath (JNIEnv* env, jclass)    { return FolderString (env, recordingFolder); }

JNIEXPORT void JNICALL JavaEngine_LogFromJava (JNIEnv* env, jclass, jstring text)
{
    // Null writes nothing at all, where CopyString would turn it into an empty log line.
    if (text != nullptr)
        LogLine (CopyString (env, text));
}

JNIEXPORT void JNICALL JavaEngine_LogErrorFromJava (JNIEnv* env, jclass, jstring text)
{
    if (text != nullptr)
        LogLine (CopyString (env, text), true);
}

JNIEXPORT jint JNICALL JavaEngine_ShowDropDownMenu (JNIEnv* env, jclass, jobjectArray items, jint selectedIndex, jobject control)
{
    auto* host = Host();
    // The menu belongs to the program; when it offers none, the answer is -1.
    if (host == nullptr || host->showDropDownMenu == nullptr)
        return -1;
    return host->showDropDownMenu (env, items, selectedIndex, control);
}

JNIEXPORT jbyteArray JNICALL JavaEngine_GetClassData (JNIEnv* env, jobject loader, jstring name)
{
    jlong address = 0;
    // A loader without the field gets null with no log entry, unlike an address that the program
    // doesn't know.
    if (! ReadLongField (env, loader, "nativeEngine", address))
        return nullptr;

    auto* host = Host();
    auto* engine = reinterpret_cast<OmbrixClassLoaderCommon*> (static_cast<intptr_t> (address));
    // As with the records, the engine pointer comes from a Java field and is only passed to the
    // program's check here; the call through it has to wait until the check succeeds.
    if (host == nullptr || host->isLiveEngine == nullptr || ! host->isLiveEngine (engine))
    {
        LogLine ("ERROR: class data was asked of an unknown engine " + HexAddress (address) + ".", true);
        return nullptr;
    }
    return engine->GetClassData (env, loader, name);
}
}
