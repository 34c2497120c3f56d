#include "runtime/controls/Module.h"

namespace
{
    juce::String LookupKey (const juce::String& resourceName, const juce::String& category)
    {
        return category.toLowerCase() + "\n" + resourceName;
    }
}

Module::Module (OmbrixObjects* globalsRecord, const juce::Uuid& moduleId)
    : OmbrixComponent (globalsRecord, this), uuid (moduleId)
{
}

Module::~Module()
{
    masterReference.clear();
}

void Module::AddOmbrixComponent (OmbrixComponent* control)
{
    if (control == nullptr)
        return;
    controls.add (juce::WeakReference<OmbrixComponent> (control));
    control->ownerModule = this;
}

void Module::RemoveOmbrixComponent (OmbrixComponent* control)
{
    for (int i = controls.size(); --i >= 0;)
        if (controls.getReference (i).get() == control || controls.getReference (i).get() == nullptr)
            controls.remove (i);
}

juce::WeakReference<OmbrixComponent> Module::FindComponentByID (juce::uint32 id) const
{
    for (auto& control : controls)
        if (auto* live = control.get())
            if (live->componentID == id)
                return control;
    return {};
}

OmbrixComponent* Module::FindComponentByName (const juce::String& controlName) const
{
    for (auto& control : controls)
        if (auto* live = control.get())
            if (live->name == controlName)
                return live;
    return nullptr;
}

juce::MemoryBlock Module::GetModuleUUID() const
{
    return juce::MemoryBlock (uuid.getRawData(), 16);
}

juce::String Module::GetModuleIDText() const
{
    return juce::String::toHexString (uuid.getRawData(), 16, 0);
}

juce::Uuid Module::FindResourceID (const juce::String& resourceName, const juce::String& category) const
{
    auto found = resourceLookup.find (LookupKey (resourceName, category));
    return found != resourceLookup.end() ? found->second : juce::Uuid::null();
}

void Module::AddResourceLookup (const juce::String& resourceName, const juce::String& category, const juce::Uuid& id)
{
    resourceLookup[LookupKey (resourceName, category)] = id;
}

int Module::GetDestinationX()
{
    auto& animator = juce::Desktop::getInstance().getAnimator();
    if (animator.isAnimating (this))
        return animator.getComponentDestination (this).getX();
    return getX();
}

int Module::CompareX (Module& other)
{
    const int mine = GetDestinationX();
    const int theirs = other.GetDestinationX();
    return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}
