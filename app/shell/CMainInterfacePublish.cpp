// Publishing the module under design: the pre-check of the publish command
// and the record handed to the web client's publish dialog once the module
// file has been built for it.

#include "app/shell/CMainInterface.h"
#include "app/shell/CPublishRecord.h"
#include "designer/module/CTestModeModule.h"
#include "designer/module/ModuleKeys.h"
#include "platform/TranslationTable.h"
#include "runtime/rack/JavaModule.h"
#include "services/TimeStampLogger.h"
#include "ui/helpers/MessageBoxes.h"
#include "ui/helpers/TextValidation.h"
#include "web/OmbrixWeb.h"

bool CMainInterface::CanPublishModule()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (editableModule == nullptr)
        return false;
    const auto name = editableModule->GetModuleTree()[ModuleKeys::name].toString().trim();
    if (name.isEmpty())
    {
        ShowMessageBox (2, Translate ("emptyModuleName.title"), Translate ("emptyModuleName.body"));
        return false;
    }
    return ValidatePackageName (editableModule->GetModulePackageName(), false);
}

void CMainInterface::StartPublishing()
{
    auto& road = testRoad->Flags();
    road.debugRequested = false;
    road.profileRequested = false;
    road.publishPending = true;
    road.publishWaitingForLogin = true;
    auto* web = OmbrixWeb::GetInstance();
    web->Start (this, false, ! web->IsLoggedIn());
}

void CMainInterface::OnPublish (const juce::String& moduleFile)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& road = testRoad->Flags();

    if (inProcessTestModule != nullptr)
    {
        if (IsDebugging())
            OnDebuggingStopped();
        inProcessTestModule.reset();
    }

    JavaEngine::GetInstance()->ReleaseUnusedClassLoaders();

    auto module = std::make_unique<JavaModule> (rackRecord.get(), false);
    if (moduleFile.isNotEmpty() && ! module->LoadFromFile (moduleFile))
    {
        module.reset();
        road.publishPending = false;
        return;
    }

    if (editableModule == nullptr)
    {
        road.publishPending = false;
        return;
    }
    const auto& tree = editableModule->GetModuleTree();

    PublishInfo info;
    info.revision = 1;
    info.flag = true;
    info.packageName = editableModule->GetModulePackageName();

    auto* web = OmbrixWeb::GetInstance();
    CatalogProduct product;
    if (web->GetCatalog().FindProductByPackage (info.packageName, product) < 0)
    {
        info.manufacturerName = tree[ModuleKeys::manufacturer].toString();
    }
    else
    {
        info.productID = product.productID;
        info.editURL = product.editURL;
        info.manufacturerName = product.manufacturer;
        info.revision = CPublishRecord::RevisionFor (true, product.revisionNumberOnServer);
    }

    const auto user = web->GetUserInfo();
    info.className = editableModule->GetModuleClassName();
    info.manufacturerID = CPublishRecord::ManufacturerIDFor (info.manufacturerName, user.manufacturers);

    const auto name = tree[ModuleKeys::name].toString();
    LogLine ("OnPublish: package = <" + info.packageName + ">, module name = <" + name + ">");

    if (user.manufacturers.isEmpty())
    {
        LogLine ("Unable to publish due to missing manufacturers for user!");
    }
    else
    {
        info.moduleFile = moduleFile;
        info.name = name;
        if (info.name.isEmpty())
        {
            LogLine ("Module name is empty! Aborting publish!");
        }
        else
        {
            if (module->getWidth() > 0 && module->getHeight() > 0)
                info.iconImage = module->createComponentSnapshot (module->getLocalBounds(), true, 1.0f);
            info.category = CPublishRecord::CategoryFor (tree[ModuleKeys::moduleType].toString());
            if (info.manufacturerID.isEmpty())
                LogLine ("OnPublish: the module's manufacturer <" + info.manufacturerName
                         + "> is not one of the user's; the author chooses one");
            web->ShowPublishDialog (getTopLevelComponent(), info);
        }
    }

    module.reset();
    road.publishPending = false;
}
