/*
 * Translates between the names of a module's resources and their ids, and carries that table
 * through a saved tree. Both ways of adding, by Uuid and from a tree, end in
 * AddResourceLookupEntry, which is what keeps the two maps in step. Saving writes the layout that
 * loading reads: one child per category, with the resource name as the property and the id text as
 * its value.
 */
#include "runtime/rack/Module.h"
#include "runtime/controls/skins/OmbResource.h"

// The lookup keeps two maps that change together: per category, names to id
// texts and id texts to names. Keys compare without regard to case.

void Module::AddResourceLookupEntry (const juce::String& idText, const juce::String& resourceName, const juce::String& category)
{
    // The map hands out a copy, empty for a new category, so the changed copy has to be set back
    // or the entry is lost. Category names, unlike the keys inside them, are compared exactly. A
    // name given a second id finds the new one, while both ids still lead to the name.
    auto byName = resourceLookupByName[category];
    byName.set (resourceName, idText);
    resourceLookupByName.set (category, byName);

    auto byId = resourceLookupById[category];
    byId.set (idText, resourceName);
    resourceLookupById.set (category, byId);
}

void Module::AddResourceLookup (const juce::String& resourceName, const juce::String& category, const juce::Uuid& id)
{
    // Group size 0 leaves out the spaces, which gives 32 lower-case hex digits. Saving compares
    // ids in this same form.
    AddResourceLookupEntry (juce::String::toHexString (id.getRawData(), 16, 0), resourceName, category);
}

juce::Uuid Module::FindResourceID (const juce::String& resourceName, const juce::String& category) const
{
    juce::String idText;
    if (category.isNotEmpty())
    {
        if (resourceLookupByName.contains (category))
            idText = resourceLookupByName[category].getValue (resourceName, {});
    }
    else
    {
        // An empty category searches all of them and takes the first match. The map has no fixed
        // order, so a name that occurs in two categories may yield either id.
        for (juce::HashMap<juce::String, juce::StringPairArray>::Iterator it (resourceLookupByName); it.next();)
        {
            idText = it.getValue().getValue (resourceName, {});
            if (idText.isNotEmpty())
                break;
        }
    }
    return idText.isEmpty() ? juce::Uuid::null() : juce::Uuid (idText);
}

juce::String Module::FindResourceNameForId (const juce::String& idText) const
{
    for (juce::HashMap<juce::String, juce::StringPairArray>::Iterator it (resourceLookupById); it.next();)
    {
        auto name = it.getValue().getValue (idText, {});
        if (name.isNotEmpty())
            return name;
    }
    return {};
}

bool Module::LoadResourceLookup (const juce::ValueTree& lookupTree)
{
    // Loading replaces the table. The old entries are gone even when the tree holds none and the
    // result is false.
    resourceLookupByName.clear();
    resourceLookupById.clear();
    bool readAny = false;
    for (const auto& category : lookupTree)
    {
        for (int i = 0; i < category.getNumProperties(); ++i)
        {
            const auto resourceName = category.getPropertyName (i);
            AddResourceLookupEntry (category.getProperty (resourceName).toString(), resourceName.toString(),
                                    category.getType().toString());
            readAny = true;
        }
    }
    return readAny;
}

bool Module::SaveResourceLookupToTree (juce::ValueTree& lookupTree)
{
    // Only the entries of resources the module really uses are written.
    juce::Array<OmbResource*> used;
    CollectResources (used);
    for (auto& control : controls)
        if (auto* live = control.get())
            live->CollectResources (used);
    // Ids are turned into text exactly as AddResourceLookup does it, since the test against this
    // list below is case-sensitive.
    juce::StringArray usedIds;
    for (auto* resource : used)
        if (resource != nullptr)
            usedIds.add (juce::String::toHexString (resource->GetId().getRawData(), 16, 0));

    for (juce::HashMap<juce::String, juce::StringPairArray>::Iterator it (resourceLookupById); it.next();)
    {
        // A group or a name that is empty cannot be a tree's type or a
        // property's name: it is left out.
        if (it.getKey().isEmpty())
            continue;
        juce::ValueTree category (it.getKey());
        const auto& entries = it.getValue();
        for (int i = 0; i < entries.size(); ++i)
        {
            const auto idText = entries.getAllKeys()[i];
            const auto name = entries.getAllValues()[i];
            if (usedIds.contains (idText) && name.isNotEmpty())
                category.setProperty (name, idText, nullptr);
        }
        // A category with no used entry is dropped, so a module that uses none of its listed
        // resources adds no children. The result is true even then.
        if (category.getNumProperties() > 0)
            lookupTree.appendChild (category, nullptr);
    }
    return true;
}
