#pragma once
#include "platform/JuceIncludes.h"
#include <jni.h>
#include <cstddef>

class OmbrixCommon;
class ControlRack;
class PresetManager;
class OmbSoundManager;
class OmbrixGLManager;

// The framework thread "Exit Thread": never started; its exit flag is the
// process's shutdown signal that controls and posted changes test.
class ExitThread : public juce::Thread
{
public:
    ExitThread() : juce::Thread ("Exit Thread") {}
    void run() override {}
};

// The record of the objects that everything driven from Java needs. One per
// process; Java objects carry its address in their long field "ombrixObjects",
// and the native library reads the callback object, the ninth field, from it.
// The nine fields keep this order with no gaps.
class OmbrixObjects
{
public:
    // All fields null, then a new exit thread and a new callback object (made
    // by the installed callback factory; none while no factory is installed).
    // Message thread.
    OmbrixObjects();
    // Destroy(), then the callback object, which the record owns.
    ~OmbrixObjects();

    // Releases the record's objects (message thread). The cabinet, preset and
    // sound managers belong to the layers above the engine and must have been
    // released by their owners before.
    void Destroy();

    // True while the address is a constructed, not yet destroyed record.
    // Any thread.
    static bool IsLiveRecord (const void* address) noexcept;

    // Makes the callback object of each new record: the operations through
    // which the native library reaches the program's native bodies. They live
    // above every library that holds a body, so the program installs their
    // factory at start-up (InstallOmbrixCallbacks), before the first record.
    // The native library refuses Java's calls on a record without callbacks,
    // with a logged error. The object is given back through the release
    // installed with the factory, which knows its type. Any thread.
    using CallbackFactory = OmbrixCommon* (*)();
    using CallbackRelease = void (*) (OmbrixCommon*);
    static void SetCallbackFactory (CallbackFactory factory, CallbackRelease release) noexcept;

    void* hostObject = nullptr;
    juce::Component* hostInterface = nullptr;
    // The rack's cabinet manager, as its controls see it (the rack reads its
    // own class through CabinetMgr::Of). Not owned.
    ControlRack* cabinetManager = nullptr;
    PresetManager* presetManager = nullptr;
    OmbSoundManager* soundManager = nullptr;
    OmbrixGLManager* glManager = nullptr;
    jobject javaObjects = nullptr;
    ExitThread* exitThread = nullptr;
    OmbrixCommon* callbacks = nullptr;

    OmbrixObjects (const OmbrixObjects&) = delete;
    OmbrixObjects& operator= (const OmbrixObjects&) = delete;
};
