#include "SourcePaneFixture.h"

namespace
{
    // Leading blanks (b) and tabs (t) of a line, e.g. "8b" or "2t".
    juce::String Leading (const juce::String& line)
    {
        int blanks = 0, tabs = 0;
        for (auto c : line)
        {
            if (c == ' ') ++blanks;
            else if (c == '\t') ++tabs;
            else break;
        }
        return juce::String (tabs) + "t" + juce::String (blanks) + "b";
    }
}

// Opening a project written with other indentation converts the author's
// lines to the current preferences; a change of width leaves the generated
// (read-only) lines alone, since the generator writes them anew.
TEST_F (SourcePaneTest, OpeningAProjectReindentsTheAuthorsLines)
{
    struct TCase
    {
        const char* name;
        int storedSize;
        bool storedTabs;
        bool preferTabs;
        juce::String line;
        juce::String expected;
        juce::String expectedGenerated;   // of a generated line with 8 blanks
    };
    const TCase cases[] = {
        { "blanks 4 to blanks 3, 8", 4, false, false, juce::String::repeatedString (" ", 8) + "x();", "0t6b", "0t8b" },
        { "blanks 4 to blanks 3, 10", 4, false, false, juce::String::repeatedString (" ", 10) + "x();", "0t8b", "0t8b" },
        { "blanks 3 to tabs 3", 3, false, true, juce::String::repeatedString (" ", 7) + "x();", "2t1b", "2t2b" },
        { "tabs to blanks 3", 3, true, false, "\t\tx();", "0t6b", "0t8b" },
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
        Document().ReplaceLine (generated, juce::String::repeatedString (" ", 8) + "super();");

        module->GetModuleTree().setProperty (ModuleKeys::tabSize, c.storedSize, nullptr);
        module->GetModuleTree().setProperty (ModuleKeys::useTabs, c.storedTabs, nullptr);
        module->GetModuleTree().setProperty (ModuleKeys::indentClass, false, nullptr);
        pane->OnProjectLoaded();

        EXPECT_EQ (Leading (Document().getLine (open + 1)), c.expected);
        EXPECT_EQ (Leading (Document().getLine (pane->FindSourceLineWithId ("super"))), c.expectedGenerated);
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
