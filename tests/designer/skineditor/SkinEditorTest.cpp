#include "SkinEditorTestSupport.h"

#include "runtime/controls/panel/OmbrixKnob.h"
#include "support/LogCapture.h"

#include <regex>

namespace
{
    // A template that uses every part of the grammar.
    const char* const grammarTemplate = R"(<?xml version="1.0" encoding="UTF-8"?>
<skin ID="{UUID}" Name="{Text}" IDEName_Name="Skin Name" type="grammar"
      defaultWidth="{Int 1-999}" IDEName_defaultWidth="Width" DefaultVal_defaultWidth="40"
      mode="{Choice=one way,other way}" IDEName_mode="Mode" DefaultVal_mode="other way"
      tint="{Color}" IDEName_tint="Tint" DefaultVal_tint="ff00ff00" both="{UUID}{Int}" fixed="7">
  <Sections>
    <_IDEGroup_ _group_name_="Looks">
      <a size="{Float}" IDEName_size="Size"/>
      <b ID="{UUID}" Type="image" Data="{Image}" IDEName_Data="Picture"/>
    </_IDEGroup_>
    <num_RepeatSectionIncrementerFrom0_ IDEName="Digits">
      <normal value="{Int}" IDEName_value="Digit Value"/>
    </num_RepeatSectionIncrementerFrom0_>
    <extra_RepeatSectionIncrementerFrom1_ IDEName="Extras" _optional="1">
      <normal label="{Text}" IDEName_label="Extra Label"/>
    </extra_RepeatSectionIncrementerFrom1_>
  </Sections>
</skin>
)";

    // The order of the members is part of the design. They are destroyed from last to first, so
    // the editor goes while its listener, its server and the installed prompts still exist, and
    // the folders are deleted from disk at the very end.
    struct EditorFixture
    {
        EditorFixture()
        {
            // The file is on disk before the editor is told of the folder, so the editor finds it
            // however early it looks.
            folders.WriteTemplate ("grammar", grammarTemplate);
            editor.SetFolders (folders.templates, folders.skins);
            editor.AddListener (&saved);
            editor.globalsServer = &server;
        }

        // Asks the editor for its tree at each call, since loading may put a new one in place. A
        // ValueTree is a handle to shared data: setting a property through the result changes the
        // editor's own tree. Without a "Sections" child the result is an invalid tree.
        juce::ValueTree Sections() const { return editor.GetWorkingTree().getChildWithName ("Sections"); }

        TSkinFolders folders;
        TSkinPrompts prompts;
        ScopedDesignerPrompts installed { prompts };
        TSkinServer server;
        TSavedSkins saved { &server };
        SkinEditor editor { nullptr, &server };
    };
}

TEST (SkinEditorTemplates, PlaceholdersBecomeRowsInTheOrderOfTheWalk)
{
    EditorFixture f;
    f.editor.NewSkin();

    EXPECT_EQ (f.editor.GetCurrentTemplatePath(), f.folders.templates.getChildFile ("grammar.skintemplate").getFullPathName());
    // The root's rows follow "Skin Type"; "{UUID}" and plain values give none.
    EXPECT_EQ (RowLabelsOf (f.editor), juce::StringArray ({ "Skin Type", "Skin Name", "Width", "Mode", "Tint",
                                                            "Size", "Picture", "Digits", "Digit Value", "Extras" }));
    // The group's two elements share one section; the mandatory repeat node
    // made its first instance, the optional one none.
    EXPECT_EQ (SectionsOf (f.editor), juce::StringArray ({ "Looks", "num0" }));

    // Loading swaps a placeholder for its default and keeps the placeholder beside it. For the
    // width, "{Int 1-999}" moves to _OrigVal_defaultWidth and "40" from DefaultVal_defaultWidth
    // takes its place. Name has no default and becomes empty. Two placeholders in one value, as in
    // "both", are no placeholder and stay as text; the plain "7" of "fixed" gets no _OrigVal_
    // entry.
    const auto root = f.editor.GetWorkingTree();
    EXPECT_EQ (root["defaultWidth"].toString(), "40");
    EXPECT_EQ (root["_OrigVal_defaultWidth"].toString(), "{Int 1-999}");
    EXPECT_EQ (root["Name"].toString(), "");
    EXPECT_EQ (root["both"].toString(), "{UUID}{Int}");
    EXPECT_FALSE (root.hasProperty ("_OrigVal_fixed"));

    // The choices are split at the comma alone, so "one way,other way" gives two entries that keep
    // their inner spaces.
    auto* mode = FindRow<juce::ChoicePropertyComponent> (f.editor, "Mode");
    ASSERT_NE (mode, nullptr);
    EXPECT_EQ (mode->getChoices(), juce::StringArray ({ "one way", "other way" }));

    auto* tint = FindRow<SkinColorButtonProp> (f.editor, "Tint");
    ASSERT_NE (tint, nullptr);
    EXPECT_EQ (tint->getButtonText(), "ff00ff00");

    // The repeat element stays in the tree beside its instances and holds their counters.
    // Numbering starts at 0 here, so after the automatic first instance, num0, the count is 1 and
    // the next number is 0 + 1 = 1.
    const auto digits = f.Sections().getChildWithName ("num_RepeatSectionIncrementerFrom0_");
    EXPECT_EQ (digits["numSections"].toString(), "1");
    EXPECT_EQ (digits["nextSectionVal"].toString(), "1");
    EXPECT_TRUE (f.Sections().getChildWithName ("num0").isValid());
    EXPECT_EQ (f.Sections().getChildWithName ("num0")["repeater"].toString(), "1");
    const auto extras = f.Sections().getChildWithName ("extra_RepeatSectionIncrementerFrom1_");
    // Before the first "+" an optional section has no counter at all. After "+" and "-" it has one
    // that reads "0", as the next test shows, so code reading it must accept both.
    EXPECT_FALSE (extras.hasProperty ("numSections"));
    // Filling in defaults and making the first instance are part of loading and do not count as
    // the author's edits.
    EXPECT_FALSE (f.editor.HasUnsavedChanges());
}

TEST (SkinEditorTemplates, PlusAndMinusNumberTheSectionsWithoutGaps)
{
    EditorFixture f;
    f.editor.NewSkin();
    // Both handles stay good through the calls below: sections are added and removed next to these
    // two elements, and the new counter values can be read through the same handles.
    auto digits = f.Sections().getChildWithName ("num_RepeatSectionIncrementerFrom0_");
    auto extras = f.Sections().getChildWithName ("extra_RepeatSectionIncrementerFrom1_");

    // Mandatory, from 0: the last instance stays, but the preview is refreshed.
    f.editor.RemoveSection (digits);
    EXPECT_TRUE (f.Sections().getChildWithName ("num0").isValid());
    EXPECT_EQ (digits["numSections"].toString(), "1");
    EXPECT_FALSE (f.editor.HasUnsavedChanges());

    // The new instance takes the number held in nextSectionVal, here 1, and both counters then go
    // up by one, to 2 and 2.
    f.editor.AddSection (digits);
    EXPECT_EQ (digits["numSections"].toString(), "2");
    EXPECT_EQ (digits["nextSectionVal"].toString(), "2");
    EXPECT_TRUE (f.Sections().getChildWithName ("num1").isValid());
    EXPECT_TRUE (SectionsOf (f.editor).contains ("num1"));
    EXPECT_TRUE (f.editor.HasUnsavedChanges());
    // Removing takes the instance with the highest number, num1, and leaves num0, which is why the
    // numbers stay without gaps.
    f.editor.RemoveSection (digits);
    EXPECT_FALSE (f.Sections().getChildWithName ("num1").isValid());
    EXPECT_FALSE (SectionsOf (f.editor).contains ("num1"));

    // Optional, from 1: "+" makes instance 1, "-" takes it away again.
    f.editor.AddSection (extras);
    EXPECT_TRUE (f.Sections().getChildWithName ("extra1").isValid());
    EXPECT_EQ (extras["numSections"].toString(), "1");
    // The next number is the start plus the count. From 1 with one instance that is 2; after the
    // removal it is 1 + 0 = 1 again, so the next "+" would make extra1 once more.
    EXPECT_EQ (extras["nextSectionVal"].toString(), "2");
    EXPECT_TRUE (RowLabelsOf (f.editor).contains ("Extra Label"));
    f.editor.RemoveSection (extras);
    EXPECT_FALSE (f.Sections().getChildWithName ("extra1").isValid());
    EXPECT_EQ (extras["numSections"].toString(), "0");
    EXPECT_EQ (extras["nextSectionVal"].toString(), "1");
}

// A repeat section the template gives no label to is labelled with its
// element's name, so that its buttons say what they repeat.
TEST (SkinEditorTemplates, AnUnlabelledRepeatSectionIsNamedByItsElement)
{
    // Set up by hand, because the fixture would bring its own template. The order is the
    // fixture's: template file, prompts, server, editor, then the folders.
    TSkinFolders folders;
    folders.WriteTemplate ("plain", R"(<skin type="plain" Name="{Text}" IDEName_Name="Skin Name">
  <row_RepeatSectionIncrementerFrom1_ _optional="1"><x v="{Int}"/></row_RepeatSectionIncrementerFrom1_>
</skin>)");
    TSkinPrompts prompts;
    ScopedDesignerPrompts installed { prompts };
    TSkinServer server;
    SkinEditor editor { nullptr, &server };
    editor.SetFolders (folders.templates, folders.skins);
    editor.NewSkin();
    EXPECT_EQ (RowLabelsOf (editor), juce::StringArray ({ "Skin Type", "Skin Name", "row_RepeatSectionIncrementerFrom1_" }));
}

// More text and number rows than any shipped template has: an edit in each
// of them marks the skin unsaved, the first rows' as well as the last's.
TEST (SkinEditorTemplates, EveryTextRowOfALongTemplateMarksTheSkinChanged)
{
    // Builds twelve elements that alternate between text and number rows: for i = 1 the value is
    // "{Text}", for i = 2 it is "{Int}", labelled "Row 1" and "Row 2".
    juce::String rows;
    for (int i = 1; i <= 12; ++i)
        rows << "    <r" << i << " v=\"{" << (i % 2 == 0 ? "Int" : "Text") << "}\" IDEName_v=\"Row " << i << "\"/>\n";
    TSkinFolders folders;
    folders.WriteTemplate ("long", "<skin ID=\"{UUID}\" Name=\"{Text}\" IDEName_Name=\"Skin Name\" type=\"long\">\n"
                                   "  <Sections>\n" + rows + "  </Sections>\n</skin>\n");
    TSkinPrompts prompts;
    ScopedDesignerPrompts installed (prompts);
    SkinEditor editor (nullptr, nullptr);
    editor.SetFolders (folders.templates, folders.skins);
    editor.NewSkin();

    for (int i = 1; i <= 12; ++i)
    {
        auto* row = FindRow<juce::TextPropertyComponent> (editor, "Row " + juce::String (i));
        ASSERT_NE (row, nullptr) << i;
        // The mark is cleared before each edit. Otherwise the first row's edit would leave it set
        // and the checks for the other eleven rows would pass without proving anything.
        editor.SetChanged (false);
        // A string of digits is accepted as text and as a number, so one value serves both kinds
        // of row. It also differs from row to row (3, 6, 9 and so on), which would show an edit
        // landing in the wrong element.
        row->setText (juce::String (i * 3));
        EXPECT_TRUE (editor.HasUnsavedChanges()) << "row " << i;
        // Row i belongs to child i - 1 of Sections, because the loop counts from 1 and the tree's
        // children from 0.
        EXPECT_EQ (editor.GetWorkingTree().getChildWithName ("Sections").getChild (i - 1)["v"].toString(), juce::String (i * 3));
    }
}

TEST (SkinEditorTemplates, BadFilesAreLoggedAndChangeNothing)
{
    EditorFixture f;
    f.editor.NewSkin();
    // This copies the handle and not the tree. The comparison after the failed load therefore asks
    // whether the editor still holds the very same tree object; a fresh tree with equal content
    // would fail it.
    const auto before = f.editor.GetWorkingTree();
    const auto rowsBefore = RowsOf (f.editor).size();

    auto bad = f.folders.root.getChildFile ("bad.skinproject");
    // An opening tag that is never closed cannot be parsed as XML, so the load fails before there
    // is a tree to show.
    bad.replaceWithText ("<skin");
    LogCapture log;
    f.editor.LoadTemplate (bad);
    EXPECT_TRUE (log.Contains ("SkinEditor::LoadTemplate bad template file chosen => " + bad.getFullPathName()));
    EXPECT_EQ (f.editor.GetWorkingTree(), before);
    EXPECT_EQ (RowsOf (f.editor).size(), rowsBefore);
}

TEST (SkinEditorTemplates, WithoutTemplatesNewLoadsNothing)
{
    TSkinFolders folders;
    TSkinPrompts prompts;
    ScopedDesignerPrompts installed (prompts);
    SkinEditor editor (nullptr, nullptr);
    editor.SetFolders (folders.templates, folders.skins);
    // The "Skin Type" row is there before a template is loaded, since it is the row that picks
    // one. With an empty folder it has nothing to offer.
    auto* type = FindRow<juce::ChoicePropertyComponent> (editor, "Skin Type");
    ASSERT_NE (type, nullptr);
    EXPECT_TRUE (type->getChoices().isEmpty());
    LogCapture log;
    editor.NewSkin();
    EXPECT_TRUE (editor.GetCurrentTemplatePath().isEmpty());
    // NewSkin still goes through LoadTemplate when there is nothing to choose, with an empty path.
    // That is why the message ends right after the arrow.
    EXPECT_TRUE (log.Text().contains ("SkinEditor::LoadTemplate bad template file chosen => "));
}

//==============================================================================
TEST (SkinEditorSave, ProjectReopensWithEveryValueAndASecondSaveAsksAndKeepsTheId)
{
    EditorFixture f;
    const auto picture = f.folders.WritePicture ("face.png", juce::Colours::orange);
    f.editor.NewSkin();
    f.editor.GetSkinNameValue().setValue ("Mine");
    // Child 0 of Sections is the "Looks" group, and "b" lies inside it. The tree is given the
    // picture's full path; saving copies the picture next to the skin and writes the bare file
    // name in the skin file.
    f.editor.GetWorkingTree().getChildWithName ("Sections").getChild (0).getChildWithName ("b")
        .setProperty ("Data", picture.getFullPathName(), nullptr);
    // Makes num1, and the next line fills its first child. The value of num0 is left empty, so the
    // two instances differ and a mix-up after reopening would be noticed.
    f.editor.AddSection (f.Sections().getChildWithName ("num_RepeatSectionIncrementerFrom0_"));
    f.Sections().getChildWithName ("num1").getChild (0).setProperty ("value", "9", nullptr);
    f.editor.SaveSkin();

    // A save goes to a folder made of the type and the name, and both files repeat the name:
    // grammar/Mine/Mine.skin and grammar/Mine/Mine.skinproject.
    const auto folder = f.folders.skins.getChildFile ("grammar/Mine");
    const auto project = folder.getChildFile ("Mine.skinproject");
    const auto skinFile = folder.getChildFile ("Mine.skin");
    ASSERT_TRUE (project.existsAsFile());
    ASSERT_TRUE (skinFile.existsAsFile());
    EXPECT_TRUE (folder.getChildFile ("face.png").existsAsFile());
    EXPECT_EQ (f.prompts.informed, juce::StringArray ("Save Successful!|Skin saved to '" + skinFile.getFullPathName() + "'."));
    EXPECT_EQ (f.saved.files, juce::Array<juce::File> ({ skinFile }));
    EXPECT_EQ (f.saved.types, juce::StringArray ("grammar"));
    EXPECT_FALSE (f.editor.HasUnsavedChanges());
    EXPECT_TRUE (f.editor.WasSkinSavedSinceCreation());

    const auto projectText = project.loadFileAsString();
    EXPECT_TRUE (projectText.contains ("\r\n"));
    // The project stores an edited value as the new default and puts the placeholder back:
    // Name="{Text}" with DefaultVal_Name="Mine". Loading it then works like loading a template,
    // and the author's value returns as the default.
    EXPECT_TRUE (projectText.contains ("DefaultVal_Name=\"Mine\""));
    EXPECT_TRUE (projectText.contains ("_TemplateFrom_=\"" + f.editor.GetCurrentTemplatePath() + "\""));
    EXPECT_TRUE (projectText.contains ("Name=\"{Text}\""));

    auto skinXml = juce::parseXML (skinFile);
    ASSERT_NE (skinXml, nullptr);
    EXPECT_EQ (skinXml->getStringAttribute ("Name"), "Mine");
    // The width comes from defaultWidth, 40. The template has no height, and 1 stands in for it,
    // so the text still has both numbers.
    EXPECT_EQ (skinXml->getStringAttribute ("defaultSize"), "40,1");
    const auto firstId = skinXml->getStringAttribute ("ID");
    EXPECT_EQ (firstId.length(), 32);
    EXPECT_EQ (firstId, firstId.toLowerCase());
    // In the skin file "b" is a direct child of Sections. The group element around it serves the
    // editor's panel and is dropped on saving, while its content moves up in its place.
    auto* b = skinXml->getChildByName ("Sections")->getChildByName ("b");
    ASSERT_NE (b, nullptr);
    EXPECT_EQ (b->getStringAttribute ("Data"), "face.png");
    EXPECT_EQ (b->getStringAttribute ("ID").length(), 32);

    // Reopening the project restores every row's value and its sections.
    f.prompts.fileAnswer = project;
    f.editor.OpenSkin();
    EXPECT_EQ (f.editor.GetSkinNameValue().toString(), "Mine");
    EXPECT_EQ (f.Sections().getChildWithName ("num1").getChild (0)["value"].toString(), "9");
    EXPECT_EQ (f.Sections().getChildWithName ("num_RepeatSectionIncrementerFrom0_")["numSections"].toString(), "2");
    // The project already holds num0 and num1 with a count of 2. Loading must take these as they
    // are; making a first instance again, as for a new template, would add a third here.
    EXPECT_FALSE (f.Sections().getChildWithName ("num2").isValid());
    EXPECT_TRUE (f.editor.GetCurrentTemplatePath().endsWith ("grammar.skintemplate"));
    // Its template is the current one already: nothing is left to swallow
    // the author's next choice of skin type.
    EXPECT_FALSE (f.editor.IsIgnoringNextTemplateChange());
    EXPECT_EQ (FindRow<SkinImageButtonProp> (f.editor, "Picture")->getButtonText(), "face.png");

    // The same name again: asked, overwritten, same id, the controls told.
    f.editor.SetChanged (true);
    f.prompts.asked.clear();
    // By now the listener has handed the first save to the server, which added it to its user
    // skins. FindUserSkin can therefore answer for "Mine" of type "grammar", which is what the
    // name check needs to see a duplicate.
    f.editor.SaveSkin();
    EXPECT_EQ (f.prompts.asked, juce::StringArray ("Duplicate Skin Name|There's already a user skin with this name. Do you want to overwrite it?"));
    auto again = juce::parseXML (skinFile);
    EXPECT_EQ (again->getStringAttribute ("ID"), firstId);
    EXPECT_EQ (juce::parseXML (project)->getStringAttribute ("ID"), firstId) << "the project keeps the skin's id";
    // The detach call names the skin by its id, so it depends on the id surviving the overwrite.
    EXPECT_TRUE (f.server.calls.contains ("DetachSkinFromControls " + firstId));
    EXPECT_TRUE (f.server.calls.contains ("ReloadUserSkins"));

    // Declining the overwrite writes nothing and keeps the mark.
    f.editor.SetChanged (true);
    f.prompts.yesNoAnswer = false;
    const auto written = skinFile.getLastModificationTime();
    f.editor.SaveSkin();
    EXPECT_EQ (skinFile.getLastModificationTime(), written);
    EXPECT_TRUE (f.editor.HasUnsavedChanges());
}

namespace
{
    // A saved file's text as its golden form: lines ended by CR LF, the
    // test's folders and every made id replaced by fixed words.
    juce::String GoldenFormOf (const juce::File& file, const juce::File& root)
    {
        const auto text = file.loadFileAsString();
        // With the CR LF pairs taken out, a line feed that remains had no carriage return before
        // it.
        EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n')) << file.getFileName() << ": every line ends in CR LF";
        const auto plain = text.replace ("\r\n", "\n").replace (root.getFullPathName(), "ROOT");
        // Ids are made anew for each skin, so they could never equal a stored text. The pattern
        // takes lower-case digits alone: an id written in upper case stays as it is and shows up
        // as a difference.
        return juce::String (std::regex_replace (plain.toStdString(), std::regex ("[0-9a-f]{32}"), "ID"));
    }

    // Compares line by line and stops at the first difference. ASSERT leaves just this function,
    // so the calling test goes on and still compares its second file.
    void ExpectGolden (const juce::String& actual, const juce::String& name)
    {
        const auto file = juce::File (TRELLANE_SKIN_GOLDEN_DIR).getChildFile (name);
        // Set to write the golden files anew after a deliberate change; read them before committing.
        if (juce::SystemStats::getEnvironmentVariable ("TRELLANE_WRITE_GOLDEN", {}).isNotEmpty())
            file.replaceWithText (actual, false, false, "\n");
        // When the variable above is set, this reads back the text just written, so such a run
        // renews the files and compares nothing of value. Splitting into lines also makes the
        // comparison independent of how the golden file ends its lines.
        const auto expected = juce::StringArray::fromLines (file.loadFileAsString());
        const auto lines = juce::StringArray::fromLines (actual);
        ASSERT_GT (expected.size(), 1) << "no golden text " << file.getFullPathName();
        // Runs to the end of the longer text. A StringArray gives an empty string for an index
        // past its end, so a surplus line with text in it fails against "".
        for (int i = 0; i < juce::jmax (lines.size(), expected.size()); ++i)
            ASSERT_EQ (lines[i], expected[i]) << name << ", line " << i;
    }
}

// Both files of one save against their golden forms: the project keeps the
// placeholders with the author's values beside them and names its template;
// the skin has none of the editor's attributes, its size, ids of 32
// lower-case digits, bare picture names and its sections in document order.
TEST (SkinEditorSave, BothFilesHaveTheirGoldenForms)
{
    EditorFixture f;
    const auto picture = f.folders.WritePicture ("face.png", juce::Colours::orange);
    f.editor.NewSkin();
    f.editor.GetSkinNameValue().setValue ("Gold");
    // The choice made in the row's own box, as the author makes it.
    auto* mode = FindRow<juce::ChoicePropertyComponent> (f.editor, "Mode");
    ASSERT_NE (mode, nullptr);
    // The property component does not hand out its combo box, so it is looked for among the child
    // components.
    juce::ComboBox* modeBox = nullptr;
    for (auto* child : mode->getChildren())
        if (auto* box = dynamic_cast<juce::ComboBox*> (child))
            modeBox = box;
    ASSERT_NE (modeBox, nullptr);
    // Item 0 is "one way", while the template's default is "other way", so the golden files can
    // tell a saved choice from an untouched one. The synchronous notification matters: the row's
    // listeners have run when the call returns, and a queued one could still be waiting when
    // SaveSkin reads the tree.
    modeBox->setSelectedItemIndex (0, juce::sendNotificationSync);
    f.Sections().getChild (0).getChildWithName ("a").setProperty ("size", "0.5", nullptr);
    f.Sections().getChild (0).getChildWithName ("b").setProperty ("Data", picture.getFullPathName(), nullptr);
    f.Sections().getChildWithName ("num0").getChild (0).setProperty ("value", "3", nullptr);
    // The optional section has no instance until this call, so extra1 can be filled in only after
    // it.
    f.editor.AddSection (f.Sections().getChildWithName ("extra_RepeatSectionIncrementerFrom1_"));
    f.Sections().getChildWithName ("extra1").getChild (0).setProperty ("label", "first", nullptr);
    f.editor.SaveSkin();

    const auto folder = f.folders.skins.getChildFile ("grammar/Gold");
    ExpectGolden (GoldenFormOf (folder.getChildFile ("Gold.skinproject"), f.folders.root), "Gold.skinproject");
    ExpectGolden (GoldenFormOf (folder.getChildFile ("Gold.skin"), f.folders.root), "Gold.skin");
    EXPECT_TRUE (folder.getChildFile ("face.png").existsAsFile());
}

TEST (SkinEditorSave, ListenersAreToldLastAddedFirst)
{
    EditorFixture f;
    juce::StringArray order;
    // Without a server these two just record. The fixture's own listener is registered as well but
    // has no order list, so it leaves no entry.
    TSavedSkins a (nullptr, "A"), b (nullptr, "B");
    a.order = b.order = &order;
    f.editor.AddListener (&a);
    f.editor.AddListener (&b);
    f.editor.AddListener (&a);   // no duplicates
    f.editor.NewSkin();
    f.editor.GetSkinNameValue().setValue ("Order");
    f.editor.SaveSkin();
    // The second AddListener for A changed nothing. Had it added A twice, A would be listed twice;
    // had it moved A to the end, the order would be A, B.
    EXPECT_EQ (order, juce::StringArray ({ "B", "A" }));
}

TEST (SkinEditorSave, UnusableNamesAndBuiltInNamesWriteNothing)
{
    EditorFixture f;
    f.editor.NewSkin();
    // The first two names are blank. The others contain a parent step or a separator and would
    // lead out of the skin's own folder, for instance "a/b" into a folder "b" inside "a".
    for (const auto* name : { "", " ", "..", "../x", "a/b" })
    {
        f.prompts.informed.clear();
        f.editor.GetSkinNameValue().setValue (name);
        f.editor.SaveSkin();
        EXPECT_EQ (f.prompts.informed, juce::StringArray ("Name Missing!|Please type in a name for this skin.")) << name;
    }
    // Counts folders too: a refused name must not even leave an empty type folder behind.
    EXPECT_EQ (f.folders.skins.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    // Taken from the skins folder, "../x" would land directly under the root, where the count
    // above does not look.
    EXPECT_EQ (f.folders.root.getChildFile ("x").exists(), false);

    // The array owns the new skin. Lookups compare name and type, so both must be set to match
    // what the editor is about to save.
    auto* factory = f.server.factorySkins.add (new Skin());
    factory->LoadFromTree (juce::ValueTree::fromXml ("<skin ID=\"5b03a1dcf89f4f9dad05f22ff125ff01\" Name=\"Built\" type=\"grammar\"/>"));
    factory->SetSkinType ("grammar");
    f.prompts.informed.clear();
    f.editor.GetSkinNameValue().setValue ("Built");
    f.editor.SaveSkin();
    // A built-in skin cannot be overwritten: the author is told to choose another name, and no
    // yes-or-no question is offered as it is for a user skin.
    EXPECT_EQ (f.prompts.informed, juce::StringArray ("Duplicate Skin Name|There's already a skin with this name. Please choose a new name."));
    EXPECT_EQ (f.folders.skins.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_TRUE (f.saved.files.isEmpty());
}

TEST (SkinEditorSave, AFailedWriteWarnsAndLeavesTheEarlierSkinWhole)
{
    EditorFixture f;
    f.editor.NewSkin();
    f.editor.GetSkinNameValue().setValue ("Kept");
    f.editor.SaveSkin();
    const auto folder = f.folders.skins.getChildFile ("grammar/Kept");
    const auto before = folder.getChildFile ("Kept.skin").loadFileAsString();
    ASSERT_TRUE (before.isNotEmpty());

    auto edited = f.editor.GetWorkingTree();
    // The new width makes a later save differ from the first: the skin would say "77,1" where it
    // said "40,1". Without a change, an overwritten file could look untouched. The property is set
    // past the rows, so the unsaved mark is set by hand next.
    edited.setProperty ("defaultWidth", "77", nullptr);
    f.editor.SetChanged (true);
    // The folder refuses new files: read-only for an ordinary user; for the
    // superuser, whom permissions do not bind, the project's name is taken
    // by a folder that no file can replace.
    const auto project = folder.getChildFile ("Kept.skinproject");
    if (geteuid() == 0)
    {
        project.deleteFile();
        project.createDirectory();
        // An empty folder could be removed by a plain delete and the save would then succeed. The
        // file inside prevents that.
        project.getChildFile ("taken").replaceWithText ("x");
    }
    else
    {
        folder.setReadOnly (true);
    }
    f.editor.SaveSkin();
    // Writing is allowed again before the first assertion. A failed ASSERT leaves the test at
    // once, and the fixture could then not delete the files in a read-only folder.
    folder.setReadOnly (false);

    ASSERT_EQ (f.prompts.warned.size(), 1) << f.prompts.asked.joinIntoString (";") << f.prompts.informed.joinIntoString (";");
    // The warning names the project, so the save gave up there and did not go on to the skin file,
    // whose content is compared next.
    EXPECT_TRUE (f.prompts.warned[0].contains (project.getFullPathName()));
    EXPECT_EQ (folder.getChildFile ("Kept.skin").loadFileAsString(), before);
    EXPECT_TRUE (f.editor.HasUnsavedChanges());
    // The one entry comes from the first save: listeners hear of completed saves and not of
    // attempts.
    EXPECT_EQ (f.saved.files.size(), 1);
    EXPECT_EQ (f.prompts.informed.size(), 1);   // only the first save succeeded
}

// The skin file cannot be replaced (a folder holds its name) after the
// project could have been: the project keeps its earlier content too, so the
// two files never come from different saves.
TEST (SkinEditorSave, AFailedSkinFileKeepsTheEarlierProjectToo)
{
    EditorFixture f;
    f.editor.NewSkin();
    f.editor.GetSkinNameValue().setValue ("Paired");
    f.editor.SaveSkin();
    const auto folder = f.folders.skins.getChildFile ("grammar/Paired");
    const auto project = folder.getChildFile ("Paired.skinproject");
    const auto skinFile = folder.getChildFile ("Paired.skin");
    const auto projectBefore = project.loadFileAsString();
    ASSERT_TRUE (projectBefore.isNotEmpty());

    auto edited = f.editor.GetWorkingTree();
    edited.setProperty ("defaultWidth", "77", nullptr);
    f.editor.SetChanged (true);
    // A file and a folder cannot share a name, so the skin file goes before the folder takes its
    // place. The content in that folder keeps it from being deleted as an empty one.
    skinFile.deleteFile();
    ASSERT_TRUE (skinFile.createDirectory());
    skinFile.getChildFile ("taken").replaceWithText ("x");
    f.editor.SaveSkin();

    ASSERT_EQ (f.prompts.warned.size(), 1) << f.prompts.asked.joinIntoString (";") << f.prompts.informed.joinIntoString (";");
    EXPECT_TRUE (f.prompts.warned[0].contains (skinFile.getFullPathName()));
    // The old project says 40 and the edited tree 77, so equal text shows that the new project did
    // not stay in place once the skin file had failed.
    EXPECT_EQ (project.loadFileAsString(), projectBefore);
    // The pattern matches names that begin with a dot, the form in which hidden temporary files
    // would remain.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFiles, ".*"), 0) << "no temporary file is left";
    EXPECT_TRUE (f.editor.HasUnsavedChanges());
    EXPECT_EQ (f.saved.files.size(), 1);
}

TEST (SkinEditorSave, AFailedCopyWritesNeitherFile)
{
    EditorFixture f;
    const auto picture = f.folders.WritePicture ("face.png", juce::Colours::blue);
    f.editor.NewSkin();
    f.editor.GetSkinNameValue().setValue ("NoCopy");
    f.editor.GetWorkingTree().getChildWithName ("Sections").getChild (0).getChildWithName ("b")
        .setProperty ("Data", picture.getFullPathName(), nullptr);
    // A folder where the copy should go makes the copy fail.
    const auto folder = f.folders.skins.getChildFile ("grammar/NoCopy");
    // This also creates the folders above it, so the skin's folder exists before the save and
    // holds nothing but the obstacle.
    folder.getChildFile ("face.png").createDirectory();
    folder.getChildFile ("face.png/keep").replaceWithText ("x");
    f.editor.SaveSkin();
    ASSERT_EQ (f.prompts.warned.size(), 1);
    EXPECT_EQ (f.prompts.warned[0], "Failed to Copy Files!|The file '" + picture.getFullPathName()
                                        + "' included in this skin was not copied to the skin project folder.");
    // The pictures have to be in place before either file is kept; otherwise the skin would name a
    // picture that its folder lacks.
    EXPECT_FALSE (folder.getChildFile ("NoCopy.skin").exists());
    EXPECT_FALSE (folder.getChildFile ("NoCopy.skinproject").exists());
    EXPECT_TRUE (f.saved.files.isEmpty());
}

//==============================================================================
TEST (SkinEditorShippedTemplates, EveryTemplateLoadsSavesAndItsSkinLoads)
{
    TSkinFolders folders;
    TSkinPrompts prompts;
    ScopedDesignerPrompts installed (prompts);
    TSkinServer server;
    SkinEditor editor (nullptr, &server);
    // Templates are read from the built resources, while the saved skins go to the temporary
    // folder, so the shipped files are not written to.
    editor.SetFolders (TSkinFolders::ShippedTemplates(), folders.skins);
    const auto picture = folders.WritePicture ("part.png", juce::Colours::green, 24, 24);

    // The main loop walks whatever files it finds and would pass on an empty folder. This list
    // makes a missing template fail; a template not listed here is still tested below.
    const juce::StringArray expectedTypes { "knob", "dial-ring", "button", "toggle", "switch", "jack", "midijack", "led",
                                            "horiz-slider", "vert-slider", "vert-vumeter", "horiz-vumeter",
                                            "analog-vumeter", "digital-counter" };
    juce::StringArray found;
    for (const auto& file : editor.GetTemplateFiles())
        found.add (SkinTemplate::BaseName (file.getFullPathName()));
    for (const auto& type : expectedTypes)
        EXPECT_TRUE (found.contains (type)) << type;

    for (const auto& file : editor.GetTemplateFiles())
    {
        const auto type = SkinTemplate::BaseName (file.getFullPathName());
        editor.Clear();
        editor.LoadTemplate (file);
        // The type inside the template must equal the file's base name. The path of the saved skin
        // is built from it further down.
        EXPECT_EQ (editor.GetWorkingTree()["type"].toString(), type);
        EXPECT_EQ (editor.GetCurrentTemplatePath(), file.getFullPathName()) << type;
        EXPECT_GT (RowsOf (editor).size(), 3) << type;
        ASSERT_NE (FindRow<juce::TextPropertyComponent> (editor, "Skin Name"), nullptr) << type;
        // The same one-colour picture goes into the image rows, so whichever of them a control
        // draws, the pixel count below can recognise it.
        for (auto* row : RowsOf (editor))
            if (auto* image = dynamic_cast<SkinImageButtonProp*> (row))
                image->GetValue().setValue (picture.getFullPathName());
        editor.GetSkinNameValue().setValue ("Made " + type);
        prompts.informed.clear();
        editor.SaveSkin();
        ASSERT_EQ (prompts.informed.size(), 1) << type;
        EXPECT_TRUE (prompts.informed[0].startsWith ("Save Successful!")) << type;

        // For the knob this is knob/Made knob/Made knob.skin; the space in the name is kept in the
        // folder and in the file.
        const auto skinFile = folders.skins.getChildFile (type).getChildFile ("Made " + type).getChildFile ("Made " + type + ".skin");
        Skin skin;
        ASSERT_TRUE (skin.LoadFromFile (skinFile.getFullPathName())) << type;
        EXPECT_EQ (skin.GetSkinType(), type);
        EXPECT_EQ (skin.GetName(), "Made " + type);
        // The size is stored as one text, "width,height", and has to be parsed before the width is
        // asked for.
        skin.ParseDefaultSize();
        EXPECT_GT (skin.GetDefaultWidth(), 0) << type;
        EXPECT_GT (skin.GetSectionCount(), 0) << type;
        EXPECT_TRUE (skinFile.getSiblingFile ("part.png").existsAsFile()) << type;

        // A fresh control of the type wears the saved skin: its pictures,
        // all green, are what it draws.
        editor.Clear();
        auto* control = editor.GetPreviewControl();
        ASSERT_NE (control, nullptr) << type;
        control->ApplySkin (skin);
        // The preview for a ring is a knob, and applying the skin as the knob's own is not enough.
        // The ring goes in by a separate call that takes the saved file as a tree.
        if (type == "dial-ring")   // a knob wears a ring as its ring
        {
            auto* knob = dynamic_cast<OmbrixKnob*> (control);
            ASSERT_NE (knob, nullptr);
            auto xml = juce::parseXML (skinFile);
            ASSERT_NE (xml, nullptr);
            knob->SetDialRingSkinFromTree (juce::ValueTree::fromXml (*xml));
        }
        auto* component = control->component;
        // A control that has not been laid out may have no area, and a snapshot of it would
        // contain no pixels to count.
        if (component->getWidth() < 1 || component->getHeight() < 1)
            component->setSize (skin.GetDefaultWidth(), skin.GetDefaultHeight());
        const auto drawn = component->createComponentSnapshot (component->getLocalBounds());
        int green = 0, needle = 0;
        for (int y = 0; y < drawn.getHeight(); ++y)
            for (int x = 0; x < drawn.getWidth(); ++x)
            {
                // Compares all four channels exactly. Pixels blended at an edge or drawn half
                // transparent do not count, so a hit is a pixel the picture covers fully.
                const auto argb = drawn.getPixelAt (x, y).getARGB();
                green += argb == juce::Colours::green.getARGB() ? 1 : 0;
                // Counted for whichever type is drawn, but checked for the analog meter alone,
                // where both colours must appear: the face is green and the needle lies on top of
                // it.
                needle += argb == 0xff202020u ? 1 : 0;
            }
        EXPECT_GT (green, 0) << type << " drawn " << drawn.getWidth() << "x" << drawn.getHeight();
        if (type == "analog-vumeter")   // the template's needle shows over the face
            EXPECT_GT (needle, 0);
    }
}
