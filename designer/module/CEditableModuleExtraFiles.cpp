// The module's extra resources, JAR and Java file lists: resources entering the
// store, the log of the resources, and the lists the extra-file dialogs hand
// back, each taken in as one undo step.

#include "designer/module/CEditableModule.h"
#include "designer/module/ModuleKeys.h"
#include "platform/TranslationTable.h"
#include "services/TimeStampLogger.h"
#include "runtime/controls/skins/ResourceManager.h"
#include "ui/helpers/FileNameHelpers.h"

namespace ModuleExtraFileLists
{
    const juce::Identifier fileNameKey ("extra-file file name");
    const juce::Identifier resourceTypeKey ("extra-file restype");
    const juce::Identifier sizeKey ("extra-file size");

    // A record without the id property gives an empty string, which juce::Uuid turns into the null
    // id; AddExtraResource and AttachExtraFile test for it.
    juce::Uuid IdOf (const juce::ValueTree& record)
    {
        return juce::Uuid (record[ModuleKeys::extraFileUUID].toString());
    }

    // Opens a named undo step for the edits that follow. With no services object, or with
    // undoSuspendCount above zero, none is opened and those edits get no step of their own.
    void BeginListTransaction (CGlobalsServer* services, const char* nameKey)
    {
        if (services != nullptr && services->undoSuspendCount <= 0)
            services->BeginUndoTransaction (Translate (nameKey));
    }

    // Compares parsed ids rather than their text, so a dashed and an undashed spelling of one id
    // match. Records without an id share the null id and match each other.
    bool ListHasId (const juce::ValueTree& list, const juce::Uuid& id)
    {
        for (const auto& record : list)
            if (IdOf (record) == id)
                return true;
        return false;
    }
}

// Puts one record's bytes in the shared resource store, then registers its lookup entry and used
// id. Returns false, with nothing stored, when the name, id, store or bytes are missing.
bool CEditableModule::AddExtraResource (juce::ValueTree record, bool refreshFromFile)
{
    using namespace ModuleExtraFileLists;
    const auto id = IdOf (record);
    const auto name = record[fileNameKey].toString();
    if (name.isEmpty() || id.isNull())
        return false;

    auto* resources = GetResourceManagerShared();
    if (resources == nullptr)
        return false;

    // Runs before the buffer is read below, so the store gets the refreshed bytes.
    if (refreshFromFile && RefreshExtraFileFromDisk (record))
        SetProjectModified (true);

    // The category is chosen before the type is narrowed: 1 gives image, 5 gives audio, while a 7
    // or a missing type (read as 0) gives binary and is stored as 2.
    int type = (int) record[resourceTypeKey];
    juce::String category = type == 1 ? "image" : type == 5 ? "audio" : "binary";
    if (type != 1 && type != 5)
        type = 2;

    auto* bytes = record[ExtraFileIds::buffer].getBinaryData();
    if (bytes == nullptr || bytes->getSize() == 0)
        return false;

    resources->AddResource (id, type, *bytes);
    const auto idText = id.toString();
    AddResourceLookupEntry (idText, name, category);
    AddUsedResourceID (idText);
    return true;
}

void CEditableModule::LogExtraResources()
{
    using namespace ModuleExtraFileLists;
    LogLine ("LogExtraResources: " + juce::String (extraResourcesTree.getNumChildren()) + " total");
    for (int i = 0; i < extraResourcesTree.getNumChildren(); ++i)
    {
        const auto record = extraResourcesTree.getChild (i);
        LogLine ("Extra Resource " + juce::String (i) + ": name " + record[fileNameKey].toString()
                 + ", size = " + record[sizeKey].toString());
    }
}

// Remembers the record's id once in attachedExtraFileIds. A record with a null id still gets its
// paths but is not remembered.
void CEditableModule::AttachExtraFile (juce::ValueTree record, const juce::File& file)
{
    SetExtraFilePaths (record, file, GetProjectsFolder());
    const auto id = ModuleExtraFileLists::IdOf (record);
    if (! id.isNull())
        attachedExtraFileIds.addIfNotAlreadyThere (id);
}

// Replaces the whole list, so order and properties both follow newList, even for records that were
// there before.
void CEditableModule::ApplyExtraJarFilesList (const juce::ValueTree& newList)
{
    using namespace ModuleExtraFileLists;
    LogLine ("OnModalStateFinished: new jar cnt = " + juce::String (newList.getNumChildren())
             + ", prev jar cnt = " + juce::String (extraJarFilesTree.getNumChildren()));

    BeginListTransaction (GetGlobalsServer(), "undo.editJarList");
    auto* undoManager = CGlobalsClient::GetUndoManager (false);
    extraJarFilesTree.removeAllChildren (undoManager);
    // A ValueTree node has one parent at a time; appending a copy leaves newList intact while it
    // is being walked.
    for (const auto& record : newList)
        extraJarFilesTree.appendChild (record.createCopy(), undoManager);
    SetProjectModified (true);
}

// Applies only the difference: kept records stay untouched in their old order and new ones go to
// the end. Old A, B with new C, B ends as B, C.
void CEditableModule::ApplyExtraJavaFilesList (const juce::ValueTree& newList)
{
    using namespace ModuleExtraFileLists;
    // Taken before any change, since both the search for added records and UpdateExtraFileTabs
    // need the list as it was.
    const auto oldList = extraJavaFilesTree.createCopy();
    BeginListTransaction (GetGlobalsServer(), "undo.editJavaList");
    auto* undoManager = CGlobalsClient::GetUndoManager (false);

    // Walking backwards keeps the indexes still to be visited valid after a removal.
    for (int i = extraJavaFilesTree.getNumChildren(); --i >= 0;)
    {
        auto record = extraJavaFilesTree.getChild (i);
        const auto id = IdOf (record);
        if (ListHasId (newList, id))
            continue;
        // Undoing the removal brings the file back as its tab last showed it;
        // a file without a tab keeps the bytes it has.
        if (IsExtraFileTabEdited (id))
        {
            const auto text = GetExtraFileText (id);
            record.setProperty (ExtraFileIds::buffer, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), nullptr);
        }
        extraJavaFilesTree.removeChild (i, undoManager);
    }

    for (const auto& record : newList)
        if (! ListHasId (oldList, IdOf (record)))
            extraJavaFilesTree.appendChild (record.createCopy(), undoManager);

    UpdateExtraFileTabs (oldList, extraJavaFilesTree);
    SetProjectModified (true);
}

void CEditableModule::ApplyExtraResourcesList (const juce::ValueTree& newList)
{
    using namespace ModuleExtraFileLists;
    BeginListTransaction (GetGlobalsServer(), "undo.editExtraResources");
    auto* undoManager = CGlobalsClient::GetUndoManager (false);
    auto* resources = GetResourceManagerShared();

    for (int i = extraResourcesTree.getNumChildren(); --i >= 0;)
    {
        const auto id = IdOf (extraResourcesTree.getChild (i));
        if (ListHasId (newList, id))
            continue;
        if (resources != nullptr)
            resources->ReleaseResource (id);
        RemoveUsedResourceID (id.toString());
        extraResourcesTree.removeChild (i, undoManager);
    }

    const auto kept = extraResourcesTree.createCopy();
    for (const auto& record : newList)
    {
        if (ListHasId (kept, IdOf (record)))
            continue;
        auto copy = record.createCopy();
        // The copy is now the node in the tree, and AddExtraResource works on that same node.
        // Passing false takes the bytes from its buffer without refreshing them from the file.
        extraResourcesTree.appendChild (copy, undoManager);
        AddExtraResource (copy, false);
        SetProjectModified (true);
    }
}
