#pragma once

#include "platform/JuceIncludes.h"

#include <atomic>

class OmbSoundManager;

// A sound the sound manager can mix: an audio source that knows where it
// reads, how long it is and whether it loops. A sound leaves the manager's
// mix before it is destroyed, whoever destroys it; a derived sound calls
// LeaveMix first in its own destructor, since the audio thread may ask it
// for its position until then.
class OmbSoundSource : public juce::AudioSource
{
public:
    ~OmbSoundSource() override;

    // In the sound's own sample units. Audio thread, while the sound is in
    // the manager's mix.
    virtual juce::int64 GetReadPosition() const = 0;
    virtual juce::int64 GetTotalLength() const = 0;
    virtual bool IsLoopingSource() const = 0;
    // The sound reached its end and left the mix; message thread. Not called
    // for sounds deleted on drop, nor for a stop asked for.
    virtual void SoundStopped() {}

    // Frees a sound that was played to be dropped, once it has left the mix
    // (the manager and the sound's own stop call it): a sound with an owner
    // is handed back to it and freed there, any other is deleted. Message
    // thread.
    static void FreeDropped (OmbSoundSource* sound);

    // Set by the play call: the manager deletes the sound when it stops.
    void SetDeleteOnDrop (bool shouldDelete) { deleteOnDrop = shouldDelete; }
    bool IsDeleteOnDrop() const { return deleteOnDrop; }
    void LeaveMix();

protected:
    // For FreeDropped: a sound that something else owns asks its owner to
    // hand it back and frees it, answering true; false for a sound that has
    // no owner.
    virtual bool FreeThroughOwner() { return false; }

private:
    friend class OmbSoundManager;
    std::atomic<OmbSoundManager*> playingIn { nullptr };
    std::atomic<bool> deleteOnDrop { false };
    // Set by the audio thread when the sound reached its end; the message
    // thread then takes it out of the mix.
    std::atomic<bool> finished { false };
};
