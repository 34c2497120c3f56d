#include "runtime/engine/OmbrixObjects.h"
#include "runtime/engine/JavaEngine.h"
#include "OmbrixCommonInterface.h"
#include <atomic>
#include <mutex>
#include <set>

static_assert (offsetof (OmbrixObjects, callbacks) == 8 * sizeof (void*),
               "the native library reads the callback object as the ninth pointer of the record");
static_assert (sizeof (OmbrixObjects) == 9 * sizeof (void*), "the record holds nine pointers");

namespace
{
std::mutex& RecordLock()
{
    static std::mutex lock;
    return lock;
}

std::set<const void*>& LiveRecords()
{
    static std::set<const void*> records;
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

    std::lock_guard<std::mutex> hold (RecordLock());
    LiveRecords().insert (this);
}

OmbrixObjects::~OmbrixObjects()
{
    {
        std::lock_guard<std::mutex> hold (RecordLock());
        LiveRecords().erase (this);
    }
    Destroy();
    // A callback object exists only where a factory made it, and the factory
    // came with its release.
    if (callbacks != nullptr)
        callbackRelease.load() (callbacks);
    callbacks = nullptr;
}

bool OmbrixObjects::IsLiveRecord (const void* address) noexcept
{
    if (address == nullptr)
        return false;
    std::lock_guard<std::mutex> hold (RecordLock());
    return LiveRecords().count (address) > 0;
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

    jassert (glManager == nullptr);
}
