#pragma once

#include "host/audio/OmbrixSound.h"
#include "runtime/controls/base/OmbrixComponent.h"

// The sample sound a Java module drives: the sound of the sound manager's mix
// bound to its Java peer, which hears of playing and stopping through
// "OnSoundPlayback" and "OnSoundStop". Natives reach it directly on the
// calling Java thread. Its module owns it; a sound played to be dropped is
// handed back by the module and freed when it stops.
class OmbrixSoundObject : public OmbrixComponent,
                          public OmbrixSound
{
public:
    // `shownIn` is the component that shows the sound, for a sound view.
    OmbrixSoundObject (OmbrixObjects* record, juce::Component* shownIn = nullptr);
    ~OmbrixSoundObject() override;

    // The module's "audio" resource of that name; false (and nothing loaded)
    // when the module or the resource is gone or holds no readable audio.
    bool LoadFromResource (const juce::String& resourceName);
    const juce::Uuid& GetResourceID() const noexcept { return resourceID; }
    // Gives back the resource a former load took; before any other load.
    void ForgetResource();

    // The Java callbacks, looked up on the peer's class at creation.
    void LookUpJavaCallbacks (JNIEnv* env, jobject javaObject);

protected:
    bool FreeThroughOwner() override;

    // The first step of a destructor: no native reaches the sound any more,
    // and playback is stopped with its reports while the object is whole.
    void CloseForDeletion();

private:
    void CallJava (jmethodID method);

    jmethodID playbackMethod = nullptr;
    jmethodID stopMethod = nullptr;
    juce::Uuid resourceID { juce::Uuid::null() };
    bool closed = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (OmbrixSoundObject)
    JUCE_DECLARE_NON_COPYABLE (OmbrixSoundObject)
};
