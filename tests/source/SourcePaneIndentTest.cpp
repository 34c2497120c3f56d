#include "SourcePaneFixture.h"

// Opening a project written with other indentation changes no character of
// its text, the author's lines and the generated ones alike: the stored tab
// settings are the project's record only.
TEST_F (SourcePaneTest, OpeningAProjectKeepsItsIndentation)
{
    struct TCase
    {
        const char* name;
        int storedSize;
        bool storedTabs, storedIndentClass;
        bool preferTabs;
        juce::String line;
    };
    const TCase cases[] = {
        { "blanks 4 opened with blanks 3", 4, false, false, false, juce::String::repeatedString (" ", 10) + "x();" },
        { "blanks 3 opened with tabs", 3, false, false, true, juce::String::repeatedString (" ", 7) + "x();" },
        { "tabs opened with blanks 3", 3, true, false, false, "\tint tabbed = 1;" },
        { "indented class opened without", 3, true, true, false, "\t\tx();" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        pane->SetCodeEditorUsesTabs (c.preferTabs, false);
        pane->SetCodeEditorTabSize (3, false);
        pane->CloseProject();

        const int open = pane->FindSourceLineWithId ("class open bracket");
        ASSERT_GE (open, 0);
        Document().InsertLine (c.line, open + 1, false, {}, true);
        const int generated = pane->FindSourceLineWithId ("super");
        ASSERT_GE (generated, 0);
        Document().ReplaceLine (generated, "\t\tsuper();");
        const auto before = Document().getAllContent();

        module->GetModuleTree().setProperty (ModuleKeys::tabSize, c.storedSize, nullptr);
        module->GetModuleTree().setProperty (ModuleKeys::useTabs, c.storedTabs, nullptr);
        module->GetModuleTree().setProperty (ModuleKeys::indentClass, c.storedIndentClass, nullptr);
        pane->OnProjectLoaded();

        EXPECT_EQ (Document().getAllContent(), before);
        EXPECT_EQ (pane->GetIndentString(), c.preferTabs ? "\t" : "   ") << "new lines follow the preference";
    }
}

// Switching the indent-class preference moves every class-body line by one
// unit; empty lines stay empty and lines without a unit in front stay.
TEST_F (SourcePaneTest, TheIndentClassPreferenceMovesTheClassBody)
{
    pane->SetCodeEditorUsesTabs (true, false);
    const int open = pane->FindSourceLineWithId ("class open bracket");
    const int close = pane->FindSourceLineWithId ("class closing bracket");
    ASSERT_GT (close, open);
    Document().InsertLine ("", open + 1, false, {}, true);
    Document().InsertLine ("x();", open + 1, false, {}, true);

    services.indentClass = false;
    pane->SetCodeEditorIndentClass (true, true);
    EXPECT_EQ (Document().getLine (open + 1).trimCharactersAtEnd ("\r\n"), "\tx();");
    EXPECT_EQ (Document().getLine (open + 2).trimCharactersAtEnd ("\r\n"), "");

    services.indentClass = true;
    pane->SetCodeEditorIndentClass (false, true);
    EXPECT_EQ (Document().getLine (open + 1).trimCharactersAtEnd ("\r\n"), "x();");
    pane->SetCodeEditorIndentClass (false, true);
    EXPECT_EQ (Document().getLine (open + 1).trimCharactersAtEnd ("\r\n"), "x();");

    // Without reformatting nothing moves.
    services.indentClass = false;
    pane->SetCodeEditorIndentClass (true, false);
    EXPECT_EQ (Document().getLine (open + 1).trimCharactersAtEnd ("\r\n"), "x();");
}

TEST_F (SourcePaneTest, IndentUnitsAndTabSizeLimits)
{
    pane->SetCodeEditorUsesTabs (true, false);
    services.indentClass = true;
    EXPECT_EQ (pane->GetIndentForLevel (2), "\t\t\t");

    pane->SetCodeEditorUsesTabs (false, false);
    pane->SetCodeEditorTabSize (4, false);
    services.indentClass = false;
    EXPECT_EQ (pane->GetIndentString(), "    ");
    EXPECT_EQ (pane->GetIndentForLevel (1), "    ");

    for (int size : { 0, 10, -1 })
    {
        pane->SetCodeEditorTabSize (size, true);
        EXPECT_EQ (pane->GetCodeEditorTabSize(), 4) << size;
    }

    // A tab size change with reformatting re-spaces the author's blanks.
    const int open = pane->FindSourceLineWithId ("class open bracket");
    Document().InsertLine ("        y();", open + 1, false, {}, true);
    pane->SetCodeEditorTabSize (2, true);
    EXPECT_EQ (Document().getLine (open + 1).trimCharactersAtEnd ("\r\n"), "    y();");
}

// Switching between tabs and blanks with reformatting converts the leading
// white space of every line at the editor's tab size; a switch to the value
// already set, or one without reformatting, changes no line. The indent-class
// switch to the value already stored moves nothing either.
TEST_F (SourcePaneTest, SwitchingTabsAndBlanksReformatsTheLeadingWhiteSpace)
{
    pane->SetCodeEditorUsesTabs (false, false);
    pane->SetCodeEditorTabSize (3, false);
    const int open = pane->FindSourceLineWithId ("class open bracket");
    ASSERT_GE (open, 0);
    Document().InsertLine ("          a();", open + 1, false, {}, true);
    Document().InsertLine ("\t  b();", open + 2, false, {}, true);
    auto line = [this, open] (int k) { return Document().getLine (open + k).trimCharactersAtEnd ("\r\n"); };

    pane->SetCodeEditorUsesTabs (true, true);
    EXPECT_EQ (line (1), "\t\t\t a();") << "ten blanks at size 3";
    EXPECT_EQ (line (2), "\t  b();");
    // Blanks typed while tabs are on stay when tabs are chosen again.
    Document().ReplaceLine (open + 2, "    b();");
    const auto asTabs = Document().getAllContent();
    pane->SetCodeEditorUsesTabs (true, true);
    EXPECT_EQ (Document().getAllContent(), asTabs);

    pane->SetCodeEditorUsesTabs (false, true);
    EXPECT_EQ (line (1), "          a();");
    EXPECT_EQ (line (2), "    b();");
    pane->SetCodeEditorUsesTabs (true, false);
    EXPECT_EQ (line (1), "          a();");

    services.indentClass = true;
    const auto text = Document().getAllContent();
    pane->SetCodeEditorIndentClass (true, true);
    EXPECT_EQ (Document().getAllContent(), text) << "an indented class is not indented twice";

    // A new tab size re-spaces whole units and keeps the blanks left over.
    pane->SetCodeEditorUsesTabs (false, false);
    pane->SetCodeEditorTabSize (2, true);
    EXPECT_EQ (line (1), "       a();") << "ten blanks at size 3 are three units and one blank";
}
