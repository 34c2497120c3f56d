// The module's background, extra resources and extra files dialogs: opening
// each on the module's own state and taking its result in.

#include "designer/module/CEditableModule.h"
#include "designer/module/ModuleKeys.h"
#include "platform/TranslationTable.h"
#include "services/TimeStampLogger.h"
#include "ui/helpers/FileNameHelpers.h"

// Creates the dialog and its listener link on first use and keeps both for later calls, so the
// listener is added once. Must be called on the message thread.
void CEditableModule::ShowBackgroundDialog()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (backgroundDialog == nullptr)
    {
        backgroundDialogLink = std::make_unique<BackgroundDialogLink> (*this);
        backgroundDialog = std::make_unique<CModuleBackgroundDlg>();
        backgroundDialog->globalsServer = GetGlobalsServer();
        backgroundDialog->AddListener (backgroundDialogLink.get());
    }
    // A dialog that still has a window is already open, so a repeated call ends here and neither
    // OpenBackgroundDialog nor Launch runs again.
    if (backgroundDialog->GetWindow() != nullptr)
        return;
    OpenBackgroundDialog();
    backgroundDialog->Launch (moduleTree, backgroundDialogId, this, Translate ("moduleBGDlg"));
}

void CEditableModule::ShowExtraResourcesDialog()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (resourcesDialog == nullptr)
    {
        resourcesDialog = std::make_unique<CNewResourcesDlg>();
        resourcesDialog->globalsServer = GetGlobalsServer();
    }
    if (resourcesDialog->GetWindow() != nullptr)
        return;
    resourcesDialog->Launch (resourcesDialogId, this, extraResourcesTree, CGlobalsClient::GetUndoManager (false),
                             Translate ("rezdlg.fileOpen"), "*");
}

void CEditableModule::ShowExtraJarFilesDialog (bool javaFiles)
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto& dialog = javaFiles ? javaFilesDialog : jarFilesDialog;
    // The reference picks the member itself, so the object made here is stored in javaFilesDialog
    // or jarFilesDialog and each kind keeps its own dialog.
    if (dialog == nullptr)
    {
        dialog = std::make_unique<ExtraJarFiles>();
        dialog->globalsServer = GetGlobalsServer();
    }
    if (dialog->GetWindow() != nullptr)
        return;
    auto* services = GetGlobalsServer();
    const auto folder = services != nullptr ? services->GetLastJarFilesFolder() : juce::String();
    if (javaFiles)
        dialog->Launch (extraJavaFilesTree, javaFilesDialogId, this, Translate ("javaFilesDlg"), "*.java",
                        Translate ("java file-open dlg title"), folder);
    else
        dialog->Launch (extraJarFilesTree, jarFilesDialogId, this, Translate ("jarFilesDlg"), "*.jar",
                        Translate ("jar file-open dlg title"), folder);
}

// Routes a closed dialog by its id. True means the id belongs to one of this module's dialogs,
// even when the result was not 1 or nothing was modified; false leaves the id for the caller to
// handle.
bool CEditableModule::FinishModuleDialog (int result, const juce::Uuid& dialogId)
{
    // Refused before the comparisons, since a null id would equal a dialog id member that is
    // itself null.
    if (dialogId.isNull())
        return false;
    if (dialogId == backgroundDialogId)
    {
        FinishBackgroundDialog();
        return true;
    }

    // The files the author added in the dialog were chosen by the author, so
    // the module may read them again later without asking.
    auto attachNew = [this] (const juce::ValueTree& newList, const juce::ValueTree& oldList)
    {
        for (auto record : newList)
        {
            const auto id = record[ModuleKeys::extraFileUUID].toString();
            // Only ids absent from the old list count as new: with old ids A, B and a returned
            // list of B, C, just C is attached.
            if (oldList.getChildWithProperty (ModuleKeys::extraFileUUID, id).isValid())
                continue;
            const auto path = record[ExtraFileIds::absolutePath].toString();
            // juce::File expects an absolute path, so a record with an empty or relative one is
            // passed over here.
            if (juce::File::isAbsolutePath (path))
                AttachExtraFile (record, juce::File (path));
        }
    };

    if (dialogId == resourcesDialogId)
    {
        LogLine ("ResourcesDialog terminated with code " + juce::String (result));
        if (result == 1 && resourcesDialog != nullptr && resourcesDialog->IsModified())
        {
            auto list = resourcesDialog->GetWorkingList();
            // Has to come before the apply call: that call brings the new ids into
            // extraResourcesTree, after which none would look new, and it copies the records,
            // which need the paths from AttachExtraFile by then.
            attachNew (list, extraResourcesTree);
            ApplyExtraResourcesList (list);
        }
        return true;
    }
    if (dialogId == jarFilesDialogId || dialogId == javaFilesDialogId)
    {
        const bool java = dialogId == javaFilesDialogId;
        if (! java)
            LogLine ("JarFilesDialog terminated with code " + juce::String (result));
        auto* dialog = java ? javaFilesDialog.get() : jarFilesDialog.get();
        if (result == 1 && dialog != nullptr && dialog->IsModified())
        {
            auto list = dialog->GetWorkingList();
            attachNew (list, java ? extraJavaFilesTree : extraJarFilesTree);
            if (java)
                ApplyExtraJavaFilesList (list);
            else
                ApplyExtraJarFilesList (list);
        }
        return true;
    }
    return false;
}
