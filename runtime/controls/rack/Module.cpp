/*
 * Keeps a module's weak lists of controls and jacks and its table of resource ids, and answers
 * lookups in them. Jack changes go to the module's own list first and then to the cable layer,
 * when the rack record has one. The resource table is keyed by one combined text, which the tree
 * saving code splits again into category and name and the loading code rebuilds.
 */
#include "runtime/controls/rack/Module.h"
#include "runtime/controls/rack/CableMgr.h"
#include "runtime/controls/rack/CabinetMgr.h"
#include "runtime/controls/panel/OmbrixJack.h"

namespace
{
    juce::String LookupKey (const juce::String& resourceName, const juce::String& category)
    {
        // The category is matched without regard to case, the name exactly: category "Image" with
        // name "Knob" gives "image", a line break and "Knob". The first line break is the
        // separator, so a category must not contain one.
        return category.toLowerCase() + "\n" + resourceName;
    }
}

Module::Module (OmbrixObjects* globalsRecord, const juce::Uuid& moduleId)
    : OmbrixComponent (globalsRecord, this), uuid (moduleId)
{
}

Module::~Module()
{
    // Turns every weak reference to this module null before its members are destroyed, so no
    // holder can reach a half-destroyed module.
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
    // Runs backwards so that a removal does not shift entries still to be visited. Entries whose
    // control has already been deleted are dropped on the same pass.
    for (int i = controls.size(); --i >= 0;)
        if (controls.getReference (i).get() == control || controls.getReference (i).get() == nullptr)
            controls.remove (i);
}

void Module::AddJack (OmbrixJack* jack)
{
    if (jack == nullptr)
        return;
    bool listed = false;
    for (auto& entry : jacks)
        listed = listed || entry.get() == jack;
    if (! listed)
        jacks.add (jack);
    // Reached even when the module already lists the jack, so a jack missing from the cable layer
    // is still registered there.
    if (auto* cables = CabinetMgr::CableMgrOf (globals))
        cables->AddJack (jack);
}

void Module::RemoveJack (OmbrixJack* jack)
{
    for (int i = jacks.size(); --i >= 0;)
        if (jacks.getReference (i).get() == jack || jacks.getReference (i).get() == nullptr)
            jacks.remove (i);
    if (auto* cables = CabinetMgr::CableMgrOf (globals))
        cables->RemoveJack (jack);
}

OmbrixJack* Module::GetJack (int index) const
{
    return juce::isPositiveAndBelow (index, jacks.size()) ? jacks.getReference (index).get() : nullptr;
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
    return uuid.toString();
}

juce::Uuid Module::FindResourceID (const juce::String& resourceName, const juce::String& category) const
{
    auto found = resourceLookup.find (LookupKey (resourceName, category));
    // An unknown name answers the null id, so callers must test for it.
    return found != resourceLookup.end() ? found->second : juce::Uuid::null();
}

void Module::AddResourceLookup (const juce::String& resourceName, const juce::String& category, const juce::Uuid& id)
{
    resourceLookup[LookupKey (resourceName, category)] = id;
}

int Module::GetDestinationX()
{
    auto& animator = juce::Desktop::getInstance().getAnimator();
    // While the animator slides the module, getX is only a point on the way, and ordering by it
    // would change from frame to frame.
    if (animator.isAnimating (this))
        return animator.getComponentDestination (this).getX();
    return getX();
}

int Module::CompareX (Module& other)
{
    // A module sliding from x 300 to 100 counts as 100, so against a resting module at 200 the
    // answer is -1.
    const int mine = GetDestinationX();
    const int theirs = other.GetDestinationX();
    return mine < theirs ? -1 : (mine > theirs ? 1 : 0);
}

void Module::SaveResourceLookupToTree (juce::ValueTree& tree) const
{
    for (auto& [key, id] : resourceLookup)
    {
        const auto category = key.upToFirstOccurrenceOf ("\n", false, false);
        const auto resourceName = key.fromFirstOccurrenceOf ("\n", false, false);
        // Resources of one category share one child, with the resource name as property name and
        // the id text as value.
        auto child = tree.getOrCreateChildWithName (category, nullptr);
        child.setProperty (resourceName, id.toString(), nullptr);
    }
}

bool Module::LoadResourceLookup (const juce::ValueTree& tree)
{
    for (const auto& child : tree)
        for (int i = 0; i < child.getNumProperties(); ++i)
        {
            // Entries are added to those already held; one with the same category and name is
            // replaced.
            const auto key = child.getPropertyName (i);
            AddResourceLookup (key.toString(), child.getType().toString(), juce::Uuid (child[key].toString()));
        }
    return true;
}
