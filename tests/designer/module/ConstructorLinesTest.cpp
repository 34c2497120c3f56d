/*
 * Generates modules inside a fixture and compares the constructor, the methods that create
 * controls and the variable declarations with exact expected lines. The tests mostly set module
 * properties and add controls first, generate the source, then find a line by its tag and check
 * its neighbours by offset. Later tests change the module after generation and call one narrower
 * update, judging the result against literal lines or against a whole generation. The generator
 * and the checks share one editor document, while a list of lines taken from it is a snapshot, so
 * it has to be fetched again after each change.
 */
#include "ProjectFileFixture.h"
#include "designer/module/CEditorCodeLines.h"

using namespace ModuleTests;

namespace
{
// The constructor block as the document holds it: from the [ctor] line to
// the empty line after the block (methods included).
juce::StringArray ConstructorBlock (const CCodeEditor& editor)
{
    auto lines = Lines (editor);
    const int first = FindTag (editor, "ctor");
    // The control-creating methods follow the constructor only when there are controls to create,
    // so their end tag is tried first. A module without such controls has no such tag, and the
    // block then ends at the constructor's own closing line.
    int last = FindTag (editor, "control:init:end");
    if (last < 0)
        last = FindTag (editor, "ctor.end");
    juce::StringArray block;
    // Runs one line past the closing tag to take in the empty line after the block. With the
    // closing brace at offset 9, the result has 11 entries. An index outside a juce::StringArray
    // reads as an empty string, so this text alone does not prove that the last line exists.
    for (int i = first; i <= last + 1; ++i)
        block.add (lines[i]);
    return block;
}
}

TEST (ConstructorLines, BypassableModuleWithSkinReadsInTheDocumentedOrder)
{
    ModuleFixture f;
    auto& tree = f.module.GetModuleTree();
    tree.setProperty (ModuleKeys::bypassable, true, nullptr);
    tree.setProperty (ModuleKeys::skinID, "Brushed Steel", nullptr);
    tree.setProperty (ModuleKeys::name, "Wave Folder", nullptr);
    f.Generate();

    // The two empty lines after the super call are the start and end markers for the
    // InitializeControls calls. They touch here because the module has no controls. The space
    // after the annotation is part of the expected line.
    const juce::StringArray expected {
        "@SuppressWarnings(\"this-escape\") ",
        "public MyModule( long moduleID, OmbrixObjects ombrixObjects )",
        "{",
        "\tsuper( moduleID, ombrixObjects, \"Wave Folder\", ModuleType.ModuleType_Utility, 2.0 );",
        "",
        "",
        "\tcanBeBypassed = true;",
        "\tSetSkin( \"Brushed Steel\" );",
        "",
        "}",
        "",
    };
    EXPECT_EQ (ConstructorBlock (f.editor), expected);

    const int ctor = FindTag (f.editor, "ctor");
    // Runs parallel to the expected text, index by index, so a new constructor line needs an entry
    // in both lists. Tags tell apart lines that look the same: the empty lines at offsets 4 and 5
    // are markers, while those at 8 and 10 carry no tag.
    const juce::StringArray tags { "ctor", "ctorDecl", "", "super", "ctor variable init start",
                                   "ctor variable init end", "bypass.statement", "module.SetSkin", "", "ctor.end", "" };
    for (int i = 0; i < tags.size(); ++i)
    {
        EXPECT_EQ (TagOf (f.editor, ctor + i), tags[i]) << "line " << i;
        EXPECT_TRUE (f.editor.GetDocument().IsLineReadOnly (ctor + i)) << "line " << i;
    }
}

// A module that cannot be bypassed and has no skin: its bypass statement
// stands directly before the closing line.
TEST (ConstructorLines, WithoutSkinTheBypassStatementClosesTheConstructor)
{
    ModuleFixture f;
    f.Generate();
    const int end = FindTag (f.editor, "ctor.end");
    ASSERT_GT (end, 0);
    EXPECT_EQ (Lines (f.editor)[end - 1], "\tcanBeBypassed = false;");
    EXPECT_EQ (TagOf (f.editor, end - 1), "bypass.statement");
    // With no skin, neither the SetSkin line nor the empty line after it is written, so the marker
    // that ends the variable initialisation stands directly above the bypass statement.
    EXPECT_EQ (Lines (f.editor)[end - 2], "");
    EXPECT_EQ (TagOf (f.editor, end - 2), "ctor variable init end");
}

// A start line above 0 places the block there; 0 or a negative one
// appends it after the document's last line.
TEST (ConstructorLines, TheBlockGoesToItsStartLineOrToTheEnd)
{
    struct TCase { int start; int expectedFirst; };
    for (auto c : { TCase { -1, 2 }, TCase { 0, 2 }, TCase { 1, 1 } })
    {
        SCOPED_TRACE (c.start);
        ModuleFixture f;
        f.editor.ReplaceAllText ("first\nsecond\n", false);
        f.module.GenerateConstructorCode (&f.editor, c.start);

        const auto lines = Lines (f.editor);
        EXPECT_EQ (FindTag (f.editor, "ctor"), c.expectedFirst);
        EXPECT_EQ (lines[0], "first");
        const int end = FindTag (f.editor, "ctor.end");
        // The module has no controls and therefore no further methods, so the first line that is
        // exactly "}" has to be the constructor's closing one.
        EXPECT_EQ (end, lines.indexOf ("}"));
        // Placed at line 1, the block with its closing empty line comes before "second".
        EXPECT_EQ (lines.indexOf ("second"), c.expectedFirst == 1 ? end + 2 : 1);
    }
}

TEST (ConstructorLines, OneInitializeControlsCallPerSeventyFiveCodeControls)
{
    struct TCase
    {
        int codeControls;
        int backgroundObjects;
        int expectedMethods;
    };

    // The cases sit on the edges of the 75 limit: 75 controls still fit one method, 76 need a
    // second, and 151 need a third for the last one. Three background objects alone give no
    // method, which shows that they are not counted.
    for (auto c : { TCase { 0, 0, 0 }, TCase { 0, 3, 0 }, TCase { 1, 0, 1 }, TCase { 75, 2, 1 },
                    TCase { 76, 0, 2 }, TCase { 151, 1, 3 } })
    {
        SCOPED_TRACE (juce::String (c.codeControls) + " code controls, " + juce::String (c.backgroundObjects)
                      + " background objects");
        ModuleFixture f;
        // Background objects stand first, as they do in a module's list.
        for (int i = 0; i < c.backgroundObjects; ++i)
            f.AddControl ("back" + juce::String (i))->MakeBackgroundObject();
        for (int i = 0; i < c.codeControls; ++i)
            f.AddControl ("knob" + juce::String (i + 1));
        f.Generate();

        auto lines = Lines (f.editor);
        const int start = FindTag (f.editor, "ctor variable init start");
        const int end = FindTag (f.editor, "ctor variable init end");
        // Both markers are left out of the count: with three calls, end is start + 4, and 4 - 1
        // gives 3. The first call has no number, and the next ones end in 2 and 3.
        ASSERT_EQ (end - start - 1, c.expectedMethods);
        for (int k = 1; k <= c.expectedMethods; ++k)
            EXPECT_EQ (lines[start + k], "\tInitializeControls" + (k == 1 ? juce::String() : juce::String (k)) + "();");

        EXPECT_EQ (FindTag (f.editor, "control:init:start") >= 0, c.expectedMethods > 0);
        EXPECT_EQ (FindTag (f.editor, "control:init:end") >= 0, c.expectedMethods > 0);

        // Each method creates its share, in list order, background objects left out.
        int created = 0;
        for (int k = 1; k <= c.expectedMethods; ++k)
        {
            const auto name = "InitializeControls" + (k == 1 ? juce::String() : juce::String (k));
            // The whole line is compared, so the search for "void InitializeControls()" finds
            // neither the numbered methods nor the indented calls in the constructor.
            const int head = lines.indexOf ("void " + name + "()");
            ASSERT_GE (head, 0) << name;
            int inMethod = 0;
            // Starts after the method's head and its opening brace, and stops at the first line
            // that is a bare closing brace.
            for (int i = head + 2; lines[i] != "}"; ++i)
                if (TagOf (f.editor, i) == "control.new")
                {
                    // The counter runs on across the methods, so the second one must begin with
                    // knob76. Including " = new" in the searched text keeps knob1 from matching
                    // knob10.
                    EXPECT_TRUE (lines[i].contains ("knob" + juce::String (created + 1) + " = new"));
                    ++created;
                    ++inMethod;
                }
            // Methods before the last are full, and the last takes the rest: for 151 controls, 151
            // - 75 * 2 leaves 1; for exactly 75, it is 75 - 0.
            EXPECT_EQ (inMethod, k < c.expectedMethods ? 75 : c.codeControls - 75 * (c.expectedMethods - 1));
        }
        EXPECT_EQ (created, c.codeControls);
        EXPECT_FALSE (f.Text().contains ("back0 = new"));

        if (c.expectedMethods > 0)
        {
            const int bracket = FindTag (f.editor, "control.init.bracket");
            ASSERT_GE (bracket, 0);
            // The type name of this line's properties records the last method written, for example
            // InitializeControls3 for 151 controls.
            EXPECT_EQ (f.editor.GetDocument().GetLineRecord (bracket)->lineProperties.getType().toString(),
                       "InitializeControls" + (c.expectedMethods == 1 ? juce::String() : juce::String (c.expectedMethods)));
        }
    }
}

TEST (ConstructorLines, ControlCreationBlockCarriesTheControlsTagsInOrder)
{
    ModuleFixture f;
    auto* knob = f.AddControl ("knob1", 12, 34);
    knob->GetControlTree().setProperty (ControlKeys::isHighResolution, true, nullptr);
    auto* line = f.AddControl ("line1");
    line->skinned = false;
    line->positioned = false;
    f.Generate();

    struct TExpected
    {
        const char* tag;
        const char* text;
    };
    // The lines must follow one another without a gap, starting at the control's empty line. The
    // skin entry is only a tab: the statement has no text here, yet its tagged line keeps its
    // place.
    const TExpected knobBlock[] = {
        { "blank line", "" },
        { "control.new", "\tknob1 = new OmbrixKnob( \"knob1\", \"knob1\", this, 0.0, 1.0, 0.5 );" },
        { "AddComponent", "\tAddComponent( knob1 );" },
        { "wants mouse notifications", "\tknob1.SetWantsMouseNotifications( false );" },
        { "control.high resolution", "\tknob1.SetHighDensity( true );" },
        { "control.SetPosition", "\tknob1.SetPosition( 12, 34 );" },
        { "control.SetSize", "\tknob1.SetSize( 40, 40 );" },
        { "control.SetSkin", "\t" },
        { "test.init", "\tknob1.SetValue( 0.5, false );" },
    };

    auto lines = Lines (f.editor);
    // Tags such as "control.new" repeat for each created control, so the lookup needs the
    // control's UUID as well.
    const int first = f.editor.GetDocument().FindTaggedLine ("ID", "blank line", "Control ID", knob->GetUUIDString());
    ASSERT_GE (first, 0);
    for (int i = 0; i < (int) std::size (knobBlock); ++i)
    {
        EXPECT_EQ (TagOf (f.editor, first + i), knobBlock[i].tag);
        EXPECT_EQ (lines[first + i], knobBlock[i].text);
        EXPECT_TRUE (f.editor.GetDocument().LinePropertyEquals (first + i, "Control ID", knob->GetUUIDString()));
    }

    // A line control: no position, size or skin statement.
    for (auto* tag : { "control.SetPosition", "control.SetSize", "control.SetSkin" })
        EXPECT_LT (f.editor.GetDocument().FindTaggedLine ("ID", tag, "Control ID", line->GetUUIDString()), 0) << tag;
    // Shows that line1 did get creation code, so the three failed lookups above mean left-out
    // statements and not a control that was skipped altogether.
    EXPECT_GE (f.editor.GetDocument().FindTaggedLine ("ID", "control.new", "Control ID", line->GetUUIDString()), 0);
}

TEST (ConstructorLines, DeclarationsStandInReverseListOrderAndSkipControlsWithoutCode)
{
    ModuleFixture f;
    f.AddControl ("alpha");
    f.AddControl ("back")->MakeBackgroundObject();
    f.AddControl ("beta");
    f.AddControl ("classless")->javaClass = {};
    f.AddControl ("gamma");
    f.Generate();

    auto lines = Lines (f.editor);
    const int marker = FindTag (f.editor, "auto-generated variables");
    // The list is alpha, back, beta, classless, gamma. Read backwards, without the background
    // object and the control with an empty class, it leaves gamma, beta, alpha. The empty last
    // line carries the end tag.
    const juce::StringArray expected { "// Auto-generated variables", "private OmbrixKnob gamma;", "private OmbrixKnob beta;",
                                       "private OmbrixKnob alpha;", "" };
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_EQ (lines[marker + i], expected[i]);
    EXPECT_EQ (TagOf (f.editor, marker + 4), "auto-generated variables end");

    // Rebuilding the block in place gives the same lines, also after a reorder.
    f.module.controls.move (0, 4);
    // The move makes the list back, beta, classless, gamma, alpha, so the reversed declarations
    // become alpha, gamma, beta. The marker index stays usable because the block is rebuilt where
    // it stands.
    f.module.RebuildAutoGeneratedVariables();
    lines = Lines (f.editor);
    EXPECT_EQ (lines[marker + 1], "private OmbrixKnob alpha;");
    EXPECT_EQ (lines[marker + 2], "private OmbrixKnob gamma;");
    EXPECT_EQ (lines[marker + 3], "private OmbrixKnob beta;");
    EXPECT_EQ (TagOf (f.editor, marker + 4), "auto-generated variables end");

    // A control added while the source exists: its declaration comes first,
    // and no creation lines are written outside the methods.
    auto* added = f.AddControl ("delta");
    // Counted after the control joins the list, so the difference covers just the two calls below:
    // one line for the declaration and none for the creation code, which reports -1.
    const int linesBefore = f.editor.GetDocument().getNumLines();
    f.module.GenerateControlDeclaration (added, &f.editor, -1);
    EXPECT_EQ (Lines (f.editor)[marker + 1], "private OmbrixKnob delta;");
    EXPECT_EQ (f.module.GenerateControlCreationCode (added, &f.editor, -1), -1);
    EXPECT_EQ (f.editor.GetDocument().getNumLines(), linesBefore + 1);
}

TEST (ConstructorLines, SkinStatementFollowsTheModulesSkin)
{
    ModuleFixture f;
    f.Generate();
    const auto withoutSkin = Lines (f.editor);

    auto& tree = f.module.GetModuleTree();
    tree.setProperty (ModuleKeys::skinID, "Dark", nullptr);
    f.module.UpdateModuleSkinLine (&f.editor);
    auto lines = Lines (f.editor);
    const int end = FindTag (f.editor, "ctor.end");
    // Adding a skin inserts two lines before the closing brace, the statement and an empty one.
    // This moves the bypass statement from end - 1 to end - 3.
    EXPECT_EQ (lines[end - 2], "\tSetSkin( \"Dark\" );");
    EXPECT_EQ (TagOf (f.editor, end - 2), "module.SetSkin");
    EXPECT_EQ (lines[end - 1], "");
    EXPECT_EQ (lines[end - 3], "\tcanBeBypassed = false;");

    // A second skin must replace the existing statement, so the line count stays the same. The
    // quotes in the name have to reach the Java string escaped.
    tree.setProperty (ModuleKeys::skinID, "Light \"Edition\"", nullptr);
    f.module.UpdateModuleSkinLine (&f.editor);
    EXPECT_EQ (Lines (f.editor)[end - 2], "\tSetSkin( \"Light \\\"Edition\\\"\" );");
    EXPECT_EQ (Lines (f.editor).size(), lines.size());

    // Clearing the skin must take away the statement together with its empty line; the text is
    // compared with the snapshot from before any skin was set.
    tree.setProperty (ModuleKeys::skinID, juce::String(), nullptr);
    f.module.UpdateModuleSkinLine (&f.editor);
    EXPECT_EQ (Lines (f.editor), withoutSkin);
}

TEST (ConstructorLines, RegenerationRebuildsTheBlockInPlace)
{
    ModuleFixture f;
    f.AddControl ("knob1");
    f.Generate();

    // Two more controls and a new order: the regenerated block matches a
    // whole generation of the same module.
    f.AddControl ("knob2");
    f.AddControl ("knob3");
    f.module.controls.move (2, 0);
    f.module.SetConstructorCodeStale (true);
    f.module.RegenerateConstructorCode (false);
    EXPECT_FALSE (f.module.IsConstructorCodeStale());
    // Has to be taken before the next Generate, which writes the source anew. The order at this
    // point is knob3, knob1, knob2.
    const auto regenerated = ConstructorBlock (f.editor);

    f.Generate();
    EXPECT_EQ (regenerated, ConstructorBlock (f.editor));

    // While the source-update lock is held, or without a constructor, nothing changes.
    f.services.sourceLocked = true;
    f.module.controls.move (0, 2);
    // The move has already put the list back to knob1, knob2, knob3 while the text still shows the
    // former order. A rebuild that ignored the lock would therefore change the text and be
    // noticed.
    const auto locked = f.Text();
    f.module.RegenerateConstructorCode (false);
    EXPECT_EQ (f.Text(), locked);
    f.services.sourceLocked = false;

    // A breakpoint on a control's creation line follows the control when the
    // block is rebuilt in another order.
    auto* knob2 = f.module.controls[1];
    auto& document = f.editor.GetDocument();
    document.SetBreakpoint (document.FindTaggedLine ("ID", "control.new", "Control ID", knob2->GetUUIDString()), true);
    f.module.controls.move (1, 2);
    f.module.RegenerateConstructorCode (true);
    // Goes through the whole document, so a breakpoint left on a wrong line fails the test just as
    // a lost one does.
    for (int i = 0; i < document.getNumLines(); ++i)
        EXPECT_EQ (document.HasBreakpoint (i),
                   i == document.FindTaggedLine ("ID", "control.new", "Control ID", knob2->GetUUIDString())) << i;

    // Only the line with the "ctor" tag is removed; the rest of the constructor stays. Without
    // that tag the rebuild must leave the text as it is.
    f.editor.GetDocument().RemoveLine (FindTag (f.editor, "ctor"));
    const auto withoutCtor = f.Text();
    f.module.RegenerateConstructorCode (false);
    EXPECT_EQ (f.Text(), withoutCtor);
}

TEST (ConstructorLines, SuperCallTakesTheModulePropertiesAndEscapesTheName)
{
    ModuleFixture f;
    auto& tree = f.module.GetModuleTree();
    // Quotes and the backslash must be escaped once each, while %TYPE% has to come through
    // literally and not be filled in with the module type.
    tree.setProperty (ModuleKeys::name, "Say \"hi\" \\ %TYPE%", nullptr);
    tree.setProperty (ModuleKeys::moduleType, "ModuleType.ModuleType_Filters", nullptr);
    tree.setProperty (ModuleKeys::widthInches, "3.5", nullptr);
    EXPECT_EQ (f.module.GetSuperCallLine(),
               "\tsuper( moduleID, ombrixObjects, \"Say \\\"hi\\\" \\\\ %TYPE%\", ModuleType.ModuleType_Filters, 3.5 );");

    tree.setProperty (ModuleKeys::packageName, juce::String(), nullptr);
    // An empty package name gives an empty line, not a package statement without a name.
    EXPECT_EQ (f.module.GetPackageLine(), "");
    tree.setProperty (ModuleKeys::packageName, "org.example.synth", nullptr);
    tree.setProperty (ModuleKeys::className, "Folder", nullptr);
    EXPECT_EQ (f.module.GetPackageLine(), "package org.example.synth;");
    EXPECT_EQ (f.module.GetClassDeclarationLine(), "public class Folder extends OmbrixModule");
    EXPECT_EQ (f.module.GetConstructorDeclarationLine(), "public Folder( long moduleID, OmbrixObjects ombrixObjects )");
}

// The palette's own kinds, each control's lines written by the whole-module
// generator and then rewritten by the control's own update: both roads give
// the same lines, text and tags, including the skin line of a control that
// wears the default skin (its indent only).
TEST (ConstructorLines, TheGeneratorWritesEveryKindsLinesAsTheControlsUpdateDoes)
{
    struct TFindingServices : public TProjectServices
    {
        // Finds the line in the live document by tag and control UUID, so the answer stays right
        // when lines shift. It gives -1 while there is no editor or no control.
        int GetControlSourceLine (CEditableControl* control, const juce::String& tag) override
        {
            return moduleEditor == nullptr || control == nullptr
                       ? -1
                       : moduleEditor->GetDocument().FindTaggedLine ("ID", tag, "Control ID", control->GetUUIDString());
        }
    };
    const juce::TemporaryFile temp;
    TProjectDocumentWith<TFindingServices, CEditableModule> doc (temp.getFile());
    auto& module = *doc.module;
    for (int type = 1; type <= 40; ++type)
        module.AddNewControl (type, { 10 + type, 20 }, false, {}, false, false, true);
    auto* plain = module.AddNewControl (1, { 60, 60 }, false, {}, false, false, true);
    ASSERT_NE (plain, nullptr);
    // Not every number in the loop has to yield a control, but more than 15 must exist, so that
    // the comparison covers a good range of kinds.
    ASSERT_GT (module.GetControls().size(), 15);
    plain->GetControlTree().setProperty (ControlKeys::skin, "DEFAULT", nullptr);
    plain->GetControlTree().setProperty (ControlKeys::isHighResolution, true, nullptr);
    plain->GetControlTree().setProperty (ControlKeys::tooltipUnits, "Hz", nullptr);

    module.RegenerateSourceKeepingUserCode (nullptr, nullptr, false);
    // Joins each line's text with its property type, tag and control UUID, so that a rewrite which
    // keeps the text but loses a tag still counts as a difference.
    auto describe = [&doc]
    {
        juce::StringArray out;
        const auto& document = doc.editor->GetDocument();
        for (int i = 0; i < document.getNumLines(); ++i)
        {
            const auto* line = document.GetLineRecord (i);
            out.add (line->line + "|" + line->lineProperties.getType().toString() + "|"
                     + line->lineProperties["ID"].toString() + "|" + line->lineProperties["Control ID"].toString());
        }
        return out;
    };
    const auto generated = describe();
    const auto skinLine = FindTag (*doc.editor, "control.SetSkin");
    ASSERT_GE (skinLine, 0);

    CEditorCodeLines code (*doc.editor);
    // Each update works on lines the generator has already written, so an equal description also
    // shows that no update adds, drops or moves a line.
    for (auto* control : module.GetControls())
        control->UpdateBaseCode (&code);
    EXPECT_EQ (describe(), generated);

    const auto plainSkin = doc.editor->GetDocument().FindTaggedLine ("ID", "control.SetSkin", "Control ID", plain->GetUUIDString());
    ASSERT_GE (plainSkin, 0);
    // The line is read with its break, hence the tab followed by a line feed: the default skin
    // leaves the indent and no statement, even after the control's own update.
    EXPECT_EQ (doc.editor->GetDocument().getLine (plainSkin), "\t\n");
}
