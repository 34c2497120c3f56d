#include "SourcePaneFixture.h"
#include "platform/TranslationTable.h"
#include "support/TestSupport.h"

// The module outline beside the module source: its fixed rows, the author's
// functions from browse info, and the caret jumps.
using SourcePaneSupport::OutlineNames;
using SourcePaneSupport::ParseEditor;

class Outline : public SourcePaneTest
{
protected:
    Outline()
    {
        TranslationTable::SetCurrent (std::make_shared<const TranslationTable> (
            TestSupport::GetBuiltCommonData().getChildFile ("Ombrix Trellane/english.tqs").loadFileAsString()));
    }
    ~Outline() override { TranslationTable::SetCurrent (nullptr); }

    int CaretLine() { return pane->GetModuleSourceEditor()->GetEditorComponent()->caretPos.getLineNumber(); }
};

// The signature text of a row: the return type only when there is one, an
// unnamed parameter by its type alone, nothing for a class.
TEST (OutlineSignature, ReturnTypeNameAndParameters)
{
    TBrowseItem method;
    method.name = "process";
    method.returnType = "void";
    method.parameters.add ({ "double", "x" });
    method.parameters.add ({ "int", "" });
    EXPECT_EQ (method.GetSignatureText(), "void process(double x, int)");
    method.returnType.clear();
    method.parameters.clear();
    EXPECT_EQ (method.GetSignatureText(), "process()");
    method.bIsClass = true;
    EXPECT_EQ (method.GetSignatureText(), "");
}

TEST_F (Outline, FixedRowsFollowTheTableOrderAndTheModulesBypassFlag)
{
    const juce::StringArray thirteen { "[User Imports]", "Initialize()", "Destroy()", "Notify()", "ProcessSample()",
                                       "GetTooltipText()", "EditComponentValue()", "OnUndoRedo()",
                                       "GetStateInformation()", "SetStateInformation()",
                                       "GetStateInformationForVariations()", "SetStateInformationForVariations()",
                                       "[User Variables & Functions]" };
    module->GetModuleTree().setProperty (ModuleKeys::bypassable, false, nullptr);
    pane->BuildModuleFunctionsList();
    EXPECT_EQ (OutlineNames (*pane), thirteen);

    module->GetModuleTree().setProperty (ModuleKeys::bypassable, true, nullptr);
    pane->BuildModuleFunctionsList();
    auto fourteen = thirteen;
    fourteen.insert (5, "ProcessBypassedSample()");
    EXPECT_EQ (OutlineNames (*pane), fourteen);

    const auto node = pane->GetFunctionsAndVariablesPane()->GetModuleFunctionsTree().GetItemTree (pane->GetModuleFunctionId (1));
    EXPECT_EQ (node["tooltip"].toString(), "void Initialize()\nThis function will get called when your module gets created.");

    // A fixed row puts the caret on the first line of its user section.
    pane->GoToModuleFunction (pane->GetModuleFunctionId (1));
    EXPECT_EQ (CaretLine(), pane->GetModuleSourceEditor()->FindLineWithProperty ("ID", "Initialize.pre-user") + 1);
}

TEST_F (Outline, AuthorFunctionsFromTheUserSectionOnAndCaretJumps)
{
    auto* editor = pane->GetModuleSourceEditor();
    const int userLine = editor->FindLineWithProperty ("ID", "user code and variables");
    ASSERT_GT (userLine, 0);

    auto& document = editor->GetDocument();
    document.insertText (COmbrixCodeDocument::Position (document, userLine + 1, 0),
                         "\tint counter = 0;\n\tvoid Tick()\n\t{\n\t\tcounter++;\n\t}\n\tint Twice() { return 2; }\n"
                         "\tclass Inner\n\t{\n\t\tvoid Deep() {}\n\t}\n");

    auto info = ParseEditor (*editor);
    ASSERT_FALSE (info.items.empty());
    pane->UpdateUserFunctionsList (editor, info, false);

    auto names = OutlineNames (*pane);
    EXPECT_TRUE (names.contains ("Tick")) << names.joinIntoString (",");
    EXPECT_TRUE (names.contains ("Twice"));
    EXPECT_TRUE (names.contains ("Inner"));
    // Methods the generator wrote above the user section are not listed twice.
    EXPECT_EQ (names.indexOf ("Initialize"), -1);

    auto& tree = pane->GetFunctionsAndVariablesPane()->GetModuleFunctionsTree();
    auto findItem = [&] (const juce::String& name) -> const TBrowseItem*
    {
        for (auto& child : info.items.front().children)
            if (child.name.replace ("()", "") == name)
                return &child;
        return nullptr;
    };

    const auto* tick = findItem ("Tick");
    ASSERT_NE (tick, nullptr);
    EXPECT_EQ (tree.GetItemTree (tick->itemID)["tooltip"].toString(), "void Tick()");
    pane->GoToModuleFunction (tick->itemID);
    EXPECT_EQ (CaretLine(), tick->startBracketLineNumber + 1);

    const auto* twice = findItem ("Twice");
    ASSERT_NE (twice, nullptr);
    pane->GoToModuleFunction (twice->itemID);
    EXPECT_EQ (CaretLine(), twice->startBracketLineNumber);

    // The nested class is collapsed and holds its method.
    const auto* inner = findItem ("Inner");
    ASSERT_NE (inner, nullptr);
    EXPECT_EQ (tree.GetItemTree (inner->itemID).getNumChildren(), 1);

    // The same definitions again change nothing: a removed row stays removed
    // until the definitions change or a refresh is forced.
    tree.RemoveItem (tick->itemID);
    pane->UpdateUserFunctionsList (editor, ParseEditor (*editor), false);
    EXPECT_FALSE (OutlineNames (*pane).contains ("Tick"));
    info = ParseEditor (*editor);
    pane->UpdateUserFunctionsList (editor, info, true);
    EXPECT_TRUE (OutlineNames (*pane).contains ("Tick"));
    tick = findItem ("Tick");
    ASSERT_NE (tick, nullptr);

    // Deselecting does not move the caret; choosing does.
    pane->GoToModuleFunction (pane->GetModuleFunctionId (13));
    const int atUser = CaretLine();
    EXPECT_EQ (atUser, userLine + 1);
    pane->GetFunctionsAndVariablesPane()->ModuleFunctionChosen (tick->itemID, false);
    EXPECT_EQ (CaretLine(), atUser);
    pane->GetFunctionsAndVariablesPane()->ModuleFunctionChosen (tick->itemID, true);
    EXPECT_NE (CaretLine(), atUser);
}

TEST_F (Outline, AnotherEditorListsEveryMethodOfItsFirstClassUncoloured)
{
    CCodeEditor extra (&services);
    extra.setSize (600, 400);
    extra.ReplaceAllText ("public class Helper\n{\n\tpublic Helper (int size)\n\t{\n\t}\n\tvoid First()\n\t{\n\t}\n"
                          "\tint Second (double x, String name) { return 1; }\n}\n", false);
    auto info = ParseEditor (extra);
    ASSERT_FALSE (info.items.empty());

    pane->UpdateUserFunctionsList (&extra, info, true);
    auto& tree = pane->GetFunctionsAndVariablesPane()->GetModuleFunctionsTree();
    const auto names = OutlineNames (*pane);
    EXPECT_TRUE (names.contains ("First")) << names.joinIntoString (",");
    EXPECT_TRUE (names.contains ("Second"));
    for (auto& child : info.items.front().children)
        EXPECT_FALSE (tree.GetItemTree (child.itemID).hasProperty ("vt_text_color")) << child.name;

    // Each row's tooltip is its signature, a constructor's without a return type.
    juce::StringArray tooltips;
    for (auto child : tree.GetRootNode())
        if (child.hasProperty ("opening bracket line"))
            tooltips.add (child["tooltip"].toString());
    EXPECT_EQ (tooltips, juce::StringArray ({ "Helper(int size)", "void First()", "int Second(double x, String name)" }));

    // An id that no row carries moves nothing.
    const int before = CaretLine();
    pane->GoToModuleFunction (juce::Uuid());
    EXPECT_EQ (CaretLine(), before);
}

// Making the module bypassable writes its bypass method above the author's
// code: the outline's rows of the author's functions follow their lines.
TEST_F (Outline, ABypassChangeListsTheAuthorsFunctionsAtTheirNewLines)
{
    auto* editor = pane->GetModuleSourceEditor();
    ASSERT_EQ (pane->GetActiveEditor(), editor);
    const int userLine = editor->FindLineWithProperty ("ID", "user code and variables");
    ASSERT_GT (userLine, 0);
    auto& document = editor->GetDocument();
    document.insertText (COmbrixCodeDocument::Position (document, userLine + 1, 0), "\tvoid Tick()\n\t{\n\t}\n");
    pane->UpdateUserFunctionsList (editor, ParseEditor (*editor), true);

    auto tickLine = [&]
    {
        auto& tree = pane->GetFunctionsAndVariablesPane()->GetModuleFunctionsTree();
        for (auto child : tree.GetRootNode())
            if (child["name"].toString() == "Tick")
                return (int) child["opening bracket line"];
        return -1;
    };
    const int before = tickLine();
    ASSERT_GT (before, userLine);

    module->GetModuleTree().setProperty (ModuleKeys::bypassable, true, nullptr);
    const int moved = document.getNumLines() > 0 ? editor->FindLineWithProperty ("ID", "user code and variables") : -1;
    ASSERT_GT (moved, userLine) << "the bypass method stands above the author's code";
    EXPECT_EQ (tickLine(), before + (moved - userLine));
}


// An extra file in front lists its class's methods without the module's
// fixed rows, which come back with the module source. Through the parser, a
// source that is not one class leaves the outline as it was.
TEST_F (Outline, AnExtraFileListsOnlyItsClassAndTheParserListsOnlyOneClass)
{
    pane->setSize (1016, 600);
    pane->OpenExtraFileTab (SourcePaneSupport::ExtraFileRecord ("Helper.java", "public class Helper\n{\n\tvoid First()\n\t{\n\t}\n}\n"));
    ASSERT_EQ (pane->GetEditorTabs().size(), 2);
    auto* extra = pane->GetEditorTabs()[1];
    pane->SelectSourceTab (extra, false);
    ASSERT_EQ (pane->GetActiveEditor(), extra);
    EXPECT_EQ (OutlineNames (*pane), juce::StringArray ({ "First" }));

    auto reparse = [&] (const juce::String& text)
    {
        extra->ReplaceAllText (text, false);
        pane->ParseSource (extra);
        pane->OnParseComplete (true, false);
        return OutlineNames (*pane);
    };
    EXPECT_EQ (reparse ("class A\n{\n\tvoid Alpha() {}\n}\nclass B\n{\n\tvoid Beta() {}\n}\n"),
               juce::StringArray ({ "First" }));
    EXPECT_EQ (reparse ("void Loose() {}\n"), juce::StringArray ({ "First" }));
    EXPECT_EQ (reparse ("public class Helper\n{\n\tvoid Gamma()\n\t{\n\t}\n}\n"), juce::StringArray ({ "Gamma" }));

    pane->SelectSourceTab (pane->GetModuleSourceEditor(), false);
    const auto names = OutlineNames (*pane);
    EXPECT_EQ (names[0], "[User Imports]");
    EXPECT_FALSE (names.contains ("Gamma"));
    EXPECT_EQ (names.size(), 13);
}

// A class in the user area shows as a collapsed row holding its methods.
TEST_F (Outline, ANestedClassShowsCollapsed)
{
    auto* editor = pane->GetModuleSourceEditor();
    const int userLine = editor->FindLineWithProperty ("ID", "user code and variables");
    ASSERT_GT (userLine, 0);
    auto& document = editor->GetDocument();
    document.insertText (COmbrixCodeDocument::Position (document, userLine + 1, 0),
                         "\tclass Inner\n\t{\n\t\tvoid Deep() {}\n\t}\n");
    const auto info = ParseEditor (*editor);
    pane->UpdateUserFunctionsList (editor, info, true);

    auto& tree = pane->GetFunctionsAndVariablesPane()->GetModuleFunctionsTree();
    const TBrowseItem* inner = nullptr;
    for (auto& child : info.items.front().children)
        if (child.name == "Inner")
            inner = &child;
    ASSERT_NE (inner, nullptr);
    auto* row = tree.FindItemById (inner->itemID.toString(), tree.getRootItem());
    ASSERT_NE (row, nullptr);
    EXPECT_TRUE (row->mightContainSubItems());
    EXPECT_FALSE (row->isOpen());
}

// A fixed row puts the caret at the start of its user section, and a
// renamed function leaves no row of its old name behind.
TEST_F (Outline, FixedRowsJumpToTheirSectionsAndRenamedFunctionsLeaveNoRow)
{
    auto* editor = pane->GetModuleSourceEditor();
    const struct { int row; const char* tag; } rows[] = {
        { 0, "user imports" }, { 5, "Notify.pre-user" }, { 11, "OnUndoRedo.pre-user" },
        { 12, "EditComponentValue.pre-user" }, { 7, "GetStateInformation.pre-user" },
    };
    for (auto& r : rows)
    {
        const int tagged = editor->FindLineWithProperty ("ID", r.tag);
        ASSERT_GE (tagged, 0) << r.tag;
        pane->GoToModuleFunction (pane->GetModuleFunctionId (r.row));
        EXPECT_EQ (CaretLine(), tagged + 1) << r.tag;
    }

    const int userLine = editor->FindLineWithProperty ("ID", "user code and variables");
    auto& document = editor->GetDocument();
    document.insertText (COmbrixCodeDocument::Position (document, userLine + 1, 0), "\tvoid Tick() {}\n");
    pane->UpdateUserFunctionsList (editor, ParseEditor (*editor), false);
    ASSERT_TRUE (OutlineNames (*pane).contains ("Tick"));
    const COmbrixCodeDocument::Position start (document, userLine + 1, 6);
    document.deleteSection (start, start.movedBy (4));
    document.insertText (start, "Tock");
    pane->UpdateUserFunctionsList (editor, ParseEditor (*editor), false);
    const auto names = OutlineNames (*pane);
    EXPECT_TRUE (names.contains ("Tock")) << names.joinIntoString (",");
    EXPECT_FALSE (names.contains ("Tick")) << names.joinIntoString (",");
}

// A parse that ends for a tab behind another leaves the outline of the tab in
// front as it is; the parsed tab shows its new definitions when it comes to
// the front.
TEST_F (Outline, AParseOfATabBehindLeavesTheOutlineOfTheTabInFront)
{
    pane->setSize (1016, 600);
    pane->OpenExtraFileTab (SourcePaneSupport::ExtraFileRecord ("Helper.java", "public class Helper\n{\n\tvoid First()\n\t{\n\t}\n}\n"));
    ASSERT_EQ (pane->GetEditorTabs().size(), 2);
    auto* extra = pane->GetEditorTabs()[1];
    pane->SelectSourceTab (pane->GetModuleSourceEditor(), false);
    const auto moduleOutline = OutlineNames (*pane);
    ASSERT_FALSE (moduleOutline.isEmpty());

    extra->ReplaceAllText ("public class Helper\n{\n\tvoid Second()\n\t{\n\t}\n}\n", false);
    pane->ParseSource (extra);
    pane->OnParseComplete (true, false);
    EXPECT_EQ (OutlineNames (*pane), moduleOutline);
    EXPECT_FALSE (OutlineNames (*pane).contains ("Second"));

    pane->SelectSourceTab (extra, false);
    EXPECT_EQ (OutlineNames (*pane), juce::StringArray ({ "Second" }));
}
