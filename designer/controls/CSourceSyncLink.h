#pragma once

#include "platform/JuceIncludes.h"

class CEditableControl;
class CGlobalsServer;

//==============================================================================
// What a control and its module ask of whatever keeps the module source in
// step with them: the source-update lock that gathers the code rewrites of one
// edit into a batch, and where a control's own lines stand and how deep they
// are indented. The module's source sync implements it and hands itself to
// the module and to each control it follows, so that an edit reaches the code
// document without a detour through the controller. Message thread only.
class CSourceSyncLink
{
public:
    virtual ~CSourceSyncLink() = default;

    // release false raises the lock by one, true lowers it; the outermost
    // release rewrites every control that was marked meanwhile. The reason
    // only names the batch.
    virtual void AdjustSourceUpdateLock (bool release, const juce::String& reason) = 0;
    // Lowers the lock like a release, but after several marked controls (or a
    // full-regeneration request) rebuilds the control code in one pass.
    virtual void EndCodeUpdateBatch (const juce::String& reason) = 0;
    virtual int GetSourceUpdateLockCount() = 0;
    // The control has just been marked for a rewrite at the batch's end, so
    // that the end can find it without walking every control.
    virtual void ControlMarkedForCode (CEditableControl& control) { juce::ignoreUnused (control); }
    // The first module-source line of the control with that tag; -1 when none.
    virtual int GetControlSourceLine (CEditableControl* control, const juce::String& tag) = 0;
    // The indentation of the module source for that many levels.
    virtual juce::String GetIndentForLevel (int level) = 0;
};

//==============================================================================
// The link of a control or module that no source sync follows (one not yet in
// a module, or one under test on its own): each question goes to the services
// operation of the same name. Without services the lock does nothing, no line
// is found and the indentation is one tab.
class CServicesSourceSyncLink : public CSourceSyncLink
{
public:
    explicit CServicesSourceSyncLink (CGlobalsServer* services) noexcept : server (services) {}

    void AdjustSourceUpdateLock (bool release, const juce::String& reason) override;
    void EndCodeUpdateBatch (const juce::String& reason) override;
    int GetSourceUpdateLockCount() override;
    int GetControlSourceLine (CEditableControl* control, const juce::String& tag) override;
    juce::String GetIndentForLevel (int level) override;

private:
    CGlobalsServer* server = nullptr;
};
