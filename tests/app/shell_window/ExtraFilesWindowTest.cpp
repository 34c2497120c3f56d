#include "app/shell_window/ProjectWindowFixture.h"
#include "ui/helpers/FileNameHelpers.h"
#include "support/LogCapture.h"
#include "designer/module/ModuleKeys.h"
#include "platform/TranslationTable.h"

namespace
{
    juce::ValueTree ExtraFileRecord (const juce::String& name, const juce::String& text, const juce::String& path = {})
    {
        juce::ValueTree record ("extra file");
        record.setProperty ("extra-file UUID", juce::Uuid().toString(), nullptr);
        record.setProperty ("extra-file file name", name, nullptr);
        record.setProperty (ExtraFileIds::buffer, juce::MemoryBlock (text.toRawUTF8(), text.getNumBytesAsUTF8()), nullptr);
        record.setProperty (ExtraFileIds::lastWriteTime, juce::Time::getCurrentTime().toISO8601 (true), nullptr);
        if (path.isNotEmpty())
            record.setProperty (ExtraFileIds::absolutePath, path, nullptr);
        return record;
    }

    juce::StringArray TabNames (CSourcePane& pane)
    {
        juce::StringArray names;
        for (auto* editor : pane.GetEditorTabs())
            names.add (editor->tabName);
        return names;
    }
}

TEST_F (ProjectWindowTest, ExtraFileTabsAreSortedAndKeepTheirBreakpointsThroughTheirRecords)
{
    auto& pane = Pane();
    auto zeta = ExtraFileRecord ("zeta.java", "class zeta\n{\n    int a;\n    int b;\n}\n");
    auto alpha = ExtraFileRecord ("Alpha.java", "class Alpha\n{\n}\n");
    juce::ValueTree list ("extra Java files");
    list.appendChild (zeta, nullptr);
    list.appendChild (alpha, nullptr);
    list.appendChild (ExtraFileRecord ("", "no name, no tab"), nullptr);

    EXPECT_FALSE (pane.GetTabChooser().isVisible());
    pane.AddExtraFileTabs (list);
    auto names = TabNames (pane);
    ASSERT_EQ (names.size(), 3);
    EXPECT_EQ (names[1], "Alpha.java");
    EXPECT_EQ (names[2], "zeta.java");
    EXPECT_TRUE (pane.GetTabChooser().isVisible());
    pane.OpenExtraFileTab (zeta);
    EXPECT_EQ (pane.GetNumSourceTabs(), 3) << "a record is never opened twice";

    // Breakpoints go into the record and come back only on unchanged lines.
    juce::Uuid zetaId (zeta["extra-file UUID"].toString());
    auto* zetaTab = pane.FindEditorByUuid (zetaId);
    ASSERT_NE (zetaTab, nullptr);
    zetaTab->GetDocument().SetBreakpoint (2, true);
    zetaTab->GetDocument().SetBreakpoint (3, true);
    pane.SetExtraFileBreakpoints (list);
    auto stored = zeta.getChildWithName ("extra file breakpoints");
    ASSERT_EQ (stored.getNumChildren(), 2);
    EXPECT_EQ ((int) stored.getChild (0)["line number"], 2);
    EXPECT_EQ (stored.getChild (0)["line text"].toString(), "    int a;");

    pane.RemoveExtraFileTab (zeta);
    EXPECT_EQ (pane.FindEditorByUuid (zetaId), nullptr);
    EXPECT_EQ (pane.GetExtraFileText (zetaId), "");
    // The file changed on disk meanwhile: its line 3 reads otherwise now.
    auto changed = juce::String ("class zeta\n{\n    int a;\n    long b;\n}\n");
    zeta.setProperty (ExtraFileIds::buffer, juce::MemoryBlock (changed.toRawUTF8(), changed.getNumBytesAsUTF8()), nullptr);
    pane.OpenExtraFileTab (zeta);
    zetaTab = pane.FindEditorByUuid (zetaId);
    ASSERT_NE (zetaTab, nullptr);
    EXPECT_TRUE (zetaTab->GetDocument().HasBreakpoint (2));
    EXPECT_FALSE (zetaTab->GetDocument().HasBreakpoint (3));

    // Removing the tab in front shows the module source.
    pane.SelectSourceTab (zetaTab, false);
    pane.UpdateExtraFileTabs (list, juce::ValueTree ("extra Java files"));
    EXPECT_EQ (pane.GetNumSourceTabs(), 1);
    EXPECT_EQ (pane.GetActiveEditor(), pane.GetModuleSourceEditor());
    EXPECT_FALSE (pane.GetTabChooser().isVisible());
}

TEST_F (ProjectWindowTest, OnlyEditedTabsAreWrittenBackAndOnlyBelowTheProjectsFolder)
{
    auto& module = Module();
    auto projects = juce::File (Controller().GetLastProjectsFolder());
    projects.createDirectory();
    auto inside = projects.getChildFile ("Inside.java");
    inside.replaceWithText ("class Inside {}\n", false, false, "\n");
    auto outside = folder.getParentDirectory().getParentDirectory().getChildFile ("Outside.java");
    ASSERT_FALSE (outside.isAChildOf (projects));
    outside.replaceWithText ("class Outside {}\n", false, false, "\n");

    auto& list = module.GetExtraJavaFilesTree();
    auto insideRecord = ExtraFileRecord ("Inside.java", "class Inside {}\n", inside.getFullPathName());
    auto outsideRecord = ExtraFileRecord ("Outside.java", "class Outside {}\n", outside.getFullPathName());
    // A future time stamp, as a crafted project could carry.
    outsideRecord.setProperty (ExtraFileIds::lastWriteTime, (juce::Time::getCurrentTime() + juce::RelativeTime::days (3650)).toISO8601 (true), nullptr);
    auto tablessRecord = ExtraFileRecord ("", "keep me");
    for (auto record : { insideRecord, outsideRecord, tablessRecord })
        list.appendChild (record, nullptr);
    Pane().AddExtraFileTabs (list);

    module.WriteBackExtraJavaFiles();
    EXPECT_EQ (outside.loadFileAsString(), "class Outside {}\n") << "nothing is written unedited";

    for (auto* path : { &inside, &outside })
    {
        auto* tab = Pane().FindEditorByUuid (juce::Uuid ((path == &inside ? insideRecord : outsideRecord)["extra-file UUID"].toString()));
        ASSERT_NE (tab, nullptr);
        tab->GetDocument().insertText (0, "// edited\n");
    }
    juce::Thread::sleep (20);
    module.WriteBackExtraJavaFiles();
    EXPECT_TRUE (inside.loadFileAsString().startsWith ("// edited")) << "a file below the projects folder follows its tab";
    EXPECT_EQ (outside.loadFileAsString(), "class Outside {}\n") << "a path outside is never written";
    auto* outsideBytes = outsideRecord[ExtraFileIds::buffer].getBinaryData();
    ASSERT_NE (outsideBytes, nullptr);
    EXPECT_TRUE (outsideBytes->toString().startsWith ("// edited")) << "the record keeps the edit";
    auto* tablessBytes = tablessRecord[ExtraFileIds::buffer].getBinaryData();
    ASSERT_NE (tablessBytes, nullptr);
    EXPECT_EQ (tablessBytes->toString(), "keep me") << "a record without a tab is not emptied";

    // Opening does not pull in a file outside the projects folder either,
    // unless the author, asked once, allows it.
    outside.replaceWithText ("secret\n", false, false, "\n");
    outsideRecord.setProperty (ExtraFileIds::lastWriteTime, juce::Time (2000, 0, 1, 0, 0).toISO8601 (true), nullptr);
    prompts.yesNoAnswer = false;
    prompts.asked.clear();
    EXPECT_FALSE (module.RefreshExtraFileFromDisk (outsideRecord));
    EXPECT_FALSE (module.RefreshExtraFileFromDisk (outsideRecord));
    EXPECT_EQ (prompts.asked.size(), 1) << prompts.asked.joinIntoString (" | ");
    auto allowedRecord = outsideRecord.createCopy();
    allowedRecord.setProperty ("extra-file UUID", juce::Uuid().toString(), nullptr);
    prompts.yesNoAnswer = true;
    EXPECT_TRUE (module.RefreshExtraFileFromDisk (allowedRecord));
    EXPECT_EQ (GetBinaryPropertyAsText (allowedRecord, ExtraFileIds::buffer), "secret\n");
}

TEST_F (ProjectWindowTest, TheModuleFileGetsTheBuiltJarAndEveryExtraJar)
{
    auto& module = Module();
    EXPECT_EQ (module.GetClassPath(), Controller().GetModulePackageName().replaceCharacter ('.', '/') + "/" + Controller().GetModuleClassName());

    auto& jars = module.GetExtraJarFilesTree();
    auto lib = ExtraFileRecord ("../lib.jar", "not really a jar");
    jars.appendChild (lib, nullptr);
    jars.appendChild (ExtraFileRecord ("/etc/tool.jar", "bytes"), nullptr);
    EXPECT_EQ (module.GetNumJarFiles(), 3);

    // The temporary folder is the test program's: an earlier test of this
    // process may have built the same module there.
    if (module.GetModuleJarPath().isNotEmpty())
        juce::File (module.GetModuleJarPath()).deleteFile();

    juce::ValueTree node ("node");
    EXPECT_FALSE (module.GetJarFileData (-1, node, "data"));
    EXPECT_FALSE (module.GetJarFileData (3, node, "data"));
    EXPECT_FALSE (module.GetJarFileData (0, node, "data")) << "nothing built yet";
    EXPECT_TRUE (module.GetJarFileData (1, node, "data"));

    // Stored names reach the folder only as their last component.
    auto target = folder.getChildFile ("copies");
    target.createDirectory();
    EXPECT_EQ (module.WriteExtraJarToFolder (0, target.getFullPathName()), target.getChildFile ("lib.jar").getFullPathName());
    EXPECT_EQ (module.WriteExtraJarToFolder (1, target.getFullPathName()), target.getChildFile ("tool.jar").getFullPathName());
    EXPECT_FALSE (folder.getChildFile ("lib.jar").exists());

    lib.removeProperty (ExtraFileIds::buffer, nullptr);
    EXPECT_FALSE (module.GetJarFileData (1, node, "data")) << "a missing buffer fails the archive";
    EXPECT_EQ (module.WriteExtraJarToFolder (0, target.getFullPathName()), "");
}

// The designer's Undo of an added Java file takes its tab away with it, and
// Redo brings both back.
TEST_F (ProjectWindowTest, UndoAndRedoOfAnAddedJavaFileCloseAndReopenItsTab)
{
    auto& pane = Pane();
    auto& module = Module();
    ASSERT_EQ (pane.GetNumSourceTabs(), 1);

    juce::ValueTree list ("extra Java files");
    list.appendChild (ExtraFileRecord ("Helper.java", "class Helper\n{\n}\n"), nullptr);
    module.ApplyExtraJavaFilesList (list);
    ASSERT_EQ (pane.GetNumSourceTabs(), 2);
    ASSERT_EQ (TabNames (pane)[1], "Helper.java");

    Controller().PerformUndo();
    EXPECT_EQ (module.GetExtraJavaFilesTree().getNumChildren(), 0);
    EXPECT_EQ (pane.GetNumSourceTabs(), 1);

    Controller().PerformRedo();
    EXPECT_EQ (module.GetExtraJavaFilesTree().getNumChildren(), 1);
    EXPECT_EQ (TabNames (pane).indexOf ("Helper.java"), 1);
}

// The preference to follow external changes starts and stops the extra
// files' watches: switched off every tab stops looking at its file; switched
// on again each tab whose file exists looks again, and a tab whose file is
// gone does not.
TEST_F (ProjectWindowTest, TheExternalUpdatePreferenceStartsAndStopsTheExtraFilesWatches)
{
    auto& pane = Pane();
    const auto kept = folder.getChildFile ("Kept.java");
    const auto gone = folder.getChildFile ("Gone.java");
    ASSERT_TRUE (kept.replaceWithText ("class Kept\n{\n}\n"));
    ASSERT_TRUE (gone.replaceWithText ("class Gone\n{\n}\n"));
    juce::ValueTree list ("extra Java files");
    list.appendChild (ExtraFileRecord ("Kept.java", "class Kept\n{\n}\n", kept.getFullPathName()), nullptr);
    list.appendChild (ExtraFileRecord ("Gone.java", "class Gone\n{\n}\n", gone.getFullPathName()), nullptr);
    Controller().SetAutoUpdateExternalSource (true);
    pane.AddExtraFileTabs (list);
    ASSERT_EQ (pane.GetNumSourceTabs(), 3);
    auto* keptTab = pane.GetEditorTabs()[2];
    auto* goneTab = pane.GetEditorTabs()[1];
    ASSERT_EQ (keptTab->tabName, "Kept.java");
    ASSERT_EQ (goneTab->tabName, "Gone.java");
    EXPECT_TRUE (keptTab->isTimerRunning());
    EXPECT_TRUE (goneTab->isTimerRunning());

    Controller().SetAutoUpdateExternalSource (false);
    EXPECT_FALSE (Controller().GetAutoUpdateExternalSource());
    EXPECT_FALSE (keptTab->isTimerRunning());
    EXPECT_FALSE (goneTab->isTimerRunning());

    ASSERT_TRUE (gone.deleteFile());
    Controller().SetAutoUpdateExternalSource (true);
    EXPECT_TRUE (keptTab->isTimerRunning());
    EXPECT_FALSE (goneTab->isTimerRunning());
}

// The module file takes an extra JAR as it is on disk now: one changed since
// it was attached is read again first, and the project counts as changed. A
// module archive the build left empty is no archive.
TEST_F (ProjectWindowTest, AnExtraJarChangedOnDiskIsReadAgainForTheModuleFile)
{
    auto& module = Module();
    const auto file = folder.getChildFile ("Changing.jar");
    file.replaceWithText ("first");
    auto record = ExtraFileRecord ("Changing.jar", "first");
    record.setProperty (ExtraFileIds::lastWriteTime, file.getLastModificationTime().toISO8601 (true), nullptr);
    module.AttachExtraFile (record, file);
    module.GetExtraJarFilesTree().appendChild (record, nullptr);

    file.replaceWithText ("second");
    file.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));
    Controller().SetProjectModified (false);
    juce::ValueTree node ("node");
    ASSERT_TRUE (module.GetJarFileData (1, node, "data"));
    const auto* bytes = node["data"].getBinaryData();
    ASSERT_NE (bytes, nullptr);
    EXPECT_EQ (bytes->toString(), "second");
    EXPECT_TRUE (Controller().IsProjectModified());

    // Written out where a copy lies already, it replaces that copy.
    auto copies = folder.getChildFile ("copies");
    copies.createDirectory();
    copies.getChildFile ("Changing.jar").replaceWithText ("an older and longer copy");
    const auto written = module.WriteExtraJarToFolder (0, copies.getFullPathName());
    EXPECT_EQ (written, copies.getChildFile ("Changing.jar").getFullPathName());
    EXPECT_EQ (juce::File (written).loadFileAsString(), "second");

    const juce::File archive (module.GetModuleJarPath());
    ASSERT_NE (archive, juce::File());
    archive.getParentDirectory().createDirectory();
    archive.deleteFile();
    ASSERT_TRUE (archive.create());
    ASSERT_EQ (archive.getSize(), 0);
    EXPECT_FALSE (module.GetJarFileData (0, node, "data")) << "an empty archive";
    archive.deleteFile();
}

// An extra Java file taken out in its dialog comes back on undo with the
// text its tab last showed, the author's unsaved edits included.
TEST_F (ProjectWindowTest, AJavaFileRemovedInItsDialogComesBackWithItsTabsText)
{
    auto& pane = Pane();
    auto& module = Module();
    juce::ValueTree list ("extra Java files");
    auto record = ExtraFileRecord ("Helper.java", "class Helper {}\n");
    list.appendChild (record, nullptr);
    module.ApplyExtraJavaFilesList (list);
    auto* tab = pane.FindEditorByUuid (juce::Uuid (record["extra-file UUID"].toString()));
    ASSERT_NE (tab, nullptr);
    tab->GetDocument().insertText (0, "// edited\n");

    module.ApplyExtraJavaFilesList (juce::ValueTree ("extra Java files"));
    ASSERT_EQ (module.GetExtraJavaFilesTree().getNumChildren(), 0);
    Controller().PerformUndo();
    ASSERT_EQ (module.GetExtraJavaFilesTree().getNumChildren(), 1);
    EXPECT_EQ (GetBinaryPropertyAsText (module.GetExtraJavaFilesTree().getChild (0), ExtraFileIds::buffer),
               "// edited\nclass Helper {}\n");
}

// The JAR files dialog changes the module's list only when it ends with OK:
// files added and then cancelled leave the list as it was.
TEST_F (ProjectWindowTest, TheJarFilesDialogChangesTheListOnlyWithOk)
{
    auto& module = Module();
    const auto jar = folder.getChildFile ("Added.jar");
    jar.replaceWithText ("bytes");
    for (const int code : { 0, 1 })
    {
        SCOPED_TRACE (code);
        module.ShowExtraJarFilesDialog (false);
        auto* dialog = module.GetExtraJarFilesDialog (false);
        ASSERT_NE (dialog, nullptr);
        ASSERT_TRUE (TestSupport::PumpUntil ([dialog] { return dialog->GetWindow() != nullptr; }, 5000));
        dialog->AddFiles ({ jar });
        ASSERT_TRUE (dialog->IsModified());
        LogCapture log;
        dialog->GetWindow()->exitModalState (code);
        const auto ended = "JarFilesDialog terminated with code " + juce::String (code);
        ASSERT_TRUE (TestSupport::PumpUntil ([&log, ended] { return log.Contains (ended); }, 5000));
        EXPECT_EQ (module.GetExtraJarFilesTree().getNumChildren(), code == 1 ? 1 : 0);
    }
}

// Closing the background dialog records its changes as one step and lets
// the edits after it record theirs again.
TEST_F (ProjectWindowTest, TheBackgroundDialogsEndRecordsOneStepAndEditsGoOn)
{
    auto& module = Module();
    auto* undo = Controller().GetUndoManager (false);
    ASSERT_NE (undo, nullptr);
    undo->clearUndoHistory();
    module.ShowBackgroundDialog();
    auto* dialog = module.GetBackgroundDialog();
    ASSERT_NE (dialog, nullptr);
    ASSERT_TRUE (TestSupport::PumpUntil ([dialog] { return dialog->GetWindow() != nullptr; }, 5000));
    module.ShowScrewsChanged (! module.GetShowScrews());
    EXPECT_FALSE (undo->canUndo()) << "the dialog's live changes are no steps";

    dialog->GetWindow()->exitModalState (0);
    ASSERT_TRUE (TestSupport::PumpUntil ([undo] { return undo->canUndo(); }, 5000));
    EXPECT_EQ (undo->getUndoDescriptions().size(), 1);

    module.SetModulePropertyUndoable (ModuleKeys::notes, Translate ("module.notes"), "after the dialog");
    EXPECT_EQ (undo->getUndoDescriptions().size(), 2);
}

// The same for the resources dialog: a picture added and then cancelled
// does not join the module's resources.
TEST_F (ProjectWindowTest, TheResourcesDialogChangesTheListOnlyWithOk)
{
    auto& module = Module();
    for (const int code : { 0, 1 })
    {
        SCOPED_TRACE (code);
        // A name of its own each time, so that no replace question comes up.
        const auto picture = folder.getChildFile ("Added" + juce::String (code) + ".png");
        picture.replaceWithText ("not really a picture");
        module.ShowExtraResourcesDialog();
        auto* dialog = module.GetExtraResourcesDialog();
        ASSERT_NE (dialog, nullptr);
        ASSERT_TRUE (TestSupport::PumpUntil ([dialog] { return dialog->GetWindow() != nullptr; }, 5000));
        dialog->AddResourceFile (picture.getFullPathName());
        ASSERT_TRUE (dialog->IsModified());
        LogCapture log;
        dialog->GetWindow()->exitModalState (code);
        const auto ended = "ResourcesDialog terminated with code " + juce::String (code);
        ASSERT_TRUE (TestSupport::PumpUntil ([&log, ended] { return log.Contains (ended); }, 5000));
        EXPECT_EQ (module.GetExtraResourcesTree().getNumChildren(), code == 1 ? 1 : 0);
    }
}

// A breakpoint set in an extra Java file's tab travels with the saved project
// and is back in the tab when the project is opened again.
TEST_F (ProjectWindowTest, ABreakpointInAnExtraFileTabTravelsWithTheSavedProject)
{
    auto record = ExtraFileRecord ("Helper.java", "class Helper\n{\n    int a;\n    int b;\n}\n");
    Module().GetExtraJavaFilesTree().appendChild (record, nullptr);
    Pane().OpenExtraFileTab (record);
    const juce::Uuid id (record["extra-file UUID"].toString());
    auto* tab = Pane().FindEditorByUuid (id);
    ASSERT_NE (tab, nullptr);
    tab->GetDocument().SetBreakpoint (3, true);

    const auto file = SaveAs ("Helper Project.obxm");
    juce::ValueTree project;
    {
        juce::ZipFile zip (file);
        if (zip.getNumEntries() > 0)
            if (std::unique_ptr<juce::InputStream> in (zip.createStreamForEntry (0)); in != nullptr)
                project = juce::ValueTree::readFromStream (*in);
    }
    if (! project.isValid())
    {
        juce::FileInputStream in (file);
        project = juce::ValueTree::readFromStream (in);
    }
    const auto stored = project.getChildWithName ("extra Java files").getChild (0);
    const auto breakpoints = stored.getChildWithName ("extra file breakpoints");
    ASSERT_EQ (breakpoints.getNumChildren(), 1);
    EXPECT_EQ ((int) breakpoints.getChild (0)["line number"], 3);
    EXPECT_EQ (breakpoints.getChild (0)["line text"].toString(), "    int b;");
}

// A save pauses the extra files' watches while it writes and starts them
// again afterwards: a change made to an extra file in another editor after
// the save reaches its tab.
TEST_F (ProjectWindowTest, AnExtraFileChangedAfterASaveIsReloadedInItsTab)
{
    auto& pane = Pane();
    const auto file = folder.getChildFile ("Watched.java");
    ASSERT_TRUE (file.replaceWithText ("class Watched\n{\n}\n"));
    juce::ValueTree list ("extra Java files");
    list.appendChild (ExtraFileRecord ("Watched.java", "class Watched\n{\n}\n", file.getFullPathName()), nullptr);
    Controller().SetAutoUpdateExternalSource (true);
    pane.AddExtraFileTabs (list);
    CCodeEditor* tab = nullptr;
    for (auto* editor : pane.GetEditorTabs())
        if (editor->tabName == "Watched.java")
            tab = editor;
    ASSERT_NE (tab, nullptr);

    Controller().SetProjectModified (true);
    ASSERT_TRUE (SaveAs ("Watching").existsAsFile());
    EXPECT_FALSE (tab->watchingSuspended);
    EXPECT_TRUE (tab->isTimerRunning());

    ASSERT_TRUE (file.replaceWithText ("class Watched\n{\n    int changedOutside;\n}\n"));
    ASSERT_TRUE (file.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (2)));
    EXPECT_TRUE (TestSupport::PumpUntil ([tab] { return tab->GetDocument().getAllContent().contains ("changedOutside"); },
                                         20000))
        << tab->GetDocument().getAllContent();
}

// Tabs stand in the order of their names whatever their letter case, a list
// added again opens no tab twice, and removing the last extra tab one by one
// hides the tab chooser again.
TEST_F (ProjectWindowTest, ExtraTabsSortIgnoringCaseOpenOnceAndTheChooserGoesWithTheLast)
{
    auto& pane = Pane();
    juce::ValueTree list ("extra Java files");
    for (auto* name : { "zeta.java", "alpha.java", "Beta.java" })
        list.appendChild (ExtraFileRecord (name, "class X\n{\n}\n"), nullptr);
    pane.AddExtraFileTabs (list);
    EXPECT_EQ (TabNames (pane).joinIntoString (", ").fromFirstOccurrenceOf (", ", false, false), "alpha.java, Beta.java, zeta.java");
    pane.AddExtraFileTabs (list);
    EXPECT_EQ (pane.GetNumSourceTabs(), 4);

    for (int i = 0; i < list.getNumChildren(); ++i)
    {
        EXPECT_TRUE (pane.GetTabChooser().isVisible()) << i;
        pane.RemoveExtraFileTab (list.getChild (i));
    }
    EXPECT_EQ (pane.GetNumSourceTabs(), 1);
    EXPECT_FALSE (pane.GetTabChooser().isVisible());
}
