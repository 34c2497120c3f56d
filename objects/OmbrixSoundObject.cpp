#include "objects/OmbrixSoundObject.h"
#include "host/audio/OmbSoundManager.h"
#include "runtime/rack/natives/ControlNativeProcedures.h"
#include "runtime/rack/Module.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"

namespace
{
OmbSoundManager* SoundManagerOf (OmbrixObjects* record)
{
    return record != nullptr ? record->soundManager : nullptr;
}
} // namespace

OmbrixSoundObject::OmbrixSoundObject (OmbrixObjects* record, juce::Component* shownIn)
    : OmbrixComponent (record, shownIn),
      OmbrixSound (SoundManagerOf (record))
{
    // A sound view is reached by the sound's natives as a sound.
    ControlNatives::OpenDirectCalls (*this, static_cast<OmbrixSoundObject*> (this), typeid (OmbrixSoundObject));
    onPlayback = [this] { CallJava (playbackMethod); };
    onStop = [this] { CallJava (stopMethod); };
}

OmbrixSoundObject::~OmbrixSoundObject()
{
    CloseForDeletion();
    ForgetResource();
    masterReference.clear();
}

bool OmbrixSoundObject::FreeThroughOwner()
{
    auto* module = Module::OwnerOf (*this);
    auto handedBack = module != nullptr ? module->RemoveOmbrixComponent (this) : OwnedControl();
    if (handedBack == nullptr)
        return false;
    handedBack.reset();
    return true;
}

void OmbrixSoundObject::CloseForDeletion()
{
    if (closed)
        return;
    closed = true;
    ControlNatives::CloseDirectCalls (*this);
    // Stopped while whole: the stop report reaches Java before the parts go.
    Unload();
    stopTimer();
    onPlayback = nullptr;
    onStop = nullptr;
}

void OmbrixSoundObject::LookUpJavaCallbacks (JNIEnv* env, jobject javaObject)
{
    playbackMethod = ControlNatives::LookUpMethod (env, javaObject, "OnSoundPlayback", "()V");
    stopMethod = ControlNatives::LookUpMethod (env, javaObject, "OnSoundStop", "()V");
}

void OmbrixSoundObject::CallJava (jmethodID method)
{
    if (method == nullptr || javaPeer == nullptr)
        return;
    if (auto* engine = JavaEngine::GetInstance())
        engine->CallVoidMethod (javaPeer, method);
}

void OmbrixSoundObject::ForgetResource()
{
    if (! resourceID.isNull())
        if (auto* store = ResourceManager::GetInstance())
            store->ReleaseResource (resourceID);
    resourceID = juce::Uuid::null();
}

bool OmbrixSoundObject::LoadFromResource (const juce::String& resourceName)
{
    Unload();
    ForgetResource();
    auto* module = ownerModule.get();
    if (module == nullptr)
        return false;
    const auto id = module->FindResourceID (resourceName, "audio");
    if (id.isNull())
        return false;
    auto* store = ResourceManager::GetInstance();
    auto resource = store != nullptr ? store->FindResource (id, true) : nullptr;
    if (resource == nullptr)
        return false;
    resourceID = id;
    const auto bytes = resource->GetData();
    if (bytes.getSize() == 0 || ! LoadFromMemory (bytes.getData(), bytes.getSize()))
    {
        Unload();
        ForgetResource();
        return false;
    }
    return true;
}
