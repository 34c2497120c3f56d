#pragma once

#include "platform/JuceIncludes.h"

class OmbrixObjects;
class OmbrixComponent;
class OmbrixRemoteControl;

// The rack's one remote-control learn: which remote control learns, and every
// live remote control of the rack. While a learn runs, a click on an
// automatable control of another module binds it to the learner, and every
// automatable control shows a green overlay naming the remote controls that
// drive it. The lock guards the learner, the flag and the list; no Java call
// and no repaint is made while it is held. Any thread for Register,
// Unregister and the learn calls; clicks and painting on the message thread.
class RemoteLearnState
{
public:
    explicit RemoteLearnState (OmbrixObjects* objects);
    ~RemoteLearnState();

    void StartLearning (OmbrixRemoteControl* remote);
    void ToggleLearning (OmbrixRemoteControl* remote);
    void StopLearning();
    void ControlClicked (OmbrixComponent* control);
    void PaintOverlay (juce::Graphics& g, OmbrixComponent* control);
    juce::String CollectRemoteNames (OmbrixComponent* control);
    void Register (OmbrixRemoteControl* remote);
    void Unregister (OmbrixRemoteControl* remote);
    bool IsLearning() const noexcept { return learning.load(); }
    OmbrixRemoteControl* GetLearner() const;

private:
    void RepaintAll();

    juce::CriticalSection lock;
    OmbrixObjects* objects = nullptr;
    juce::WeakReference<OmbrixRemoteControl> learner;
    juce::Array<juce::WeakReference<OmbrixRemoteControl>> remotes;
    std::atomic<bool> learning { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RemoteLearnState)
};
