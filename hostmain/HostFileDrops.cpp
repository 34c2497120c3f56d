#include "hostmain/HostFileDrops.h"
#include "platform/TranslationTable.h"
#include "hostmain/OmbrixInterface.h"
#include "prefs/presetdb/PresetDB.h"
#include "presetmanager/PresetManager.h"
#include "runtime/rack/CabinetMgr.h"

HostFileDrops::HostFileDrops (OmbrixInterface& ownerIn)
    : owner (ownerIn)
{
}

//==============================================================================
// Files from the desktop

bool HostFileDrops::IsInterestedInFileDrag (const juce::StringArray& files) const
{
    for (const auto& path : files)
    {
        const auto extension = juce::File (path).getFileExtension();
        if (extension == ".ombrixpreset" || extension == ".zip")
            return true;
    }
    return false;
}

void HostFileDrops::FilesDropped (const juce::StringArray& files)
{
    auto* presets = owner.GetPresetManager();
    for (const auto& path : files)
    {
        const juce::File file (path);
        const auto extension = file.getFileExtension();
        if (extension == ".ombrixpreset")
        {
            if (OnLoadFile (file.getFullPathName()))
                return;
        }
        else if (extension == ".zip")
        {
            auto* database = presets != nullptr ? presets->GetDatabase() : nullptr;
            if (database == nullptr)
                return;
            juce::String error;
            int count = 0;
            if (! database->CheckPresetZip (file.getFullPathName(), error, count))
            {
                owner.msgDialog.ShowMessage ("wrongZipFile", SafeMsgDialog::warningIcon,
                                             Translate ("Unable to import presets!"), error, {}, {});
                return;
            }
            const auto name = database->GetCollectionNameOfZip (file.getFullPathName());
            importZipPath = file.getFullPathName();
            owner.msgDialog.AskForText ("importPresetName", SafeMsgDialog::questionIcon, "Import Preset Collection?",
                                        "Import this collection of " + juce::String (count) + " presets?", name,
                                        juce::var (name), "Import");
        }
    }
}

bool HostFileDrops::OnLoadFile (const juce::String& path)
{
    juce::Logger::writeToLog ("OmbrixInterface::OnLoadFile -> " + path);
    if (owner.presetState.presetModified)
    {
        owner.AskToSaveChanges ("droppedPresetFile", juce::var (path));
        return true;
    }
    if (juce::File (path).getFileExtension() != ".ombrixpreset")
        return false;
    auto* presets = owner.GetPresetManager();
    if (presets == nullptr)
        return false;

    juce::String userFolder;
    if (auto* database = presets->GetDatabase())
        userFolder = database->GetUserPresetFolder();
    if (userFolder.isEmpty())
        userFolder = PresetDB::GetDefaultUserPresetFolder();

    presets->NewPreset();
    const bool ok = presets->LoadPresetFile (path, true);
    const auto factoryFolder = PresetDB::GetFactoryPresetsFolder();
    if (ok && userFolder.isNotEmpty() && ! path.contains (userFolder) && factoryFolder.isNotEmpty()
        && ! path.contains (factoryFolder))
        owner.ShowSaveWindow (false);
    return ok;
}

void HostFileDrops::ImportPresetCollection()
{
    const auto name = juce::File::createLegalFileName (owner.msgDialog.GetResultText());
    auto* presets = owner.GetPresetManager();
    auto* database = presets != nullptr ? presets->GetDatabase() : nullptr;
    bool imported = false;
    if (database != nullptr && name.isNotEmpty())
    {
        imported = database->ImportCollection (juce::File (importZipPath), name, false);
    }
    if (imported)
    {
        presets->SetCurrentCollection (name);
        return;
    }
    // The name's dialog closes once this answer returns: the message follows it.
    juce::Component::SafePointer<OmbrixInterface> host (&owner);
    juce::MessageManager::callAsync ([host]
    {
        if (host != nullptr)
            host->GetMessageDialog().ShowMessage ("errorImporting", SafeMsgDialog::warningIcon,
                                                  Translate ("Presets Were Not Imported From Zip File!"),
                                                  Translate ("There was a problem importing the presets from the "
                                                                   "zip file. Ensure they are in the correct folder "
                                                                   "structure!"),
                                                  {}, {});
    });
}

//==============================================================================
// Drags from the module library

juce::String HostFileDrops::ModuleIdOf (const juce::String& description)
{
    if (! description.contains ("library-module"))
        return {};
    return description.replace ("library-module ", "").trim();
}

bool HostFileDrops::IsInterestedInDragSource (const SourceDetails& details) const
{
    auto* source = details.sourceComponent.get();
    if (source == nullptr || source->getTopLevelComponent() != owner.getTopLevelComponent())
        return false;
    const auto description = details.description.toString();
    if (description.contains ("library-module"))
    {
        TRackProduct product;
        auto* cabinetMgr = owner.cabinetMgr;
        return cabinetMgr != nullptr && cabinetMgr->GetCatalog().FindProductByID (ModuleIdOf (description), product)
               && product.revision > 0;
    }
    return description.contains ("cabinet");
}

bool HostFileDrops::DragPositionInViewport (const SourceDetails& details, SourceDetails& forRack) const
{
    auto* viewport = owner.viewport.get();
    auto* cabinetMgr = owner.cabinetMgr;
    if (viewport == nullptr || cabinetMgr == nullptr)
        return false;
    const auto vp = viewport->getLocalPoint (&owner, details.localPosition);
    auto rp = cabinetMgr->getLocalPoint (&owner, details.localPosition);
    rp.x = juce::jmax (0, rp.x);
    forRack = SourceDetails (details.description, details.sourceComponent.get(), rp);
    return vp.x >= 0 && vp.y >= 0 && vp.x < viewport->getWidth() && vp.y < viewport->getHeight();
}

void HostFileDrops::ItemDragEnter (const SourceDetails& details)
{
    libraryDragActive = false;
    SourceDetails forRack (details);
    if (details.description.toString().contains ("library-module") && DragPositionInViewport (details, forRack))
    {
        libraryDragActive = true;
        owner.cabinetMgr->itemDragEnter (forRack);
    }
}

void HostFileDrops::ItemDragMove (const SourceDetails& details)
{
    if (! details.description.toString().contains ("library-module"))
        return;
    SourceDetails forRack (details);
    if (DragPositionInViewport (details, forRack))
    {
        if (libraryDragActive)
            owner.cabinetMgr->itemDragMove (forRack);
        else
        {
            owner.cabinetMgr->itemDragEnter (forRack);
            libraryDragActive = true;
        }
    }
    else if (libraryDragActive)
    {
        owner.cabinetMgr->itemDragExit (forRack);
        libraryDragActive = false;
    }
}

void HostFileDrops::ItemDragExit (const SourceDetails& details)
{
    if (details.description.toString().contains ("library-module") && libraryDragActive && owner.cabinetMgr != nullptr)
    {
        SourceDetails forRack (details);
        DragPositionInViewport (details, forRack);
        owner.cabinetMgr->itemDragExit (forRack);
    }
    libraryDragActive = false;
}

void HostFileDrops::ItemDropped (const SourceDetails& details)
{
    SourceDetails forRack (details);
    if (DragPositionInViewport (details, forRack))
    {
        const auto description = details.description.toString();
        if (description.contains ("library-module"))
            owner.cabinetMgr->itemDropped (forRack);
        else if (description.contains ("cabinet"))
        {
            TRackProduct product;
            if (owner.cabinetMgr->GetCatalog().FindProductByID (description.replace ("cabinet ", "").trim(), product))
                owner.cabinetMgr->AddSavedCabinet (product);
        }
    }
    libraryDragActive = false;
}
