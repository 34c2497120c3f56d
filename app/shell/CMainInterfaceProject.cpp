// The project the designer works on: new, open, save, save as, recent files,
// the save question, dropped project files, and the files written from the
// project (the exported source, screenshots, the browse-info cache).

#include "app/shell/CMainInterface.h"
#include "app/shell/CMainMenuBarModel.h"
#include "app/shell/COpenProgress.h"
#include "app/shell/CProjectPrompts.h"
#include "app/shell/CSaveWaitWindow.h"
#include "platform/TranslationTable.h"
#include "platform/ImageDecodeCheck.h"
#include "platform/PictureTrial.h"
#include "services/TimeStampLogger.h"
#include "designer/module/CGuiDesignerPanel.h"
#include "designer/module/CModuleProjectReader.h"
#include "designer/module/CPropertiesPane.h"
#include "debugger/views/COutputPane.h"
#include "runtime/rack/Module.h"
#include "editor/JavaBrowseInfoFile.h"
#include "platform/PlatformFolders.h"
#include "runtime/engine/JavaEngine.h"
#include "runtime/engine/OmbrixObjects.h"
#include "source/CSourcePane.h"
#include "web/OmbrixWeb.h"

#include <sys/stat.h>

namespace ProjectFiles
{
    constexpr const char* extension = "obxm";
    constexpr const char* pattern = "*.obxm";

    bool IsProjectFileName (const juce::String& path)
    {
        return path.endsWithIgnoreCase (".obxm");
    }

    // The text with every line break written as CR LF. One pass over the
    // bytes: the framework's replace copies the whole text again for every
    // line, and the source is written at every save and build.
    juce::String WithCrLf (const juce::String& text)
    {
        const auto* bytes = text.toRawUTF8();
        const auto length = text.getNumBytesAsUTF8();
        std::string out;
        out.reserve (length + length / 16 + 2);
        for (size_t i = 0; i < length; ++i)
        {
            const char c = bytes[i];
            if (c == '\r' && i + 1 < length && bytes[i + 1] == '\n')
                continue;   // the LF that follows writes the pair
            if (c == '\n')
                out += '\r';
            out += c;
        }
        return juce::String::fromUTF8 (out.data(), (int) out.size());
    }

    // Runs a regeneration of generated lines and keeps their breakpoints on
    // the lines that carry the same tag: a control's lines through the
    // editor's anchors (tag and control id), the module's own lines (which
    // have no control id) here.
    void KeepModuleLineBreakpoints (CCodeEditor* editor, const std::function<void()>& regenerate)
    {
        juce::StringArray tags;
        if (editor != nullptr)
        {
            editor->SaveBreakpointAnchors();
            auto& document = editor->GetDocument();
            for (int i = 0; i < document.getNumLines(); ++i)
                if (auto* line = document.GetLineRecord (i); line != nullptr && line->breakpoint && line->IsTagged()
                                                             && ! line->lineProperties.hasProperty ("Control ID")
                                                             && line->lineProperties.hasProperty ("ID"))
                    tags.addIfNotAlreadyThere (line->lineProperties["ID"].toString());
        }

        regenerate();

        if (editor != nullptr)
            editor->RestoreBreakpointAnchors();
        if (editor != nullptr)
            for (auto& tag : tags)
            {
                const int line = editor->FindLineWithProperty ("ID", tag);
                if (line >= 0)
                    editor->GetDocument().SetBreakpoint (line, true);
            }
    }
}

//==============================================================================
// New and open

void CMainInterface::CreateModuleUnderDesign()
{
    editableModule = std::make_unique<CEditableModule> (GetOmbrixObjects(), this);
    // A new module shows its background at once, as an opened one does,
    // so its source names the skin from the start and a save and an open
    // give the same text.
    editableModule->UpdateCustomBackgroundImage (false, false);
    AttachModulePrompts();
    // The module file resolves the skin names of the generated code through
    // the module's lookup: every module made here knows the whole library,
    // the one made at start-up as much as a new or an opened one.
    if (skinLibrary != nullptr)
        skinLibrary->RegisterSkinResources();
}

bool CMainInterface::IsSavingProject (const char* what) const
{
    // A save waiting for another writer runs the message loop: what arrives
    // meanwhile (a second start's file, the end of a test run) must not take
    // the module from under it or write it a second time.
    if (editableModule == nullptr || ! editableModule->IsSavingProjectFile())
        return false;
    LogLine (juce::String (what) + ": a save of the project is under way; not done");
    return true;
}

void CMainInterface::NewProject()
{
    if (IsSavingProject ("NewProject"))
        return;
    ++undoSuspendCount;

    // A running test ends with the project it tests.
    if (designPane != nullptr && designPane->IsInTestMode())
        designPane->SetTestMode (false);

    if (designPane != nullptr)
        designPane->SetDesignZoom (1.0f);

    // The old module leaves the cabinet and every listener before it goes.
    if (editableModule != nullptr)
    {
        if (designPane != nullptr)
            designPane->DetachModuleFromCabinet();
        if (sourcePane != nullptr)
            sourcePane->AttachToModule (nullptr);
        editableModule->RemoveListener (this);
        editableModule.reset();
    }

    if (! IsAnyClient())
    {
        CreateModuleUnderDesign();
        if (designPane != nullptr)
            designPane->resized();
    }

    SetPolyphony (TTestModeState::defaultPolyphony);

    if (! IsAnyClient())
    {
        testRoad->ResetTestModeStates();
        if (editableModule != nullptr)
        {
            editableModule->AddListener (this);
            if (sourcePane != nullptr)
                sourcePane->AttachToModule (editableModule.get());
        }
    }

    if (designPane != nullptr)
        designPane->AttachModuleToCabinet();
    if (sourcePane != nullptr)
        sourcePane->CloseProject();
    if (propertiesPane != nullptr)
        propertiesPane->ShowPropertiesOf (nullptr);
    // The last project's build and debugger lines go with it.
    if (outputPane != nullptr)
        outputPane->ClearOutput();

    bProjectModified = false;
    if (undoManager.canUndo() || undoManager.canRedo())
    {
        undoManager.clearUndoHistory();
        ++skipNextChangeCount;
    }

    --undoSuspendCount;
    projectPath.clear();
    projectFileStamp = {};
    RefreshWindowTitle();
    testRoad->Flags().askedToSave = false;
}

void CMainInterface::OpenProjectDialog()
{
    if (! AskToSaveChanges())
        return;

    auto file = CProjectPrompts::Get().ChooseFileToOpen (Translate ("open project"),
                                                         juce::File (GetLastProjectsFolder()), ProjectFiles::pattern);
    if (file != juce::File() && file.existsAsFile())
        OpenProject (file.getFullPathName(), false);
}

void CMainInterface::OpenProject (const juce::String& path, bool askToSave)
{
    const juce::File file (path);
    LogLine ("OpenProject: " + file.getFileName());

    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! file.existsAsFile() || IsSavingProject ("OpenProject"))
        return;
    if (askToSave && ! AskToSaveChanges())
        return;

    // A file that holds no project is refused before anything is replaced:
    // the open project, its path and its changes stay, and the next save
    // cannot overwrite the file with an empty module.
    // A large project takes seconds: the window shows how far it has come.
    std::unique_ptr<COpenProgress> progress;
    if (isShowing())
        progress = std::make_unique<COpenProgress> (*this, Translate ("opening project").replace ("%FILE%", file.getFileName()));
    lastOpenProgressSteps = 0;
    auto showProgress = [&progress, this] (double fraction)
    {
        if (progress != nullptr)
        {
            progress->SetProgress (fraction);
            lastOpenProgressSteps = progress->GetPaintedSteps();
        }
    };

    // Taken before the read: a file changed while it is read counts as
    // changed when the project is saved.
    const auto stampBeforeRead = TFileStamp::Take (file);
    juce::String whyNot;
    TCheckedProjectFile checked;
    if (! CEditableModule::CheckProjectFile (file, checked, &whyNot))
    {
        progress.reset();
        LogLine ("OpenProject: refused <" + path + ">: " + whyNot);
        CProjectPrompts::Get().ShowError (Translate ("project open failed title"),
                                          Translate ("project open failed body")
                                              .replace ("%FILE%", file.getFileName())
                                              .replace ("%REASON%", whyNot));
        return;
    }

    ++undoSuspendCount;
    NewProject();
    projectPath = path;
    lastProjectsFolder = file.getParentDirectory().getFullPathName();

    if (designPane != nullptr)
        designPane->AttachModuleToCabinet();

    // The bytes checked above are the ones read: the file is read once.
    showProgress (0.05);
    bool loaded = false;
    // The controls' pictures not tried before are tried together in one
    // child once the controls are made, off the message thread: the window
    // goes on painting and answering meanwhile, and the controls show them
    // when the verdicts are in.
    PictureTrial::BeginBatch();
    if (editableModule != nullptr)
        loaded = editableModule->LoadFromCheckedProjectFile (checked,
                                                             [&showProgress] (double made) { showProgress (0.05 + 0.7 * made); });
    if (PictureTrial::EndBatch ([safe = juce::Component::SafePointer<CMainInterface> (this)]
                                (std::vector<PictureTrial::TRequest> pictures, std::vector<PictureTrial::TVerdict> verdicts)
        {
            for (size_t i = 0; i < verdicts.size(); ++i)
                if (! verdicts[i].Passed())
                    ImageDecodeCheck::LogRefusal (pictures[i].name, "it " + verdicts[i].reason, pictures[i].bytes.getData(),
                                                  pictures[i].bytes.getSize());
            LogLine ("OpenProject: the project's pictures have been tried");
            if (safe != nullptr && safe->editableModule != nullptr)
                for (auto* control : safe->editableModule->GetControls())
                    if (control != nullptr)
                        control->PicturesTried();
        }))
        LogLine ("OpenProject: trying the project's pictures");

    if (! loaded)
    {
        progress.reset();
        // Read once, unreadable now: the project stays new and nameless.
        const auto reason = editableModule != nullptr ? editableModule->GetLastProjectFileError() : juce::String();
        LogLine ("OpenProject: could not load <" + path + ">: " + reason);
        projectPath.clear();
        if (sourcePane != nullptr)
            sourcePane->CloseProject();
        if (editableModule != nullptr)
            editableModule->SetLoadingProject (false);
        --undoSuspendCount;
        RefreshWindowTitle();
        CProjectPrompts::Get().ShowError (Translate ("project open failed title"),
                                          Translate ("project open failed body")
                                              .replace ("%FILE%", file.getFileName())
                                              .replace ("%REASON%", reason));
        return;
    }

    // The reader shows the design at the file's zoom; the module keeps it,
    // so that the next save writes it again rather than the new module's.
    if (editableModule != nullptr)
        editableModule->SetZoomLevel (GetDesignZoom());

    if (propertiesPane != nullptr)
        propertiesPane->ShowPropertiesOf (nullptr);
    if (sourcePane != nullptr)
        sourcePane->OnProjectLoaded();

    if (editableModule != nullptr)
    {
        showProgress (0.8);
        editableModule->ClearSelection (true);
        const bool reordered = editableModule->ApplyZOrderFromProperties();
        showProgress (0.85);
        // The reader wrote the constructor for the controls in the order it
        // made them, before the module's skin was settled: only a new order
        // changes more than the skin's line.
        if (reordered || ! editableModule->DidLoadWriteWholeConstructor())
            ProjectFiles::KeepModuleLineBreakpoints (sourcePane != nullptr ? sourcePane->GetModuleSourceEditor() : nullptr,
                                                     [this] { editableModule->RegenerateConstructorCode (true); });
        else
            editableModule->UpdateModuleSkinLine (editableModule->GetModuleCodeEditor());
    }
    if (sourcePane != nullptr)
        sourcePane->RestartParseTimer();

    // The reader leaves the loading state to the end of the whole command;
    // left on, the module would stop recording z-order and the source would
    // stop following edits.
    if (editableModule != nullptr)
    {
        editableModule->SetLoadingProject (false);
        // Once the source is regenerated as a save would write it.
        editableModule->CheckSourceBesideProjectOnOpen (file);
    }
    --undoSuspendCount;

    // Loading builds controls; none of that is the author's change.
    bProjectModified = false;
    projectFileStamp = stampBeforeRead;
    if (undoManager.canUndo() || undoManager.canRedo())
    {
        undoManager.clearUndoHistory();
        ++skipNextChangeCount;
    }

    showProgress (1.0);
    progress.reset();
    RefreshWindowTitle();
    AddRecentFile (path);
    RebuildMenus();
}

//==============================================================================
// Save

bool CMainInterface::SaveProject()
{
    const juce::File file (projectPath);
    if (projectPath.isNotEmpty() && juce::File::isAbsolutePath (projectPath) && file.existsAsFile())
        return SaveProjectToFile (projectPath);
    return SaveProjectAs();
}

int CMainInterface::AnswerChangedFile (const juce::File& changed, TChangedOnDisk whenChanged)
{
    const auto path = changed.getFullPathName();
    LogLine ("SaveProjectToFile: <" + path + "> changed on disk since this designer last read or wrote it");
    if (whenChanged == TChangedOnDisk::keepFile)
    {
        LogLine ("SaveProjectToFile: not saved unasked; the file stays as it is and the changes stay open");
        // A run saves before its build twice: the author is told once
        // for each change on disk.
        if (outputPane != nullptr && ! changedFileTold.Matches (changed))
            outputPane->AddOutputText (Translate ("project changed on disk kept").replace ("%FILE%", path));
        changedFileTold = TFileStamp::Take (changed);
        return 0;
    }
    const int answer = CProjectPrompts::Get().AskAboutChangedFile (
        Translate ("project changed on disk title"),
        Translate ("project changed on disk body").replace ("%FILE%", path));
    if (answer == 2)
    {
        LogLine ("SaveProjectToFile: the author saves elsewhere");
        return 2;
    }
    if (answer != 1)
    {
        LogLine ("SaveProjectToFile: cancelled; the file stays as it is and the changes stay open");
        return 0;
    }
    LogLine ("SaveProjectToFile: the author overwrites the changed file");
    return 1;
}

bool CMainInterface::SaveProjectToFile (const juce::String& path, TChangedOnDisk whenChanged)
{
    if (editableModule == nullptr || path.isEmpty() || ! juce::File::isAbsolutePath (path))
        return false;
    if (IsSavingProject ("SaveProjectToFile"))
        return false;

    // What the save may replace: the project's file as this designer last
    // read or wrote it; another file (Save As) as it is now.
    const juce::File file (path);
    auto projectAsSeen = projectFileStamp.file == file && file.existsAsFile() ? projectFileStamp : TFileStamp::Take (file);
    if (file.existsAsFile() && projectFileStamp.ChangedSince (file))
    {
        const int answer = AnswerChangedFile (file, whenChanged);
        if (answer == 2)
            return SaveProjectAs();
        if (answer != 1)
            return false;
        projectAsSeen = TFileStamp::Take (file);
    }

    // The files are compared again as they are replaced, one step against
    // another writer: another designer's save that came in between, or an
    // edit of the source file beside the project, is asked about there.
    // While another writer holds a file, the window shows the wait and the
    // author may give it up.
    CSaveWaitWindow wait;
    const auto whileWaiting = [&wait] (const juce::File& target) { return wait.KeepWaiting (target); };
    while (! editableModule->SaveProjectFile (file, bBackupFilesWhenSaving, projectAsSeen, whileWaiting))
    {
        const auto changed = editableModule->GetFileChangedOnDisk();
        if (wait.WasCancelled())
        {
            LogLine ("SaveProjectToFile: not saved; the file stays as it is and the changes stay open");
            return false;
        }
        if (changed == juce::File())
        {
            // The old file, the project's path and its changes all stay.
            const auto reason = editableModule->GetLastProjectFileError();
            LogLine ("SaveProjectToFile: could not write <" + path + ">: " + reason);
            CProjectPrompts::Get().ShowError (Translate ("project save failed title"),
                                              Translate ("project save failed body")
                                                  .replace ("%FILE%", file.getFileName())
                                                  .replace ("%REASON%", reason));
            return false;
        }
        const int answer = AnswerChangedFile (changed, whenChanged);
        if (answer == 2)
            return SaveProjectAs();
        if (answer != 1)
            return false;
        if (changed == file)
            projectAsSeen = TFileStamp::Take (file);
        else
            editableModule->SetSourceFileStamp (TFileStamp::Take (changed));
    }

    projectPath = path;
    projectFileStamp = TFileStamp::Take (file);
    bProjectModified = false;
    RefreshWindowTitle();
    return true;
}

juce::File CMainInterface::SuggestedProjectFile()
{
    const juce::File current (projectPath);
    if (projectPath.isNotEmpty() && juce::File::isAbsolutePath (projectPath) && current.existsAsFile())
        return current;

    // A project not saved yet is offered under its class name: the module's
    // source file, kept beside the project under the project's name, then
    // carries the name Java asks of a public class.
    const juce::File folder (GetLastProjectsFolder());
    const auto name = editableModule != nullptr ? juce::File::createLegalFileName (editableModule->GetModuleClassName().trim())
                                                : juce::String();
    return name.isEmpty() ? folder : folder.getChildFile (name + "." + ProjectFiles::extension);
}

bool CMainInterface::SaveProjectAs()
{
    const auto start = SuggestedProjectFile();

    auto file = CProjectPrompts::Get().ChooseFileToSave (Translate ("Save As"), start, ProjectFiles::pattern);
    if (file == juce::File())
        return false;

    if (! ProjectFiles::IsProjectFileName (file.getFullPathName()))
        file = file.withFileExtension (ProjectFiles::extension);

    const bool saved = SaveProjectToFile (file.getFullPathName());
    if (saved)
    {
        AddRecentFile (file.getFullPathName());
        lastProjectsFolder = file.getParentDirectory().getFullPathName();
    }
    RebuildMenus();
    return saved;
}

bool CMainInterface::AskToSaveChanges()
{
    if (! IsProjectModified())
        return true;

    const int answer = CProjectPrompts::Get().AskYesNoCancel (Translate ("project changed title"),
                                                              Translate ("project changed body"));
    if (answer == 0)
        return false;
    if (answer == 1)
        return SaveProject();
    return true;
}

void CMainInterface::AddRecentFile (const juce::String& path)
{
    if (path.isEmpty() || ! juce::File::isAbsolutePath (path) || ! juce::File (path).existsAsFile())
        return;

    for (int i = recentFiles.size(); --i >= 0;)
        if (recentFiles[i] == path)
            recentFiles.remove (i);
    recentFiles.insert (0, path);
}

void CMainInterface::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (skipNextChangeCount > 0)
    {
        --skipNextChangeCount;
        return;
    }
    SetProjectModified (true);
}

//==============================================================================
// Notices

void CMainInterface::GetModuleSize (int& width, int& height)
{
    width = editableModule != nullptr ? editableModule->getWidth() : 0;
    height = editableModule != nullptr ? editableModule->getHeight() : 0;
}

void CMainInterface::SelectedControlChanged (CEditableControl* control)
{
    if (propertiesPane != nullptr)
        propertiesPane->ShowPropertiesOf (control);
}

void CMainInterface::OnDesignZoomChanged (CGuiDesignerPanel*, float)
{
    RebuildMenus();
}

bool CMainInterface::IsInterestedInFileDrag (const juce::StringArray& files)
{
    if (IsAnyClient())
    {
        if (designPane != nullptr)
            if (auto* module = designPane->GetTestModeModuleComponent())
                return module->isInterestedInFileDrag (files);
        return false;
    }
    return ! files.isEmpty() && ProjectFiles::IsProjectFileName (files[0]);
}

void CMainInterface::FilesDropped (const juce::StringArray& files, int, int)
{
    if (IsAnyClient() || files.isEmpty() || ! ProjectFiles::IsProjectFileName (files[0]))
        return;
    // As the open commands: the running test's answers would otherwise land
    // in the project opened in its place.
    if (IsTestModeRunning())
    {
        LogLine ("FilesDropped: a test client runs; <" + files[0] + "> is not opened");
        return;
    }

    const juce::File file (files[0]);
    if (! juce::File::isAbsolutePath (files[0]) || ! file.existsAsFile())
        return;
    if (AskToSaveChanges())
        OpenProject (file.getFullPathName(), false);
}

bool CMainInterface::isInterestedInFileDrag (const juce::StringArray& files)
{
    return IsInterestedInFileDrag (files);
}

void CMainInterface::filesDropped (const juce::StringArray& files, int x, int y)
{
    FilesDropped (files, x, y);
}

//==============================================================================
// The exported source

juce::String CMainInterface::GetModuleSourceExportPath()
{
    if (projectPath.isEmpty() || ! juce::File::isAbsolutePath (projectPath) || ! juce::File (projectPath).existsAsFile())
        return {};

    const int dot = projectPath.lastIndexOfChar ('.');
    const int separator = projectPath.lastIndexOfChar (juce::File::getSeparatorChar());
    return (dot > separator ? projectPath.substring (0, dot) : projectPath) + ".java";
}

juce::String CMainInterface::GetModuleSourceFileText()
{
    if (editableModule == nullptr)
        return {};

    // The whole class in its file form, around the author's sections of the
    // module source.
    CCodeEditor generated (this);
    editableModule->RegenerateSourceKeepingUserCode (nullptr, &generated, true);
    return ProjectFiles::WithCrLf (generated.GetDocument().getAllContent());
}

void CMainInterface::WriteModuleSourceToFile (const juce::File& file, bool onlyIfChanged)
{
    if (editableModule == nullptr || file == juce::File())
        return;

    const auto text = GetModuleSourceFileText();

    if (onlyIfChanged && file.existsAsFile())
    {
        juce::StringArray oldLines, newLines;
        oldLines.addLines (file.loadFileAsString());
        newLines.addLines (text);
        if (oldLines == newLines)
            return;
    }

    // Written beside the target and renamed over it: the file is either the
    // old one or the new one, never a mix.
    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out (temporary.getFile(), 16384);
        if (! out.openedOk())
            return;
        out.writeText (text, false, false, nullptr);
        out.flush();
        if (out.getStatus().failed())
            return;
    }
    temporary.overwriteTargetFileWithTemporary();
}

void CMainInterface::ExportModuleSource()
{
    if (sourcePane == nullptr)
        return;

    // Offered under the module's Java file name, in the Documents folder.
    const juce::File documents (PlatformFolders::GetDocumentsFolder());
    const auto className = editableModule != nullptr ? juce::File::createLegalFileName (editableModule->GetModuleClassName().trim())
                                                     : juce::String();
    const auto start = documents == juce::File() || className.isEmpty() ? documents
                                                                        : documents.getChildFile (className + ".java");

    auto file = CProjectPrompts::Get().ChooseFileToSave (Translate ("Save As"), start, "*.java");
    if (file == juce::File())
        return;

    if (! file.hasFileExtension (".java"))
    {
        // The chooser asked about the name as typed; the name with the
        // extension is asked about here.
        file = file.withFileExtension ("java");
        if (file.exists()
            && ! CProjectPrompts::Get().AskYesNo (Translate ("file exists title"),
                                                  Translate ("file exists body").replace ("%FILE%", file.getFileName())))
            return;
    }

    ReportExport (file, [this, &file] { WriteModuleSourceToFile (file, false); });
}

void CMainInterface::ReportExport (const juce::File& file, const std::function<void()>& write)
{
    // The write renames a new file over the old one, or leaves what was
    // there: a file that is new, another file (inode), or newer tells that it
    // was written. The time alone is not enough: the system stamps files with
    // a coarse clock, so two writes a few milliseconds apart can carry the
    // same time.
    const auto path = file.getFullPathName();
    struct stat old {};
    const bool existed = ::stat (path.toRawUTF8(), &old) == 0 && S_ISREG (old.st_mode);

    write();

    struct stat now {};
    const bool isFile = ::stat (path.toRawUTF8(), &now) == 0 && S_ISREG (now.st_mode);
    const bool written = isFile && (! existed || now.st_ino != old.st_ino || now.st_dev != old.st_dev
                                    || now.st_mtim.tv_sec != old.st_mtim.tv_sec || now.st_mtim.tv_nsec != old.st_mtim.tv_nsec);

    const auto key = ! written ? "export source failed" : existed ? "export source replaced" : "export source done";
    const auto line = Translate (key).replace ("%FILE%", file.getFullPathName());
    LogLine (line);
    if (outputPane != nullptr)
        outputPane->AddOutputText (line, false);
}

//==============================================================================
// Screenshots

void CMainInterface::SaveScreenshot (bool highResolution)
{
    // The module the design panel shows: the one under design, or in a test
    // client the module under test.
    juce::Component* content = nullptr;
    if (designPane != nullptr)
        content = IsAnyClient() ? static_cast<juce::Component*> (designPane->GetTestModeModuleComponent())
                                : static_cast<juce::Component*> (editableModule.get());
    if (content == nullptr || content->getWidth() <= 0 || content->getHeight() <= 0)
    {
        LogLine ("SaveScreenshot: no module to take a picture of");
        return;
    }

    const auto image = content->createComponentSnapshot (content->getLocalBounds(), true, highResolution ? 2.0f : 1.0f);
    if (! image.isValid())
        return;

    const juce::File current (projectPath);
    const juce::File start = projectPath.isNotEmpty() && juce::File::isAbsolutePath (projectPath) && current.existsAsFile()
                               ? current : juce::File (GetLastProjectsFolder());
    auto file = CProjectPrompts::Get().ChooseFileToSave (Translate ("save screenshot"), start, "*.png");
    if (file == juce::File())
        return;
    if (! file.hasFileExtension (".png"))
        file = file.withFileExtension ("png");

    juce::TemporaryFile temporary (file, juce::TemporaryFile::useHiddenFile);
    {
        juce::FileOutputStream out (temporary.getFile());
        juce::PNGImageFormat png;
        if (! out.openedOk() || ! png.writeImageToStream (image, out))
        {
            LogLine ("SaveScreenshot: could not write " + file.getFullPathName());
            return;
        }
        out.flush();
        if (out.getStatus().failed())
        {
            LogLine ("SaveScreenshot: could not write " + file.getFullPathName());
            return;
        }
    }
    if (temporary.overwriteTargetFileWithTemporary())
        LogLine ("SaveScreenshot: " + juce::String (image.getWidth()) + " x " + juce::String (image.getHeight())
                 + " written to " + file.getFullPathName());
    else
        LogLine ("SaveScreenshot: could not write " + file.getFullPathName());
}

//==============================================================================
// The browse-info cache of the library classes

void CMainInterface::AttachModulePrompts()
{
    // A project names its extra files by path; one outside the projects
    // folder is read only when the author says so.
    if (editableModule != nullptr)
        editableModule->askToReadOutsideFile = [] (const juce::File& file)
        {
            return CProjectPrompts::Get().AskYesNo (Translate ("extraFile.outside.title"),
                                                    Translate ("extraFile.outside.body").replace ("%FILE%", file.getFullPathName()));
        };
    AttachControlSetNamePrompts();
}

void CMainInterface::AttachControlSetNamePrompts()
{
    JUCE_ASSERT_MESSAGE_THREAD
    auto dialogOf = [this] (std::unique_ptr<AddNewControlSet>& dialog, bool rename) -> AddNewControlSet&
    {
        if (dialog == nullptr)
        {
            dialog = std::make_unique<AddNewControlSet>();
            dialog->globalsServer = this;
            dialog->renameMode = rename;
            dialog->setSize (360, 200);
        }
        return *dialog;
    };

    if (editableModule != nullptr)
        editableModule->askControlSetName = [this, dialogOf] (std::function<void (const juce::String&)> answer)
        {
            dialogOf (newSetNameDialog, false).Open ({}, std::move (answer));
        };
    if (controlsPane != nullptr)
        controlsPane->GetList().askNewName = [this, dialogOf] (const juce::String& current,
                                                               std::function<void (const juce::String&)> answer)
        {
            dialogOf (renameSetNameDialog, true).Open (current, std::move (answer));
        };
}

juce::File CMainInterface::GetJavaBrowseInfoFile()
{
    return JavaBrowseInfoFile::GetJavaBrowseInfoFile (javaVersion);
}

void CMainInterface::LoadJavaBrowseInfo()
{
    // Runs on the pane's loading thread: the library's classes go into the
    // debugger's table, which guards itself, and the pane hears of it on the
    // message thread.
    if (sourcePane == nullptr || debugComm == nullptr || IsAnyClient())
        return;
    if (JavaBrowseInfoFile::LoadJavaBrowseInfoFile (*debugComm, GetJavaBrowseInfoFile(), javaVersion))
        sourcePane->sendActionMessage ("browse info loaded");
}

void CMainInterface::SaveJavaBrowseInfoFile()
{
    if (sourcePane == nullptr || debugComm == nullptr || IsAnyClient())
        return;
    JavaBrowseInfoFile::SaveJavaBrowseInfoFile (*debugComm, GetJavaBrowseInfoFile(), javaVersion);
}

//==============================================================================
// Polyphony

void CMainInterface::SetPolyphony (int voices)
{
    if (voices < 1 || voices > 16)
        return;

    if (! IsAnyClient())
    {
        polyphony = voices;
        testRoad->GetTestModeState().polyphony = voices;
        return;
    }

    // The test client's rack plays with as many voices as its Java side is told.
    FinishJavaEngineStart();
    auto* record = GetOmbrixObjects();
    if (javaEngine == nullptr || record == nullptr)
        return;
    if (record->javaObjects == nullptr)
        javaEngine->CreateJavaObjects (record);
    if (record->javaObjects == nullptr)
        return;

    auto* env = javaEngine->GetJNIEnv();
    if (env == nullptr)
        return;
    jclass objectsClass = javaEngine->FindClass ("ombrix/core/OmbrixObjects");
    if (objectsClass == nullptr)
        return;
    jmethodID setVoices = javaEngine->GetMethodID (objectsClass, "SetNumberOfPolyVoices", "(I)V");
    env->DeleteLocalRef (objectsClass);
    if (setVoices == nullptr)
        return;
    javaEngine->CallVoidMethod (record->javaObjects, setVoices, (jint) voices);

    polyphony = voices;
    testRoad->GetClientTestModeState().polyphony = voices;
    sendActionMessage ("update menus");
}

//==============================================================================
// The account

bool CMainInterface::IsUserLoggedIn()
{
    // Asks nothing of the service: an account counts once its address is known.
    auto* web = OmbrixWeb::GetInstance();
    return web != nullptr && web->GetLoginInfo().email.isNotEmpty();
}
