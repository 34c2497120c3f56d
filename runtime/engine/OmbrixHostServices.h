#pragma once
#include <jni.h>

// What the program offers the native library so that the library never acts
// on an address it cannot vouch for, and can write to the program's log. The
// program hands it over through the library's "SetHostServices" export right
// after loading it; the table stays valid for the life of the process.
struct OmbrixHostServices
{
    // Size of this structure, for later growth.
    int size;
    // True when the address is a live OmbrixObjects record of the program.
    bool (*isLiveRecord) (const void* record);
    // True when the address is the class-loader interface of the live engine.
    bool (*isLiveEngine) (const void* engine);
    // Write a UTF-8 line to the program's log (and its log listeners).
    void (*log) (const char* utf8Line);
    void (*logError) (const char* utf8Line);
    // The program's drop-down menu for Java; -1 when nothing was chosen.
    jint (*showDropDownMenu) (JNIEnv* env, jobjectArray items, jint selectedIndex, jobject control);
};
