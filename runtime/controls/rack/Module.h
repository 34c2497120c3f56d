#pragma once

#include "runtime/controls/base/OmbrixComponent.h"

class OmbrixJack;

// The least of a rack module that the runtime controls need: the component
// that holds a module's controls, its 16-byte id, its controls (held weakly)
// and its resource lookup by name and category.
class Module : public juce::Component,
               public OmbrixComponent
{
public:
    explicit Module (OmbrixObjects* globals, const juce::Uuid& moduleId = juce::Uuid());
    ~Module() override;

    // Adopts a control: its owning module becomes this one.
    void AddOmbrixComponent (OmbrixComponent* control);
    void RemoveOmbrixComponent (OmbrixComponent* control);

    // Whether its controls begin undo transactions and record undo steps;
    // every module kind of this program takes them.
    virtual bool AllowsControlUndo() const { return true; }

    juce::WeakReference<OmbrixComponent> FindComponentByID (juce::uint32 id) const;
    OmbrixComponent* FindComponentByName (const juce::String& controlName) const;

    // The 16 bytes of the module's id.
    juce::MemoryBlock GetModuleUUID() const;
    // The id as 32 lower-case hex digits.
    juce::String GetModuleIDText() const;
    const juce::Uuid& GetUuid() const noexcept { return uuid; }

    // The resource a name stands for in a category (a skin type); null when
    // the module has no such entry.
    juce::Uuid FindResourceID (const juce::String& resourceName, const juce::String& category) const;
    void AddResourceLookup (const juce::String& resourceName, const juce::String& category, const juce::Uuid& id);

    // What a Java-backed module answers through its Java class; the plain
    // module has no Java class and answers nothing.
    virtual juce::String GetModuleValueText (OmbrixComponent& control) { return {}; }
    virtual void EditComponentValue (OmbrixComponent& control, double value, const juce::String& text) {}

    int GetNumControls() const { return controls.size(); }
    // The control at a place of the list, in the order controls were added;
    // null when it has gone.
    OmbrixComponent* GetControl (int index) const { return controls[index].get(); }

    // Adds the jack to the module's jack list and to the cable layer's, each
    // once. RemoveJack takes it out of both; the cable layer then drops the
    // cables plugged into it.
    void AddJack (OmbrixJack* jack);
    void RemoveJack (OmbrixJack* jack);
    int GetNumJacks() const { return jacks.size(); }
    OmbrixJack* GetJack (int index) const;

    // -1, 0 or 1 as this module's x lies left of, at or right of the other's;
    // a module that is sliding counts as being at its destination.
    int CompareX (Module& other);
    // The x where the module is going (its destination while it slides).
    int GetDestinationX();

    // ---- What the Java-backed module overrides or uses.
    virtual void RandomizeControls() {}
    virtual void ResetControls() {}
    virtual void SetStateInfo (Module* other, bool withUndo) {}
    virtual bool CanBeBypassed() { return false; }
    virtual void SetBypassed (bool shouldBeBypassed, bool withUndo) { bypassed = shouldBeBypassed; }
    virtual juce::String GetTooltipText (OmbrixComponent* control) { return {}; }
    void SetAcceptedFileTypes (const juce::String& types) { acceptedFileTypes = types; }
    void SetModuleCursor (const juce::MouseCursor& cursor) { setMouseCursor (cursor); }
    void SaveResourceLookupToTree (juce::ValueTree& tree) const;
    bool LoadResourceLookup (const juce::ValueTree& tree);
    void DisconnectAllCables() {}

    bool keyPressConsumed = false;
    bool fileDragHover = false;
    juce::String acceptedFileTypes;
    bool bypassed = false;
    bool variationsAffectThisModule = true;
    int apiLevel = 0;
    bool hasApiLevel = false;

private:
    juce::Uuid uuid;
    juce::Array<juce::WeakReference<OmbrixComponent>> controls;
    juce::Array<juce::WeakReference<OmbrixJack>> jacks;
    std::map<juce::String, juce::Uuid> resourceLookup;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Module)
    JUCE_DECLARE_NON_COPYABLE (Module)
};
