/*
 * Checks that the code an author writes inside the tagged sections of a generated module class
 * survives collection, storage, regeneration, export and import. In the tests that use an editor,
 * sections are handed to GenerateModuleSource, which writes them into an emptied document, and are
 * then read back from that document. Steps within a test build on each other, since each
 * regeneration or import works on the text the step before it left in the editor. Breakpoints
 * travel with the sections as line indices, and so are compared along with the text in most round
 * trips.
 */
#include "ModuleTestFixture.h"

using namespace ModuleTests;

namespace
{
// Reads the sections back out of the fixture's editor, so a comparison sees what stands in the
// document and not the array that was passed in.
juce::Array<TUserSection> Collect (ModuleFixture& f)
{
    juce::Array<TUserSection> sections;
    f.module.CollectUserSections (sections, &f.editor);
    return sections;
}

// Breakpoints are zero-based indices into lines, not line numbers of the document: { 0, 2 } marks
// the first and third line of the section wherever its head ends up.
TUserSection Section (const juce::String& tag, const juce::StringArray& lines, juce::Array<int> breakpoints = {})
{
    TUserSection s;
    s.beginKey = tag;
    s.lines = lines;
    s.breakpointLines = breakpoints;
    return s;
}
}

TEST (UserSections, PersistedFormNamesEveryLineAndBreakpoint)
{
    juce::ValueTree node ("ProcessBypassedSample");
    Section ("ProcessBypassedSample.pre-user", { "a = 1;", "", "b = 2;" }, { 0, 2 }).SaveToTree (node);

    EXPECT_EQ (node["beginCodeKey"].toString(), "ProcessBypassedSample.pre-user");
    EXPECT_TRUE (node.hasProperty ("endCodeKey"));
    auto code = node.getChildWithName ("userCode");
    EXPECT_EQ (code["userCode0"].toString(), "a = 1;");
    EXPECT_EQ (code["userCode1"].toString(), "");
    EXPECT_EQ (code["userCode2"].toString(), "b = 2;");
    // Property names count up from 0, so breakpointLines1 is the second breakpoint; its value 2 is
    // the index of "b = 2;", the blank line at 1 being counted too.
    EXPECT_EQ ((int) node.getChildWithName ("breakpointLines")["breakpointLines1"], 2);

    TUserSection back;
    // A line already present before loading shows that LoadFromTree replaces the contents and does
    // not append to them.
    back.lines.add ("stale");
    back.LoadFromTree (node);
    EXPECT_EQ (back.lines, juce::StringArray ({ "a = 1;", "", "b = 2;" }));
    EXPECT_EQ (back.breakpointLines, juce::Array<int> ({ 0, 2 }));

    // No lines and no breakpoints: neither child is written, and reading empties.
    juce::ValueTree bare ("ProcessBypassedSample");
    TUserSection().SaveToTree (bare);
    EXPECT_EQ (bare.getNumChildren(), 0);
    // At this point back still holds three lines and two breakpoints from the load above, so the
    // empty result proves that missing children clear both arrays.
    back.LoadFromTree (bare);
    EXPECT_TRUE (back.lines.isEmpty());
    EXPECT_TRUE (back.breakpointLines.isEmpty());
}

TEST (UserSections, CollectionKeepsOnlySectionsWithTextAndTheFirstOfTwoHeads)
{
    ModuleFixture f;
    juce::Array<TUserSection> given {
        Section ("Initialize.pre-user", { "   ", "" }),                       // blank only: dropped
        Section ("Notify.pre-user", {}),                                      // no lines: dropped
        Section ("ProcessSample.pre-user", { "", "out = in * 2;", "" }, { 1 }),
        Section ("user code and variables", { "private int counter;" }),
    };
    f.editor.ReplaceAllText ({}, false);
    f.module.GenerateModuleSource (&f.editor, &given, false);

    auto collected = Collect (f);
    EXPECT_EQ (UserSections::Find (collected, "Initialize.pre-user"), nullptr);
    EXPECT_EQ (UserSections::Find (collected, "Notify.pre-user"), nullptr);
    auto* process = UserSections::Find (collected, "ProcessSample.pre-user");
    ASSERT_NE (process, nullptr);
    // The blank lines around the code are part of the section. Trimming the first one would move
    // the code to index 0 and leave breakpoint 1 on the wrong line.
    EXPECT_EQ (process->lines, juce::StringArray ({ "", "out = in * 2;", "" }));
    EXPECT_EQ (process->breakpointLines, juce::Array<int> ({ 1 }));
    ASSERT_NE (UserSections::Find (collected, "user code and variables"), nullptr);

    // A found section replaces the defaults even when it is empty: the
    // head is followed directly by the method's closing line.
    const int notifyHead = FindTag (f.editor, "Notify.pre-user");
    EXPECT_EQ (Lines (f.editor)[notifyHead + 1], "}");
    EXPECT_EQ (TagOf (f.editor, notifyHead + 1), "Notify.post-user");

    // A second head with the same tag further down: only the first counts.
    f.editor.InsertLine ("\t// add your own code here", 3, true, juce::ValueTree ("ProcessSample.pre-user").setProperty ("ID", "ProcessSample.pre-user", nullptr));
    f.editor.InsertLine ("second = 1;", 4, false, {});
    collected = Collect (f);
    ASSERT_NE (UserSections::Find (collected, "ProcessSample.pre-user"), nullptr);
    EXPECT_EQ (UserSections::Find (collected, "ProcessSample.pre-user")->lines, juce::StringArray ({ "second = 1;" }));

    // Regeneration writes the blank-only sections' defaults back.
    f.Generate();
    EXPECT_EQ (SectionLines (f.editor, "Initialize.pre-user"), juce::StringArray ({ "", "", "" }));
}

TEST (UserSections, RegenerationKeepsTheStoredBypassCodeWhileTheMethodIsAbsent)
{
    ModuleFixture f;
    auto& tree = f.module.GetModuleTree();
    tree.setProperty (ModuleKeys::bypassable, true, nullptr);
    // The property is already true here, so the bypass method is generated and has a place for
    // this code.
    juce::Array<TUserSection> given { Section ("ProcessBypassedSample.pre-user", { "out = in;" }) };
    f.editor.ReplaceAllText ({}, false);
    f.module.GenerateModuleSource (&f.editor, &given, false);

    tree.setProperty (ModuleKeys::bypassable, false, nullptr);
    // The document still contains the bypass method when this runs. That is the last chance to
    // lift its code out of the text, and it ends up in bypassedSampleCode.
    f.module.RegenerateSourceKeepingUserCode (nullptr, nullptr, false);
    // FindTag gives a negative index when no line carries the tag.
    EXPECT_LT (FindTag (f.editor, "ProcessBypassedSample.pre-user"), 0);
    EXPECT_EQ (f.module.bypassedSampleCode.lines, juce::StringArray ({ "out = in;" }));
    EXPECT_TRUE (f.Text().contains ("canBeBypassed = false;"));

    tree.setProperty (ModuleKeys::bypassable, true, nullptr);
    f.module.RegenerateSourceKeepingUserCode (nullptr, nullptr, false);
    // The document had no bypass section before this pass, so the line can only have come back
    // from the code kept in the module.
    EXPECT_EQ (SectionLines (f.editor, "ProcessBypassedSample.pre-user"), juce::StringArray ({ "out = in;" }));
}

//==============================================================================
// The author's code survives every road of regeneration.

namespace
{
// Produces author code from a seed. The same seed and the same order of calls give the same
// sections, so a failing seed can be replayed; an extra draw anywhere changes all that follows it.
struct TRandomCode
{
    explicit TRandomCode (juce::int64 seed) : random (seed) {}

    // Picks lines meant to confuse a collector that goes by text: tag names, the wording of a
    // head, lone braces, trailing blanks and characters outside ASCII. The bytes have to be
    // decoded as UTF-8 explicitly, because a juce::String built from a plain char pointer expects
    // ASCII.
    juce::String Line()
    {
        static const char* const pieces[] = {
            "int x = 3;", "if ( a > b ) { b = a; }", "// a note of the author", "/* block */ call();",
            "// add your own code here", "ctor.end", "Notify.pre-user", "auto-generated variables",
            "return super.GetTooltipText( component );", "\tindented();", "    spaced = \"text\";",
            "String s = \"Grüße, 日本, naïve\";", "char c = '\\u00e9'; // é", "}", "{", "case Knob_Changed:",
            "x += 1; // trailing  ", "@Override",
        };
        return juce::String::fromUTF8 (pieces[random.nextInt ((int) std::size (pieces))]);
    }

    // One to six lines with text, empty lines between them now and then.
    TUserSection Section (const juce::String& tag)
    {
        TUserSection s;
        s.beginKey = tag;
        // Gives 1 to 6 lines with text, up to 12 with the empty ones. At least one line with text
        // is needed, since a blank-only section would be dropped on collection and the comparison
        // would fail.
        const int count = 1 + random.nextInt (6);
        for (int i = 0; i < count; ++i)
        {
            if (random.nextInt (4) == 0)
                s.lines.add ({});
            s.lines.add (Line());
            // The index is taken after the text line is added, so a breakpoint lands on text and
            // not on the empty line before it. An empty line followed by the first text line gives
            // index 1.
            if (random.nextInt (3) == 0)
                s.breakpointLines.add (s.lines.size() - 1);
        }
        return s;
    }

    juce::Random random;
};

void ExpectSameSections (const juce::Array<TUserSection>& actual, const juce::Array<TUserSection>& expected,
                         const juce::String& road)
{
    SCOPED_TRACE (road.toStdString());
    // A failed size check leaves this helper only, which keeps the loop from reading past the
    // shorter array; the calling test carries on. Sections are matched by position, so their order
    // counts too.
    ASSERT_EQ (actual.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ (actual[i].beginKey, expected[i].beginKey);
        EXPECT_EQ (actual[i].lines, expected[i].lines) << expected[i].beginKey;
        EXPECT_EQ (actual[i].breakpointLines, expected[i].breakpointLines) << expected[i].beginKey;
    }
}
}

TEST (UserSections, RandomAuthorCodeSurvivesEveryRegenerationAndTheFileRoundTrip)
{
    const auto folder = TestSupport::GetTestRoot().getChildFile ("roundtrip");
    folder.createDirectory();

    // Seeds 1 to 24 mix indentation, tabs and 0 to 3 knobs. Taken modulo 15 they reach every index
    // from 0 to 14, so each of those sections is the blank one at least once.
    for (juce::int64 seed = 1; seed <= 24; ++seed)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        TRandomCode random (seed);
        ModuleFixture f;
        f.services.indentClass = seed % 3 == 0;
        f.services.useTabs = seed % 2 == 0;
        f.module.GetModuleTree().setProperty (ModuleKeys::bypassable, true, nullptr);
        for (int i = 0; i < (int) (seed % 4); ++i)
            f.AddControl ("knob" + juce::String (i + 1));

        // A module without author code shows each section's defaults.
        ModuleFixture plain;
        plain.module.GetModuleTree().setProperty (ModuleKeys::bypassable, true, nullptr);
        plain.services.indentClass = f.services.indentClass;
        plain.services.useTabs = f.services.useTabs;
        plain.Generate();
        const auto defaultSections = Collect (plain);

        // Every section gets code, except one left blank: it is not collected,
        // and a regeneration writes its defaults in its place.
        const juce::String blankTag = UserSections::collectOrder[seed % 15];
        // Three lists: given is written into the editor, expected is what collecting must return
        // while the blank section stays blank, and regenerated is what it must return once
        // defaults have been filled in.
        juce::Array<TUserSection> given, expected, regenerated;
        for (auto* tag : UserSections::collectOrder)
        {
            if (blankTag == tag)
            {
                given.add (Section (tag, { "", "   " }));
                // Defaults that are themselves blank are not collected, so Find may return null
                // here; regenerated then has no entry for this tag either.
                if (auto* defaults = UserSections::Find (defaultSections, tag))
                    regenerated.add (*defaults);
                continue;
            }
            given.add (random.Section (tag));
            // The stored section is copied, because drawing a second one from random would give
            // different code.
            expected.add (given.getLast());
            regenerated.add (given.getLast());
        }

        f.editor.ReplaceAllText ({}, false);
        f.module.GenerateModuleSource (&f.editor, &given, false);
        ExpectSameSections (Collect (f), expected, "first generation");

        // Read from the stored text and its line information, as a project
        // opens, the sections and their breakpoints are those the editor
        // gives; a node naming no line of the text adds nothing.
        {
            auto& tree = f.module.GetModuleTree();
            f.module.AddModuleCodeChild (tree);
            const auto code = tree.getChildWithName ("module code");
            const auto text = code["MODULE.SOURCE"].toString();
            // A copy is changed, so the stray node does not get into the module's own tree.
            auto lineInfo = code.getChildWithName ("line properties").createCopy();
            // The stray node borrows the type of a real one and carries a real section tag, so
            // only its line number, 1048576, sets it apart.
            juce::ValueTree stray (lineInfo.getNumChildren() > 0 ? lineInfo.getChild (0).getType() : juce::Identifier ("line"));
            stray.setProperty ("line number", 1 << 20, nullptr);
            stray.appendChild (juce::ValueTree ("tag").setProperty ("ID", "Initialize.pre-user", nullptr), nullptr);
            lineInfo.appendChild (stray, nullptr);
            juce::StringArray stored;
            stored.addLines (text);
            if (text.endsWithChar ('\n'))
                stored.add ({});
            juce::Array<TUserSection> fromStored;
            CEditableModule::CollectStoredUserSections (fromStored, stored, lineInfo);
            ExpectSameSections (fromStored, Collect (f), "stored lines");
            f.module.RemoveModuleCodeChild();
        }
        for (int i = 0; i < f.editor.GetDocument().getNumLines(); ++i)
        {
            if (f.editor.GetDocument().HasBreakpoint (i))
            {
                EXPECT_FALSE (f.editor.GetDocument().IsLineReadOnly (i));
            }
        }

        // Regenerating the constructor alone leaves the blank section blank, so expected still
        // applies. The whole-class pass below fills in the defaults, and regenerated applies from
        // there on.
        f.AddControl ("late");
        f.module.RegenerateConstructorCode (true);
        ExpectSameSections (Collect (f), expected, "constructor regeneration");

        f.module.RegenerateSourceKeepingUserCode (nullptr, nullptr, false);
        ExpectSameSections (Collect (f), regenerated, "whole-class regeneration");
        EXPECT_EQ (SectionLines (f.editor, blankTag), SectionLines (plain.editor, blankTag)) << blankTag;

        const auto file = folder.getChildFile ("Module" + juce::String (seed) + ".java");
        f.services.WriteModuleSourceToFile (file, false);
        const auto written = file.loadFileAsString();
        EXPECT_TRUE (written.contains ("\r\n"));
        // With each CR LF pair removed, a remaining line feed would mean a line that ended in LF
        // alone.
        EXPECT_FALSE (written.replace ("\r\n", "").containsChar ('\n'));

        // Imported over a document of defaults: the author's lines come back;
        // imported over the author's own document: his breakpoints too.
        f.Generate();
        ASSERT_TRUE (f.module.ImportSourceFile (file)) << f.module.GetLastImportError();
        auto imported = Collect (f);
        ASSERT_EQ (imported.size(), regenerated.size());
        for (int i = 0; i < regenerated.size(); ++i)
            EXPECT_EQ (imported[i].lines, regenerated[i].lines) << regenerated[i].beginKey;

        f.editor.ReplaceAllText ({}, false);
        f.module.GenerateModuleSource (&f.editor, &regenerated, false);
        ASSERT_TRUE (f.module.ImportSourceFile (file));
        ExpectSameSections (Collect (f), regenerated, "import of the exported file");
    }
}

TEST (UserSections, ModuleCodeChildCarriesTextAndLineInformationForTheProject)
{
    ModuleFixture f;
    juce::Array<TUserSection> given { Section ("ProcessSample.pre-user", { "run();" }, { 0 }) };
    f.editor.ReplaceAllText ({}, false);
    f.module.GenerateModuleSource (&f.editor, &given, false);

    auto& tree = f.module.GetModuleTree();
    f.module.AddModuleCodeChild (tree);
    auto code = tree.getChild (tree.getNumChildren() - 1);
    ASSERT_EQ (code.getType().toString(), "module code");
    EXPECT_EQ (code["MODULE.SOURCE"].toString(), f.Text());
    ASSERT_TRUE (code.getChildWithName ("line properties").isValid());
    EXPECT_FALSE (f.services.designerUndo.canUndo());

    // Read back into another editor as a project load does, the tags and
    // breakpoints return and a regeneration keeps the author's code.
    ModuleFixture loaded;
    loaded.editor.ReplaceAllText (code["MODULE.SOURCE"].toString(), false);
    // Line information refers to lines by number, so the text has to be in place before it is
    // read.
    loaded.editor.GetDocument().ReadLineInfo (code.getChildWithName ("line properties"));
    loaded.module.RegenerateSourceKeepingUserCode (nullptr, nullptr, false);
    EXPECT_EQ (loaded.Text(), f.Text());
    // Breakpoint 0 of the section sits on the line right below the head, hence the + 1.
    EXPECT_TRUE (loaded.editor.GetDocument().HasBreakpoint (FindTag (loaded.editor, "ProcessSample.pre-user") + 1));

    f.module.RemoveModuleCodeChild();
    EXPECT_FALSE (tree.getChildWithName ("module code").isValid());
    EXPECT_EQ (tree.getNumChildren(), 2);
}
