/*
 * Keeps the tables that link resource file names to ids, and answers simple questions about the
 * module from its trees. RegisterResource sorts a resource by category into overlayNames or
 * otherResourceNames; lookups by name then go through FindResourceName, while lookups by id search
 * the overlays alone. File drags are handed on to other handlers, and the outline is refreshed
 * after the source has been regenerated.
 */
#include "designer/module/CEditableModule.h"

//==============================================================================
// Resource names. On Linux two files whose names differ only in letter case
// are two files, so names match exactly; a name read from a project file may
// come from a system that ignores case and also matches another spelling,
// but only where no exact match exists.

const CEditableModule::TResourceName* CEditableModule::FindResourceName (const juce::Array<TResourceName>& names,
                                                                          const juce::String& fileName)
{
    // The exact pass must cover the whole list before the loose one starts. With "Knob.png" from a
    // project file ahead of "knob.png", a search for "knob.png" finds the second; with the first
    // alone it finds that one. The pointer refers into the array, so it must be used before the
    // array changes.
    for (auto& entry : names)
        if (entry.fileName == fileName)
            return &entry;
    for (auto& entry : names)
        if (entry.fromProjectFile && entry.fileName.equalsIgnoreCase (fileName))
            return &entry;
    return nullptr;
}

void CEditableModule::SetResourceName (juce::Array<TResourceName>& names, const juce::String& fileName,
                                       const juce::String& idHex)
{
    // Only an exact match is updated, so another spelling gets an entry of its own. An entry that
    // once came from a project file stays marked so, even when it is set again after loading.
    for (auto& entry : names)
    {
        if (entry.fileName == fileName)
        {
            entry.idHex = idHex;
            entry.fromProjectFile = entry.fromProjectFile || bLoadingProject;
            return;
        }
    }
    names.add ({ fileName, idHex, bLoadingProject });
}

void CEditableModule::RegisterResource (const juce::String& idHex, const juce::String& fileName,
                                        const juce::String& category, const juce::Image& image)
{
    AddResourceLookupEntry (idHex, fileName, category);

    // The overlay category is matched in any letter case. Other categories go into the second list
    // and add no overlay choice.
    if (category.equalsIgnoreCase ("overlay"))
    {
        SetResourceName (overlayNames, fileName, idHex);
        overlayChoices.add (new TOverlayChoice { {}, fileName, juce::Uuid (idHex), image });
    }
    else
    {
        SetResourceName (otherResourceNames, fileName, idHex);
    }
}

bool CEditableModule::HasResourceName (const juce::String& fileName, bool overlay)
{
    return FindResourceName (overlay ? overlayNames : otherResourceNames, fileName) != nullptr;
}

juce::Uuid CEditableModule::GetResourceIdByName (const juce::String& fileName)
{
    // Overlay names win over other names. An overlay entry with an empty id counts as missing, so
    // the search goes on in the other list; when neither gives an id, the result is the null id.
    const auto* entry = FindResourceName (overlayNames, fileName);
    if (entry == nullptr || entry->idHex.isEmpty())
        entry = FindResourceName (otherResourceNames, fileName);
    if (entry == nullptr || entry->idHex.isEmpty())
        return juce::Uuid::null();
    return juce::Uuid (entry->idHex);
}

juce::String CEditableModule::GetResourceFileName (const juce::Uuid& resourceId, bool addReference)
{
    juce::ignoreUnused (addReference);
    return GetOverlayName (resourceId);
}

juce::String CEditableModule::GetOverlayName (const juce::Uuid& overlayId)
{
    const auto idHex = overlayId.toString();
    // Stored ids keep the letter case they were registered with, so the comparison ignores it. An
    // id that belongs to no overlay gives an empty name.
    for (auto& entry : overlayNames)
        if (entry.idHex.equalsIgnoreCase (idHex))
            return entry.fileName;
    return {};
}

//==============================================================================
// Names and settings of the module

juce::String CEditableModule::GetModuleClassName()   { return moduleTree[ModuleKeys::className].toString(); }
juce::String CEditableModule::GetModulePackageName() { return moduleTree[ModuleKeys::packageName].toString(); }
// The file names follow the class name: "Vco" gives "Vco.java" here and "Vco.jar" below.
juce::String CEditableModule::GetModuleJavaFileName() { return GetModuleClassName() + ".java"; }
juce::String CEditableModule::GetModuleJarFileName()  { return GetModuleClassName() + ".jar"; }
juce::String CEditableModule::GetCopyright()          { return moduleTree[ModuleKeys::copyright].toString(); }
juce::Uuid CEditableModule::GetTestModeModuleId() const { return juce::Uuid (moduleTree[ModuleKeys::testModeModuleUUID].toString()); }
int CEditableModule::GetNumExtraJavaFiles()            { return extraJavaFilesTree.getNumChildren(); }
int CEditableModule::GetNumExtraJarFiles()             { return extraJarFilesTree.getNumChildren(); }
bool CEditableModule::IsLoadingProject()               { return bLoadingProject; }

//==============================================================================
// File drags go to the main window's own handling.

bool CEditableModule::isInterestedInFileDrag (const juce::StringArray& files)
{
    return IsInterestedInFileDrag (files);
}

void CEditableModule::filesDropped (const juce::StringArray& files, int x, int y)
{
    FilesDropped (files, x, y);
}

void CEditableModule::fileDragEnter (const juce::StringArray& files, int x, int y)
{
    // Only a test client draws the highlight; the designer's module does not.
    if (GetGlobalsServer() != nullptr && GetGlobalsServer()->IsAnyClient())
        Module::fileDragEnter (files, x, y);
}

void CEditableModule::fileDragExit (const juce::StringArray& files)
{
    if (GetGlobalsServer() != nullptr && GetGlobalsServer()->IsAnyClient())
        Module::fileDragExit (files);
}

//==============================================================================
void CEditableModule::RegenerateSourceAndRefreshOutline()
{
    // Regenerated before the refresh, so that the outline meets the lines already moved.
    RegenerateSourceKeepingUserCode (nullptr, nullptr, false);
    // The bypass method comes or goes above the author's code: the outline's
    // lines move with it.
    if (auto* server = GetGlobalsServer())
        server->RefreshModuleOutline();
}
