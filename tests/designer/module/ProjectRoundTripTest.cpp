/*
 * Builds random module projects from fixed seeds and checks that saving, opening and saving again
 * loses nothing. Each round fills one document, saves it, loads that file into a second document
 * and saves from there, then compares both documents and the trees of both files. Uncompressed
 * files are also scanned by the independent layout reader, and compressed ones are listed with the
 * JDK's jar tool where it is installed. The helpers report through test assertions, and a fatal
 * one ends only the helper it stands in, so the test carries on after it.
 */
#include "ProjectFileFixture.h"
#include "ProjectFormatCheck.h"

using namespace ModuleTests;
using namespace ProjectTests;

namespace
{
// The position in this list is a child's rank in CheckPlainFile, so a new kind of child must be
// entered at the place where the save writes it. The image, profiler and test mode entries may be
// absent from a file.
const char* const storedChildOrder[] = {
    "code", "controls", "profiler settings", "test mode parent", "background image", "hi-res background image",
    "art resources", "resource names", "skin names", "module code", "extra JAR files", "extra Java files",
    "extra resources", "extra skins", "extra skins resources", "ProcessBypassedSample",
};

// The keys a new module sets, in the order every project file starts with.
juce::StringArray NewModuleKeys()
{
    // Only the property names are kept, so the random id given here has no effect on the result.
    juce::ValueTree fresh ("module");
    ModuleKeys::SetNewModuleProperties (fresh, juce::Uuid());
    juce::StringArray keys;
    for (int i = 0; i < fresh.getNumProperties(); ++i)
        keys.add (fresh.getPropertyName (i).toString());
    return keys;
}

// Checks a plain file against the layout rules, without the program's reader.
void CheckPlainFile (const juce::File& file)
{
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    TStoredTreeScanner scanner (bytes.getData(), bytes.getSize());
    TStoredNode root;
    ASSERT_TRUE (scanner.Scan (root));
    // Scan succeeds as soon as one whole tree is read, so bytes left over behind it show up only
    // here.
    EXPECT_TRUE (scanner.AtEnd());
    EXPECT_EQ (root.type, "module");

    const auto expectedKeys = NewModuleKeys();
    // The count is pinned so that a property added to new modules fails here until the number is
    // changed on purpose. The file may hold more keys, but they have to follow these 49.
    ASSERT_EQ (expectedKeys.size(), 49);
    ASSERT_GE (root.keys.size(), 49);
    for (int i = 0; i < 49; ++i)
        EXPECT_EQ (root.keys[i], expectedKeys[i]) << i;

    int lastPlace = -1;
    juce::StringArray seen;
    for (auto& child : root.children)
    {
        // A type missing from the list keeps -1 and fails the check below, since lastPlace is
        // never less than -1. Ranks must rise strictly but may skip: "controls" (1) followed by
        // "art resources" (6) passes, the reverse does not.
        int place = -1;
        for (int i = 0; i < (int) std::size (storedChildOrder); ++i)
            if (child.type == storedChildOrder[i])
                place = i;
        EXPECT_GT (place, lastPlace) << child.type;
        EXPECT_FALSE (seen.contains (child.type)) << child.type;
        seen.add (child.type);
        lastPlace = place;
    }
    for (auto* always : { "code", "controls", "art resources", "resource names", "skin names", "module code",
                          "extra JAR files", "extra Java files", "extra resources", "extra skins",
                          "extra skins resources", "ProcessBypassedSample" })
        EXPECT_TRUE (seen.contains (always)) << always;

    // A std::function rather than auto, because the lambda calls itself for the children and needs
    // a named type to capture.
    std::function<void (const TStoredNode&)> noEmptyNames = [&] (const TStoredNode& node)
    {
        EXPECT_TRUE (node.type.isNotEmpty());
        for (auto& key : node.keys)
            EXPECT_TRUE (key.isNotEmpty()) << node.type;
        for (auto& child : node.children)
            noEmptyNames (child);
    };
    noEmptyNames (root);
}

// What may differ between two saves of the same project: the write date,
// the id of the background skin (new at every rendering) and the paths of
// this session's temporary copies. A key that only one side has counts as
// the empty text there; the source is compared without its line ends.
void ExpectSameTree (const juce::ValueTree& a, const juce::ValueTree& b, const juce::String& path)
{
    // These names are skipped at every depth of the tree, not just at the root, because the
    // recursion comes through here for each node.
    static const juce::StringArray ignored { "CEditableModule.idPermanentModuleSourceFileWriteDate", "skin ID",
                                             "bg image temp file", "hi-res bg image temp file" };
    ASSERT_EQ (a.getType(), b.getType()) << path;
    const auto here = path + "/" + a.getType().toString();

    // The union of both key lists is walked, so a property that only b has is compared too.
    // Looking up an absent one gives a void value, whose text is empty.
    juce::StringArray keys;
    for (auto* tree : { &a, &b })
        for (int i = 0; i < tree->getNumProperties(); ++i)
            keys.addIfNotAlreadyThere (tree->getPropertyName (i).toString());

    for (auto& key : keys)
    {
        if (ignored.contains (key))
            continue;
        const auto& va = a[juce::Identifier (key)];
        const auto& vb = b[juce::Identifier (key)];
        if (va.isBinaryData() || vb.isBinaryData())
        {
            // This has to be fatal: getBinaryData returns null for a value that is not binary, and
            // the next line dereferences both sides.
            ASSERT_TRUE (va.isBinaryData() && vb.isBinaryData()) << here << " " << key;
            EXPECT_TRUE (*va.getBinaryData() == *vb.getBinaryData()) << here << " " << key;
            continue;
        }
        auto ta = va.toString(), tb = vb.toString();
        if (key == "MODULE.SOURCE")
        {
            ta = ta.replace ("\r\n", "\n");
            tb = tb.replace ("\r\n", "\n");
        }
        EXPECT_EQ (ta, tb) << here << " " << key;
    }

    // Children are paired by position, so the same children in another order count as a
    // difference. The counts must agree before the loop indexes both trees.
    ASSERT_EQ (a.getNumChildren(), b.getNumChildren()) << here;
    for (int i = 0; i < a.getNumChildren(); ++i)
        ExpectSameTree (a.getChild (i), b.getChild (i), here);
}

// Source of all random choices of one project. The same seed repeats the same sequence of draws,
// so a failing seed can be run again; adding or removing a draw changes everything drawn after it.
struct TRandomProject
{
    explicit TRandomProject (juce::int64 seed) : random (seed) {}

    // The texts are UTF-8, some of them beyond ASCII.
    juce::String Pick (std::initializer_list<const char*> options)
    {
        return juce::String::fromUTF8 (options.begin()[random.nextInt ((int) options.size())]);
    }

    juce::String HostileText()
    {
        // Quotes, markup, mixed line ends, outer spaces and a literal backslash-u sequence, which
        // Java source would read as a character escape. Outside the module source these texts are
        // compared exactly, line ends included.
        return Pick ({ "Mod \"quoted\" <&> 'single'", "Grüße 日本 naïve", "back\\slash \\u00e9 %NAME%",
                       "line one\nline two\r\nthree", "  padded  ", "tab\there", "{}[]();,.", "x" });
    }

    juce::String CodeLine()
    {
        // Braces are left unbalanced and some lines have tabs or trailing spaces on purpose:
        // sections are compared line by line as exact text.
        return Pick ({ "int x = 3;", "// a note", "String s = \"Grüße\";", "}", "{", "\tindented();",
                       "x += 1; // trailing  ", "@Override", "/* block */ call();", "ctor.end" });
    }

    juce::Random random;
};

juce::Array<TUserSection> CollectSections (TProjectDocument& doc)
{
    juce::Array<TUserSection> sections;
    doc.module->CollectUserSections (sections, doc.editor.get());
    return sections;
}

// Line numbers count from the start of the whole document, whereas TUserSection::breakpointLines
// counts from the first line of its section.
juce::Array<int> BreakpointLines (TProjectDocument& doc)
{
    juce::Array<int> lines;
    for (int i = 0; i < doc.editor->GetDocument().getNumLines(); ++i)
        if (doc.editor->GetDocument().HasBreakpoint (i))
            lines.add (i);
    return lines;
}

// Properties, controls, background and side trees are put in place first and the source is
// generated last, so it is made from the finished module. No undo manager is passed for the tree
// edits.
void BuildRandomProject (TProjectDocument& doc, TRandomProject& r, const juce::File& folder, juce::int64 seed)
{
    auto& tree = doc.module->GetModuleTree();
    tree.setProperty (ModuleKeys::name, r.HostileText() + juce::String (seed), nullptr);
    tree.setProperty (ModuleKeys::className, r.Pick ({ "Synth2", "Wave_Shaper", "ModuleX", "A" }), nullptr);
    tree.setProperty (ModuleKeys::packageName, r.Pick ({ "com.example.synth", "org.a_b.c1", "x" }), nullptr);
    // The draw gives 0 to 19, so the table needs at least 20 entries; the width list two lines
    // down needs at least 150 in the same way.
    tree.setProperty (ModuleKeys::moduleType, ModuleKeys::moduleTypeValues[r.random.nextInt (20)].value, nullptr);
    const auto width = CEditableModule::GetWidthChoiceValues()[r.random.nextInt (150)];
    tree.setProperty (ModuleKeys::widthInches, width, nullptr);
    tree.setProperty (ModuleKeys::notes, r.HostileText(), nullptr);
    tree.setProperty (ModuleKeys::copyright, r.HostileText(), nullptr);
    tree.setProperty (ModuleKeys::manufacturer, r.HostileText(), nullptr);
    tree.setProperty (ModuleKeys::showScrews, r.random.nextBool(), nullptr);
    tree.setProperty (ModuleKeys::bypassable, r.random.nextBool(), nullptr);
    tree.setProperty (ModuleKeys::nextKnobID, 1 + r.random.nextInt (50), nullptr);

    // The count is drawn once, when the loop starts, and gives 0 to 4 knobs.
    for (int i = r.random.nextInt (5); --i >= 0;)
        doc.AddKnob ({ r.random.nextInt (100), r.random.nextInt (300) });

    // Remainder 1 gives a PNG background, 2 an SVG, 3 a hi-res PNG and 0 none. The end of the test
    // uses the same remainders to look for the image, so both must change together.
    switch (seed % 4)
    {
        case 1:
            tree.setProperty (ModuleKeys::skin, "custom", nullptr);
            doc.module->SetBackgroundImageFile (
                MakePng (folder.getChildFile ("bg" + juce::String (seed) + ".png"), 50 + r.random.nextInt (400),
                         50 + r.random.nextInt (400), juce::Colour (r.random.nextInt())).getFullPathName(), false);
            break;
        case 2:
            tree.setProperty (ModuleKeys::skin, "custom", nullptr);
            doc.module->SetBackgroundImageFile (
                MakeSvg (folder.getChildFile ("bg" + juce::String (seed) + ".svg"), 120, 300).getFullPathName(), false);
            break;
        case 3:
            tree.setProperty (ModuleKeys::skin, "custom", nullptr);
            // The final true selects the hi-res slot, which the file stores as a child of its own.
            doc.module->SetBackgroundImageFile (
                MakePng (folder.getChildFile ("hires" + juce::String (seed) + ".png"), 288, 720,
                         juce::Colours::darkgreen).getFullPathName(), true);
            break;
        default:
            break;
    }

    // Side trees and function records pass through whole.
    for (auto side : { doc.module->GetExtraJarFilesTree(), doc.module->GetExtraJavaFilesTree(),
                       doc.module->GetExtraResourcesTree(), doc.module->GetExtraSkinsTree() })
        for (int i = r.random.nextInt (3); --i >= 0;)
        {
            juce::ValueTree record ("record");
            record.setProperty ("extra-file UUID", juce::Uuid().toString(), nullptr);
            record.setProperty ("extra-file file name", r.HostileText(), nullptr);
            // Holds 0 to 63 bytes counting down to zero: a draw of 4 gives 3, 2, 1, 0. This covers
            // the empty block and zero bytes inside binary data.
            juce::MemoryBlock bytes;
            for (int b = r.random.nextInt (64); --b >= 0;)
                bytes.append (&b, 1);
            record.setProperty ("extra-file buffer", bytes, nullptr);
            // The loop variable is a copy, but copies of a ValueTree share one node, so the record
            // lands in the module's own tree.
            side.appendChild (record, nullptr);
        }
    if (r.random.nextBool())
    {
        juce::ValueTree record ("code");
        for (auto* key : { "Function Name", "Function ID", "Category", "Code" })
            record.setProperty (key, r.HostileText(), nullptr);
        doc.module->codeTree.appendChild (record, nullptr);
    }

    // The author's code in every section, with breakpoints.
    juce::Array<TUserSection> given;
    for (auto* tag : UserSections::collectOrder)
    {
        TUserSection s;
        s.beginKey = tag;
        for (int i = 1 + r.random.nextInt (4); --i >= 0;)
        {
            s.lines.add (r.CodeLine());
            // The index is that of the line just added: after the third line, size 3 gives 2.
            if (r.random.nextInt (3) == 0)
                s.breakpointLines.add (s.lines.size() - 1);
        }
        given.add (s);
    }
    // The editor is emptied first, so the section contents come from the given list and not from
    // text already there.
    doc.editor->ReplaceAllText ({}, false);
    doc.module->GenerateModuleSource (doc.editor.get(), &given, false);
}
}

TEST (ProjectRoundTrip, RandomProjectsSaveOpenAndSaveAgainToTheSameTree)
{
    const auto folder = TestSupport::GetTestRoot().getChildFile ("project-roundtrip");
    folder.createDirectory();
    const auto temp = folder.getChildFile ("temp");
    const juce::File jarTool (juce::String (TRELLANE_TEST_JDK_HOME) + "/bin/jar");

    // Compression goes by seed % 3 and background by seed % 4, so any twelve seeds in a row meet
    // every pairing; 18 covers them all. Seed 7, for example, saves at level 1 with a hi-res
    // image.
    for (juce::int64 seed = 1; seed <= 18; ++seed)
    {
        SCOPED_TRACE ("seed " + std::to_string (seed));
        const int level = seed % 3 == 0 ? 0 : (seed % 3 == 1 ? 1 : 9);
        TRandomProject r (seed);

        TProjectDocument first (temp);
        first.services.compressionLevel = level;
        BuildRandomProject (first, r, folder, seed);
        // Taken before the save, so they record the author's code and breakpoints as they stood in
        // the editor.
        const auto sections = CollectSections (first);
        const auto breakpoints = BreakpointLines (first);

        const auto f1 = folder.getChildFile ("first" + juce::String (seed) + ".obxm");
        const auto f2 = folder.getChildFile ("second" + juce::String (seed) + ".obxm");
        ASSERT_TRUE (first.module->SaveProjectFile (f1, false)) << first.module->GetLastProjectFileError();

        if (level == 0)
            CheckPlainFile (f1);
        else if (jarTool.existsAsFile())
        {
            juce::ChildProcess jar;
            ASSERT_TRUE (jar.start (juce::StringArray { jarTool.getFullPathName(), "tf", f1.getFullPathName() }));
            // The output read includes the error stream by default, so a warning from the tool
            // would also fail the comparison. The archive must list exactly one entry.
            const auto listing = jar.readAllProcessOutput();
            EXPECT_EQ (listing.trim(), "compressed_project");
        }

        // The source and its line information, which the save writes
        // straight from the editor's document, are the tree form of the same
        // lines; a plain file is that tree's bytes exactly.
        {
            auto stored = ReadFileTree (f1);
            const int at = stored.indexOf (stored.getChildWithName ("module code"));
            ASSERT_GE (at, 0);
            // AddModuleCodeChild appends to a parent, so a throwaway one receives the child. It is
            // then detached, because a tree can have only one parent and it is inserted into the
            // stored tree below.
            juce::ValueTree holder ("holder");
            first.module->AddModuleCodeChild (holder);
            auto expected = holder.getChild (0);
            holder.removeChild (expected, nullptr);
            // Without line records the comparison could pass while proving nothing about them.
            ASSERT_GT (expected.getChildWithName ("line properties").getNumChildren(), 0);
            EXPECT_TRUE (stored.getChild (at).isEquivalentTo (expected));
            if (level == 0)
            {
                // The child goes back at the same index, so the rewritten bytes can differ from
                // the file only through the module code.
                stored.removeChild (at, nullptr);
                stored.addChild (expected, at, nullptr);
                juce::MemoryOutputStream treeBytes;
                stored.writeToStream (treeBytes);
                juce::MemoryBlock fileBytes;
                ASSERT_TRUE (f1.loadFileAsData (fileBytes));
                EXPECT_TRUE (fileBytes == treeBytes.getMemoryBlock());
            }
        }

        TProjectDocument second (temp);
        second.services.compressionLevel = level;
        ASSERT_TRUE (second.module->LoadFromProjectFile (f1)) << second.module->GetLastProjectFileError();

        const auto reopened = CollectSections (second);
        ASSERT_EQ (reopened.size(), sections.size());
        for (int i = 0; i < sections.size(); ++i)
        {
            EXPECT_EQ (reopened[i].beginKey, sections[i].beginKey);
            EXPECT_EQ (reopened[i].lines, sections[i].lines) << sections[i].beginKey;
            EXPECT_EQ (reopened[i].breakpointLines, sections[i].breakpointLines) << sections[i].beginKey;
        }
        // Checked over the whole document as well, which also catches generated lines that moved a
        // section up or down.
        EXPECT_EQ (BreakpointLines (second), breakpoints);
        EXPECT_EQ (second.module->GetControls().size(), first.module->GetControls().size());

        ASSERT_TRUE (second.module->SaveProjectFile (f2, false)) << second.module->GetLastProjectFileError();
        const auto a = ReadFileTree (f1), b = ReadFileTree (f2);
        // Two failed reads would give two invalid trees, which the comparison would take for
        // equal.
        ASSERT_TRUE (a.isValid() && b.isValid());
        ExpectSameTree (a, b, {});

        if (seed % 4 != 0)
        {
            // An image lost by both saves would leave the two trees equal, so its presence is
            // checked separately.
            const auto image = b.getChildWithName (seed % 4 == 3 ? "hi-res background image" : "background image");
            EXPECT_TRUE (image.isValid()) << "the background travels in the file";
        }
    }
}
