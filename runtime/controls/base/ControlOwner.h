#pragma once

#include "platform/JuceIncludes.h"

class OmbrixComponent;

// What a control needs of the module that holds it: the module's identity and
// resource lookup, its sibling controls, whether it takes undo steps, and the
// value texts and edits that a Java-backed module answers. The rack's module
// implements it; a control holds its owner weakly (OmbrixComponent::ownerModule).
// Message thread only.
class ControlOwner
{
public:
    virtual ~ControlOwner() { masterReference.clear(); }

    // The owner as a component: for repaints of its panel and for areas in
    // its coordinates.
    virtual juce::Component& GetOwnerComponent() noexcept = 0;
    // The module's id as 32 lower-case hex digits.
    virtual juce::String GetModuleIDText() const = 0;
    // Whether its controls begin undo transactions and record undo steps.
    virtual bool AllowsControlUndo() const = 0;
    // The resource a name stands for in a category (any category when
    // empty); the null id when the module has no such entry.
    virtual juce::Uuid FindResourceID (const juce::String& resourceName, const juce::String& category) const = 0;

    // The controls it holds, in the order they were added; GetControl is null
    // for one that has gone.
    virtual int GetNumControls() const = 0;
    virtual OmbrixComponent* GetControl (int index) const = 0;
    // The control with this name or component ID; null when there is none.
    virtual OmbrixComponent* FindComponentByName (const juce::String& controlName) const = 0;
    virtual juce::WeakReference<OmbrixComponent> FindComponentByID (juce::uint32 id) const = 0;

    // The value text of a control and an edit of its value typed by the user,
    // as the module's Java class answers them (empty and nothing without one).
    virtual juce::String GetModuleValueText (OmbrixComponent& control) = 0;
    virtual void EditComponentValue (OmbrixComponent& control, double value, const juce::String& text) = 0;

protected:
    ControlOwner() = default;
    // For the implementing class's destructor, so that its controls stop
    // seeing their owner before its parts go.
    void ClearControlOwnerReferences() { masterReference.clear(); }

private:
    JUCE_DECLARE_WEAK_REFERENCEABLE (ControlOwner)
    JUCE_DECLARE_NON_COPYABLE (ControlOwner)
};
