/*
 * Generates module source into an editor and holds the result against expected text, with each
 * line's read-only state and tag where whole documents are compared. Two tests compare documents
 * with stored files through Describe and ExpectGolden; the other two find lines by their tags and
 * check indentation and replaced user sections directly. The golden folder comes from a build-time
 * macro, and an environment variable turns the same run into one that rewrites the files. Each
 * case builds its own ModuleFixture, so settings do not carry over from one to the next.
 */
#include "ModuleTestFixture.h"

using namespace ModuleTests;

// The whole class against golden texts. Each golden line reads
// "<R|E> [<tag>] <text>": read-only or editable, the line's tag, its text.
namespace
{
juce::File GoldenFile (const juce::String& name)
{
    return juce::File (TRELLANE_MODULE_GOLDEN_DIR).getChildFile (name);
}

// Turns the document into one string per line; a read-only brace tagged ctor.end would become "R
// [ctor.end] }". Line breaks are cut off so that the document's way of ending lines cannot decide
// a comparison, while trailing blanks stay and are compared.
juce::StringArray Describe (CCodeEditor& editor)
{
    juce::StringArray described;
    auto& document = editor.GetDocument();
    for (int i = 0; i < document.getNumLines(); ++i)
        described.add (juce::String (document.IsLineReadOnly (i) ? "R" : "E") + " [" + TagOf (editor, i) + "] "
                       + document.getLine (i).trimCharactersAtEnd ("\r\n"));
    return described;
}

// In writing mode the file is replaced first and then read back by the code below, so such a run
// compares the output with itself and proves nothing about it.
void ExpectGolden (CCodeEditor& editor, const juce::String& name)
{
    const auto actual = Describe (editor);
    const auto file = GoldenFile (name);
    // Set to write the golden files anew after a deliberate change; read them before committing.
    if (juce::SystemStats::getEnvironmentVariable ("TRELLANE_WRITE_GOLDEN", {}).isNotEmpty())
        file.replaceWithText (actual.joinIntoString ("\n") + "\n", false, false, "\n");

    auto expected = juce::StringArray::fromLines (file.loadFileAsString());
    // A described line starts with R or E and so cannot be empty. An empty last entry can only
    // come from the final line break.
    if (expected.size() > 0 && expected[expected.size() - 1].isEmpty())
        expected.remove (expected.size() - 1);

    // A file that does not exist loads as an empty string; without this check it would show up as
    // a mismatch in the first line.
    ASSERT_FALSE (expected.isEmpty()) << "no golden text " << file.getFullPathName();
    // Running to the longer count makes surplus lines on either side fail, because a StringArray
    // gives an empty string past its end. The first difference ends the helper, since one inserted
    // line would shift all the later ones, but the calling test goes on.
    for (int i = 0; i < juce::jmax (actual.size(), expected.size()); ++i)
        ASSERT_EQ (actual[i], expected[i]) << name << ", line " << i;
}
}

TEST (GeneratorGolden, NewModuleInTheEditorForm)
{
    ModuleFixture f;
    f.Generate (false);
    ExpectGolden (f.editor, "NewModule.editor.txt");

    // The document ends with the single blank, without a line break.
    EXPECT_TRUE (f.Text().endsWith ("\n "));
}

TEST (GeneratorGolden, BypassableIndentedModuleWithControlsInTheFileForm)
{
    ModuleFixture f;
    f.services.indentClass = true;
    f.services.useTabs = false;
    auto& tree = f.module.GetModuleTree();
    tree.setProperty (ModuleKeys::bypassable, true, nullptr);
    tree.setProperty (ModuleKeys::skinID, "Brushed Steel", nullptr);
    tree.setProperty (ModuleKeys::packageName, juce::String(), nullptr);
    f.AddControl ("knobA", 5, 6);
    f.AddControl ("paint")->MakeBackgroundObject();
    f.AddControl ("knobB", 7, 8)->skinned = false;
    f.Generate (true);
    ExpectGolden (f.editor, "BypassableModule.file.txt");
}

TEST (GeneratorGolden, IndentationFollowsTheEditorSettings)
{
    struct TCase
    {
        bool indentClass;
        bool tabs;
        const char* base;
        const char* body;
        const char* caseLine;
    };
    // Each row lists the leading white space expected for class members, method bodies and case
    // labels. With blanks one level is three characters, so an indented class gives 3, 6 and 9 and
    // one that is not indented 0, 3 and 6.
    for (auto c : { TCase { true, true, "\t", "\t\t", "\t\t\t" }, TCase { false, true, "", "\t", "\t\t" },
                    TCase { true, false, "   ", "      ", "         " }, TCase { false, false, "", "   ", "      " } })
    {
        SCOPED_TRACE (juce::String (c.indentClass ? "indented class, " : "class not indented, ") + (c.tabs ? "tabs" : "blanks"));
        ModuleFixture f;
        f.services.indentClass = c.indentClass;
        f.services.useTabs = c.tabs;
        f.AddControl ("knob1");
        f.Generate();
        auto lines = Lines (f.editor);
        const juce::String base (c.base), body (c.body), caseLine (c.caseLine);

        EXPECT_EQ (lines[FindTag (f.editor, "Initialize.signature")], base + "public void Initialize()");
        // The description stands three lines above the signature, so a line added to the method's
        // heading between them shifts this lookup.
        EXPECT_EQ (lines[FindTag (f.editor, "Initialize.signature") - 3], base + "//  do any initialization that the auto-generated code doesn't handle.");
        EXPECT_EQ (lines[FindTag (f.editor, "Initialize.pre-user")], body + "// add your own code here");
        EXPECT_TRUE (lines.contains (caseLine + "case Knob_Changed:   // doubleValue is the new OmbrixKnob value"));
        EXPECT_EQ (lines[FindTag (f.editor, "ctor.end")], base + "}");
        EXPECT_EQ (lines[FindTag (f.editor, "control.new")], body + "knob1 = new OmbrixKnob( \"knob1\", \"knob1\", this, 0.0, 1.0, 0.5 );");
        EXPECT_EQ (lines[FindTag (f.editor, "control.declaration")], base + "private OmbrixKnob knob1;");
        EXPECT_EQ (lines[FindTag (f.editor, "class declaration")], "public class MyModule extends OmbrixModule");
        EXPECT_EQ (lines[FindTag (f.editor, "class closing bracket")], "}");
    }
}

// Sections handed over replace the default content whole, an empty one
// included; a module that cannot be bypassed writes eleven methods and
// leaves a saved bypass section out.
TEST (GeneratorGolden, HandedOverSectionsReplaceTheDefaultsWhole)
{
    auto section = [] (const juce::String& tag, const juce::StringArray& lines)
    {
        TUserSection s;
        s.beginKey = tag;
        s.lines = lines;
        return s;
    };
    const juce::Array<TUserSection> sections { section ("Initialize.pre-user", {}),
                                               section ("EditComponentValue.pre-user", {}),
                                               section ("ProcessBypassedSample.pre-user", { "bypassed();" }),
                                               section ("user code and variables", { "int kept;" }) };
    for (bool markers : { false, true })
    {
        SCOPED_TRACE (markers ? "file form" : "editor form");
        ModuleFixture f;
        f.editor.ReplaceAllText ({}, false);
        f.module.GenerateModuleSource (&f.editor, &sections, markers);
        const auto lines = Lines (f.editor);

        const int initialize = FindTag (f.editor, "Initialize.pre-user");
        // The index walks down from the tag line. In the file form the closing marker takes one
        // line, so the next tag is two lines below instead of one; a default line left in between
        // fails both forms.
        int next = initialize + 1;
        if (markers)
            EXPECT_EQ (lines[next++], "\t//[/user-Initialize]");
        EXPECT_EQ (TagOf (f.editor, next), "Initialize.post-user");

        next = FindTag (f.editor, "EditComponentValue.pre-user") + 1;
        if (markers)
            EXPECT_EQ (lines[next++], "\t//[/user-EditComponentValue]");
        EXPECT_EQ (lines[next++], "\tsuper.EditComponentValue( component, newValue, newText );");
        EXPECT_EQ (TagOf (f.editor, next), "EditComponentValue.post-user");

        int methods = 0;
        for (int i = 0; i < lines.size(); ++i)
            if (TagOf (f.editor, i).endsWith (".override"))
                ++methods;
        EXPECT_EQ (methods, 11);
        EXPECT_FALSE (lines.contains ("bypassed();"));

        // The author's code stands in its section, not after it.
        const int code = FindTag (f.editor, "user code and variables");
        EXPECT_EQ (lines[code + 1], "int kept;");
        EXPECT_FALSE (f.editor.GetDocument().IsLineReadOnly (code + 1));
        // The code line is at code + 1. The file form has one more line before the class ends,
        // which puts the bracket at code + 3 instead of code + 2.
        EXPECT_EQ (TagOf (f.editor, code + (markers ? 3 : 2)), "class closing bracket");
    }
}
