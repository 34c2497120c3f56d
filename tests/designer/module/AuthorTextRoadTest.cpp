#include "ProjectFileFixture.h"

using namespace ModuleTests;

// The author's text keeps its bytes on every road it travels: regeneration,
// the project file, and the exported file read back by the import.

namespace
{
juce::File RoadFolder (const juce::String& name)
{
    auto folder = TestSupport::GetTestRoot().getChildFile ("author-text").getChildFile (name);
    folder.deleteRecursively();
    folder.createDirectory();
    return folder;
}

// Replaces the lines of the section with the tag by the given lines, each
// given with its own line break, as an author (or a pasted text) leaves them.
void SetSectionText (CCodeEditor& editor, const juce::String& tag, const juce::StringArray& linesWithBreaks)
{
    auto& document = editor.GetDocument();
    const int head = FindTag (editor, tag);
    ASSERT_GE (head, 0) << tag;
    int next = head + 1;
    while (next < document.getNumLines() && ! document.IsLineReadOnly (next))
        ++next;
    if (next > head + 1)
        document.RemoveLines (head + 1, next - 1);

    // One line at a time before the read-only line that ends the section,
    // which keeps its own flag and tag.
    for (int i = 0; i < linesWithBreaks.size(); ++i)
    {
        const COmbrixCodeDocument::Position at (document, head + 1 + i, 0);
        document.insert (linesWithBreaks[i], at.getPosition(), false);
    }
}

// The exported form read back by the import and exported again.
struct TExportRoad
{
    juce::String firstExport, secondExport;
    bool imported = false;
};

TExportRoad ExportImportExport (ModuleFixture& f, const juce::File& file)
{
    TExportRoad road;
    f.services.WriteModuleSourceToFile (file, false);
    road.firstExport = file.loadFileAsString();
    road.imported = f.module.ImportSourceFile (file);
    file.deleteFile();
    f.services.WriteModuleSourceToFile (file, false);
    road.secondExport = file.loadFileAsString();
    return road;
}

struct TSectionText
{
    const char* tag;
    juce::StringArray lines; // each with its line break
};

// Each text as the import gives it back: the exported file holds every line
// break as CR LF, which comes back as the designer's line feed; a CR of its
// own stays.
juce::StringArray AsImported (const juce::StringArray& lines)
{
    juce::StringArray result;
    for (auto& line : lines)
        result.add (line.endsWith ("\r\n") ? line.dropLastCharacters (2) + "\n" : line);
    return result;
}
}

TEST (AuthorTextRoad, CarriageReturnsSurviveRegenerationTheProjectFileAndTheExportedFile)
{
    struct TCase
    {
        const char* what;
        std::vector<TSectionText> sections;
    };
    const TCase cases[] = {
        { "CR LF lines, as the editor types them",
          { { "Initialize.pre-user", { "\tint a = 1;\r\n", "\r\n", "\tint b = 2;\r\n" } },
            { "class declaration", { "\timplements Runnable\r\n" } } } },
        { "a lone CR inside a line",
          { { "ProcessSample.pre-user", { "\ta = 1;\r", "b = 2;\n" } } } },
        { "a lone CR at the end of a section",
          { { "user code and variables", { "\tint x;\n", "\tint y;\r" } },
            { "ProcessBypassedSample.pre-user", { "\tpass();\r" } } } },
        { "CR LF at the end of a section",
          { { "user imports", { "import java.util.*;\r\n" } },
            { "Notify.pre-user", { "\tx();\n", "\treturn false;\r\n" } } } },
        { "every kind in one section",
          { { "GetTooltipText.pre-user", { "\r\n", "\tx();\n", "\ty();\r\n", "\tz();\r", "\r", "\tw();\n", "\tv();\r" } } } },
    };

    const auto folder = RoadFolder ("carriage-returns");
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);

        TProjectDocument first (folder.getChildFile ("temp"));
        first.module->GetModuleTree().setProperty (ModuleKeys::bypassable, true, nullptr);
        first.AddKnob ({ 10, 10 });
        first.editor->ReplaceAllText ({}, false);
        first.module->GenerateModuleSource (first.editor.get(), nullptr, false);
        for (auto& s : c.sections)
            SetSectionText (*first.editor, s.tag, s.lines);
        const auto typed = first.Text();
        for (auto& s : c.sections)
            ASSERT_TRUE (typed.contains (s.lines.joinIntoString ({}))) << s.tag;

        first.module->RegenerateSourceKeepingUserCode (nullptr, nullptr, false);
        EXPECT_EQ (first.Text(), typed) << "regeneration";

        const auto project = folder.getChildFile ("Project.obxm");
        ASSERT_TRUE (first.module->SaveProjectFile (project, false)) << first.module->GetLastProjectFileError();
        TProjectDocument second (folder.getChildFile ("temp"));
        ASSERT_TRUE (second.module->LoadFromProjectFile (project)) << second.module->GetLastProjectFileError();
        EXPECT_EQ (second.Text(), typed) << "save and reopen";

        // The bypass code is also stored aside in the project.
        EXPECT_EQ (second.module->bypassedSampleCode.lines, first.module->bypassedSampleCode.lines);

        ModuleFixture f;
        f.module.GetModuleTree().setProperty (ModuleKeys::bypassable, true, nullptr);
        f.Generate();
        ModuleFixture expected;
        expected.module.GetModuleTree().setProperty (ModuleKeys::bypassable, true, nullptr);
        expected.Generate();
        for (auto& s : c.sections)
        {
            SetSectionText (f.editor, s.tag, s.lines);
            SetSectionText (expected.editor, s.tag, AsImported (s.lines));
        }

        const auto road = ExportImportExport (f, folder.getChildFile ("Module.java"));
        ASSERT_TRUE (road.imported) << f.module.GetLastImportError();
        EXPECT_EQ (f.Text(), expected.Text()) << "export and import";
        EXPECT_EQ (road.secondExport, road.firstExport) << "export, import and export again";
    }
}

TEST (AuthorTextRoad, AuthorLinesThatBeginWithAMarkerStayInTheirSectionThroughExportAndImport)
{
    const auto folder = RoadFolder ("marker-lines");
    const int rows = (int) std::size (UserSections::importTable);
    for (int r = 0; r < rows; ++r)
    {
        const auto& row = UserSections::importTable[r];
        const auto& next = UserSections::importTable[(r + 1) % rows];
        const auto& previous = UserSections::importTable[(r + rows - 1) % rows];
        SCOPED_TRACE (row.tag);

        // Its own end marker alone on the first and the last line; its own
        // start marker; its end marker with a remark (indented) directly
        // before the next section's start marker; other sections' markers.
        const juce::String end (row.endMarker), start (row.startMarker);
        const juce::StringArray lines {
            end + "\n",
            "\tbefore();\n",
            start + "   Add your own code here\n",
            "\t\t" + end + " -- not the end\n",
            juce::String (next.startMarker) + "\n",
            juce::String (previous.endMarker) + "\n",
            "\tafter();\n",
            "    " + end + "\n",
        };

        ModuleFixture f;
        f.module.GetModuleTree().setProperty (ModuleKeys::bypassable, true, nullptr);
        f.AddControl ("gain");
        f.Generate();
        SetSectionText (f.editor, row.tag, lines);
        const auto typed = f.Text();

        const auto road = ExportImportExport (f, folder.getChildFile ("Module.java"));
        ASSERT_TRUE (road.imported) << f.module.GetLastImportError();
        EXPECT_EQ (f.Text(), typed);
        EXPECT_EQ (road.secondExport, road.firstExport);
    }
}

TEST (AuthorTextRoad, FilesExportedEarlierImportAsTheyDid)
{
    // A file exported before the import read markers in order, and the
    // module source that importing it gave then.
    const juce::File golden (TRELLANE_MODULE_GOLDEN_DIR);
    const auto file = golden.getChildFile ("ExportedBeforeMarkerOrder.java");
    const auto importedThen = golden.getChildFile ("ExportedBeforeMarkerOrder.imported.txt").loadFileAsString();
    ASSERT_TRUE (file.existsAsFile());
    ASSERT_TRUE (importedThen.isNotEmpty());

    auto makeModule = [] (ModuleFixture& f)
    {
        f.module.GetModuleTree().setProperty (ModuleKeys::bypassable, true, nullptr);
        f.AddControl ("gain");
        f.AddControl ("tone");
        f.Generate();
    };

    ModuleFixture f;
    makeModule (f);
    ASSERT_TRUE (f.module.ImportSourceFile (file)) << f.module.GetLastImportError();
    EXPECT_EQ (f.Text(), importedThen);
    const auto again = RoadFolder ("earlier").getChildFile ("Again.java");
    f.services.WriteModuleSourceToFile (again, false);
    EXPECT_EQ (again.loadFileAsString(), file.loadFileAsString());

    // The same file with a method moved out of the written order (as an
    // author may do outside the designer) is read marker by marker from the
    // top, as before, and gives the same sections.
    auto lines = juce::StringArray::fromLines (file.loadFileAsString());
    const int from = lines.indexOf ("@Override", false, lines.indexOf ("//  public String GetTooltipText( OmbrixComponent component )"));
    const int to = lines.indexOf ("}", false, lines.indexOf ("\t//[/user-GetTooltipText]"));
    ASSERT_TRUE (from > 0 && to > from);
    juce::StringArray method;
    for (int i = from; i <= to; ++i)
        method.add (lines[i]);
    lines.removeRange (from, to - from + 1);
    const int classEnd = lines.indexOf ("}", false, lines.indexOf ("//[/user-code-and-variables]"));
    ASSERT_GT (classEnd, 0);
    for (int i = method.size(); --i >= 0;)
        lines.insert (classEnd, method[i]);
    const auto moved = RoadFolder ("moved").getChildFile ("Moved.java");
    moved.replaceWithText (lines.joinIntoString ("\r\n"));

    ModuleFixture g;
    makeModule (g);
    ASSERT_TRUE (g.module.ImportSourceFile (moved)) << g.module.GetLastImportError();
    EXPECT_EQ (g.Text(), importedThen);
}
