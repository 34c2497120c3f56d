#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/MissingModule.h"
#include "runtime/engine/JavaEngine.h"
#include "platform/ValueTreeReader.h"

namespace
{
// What the rack keeps of one instance while it is replaced.
struct TModuleReloadRecord
{
    juce::ValueTree state { "state" };
    juce::ValueTree cables { "cables" };
    Cabinet* cabinet = nullptr;
    Module* module = nullptr;
    juce::Point<int> position;
    juce::String idText;
    juce::uint32 componentID = 0;
    bool selected = false;
};

// Why the file cannot make a module, or empty when it looks like one.
juce::String ProblemWithModuleFile (const juce::String& filePath)
{
    const juce::File file (filePath);
    if (filePath.isEmpty() || ! file.existsAsFile())
        return "no module file at " + filePath;
    juce::FileInputStream stream (file);
    if (! stream.openedOk())
        return "cannot read " + filePath;
    const auto tree = ValueTreeReader::Read (stream);
    if (! tree.isValid() || ! tree.getChildWithName ("code").isValid())
        return filePath + " is no module file";
    return {};
}
}

void CabinetMgr::ReloadModulesOfProduct (const juce::String& productID)
{
    TRackProduct product;
    if (GetCatalog().FindProductByID (productID, product) && product.productType == "modules")
        ReloadModulesOfProduct (product);
}

void CabinetMgr::ReloadModulesOfProduct (const TRackProduct& product)
{
    ReplaceModulesOfProduct (product, false);
}

void CabinetMgr::ReloadUpdatedModules()
{
    auto* layer = GetCableMgr();
    if ((layer != nullptr && layer->IsDraggingCable()) || moduleDragActive || cabinetDragActive)
        return;

    // Each class once: one swap replaces every placeholder of it.
    juce::StringArray classes;
    for (int i = 0; auto* module = GetModuleAtIndex (i); ++i)
        if (auto* placeholder = dynamic_cast<MissingModule*> (module))
            classes.addIfNotAlreadyThere (placeholder->GetClassName (false));

    for (auto& moduleClass : classes)
    {
        TRackProduct product;
        if (moduleClass.isEmpty() || ! GetCatalog().FindProductByFullyQualifiedPackage (moduleClass, product)
            || product.filePath.isEmpty() || ! juce::File (product.filePath).existsAsFile())
            continue;
        ReplaceModulesOfProduct (product, true);
    }
    ResolveModuleOverlaps();
}

void CabinetMgr::ReplaceModulesOfProduct (const TRackProduct& product, bool placeholders)
{
    auto* cables = GetCableMgr();
    juce::Array<TModuleReloadRecord> records;
    for (int i = 0; auto* module = GetModuleAtIndex (i); ++i)
    {
        auto* javaModule = dynamic_cast<JavaModule*> (module);
        auto* placeholder = dynamic_cast<MissingModule*> (module);
        // The module under test and the test-signal module cannot be removed,
        // and are never replaced either.
        if (javaModule == nullptr || (placeholder != nullptr) != placeholders || ! module->CanBeRemoved()
            || javaModule->GetClassName (false) != product.fullyQualifiedPackage)
            continue;
        TModuleReloadRecord r;
        // A placeholder keeps the entry its module was saved with.
        if (placeholder != nullptr && placeholder->savedEntry.isValid())
            r.state = placeholder->savedEntry.createCopy();
        else
            javaModule->SaveState (r.state);
        if (cables != nullptr)
            cables->SaveCables (r.cables, nullptr, module);
        r.cabinet = CabinetOf (*module);
        r.module = module;
        module->SaveBounds();
        r.position = module->GetSavedBounds().getPosition();
        r.idText = module->GetModuleIDText();
        r.componentID = module->OmbrixComponent::componentID;
        r.selected = IsModuleSelected (r.componentID);
        records.add (r);
    }
    if (records.isEmpty())
        return;

    // The running instances go only for a file that can replace them: a
    // broken download must not cost the user the modules and their cables.
    const auto problem = ProblemWithModuleFile (product.filePath);
    if (problem.isNotEmpty())
    {
        juce::Logger::writeToLog ("CabinetMgr::ReloadModulesOfProduct: kept the running modules of "
                                  + product.fullyQualifiedPackage + ": " + problem);
        return;
    }

    // Every new instance is made while the old one still runs; only one that
    // loaded takes the old one's place. The first is defined afresh in a
    // class loader of its own, the others share its definition.
    auto* engine = JavaEngine::GetExistingInstance();
    juce::Array<JavaModule*> replacements;
    bool defined = false;
    for (auto& r : records)
    {
        JavaModule* fresh = nullptr;
        if (r.cabinet != nullptr)
        {
            // Lookups by id find the new instance while it is made.
            RemoveModuleFromList (r.module);
            fresh = new JavaModule (record, false);
            fresh->SetComponentID (r.componentID, false);
            fresh->setComponentID (juce::String (r.componentID));
            fresh->SetLoadsClassesAfresh (! defined);
            if (fresh->LoadFromFile (product.filePath))
                defined = true;
            else
            {
                const jclass failedClass = fresh->GetClassRecord().moduleClass;
                const bool wasFresh = ! defined;
                delete fresh;
                fresh = nullptr;
                if (wasFresh && engine != nullptr && failedClass != nullptr)
                    engine->ReleaseClassRecordOf (failedClass);
            }
            AddModuleToList (r.module);
        }
        if (fresh == nullptr)
        {
            juce::Logger::writeToLog ("CabinetMgr::ReloadModulesOfProduct: could not load " + product.filePath
                                      + "; kept the running module " + r.idText);
            if (! defined)
            {
                // The new build does not load: every instance keeps running.
                juce::Logger::writeToLog ("CabinetMgr::ReloadModulesOfProduct: kept the running modules of "
                                          + product.fullyQualifiedPackage);
                return;
            }
        }
        replacements.add (fresh);
    }

    juce::ValueTree reconnect ("cables");
    for (int i = 0; i < records.size(); ++i)
    {
        auto* fresh = replacements[i];
        if (fresh == nullptr)
            continue;
        auto& r = records.getReference (i);
        if (r.selected)
        {
            selectedModules.removeFirstMatchingValue (r.componentID);
            r.module->SetSelected (false);
        }
        r.cabinet->RemoveModule (r.module, true, false);
        r.module = nullptr;
        fresh->SetModuleUUIDFromString (r.idText);
        fresh->RestoreState (r.state);
        r.cabinet->AddModule (fresh, r.position, true);
        fresh->SaveBounds();
        if (r.selected)
            SelectModule (r.componentID, true, false);
        // Cable records of one save are named apart: a cable between two
        // replaced instances comes back once.
        for (const auto& cable : r.cables)
            if (! reconnect.getChildWithName (cable.getType()).isValid())
                reconnect.appendChild (cable.createCopy(), nullptr);
    }
    // The old definitions go once nothing runs them any more; the new one,
    // in use and first in the engine's list, is met last and stays.
    if (engine != nullptr)
        while (engine->ReleaseClassLoaderFor (product.fullyQualifiedPackage))
        {}

    if (cables != nullptr)
    {
        cables->LoadCables (reconnect, nullptr, false);
        cables->UpdateCablePositions (false, true);
    }
}
