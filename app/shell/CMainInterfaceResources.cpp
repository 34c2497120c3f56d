// The designer's resources: the search folders of the shared resource store,
// the button overlays with the ids they keep between runs, and the panel's
// screw heads.

#include "app/shell/CMainInterface.h"
#include "services/TimeStampLogger.h"
#include "platform/ProgramFolders.h"
#include "designer/module/CEditableModule.h"
#include "runtime/controls/skins/ResourceManager.h"

namespace
{
    // Lists the images directly inside one folder, not those in its subfolders, grouped by type
    // and sorted within each group: a folder with b.png, c.SVG and a.jpg gives c.SVG, b.png,
    // a.jpg. LoadOverlays adds its records in this order.
    juce::Array<juce::File> ImageFilesIn (const juce::File& folder)
    {
        // Each pattern in turn, as the author would expect on any system:
        // the extension is compared ignoring case.
        juce::Array<juce::File> result;
        if (! folder.isDirectory())
            return result;

        auto files = folder.findChildFiles (juce::File::findFiles, false, "*");
        // A file system lists a folder in no fixed order; sorting makes the result the same on
        // each run.
        files.sort();
        for (auto* extension : { ".svg", ".png", ".jpg" })
            for (const auto& file : files)
                if (file.getFileExtension().equalsIgnoreCase (extension))
                    result.add (file);
        return result;
    }
}

void CMainInterface::InitDesignerResources()
{
    using namespace ProgramFolders;
    for (const auto& folder : { GetFactoryKnobsFolder(), GetFactoryJacksFolder(), GetFactoryButtonsFolder(),
                                GetFactorySlidersFolder(), GetFactoryVuMetersFolder(), GetFactoryDigitalReadoutFolder(),
                                GetFactorySwitchesFolder(), GetFactoryLedFolder(), ProgramFolders::GetSkinsFolder() })
        AddResourceFolderIfPresent (folder);
    skinLibrary->LoadAllSkins();

    // The ids file must be open before LoadOverlays runs, which looks up each overlay's stored id
    // in it while it builds the record.
    OpenOverlayIdsFile();
    LoadOverlays();
    LoadScrewHeads();

    skinLibrary->RegisterSkinResources();
    skinLibrary->CreateSkinThumbnails();
}

ResourceManager* CMainInterface::GetResourceManager()       { return ResourceManager::GetInstance(); }
ResourceManager* CMainInterface::GetResourceManagerShared() { return ResourceManager::GetInstance(); }

void CMainInterface::AddResourceFolderIfPresent (const juce::String& folder)
{
    // The absolute-path test comes first because juce::File expects an absolute path. An empty or
    // relative name is dropped here without a message.
    if (juce::File::isAbsolutePath (folder) && juce::File (folder).isDirectory())
        GetResourceManager()->AddSearchFolder (folder);
}

void CMainInterface::OpenOverlayIdsFile()
{
    overlayIdsFile.reset();

    auto options = MakeBaseFileOptions();
    options.applicationName = "overlay IDs";
    options.filenameSuffix = "settings";
    options.folderName = ProgramFolders::productFolderName;
    options.osxLibrarySubFolder = "Application Support";
    overlayIdsFile = OpenSettingsFile (options);
}

void CMainInterface::LoadOverlays()
{
    // A reload starts from an empty list; otherwise the user pass would find the overlays of the
    // last load and skip its own files as taken.
    ClearOverlays();

    const std::pair<juce::String, bool> passes[] = { { ProgramFolders::GetFactoryLabelsFolder(), false },
                                                     { ProgramFolders::GetUserOverlaysFolder(), true } };
    for (const auto& pass : passes)
    {
        if (! juce::File::isAbsolutePath (pass.first))
            continue;

        for (const auto& file : ImageFilesIn (juce::File (pass.first)))
        {
            // The name includes the extension and is also the key of the stored id, so ring.svg
            // and ring.png are two overlays with two ids.
            auto name = file.getFileName();
            if (pass.second)
            {
                // A built-in overlay wins over a user overlay of the same name.
                bool taken = false;
                // The list holds the built-in overlays of the first pass and the user overlays
                // added so far, so of two user files Ring.svg and ring.svg only the one listed
                // first is kept.
                for (auto* existing : overlays)
                    taken = taken || existing->name.equalsIgnoreCase (name);
                if (taken)
                    continue;
            }

            auto record = std::make_unique<OverlayRecord>();
            record->path = file.getFullPathName();
            record->name = name;
            record->bUser = pass.second;

            if (overlayIdsFile != nullptr)
            {
                // An overlay without a stored id keeps the one its record was created with, which
                // SaveOverlayIds can then write for the next run.
                auto stored = overlayIdsFile->getValue (name);
                if (stored.isNotEmpty())
                    record->id = juce::Uuid (stored);
            }

            // The record joins the list only if the resource manager takes the file; otherwise the
            // unique_ptr deletes it and the overlay is not listed.
            if (GetResourceManager()->AddImageFile (record->path, record->id) != nullptr)
                overlays.add (record.release());
        }
    }
}

void CMainInterface::ClearOverlays()
{
    for (auto* overlay : overlays)
    {
        // The id needed for the release lives in the record, so the resources go before the list
        // is cleared.
        GetResourceManager()->ReleaseResource (overlay->id);
        overlay->image = {};
    }
    overlays.clear();
}

// Writes each id under the overlay's file name, where LoadOverlays finds it on the next run.
// Overlays marked bBrowsed are left out.
void CMainInterface::SaveOverlayIds()
{
    if (overlayIdsFile == nullptr)
        return;

    for (auto* overlay : overlays)
        if (! overlay->bBrowsed)
            overlayIdsFile->setValue (overlay->name, overlay->id.toString());

    overlayIdsFile->saveIfNeeded();
}

// Fills the two lists from files numbered 01 to 06. A missing file leaves no gap: without number
// 03, index 2 holds number 04, so an index does not tell the file number.
void CMainInterface::LoadScrewHeads()
{
    ClearScrewHeads();

    auto screws = ProgramFolders::GetFactoryScrewsFolder();
    if (! juce::File::isAbsolutePath (screws))
        return;

    for (auto* kind : { "new", "worn" })
    {
        // kind is a plain character pointer; wrapping it in a juce::String compares the text and
        // not the addresses.
        auto& list = juce::String (kind) == "new" ? newScrewHeads : wornScrewHeads;
        for (int i = 1; i <= 6; ++i)
        {
            auto file = juce::File (screws).getChildFile ("screw-head-0" + juce::String (i) + "-" + kind + ".svg");
            if (! file.existsAsFile())
                continue;
            auto record = std::make_unique<OverlayRecord>();
            record->path = file.getFullPathName();
            list.add (record.release());
        }
    }
}

void CMainInterface::ClearScrewHeads()
{
    for (auto* list : { &newScrewHeads, &wornScrewHeads })
    {
        for (auto* head : *list)
        {
            GetResourceManager()->ReleaseResource (head->id);
            head->image = {};
        }
        list->clear();
    }
}

// The first overlay whose path or name matches, ignoring case, decides. LoadOverlays puts the
// built-in ones first, so they are found before user overlays. When nothing matches, the result is
// the null id.
juce::Uuid CMainInterface::GetUUIDOfButtonOverlay (const juce::String& pathOrName, bool addReference)
{
    for (auto* overlay : overlays)
    {
        if (! overlay->path.equalsIgnoreCase (pathOrName) && ! overlay->name.equalsIgnoreCase (pathOrName))
            continue;

        if (GetResourceManager()->FindResource (overlay->id, addReference) == nullptr)
        {
            LogLine ("GetUUIDOfButtonOverlay: adding resource that should have already been added, <"
                     + overlay->path + ">, id = <" + overlay->id.toString() + ">");
            GetResourceManager()->AddImageFile (overlay->path, overlay->id);
        }
        return overlay->id;
    }
    return juce::Uuid::null();
}

juce::String CMainInterface::GetResourceFileName (const juce::Uuid& id, bool addReference)
{
    // The module knows the resources of its project, also those that came
    // with the project file rather than from this machine's folders: a full
    // path it holds is the file, a bare name is an overlay's.
    if (editableModule != nullptr)
    {
        const auto name = editableModule->GetResourceFileName (id, addReference);
        if (name.isNotEmpty())
        {
            if (juce::File::isAbsolutePath (name))
                return name;
            // A bare name that no overlay carries is not an error: control falls through to the
            // search by id below.
            for (auto* overlay : overlays)
                if (overlay->name.equalsIgnoreCase (name))
                    return overlay->path;
        }
    }

    for (auto* overlay : overlays)
        if (overlay->id == id)
            return overlay->path;
    return {};
}

juce::String CMainInterface::GetOverlayName (const juce::Uuid& id)
{
    // The search runs the other way round from GetResourceFileName: the overlay list comes first,
    // and the module is asked only for an id the list lacks.
    for (auto* overlay : overlays)
        if (overlay->id == id)
            return overlay->name;
    // An overlay the project brought along, which no overlay folder holds.
    return editableModule != nullptr ? editableModule->GetOverlayName (id) : juce::String();
}

void CMainInterface::AddButtonOverlay (OverlayRecord* overlay)
{
    if (overlay != nullptr)
        overlays.add (overlay);
}
