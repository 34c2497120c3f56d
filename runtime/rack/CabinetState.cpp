/*
 * Writes a cabinet's modules into a ValueTree and builds them again from one. RestoreState and
 * LoadModulesFromTree check each entry's numbers and id, then hand it to LoadModuleFromPresetTree,
 * which reuses the input/output module, makes a new module, or puts up a placeholder. A
 * placeholder keeps the saved entry, and SaveModules writes it back, so a module that cannot be
 * loaded keeps its settings through a load and save.
 */
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/JavaModule.h"
#include "runtime/rack/MissingModule.h"
#include "runtime/rack/RackCatalog.h"
#include "runtime/rack/RackUndo.h"

namespace
{
    // Saved positions, widths and the running shift are held to this, so that
    // no sum of them can overflow or throw a module out of any reach.
    constexpr int positionLimit = 1000000;

    // These names are part of the saved format; changing one makes existing presets lose that
    // value.
    const juce::Identifier autoAlignKey ("auto-align");
    const juce::Identifier typeKey ("module-type");
    const juce::Identifier idKey ("module-id");
    const juce::Identifier xKey ("module-locationX");
    const juce::Identifier widthKey ("module-width");
    const juce::Identifier missingInfoKey ("missingInfo");

    // The value held to the limit; logs when it was out of it.
    int Limited (juce::int64 value, const char* what, const juce::String& type, bool& wasLimited)
    {
        // The flag is set anew by each call, so a caller that uses one variable for several values
        // has to read it in between.
        wasLimited = value < -positionLimit || value > positionLimit;
        if (wasLimited)
            juce::Logger::writeToLog ("Cabinet: " + juce::String (what) + " " + juce::String (value) + " of module "
                                      + type + " is out of range and was limited");
        return (int) juce::jlimit<juce::int64> (-positionLimit, positionLimit, value);
    }

    // Accepts numbers stored as text as well as real ones. A missing or unsuitable property gives
    // 0.
    juce::int64 ReadInt (const juce::ValueTree& entry, const juce::Identifier& key)
    {
        const auto value = entry.getProperty (key);
        if (value.isString())
            return value.toString().getLargeIntValue();
        if (value.isDouble())
        {
            const double number = value;
            // Held to a range before the cast, because casting a double that does not fit an
            // integer is undefined. NaN and infinity become 0.
            return std::isfinite (number) ? (juce::int64) juce::jlimit (-1.0e15, 1.0e15, number) : 0;
        }
        return value.isInt() || value.isInt64() || value.isBool() ? (juce::int64) value : 0;
    }

    // The form that juce::Uuid::toString() gives: 32 hex digits without dashes.
    bool IsWellFormedID (const juce::String& id)
    {
        return id.length() == 32 && id.containsOnly ("0123456789abcdefABCDEF");
    }

    juce::String FreshID()
    {
        return juce::Uuid().toString();
    }
}

//==============================================================================
void Cabinet::SaveAlignment (juce::ValueTree& node) const
{
    node.setProperty (autoAlignKey, autoAlign, nullptr);
}

// Modules that do not save state are skipped, except placeholders. The entry names keep the
// module's index, so the numbers may have holes; loading goes by the order of the children and not
// by these names.
void Cabinet::SaveState (juce::ValueTree& node)
{
    SaveAlignment (node);
    for (int i = 0; i < GetNumModules(); ++i)
    {
        auto* module = GetModule (i);
        auto* javaModule = dynamic_cast<JavaModule*> (module);
        const bool placeholder = dynamic_cast<MissingModule*> (module) != nullptr;
        if (javaModule != nullptr && (javaModule->SavesState() || placeholder))
            SaveModules (module, node, i);
    }
}

void Cabinet::SaveModules (Module* module, juce::ValueTree& parent, int index)
{
    if (module == nullptr)
        return;
    juce::ValueTree entry ("module_" + juce::String (index));
    // A placeholder writes the missing module's entry back whole, state
    // included, under its present id and place.
    auto* placeholder = dynamic_cast<MissingModule*> (module);
    if (placeholder != nullptr && placeholder->savedEntry.isValid())
        entry.copyPropertiesAndChildrenFrom (placeholder->savedEntry, nullptr);

    auto* javaModule = dynamic_cast<JavaModule*> (module);
    // For such an entry the type and width stay as saved, since those of the placeholder would
    // hide which module is missing.
    const bool kept = placeholder != nullptr && placeholder->savedEntry.isValid();
    if (! kept)
        entry.setProperty (typeKey, javaModule != nullptr ? javaModule->GetClassName (false) : juce::String(), nullptr);
    entry.setProperty (idKey, module->GetModuleIDText(), nullptr);
    // Where the module is going: during a slide its x is a point on the way.
    entry.setProperty (xKey, GetModuleTargetBounds (module, false).getX(), nullptr);
    if (! kept)
        entry.setProperty (widthKey, module->getWidth(), nullptr);
    if (placeholder == nullptr)
    {
        if (module->IsRackModule())
        {
            // What LoadModuleFromPresetTree later needs to build a placeholder if the module can't
            // be loaded.
            juce::ValueTree info (missingInfoKey);
            module->SaveMissingInfo (info);
            entry.appendChild (info, nullptr);
        }
        module->SaveState (entry);
    }
    parent.appendChild (entry, nullptr);
}

//==============================================================================
juce::String Cabinet::CheckedID (const juce::String& id, const juce::String& type, juce::StringArray& usedIDs) const
{
    // Two modules under one id would take each other's undo steps, cables
    // and lookups: a missing, malformed or taken id is replaced.
    auto* rack = GetCabinetMgr();
    // Ids are compared without regard to case, both within this load and against modules already
    // in the rack.
    if (! IsWellFormedID (id) || usedIDs.contains (id, true)
        || (rack != nullptr && rack->FindModuleByID (id.toLowerCase()) != nullptr))
    {
        const auto fresh = FreshID();
        juce::Logger::writeToLog ("Cabinet: module " + type + " has the id '" + id
                                  + "' that is missing, malformed or in use; it loads as " + fresh);
        usedIDs.add (fresh);
        return fresh;
    }
    usedIDs.add (id);
    return id;
}

// Modules can have changed width since they were saved, so the differences are carried along as a
// shift. Suppose modules were saved at 0, 101 and 162 with widths 100, 60 and 50, and the first
// two are now 120 and 50 wide. They load at 0, 121 and 172, as the shift goes from 20 to 10.
void Cabinet::RestoreState (juce::ValueTree& node)
{
    autoAlign = (bool) node.getProperty (autoAlignKey, false);
    juce::StringArray usedIDs;
    juce::int64 shift = 0;
    for (const auto& child : node)
    {
        const auto type = child.getProperty (typeKey).toString();
        bool limited = false;
        const juce::int64 savedX = Limited (ReadInt (child, xKey), "x", type, limited);
        // Kept aside because reading the width overwrites the flag.
        const bool xLimited = limited;
        const int savedWidth = Limited (ReadInt (child, widthKey), "width", type, limited);
        // A position that had to be limited is not used; -1 is passed on in its place.
        int x = xLimited ? -1 : Limited (savedX + shift, "x", type, limited);
        if (limited)
            x = -1;

        juce::Logger::writeToLog ("Loading Module: " + type);
        const auto id = CheckedID (child.getProperty (idKey).toString(), type, usedIDs);
        auto* module = LoadModuleFromPresetTree (child, type, id, x, false);
        // Only a rack module that loaded and has a usable saved width changes the shift. A
        // placeholder comes back as null and leaves it alone.
        if (module == nullptr || savedWidth <= 0 || ! module->IsRackModule() || module->getWidth() == savedWidth)
            continue;
        juce::Logger::writeToLog ("Module " + type + " is width " + juce::String (module->getWidth())
                                  + " but was saved as width " + juce::String (savedWidth));
        // Each difference adds to the ones before, or later modules overlap.
        shift = Limited (shift + module->getWidth() - savedWidth, "shift", type, limited);
    }
}

// With an idMap every module gets a fresh id and the map records old to new, so the same tree can
// be loaded beside its original. Without one the saved ids are kept where CheckedID allows.
// Positions are taken as saved, with no shift for changed widths.
void Cabinet::LoadModulesFromTree (const juce::ValueTree& node, juce::HashMap<juce::String, juce::String>* idMap, bool withUndo)
{
    autoAlign = (bool) node.getProperty (autoAlignKey, false);
    juce::StringArray usedIDs;
    for (const auto& child : node)
    {
        const auto type = child.getProperty (typeKey).toString();
        auto id = child.getProperty (idKey).toString();
        if (idMap != nullptr)
        {
            const auto fresh = FreshID();
            idMap->set (id, fresh);
            id = fresh;
        }
        else
            id = CheckedID (id, type, usedIDs);
        bool limited = false;
        int x = Limited (ReadInt (child, xKey), "x", type, limited);
        if (limited)
            x = -1;
        juce::Logger::writeToLog ("Loading Module: " + type);
        LoadModuleFromPresetTree (child, type, id, x, withUndo);
    }
    if (idMap == nullptr)
        return;
    // Done after all modules are loaded, since a module may refer to one that comes later in the
    // tree.
    for (int i = 0; i < GetNumModules(); ++i)
        for (juce::HashMap<juce::String, juce::String>::Iterator pair (*idMap); pair.next();)
            GetModule (i)->ModuleIDChanged (pair.getKey(), pair.getValue());
}

// Returns the loaded module, or null on failure, and also null when a placeholder was added in its
// place. The id is expected to be checked already.
Module* Cabinet::LoadModuleFromPresetTree (const juce::ValueTree& savedEntry, const juce::String& type,
                                           const juce::String& id, int x, bool withUndo)
{
    // The caller's tree is never changed: modules read from a copy.
    auto entry = savedEntry.createCopy();
    auto* rack = GetCabinetMgr();
    TRackProduct product;
    const bool known = type.isNotEmpty() && rack != nullptr
                       && rack->GetCatalog().FindProductByFullyQualifiedPackage (type, product);
    if (! known)
        juce::Logger::writeToLog ("Cabinet::LoadModuleFromPresetTree: Could not find module in catalog -> " + type);

    Module* loaded = nullptr;
    // The rack's one input/output module is never made twice: its entry
    // gives the existing one its id and state.
    if (auto* io = rack != nullptr ? dynamic_cast<JavaModule*> (rack->GetIOModule()) : nullptr;
        io != nullptr && type.isNotEmpty() && io->GetClassName (false) == type)
    {
        // The saved x is not applied here, because the module already has its place in the rack.
        io->SetModuleUUIDFromString (id);
        io->RestoreState (entry);
        loaded = io;
    }
    else if (known && ! AcceptsProduct (product))
    {
        // Refused outright: unlike a module that fails to load, this one gets no placeholder.
        juce::Logger::writeToLog ("Cabinet::LoadModuleFromPresetTree: the cabinet does not take " + type);
        return nullptr;
    }
    // An empty path keeps an unknown type out of the file loading below, so it falls through to
    // the placeholder.
    const juce::String path = known ? product.filePath : juce::String();

    if (loaded == nullptr && withUndo && rack != nullptr)
    {
        auto* action = new ModuleAddDelUndo (globals, type, (int) GetCabinetID(), x);
        auto& undo = rack->GetUndoManager();
        // The undo manager owns the action from here on and deletes it if it fails, so it is used
        // again only after success.
        if (undo.perform (action))
        {
            auto* made = dynamic_cast<JavaModule*> (FindModuleByID (action->GetModuleId()));
            if (made != nullptr)
            {
                made->SetModuleUUIDFromString (id);
                made->SaveBounds();
                // The module was created under another id. The action must learn the saved id and
                // state, or undo would look for a module that no longer has that name and redo
                // would bring it back without its settings.
                action->SetModuleId (made->GetModuleIDText());
                action->SetState (entry);
                made->RestoreState (entry);
                loaded = made;
            }
        }
    }
    else if (loaded == nullptr && ! withUndo && path.isNotEmpty())
    {
        // Held by a unique_ptr until it has loaded, so a failed file leaves nothing behind. The id
        // and state are set before the cabinet takes it over.
        auto module = std::make_unique<JavaModule> (globals, false);
        if (module->LoadFromFile (path))
        {
            module->SetModuleUUIDFromString (id);
            module->RestoreState (entry);
            loaded = module.release();
            AddModule (loaded, x, true);
        }
    }

    if (loaded != nullptr)
    {
        loaded->SaveBounds();
        juce::Logger::writeToLog ("Load module success :" + type + " ID:" + id + " Build=" + juce::String (product.revision) + "\r\n");
        return loaded;
    }

    const auto info = entry.getChildWithName (missingInfoKey);
    if (info.isValid())
    {
        juce::Logger::writeToLog ("Missing module - but preset has missing info...showing missing module.");
        auto placeholder = std::make_unique<MissingModule> (globals, id);
        if (placeholder->BuildPlaceholderPanel (info))
        {
            // This copy is what SaveModules writes back later.
            placeholder->savedEntry = entry;
            auto* shown = placeholder.release();
            AddModule (shown, x, true);
            shown->SaveBounds();
        }
        else
            juce::Logger::writeToLog ("Missing module info was bad -> deleting.");
        // The catalog knows the product although it did not load; known also guarantees that rack
        // is not null.
        if (known && product.productID.isNotEmpty())
            rack->GetCatalog().PrepareMissingProduct (product.productID);
    }
    juce::Logger::writeToLog ("FAILED To load module :" + type + " ID:" + id + "\r\n");
    return nullptr;
}
