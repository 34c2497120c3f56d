/*
 * Answers what rack modules ask of the program by passing each question to the controller, the web
 * client, the properties store or a dialog host. The object registers itself on construction and
 * withdraws on destruction, and the controller it refers to must outlive it. It keeps no answers
 * of its own: each is looked up at the time of the call, and an absent service gives an empty
 * answer or no effect.
 */
#include "app/shell/CProgramModuleServices.h"
#include "app/shell/CMainInterface.h"
#include "runtime/rack/CabinetMgr.h"
#include "runtime/rack/HostMainServices.h"
#include "web/OmbrixWeb.h"
#include "web/catalog/ModulePropertiesStore.h"

CProgramModuleServices::CProgramModuleServices (CMainInterface& ownerIn)
    : owner (ownerIn)
{
    JavaModuleServices::Install (this);
}

CProgramModuleServices::~CProgramModuleServices()
{
    // Another instance installed in the meantime stays in place.
    if (&JavaModuleServices::Get() == this)
        JavaModuleServices::Install (nullptr);
}

bool CProgramModuleServices::IsTestClient()
{
    return owner.IsAnyClient();
}

void CProgramModuleServices::ShowMessageBox (OmbrixObjects* record, const juce::String& dialogId, int type,
                                             const juce::String& title, const juce::String& message)
{
    // The record's main component comes first, and the return below keeps the rack from showing
    // the same message again.
    if (auto* host = HostMainServices::Of (record))
    {
        host->ShowMessageOrAsk (dialogId, title, message, type, false, {});
        return;
    }
    auto* rack = CabinetMgr::Of (record);
    if (rack != nullptr && rack->dialogHost != nullptr)
        rack->dialogHost->ShowMessage (dialogId, type, title, message);
}

bool CProgramModuleServices::IsWebClientAlive()
{
    return OmbrixWeb::GetRefCount() > 0;
}

juce::String CProgramModuleServices::FindManufacturerOfPackage (const juce::String& packageName)
{
    // The user count has to be tested before GetInstance is reached below, or a mere question
    // could bring the client to life.
    if (packageName.isEmpty() || OmbrixWeb::GetRefCount() <= 0)
        return {};
    CatalogProduct product;
    // A negative result counts as not found, and the product is then not read.
    if (OmbrixWeb::GetInstance()->GetCatalog().FindProductByPackage (packageName, product) < 0)
        return {};
    return product.manufacturer;
}

bool CProgramModuleServices::HasPropertyStore()
{
    return ModulePropertiesStore::GetInstance() != nullptr;
}

juce::String CProgramModuleServices::GetModuleProperty (const juce::String& ownerName, const juce::String& key)
{
    auto* store = ModulePropertiesStore::GetInstance();
    return store != nullptr ? store->GetModuleProperty (ownerName, key) : juce::String();
}

void CProgramModuleServices::SetModuleProperty (const juce::String& ownerName, const juce::String& key,
                                                const juce::String& value)
{
    // Without a store the value is dropped silently; HasPropertyStore tells a caller beforehand.
    if (auto* store = ModulePropertiesStore::GetInstance())
        store->SetModuleProperty (ownerName, key, value);
}

juce::String CProgramModuleServices::GetManufacturerProperty (const juce::String& manufacturer, const juce::String& key)
{
    auto* store = ModulePropertiesStore::GetInstance();
    return store != nullptr ? store->GetManufacturerProperty (manufacturer, key) : juce::String();
}

void CProgramModuleServices::SetManufacturerProperty (const juce::String& manufacturer, const juce::String& key,
                                                      const juce::String& value)
{
    if (auto* store = ModulePropertiesStore::GetInstance())
        store->SetManufacturerProperty (manufacturer, key, value);
}
