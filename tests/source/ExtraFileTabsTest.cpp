#include "SourcePaneFixture.h"
#include "support/TestSupport.h"
#include "debugger/jdwp/JdwpFixture.h"

// The tabs of a project's extra Java files: chosen in the tab chooser, and
// their breakpoints read back from their records.

// Choosing a tab in the chooser brings it to the front and lists its class in
// the outline; choosing the module source brings the module's rows back.
TEST_F (SourcePaneTest, ATabChosenInTheChooserComesToTheFrontWithItsOutline)
{
    pane->setSize (1016, 600);
    pane->OpenExtraFileTab (SourcePaneSupport::ExtraFileRecord ("Helper.java", "public class Helper\n{\n\tvoid First()\n\t{\n\t}\n}\n"));
    ASSERT_EQ (pane->GetEditorTabs().size(), 2);
    auto* extra = pane->GetEditorTabs()[1];
    auto* moduleSource = pane->GetModuleSourceEditor();
    ASSERT_TRUE (pane->GetTabChooser().isVisible());

    pane->GetTabChooser().setSelectedId (extra->tabIndex, juce::sendNotificationSync);
    EXPECT_EQ (pane->GetActiveEditor(), extra);
    EXPECT_TRUE (extra->isVisible());
    EXPECT_FALSE (moduleSource->isVisible());
    EXPECT_EQ (SourcePaneSupport::OutlineNames (*pane), juce::StringArray ({ "First" }));

    pane->GetTabChooser().setSelectedId (moduleSource->tabIndex, juce::sendNotificationSync);
    EXPECT_EQ (pane->GetActiveEditor(), moduleSource);
    EXPECT_FALSE (extra->isVisible());
    const auto names = SourcePaneSupport::OutlineNames (*pane);
    EXPECT_TRUE (names.contains ("Initialize()")) << names.joinIntoString (",");
    EXPECT_FALSE (names.contains ("First"));
}

// A stored breakpoint comes back on its line when the line reads as stored,
// whether or not the stored text kept the line's end; any other is dropped.
TEST_F (SourcePaneTest, AnExtraFilesStoredBreakpointsComeBackOnlyOnLinesThatReadAsStored)
{
    auto record = SourcePaneSupport::ExtraFileRecord ("Helper.java", "public class Helper\r\n{\r\n\tvoid First()\r\n\t{\r\n\t}\r\n}\r\n");
    juce::ValueTree breakpoints ("extra file breakpoints");
    auto add = [&breakpoints] (int line, const juce::String& text)
    {
        juce::ValueTree stored ("a breakpoint");
        stored.setProperty ("line number", line, nullptr);
        stored.setProperty ("line text", text, nullptr);
        breakpoints.appendChild (stored, nullptr);
    };
    add (2, "\tvoid First()\r\n");   // as its line ended when saved
    add (3, "\t{");                  // as this program stores it
    add (4, "\tvoid First()");       // the text of another line
    add (40, "}");                   // past the end
    record.appendChild (breakpoints, nullptr);

    pane->OpenExtraFileTab (record);
    ASSERT_EQ (pane->GetEditorTabs().size(), 2);
    auto& document = pane->GetEditorTabs()[1]->GetDocument();
    juce::Array<int> restored;
    for (int line = 0; line < document.getNumLines(); ++line)
        if (document.HasBreakpoint (line))
            restored.add (line);
    EXPECT_EQ (restored, juce::Array<int> ({ 2, 3 }));

    // Written back as this program stores them, and read back the same.
    juce::ValueTree list ("extra java files");
    list.appendChild (record, nullptr);
    pane->SetExtraFileBreakpoints (list);
    const auto written = record.getChildWithName ("extra file breakpoints");
    ASSERT_EQ (written.getNumChildren(), 2);
    EXPECT_EQ (written.getChild (0)["line text"].toString(), "\tvoid First()");
    EXPECT_EQ ((int) written.getChild (1)["line number"], 3);
}

namespace
{
class TMessageRowServices : public TPaneTestServices
{
public:
    juce::StringArray rows;
    juce::String tempFolder;
    juce::String GetOutputItemText (int row) override { return rows[row]; }
    juce::String GetTempFolder() override { return tempFolder; }
};
}

// A click on a compiler message, or on either of the two rows below it, puts
// the caret on the message's line in the tab of its file; other rows, and
// line texts that are not a positive number, move nothing.
TEST (MessageLocation, AMessageRowAndTheTwoBelowItGoToItsLine)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TMessageRowServices services;
    const auto temp = TestSupport::GetTestRoot().getChildFile ("message rows").getChildFile ("OmbrixTrellane");
    temp.createDirectory();
    services.tempFolder = temp.getFullPathName();
    SourcePaneSupport::TOwnPane own (services);
    auto& pane = own.pane;
    pane->setSize (1016, 600);
    pane->OpenExtraFileTab (SourcePaneSupport::ExtraFileRecord ("Helper.java", "class Helper\n{\n\tvoid First() {}\n}\n"));
    ASSERT_EQ (pane->GetEditorTabs().size(), 2);
    auto* moduleSource = pane->GetModuleSourceEditor();
    auto* extra = pane->GetEditorTabs()[1];

    const auto source = pane->GetCompileSourceFile();
    ASSERT_TRUE (source.endsWith ("MyModule.java")) << source;
    const auto helper = juce::File (source).getSiblingFile ("Helper.java").getFullPathName();
    services.rows = { source + ":5: error: ';' expected", "    int x = 1", "             ^", "1 error",
                      source + ":1: warning: [serial]", source + ": 5: odd", source + ":0: odd", source + ":7",
                      helper + ":3: error: missing return" };

    struct TCase { int row; CCodeEditor* tab; int line; };   // line -1: the caret stays
    const TCase cases[] = {
        { 0, moduleSource, 4 }, { 1, moduleSource, 4 }, { 2, moduleSource, 4 }, { 3, moduleSource, -1 },
        { 4, moduleSource, 0 }, { 5, moduleSource, -1 }, { 6, moduleSource, -1 }, { 7, moduleSource, 6 },
        { 8, extra, 2 },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.row);
        pane->SelectSourceTab (moduleSource, false);
        for (auto* tab : { moduleSource, extra })
            tab->GetEditorComponent()->GoToLine (9);
        pane->GoToMessageLocation (c.row, {}, services.rows[c.row]);
        EXPECT_EQ (pane->GetActiveEditor(), c.tab);
        EXPECT_EQ (c.tab->GetEditorComponent()->caretPos.getLineNumber(), c.line < 0 ? 9 : c.line);
    }

}

// A background debug build starts the pane's own session on a launcher thread
// while the author closes a tab: the tabs learn their classes on the message
// thread only, the closed one not at all (the ThreadSanitizer run holds the
// launcher thread to that).
TEST_F (SourcePaneTest, ATabClosedWhileADebugBuildStartsItsSessionIsNeverWorkedOn)
{
    auto record = SourcePaneSupport::ExtraFileRecord ("Helper.java", "public class Helper\n{\n}\n");
    pane->OpenExtraFileTab (record);
    ASSERT_EQ (pane->GetEditorTabs().size(), 2);
    auto* moduleSource = pane->GetModuleSourceEditor();
    moduleSource->className = {};

    pane->LaunchDebugger (true);
    pane->RemoveExtraFileTab (record);
    EXPECT_EQ (pane->GetEditorTabs().size(), 1);

    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return moduleSource->className.isNotEmpty(); }));
    EXPECT_EQ (moduleSource->className, services.GetModuleClassName());
    pane->OnDebuggingStopped();
}

// The module file takes what a build made, and the compile folder goes; the
// pane keeps what the built classes said of their lines, so that a breakpoint
// in an anonymous class still finds its class while that module runs.
TEST (BuiltClassLines, WhatTheClassesSaidOfTheirLinesOutlivesTheCompileFolder)
{
    juce::ScopedJuceInitialiser_GUI gui;
    TMessageRowServices services;
    const auto temp = TestSupport::GetTestRoot().getChildFile ("built lines").getChildFile ("OmbrixTrellane");
    temp.createDirectory();
    services.tempFolder = temp.getFullPathName();
    SourcePaneSupport::TOwnPane own (services);
    auto& pane = own.pane;

    const juce::File compileFolder (pane->GetBuildPipeline().GetCompileTempFolder());
    ASSERT_TRUE (compileFolder.isDirectory());
    const auto built = compileFolder.getChildFile ("com/example/anon");
    ASSERT_TRUE (built.createDirectory());
    for (auto& file : JdwpTests::FixtureClasses().getChildFile ("com/example/anon").findChildFiles (juce::File::findFiles, false, "*.class"))
        ASSERT_TRUE (file.copyFileTo (built.getChildFile (file.getFileName())));

    auto names = [&pane]
    {
        juce::StringArray read;
        for (auto& lines : pane->GetBuiltClassLines())
            read.add (lines.className);
        read.sort (false);
        return read;
    };
    const juce::StringArray expected { "com/example/anon/Anon", "com/example/anon/Anon$1", "com/example/anon/Anon$1$1" };
    EXPECT_EQ (names(), expected) << "read from the compile folder";
    pane->DeleteCompileFolder();
    EXPECT_FALSE (compileFolder.exists());
    EXPECT_EQ (names(), expected) << "kept from before the folder went";
}
