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

juce::StringArray Describe (CCodeEditor& editor)
{
    juce::StringArray described;
    auto& document = editor.GetDocument();
    for (int i = 0; i < document.getNumLines(); ++i)
        described.add (juce::String (document.IsLineReadOnly (i) ? "R" : "E") + " [" + TagOf (editor, i) + "] "
                       + document.getLine (i).trimCharactersAtEnd ("\r\n"));
    return described;
}

void ExpectGolden (CCodeEditor& editor, const juce::String& name)
{
    const auto actual = Describe (editor);
    const auto file = GoldenFile (name);
    // Set to write the golden files anew after a deliberate change; read them before committing.
    if (juce::SystemStats::getEnvironmentVariable ("TRELLANE_WRITE_GOLDEN", {}).isNotEmpty())
        file.replaceWithText (actual.joinIntoString ("\n") + "\n", false, false, "\n");

    auto expected = juce::StringArray::fromLines (file.loadFileAsString());
    if (expected.size() > 0 && expected[expected.size() - 1].isEmpty())
        expected.remove (expected.size() - 1);

    ASSERT_FALSE (expected.isEmpty()) << "no golden text " << file.getFullPathName();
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
