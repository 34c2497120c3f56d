/*
 * Runs the rack's remote-control learn and tells which remote controls drive a given control.
 * Remote controls register here, one of them becomes the learner, and a click on a control then
 * either binds that control to it or just ends the learn. Learner and flag change together under
 * the lock, and the calls out to other objects follow once it is free. List and learner are weak
 * references, so deleted remote controls read as null and are dropped when the list is walked.
 */
#include "runtime/rack/mapping/RemoteLearnState.h"
#include "runtime/rack/mapping/OmbrixRemoteControl.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/engine/OmbrixObjects.h"

RemoteLearnState::RemoteLearnState (OmbrixObjects* record) : objects (record) {}

RemoteLearnState::~RemoteLearnState()
{
    const juce::ScopedLock sl (lock);
    remotes.clear();
    learner = nullptr;
}

void RemoteLearnState::RepaintAll()
{
    if (auto* rack = CabinetMgr::Of (objects))
        rack->RepaintAllControls();
}

// Null when no learn runs, and also when the learner was deleted during one, while the flag still
// says learning.
OmbrixRemoteControl* RemoteLearnState::GetLearner() const
{
    const juce::ScopedLock sl (lock);
    return learner.get();
}

void RemoteLearnState::StartLearning (OmbrixRemoteControl* remote)
{
    {
        const juce::ScopedLock sl (lock);
        learner = remote;
        learning = true;
    }
    RepaintAll();
}

void RemoteLearnState::ToggleLearning (OmbrixRemoteControl* remote)
{
    if (learning.load())
        StopLearning();
    else
        StartLearning (remote);
}

void RemoteLearnState::StopLearning()
{
    OmbrixRemoteControl* ended = nullptr;
    {
        const juce::ScopedLock sl (lock);
        ended = learner.get();
        learner = nullptr;
        learning = false;
    }
    // Java hears of it after the lock is released, so that a Java thread
    // inside a call into the rack cannot meet this one the other way round.
    if (ended != nullptr)
        ended->NotifyJavaChanged();
    RepaintAll();
}

// A click that names no control, hits the learner's own module or comes after the learner was
// deleted binds nothing and only ends the learn.
void RemoteLearnState::ControlClicked (OmbrixComponent* control)
{
    auto* remote = GetLearner();
    if (control != nullptr && remote != nullptr && control->ownerModule.get() != remote->ownerModule.get())
    {
        {
            // The learn ends before SetTarget runs, so whatever that call reaches already finds
            // IsLearning false.
            const juce::ScopedLock sl (lock);
            learner = nullptr;
            learning = false;
        }
        remote->SetTarget (control);
        RepaintAll();
        return;
    }
    StopLearning();
}

// Names come in reverse order of registration, because the list is walked backwards: with A
// registered before B and both driving this control, the text is "B, A".
juce::String RemoteLearnState::CollectRemoteNames (OmbrixComponent* control)
{
    juce::Array<OmbrixRemoteControl*> live;
    {
        const juce::ScopedLock sl (lock);
        for (int i = remotes.size(); --i >= 0;)
        {
            auto* remote = remotes.getReference (i).get();
            if (remote == nullptr)
                remotes.remove (i);
            else
                live.add (remote);
        }
    }
    // The lookups may bind targets and call Java: outside the lock.
    juce::String text;
    for (auto* remote : live)
        if (remote->IsLearned() && remote->FindTargetControl() == control)
        {
            if (text.isNotEmpty())
                text << ", ";
            text << remote->remoteDisplayName;
        }
    return text;
}

void RemoteLearnState::PaintOverlay (juce::Graphics& g, OmbrixComponent* control)
{
    if (control == nullptr || control->component == nullptr)
        return;
    // Controls of the learner's own module stay without an overlay, matching ControlClicked, which
    // refuses to bind them.
    if (auto* remote = GetLearner())
        if (control->ownerModule.get() == remote->ownerModule.get())
            return;
    const auto names = CollectRemoteNames (control);
    const auto bounds = control->component->getLocalBounds();
    g.setColour (juce::Colour (0xff008000));
    g.setOpacity (0.8f);
    g.fillRect (bounds);
    g.setOpacity (1.0f);
    g.setColour (juce::Colour (0xff000000));
    g.drawFittedText (names, bounds, juce::Justification::centred, 3, 0.0f);
}

void RemoteLearnState::Register (OmbrixRemoteControl* remote)
{
    const juce::ScopedLock sl (lock);
    // Walking down means a removal shifts only entries already visited. A remote control that is
    // already listed is not added twice, so its name cannot appear twice in an overlay.
    for (int i = remotes.size(); --i >= 0;)
    {
        auto* known = remotes.getReference (i).get();
        if (known == nullptr)
            remotes.remove (i);
        else if (known == remote)
            return;
    }
    remotes.add (remote);
}

void RemoteLearnState::Unregister (OmbrixRemoteControl* remote)
{
    const juce::ScopedLock sl (lock);
    for (int i = remotes.size(); --i >= 0;)
    {
        auto* known = remotes.getReference (i).get();
        if (known == nullptr || known == remote)
            remotes.remove (i);
    }
}
