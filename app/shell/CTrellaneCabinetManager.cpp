/*
 * Ties the rack to the controller: commands and file drops pass through here only while `owner` is
 * set, and with a null owner they are refused or ignored. The object listens to the web client
 * from construction to destruction. It also picks the cabinet type for the process's role and
 * filters the help addresses that modules supply.
 */
#include "app/shell/CTrellaneCabinetManager.h"
#include "app/shell/CMainInterface.h"
#include "app/shell/CProfilerCabinet.h"
#include "runtime/rack/JavaModule.h"
#include "web/OmbrixWeb.h"
#include "services/TimeStampLogger.h"

CTrellaneCabinetManager::CTrellaneCabinetManager (OmbrixObjects* record, CGlobalsServer* services, CMainInterface* mainInterface)
    : CabinetMgr (record), CGlobalsClient (services), owner (mainInterface)
{
    // Downloads of module products reach the rack through the web client.
    OmbrixWeb::GetInstance()->addActionListener (this);
}

CTrellaneCabinetManager::~CTrellaneCabinetManager()
{
    // Commands and drops stop reaching the controller before the rack goes.
    owner = nullptr;
    aboutModuleBox.reset();
    // With a count of zero the removal is skipped, and GetInstance() is not called during
    // teardown.
    if (OmbrixWeb::GetRefCount() > 0)
        OmbrixWeb::GetInstance()->removeActionListener (this);
}

AboutModuleBox& CTrellaneCabinetManager::GetAboutModuleBox()
{
    if (aboutModuleBox == nullptr)
        aboutModuleBox = std::make_unique<AboutModuleBox>();
    return *aboutModuleBox;
}

void CTrellaneCabinetManager::ShowAboutModule (juce::Component* parent, JavaModule* module)
{
    GetAboutModuleBox().ShowAboutModule (parent, module);
}

void CTrellaneCabinetManager::ShowAboutModule (Module& module)
{
    // A module that is not a JavaModule turns into null in the cast, and that null is passed on.
    ShowAboutModule (this, dynamic_cast<JavaModule*> (&module));
}

Cabinet* CTrellaneCabinetManager::CreateCabinet (OmbrixObjects* globals, int width)
{
    if (owner != nullptr && owner->IsProfileClient())
        return new CProfilerCabinet (globals, width, owner);
    return CabinetMgr::CreateCabinet (globals, width);
}

juce::ApplicationCommandTarget* CTrellaneCabinetManager::getNextCommandTarget()
{
    // Names the target after the controller, not the controller itself, because perform() has
    // already offered it the command.
    return owner != nullptr ? owner->getNextCommandTarget() : nullptr;
}

void CTrellaneCabinetManager::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    if (owner != nullptr)
        owner->getAllCommands (commands);
}

void CTrellaneCabinetManager::getCommandInfo (juce::CommandID commandID, juce::ApplicationCommandInfo& result)
{
    if (owner != nullptr)
        owner->getCommandInfo (commandID, result);
}

bool CTrellaneCabinetManager::perform (const juce::ApplicationCommandTarget::InvocationInfo& info)
{
    return owner != nullptr && owner->perform (info);
}

bool CTrellaneCabinetManager::isInterestedInFileDrag (const juce::StringArray& files)
{
    // The capitalised method is a different one, so this is no recursion.
    return owner != nullptr && IsInterestedInFileDrag (files);
}

void CTrellaneCabinetManager::filesDropped (const juce::StringArray& files, int x, int y)
{
    if (owner != nullptr)
        FilesDropped (files, x, y);
}

juce::String CTrellaneCabinetManager::FindProductHelpURL (const juce::String& classPath)
{
    // An empty address returns silently, while a refused one is logged first; the caller gets an
    // empty string either way.
    const auto address = CabinetMgr::FindProductHelpURL (classPath);
    if (address.isEmpty())
        return {};
    if (! OmbrixWeb::GetInstance()->IsServiceSiteAddress (address))
    {
        LogLine ("Module help: '" + address + "' is not an https address of the maker's site; not opened");
        return {};
    }
    return address;
}
