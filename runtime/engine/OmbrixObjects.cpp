#include "runtime/engine/OmbrixObjects.h"
#include "runtime/engine/OmbrixGLManager.h"
#include "runtime/engine/JavaEngine.h"
#include "OmbrixCommonInterface.h"
#include "platform/LockFreeAddressSet.h"
#include <atomic>

static_assert (offsetof (OmbrixObjects, callbacks) == 8 * sizeof (void*),
               "the native library reads the callback object as the ninth pointer of the record");
static_assert (sizeof (OmbrixObjects) == 9 * sizeof (void*), "the record holds nine pointers");

namespace
{
// Every native call asks whether its record is live, on whatever thread
// Java calls from, the audio thread included: asking takes no lock.
LockFreeAddressSet& LiveRecords()
{
    static LockFreeAddressSet records;
    return records;
}

std::atomic<OmbrixObjects::CallbackFactory> callbackFactory { nullptr };
std::atomic<OmbrixObjects::CallbackRelease> callbackRelease { nullptr };
}

void OmbrixObjects::SetCallbackFactory (CallbackFactory factory, CallbackRelease release) noexcept
{
    // Records made under an earlier factory still give their objects back
    // through its release.
    if (release != nullptr)
        callbackRelease = release;
    callbackFactory = factory;
}

OmbrixObjects::OmbrixObjects()
{
    exitThread = new ExitThread();
    if (auto make = callbackFactory.load())
        callbacks = make();

    LiveRecords().Insert (this);
}

OmbrixObjects::~OmbrixObjects()
{
    LiveRecords().Erase (this);
    Destroy();
    // A callback object exists only where a factory made it, and the factory
    // came with its release.
    if (callbacks != nullptr)
        callbackRelease.load() (callbacks);
    callbacks = nullptr;
}

bool OmbrixObjects::IsLiveRecord (const void* address) noexcept
{
    return address != nullptr && LiveRecords().Contains (address);
}

void OmbrixObjects::Destroy()
{
    delete hostInterface;
    hostInterface = nullptr;

    // The managers are deleted by their own subsystems, which own their types.
    jassert (cabinetManager == nullptr && presetManager == nullptr && soundManager == nullptr);

    delete exitThread;
    exitThread = nullptr;

    if (javaObjects != nullptr)
    {
        if (auto* engine = JavaEngine::GetExistingInstance())
        {
            engine->DestroyJavaObjects (this);
            engine->DeleteGlobalRef (javaObjects);
        }
        javaObjects = nullptr;
    }

    // The record owns its GL manager, when a host window gave it one.
    delete std::exchange (glManager, nullptr);
}
