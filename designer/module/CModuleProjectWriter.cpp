#include "designer/module/CModuleProjectWriter.h"

#include "services/TimeStampLogger.h"
#include "designer/controls/ControlPropertyKeys.h"
#include "designer/module/CEditableModule.h"
#include "designer/module/ProjectFileFormat.h"
#include "editor/CCodeEditor.h"
#include "platform/SafeFileReplace.h"
#include "platform/ValueTreeWriter.h"
#include "runtime/controls/skins/ResourceManager.h"

//==============================================================================
bool CModuleProjectWriter::WriteProjectBytes (const juce::ValueTree& tree, int compressionLevel, juce::OutputStream& out)
{
    return WriteProjectBytes (tree, compressionLevel, out, {}, {});
}

bool CModuleProjectWriter::WriteProjectBytes (const juce::ValueTree& tree, int compressionLevel, juce::OutputStream& out,
                                              const juce::ValueTree& standIn,
                                              const std::function<void (juce::OutputStream&)>& writeStandIn)
{
    if (compressionLevel < 1 || compressionLevel > 9)
    {
        ValueTreeWriter::WriteWithStandIn (out, tree, standIn, writeStandIn);
        return true;
    }

    juce::MemoryOutputStream plain;
    ValueTreeWriter::WriteWithStandIn (plain, tree, standIn, writeStandIn);
    juce::ZipFile::Builder builder;
    builder.addEntry (new juce::MemoryInputStream (plain.getData(), plain.getDataSize(), true), compressionLevel,
                      ProjectFileFormat::zipEntryName, juce::Time::getCurrentTime());
    return builder.writeToStream (out, nullptr);
}

//==============================================================================
bool CModuleProjectWriter::Write (const juce::File& file, bool writeBackup, const TFileStamp& projectAsSeen,
                                  juce::String& whyNot, juce::File& changedFile,
                                  const std::function<bool (const juce::File&)>& whileWaiting)
{
    changedFile = juce::File();
    LogLine ("Save starting...");
    whyNot.clear();
    auto* services = module.GetGlobalsServer();
    auto& moduleTree = module.GetModuleTree();

    moduleTree.setProperty (ModuleKeys::tabSize, services != nullptr ? services->GetCodeEditorTabSize() : 3, nullptr);
    moduleTree.setProperty (ModuleKeys::useTabs, services != nullptr && services->GetCodeEditorUsesTabs(), nullptr);
    moduleTree.setProperty (ModuleKeys::indentClass, services != nullptr && services->GetCodeEditorIndentClass(), nullptr);

    if (services != nullptr)
    {
        services->SaveTestModeStateToTree (moduleTree, true);
        services->SaveTestModeStateToTree (moduleTree, false);
    }

    // A save that fails leaves the time and content of the last one, which
    // the files still hold.
    const auto previousSourceDate = moduleTree[ModuleKeys::sourceFileWriteDate];
    const auto previousSourceContent = moduleTree[ModuleKeys::sourceFileContent];
    moduleTree.setProperty (ModuleKeys::sourceFileWriteDate,
                            juce::String (juce::Time::currentTimeMillis()), nullptr);

    // Everything below is added for the write only and taken out again.
    juce::Array<juce::ValueTree> appended;
    auto append = [&moduleTree, &appended] (juce::ValueTree child)
    {
        moduleTree.appendChild (child, nullptr);
        appended.add (child);
    };

    auto testModeParent = moduleTree.getChildWithName (ProjectFileFormat::testModeParent);
    if (testModeParent.isValid())
        appended.add (testModeParent);

    for (const bool hiRes : { false, true })
    {
        juce::ValueTree image (hiRes ? ProjectFileFormat::hiResBackgroundImage : ProjectFileFormat::backgroundImage);
        if (module.SaveBGImageFile (image, hiRes))
            append (image);
    }

    // The rendered background is left out: every opening renders it again
    // from the stored images, under new ids, so storing it would only make
    // each save differ from the last.
    const auto backgroundIds = module.GetRenderedBackgroundIds();
    append (MakeArtResources (backgroundIds));
    append (MakeResourceNames (backgroundIds));
    append (MakeSkinNames());

    // The source with its line information. The line information goes from
    // the editor's document straight into the file: as a tree, the tens of
    // thousands of lines of a module of many controls would be built for
    // this one write and taken apart after it.
    auto* editor = module.GetModuleCodeEditor();
    juce::ValueTree lineInfo (ModuleKeys::lineProperties);
    {
        juce::ValueTree code (ModuleKeys::moduleCodeType);
        code.setProperty (ModuleKeys::moduleSource,
                          editor != nullptr ? editor->GetDocument().getAllContent() : juce::String(), nullptr);
        code.appendChild (lineInfo, nullptr);
        append (code);
    }

    module.PrepareExtraFilesForSave();
    for (auto side : { module.GetExtraJarFilesTree(), module.GetExtraJavaFilesTree(),
                       module.GetExtraResourcesTree(), module.GetExtraSkinsTree() })
        append (side);
    if (services != nullptr)
        services->SetExtraFileBreakpoints (module.GetExtraJavaFilesTree());

    {
        juce::ValueTree skinResources (ProjectFileFormat::extraSkinsResources);
        module.WriteExtraSkinResources (skinResources);
        append (skinResources);
    }

    // The bypass section as the editor holds it now, when it is written there.
    if (auto* editor = module.GetModuleCodeEditor())
    {
        juce::Array<TUserSection> sections;
        module.CollectUserSections (sections, editor);
        if (const auto* current = UserSections::Find (sections, UserSections::bypassTag))
            module.bypassedSampleCode = *current;
    }
    juce::ValueTree bypassed (ModuleKeys::bypassedSampleChild);
    module.bypassedSampleCode.SaveToTree (bypassed);
    append (bypassed);

    const int level = services != nullptr ? services->GetCompressionLevel() : 0;
    std::vector<SafeFileReplace::TReplacement> files;
    files.push_back ({ file,
                       [&moduleTree, level, &lineInfo, editor] (juce::OutputStream& out)
                       {
                           if (editor == nullptr)
                               return WriteProjectBytes (moduleTree, level, out);
                           return WriteProjectBytes (moduleTree, level, out, lineInfo,
                                                     [editor] (juce::OutputStream& o)
                                                     {
                                                         editor->GetDocument().WriteLineInfo (o, ModuleKeys::lineProperties);
                                                     });
                       },
                       writeBackup });
    files.back().followLink = true;
    files.back().unchangedSince = projectAsSeen;

    // The source beside the project is written together with it: when
    // either cannot be written, both keep what they held.
    const bool withSource = services != nullptr && (writeBackup || services->GetAutoImportModuleSource());
    const auto javaFile = CEditableModule::GetSourceFileBesideProject (file.getFullPathName());
    if (withSource)
    {
        SafeFileReplace::TReplacement source;
        // What the file holds once the save is done: what it writes, or the
        // same lines as found. The next open and the automatic import tell an
        // outside edit by it, whatever time the edit left on the file.
        juce::String content;
        const bool writesSource = module.MakeSourceBesideProject (file.getFullPathName(), source, &content);
        if (content.isNotEmpty())
            moduleTree.setProperty (ModuleKeys::sourceFileContent, content, nullptr);
        // The exported file's own time, so that the automatic import never
        // takes the file this save wrote for a newer one.
        if (writesSource)
        {
            // To the second: the framework reads file times no finer.
            source.modificationTime = juce::Time (juce::Time::currentTimeMillis() / 1000 * 1000);
            moduleTree.setProperty (ModuleKeys::sourceFileWriteDate,
                                    juce::String (source.modificationTime.toMilliseconds()), nullptr);
            // An edit made in another editor is not replaced unasked.
            source.followLink = true;
            const auto& known = module.GetSourceFileStamp();
            source.unchangedSince = known.file == javaFile ? known : TFileStamp::Absent (javaFile);
            files.push_back (std::move (source));
        }
        else if (javaFile.existsAsFile())
            moduleTree.setProperty (ModuleKeys::sourceFileWriteDate,
                                    juce::String (javaFile.getLastModificationTime().toMilliseconds()), nullptr);
    }

    using Listener = CEditableModule::Listener;
    // The source pane must not take the files written here for outside changes.
    if (withSource)
        module.CallListeners ([] (Listener& l) { l.ExtraFilesStoring(); });
    juce::String reason;
    int failed = 0;
    bool changed = false;
    const bool written = SafeFileReplace::WriteAll (files, &reason, &failed, &changed, whileWaiting);
    if (withSource)
        module.CallListeners ([] (Listener& l) { l.ExtraFilesStored(); });
    if (! written && failed > 0)
        reason = files[(size_t) failed].target.getFileName() + ": " + reason;

    for (auto& child : appended)
        moduleTree.removeChild (child, nullptr);

    if (! written)
    {
        if (changed)
            changedFile = files[(size_t) failed].target;
        moduleTree.setProperty (ModuleKeys::sourceFileWriteDate, previousSourceDate, nullptr);
        if (previousSourceContent.isVoid())
            moduleTree.removeProperty (ModuleKeys::sourceFileContent, nullptr);
        else
            moduleTree.setProperty (ModuleKeys::sourceFileContent, previousSourceContent, nullptr);
        whyNot = reason;
        LogLine ("Save failed: " + file.getFullPathName() + ": " + reason);
        return false;
    }

    // What the source file holds now is what this designer wrote, or what it
    // found to hold the same lines.
    if (withSource)
        module.SetSourceFileStamp (TFileStamp::Take (javaFile));
    LogLine ("Save completed");
    return true;
}

juce::ValueTree CModuleProjectWriter::MakeArtResources (const juce::StringArray& backgroundIds)
{
    juce::ValueTree artResources (ProjectFileFormat::artResources);
    juce::Array<OmbResource*> used;
    module.CollectResources (used);
    for (int i = 0; i < module.GetNumControls(); ++i)
        if (auto* control = module.GetControl (i); control != nullptr && control != &module)
        {
            juce::Array<OmbResource*> own;
            control->CollectResources (own);
            for (auto* resource : own)
                used.addIfNotAlreadyThere (resource);
        }
    int index = 0;
    for (auto* resource : used)
    {
        if (resource == nullptr || backgroundIds.contains (resource->GetId().toString()))
            continue;
        juce::ValueTree child ("r" + juce::String (index++));
        resource->SaveToTree (child);
        artResources.appendChild (child, nullptr);
    }
    return artResources;
}

juce::ValueTree CModuleProjectWriter::MakeResourceNames (const juce::StringArray& backgroundIds)
{
    juce::ValueTree resourceNames (ProjectFileFormat::resourceNames);
    module.SaveResourceLookupToTree (resourceNames);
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
    return resourceNames;
}

juce::ValueTree CModuleProjectWriter::MakeSkinUse (const juce::String& idText, const juce::String& name,
                                                   const juce::String& type)
{
    juce::ValueTree use (idText);
    use.setProperty (ProjectFileFormat::skinUseId, idText, nullptr);
    use.setProperty (ProjectFileFormat::skinUseName, name, nullptr);
    use.setProperty (ProjectFileFormat::skinUseType, type, nullptr);
    return use;
}

juce::ValueTree CModuleProjectWriter::MakeSkinNames()
{
    juce::ValueTree skinNames (ProjectFileFormat::skinNames);
    for (auto* control : module.GetControls())
    {
        const auto idText = control->GetControlTree()[ControlKeys::skin].toString();
        const auto name = module.GetSkinNameForUUID (juce::Uuid (idText));
        const auto type = control->GetSkinTag();
        if (idText.isNotEmpty() && name.isNotEmpty() && type.isNotEmpty())
            skinNames.appendChild (MakeSkinUse (idText, name, type), nullptr);

        // The skins a control wears besides its own (a knob's ring), so that
        // a machine without them can register them on opening. An entry
        // without an id cannot name its child, and a reader skips it anyway.
        for (int k = 0; k < control->GetNumExtraSkins(); ++k)
        {
            juce::String extraId, extraName, extraType;
            if (control->GetExtraSkinInfo (k, extraId, extraName, extraType) && extraId.isNotEmpty())
                skinNames.appendChild (MakeSkinUse (extraId, extraName, extraType), nullptr);
        }
    }
    return skinNames;
}
