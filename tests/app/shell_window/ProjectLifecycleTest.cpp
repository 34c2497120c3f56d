#include "app/shell_window/ProjectWindowFixture.h"
#include "debugger/views/COutputPane.h"
#include "platform/TranslationTable.h"

#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CabinetMgr.h"
#include "platform/PlatformFolders.h"

using namespace CommandIds;

namespace
{
    bool HasOnlyCrLfBreaks (const juce::String& text)
    {
        for (int i = 0; i < text.length(); ++i)
            if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
                return false;
        return text.contains ("\r\n");
    }
}

// A new project shows its empty module in the designer's cabinet and its
// class in the source pane.
TEST_F (ProjectWindowTest, ANewProjectShowsItsModuleInACabinetAndItsClass)
{
    Controller().NewProject();
    auto* pane = Controller().GetDesignPanel();
    ASSERT_NE (pane, nullptr);
    auto* cabinet = pane->GetDesignerCabinet();
    ASSERT_NE (cabinet, nullptr);
    ASSERT_EQ (cabinet->GetNumModules(), 1);
    EXPECT_EQ (cabinet->GetModule (0), Controller().GetModule());
    EXPECT_EQ (pane->GetRack()->GetCabinetCount(), 1);
    EXPECT_EQ (pane->GetDesignZoom(), 1.0f);

    const auto text = Pane().GetModuleSourceText();
    EXPECT_TRUE (text.contains ("public class " + Module().GetModuleClassName() + " extends OmbrixModule")) << text;
    EXPECT_EQ (Pane().GetNumSourceTabs(), 1);
    int width = 0, height = 0;
    Controller().GetModuleSize (width, height);
    EXPECT_EQ (width, Module().getWidth());
    EXPECT_EQ (height, 360);
    EXPECT_FALSE (Controller().IsProjectModified());
    EXPECT_TRUE (Controller().GetProjectPath().isEmpty());

    // The new module's background is rendered before anything is drawn: its
    // colour picture becomes the module's background skin.
    EXPECT_FALSE (Module().GetBackgroundSkinId().isNull());
    EXPECT_TRUE (Module().GetRenderedBackgroundIds().contains (Module().GetBackgroundSkinId().toString()));

    window->setSize (1400, 800);
    window->setVisible (true);
    TestSupport::PumpUntil ([] { return false; }, 300);
    const auto picture = Controller().createComponentSnapshot (Controller().getLocalBounds(), true);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "designer-new-project.png", picture);

    // The module is drawn inside the design pane.
    const auto moduleArea = Controller().getLocalArea (&Module(), Module().getLocalBounds());
    EXPECT_TRUE (Controller().getLocalBounds().contains (moduleArea.getCentre()));
}

// Save as through the chooser: the typed name gets ".obxm", the source beside
// it is written with CR LF, the file joins the recent files and the project is
// no longer modified. A second save of unchanged text leaves no ".bak".
TEST_F (ProjectWindowTest, SaveAsWritesTheProjectAndItsSourceBesideIt)
{
    Controller().SetProjectModified (true);
    const auto project = SaveAs ("MyModule");
    EXPECT_EQ (project, folder.getChildFile ("MyModule.obxm"));
    ASSERT_TRUE (project.existsAsFile());
    EXPECT_FALSE (Controller().IsProjectModified());
    EXPECT_EQ (Controller().GetRecentFiles()[0], project.getFullPathName());

    const auto java = folder.getChildFile ("MyModule.java");
    ASSERT_TRUE (java.existsAsFile());
    const auto javaText = java.loadFileAsString();
    EXPECT_TRUE (HasOnlyCrLfBreaks (javaText));
    EXPECT_TRUE (javaText.contains ("extends OmbrixModule"));
    EXPECT_EQ (Controller().GetModuleSourceExportPath(), java.getFullPathName());

    EXPECT_TRUE (Controller().SaveProject());
    EXPECT_FALSE (folder.getChildFile ("MyModule.java.bak").exists());

    // The name's own upper-case extension stays; another extension is replaced.
    EXPECT_EQ (SaveAs ("Upper.OBXM"), folder.getChildFile ("Upper.OBXM"));
    EXPECT_EQ (SaveAs ("Other.txt"), folder.getChildFile ("Other.obxm"));

    // A cancelled chooser changes nothing.
    prompts.fileAnswer = juce::File();
    EXPECT_FALSE (Controller().SaveProjectAs());
    EXPECT_EQ (Controller().GetProjectPath(), folder.getChildFile ("Other.obxm").getFullPathName());
}

// A property edit in the panel rewrites exactly that control's lines; the
// breakpoint on one of them stays. Reopening the saved project restores the
// text and the breakpoint.
TEST_F (ProjectWindowTest, AnEditKeepsItsBreakpointAndReopeningRestoresBoth)
{
    auto* knob = AddKnob (20, 30);
    if (knob == nullptr)
        GTEST_SKIP() << "no control kind is built into the designer yet";

    const auto positionText = knob->GetVariableName() + ".SetPosition(";
    const int line = LineWith (positionText);
    ASSERT_GE (line, 0) << Pane().GetModuleSourceText();
    Source().SetBreakpoint (line, true);

    juce::StringArray before;
    for (int i = 0; i < Source().getNumLines(); ++i)
        before.add (Source().getLine (i));
    knob->GetPanelTree().setProperty (ControlKeys::left, 44, nullptr);
    int changed = 0;
    for (int i = 0; i < Source().getNumLines(); ++i)
        changed += Source().getLine (i) != before[i] ? 1 : 0;
    EXPECT_EQ (changed, 1);
    EXPECT_TRUE (Source().getLine (line).contains (knob->GetVariableName() + ".SetPosition( 44, 30 );"));
    EXPECT_TRUE (Source().HasBreakpoint (line));

    const auto project = SaveAs ("WithKnob");
    const auto savedText = Pane().GetModuleSourceText();
    Controller().NewProject();
    EXPECT_EQ (LineWith (positionText), -1);

    Controller().OpenProject (project.getFullPathName(), false);
    EXPECT_TRUE (prompts.errors.isEmpty()) << prompts.errors.joinIntoString ("\n");
    EXPECT_EQ (Pane().GetModuleSourceText().replace ("\r\n", "\n"), savedText.replace ("\r\n", "\n"));
    const int reopened = LineWith (positionText);
    ASSERT_GE (reopened, 0);
    EXPECT_FALSE (Controller().IsProjectModified());
    EXPECT_TRUE (Source().HasBreakpoint (reopened));
}

// An edit of the module in the properties panel rewrites exactly its line,
// and a breakpoint on that line stays; reopening the saved project restores
// the text and the breakpoint.
TEST_F (ProjectWindowTest, AModuleEditKeepsItsBreakpointAndReopeningRestoresBoth)
{
    const int superLine = Pane().FindSourceLineWithId ("super");
    ASSERT_GE (superLine, 0);
    Source().SetBreakpoint (superLine, true);

    juce::StringArray before;
    for (int i = 0; i < Source().getNumLines(); ++i)
        before.add (Source().getLine (i));
    Controller().GetUndoManager (false)->beginNewTransaction();
    Module().GetPanelCopyTree().setProperty (ModuleKeys::name, "Edited Name", nullptr);
    ASSERT_EQ (Source().getNumLines(), before.size());
    int changed = 0;
    for (int i = 0; i < Source().getNumLines(); ++i)
        changed += Source().getLine (i) != before[i] ? 1 : 0;
    EXPECT_EQ (changed, 1);
    EXPECT_TRUE (Source().getLine (superLine).contains ("\"Edited Name\""));
    EXPECT_TRUE (Source().HasBreakpoint (superLine));
    EXPECT_TRUE (TestSupport::PumpUntil ([this] { return Controller().IsProjectModified(); }));

    // The author's own line in a section of the author's, with a breakpoint.
    const int section = Pane().FindSourceLineWithId ("user code and variables");
    ASSERT_GE (section, 0);
    Source().InsertLine ("    int authorsCounter = 0;", section + 1, false, {}, true);
    Source().SetBreakpoint (section + 1, true);

    const auto project = SaveAs ("Edited");
    const auto savedText = Pane().GetModuleSourceText();
    Controller().NewProject();
    EXPECT_FALSE (Pane().GetModuleSourceText().contains ("authorsCounter"));

    Controller().OpenProject (project.getFullPathName(), false);
    EXPECT_TRUE (prompts.errors.isEmpty()) << prompts.errors.joinIntoString ("\n");
    // Each opening renders the background into a skin of a new id, which the
    // module's skin line (written with an empty line after it) names; every
    // other line comes back as saved.
    auto withoutSkinLine = [] (const juce::String& text)
    {
        juce::StringArray all, kept;
        all.addLines (text);
        for (auto& line : all)
            if (! line.trim().startsWith ("SetSkin( ") && line.trim().isNotEmpty())
                kept.add (line);
        return kept;
    };
    EXPECT_EQ (withoutSkinLine (Pane().GetModuleSourceText()), withoutSkinLine (savedText));
    const int reopenedSuper = Pane().FindSourceLineWithId ("super");
    ASSERT_GE (reopenedSuper, 0);
    EXPECT_TRUE (Source().HasBreakpoint (reopenedSuper));
    const int authors = LineWith ("int authorsCounter = 0;");
    ASSERT_GE (authors, 0);
    EXPECT_TRUE (Source().HasBreakpoint (authors));
    EXPECT_FALSE (Controller().IsProjectModified());
    TestSupport::PumpUntil ([] { return false; }, 200);
    EXPECT_FALSE (Controller().IsProjectModified()) << "opening is no change of the author's";

    // Once opened, the module's edits reach the source again.
    EXPECT_FALSE (Module().IsLoadingProject());
    Controller().GetUndoManager (false)->beginNewTransaction();
    Module().GetPanelCopyTree().setProperty (ModuleKeys::name, "Edited Again", nullptr);
    EXPECT_TRUE (Source().getLine (reopenedSuper).contains ("\"Edited Again\""));
}

// The save question: cancel keeps everything, no discards, yes saves first.
TEST_F (ProjectWindowTest, AskToSaveAnswersDecideWhatHappens)
{
    const auto project = SaveAs ("Asked");
    Module().GetModuleTree().setProperty (ModuleKeys::notes, "changed", nullptr);
    Controller().SetProjectModified (true);
    auto* module = Controller().GetModule();

    prompts.yesNoCancelAnswer = 0;
    EXPECT_TRUE (Controller().perform (juce::ApplicationCommandTarget::InvocationInfo (fileNew)));
    EXPECT_EQ (Controller().GetModule(), module);
    EXPECT_EQ (Module().GetModuleTree()[ModuleKeys::notes].toString(), "changed");
    EXPECT_TRUE (Controller().IsProjectModified());
    EXPECT_EQ (Controller().GetProjectPath(), project.getFullPathName());

    prompts.yesNoCancelAnswer = 1;
    const auto written = project.getLastModificationTime();
    juce::Thread::sleep (1100);
    EXPECT_TRUE (Controller().AskToSaveChanges());
    EXPECT_GT (project.getLastModificationTime(), written);
    EXPECT_FALSE (Controller().IsProjectModified());

    Controller().SetProjectModified (true);
    prompts.yesNoCancelAnswer = 2;
    const auto unchanged = project.getLastModificationTime();
    EXPECT_TRUE (Controller().perform (juce::ApplicationCommandTarget::InvocationInfo (fileNew)));
    EXPECT_TRUE (Module().GetModuleTree()[ModuleKeys::notes].toString().isEmpty());
    EXPECT_EQ (project.getLastModificationTime(), unchanged);
    EXPECT_TRUE (Controller().GetProjectPath().isEmpty());
    EXPECT_FALSE (Controller().IsProjectModified());
    EXPECT_EQ (prompts.asked.size(), 4);   // the chooser and three questions

    // "No" before an open discards the changes, and the project opened is
    // unchanged although its loading built the module anew.
    Module().GetModuleTree().setProperty (ModuleKeys::notes, "discarded", nullptr);
    Controller().SetProjectModified (true);
    Controller().OpenProject (project.getFullPathName(), true);
    EXPECT_EQ (Controller().GetProjectPath(), project.getFullPathName());
    EXPECT_EQ (Module().GetModuleTree()[ModuleKeys::notes].toString(), "changed");
    EXPECT_FALSE (Controller().IsProjectModified());

    // A new project after undoable edits starts unchanged: the history it
    // clears marks nothing.
    AddKnob (10, 20);
    ASSERT_TRUE (Controller().GetUndoManager (false)->canUndo());
    ASSERT_TRUE (TestSupport::PumpUntil ([this] { return Controller().IsProjectModified(); }, 5000));
    EXPECT_TRUE (Controller().perform (juce::ApplicationCommandTarget::InvocationInfo (fileNew)));
    auto* undo = Controller().GetUndoManager (false);
    undo->dispatchPendingMessages();   // the clearing's own notice, delivered now
    EXPECT_FALSE (Controller().IsProjectModified());
    EXPECT_FALSE (undo->canUndo());
}

// Recent files keep one entry per project, newest first; a recent-file
// command opens its project.
TEST_F (ProjectWindowTest, RecentFilesHoldEachProjectOnceNewestFirst)
{
    const auto first = SaveAs ("First");
    const auto second = SaveAs ("Second");
    Controller().GetRecentFiles().add (first.getFullPathName());
    Controller().OpenProject (first.getFullPathName(), false);
    auto& recent = Controller().GetRecentFiles();
    EXPECT_EQ (recent[0], first.getFullPathName());
    EXPECT_EQ (recent[1], second.getFullPathName());
    EXPECT_EQ (recent.size(), 2);

    EXPECT_TRUE (Controller().PerformMenuItem (recentFilesFirst + 1));
    EXPECT_EQ (Controller().GetProjectPath(), second.getFullPathName());
    EXPECT_EQ (Controller().GetRecentFiles()[0], second.getFullPathName());
}

// A dropped project opens; only the first file counts, an upper-case
// extension is accepted, other files are ignored.
// A new project starts with an empty output log; an opened one keeps only
// what its own opening said.
TEST_F (ProjectWindowTest, ANewOrOpenedProjectClearsTheLastProjectsOutput)
{
    auto& output = *Controller().GetOutputPane();
    const auto project = SaveAs ("Quiet");
    Controller().AddOutputText ("the last build's warning");
    ASSERT_GT (output.GetNumOutputRows(), 0);
    Controller().NewProject();
    EXPECT_EQ (output.GetNumOutputRows(), 0);

    Controller().AddOutputText ("the last build's warning");
    Controller().OpenProject (project.getFullPathName(), false);
    for (int i = 0; i < output.GetNumOutputRows(); ++i)
        EXPECT_NE (output.GetOutputItemText (i), "the last build's warning");
}

TEST_F (ProjectWindowTest, DroppedProjectFilesOpen)
{
    const auto saved = SaveAs ("Dropped");
    const auto upper = folder.getChildFile ("DROPPED.OBXM");
    ASSERT_TRUE (saved.copyFileTo (upper));
    Controller().NewProject();

    const auto text = folder.getChildFile ("notes.txt");
    text.replaceWithText ("x");
    EXPECT_FALSE (Controller().IsInterestedInFileDrag ({ text.getFullPathName() }));
    Controller().FilesDropped ({ text.getFullPathName(), upper.getFullPathName() }, 0, 0);
    EXPECT_TRUE (Controller().GetProjectPath().isEmpty());

    // Not while a test client runs, as the open commands.
    Controller().SetTestModePhaseForTest (1);
    Controller().FilesDropped ({ upper.getFullPathName() }, 0, 0);
    Controller().OpenProjectFromCommandLine ("\"" + upper.getFullPathName() + "\"");
    EXPECT_TRUE (Controller().GetProjectPath().isEmpty());
    Controller().SetTestModePhaseForTest (2);

    EXPECT_TRUE (Controller().IsInterestedInFileDrag ({ upper.getFullPathName() }));
    Controller().FilesDropped ({ upper.getFullPathName(), saved.getFullPathName() }, 0, 0);
    EXPECT_EQ (Controller().GetProjectPath(), upper.getFullPathName());
}

// Files that hold no project are refused with a message: the open project,
// its path, its changes and the recent files stay as they were.
TEST_F (ProjectWindowTest, UnreadableFilesAreRefusedAndTheProjectStays)
{
    const auto project = SaveAs ("Kept");
    Controller().SetProjectModified (true);
    auto* module = Controller().GetModule();
    const auto recent = Controller().GetRecentFiles();

    struct TBadFile { const char* name; juce::MemoryBlock bytes; };
    juce::MemoryBlock truncated;
    project.loadFileAsData (truncated);
    truncated.setSize (truncated.getSize() / 2);
    const TBadFile files[] = {
        { "empty.obxm", {} },
        { "garbage.obxm", juce::MemoryBlock ("not a project at all", 20) },
        { "truncated.obxm", truncated },
    };

    for (const auto& bad : files)
    {
        SCOPED_TRACE (bad.name);
        prompts.errors.clear();
        const auto file = folder.getChildFile (bad.name);
        file.deleteFile();
        ASSERT_TRUE (file.create().wasOk());
        if (bad.bytes.getSize() > 0)
            file.replaceWithData (bad.bytes.getData(), bad.bytes.getSize());
        ASSERT_TRUE (file.existsAsFile());
        Controller().OpenProject (file.getFullPathName(), false);
        EXPECT_EQ (prompts.errors.size(), 1);
        EXPECT_EQ (Controller().GetModule(), module);
        EXPECT_EQ (Controller().GetProjectPath(), project.getFullPathName());
        EXPECT_TRUE (Controller().IsProjectModified());
        EXPECT_EQ (Controller().GetRecentFiles(), recent);
    }
}

// A save that cannot be written keeps the project's path and its changes,
// tells the author, and leaves the old file whole.
TEST_F (ProjectWindowTest, AFailedSaveKeepsPathAndChanges)
{
    const auto project = SaveAs ("Kept");
    juce::MemoryBlock old;
    ASSERT_TRUE (project.loadFileAsData (old));
    Controller().SetProjectModified (true);

    // A folder that is a file cannot take the new file, whoever runs this.
    const auto notAFolder = folder.getChildFile ("plain file");
    notAFolder.replaceWithText ("x");
    prompts.errors.clear();
    EXPECT_FALSE (Controller().SaveProjectToFile (notAFolder.getChildFile ("Moved.obxm").getFullPathName()));
    EXPECT_EQ (prompts.errors.size(), 1);
    EXPECT_EQ (Controller().GetProjectPath(), project.getFullPathName());
    EXPECT_TRUE (Controller().IsProjectModified());
    EXPECT_EQ (Controller().GetRecentFiles()[0], project.getFullPathName());

    // Through save as: the chooser's file is not taken either.
    prompts.fileAnswer = notAFolder.getChildFile ("Moved");
    EXPECT_FALSE (Controller().SaveProjectAs());
    EXPECT_EQ (prompts.errors.size(), 2);
    EXPECT_EQ (Controller().GetProjectPath(), project.getFullPathName());
    EXPECT_EQ (Controller().GetRecentFiles()[0], project.getFullPathName());

    juce::MemoryBlock now;
    ASSERT_TRUE (project.loadFileAsData (now));
    EXPECT_EQ (now, old);
}

// The export command writes the class with CR LF under the chosen name with
// ".java", asking before it replaces a file the chooser did not ask about.
TEST_F (ProjectWindowTest, ExportWritesTheSourceAndAsksBeforeReplacing)
{
    prompts.fileAnswer = folder.getChildFile ("Exported");
    EXPECT_TRUE (Controller().perform (juce::ApplicationCommandTarget::InvocationInfo (buildExportSource)));
    const auto exported = folder.getChildFile ("Exported.java");
    ASSERT_TRUE (exported.existsAsFile());
    EXPECT_TRUE (HasOnlyCrLfBreaks (exported.loadFileAsString()));
    EXPECT_TRUE (exported.loadFileAsString().contains ("extends OmbrixModule"));
    EXPECT_FALSE (prompts.asked.contains (Translate ("file exists title")));

    exported.replaceWithText ("kept");
    prompts.yesNoAnswer = false;
    Controller().ExportModuleSource();
    EXPECT_TRUE (prompts.asked.contains (Translate ("file exists title")));
    EXPECT_EQ (exported.loadFileAsString(), "kept");

    // Unchanged text is not written again.
    prompts.yesNoAnswer = true;
    Controller().ExportModuleSource();
    const auto time = exported.getLastModificationTime();
    juce::Thread::sleep (1100);
    Controller().WriteModuleSourceToFile (exported, true);
    EXPECT_EQ (exported.getLastModificationTime(), time);
}

// The author's own text keeps its bytes through saving and reopening the
// project: lines ended by CR LF as the editor types them, a lone CR, and a
// line that begins with a marker's text. Exported and imported again, every
// character of it comes back (the file's CR LF as the designer's line feed)
// and a second export writes the same file.
TEST_F (ProjectWindowTest, TheAuthorsTextSurvivesSaveReopenExportAndImport)
{
    struct TTyped
    {
        const char* tag;
        const char* text;
    };
    const TTyped typed[] = {
        { "Initialize.pre-user", "\tcount = 1;\r\n\t//[/user-Initialize] not the end yet\r\n\tcount += 2;\r\n" },
        { "ProcessSample.pre-user", "\ta = 1;\rb = 2;\n" },
        { "user code and variables", "\tprivate int count;\r\n\t//[user-Notify]\r\n\tprivate int a;\rprivate int b;\r\n" },
    };
    for (auto& t : typed)
    {
        const int head = Pane().FindSourceLineWithId (t.tag);
        ASSERT_GE (head, 0) << t.tag;
        Source().insertText (COmbrixCodeDocument::Position (Source(), head + 1, 0), t.text);
    }
    const auto text = Pane().GetModuleSourceText();

    const auto project = SaveAs ("AuthorText");
    Controller().NewProject();
    Controller().OpenProject (project.getFullPathName(), false);
    EXPECT_TRUE (prompts.errors.isEmpty()) << prompts.errors.joinIntoString ("\n");
    EXPECT_EQ (Pane().GetModuleSourceText(), text);
    EXPECT_FALSE (Controller().IsProjectModified());

    const auto exported = folder.getChildFile ("Exported.java");
    Controller().WriteModuleSourceToFile (exported, false);
    const auto firstExport = exported.loadFileAsString();
    for (auto& t : typed)
        EXPECT_TRUE (firstExport.contains (juce::String (t.text).replace ("\r\n", "\n").replace ("\n", "\r\n"))) << t.tag;

    ASSERT_TRUE (Module().ImportSourceFile (exported)) << Module().GetLastImportError();
    EXPECT_EQ (Pane().GetModuleSourceText(), text.replace ("\r\n", "\n"));
    exported.deleteFile();
    Controller().WriteModuleSourceToFile (exported, false);
    EXPECT_EQ (exported.loadFileAsString(), firstExport);
}

// Save As offers the project's file, or for a project not saved yet its class
// name with the project extension; the export offers the module's Java file
// name. The output pane tells what the export did: wrote a new file, replaced
// one, or wrote nothing.
TEST_F (ProjectWindowTest, SaveAsAndExportOfferNamesAndTheExportIsTold)
{
    const auto className = Module().GetModuleClassName();
    ASSERT_TRUE (className.isNotEmpty());

    prompts.fileAnswer = juce::File();
    EXPECT_FALSE (Controller().SaveProjectAs());
    ASSERT_EQ (prompts.offered.size(), 1);
    EXPECT_EQ (prompts.asked[0], Translate ("Save As"));
    EXPECT_EQ (prompts.offered[0], juce::File (Controller().GetLastProjectsFolder()).getChildFile (className + ".obxm"));

    const auto project = SaveAs ("Named");
    prompts.fileAnswer = juce::File();
    EXPECT_FALSE (Controller().SaveProjectAs());
    EXPECT_EQ (prompts.offered.getLast(), project);

    auto& output = *Controller().GetOutputPane();
    auto lastRow = [&output] { return output.GetOutputItemText (output.GetNumOutputRows() - 1); };
    const auto exported = folder.getChildFile ("Out.java");
    const auto documents = PlatformFolders::GetDocumentsFolder();

    struct TCase { juce::File answer; const char* key; };
    const auto notAFolder = folder.getChildFile ("plain file");
    notAFolder.replaceWithText ("x");
    for (const auto& c : { TCase { folder.getChildFile ("Out"), "export source done" },
                           TCase { exported, "export source replaced" },
                           TCase { notAFolder.getChildFile ("Lost.java"), "export source failed" } })
    {
        prompts.fileAnswer = c.answer;
        const int rows = output.GetNumOutputRows();
        Controller().ExportModuleSource();
        EXPECT_EQ (prompts.asked[prompts.asked.size() - 1], Translate ("Save As"));
        if (documents != juce::File())
            EXPECT_EQ (prompts.offered.getLast(), documents.getChildFile (className + ".java"));
        EXPECT_EQ (output.GetNumOutputRows(), rows + 1) << c.key;
        EXPECT_EQ (lastRow(), Translate (c.key).replace ("%FILE%", c.answer.withFileExtension ("java").getFullPathName()));
    }
    EXPECT_TRUE (exported.loadFileAsString().contains ("class " + className));
    EXPECT_FALSE (notAFolder.getChildFile ("Lost.java").exists());
}

// The screenshot commands write the module's picture as PNG, twice as large
// in high resolution.
TEST_F (ProjectWindowTest, ScreenshotCommandsWriteThePanelAsPng)
{
    struct TCase { int command; float scale; };
    for (const auto& c : { TCase { editScreenshot, 1.0f }, TCase { editScreenshotHiRes, 2.0f } })
    {
        prompts.fileAnswer = folder.getChildFile ("shot" + juce::String (c.command));
        EXPECT_TRUE (Controller().PerformMenuItem (c.command));
        const auto png = prompts.fileAnswer.withFileExtension ("png");
        ASSERT_TRUE (png.existsAsFile());
        const auto image = juce::ImageFileFormat::loadFrom (png);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), juce::roundToInt ((float) Module().getWidth() * c.scale));
        EXPECT_EQ (image.getHeight(), juce::roundToInt ((float) Module().getHeight() * c.scale));
    }
}

// The exported source's path follows the project file: its extension becomes
// ".java", a name without one gets ".java" added, a dot in a folder name is
// no extension; without a saved project there is none.
TEST_F (ProjectWindowTest, TheExportPathFollowsTheProjectFile)
{
    EXPECT_TRUE (Controller().GetModuleSourceExportPath().isEmpty());

    struct TCase { juce::String project; juce::String expected; };
    const auto dotted = folder.getChildFile ("v1.2");
    dotted.createDirectory();
    const TCase cases[] = {
        { folder.getChildFile ("Plain.obxm").getFullPathName(), folder.getChildFile ("Plain.java").getFullPathName() },
        { folder.getChildFile ("NoDot").getFullPathName(), folder.getChildFile ("NoDot.java").getFullPathName() },
        { dotted.getChildFile ("Inside").getFullPathName(), dotted.getChildFile ("Inside.java").getFullPathName() },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (Controller().SaveProjectToFile (c.project));
        EXPECT_EQ (Controller().GetModuleSourceExportPath(), c.expected);
    }

    juce::File (cases[0].project).deleteFile();
    ASSERT_TRUE (Controller().SaveProjectToFile (cases[0].project));
    juce::File (cases[0].project).deleteFile();
    EXPECT_TRUE (Controller().GetModuleSourceExportPath().isEmpty());

    // The save command on a project whose file is gone asks for a new one.
    prompts.fileAnswer = folder.getChildFile ("Again");
    Controller().SetProjectModified (true);
    EXPECT_TRUE (Controller().SaveProject());
    EXPECT_EQ (Controller().GetProjectPath(), folder.getChildFile ("Again.obxm").getFullPathName());
}

// The browse-info cache is named for the Java version it was written for and
// carries that version.
TEST_F (ProjectWindowTest, TheBrowseInfoFileCarriesItsJavaVersion)
{
    Controller().javaVersion = {};
    EXPECT_EQ (Controller().GetJavaBrowseInfoFile().getFileName(), "javaBrowseInfo.obxd");

    Controller().javaVersion = "17.0.9";
    const auto file = Controller().GetJavaBrowseInfoFile();
    EXPECT_EQ (file.getFileName(), "javaBrowseInfo-17.0.9.obxd");
    Controller().SaveJavaBrowseInfoFile();
    ASSERT_TRUE (file.existsAsFile());
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto tree = juce::ValueTree::readFromData (bytes.getData(), bytes.getSize());
    EXPECT_TRUE (tree.hasType ("java browse info"));
    EXPECT_EQ (tree["java version"].toString(), "17.0.9");
    file.deleteFile();
}

namespace
{
    struct TLoadedMessages : public juce::ActionListener
    {
        juce::StringArray received;
        void actionListenerCallback (const juce::String& message) override { received.add (message); }
    };
}

TEST_F (ProjectWindowTest, TheLibraryBrowseInfoLoadsInTheBackgroundForItsJavaVersion)
{
    // The window asks the JDK for its versions when it shows; the answer sets
    // the Java version this test sets, so it must have come first.
    Controller().SetJdkFolder (TRELLANE_TEST_JDK_HOME);
    ASSERT_TRUE (WaitUntilShowing());
    ASSERT_TRUE (TestSupport::PumpUntil ([&] {
        return Controller().javaVersion.isNotEmpty() && Controller().javacVersion.isNotEmpty() && ! Pane().IsBrowseInfoLoading();
    }, 60000));
    auto* debugger = Controller().GetDebugComm();
    ASSERT_NE (debugger, nullptr);
    const juce::String signature ("Ljava/lang/TrellisProbe;");
    debugger->AddLibraryClassInfo (signature, juce::ValueTree ("api"));
    Controller().javaVersion = "17.0.9";
    Controller().SaveJavaBrowseInfoFile();
    const auto file = Controller().GetJavaBrowseInfoFile();
    ASSERT_TRUE (file.existsAsFile());
    {
        const juce::ScopedLock sl (debugger->commLock);
        debugger->libraryClassInfos.clear();
    }

    TLoadedMessages messages;
    Pane().addActionListener (&messages);

    // Another Java version's file is not this one's: nothing loads.
    Controller().javaVersion = "21.0.2";
    ASSERT_FALSE (Controller().GetJavaBrowseInfoFile().exists());
    Pane().StartBrowseInfoLoading();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return ! Pane().IsBrowseInfoLoading(); }, 10000));
    TestSupport::PumpUntil ([] { return false; }, 50);
    EXPECT_TRUE (messages.received.isEmpty());
    EXPECT_EQ (debugger->FindClassInfo (signature), nullptr);

    Controller().javaVersion = "17.0.9";
    Pane().StartBrowseInfoLoading();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return messages.received.contains ("browse info loaded"); }, 10000));
    EXPECT_NE (debugger->FindClassInfo (signature), nullptr);
    EXPECT_FALSE (Pane().IsBrowseInfoLoading());

    Pane().removeActionListener (&messages);
    file.deleteFile();
}
