#include "app/shell/CProgramModuleServices.h"
#include "app/shell/CMainInterface.h"
#include "web/OmbrixWeb.h"

CProgramModuleServices::CProgramModuleServices (CMainInterface& ownerIn)
    : owner (ownerIn)
{
    JavaModuleServices::Install (this);
}

CProgramModuleServices::~CProgramModuleServices()
{
    if (&JavaModuleServices::Get() == this)
        JavaModuleServices::Install (nullptr);
}

bool CProgramModuleServices::IsTestClient()
{
    return owner.IsAnyClient();
}

bool CProgramModuleServices::IsWebClientAlive()
{
    return OmbrixWeb::GetRefCount() > 0;
}

juce::String CProgramModuleServices::FindManufacturerOfPackage (const juce::String& packageName)
{
    if (packageName.isEmpty() || OmbrixWeb::GetRefCount() <= 0)
        return {};
    CatalogProduct product;
    if (OmbrixWeb::GetInstance()->GetCatalog().FindProductByPackage (packageName, product) < 0)
        return {};
    return product.manufacturer;
}
