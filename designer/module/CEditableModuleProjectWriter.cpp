/*
 * Writes the module to a project file. The save adds images, resources, skin names, code and extra
 * files to the live moduleTree as children, streams the tree through SafeFileReplace and then
 * takes those children out again; the list named appended ties the two halves together. Order
 * matters: the exported source is written before the project, because its modification time goes
 * into the tree. The properties set on the way, such as tab size and write date, stay in the tree.
 * A failed write leaves its reason in lastProjectFileError.
 */
#include "services/TimeStampLogger.h"
#include "designer/controls/ControlPropertyKeys.h"
#include "designer/module/CEditableModule.h"
#include "designer/module/ProjectFileFormat.h"
#include "platform/SafeFileReplace.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "ui/helpers/CImageFile.h"

namespace
{
bool IsExistingFilePathForSave (const juce::String& path)
{
    // The absolute-path test comes before juce::File is built from the text, since JUCE expects a
    // full path there and asserts on a relative one in debug builds.
    return path.isNotEmpty() && juce::File::isAbsolutePath (path) && juce::File (path).existsAsFile();
}

// The tree as the file stores it: at level 0 the plain bytes, else a zip
// archive of one entry holding them.
bool WriteProjectBytes (const juce::ValueTree& tree, int compressionLevel, juce::OutputStream& out)
{
    // Levels 1 to 9 give a zip; any other number, such as 0 or 12, falls back to the plain bytes.
    if (compressionLevel < 1 || compressionLevel > 9)
    {
        tree.writeToStream (out);
        return true;
    }

    juce::MemoryOutputStream plain;
    tree.writeToStream (plain);
    juce::ZipFile::Builder builder;
    // The builder owns the stream and reads it only in writeToStream below. The stream keeps its
    // own copy of the bytes, so it does not depend on plain.
    builder.addEntry (new juce::MemoryInputStream (plain.getData(), plain.getDataSize(), true), compressionLevel,
                      ProjectFileFormat::zipEntryName, juce::Time::getCurrentTime());
    return builder.writeToStream (out, nullptr);
}
}

//==============================================================================
bool CEditableModule::SaveProjectFile (const juce::File& file, bool writeBackup)
{
    LogLine ("Save starting...");
    lastProjectFileError.clear();
    auto* services = GetGlobalsServer();

    moduleTree.setProperty (ModuleKeys::tabSize, services != nullptr ? services->GetCodeEditorTabSize() : 3, nullptr);
    moduleTree.setProperty (ModuleKeys::useTabs, services != nullptr && services->GetCodeEditorUsesTabs(), nullptr);
    moduleTree.setProperty (ModuleKeys::indentClass, services != nullptr && services->GetCodeEditorIndentClass(), nullptr);

    if (services != nullptr)
    {
        services->SaveTestModeStateToTree (moduleTree, true);
        services->SaveTestModeStateToTree (moduleTree, false);
    }

    // Provisional: replaced below by the exported file's modification time when the export runs
    // and the .java file exists.
    moduleTree.setProperty (ModuleKeys::sourceFileWriteDate,
                            juce::String (juce::Time::currentTimeMillis()), nullptr);

    // Everything below is added for the write only and taken out again.
    juce::Array<juce::ValueTree> appended;
    // A ValueTree is a handle to a shared node, so the copy kept in appended names the very node
    // to remove after the write. A child added to moduleTree in another way must be recorded too,
    // or it stays in the document.
    auto append = [this, &appended] (juce::ValueTree child)
    {
        moduleTree.appendChild (child, nullptr);
        appended.add (child);
    };

    // This child is already in the tree, so it is recorded for removal without being appended
    // again.
    auto testModeParent = moduleTree.getChildWithName (ProjectFileFormat::testModeParent);
    if (testModeParent.isValid())
        appended.add (testModeParent);

    for (const bool hiRes : { false, true })
    {
        juce::ValueTree image (hiRes ? ProjectFileFormat::hiResBackgroundImage : ProjectFileFormat::backgroundImage);
        if (SaveBGImageFile (image, hiRes))
            append (image);
    }

    // The rendered background is left out: every opening renders it again
    // from the stored images, under new ids, so storing it would only make
    // each save differ from the last.
    juce::StringArray backgroundIds;
    for (auto& id : backgroundSkinIds)
        backgroundIds.add (id.toString());
    for (auto* id : { &backgroundResourceId, &backgroundResourceIdHiRes })
        if (! id->isNull())
            backgroundIds.add (id->toString());

    juce::ValueTree artResources (ProjectFileFormat::artResources);
    {
        juce::Array<OmbResource*> used;
        CollectResources (used);
        for (int i = 0; i < GetNumControls(); ++i)
            if (auto* control = GetControl (i); control != nullptr && control != this)
            {
                juce::Array<OmbResource*> own;
                control->CollectResources (own);
                for (auto* resource : own)
                    used.addIfNotAlreadyThere (resource);
            }
        // The index moves only for stored resources, so the names have no gaps: if the second of
        // three is the background, the children are r0 and r1.
        int index = 0;
        for (auto* resource : used)
        {
            if (resource == nullptr || backgroundIds.contains (resource->GetId().toString()))
                continue;
            juce::ValueTree child ("r" + juce::String (index++));
            resource->SaveToTree (child);
            artResources.appendChild (child, nullptr);
        }
    }
    append (artResources);

    juce::ValueTree resourceNames (ProjectFileFormat::resourceNames);
    SaveResourceLookupToTree (resourceNames);
    // Both loops run backwards because removing an item shifts the ones after it. A group left
    // without names is dropped as well.
    for (int i = resourceNames.getNumChildren(); --i >= 0;)
    {
        auto group = resourceNames.getChild (i);
        for (int p = group.getNumProperties(); --p >= 0;)
            if (backgroundIds.contains (group[group.getPropertyName (p)].toString()))
                group.removeProperty (group.getPropertyName (p), nullptr);
        if (group.getNumProperties() == 0)
            resourceNames.removeChild (i, nullptr);
    }
    ProjectFileFormat::DropEmptyNames (resourceNames);
    append (resourceNames);

    juce::ValueTree skinNames (ProjectFileFormat::skinNames);
    for (auto* control : controls)
    {
        const auto idText = control->GetControlTree()[ControlKeys::skin].toString();
        const auto name = GetSkinNameForUUID (juce::Uuid (idText));
        const auto type = control->GetSkinTag();
        // idText becomes the type name of the child, which must not be empty in a ValueTree, so
        // this check has to come before the child is built. There is one child per control, so a
        // skin shared by two controls is listed twice.
        if (idText.isEmpty() || name.isEmpty() || type.isEmpty())
            continue;
        juce::ValueTree use (idText);
        use.setProperty (ProjectFileFormat::skinUseId, idText, nullptr);
        use.setProperty (ProjectFileFormat::skinUseName, name, nullptr);
        use.setProperty (ProjectFileFormat::skinUseType, type, nullptr);
        skinNames.appendChild (use, nullptr);
    }
    append (skinNames);

    AddModuleCodeChild (moduleTree);
    appended.add (moduleTree.getChildWithName (ModuleKeys::moduleCodeType));

    PrepareExtraFilesForSave();
    // These trees are members that outlive the save. A node has one parent at a time, so the
    // removal at the end sets them free for the next save.
    for (auto side : { extraJarFilesTree, extraJavaFilesTree, extraResourcesTree, extraSkinsTree })
        append (side);
    if (services != nullptr)
        services->SetExtraFileBreakpoints (extraJavaFilesTree);

    {
        juce::ValueTree skinResources (ProjectFileFormat::extraSkinsResources);
        WriteExtraSkinResources (skinResources);
        append (skinResources);
    }

    // The bypass section as the editor holds it now, when it is written there.
    if (auto* editor = GetModuleCodeEditor())
    {
        juce::Array<TUserSection> sections;
        CollectUserSections (sections, editor);
        if (const auto* current = UserSections::Find (sections, UserSections::bypassTag))
            bypassedSampleCode = *current;
    }
    juce::ValueTree bypassed (ModuleKeys::bypassedSampleChild);
    bypassedSampleCode.SaveToTree (bypassed);
    append (bypassed);

    if (services != nullptr && (writeBackup || services->GetAutoImportModuleSource()))
    {
        // The source pane must not take the files written here for outside changes.
        CallListeners ([] (Listener& l) { l.ExtraFilesStoring(); });
        WriteSourceBesideProject (file.getFullPathName());
        CallListeners ([] (Listener& l) { l.ExtraFilesStored(); });
        // The exported file's own time, so that the automatic import never
        // takes the file this save wrote for a newer one.
        const auto javaFile = file.withFileExtension ("java");
        if (javaFile.existsAsFile())
            moduleTree.setProperty (ModuleKeys::sourceFileWriteDate,
                                    juce::String (javaFile.getLastModificationTime().toMilliseconds()), nullptr);
    }

    const int level = services != nullptr ? services->GetCompressionLevel() : 0;
    juce::String whyNot;
    // The lambda streams moduleTree itself, so it must have run before the appended children are
    // removed below.
    const bool written = SafeFileReplace::Write (file, writeBackup,
                                                 [this, level] (juce::OutputStream& out)
                                                 { return WriteProjectBytes (moduleTree, level, out); },
                                                 &whyNot);

    // Done before the result is looked at, so a failed save also leaves the document without the
    // extra children. An invalid handle, from a child that was not found, is ignored by
    // removeChild.
    for (auto& child : appended)
        moduleTree.removeChild (child, nullptr);

    if (! written)
    {
        lastProjectFileError = whyNot;
        LogLine ("Save failed: " + file.getFullPathName() + ": " + whyNot);
        return false;
    }

    LogLine ("Save completed");
    return true;
}

bool CEditableModule::SaveBGImageFile (juce::ValueTree& tree, bool hiRes)
{
    const auto& holder = hiRes ? *backgroundImageFileHiRes : *backgroundImageFile;
    if (holder.GetImage() == nullptr && holder.GetDrawable() == nullptr)
        return false;

    const auto holderFile = holder.GetCurrentSlot() == 0 && holder.GetSourcePath().isNotEmpty()
                              ? holder.GetSourcePath() : holder.GetTemporaryPath();
    juce::String chosen;
    // The first existing file wins: the custom file, then the holder's, then the path remembered
    // in the tree. A custom path whose file was deleted therefore falls through to the holder's.
    for (const auto& candidate : { hiRes ? customBackgroundFileHiRes : customBackgroundFile, holderFile,
                                   moduleTree[hiRes ? ModuleKeys::hiResBgImageTempFile : ModuleKeys::bgImageTempFile].toString() })
        if (IsExistingFilePathForSave (candidate))
        {
            chosen = candidate;
            break;
        }
    if (chosen.isEmpty())
        return false;

    const juce::File source (chosen);
    juce::MemoryBlock bytes;
    // An empty, unreadable or shortened file counts as no image. The caller then appends no node,
    // so a partly read picture does not enter the project.
    if (source.getSize() <= 0 || ! source.loadFileAsData (bytes) || (juce::int64) bytes.getSize() < source.getSize())
        return false;

    tree.setProperty (hiRes ? ProjectFileFormat::hiResBackgroundImage : ProjectFileFormat::backgroundImage,
                      juce::var (std::move (bytes)), nullptr);
    LogLine ("SaveBGImageFile: fn = <" + chosen + ">, " + (hiRes ? "hi-res" : "normal res"));
    return true;
}
