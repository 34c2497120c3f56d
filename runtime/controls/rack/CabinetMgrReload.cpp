/*
 * Replaces the running instances of one Java module product with new ones loaded from its file,
 * keeping their place, state, identity, selection and cables. ReloadModulesOfProduct works in
 * fixed stages: record every matching instance, check the file, remove the old instances, release
 * their class loader, build the new instances, and plug the cables back in last. Nothing in the
 * rack is removed before the file check has passed.
 */
#include "runtime/controls/rack/CabinetMgr.h"
#include "runtime/controls/rack/Cabinet.h"
#include "runtime/controls/rack/CableMgr.h"
#include "runtime/controls/rack/MissingModule.h"
#include "runtime/engine/JavaEngine.h"
#include "platform/ValueTreeReader.h"

namespace
{
// What the rack keeps of one instance while it is replaced.
struct TModuleReloadRecord
{
    // A ValueTree is a shared handle, so copying a record into the array does not copy the saved
    // data.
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
    // A readable tree is not enough: it must also have a "code" child to count as a module file.
    if (! tree.isValid() || ! tree.getChildWithName ("code").isValid())
        return filePath + " is no module file";
    return {};
}
}

void CabinetMgr::ReloadModulesOfProduct (const juce::String& productID)
{
    TRackProduct product;
    // An unknown product ID, or a product that is no module, leaves the rack unchanged.
    if (GetCatalog().FindProductByID (productID, product) && product.productType == "modules")
        ReloadModulesOfProduct (product);
}

void CabinetMgr::ReloadModulesOfProduct (const TRackProduct& product)
{
    auto* cables = GetCableMgr();
    juce::Array<TModuleReloadRecord> records;
    juce::ValueTree allCables ("cables");
    // The loop ends at the first index that gives no module. It only gathers records, so the
    // indices do not shift under it.
    for (int i = 0; auto* module = GetModuleAtIndex (i); ++i)
    {
        auto* javaModule = dynamic_cast<JavaModule*> (module);
        // The module under test and the test-signal module cannot be removed,
        // and are never replaced either.
        if (javaModule == nullptr || dynamic_cast<MissingModule*> (module) != nullptr || ! module->CanBeRemoved()
            || javaModule->GetClassName (false) != product.fullyQualifiedPackage)
            continue;
        TModuleReloadRecord r;
        javaModule->SaveState (r.state);
        if (cables != nullptr)
        {
            // A cable between two replaced instances is kept once.
            cables->SaveCables (r.cables, nullptr, module);
            // Cables are matched by the type name of their tree. If cable X joins replaced modules
            // A and B, A's pass stores it and B's pass drops it here. The walk runs backwards
            // because removing a child moves the later ones down.
            for (int c = r.cables.getNumChildren(); --c >= 0;)
                if (allCables.getChildWithName (r.cables.getChild (c).getType()).isValid())
                    r.cables.removeChild (c, nullptr);
            // A tree can have only one parent, so a copy is appended; the original stays in the
            // record.
            for (const auto& cable : r.cables)
                allCables.appendChild (cable.createCopy(), nullptr);
        }
        r.cabinet = CabinetOf (*module);
        r.module = module;
        // Saved first, so that the position read next is the current one.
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

    for (auto& r : records)
    {
        // Deselected while the module is still in its cabinet; the flag in the record selects the
        // replacement later.
        if (r.selected)
            SelectModule (r.componentID, false, false);
        if (r.cabinet != nullptr)
            r.cabinet->RemoveModule (r.module, true, false);
        // From here on the record must serve without its old instance.
        r.module = nullptr;
    }
    // A Java class loader keeps the classes it has loaded, so it is released between the last
    // removal and the first new instance. Otherwise the new instances could get the old code.
    if (auto* engine = JavaEngine::GetExistingInstance())
        engine->ReleaseClassLoaderFor (product.fullyQualifiedPackage);

    for (auto& r : records)
    {
        auto* module = new JavaModule (record, false);
        // The new instance takes over the old component ID, so IDs held elsewhere, such as in the
        // selection, still match.
        module->SetComponentID (r.componentID, false);
        module->setComponentID (juce::String (r.componentID));
        // Without a cabinet the file is not even loaded. A failed instance is deleted here because
        // no cabinet has taken it yet, and the remaining records are still tried.
        if (r.cabinet == nullptr || ! module->LoadFromFile (product.filePath))
        {
            juce::Logger::writeToLog ("CabinetMgr::ReloadModulesOfProduct: could not load "
                                      + product.filePath + " for module " + r.idText);
            delete module;
            continue;
        }
        // Identity and state are set before the module joins its cabinet at the recorded position.
        module->SetModuleUUIDFromString (r.idText);
        module->RestoreState (r.state);
        r.cabinet->AddModule (module, r.position, true);
        module->SaveBounds();
        if (r.selected)
            SelectModule (r.componentID, true, false);
    }
    if (cables != nullptr)
    {
        // Cables come last because one may run between two replaced modules, and both ends must
        // exist by then. The forced update then repaints every cable, moved or not.
        cables->LoadCables (allCables, nullptr, false);
        cables->UpdateCablePositions (false, true);
    }
}
