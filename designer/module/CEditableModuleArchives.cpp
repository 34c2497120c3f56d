// The archives the module file receives, and the module's extra JAR and Java
// files kept in step with their files on disk.

#include "designer/module/CEditableModule.h"
#include "designer/module/ModuleKeys.h"
#include "services/TimeStampLogger.h"
#include "ui/helpers/FileNameHelpers.h"

namespace
{
    const juce::Identifier archiveFileNameKey ("extra-file file name");
}

int CEditableModule::GetNumJarFiles()
{
    return 1 + extraJarFilesTree.getNumChildren();
}

juce::String CEditableModule::GetClassPath()
{
    auto className = GetModuleClassName();
    auto package = GetModulePackageName();
    if (package.isEmpty())
        return className;
    return package.replaceCharacter ('.', '/') + "/" + className;
}

bool CEditableModule::GetJarFileData (int index, juce::ValueTree& tree, const juce::Identifier& property)
{
    if (index < 0 || index >= GetNumJarFiles())
        return false;

    auto* server = GetGlobalsServer();
    if (server == nullptr || server->GetAutoUpdateExternalJarFiles())
        if (RefreshExtraJarFiles() > 0)
            SetProjectModified (true);

    if (index == 0)
    {
        juce::File jar (GetModuleJarPath());
        if (GetModuleJarPath().isEmpty() || ! jar.existsAsFile() || jar.getSize() <= 0)
            return false;
        juce::MemoryBlock bytes;
        if (! jar.loadFileAsData (bytes) || (juce::int64) bytes.getSize() < jar.getSize())
            return false;
        tree.setProperty (property, bytes, nullptr);
        return true;
    }

    // An extra JAR without bytes would leave the module file without a
    // library its class needs.
    auto entry = extraJarFilesTree.getChild (index - 1);
    auto* bytes = entry[ExtraFileIds::buffer].getBinaryData();
    if (bytes == nullptr || bytes->getSize() == 0)
        return false;
    tree.setProperty (property, *bytes, nullptr);
    return true;
}

bool CEditableModule::RefreshExtraFileFromDisk (juce::ValueTree record)
{
    // A path stored in a project may name any readable file: only files
    // below the projects folder are taken in.
    juce::File projects (GetProjectsFolder());
    auto path = ResolveExtraFilePath (record, projects.getFullPathName());
    if (path.isEmpty())
        return false;
    const juce::Uuid id (record[ModuleKeys::extraFileUUID].toString());
    if (! juce::File (path).isAChildOf (projects) && ! attachedExtraFileIds.contains (id)
        && ! readableExtraFileIds.contains (id))
    {
        // The author is asked once per file and session; the answer holds.
        // Allowing the read does not allow writing there.
        if (refusedExtraFileIds.contains (id))
            return false;
        if (askToReadOutsideFile == nullptr || ! askToReadOutsideFile (juce::File (path)))
        {
            refusedExtraFileIds.addIfNotAlreadyThere (id);
            return false;
        }
        readableExtraFileIds.addIfNotAlreadyThere (id);
    }
    return RefreshExtraFileIfChanged (record, projects.getFullPathName());
}

int CEditableModule::RefreshExtraJarFiles()
{
    int changed = 0;
    for (auto entry : extraJarFilesTree)
        if (RefreshExtraFileFromDisk (entry))
            ++changed;
    return changed;
}

void CEditableModule::PrepareExtraFilesForSave()
{
    auto* server = GetGlobalsServer();
    if (server == nullptr || server->GetAutoUpdateExternalJarFiles())
        RefreshExtraJarFiles();
    WriteBackExtraJavaFiles();
    LogExtraResources();
}

void CEditableModule::TakeExtraFilesFromProject()
{
    auto* server = GetGlobalsServer();
    if (server == nullptr || server->GetAutoUpdateExternalJarFiles())
        RefreshExtraJarFiles();
    for (auto record : extraJavaFilesTree)
        RefreshExtraFileFromDisk (record);
    AddExtraFileTabs (extraJavaFilesTree);
    // The project's own resources join the store under their names.
    for (auto record : extraResourcesTree)
        AddExtraResource (record, true);
}

juce::String CEditableModule::WriteExtraJarToFolder (int index, const juce::String& folder)
{
    if (index < 0 || index >= extraJarFilesTree.getNumChildren() || folder.isEmpty()
        || ! juce::File::isAbsolutePath (folder) || ! juce::File (folder).isDirectory())
        return {};

    auto entry = extraJarFilesTree.getChild (index);
    auto name = StoredFileNameOf (entry[archiveFileNameKey].toString());
    auto* bytes = entry[ExtraFileIds::buffer].getBinaryData();
    if (name.isEmpty() || bytes == nullptr || bytes->getSize() == 0)
        return {};

    auto target = juce::File (folder).getChildFile (name);
    if (target.getParentDirectory() != juce::File (folder))
        return {};
    if (target.existsAsFile())
        target.deleteFile();

    juce::FileOutputStream out (target, 16384);
    if (! out.openedOk())
        return {};
    out.write (bytes->getData(), bytes->getSize());
    out.flush();
    if (out.getStatus().failed())
        return {};
    return target.getFullPathName();
}

juce::String CEditableModule::WriteExtraFileToTemp (int index, const juce::String& folder)
{
    return WriteExtraJarToFolder (index, folder);
}

void CEditableModule::WriteBackExtraJavaFiles()
{
    juce::File projects (GetProjectsFolder());
    for (auto record : extraJavaFilesTree)
    {
        juce::Uuid id (record[ModuleKeys::extraFileUUID].toString());
        // A file without a tab, or one its tab never changed, keeps its bytes.
        if (! IsExtraFileTabEdited (id))
            continue;

        auto text = GetExtraFileText (id);
        auto* stored = record[ExtraFileIds::buffer].getBinaryData();
        if (stored != nullptr && juce::String::fromUTF8 (static_cast<const char*> (stored->getData()), (int) stored->getSize()) == text)
            continue;

        juce::MemoryBlock bytes (text.toRawUTF8(), text.getNumBytesAsUTF8());
        record.setProperty (ExtraFileIds::buffer, bytes, nullptr);
        record.setProperty (ExtraFileIds::lastWriteTime, juce::Time::getCurrentTime().toISO8601 (true), nullptr);

        // The disk copy is written only below the projects folder, or where
        // the author attached it in this session: a path stored in a project
        // may name any file.
        auto path = ResolveExtraFilePath (record, projects.getFullPathName());
        if (path.isEmpty() || (! juce::File (path).isAChildOf (projects) && ! attachedExtraFileIds.contains (id)))
        {
            if (path.isNotEmpty())
                LogLine ("WriteBackExtraJavaFiles: not writing <" + path + ">, outside the projects folder");
            continue;
        }
        juce::String newTime;
        if (RestoreExtraFileIfOlder (record, projects.getFullPathName(), newTime) && newTime.isNotEmpty())
            record.setProperty (ExtraFileIds::lastWriteTime, newTime, nullptr);
    }
}
