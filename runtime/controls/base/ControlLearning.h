#pragma once

#include "platform/JuceIncludes.h"

class OmbrixComponent;

// What a control asks of its rack's mapping side: learning by click, the
// overlays that mark controls while a learn runs, and the entries of the
// control menu that map a control to MIDI, the perform panel or an
// automation parameter. The rack's mapping manager implements it; a rack
// without one answers no learning. Message thread.
class ControlLearning
{
public:
    virtual ~ControlLearning() = default;

    // MIDI, key and perform learning.
    virtual bool IsMappingLearnOn() const = 0;
    virtual void SetMappingLearnMode (bool on) = 0;
    // Makes the control the learn target; true when the click is taken.
    virtual bool SetMappingLearnTarget (OmbrixComponent& control, bool autoExit) = 0;
    virtual void PaintMappingLearnOverlay (juce::Graphics& g, OmbrixComponent& control) = 0;
    virtual void UnlearnControl (OmbrixComponent& control, bool withUndo) = 0;

    // The perform panel's entries: whether the rack has a panel and the
    // control stands on it, the names of its perform controls of a kind
    // (1 knob-like, 2 button-like), the index of the one driving the control
    // (-1 none), and the assignments.
    virtual bool HasPerformPanel() const = 0;
    virtual bool IsOnPerformPanel (OmbrixComponent& control) const = 0;
    virtual juce::StringArray CollectPerformControlNames (int kind) const = 0;
    virtual juce::StringArray CollectAssignablePerformControls (int kind) const = 0;
    virtual int IndexOfDrivingPerformControl (OmbrixComponent& control) const = 0;
    virtual void AssignToPerformControl (OmbrixComponent& control, const juce::String& performName) = 0;
    virtual void UnlearnPerformAssignments (OmbrixComponent& performControl) = 0;
    virtual void UnlearnPerformControl (OmbrixComponent& control) = 0;

    // Automation parameters 0..127; the menu index is 0 for none, 1..128.
    virtual int FindAutomationParameter (OmbrixComponent& control) const = 0;
    virtual juce::String GetAutomationParameterName (int index) const = 0;
    virtual void AssignAutomationParameter (OmbrixComponent& control, int menuIndex) = 0;

    // Remote-control learning: a click on an automatable control binds it
    // to the learning remote control.
    virtual bool IsRemoteLearning() const = 0;
    virtual void RemoteControlClicked (OmbrixComponent& control) = 0;
    virtual void PaintRemoteOverlay (juce::Graphics& g, OmbrixComponent& control) = 0;

    // The press of a control while a learn runs: the mapping learn takes it
    // first, then a remote-control learn. True when it was taken; the
    // control then only tells its Java peer.
    bool TakeLearnClick (OmbrixComponent& control, bool automatable)
    {
        if (! automatable)
            return false;
        if (IsMappingLearnOn() && SetMappingLearnTarget (control, false))
            return true;
        if (IsRemoteLearning())
        {
            RemoteControlClicked (control);
            return true;
        }
        return false;
    }

    // The overlays a control draws after itself while a learn runs.
    void PaintLearnOverlays (juce::Graphics& g, OmbrixComponent& control, bool automatable)
    {
        if (IsMappingLearnOn())
            PaintMappingLearnOverlay (g, control);
        if (automatable && IsRemoteLearning())
            PaintRemoteOverlay (g, control);
    }

protected:
    ControlLearning() = default;

private:
    JUCE_DECLARE_NON_COPYABLE (ControlLearning)
};

// A host main component that asks questions through its message dialog; the
// answer comes back through its own dialog handling.
class HostQuestionAsker
{
public:
    virtual ~HostQuestionAsker() = default;
    virtual void AskYesNoQuestion (const juce::String& dialogID, const juce::String& title, const juce::String& message) = 0;
};
