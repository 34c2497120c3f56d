/*
 * Checks how Java source edited outside the designer comes back into a module, and how the module
 * writes its source beside a project. Most tests generate code in the fixture's editor, export it
 * with its section markers, change that text in a file and import it, then read the sections back
 * by tag. The stored write date links the automatic imports: a file counts as changed when its
 * time is later than that date. Scripted answers stand in for the question asked when both sides
 * have changed. The last tests cover the backup file and the bypass code kept while its method is
 * absent.
 */
#include "ModuleTestFixture.h"
#include "designer/controls/CDesignerPrompts.h"

using namespace ModuleTests;

namespace
{
// Empties the folder on each call, so a test gets it once and keeps the result; a second call with
// the same name would delete the files already written there.
juce::File Folder (const juce::String& name)
{
    auto folder = TestSupport::GetTestRoot().getChildFile ("import").getChildFile (name);
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}

// The exported form of a module whose sections hold the given lines.
juce::String ExportedText (ModuleFixture& f)
{
    // The regenerated text goes into this scratch editor, so the exported form with its marker
    // lines can be taken without reading it from the fixture's own editor.
    CCodeEditor scratch (&f.services);
    f.module.RegenerateSourceKeepingUserCode (nullptr, &scratch, true);
    return scratch.GetDocument().getAllContent();
}

// Puts the text directly below the section's head line, so it becomes entry 0 of SectionLines. The
// section must exist: FindTag gives a negative number for an absent one, and the insert position
// would then be wrong.
void TypeIntoSection (ModuleFixture& f, const juce::String& tag, const juce::String& text)
{
    auto& document = f.editor.GetDocument();
    const int head = FindTag (f.editor, tag);
    document.insertText (COmbrixCodeDocument::Position (document, head + 1, 0), text + "\r\n");
}

// Gives a preset answer to yes/no questions and records each message, so a test can check both
// that a question was asked and how often. It must outlive the ScopedDesignerPrompts that is given
// it, which the tests ensure by declaring it first.
class TAnswers : public CDesignerPrompts
{
public:
    bool answer = false;
    juce::StringArray questions;

    bool AskYesNo (const juce::String& title, const juce::String& message) override
    {
        questions.add (message);
        return answer;
    }
    // The remaining prompts return at once with nothing chosen, so no window can hold up a test; 0
    // is what a JUCE menu gives when it is dismissed.
    void ShowWarning (const juce::String&, const juce::String&) override {}
    int ShowMenu (const juce::PopupMenu&, juce::Component*) override { return 0; }
    void ChooseColour (const juce::String&, juce::Colour, bool, std::function<void (juce::Colour)>,
                       std::function<void (juce::Colour)>) override {}
    juce::File ChooseFileToOpen (const juce::String&, const juce::File&, const juce::String&) override { return {}; }
};
}

TEST (SourceImport, MarkerProblemsNameTheFileAndTheMarkerAndLeaveTheSourceAlone)
{
    ModuleFixture f;
    f.Generate();
    const auto good = ExportedText (f);
    const auto folder = Folder ("errors");

    struct TCase
    {
        const char* what;
        juce::String text;
        // The part of the message after the quoted path. A whole message reads: Can't import
        // source from file "<path>", missing marker tag "//[user-Notify]".
        const char* expectedTail;
    };
    // Each case but the first damages one marker of a good export. The upper case one shows that
    // markers are case-sensitive. In the last case the real end marker is renamed before a new one
    // is put above the imports; in the other order the rename would hit both. Start and end are
    // then both present but in the wrong order, which gives the "invalid marker tag set" message
    // naming the start marker.
    const TCase cases[] = {
        { "no file text", juce::String(), ", missing marker tag \"//[user-imports]\"" },
        { "start marker missing", good.replace ("//[user-Notify]", "//[user-Notified]"),
          ", missing marker tag \"//[user-Notify]\"" },
        { "start marker in upper case", good.replace ("//[user-Notify]", "//[USER-NOTIFY]"),
          ", missing marker tag \"//[user-Notify]\"" },
        { "end marker missing", good.replace ("//[/user-OnUndoRedo]", "// end"),
          ", missing marker tag \"//[/user-OnUndoRedo]\"" },
        { "end marker above the start", good.replace ("//[/user-Initialize]", "//[moved]")
                                            .replace ("//[user-imports]", "//[/user-Initialize]\n//[user-imports]"),
          ", invalid marker tag set \"//[user-Initialize]\"" },
    };

    f.module.GetModuleTree().setProperty (ModuleKeys::sourceFileWriteDate, "1", nullptr);
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto file = folder.getChildFile ("Bad.java");
        file.replaceWithText (c.text);
        const auto before = f.Text();
        // Drops the previous case's message, so the comparison below proves that this import wrote
        // exactly one line.
        f.services.outputLines.clear();

        EXPECT_FALSE (f.module.ImportSourceFile (file));
        const auto expected = "Can't import source from file \"" + file.getFullPathName() + "\"" + c.expectedTail;
        EXPECT_EQ (f.module.GetLastImportError(), expected);
        EXPECT_EQ (f.services.outputLines, juce::StringArray (expected));
        // Even where the damaged marker comes after good sections, none of those sections may have
        // been taken over.
        EXPECT_EQ (f.Text(), before);
    }

    // A missing file reads as empty text.
    EXPECT_FALSE (f.module.ImportSourceFile (folder.getChildFile ("Missing.java")));
    // The same message as for empty text: the imports marker is the one reported when nothing can
    // be found.
    EXPECT_TRUE (f.module.GetLastImportError().endsWith (", missing marker tag \"//[user-imports]\""));
}

TEST (SourceImport, MarkersAreFoundAfterIndentationAndSectionsKeepTheirBlankLines)
{
    ModuleFixture f;
    auto& tree = f.module.GetModuleTree();
    // Without this the export would have no bypass section, and there would be no markers to
    // remove below.
    tree.setProperty (ModuleKeys::bypassable, true, nullptr);
    f.Generate();
    auto text = ExportedText (f);

    // Notify's start marker behind blanks and with a comment after it; the
    // bypass markers removed altogether; Initialize holding blank lines only;
    // ProcessSample empty.
    text = text.replace ("//[user-Notify]", "   \t//[user-Notify] the author's remark");
    // Taken before the markers are replaced; the assertion after it proves that the export had a
    // bypass section, since replacing absent text would silently change nothing.
    const int bypassStart = text.indexOf ("//[user-ProcessBypassedSample]");
    text = text.replace ("//[user-ProcessBypassedSample]", "// bypass start gone")
               .replace ("//[/user-ProcessBypassedSample]", "// bypass end gone");
    ASSERT_GE (bypassStart, 0);
    auto lines = juce::StringArray::fromLines (text);
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i].trim().startsWith ("//[user-Initialize]"))
        {
            // The index stays where it is while the lines after the marker are removed one by one,
            // until the end marker moves up to it. Both inserts use that same index, so the second
            // lands above the first and the section reads "  " and then "".
            int end = i + 1;
            while (! lines[end].trim().startsWith ("//[/user-Initialize]"))
                lines.remove (end);
            lines.insert (end, "");
            lines.insert (end, "  ");
        }
        else if (lines[i].trim().startsWith ("//[user-ProcessSample]"))
            while (! lines[i + 1].trim().startsWith ("//[/user-ProcessSample]"))
                lines.remove (i + 1);

    // Code kept aside before the import. The file has no bypass markers, so the import has nothing
    // to replace it with and it has to appear in the section afterwards.
    f.module.bypassedSampleCode.beginKey = "ProcessBypassedSample.pre-user";
    f.module.bypassedSampleCode.lines = { "passThrough();" };

    const auto file = Folder ("markers").getChildFile ("Module.java");
    file.replaceWithText (lines.joinIntoString ("\r\n"));
    ASSERT_TRUE (f.module.ImportSourceFile (file)) << f.module.GetLastImportError();

    EXPECT_EQ (SectionLines (f.editor, "Initialize.pre-user"), juce::StringArray ({ "  ", "" }));
    EXPECT_EQ (SectionLines (f.editor, "ProcessBypassedSample.pre-user"), juce::StringArray ({ "passThrough();" }));
    // Empty in the file: the defaults come back.
    EXPECT_EQ (SectionLines (f.editor, "ProcessSample.pre-user"), juce::StringArray ({ "", "", "" }));
    // Notify's code arrives whole although its marker is indented and followed by a remark, so the
    // marker is recognised by how the trimmed line begins.
    EXPECT_TRUE (SectionLines (f.editor, "Notify.pre-user").contains ("\tswitch( notification )"));
}

TEST (SourceImport, ImportIsOneUndoStepAndKeepsTheDesignersHistory)
{
    ModuleFixture f;
    // Text edits and module property changes now share one undo history, which is what lets the
    // steps below be undone and redone in sequence.
    f.editor.GetDocument().SetExternalUndoManager (&f.services.designerUndo);
    f.Generate();

    // An earlier designer step that must survive the import.
    f.module.SetModulePropertyUndoable (ModuleKeys::notes, "module.notes", "before the import");
    ASSERT_EQ (f.module.GetModuleTree()[ModuleKeys::notes].toString(), "before the import");

    TypeIntoSection (f, "Initialize.pre-user", "fromFile();");
    const auto file = Folder ("undo").getChildFile ("Module.java");
    file.replaceWithText (ExportedText (f));
    // Generates the starting text again, so that fromFile(); comes back through the file; the
    // later comparison of the two texts confirms the difference.
    f.Generate();
    // A breakpoint belongs to a line and not to the text, so it shows whether undo restores the
    // state of the lines as well.
    f.editor.GetDocument().SetBreakpoint (FindTag (f.editor, "ProcessSample.pre-user") + 1, true);
    const auto beforeImport = f.Text();

    ASSERT_TRUE (f.module.ImportSourceFile (file));
    const auto imported = f.Text();
    EXPECT_NE (imported, beforeImport);
    EXPECT_EQ (SectionLines (f.editor, "Initialize.pre-user")[0], "fromFile();");

    // One undo must take back the whole import: the text, the breakpoint, the read-only lines and
    // the section tags. Comparing the text alone would miss the last three.
    ASSERT_TRUE (f.services.designerUndo.undo());
    EXPECT_EQ (f.Text(), beforeImport);
    EXPECT_TRUE (f.editor.GetDocument().HasBreakpoint (FindTag (f.editor, "ProcessSample.pre-user") + 1));
    EXPECT_TRUE (f.editor.GetDocument().IsLineReadOnly (FindTag (f.editor, "ctor")));
    EXPECT_EQ (TagOf (f.editor, FindTag (f.editor, "Initialize.pre-user")), "Initialize.pre-user");

    // The second undo reaches the notes change, so the import neither cleared the history nor
    // merged with the step before it.
    ASSERT_TRUE (f.services.designerUndo.undo());
    EXPECT_EQ (f.module.GetModuleTree()[ModuleKeys::notes].toString(), "");

    // The first redo brings back the notes, the second the import.
    ASSERT_TRUE (f.services.designerUndo.redo());
    ASSERT_TRUE (f.services.designerUndo.redo());
    EXPECT_EQ (f.Text(), imported);
    EXPECT_EQ (f.module.GetModuleTree()[ModuleKeys::notes].toString(), "before the import");
}

TEST (SourceImport, ChangedFileIsImportedOnceAndTheAuthorIsAskedWhenTheDesignerChangedToo)
{
    TAnswers answers;
    ScopedDesignerPrompts installed (answers);
    ModuleFixture f;
    const auto folder = Folder ("auto");
    const auto file = folder.getChildFile ("Project.java");
    // The automatic import looks at this path, so it has to be the file that the test writes and
    // edits.
    f.services.exportPath = file.getFullPathName();
    f.services.autoImport = true;
    f.Generate();

    // The save: the file is written and its own time stored.
    f.services.WriteModuleSourceToFile (file, false);
    auto& tree = f.module.GetModuleTree();
    // Stores the time in milliseconds as text, read from the file itself so that the two match
    // exactly and the file counts as unchanged.
    auto storeFileTime = [&] { tree.setProperty (ModuleKeys::sourceFileWriteDate, juce::String (file.getLastModificationTime().toMilliseconds()), nullptr); };
    storeFileTime();

    // Sets the file's time ahead of the clock, because an edit made right after the save could
    // otherwise carry nearly the same time. Each call uses a larger offset (5, 10, 15 seconds), so
    // each edit is later than the time stored for the one before.
    auto editFileOutside = [&] (const juce::String& from, const juce::String& to, int secondsLater)
    {
        file.replaceWithText (file.loadFileAsString().replace (from, to));
        file.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (secondsLater));
    };

    // Unchanged file: nothing happens.
    const auto saved = f.Text();
    f.module.ImportSourceIfChanged();
    EXPECT_EQ (f.Text(), saved);

    // Changed outside only: imported without a question, once (here on the
    // module's timer message).
    editFileOutside ("//[user-Initialize]   Add your own initialization code here",
                     "//[user-Initialize]   Add your own initialization code here\r\n\tfromOutside();", 5);
    f.module.actionListenerCallback ("module.externalSourceTimer");
    EXPECT_TRUE (answers.questions.isEmpty());
    // The new line is entry 0, so the words after the start marker belong to the marker's line and
    // not to the section.
    EXPECT_EQ (SectionLines (f.editor, "Initialize.pre-user")[0], "\tfromOutside();");
    // The import has stored the file's new time, which is why the same change is not imported
    // twice.
    EXPECT_EQ (tree[ModuleKeys::sourceFileWriteDate].toString(), juce::String (file.getLastModificationTime().toMilliseconds()));

    // Changed on both sides: the author is asked; no keeps the designer's code
    // and the same file is not offered again.
    TypeIntoSection (f, "ProcessSample.pre-user", "designerEdit();");
    editFileOutside ("fromOutside();", "fromOutsideAgain();", 10);
    answers.answer = false;
    f.module.ImportSourceIfChanged();
    ASSERT_EQ (answers.questions.size(), 1);
    EXPECT_TRUE (answers.questions[0].contains (file.getFullPathName()));
    EXPECT_EQ (SectionLines (f.editor, "ProcessSample.pre-user")[0], "designerEdit();");
    f.module.ImportSourceIfChanged();
    EXPECT_EQ (answers.questions.size(), 1);

    // Yes imports.
    editFileOutside ("fromOutsideAgain();", "fromOutsideThird();", 15);
    answers.answer = true;
    f.module.ImportSourceIfChanged();
    // The designer's edit is still in the editor after the earlier no, so a further outside change
    // brings a second question.
    EXPECT_EQ (answers.questions.size(), 2);
    EXPECT_EQ (SectionLines (f.editor, "Initialize.pre-user")[0], "\tfromOutsideThird();");
}

TEST (SourceImport, DesignerEditsAfterOpeningAProjectAreNotOverwrittenUnasked)
{
    TAnswers answers;
    ScopedDesignerPrompts installed (answers);
    const auto file = Folder ("opened").getChildFile ("Project.java");

    // The project as saved: its exported source beside it.
    {
        // A fixture of its own plays the earlier session. It is gone before the project is opened,
        // so only the file connects the two.
        ModuleFixture saved;
        saved.Generate();
        TypeIntoSection (saved, "Initialize.pre-user", "saved();");
        saved.services.WriteModuleSourceToFile (file, false);
    }

    // Opened: the code comes back and is regenerated, no export happens.
    ModuleFixture f;
    f.services.exportPath = file.getFullPathName();
    f.services.autoImport = true;
    // Clears the editor and rebuilds the same code step by step, as opening a project would. No
    // export runs in this fixture, so the module has to notice a later designer edit without one.
    f.editor.ReplaceAllText ({}, false);
    f.Generate();
    TypeIntoSection (f, "Initialize.pre-user", "saved();");
    f.module.RegenerateSourceKeepingUserCode (nullptr, nullptr, false);
    // The stored date equals the file's time, so the file counts as unchanged until it is edited
    // below.
    f.module.GetModuleTree().setProperty (ModuleKeys::sourceFileWriteDate,
                                          juce::String (file.getLastModificationTime().toMilliseconds()), nullptr);

    // Changes a different section from the outside edit; the question must come even though the
    // two edits do not overlap.
    TypeIntoSection (f, "ProcessSample.pre-user", "editedInTheDesigner();");
    file.replaceWithText (file.loadFileAsString().replace ("saved();", "editedOutside();"));
    file.setLastModificationTime (juce::Time::getCurrentTime() + juce::RelativeTime::seconds (5));

    answers.answer = false;
    f.module.ImportSourceIfChanged();
    EXPECT_EQ (answers.questions.size(), 1);
    EXPECT_EQ (SectionLines (f.editor, "ProcessSample.pre-user")[0], "editedInTheDesigner();");
}

TEST (SourceImport, WriteDateIsReadAsMillisecondsOrAsIsoText)
{
    struct TCase
    {
        const char* stored;
        juce::int64 expected;
    };
    // JUCE counts months from 0, so 4 is May, and the last argument selects UTC; this is the same
    // moment as 2024-05-01T10:00:00.000Z.
    const auto iso = juce::Time (2024, 4, 1, 10, 0, 0, 0, false);
    // An empty date reads as 0, and blanks around the digits are ignored, so "  42 " gives 42.
    for (auto c : { TCase { "", 0 }, TCase { "1700000000123", 1700000000123 }, TCase { "  42 ", 42 } })
        EXPECT_EQ (ModuleKeys::ReadSourceFileWriteDate (c.stored), c.expected) << c.stored;
    EXPECT_EQ (ModuleKeys::ReadSourceFileWriteDate ("2024-05-01T10:00:00.000Z"), iso.toMilliseconds());

    // A project whose date was written as ISO text is not re-imported on
    // every activation: a file older than that date stays where it is.
    ModuleFixture f;
    const auto file = Folder ("iso").getChildFile ("Project.java");
    f.services.exportPath = file.getFullPathName();
    f.services.autoImport = true;
    f.Generate();
    f.services.WriteModuleSourceToFile (file, false);
    file.setLastModificationTime (iso - juce::RelativeTime::days (1));
    // With a marker broken, any attempt to import fails and writes a line, so empty output proves
    // that no import was tried.
    file.replaceWithText (file.loadFileAsString().replace ("//[user-code-and-variables]", "//[broken]"));
    // Rewriting the file gave it the current time, so the older time has to be set again;
    // otherwise the file would look newer than the stored date.
    file.setLastModificationTime (iso - juce::RelativeTime::days (1));
    f.module.GetModuleTree().setProperty (ModuleKeys::sourceFileWriteDate, "2024-05-01T10:00:00.000Z", nullptr);

    f.module.ImportSourceIfChanged();
    EXPECT_TRUE (f.services.outputLines.isEmpty());

    // A newer file is imported (here it fails), and its time is stored so it
    // is not tried again until it changes.
    file.setLastModificationTime (iso + juce::RelativeTime::days (1));
    f.module.ImportSourceIfChanged();
    EXPECT_EQ (f.services.outputLines.size(), 1);
    // The failed attempt has stored the file's time too, so the count stays at 1 and the author
    // does not see the same message on each activation.
    f.module.ImportSourceIfChanged();
    EXPECT_EQ (f.services.outputLines.size(), 1);
}

TEST (SourceFileBesideProject, PathTakesJavaExtensionAndBackupHoldsTheReplacedText)
{
    ModuleFixture f;
    const auto folder = Folder ("beside");
    f.Generate();

    struct TCase
    {
        juce::String project;
        juce::String expectedSource;
    };
    // The dot is in the folder's name only, so the source must become v1.2/Noext.java; a search
    // for the last dot in the whole path would cut the folder name instead.
    const auto dotted = folder.getChildFile ("v1.2");
    dotted.createDirectory();
    // An extension is replaced and a missing one added. A project that itself ends in .java gets a
    // second .java, so its source does not overwrite the project file.
    const TCase cases[] = {
        { folder.getChildFile ("Synth.obxm").getFullPathName(), folder.getChildFile ("Synth.java").getFullPathName() },
        { folder.getChildFile ("Plain").getFullPathName(), folder.getChildFile ("Plain.java").getFullPathName() },
        { folder.getChildFile ("Self.java").getFullPathName(), folder.getChildFile ("Self.java.java").getFullPathName() },
        { dotted.getChildFile ("Noext").getFullPathName(), dotted.getChildFile ("Noext.java").getFullPathName() },
    };
    for (auto& c : cases)
    {
        f.module.WriteSourceBesideProject (c.project);
        EXPECT_TRUE (juce::File (c.expectedSource).existsAsFile()) << c.expectedSource;
    }

    const auto project = folder.getChildFile ("Synth.obxm").getFullPathName();
    const auto source = folder.getChildFile ("Synth.java");
    const auto backup = folder.getChildFile ("Synth.java.bak");
    // Synth.java was written once in the loop above, when there was no earlier file to back up.
    EXPECT_FALSE (backup.exists());

    // Saved again unchanged: nothing written, no backup made.
    f.module.WriteSourceBesideProject (project);
    EXPECT_FALSE (backup.exists());
    // The text before the change, which the backup has to hold from now on.
    const auto first = source.loadFileAsString();

    // A change: the backup holds the text before it.
    TypeIntoSection (f, "Initialize.pre-user", "changed();");
    f.module.WriteSourceBesideProject (project);
    EXPECT_TRUE (source.loadFileAsString().contains ("changed();"));
    EXPECT_EQ (backup.loadFileAsString(), first);

    // Two more saves without a change keep that backup: it never holds the current text.
    f.module.WriteSourceBesideProject (project);
    f.module.WriteSourceBesideProject (project);
    EXPECT_EQ (backup.loadFileAsString(), first);
    // Making a backup on unchanged saves as well would replace the earlier text with a copy of the
    // current one, and the author could no longer go back.
    EXPECT_NE (backup.loadFileAsString(), source.loadFileAsString());
}

// The bypass code of an imported file is kept aside while the module cannot
// be bypassed, and is what the method shows once it can again; an empty
// section in the file empties what was kept.
TEST (SourceImport, TheFilesBypassCodeIsKeptWhileTheMethodIsAbsent)
{
    ModuleFixture f;
    auto& tree = f.module.GetModuleTree();
    tree.setProperty (ModuleKeys::bypassable, true, nullptr);
    f.Generate();
    TypeIntoSection (f, "ProcessBypassedSample.pre-user", "designerBypass();");
    // Exported while the module can be bypassed, so the text contains the bypass markers that the
    // imports below rely on.
    const auto exported = ExportedText (f);

    tree.setProperty (ModuleKeys::bypassable, false, nullptr);
    f.module.RegenerateSourceKeepingUserCode (nullptr, nullptr, false);
    // A negative line means that the section is gone from the editor, so the import has no place
    // there for the file's bypass code.
    ASSERT_LT (FindTag (f.editor, "ProcessBypassedSample.pre-user"), 0);

    const auto file = Folder ("bypass").getChildFile ("Module.java");
    file.replaceWithText (exported.replace ("designerBypass();", "editedOutside();"));
    ASSERT_TRUE (f.module.ImportSourceFile (file)) << f.module.GetLastImportError();
    EXPECT_LT (FindTag (f.editor, "ProcessBypassedSample.pre-user"), 0);

    tree.setProperty (ModuleKeys::bypassable, true, nullptr);
    // Regenerating brings the method back and fills it from the kept code, which the import has
    // replaced with the file's version.
    f.module.RegenerateSourceKeepingUserCode (nullptr, nullptr, false);
    const auto shown = SectionLines (f.editor, "ProcessBypassedSample.pre-user");
    ASSERT_FALSE (shown.isEmpty());
    EXPECT_EQ (shown[0], "editedOutside();");
    EXPECT_FALSE (f.Text().contains ("designerBypass();"));

    // The same markers with nothing between them: the kept code goes.
    tree.setProperty (ModuleKeys::bypassable, false, nullptr);
    f.module.RegenerateSourceKeepingUserCode (nullptr, nullptr, false);
    auto lines = juce::StringArray::fromLines (exported);
    int start = -1;
    for (int i = 0; i < lines.size() && start < 0; ++i)
        if (lines[i].trim().startsWith ("//[user-ProcessBypassedSample]"))
            start = i;
    // With start still at -1 the loop below would remove lines from the top of the file, so the
    // test stops here if the marker was not found.
    ASSERT_GE (start, 0);
    // The start line keeps its place while the lines after it are removed, until the end marker
    // follows it directly.
    while (! lines[start + 1].trim().startsWith ("//[/user-ProcessBypassedSample]"))
        lines.remove (start + 1);
    file.replaceWithText (lines.joinIntoString ("\r\n"));
    ASSERT_TRUE (f.module.ImportSourceFile (file)) << f.module.GetLastImportError();
    // Markers with nothing between them count as an empty section and clear the kept code, unlike
    // a file without the markers, which leaves it as it was.
    EXPECT_TRUE (f.module.bypassedSampleCode.lines.isEmpty());
}
