/*
 * Saves, damages, hand-makes and reopens module project files in a test folder, and compares what
 * comes back with what went in. A test typically builds a document over temporary services, saves
 * it or writes a value tree straight to disk, then opens that file in another document or reads
 * its tree for comparison. Refused opens and failed saves are checked from the other side: the
 * module's tree, its source text and the files on disk must be as they were. The tests share one
 * folder, so they use their own file names or delete what lies there before writing.
 */
#include "ProjectFileFixture.h"
#include "designer/module/CModuleProjectReader.h"
#include "designer/module/CModuleProjectWriter.h"
#include "designer/controls/CEditableCheckbox.h"
#include "designer/controls/CEditableListbox.h"
#include "support/LogCapture.h"
#include "support/TestZip.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ModuleTests;
using namespace ProjectTests;

namespace
{
// Creates the folder on demand; creating one that exists succeeds, so every test can call this
// without caring which test ran first. Files stay here between tests and runs.
juce::File ReaderFolder()
{
    auto folder = TestSupport::GetTestRoot().getChildFile ("project-reader");
    folder.createDirectory();
    return folder;
}

// Writes the tree in JUCE's plain binary form, without compression. The stream closes as the
// function returns, so the caller can read the returned file at once.
juce::File WriteTreeFile (const juce::File& file, const juce::ValueTree& tree)
{
    // A juce::FileOutputStream on an existing file starts at its end. Without the delete, a second
    // tree would land behind the first and a reader would still see the old one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    tree.writeToStream (out);
    return file;
}

// Makes an archive with a single entry, so the name and the content can be chosen apart from what
// a real save would write.
juce::File WriteZipFile (const juce::File& file, const juce::String& entryName, const juce::MemoryBlock& content)
{
    file.deleteFile();
    juce::ZipFile::Builder builder;
    // The builder takes ownership of the stream. The stream is told to keep its own copy of the
    // bytes, so the content may be a temporary, as in the empty entry case below.
    builder.addEntry (new juce::MemoryInputStream (content, true), 9, entryName, juce::Time::getCurrentTime());
    juce::FileOutputStream out (file);
    builder.writeToStream (out, nullptr);
    return file;
}

// Gives in memory the same bytes that WriteTreeFile puts on disk, for cases that cut them short or
// wrap them in a zip.
juce::MemoryBlock TreeBytes (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

// A project as a minimal older designer wrote it: the root and its two
// permanent children, plus whatever the case adds.
juce::ValueTree MinimalProject()
{
    juce::ValueTree root ("module");
    root.appendChild (juce::ValueTree ("code"), nullptr);
    root.appendChild (juce::ValueTree ("controls"), nullptr);
    return root;
}

// The state a refused open must leave alone: the module's tree and the text in the source editor.
struct TModuleSnapshot
{
    juce::ValueTree tree;
    juce::String text;
};

TModuleSnapshot Snapshot (TProjectDocument& doc)
{
    // A ValueTree is a handle to shared data, so the copy is what makes this a snapshot. A plain
    // assignment would follow later changes, and the comparison would then compare the tree with
    // itself.
    return { doc.module->GetModuleTree().createCopy(), doc.Text() };
}
}

//==============================================================================
TEST (ProjectReader, UnreadableFilesAreRefusedAndTheModuleStaysAsItWas)
{
    const auto folder = ReaderFolder();
    const auto temp = folder.getChildFile ("temp");

    juce::MemoryBlock garbage;
    // The fixed seed gives the same 3000 bytes in every run, so a failure can be repeated.
    juce::Random random (7);
    for (int i = 0; i < 3000; ++i)
    {
        const auto byte = (juce::uint8) random.nextInt (256);
        garbage.append (&byte, 1);
    }
    juce::ValueTree saved;
    {
        // The source document lives in its own scope and is gone before the damaged files are
        // opened.
        TProjectDocument source (temp);
        source.AddKnob ({ 10, 10 });
        const auto good = folder.getChildFile ("good.obxm");
        ASSERT_TRUE (source.module->SaveProjectFile (good, false));
        saved = ReadFileTree (good);
    }
    // The saved tree is written out again without compression. Half of these bytes is therefore a
    // tree that breaks off in the middle, and not merely a broken archive.
    const auto whole = TreeBytes (saved);

    juce::ValueTree foreign ("presets");
    foreign.setProperty ("name", "x", nullptr);
    // The root has the same type as a project's root, but the children of a project, "code" and
    // "controls", are not there. The root's type alone cannot tell the two kinds of file apart.
    juce::ValueTree moduleFile ("module");
    moduleFile.appendChild (juce::ValueTree ("info"), nullptr);

    // Each entry puts its own kind of bad file at the path it is given and returns it. The lambdas
    // capture the byte blocks and trees by reference, so those must outlive the loop below.
    const struct { const char* name; std::function<juce::File (const juce::File&)> make; } cases[] = {
        { "missing", [] (const juce::File& f) { f.deleteFile(); return f; } },
        { "empty", [] (const juce::File& f) { f.replaceWithData ("", 0); return f; } },
        { "garbage", [&] (const juce::File& f) { f.replaceWithData (garbage.getData(), garbage.getSize()); return f; } },
        { "truncated", [&] (const juce::File& f) { f.replaceWithData (whole.getData(), whole.getSize() / 2); return f; } },
        { "foreign tree", [&] (const juce::File& f) { return WriteTreeFile (f, foreign); } },
        { "rack module file", [&] (const juce::File& f) { return WriteTreeFile (f, moduleFile); } },
        { "zip of garbage", [&] (const juce::File& f) { return WriteZipFile (f, "compressed_project", garbage); } },
        { "zip of a truncated project", [&] (const juce::File& f) {
              // The archive itself is intact here and only its content breaks off, so the refusal
              // has to come from reading the tree after unpacking.
              juce::MemoryBlock half (whole.getData(), whole.getSize() / 2);
              return WriteZipFile (f, "compressed_project", half); } },
        { "empty zip entry", [&] (const juce::File& f) { return WriteZipFile (f, "compressed_project", {}); } },
        { "zip entry holding more than it declares", [&] (const juce::File& f) {
              // The entry carries the whole project but declares a size of 10, so the declared
              // size cannot be relied on for how much the entry unpacks to.
              const auto zip = TestZip::Make ({ { "compressed_project", whole, false, 10 } });
              f.replaceWithData (zip.getData(), zip.getSize());
              return f; } },
        { "zip entry named by no UTF-8", [&] (const juce::File& f) {
              // The bytes c0 ae are an overlong form that UTF-8 forbids. The second escape ends
              // where it should only because the "p" after it is no hexadecimal digit; a letter
              // from a to f would be taken into the escape.
              const auto zip = TestZip::Make ({ { "", whole, false, -1, "compressed\xc0\xaeproject" } });
              f.replaceWithData (zip.getData(), zip.getSize());
              return f; } },
        { "a folder", [&] (const juce::File& f) { f.deleteFile(); f.createDirectory(); return f; } },
    };

    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // The case's name is part of the file name, so the cases do not meet each other's
        // leftovers.
        const auto file = c.make (folder.getChildFile (juce::String ("bad ") + c.name + ".obxm"));
        // The open's check refuses the file for the reason reading its tree gives.
        juce::String treeWhy, checkWhy;
        EXPECT_FALSE (CModuleProjectReader::ReadProjectFileTree (file, &treeWhy).isValid());
        TCheckedProjectFile checked;
        EXPECT_FALSE (CEditableModule::CheckProjectFile (file, checked, &checkWhy));
        EXPECT_EQ (checkWhy, treeWhy);
        EXPECT_TRUE (checkWhy.isNotEmpty());

        // The knob makes this module differ from a newly made one. An open that reset the module
        // before refusing the file would show in the comparison with the snapshot.
        TProjectDocument doc (temp);
        doc.AddKnob ({ 5, 5 });
        const auto before = Snapshot (doc);

        EXPECT_FALSE (doc.module->LoadFromProjectFile (file));
        EXPECT_TRUE (doc.module->GetLastProjectFileError().isNotEmpty());
        EXPECT_TRUE (doc.module->GetModuleTree().isEquivalentTo (before.tree));
        EXPECT_EQ (doc.Text(), before.text);
        // The loading state has to end on the failing path too, not just after a project has
        // opened.
        EXPECT_FALSE (doc.module->IsLoadingProject());
        // A text that was replaced and then put back would pass the comparison above; the zero
        // count of source sets rules that out.
        EXPECT_EQ (doc.services.sourceSets, 0);
        // Deletes recursively because one of the cases is a folder; for the others this removes
        // the plain file.
        file.deleteRecursively();
    }
}

// The parts of a checked file are read on threads beside the open: bytes
// damaged after the check (in a control, in the module code, in the rest)
// end the open with the reason, every thread done and no lock left held.
namespace
{
// The source-update lock counted, as the designer's source pane counts it.
class TCountedLockServices : public TProjectServices
{
public:
    // Goes up by one for a lock and down by one for a release, so zero after an open means they
    // were balanced. One release too many would give -1, which the test's comparison with zero
    // also catches, while IsSourceUpdateLocked would report it as unlocked.
    int sourceLock = 0;
    void AdjustSourceUpdateLock (bool release, const juce::String&) override { sourceLock += release ? -1 : 1; }
    bool IsSourceUpdateLocked() override { return sourceLock > 0; }
    int GetSourceUpdateLockCount() override { return sourceLock; }
};
}

TEST (ProjectReader, ACheckedFileDamagedAfterItsCheckEndsTheOpenWithTheReason)
{
    const auto folder = ReaderFolder();
    const auto temp = folder.getChildFile ("temp");
    const auto file = folder.getChildFile ("checked.obxm");
    {
        TProjectDocument source (temp);
        // Forty knobs put the control that is damaged later, at index 25, well inside the list,
        // with others before and after it.
        for (int i = 0; i < 40; ++i)
            source.AddKnob ({ 3 * i, 5 });
        ASSERT_TRUE (source.module->SaveProjectFile (file, false));
    }

    enum class TPart { control, moduleCode, rest };
    // The file on disk stays good throughout. The damage goes into the bytes held by the checked
    // file, so each round runs the check again and starts from undamaged bytes.
    for (const auto part : { TPart::control, TPart::moduleCode, TPart::rest })
    {
        SCOPED_TRACE ((int) part);
        TCheckedProjectFile checked;
        juce::String whyNot;
        ASSERT_TRUE (CEditableModule::CheckProjectFile (file, checked, &whyNot)) << whyNot;
        // The survey gives the offsets at which the parts begin in the checked bytes. They stay
        // valid after the damage because one byte is overwritten in place and nothing moves.
        const auto& survey = checked.survey;
        ASSERT_EQ ((int) survey.listedChildren.size(), 40);
        // Offset 0 is kept for the last case: the tree's bytes begin with the root's own type
        // name, so damage there hits the part that belongs to neither a control nor the module
        // code.
        size_t at = 0;
        if (part == TPart::control)
            at = survey.listedChildren[25].start;
        else if (part == TPart::moduleCode)
            for (const auto& child : survey.children)
                if (child.type == juce::Identifier ("module code"))
                    at = child.start;
        // If no "module code" child were found, the offset would still be 0 and the case would
        // quietly damage the root instead. This stops the test before that.
        ASSERT_TRUE (part == TPart::rest || at > 0);
        // A type's first byte that no UTF-8 text begins with.
        static_cast<juce::uint8*> (checked.bytes.getData())[at] = 0xc0;

        TProjectDocumentWith<TCountedLockServices> doc (temp);
        EXPECT_FALSE (doc.module->LoadFromCheckedProjectFile (checked));
        // The reason has to name the damage itself. The text comes from whichever reading thread
        // met the bad byte and must reach the module's last error.
        EXPECT_TRUE (doc.module->GetLastProjectFileError().contains ("UTF-8")) << doc.module->GetLastProjectFileError();
        EXPECT_EQ (doc.services.sourceLock, 0);
        // Only this case expects an empty module. For a damaged control or damaged module code,
        // the test makes no claim about how many controls exist when the open ends.
        if (part == TPart::rest)
        {
            EXPECT_EQ (doc.module->GetControls().size(), 0) << "nothing is made before the rest is read";
        }
    }
}

TEST (ProjectReader, AZipIsReadFromItsFirstEntryWhateverItsName)
{
    const auto folder = ReaderFolder();
    auto project = MinimalProject();
    project.setProperty (ModuleKeys::className, "Zipped", nullptr);
    // The other zip cases name their entry "compressed_project". This one differs in both the
    // entry's name and the file's, so a reader that looked the entry up by name would fail here.
    const auto file = WriteZipFile (folder.getChildFile ("renamed.obxm"), "another name", TreeBytes (project));

    TProjectDocument doc (folder.getChildFile ("temp"));
    ASSERT_TRUE (doc.module->LoadFromProjectFile (file)) << doc.module->GetLastProjectFileError();
    EXPECT_EQ (doc.module->GetModuleTree()[ModuleKeys::className].toString(), "Zipped");
}

// Each case edits a minimal project, writes it to disk, opens it in a new document and looks at
// the resulting module tree. An unusable value must not stop the open; it is replaced and the rest
// is read.
TEST (ProjectReader, MissingOrUnusableValuesTakeTheNewModulesDefaults)
{
    const auto folder = ReaderFolder();
    TProjectDocument fresh (folder.getChildFile ("temp"));
    // The expected defaults are taken from a new module, so most of the table keeps working when a
    // default changes. The width, tab size and slider counter are written out as numbers and would
    // need changing by hand.
    const auto defaults = fresh.module->GetModuleTree().createCopy();

    struct TCase
    {
        // The edit runs on the tree before it is written, the check on the module's tree after the
        // open. The document check is for values that end up outside the tree; left empty, it is
        // skipped.
        const char* what;
        std::function<void (juce::ValueTree&)> edit;
        std::function<void (const juce::ValueTree&)> check;
        std::function<void (TProjectDocument&)> checkDocument = {};
    };
    // Widths follow the inches at 72 to the inch: 2.0 gives 144 and 2.25 gives 162. The text 99.0
    // would give 7128 and is held at 2160, which is 30 inches. A decimal comma, as in "2,5", is
    // not read as a number and leads back to 2.0.
    const TCase cases[] = {
        { "nothing stored", [] (juce::ValueTree&) {},
          [&] (const juce::ValueTree& t) {
              for (auto* key : { "CEditableModule.name", "class name", "package name", "module type", "manufacturer",
                                 "next knob ID", "next input jack ID", "background color" })
                  EXPECT_EQ (t[key].toString(), defaults[key].toString()) << key;
              EXPECT_EQ (t["width Inches"].toString(), "2.0");
              // The number is derived from the inches, 2.0 times 72. The next case shows that
              // stored widths of 300 and 400 do not change it when the inches are missing.
              EXPECT_EQ ((int) t["CEditableModule.width"], 144);
          } },
        { "older files without inches", [] (juce::ValueTree& p) { p.setProperty ("width", 300, nullptr); p.setProperty ("CEditableModule.width", 400, nullptr); },
          [] (const juce::ValueTree& t) { EXPECT_EQ (t["width Inches"].toString(), "2.0"); EXPECT_EQ ((int) t["CEditableModule.width"], 144); } },
        { "inches read as a decimal number", [] (juce::ValueTree& p) { p.setProperty ("width Inches", "2.25", nullptr); },
          [] (const juce::ValueTree& t) { EXPECT_EQ ((int) t["CEditableModule.width"], 162); } },
        { "huge width clamped", [] (juce::ValueTree& p) { p.setProperty ("width Inches", "99.0", nullptr); },
          [] (const juce::ValueTree& t) { EXPECT_EQ ((int) t["CEditableModule.width"], 2160); } },
        { "width text of another form", [] (juce::ValueTree& p) { p.setProperty ("width Inches", "2,5", nullptr); },
          [] (const juce::ValueTree& t) { EXPECT_EQ (t["width Inches"].toString(), "2.0"); } },
        { "older name and skin keys", [] (juce::ValueTree& p) { p.setProperty ("name", "Old Name", nullptr); p.setProperty ("skin", "custom", nullptr); },
          [] (const juce::ValueTree& t) { EXPECT_EQ (t["CEditableModule.name"].toString(), "Old Name"); EXPECT_EQ (t["CEditableModule.skin"].toString(), "custom"); } },
        { "class name that is no Java name", [] (juce::ValueTree& p) { p.setProperty ("class name", "class", nullptr); },
          [&] (const juce::ValueTree& t) { EXPECT_EQ (t["class name"].toString(), defaults["class name"].toString()); } },
        { "empty class name", [] (juce::ValueTree& p) { p.setProperty ("class name", "", nullptr); },
          [&] (const juce::ValueTree& t) { EXPECT_EQ (t["class name"].toString(), defaults["class name"].toString()); } },
        { "package with capitals", [] (juce::ValueTree& p) { p.setProperty ("package name", "Com.Maker", nullptr); },
          [&] (const juce::ValueTree& t) { EXPECT_EQ (t["package name"].toString(), defaults["package name"].toString()); } },
        { "unknown module type", [] (juce::ValueTree& p) { p.setProperty ("module type", "ModuleType.Nonsense); evil(", nullptr); },
          [&] (const juce::ValueTree& t) { EXPECT_EQ (t["module type"].toString(), defaults["module type"].toString()); } },
        { "known module type", [] (juce::ValueTree& p) { p.setProperty ("module type", "ModuleType.ModuleType_Filters", nullptr); },
          [] (const juce::ValueTree& t) { EXPECT_EQ (t["module type"].toString(), "ModuleType.ModuleType_Filters"); } },
        { "tab size out of range", [] (juce::ValueTree& p) { p.setProperty ("tab size", 0, nullptr); },
          [] (const juce::ValueTree& t) { EXPECT_EQ ((int) t["tab size"], 3); } },
        { "tab size in range", [] (juce::ValueTree& p) { p.setProperty ("tab size", 8, nullptr); },
          [] (const juce::ValueTree& t) { EXPECT_EQ ((int) t["tab size"], 8); } },
        { "counters not read keep theirs", [] (juce::ValueTree& p) { p.setProperty ("next slider ID", 40, nullptr); p.setProperty ("next knob ID", 12, nullptr); },
          [] (const juce::ValueTree& t) { EXPECT_EQ ((int) t["next slider ID"], 1); EXPECT_EQ ((int) t["next knob ID"], 12); } },
        { "background file from an earlier run's temporary folder", [&] (juce::ValueTree& p) {
              // The path points into a temporary folder and no such file is made here. The open
              // has to empty the property rather than keep a path to nothing. The lambda uses the
              // fresh document, which stays alive until the test ends.
              p.setProperty ("background image file", fresh.services.tempFolder.getChildFile ("old.png").getFullPathName(), nullptr); },
          [] (const juce::ValueTree& t) { EXPECT_EQ (t["background image file"].toString(), ""); } },
        { "stored colour and id, no zoom", [] (juce::ValueTree& p) {
              p.setProperty ("background color", "ff3a5f7c", nullptr);
              p.setProperty ("test mode module UUID", "0123456789abcdef0123456789abcdef", nullptr); },
          [] (const juce::ValueTree& t) { EXPECT_EQ (t["background color"].toString(), "ff3a5f7c"); },
          [] (TProjectDocument& d) {
              // The test client runs the module under the id the project keeps.
              EXPECT_EQ (d.module->GetModuleIDText(), "0123456789abcdef0123456789abcdef");
              // No zoom is stored in this project, so the designer must end up at 1.0 and not at
              // some value left from before.
              EXPECT_FLOAT_EQ (d.services.designZoom, 1.0f); } },
        { "a stored zoom and a control without a type", [] (juce::ValueTree& p) {
              p.setProperty ("CEditableModule.idZoomLevel", 2.5, nullptr);
              juce::ValueTree control ("control");
              control.setProperty ("left", 10, nullptr);
              // The child returned here is a handle to the same node, so appending to it changes
              // the project tree itself.
              p.getChildWithName ("controls").appendChild (control, nullptr); },
          [] (const juce::ValueTree&) {},
          [] (TProjectDocument& d) {
              EXPECT_FLOAT_EQ (d.services.designZoom, 2.5f);
              // The control has a position but no type, so nothing can be made from it. It is left
              // out and the project still opens, with its zoom applied.
              EXPECT_EQ (d.module->GetControls().size(), 0); } },
    };

    // One file name serves all the cases, because WriteTreeFile removes the previous case's file
    // first. A new document per case keeps values from one open out of the next.
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto project = MinimalProject();
        c.edit (project);
        const auto file = WriteTreeFile (folder.getChildFile ("values.obxm"), project);
        TProjectDocument doc (folder.getChildFile ("temp"));
        ASSERT_TRUE (doc.module->LoadFromProjectFile (file)) << doc.module->GetLastProjectFileError();
        c.check (doc.module->GetModuleTree());
        if (c.checkDocument != nullptr)
            c.checkDocument (doc);
        // The source must carry the name that the tree ended up with. For the stored name "class",
        // that is the default in both places, so a refused name does not slip into the generated
        // Java.
        EXPECT_TRUE (doc.Text().contains ("public class " + doc.module->GetModuleTree()["class name"].toString() + " extends"));
    }
}

TEST (ProjectReader, LineInformationThatDoesNotFitNeverCostsTheAuthorsCode)
{
    const auto folder = ReaderFolder();
    const auto temp = folder.getChildFile ("temp");
    const auto file = folder.getChildFile ("shifted.obxm");

    juce::ValueTree saved;
    juce::String authorLine = "int authorsOwn = 42; // keep me";
    {
        TProjectDocument doc (temp);
        doc.AddKnob ({ 10, 10 });
        // Generates the source first, so that the tag looked up next is present in the editor's
        // text.
        doc.module->RegenerateSourceKeepingUserCode (nullptr, nullptr, false);
        const int head = FindTag (*doc.editor, "ProcessSample.pre-user");
        ASSERT_GE (head, 0);
        // Inserts directly below the opening tag, which makes it the first line of that user
        // section. The check for index 0 after reopening relies on this.
        doc.editor->InsertLine (authorLine, head + 1, false, {});
        ASSERT_TRUE (doc.module->SaveProjectFile (file, false));
        saved = ReadFileTree (file);
    }

    // Every stored line number off by three, as after an edit the line
    // information missed.
    auto shifted = saved.createCopy();
    // The child trees share their nodes with the shifted copy, so changing them here changes what
    // is written to the file. The saved tree is a separate deep copy and stays as it was for the
    // second half of the test.
    auto lineInfo = shifted.getChildWithName ("module code").getChildWithName ("line properties");
    // A stored line number of 20 becomes 23, for example, while the stored text keeps its line at
    // 20.
    for (auto node : lineInfo)
        node.setProperty ("line number", (int) node["line number"] + 3, nullptr);
    WriteTreeFile (file, shifted);
    {
        TProjectDocument doc (temp);
        ASSERT_TRUE (doc.module->LoadFromProjectFile (file));
        EXPECT_TRUE (doc.Text().contains (authorLine));
        // Being somewhere in the text is not enough: the line must still be the first of its own
        // section, or the next generation of the source could treat it as belonging elsewhere.
        EXPECT_EQ (SectionLines (*doc.editor, "ProcessSample.pre-user").indexOf (authorLine), 0);
    }

    // Line information and a text that no longer share the generated lines:
    // the text is kept exactly as stored.
    auto foreignText = saved.createCopy();
    auto code = foreignText.getChildWithName ("module code");
    // Replaces only the text. The line information still describes the many generated lines of the
    // earlier source, which this two-line text does not have.
    code.setProperty ("MODULE.SOURCE", "// hand written\n" + authorLine + "\n", nullptr);
    WriteTreeFile (file, foreignText);
    {
        TProjectDocument doc (temp);
        ASSERT_TRUE (doc.module->LoadFromProjectFile (file));
        EXPECT_EQ (doc.Text(), "// hand written\n" + authorLine + "\n");
        // Keeping the text as stored also has to be reported: at least one line goes to the
        // output.
        EXPECT_GE (doc.services.outputLines.size(), 1);
    }
}

TEST (ProjectReader, ABackgroundChangedOnDiskAfterTheSaveIsTakenFromDisk)
{
    const auto folder = ReaderFolder();
    const auto temp = folder.getChildFile ("temp");
    const auto image = MakePng (folder.getChildFile ("panel.png"), 72, 180, juce::Colours::red);
    const auto file = folder.getChildFile ("with background.obxm");
    {
        TProjectDocument doc (temp);
        doc.module->GetModuleTree().setProperty (ModuleKeys::skin, "custom", nullptr);
        doc.module->SetBackgroundImageFile (image.getFullPathName(), false);
        ASSERT_TRUE (doc.module->SaveProjectFile (file, false));
    }
    // Sets the project file a minute back, so the picture written next is newer beyond doubt. Two
    // files written in quick succession could carry the same time on a file system that stores it
    // coarsely.
    file.setLastModificationTime (juce::Time::getCurrentTime() - juce::RelativeTime::seconds (60));

    // The same picture in another colour, newer than the project.
    MakePng (image, 72, 180, juce::Colours::blue);
    // The project is not saved again, so the file still holds the red picture while the one on
    // disk is blue. The colour found after the open tells which of the two was used.
    TProjectDocument doc (temp);
    ASSERT_TRUE (doc.module->LoadFromProjectFile (file));
    const auto& rendered = doc.module->GetCustomBackgroundImage (false);
    ASSERT_TRUE (rendered.isValid());
    // The point (100, 300) lies outside the 72 by 180 picture, so it can only be coloured if the
    // picture has been enlarged to the panel. Red has no blue component, so 255 cannot come from
    // the stored copy.
    EXPECT_EQ (rendered.getPixelAt (100, 300).getBlue(), 255);

    // Gone from disk: the copy stored in the project is used.
    image.deleteFile();
    // A second document is used so that no picture rendered by the first one can answer here.
    TProjectDocument again (temp);
    ASSERT_TRUE (again.module->LoadFromProjectFile (file));
    ASSERT_TRUE (again.module->GetCustomBackgroundImage (false).isValid());
    EXPECT_EQ (again.module->GetCustomBackgroundImage (false).getPixelAt (100, 300).getRed(), 255);
}

// A stored background drawing nested far deeper than the parser can recurse
// ended the designer as the project opened. The drawing is refused with a
// reason in the log, and the project opens with everything else it holds.
TEST (ProjectReader, ADeepBackgroundDrawingIsRefusedAndTheProjectOpens)
{
    const auto folder = ReaderFolder();
    const auto temp = folder.getChildFile ("temp");
    // Starts from a drawing that works, so the project is stored in the ordinary way and only the
    // drawing's bytes are changed afterwards.
    const auto drawing = MakeSvg (folder.getChildFile ("deep background.svg"), 72, 180);
    const auto file = folder.getChildFile ("deep background.obxm");
    {
        TProjectDocument doc (temp);
        doc.module->GetModuleTree().setProperty (ModuleKeys::skin, "custom", nullptr);
        doc.module->SetBackgroundImageFile (drawing.getFullPathName(), false);
        doc.AddKnob ({ 10, 20 });
        doc.AddKnob ({ 30, 60 });
        ASSERT_TRUE (doc.module->SaveProjectFile (file, false));
    }
    // A picture found on disk may be preferred to the stored one, as the test above shows. With
    // the drawing gone, the open has to use the copy inside the project.
    drawing.deleteFile();

    // What the project opens to with its good drawing.
    juce::String openedText;
    {
        // This first open is the yardstick: the source text it gives must come out the same when
        // the drawing is refused. It also proves that the stored copy works before it is replaced.
        TProjectDocument doc (temp);
        ASSERT_TRUE (doc.module->LoadFromProjectFile (file));
        ASSERT_TRUE (doc.module->GetCustomBackgroundImage (false).isValid());
        openedText = doc.Text();
    }

    // The stored drawing's bytes become a 20,000 levels deep SVG.
    auto project = ReadFileTree (file);
    auto stored = project.getChildWithName (ProjectFileFormat::backgroundImage);
    ASSERT_TRUE (stored.isValid());
    // Deep but small: 20,000 opening tags of three bytes and as many closing tags of four make
    // about 140,000 bytes. The depth, far over the 128 levels named in the log, is what gets it
    // refused, so a limit on size alone would not do.
    const auto deep = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"72\" height=\"180\">"
                      + juce::String::repeatedString ("<g>", 20000) + juce::String::repeatedString ("</g>", 20000) + "</svg>";
    // The block copies the UTF-8 bytes without the terminating zero, so the stored data is exactly
    // the SVG text.
    stored.setProperty (ProjectFileFormat::backgroundImage, juce::MemoryBlock (deep.toRawUTF8(), deep.getNumBytesAsUTF8()), nullptr);
    WriteTreeFile (file, project);

    // Has to exist before the open, because the reason for the refusal is looked for in what was
    // logged since.
    LogCapture log;
    TProjectDocument doc (temp);
    ASSERT_TRUE (doc.module->LoadFromProjectFile (file)) << doc.module->GetLastProjectFileError();
    EXPECT_TRUE (log.Contains ("Image data refused: it nests elements deeper than 128 levels")) << log.Text();
    EXPECT_EQ (doc.module->controls.size(), 2);
    EXPECT_EQ (doc.Text(), openedText);
    // Refusing the drawing does not switch the skin: the project still says "custom" although it
    // has no picture to show.
    EXPECT_EQ (doc.module->GetModuleTree()[ModuleKeys::skin].toString(), "custom");
}

//==============================================================================
TEST (ProjectWriter, AFailedSaveKeepsTheOldFileAndTheModuleTree)
{
    const auto folder = ReaderFolder().getChildFile ("read-only");
    folder.createDirectory();
    const auto file = folder.getChildFile ("Locked.obxm");
    TProjectDocument doc (ReaderFolder().getChildFile ("temp"));
    // A good save comes first, so there is an old file to keep when the next save fails.
    ASSERT_TRUE (doc.module->SaveProjectFile (file, true));
    const auto before = file.loadFileAsString();
    const auto childrenBefore = doc.module->GetModuleTree().getNumChildren();

    // Makes the module differ from the saved file, so a write that got through would change the
    // content compared at the end. The knob goes below "controls" and leaves the count of the
    // module's direct children alone.
    doc.AddKnob ({ 20, 20 });
    ::chmod (folder.getFullPathName().toRawUTF8(), 0555);

    // Permissions do not hold for the superuser: the save then runs in a
    // child process under an ordinary user id.
    int result = 0;
    juce::String whyNot;
    // With mode 0555 on the folder, an ordinary user can create, rename or delete nothing in it.
    // An outcome of 0 means the save failed as it should, and 1 that it wrote.
    if (::geteuid() != 0)
    {
        result = doc.module->SaveProjectFile (file, true) ? 1 : 0;
        whyNot = doc.module->GetLastProjectFileError();
        EXPECT_EQ (doc.module->GetModuleTree().getNumChildren(), childrenBefore)
            << "the children a save adds are gone again";
    }
    else
    {
        ::chmod (TestSupport::GetTestRoot().getFullPathName().toRawUTF8(), 0711);
        // The child works on its own copy of the whole document, so neither its save nor its
        // change of user touches this process. The mode 0711 set just before lets the other user
        // pass through the test root to the folder without listing it.
        const pid_t pid = ::fork();
        if (pid == 0)
        {
            // The group goes first: once the user id has been given up, the process no longer has
            // the right to change its group.
            if (::setgid (65534) != 0 || ::setuid (65534) != 0)
                ::_exit (2);
            // The child cannot report through the test framework, so its findings become an exit
            // code. It leaves by _exit, which skips the exit handlers and buffered output
            // inherited from the parent.
            const bool saved = doc.module->SaveProjectFile (file, true);
            const bool reasoned = doc.module->GetLastProjectFileError().isNotEmpty();
            const bool clean = doc.module->GetModuleTree().getNumChildren() == childrenBefore;
            ::_exit (saved ? 1 : (reasoned && clean ? 0 : 3));
        }
        int status = 0;
        ::waitpid (pid, &status, 0);
        // The codes: 0 for a refused save with a reason and an unchanged tree, 1 for a save that
        // went through, 2 when the ids could not be changed, 3 for a missing reason or leftover
        // children, and 4 when the child did not exit normally.
        result = WIFEXITED (status) ? WEXITSTATUS (status) : 4;
        // The child's error text does not cross to this process, and code 3 already covers a
        // missing one. This only gives the common check below something that is not empty.
        whyNot = "checked in the child";
    }
    ::chmod (folder.getFullPathName().toRawUTF8(), 0755);

    // The checks wait until the folder is writable again. No ASSERT stands between the two mode
    // changes, since it would return early and leave a read-only folder for the next run.
    EXPECT_EQ (result, 0);
    EXPECT_TRUE (whyNot.isNotEmpty());
    EXPECT_EQ (file.loadFileAsString(), before);
}

// The project and the source beside it are one save: when either file
// cannot be written (a disk that takes the small source but not the larger
// project, a source name taken by a folder), neither changes, nor does a
// backup; the next save that can write writes both.
TEST (ProjectWriter, TheProjectAndItsSourceAreWrittenTogetherOrNotAtAll)
{
    struct TCase
    {
        const char* name;
        bool diskFullForTheProject;   // else the source's name is a folder
    };
    for (const auto& c : { TCase { "DiskFull", true }, TCase { "SourceBlocked", false } })
    {
        SCOPED_TRACE (c.name);
        const auto folder = ReaderFolder().getChildFile ("together").getChildFile (c.name);
        // Backups from an earlier run would spoil the checks on which files exist, so the folder
        // starts empty.
        folder.deleteRecursively();
        folder.createDirectory();
        const auto project = folder.getChildFile (juce::String (c.name) + ".obxm");
        const auto java = folder.getChildFile (juce::String (c.name) + ".java");
        TProjectDocument doc (ReaderFolder().getChildFile ("temp"));
        auto* knob = doc.AddKnob ({ 10, 20 });
        ASSERT_NE (knob, nullptr);
        // The position is also written to the tree directly, so the text looked for in the source,
        // first with 10 and later with 11, follows from values set here.
        knob->GetControlTree().setProperty (ControlKeys::left, 10, nullptr);
        knob->GetControlTree().setProperty (ControlKeys::top, 20, nullptr);
        ASSERT_TRUE (doc.module->SaveProjectFile (project, true)) << doc.module->GetLastProjectFileError();
        ASSERT_TRUE (doc.module->SaveProjectFile (project, true)) << "a second save makes the backups";
        juce::MemoryBlock projectBefore, projectBackupBefore;
        ASSERT_TRUE (project.loadFileAsData (projectBefore));
        ASSERT_TRUE (SafeFileReplace::GetBackupFile (project).loadFileAsData (projectBackupBefore));
        // Read after the second save, so it is the state that the failed save has to preserve.
        const auto javaBefore = java.loadFileAsString();
        ASSERT_TRUE (javaBefore.contains ("SetPosition( 10, 20 )")) << javaBefore;

        knob->GetControlTree().setProperty (ControlKeys::left, 11, nullptr);
        // Had the edit not reached the source, finding the old source on disk later would prove
        // nothing.
        ASSERT_TRUE (doc.services.GetModuleSourceFileText().contains ("SetPosition( 11, 20 )")) << "the edit is in the source";

        // The limit holds for the whole process, so the current one is kept and put back right
        // after the save. Otherwise later tests could not write larger files.
        struct rlimit sizeLimit {};
        ::getrlimit (RLIMIT_FSIZE, &sizeLimit);
        // Passing the file size limit raises SIGXFSZ, which ends the process by default. When it
        // is ignored, the write fails with an error instead, which is how a full disk looks to the
        // save.
        const auto previousSignal = ::signal (SIGXFSZ, SIG_IGN);
        if (c.diskFullForTheProject)
        {
            // Room for a file the size of the source, none for the project.
            ASSERT_LT (java.getSize() * 2, project.getSize());
            struct rlimit small = sizeLimit;
            // Halfway between the two sizes: with a source of 10,000 bytes and a project of
            // 30,000, the limit is 20,000. Only the soft limit is lowered, because an ordinary
            // process could not raise the hard one again.
            small.rlim_cur = (rlim_t) (java.getSize() + project.getSize()) / 2;
            ::setrlimit (RLIMIT_FSIZE, &small);
        }
        else
        {
            // A folder now holds the source's name, so no file can be put there, while the project
            // could still be written by itself.
            java.deleteFile();
            java.createDirectory();
        }
        // The result is kept and checked only after the limit and the signal are restored, so that
        // nothing but the save runs under them.
        const bool saved = doc.module->SaveProjectFile (project, true);
        ::setrlimit (RLIMIT_FSIZE, &sizeLimit);
        ::signal (SIGXFSZ, previousSignal);

        EXPECT_FALSE (saved);
        EXPECT_TRUE (doc.module->GetLastProjectFileError().isNotEmpty());
        juce::MemoryBlock projectAfter, projectBackupAfter;
        ASSERT_TRUE (project.loadFileAsData (projectAfter));
        ASSERT_TRUE (SafeFileReplace::GetBackupFile (project).loadFileAsData (projectBackupAfter));
        // In the blocked case the project could have been written. Finding it unchanged shows that
        // the failure of one file holds back the other.
        EXPECT_EQ (projectAfter, projectBefore);
        EXPECT_EQ (projectBackupAfter, projectBackupBefore);
        if (c.diskFullForTheProject)
        {
            EXPECT_EQ (java.loadFileAsString(), javaBefore) << "the source keeps the saved state";
            // The two good saves had the same source and made no backup of it, so one found here
            // would come from the failed save.
            EXPECT_FALSE (SafeFileReplace::GetBackupFile (java).existsAsFile());
        }
        else
        {
            // The user has to learn which of the two files was in the way, so the reason must name
            // the source.
            EXPECT_TRUE (doc.module->GetLastProjectFileError().contains (java.getFileName()))
                << doc.module->GetLastProjectFileError();
            // Frees the name again; without this the save further down would fail for the same
            // reason.
            java.deleteRecursively();
        }
        // The pattern takes only names that begin with a dot. The project, the source and their
        // backups do not match it, so whatever is found was left by an unfinished write.
        for (const auto& left : folder.findChildFiles (juce::File::findFiles, false, ".*"))
            ADD_FAILURE() << "left behind: " << left.getFileName();

        // With room again both are new, each with its previous content as backup.
        ASSERT_TRUE (doc.module->SaveProjectFile (project, true)) << doc.module->GetLastProjectFileError();
        EXPECT_TRUE (java.loadFileAsString().contains ("SetPosition( 11, 20 )"));
        // The knob is the only control, so it is the first child.
        EXPECT_EQ (ReadFileTree (project).getChildWithName ("controls").getChild (0)[ControlKeys::left].toString(), "11");
        juce::MemoryBlock projectBackup;
        ASSERT_TRUE (SafeFileReplace::GetBackupFile (project).loadFileAsData (projectBackup));
        EXPECT_EQ (projectBackup, projectBefore);
        // In the other case the old source was deleted to make way for the folder, so the save had
        // no previous content to back up.
        if (c.diskFullForTheProject)
            EXPECT_EQ (SafeFileReplace::GetBackupFile (java).loadFileAsString(), javaBefore);
        EXPECT_EQ (ReadFileTree (project)["CEditableModule.idPermanentModuleSourceFileWriteDate"].toString(),
                   juce::String (java.getLastModificationTime().toMilliseconds()));
    }
}

// Saved twice without backups: the old file is replaced and no ".bak" is
// made; both files hold the same children, each once, and the module keeps
// only its own children between saves. A panel without resources or
// background pictures still writes its (empty) resource lists.
TEST (ProjectWriter, SavesWithoutBackupsReplaceTheFileAndRepeatTheSameChildren)
{
    const auto folder = ReaderFolder().getChildFile ("no-backups");
    folder.deleteRecursively();
    folder.createDirectory();
    TProjectDocument doc (ReaderFolder().getChildFile ("temp"));
    doc.services.backups = false;
    const auto file = folder.getChildFile ("Twice.obxm");
    const auto childrenBefore = doc.module->GetModuleTree().getNumChildren();

    juce::StringArray firstTypes;
    // The second round matters most: children that the first save added to the module and did not
    // take back would be written twice or change the count.
    for (int save = 0; save < 2; ++save)
    {
        SCOPED_TRACE (save);
        ASSERT_TRUE (doc.module->SaveProjectFile (file, false)) << doc.module->GetLastProjectFileError();
        EXPECT_EQ (doc.module->GetModuleTree().getNumChildren(), childrenBefore);

        const auto tree = ReadFileTree (file);
        juce::StringArray types;
        for (const auto& child : tree)
        {
            // A reader takes the first child of a given type, so a second one would go unnoticed
            // without this check.
            EXPECT_FALSE (types.contains (child.getType().toString())) << child.getType().toString();
            types.add (child.getType().toString());
        }
        EXPECT_EQ (types[0], "code");
        EXPECT_EQ (types[1], "controls");
        for (auto* empty : { "art resources", "resource names" })
        {
            ASSERT_TRUE (tree.getChildWithName (empty).isValid()) << empty;
            EXPECT_EQ (tree.getChildWithName (empty).getNumChildren(), 0) << empty;
        }
        EXPECT_FALSE (tree.getChildWithName ("background image").isValid());
        EXPECT_FALSE (tree.getChildWithName ("hi-res background image").isValid());
        if (save == 0)
            firstTypes = types;
        else
            EXPECT_EQ (types, firstTypes);
    }
    // Anything besides the project counts as left behind, including a backup. No source file is
    // expected either, because these saves pass false and do not export it.
    for (const auto& left : folder.findChildFiles (juce::File::findFiles, false, "*"))
        EXPECT_EQ (left, file) << "left behind: " << left.getFileName();

    // The stored ProcessBypassedSample code is what the editor holds at the save.
    doc.module->GetModuleTree().setProperty (ModuleKeys::bypassable, true, nullptr);
    // The switch was set on the tree directly, so the text is emptied and generated again. Only
    // then does it contain the section for ProcessBypassedSample that the next step looks up.
    doc.editor->ReplaceAllText ({}, false);
    doc.module->GenerateModuleSource (doc.editor.get(), nullptr, false);
    auto& document = doc.editor->GetDocument();
    const int head = FindTag (*doc.editor, "ProcessBypassedSample.pre-user");
    ASSERT_GT (head, 0);
    document.insertText (COmbrixCodeDocument::Position (document, head + 1, 0), "passThrough();\r\n");
    ASSERT_TRUE (doc.module->SaveProjectFile (file, false));
    const auto stored = ReadFileTree (file).getChildWithName ("ProcessBypassedSample");
    // The stored child is named after the method and records the tag that opens the user's code,
    // which says where the lines belong when the source is built again.
    EXPECT_EQ (stored["beginCodeKey"].toString(), "ProcessBypassedSample.pre-user");
    // Compared by its beginning, because the stored line may carry its line ending.
    EXPECT_TRUE (stored.getChildWithName ("userCode")["userCode0"].toString().startsWith ("passThrough();"));

    // The editor settings of the save are stored with the project.
    doc.services.tabSize = 5;
    doc.services.useTabs = false;
    doc.services.indentClass = true;
    ASSERT_TRUE (doc.module->SaveProjectFile (file, false));
    const auto settings = ReadFileTree (file);
    EXPECT_EQ ((int) settings["tab size"], 5);
    EXPECT_FALSE ((bool) settings["use tabs"]);
    EXPECT_TRUE ((bool) settings["indent class"]);
}

TEST (ProjectWriter, EmptyNamesNeverReachTheFile)
{
    const auto folder = ReaderFolder();
    TProjectDocument doc (folder.getChildFile ("temp"));
    // A resource whose display name is empty, in a group without a name.
    doc.module->AddResourceLookupEntry (juce::Uuid().toString(), "", "");
    const auto file = folder.getChildFile ("names.obxm");
    ASSERT_TRUE (doc.module->SaveProjectFile (file, false));

    const auto tree = ReadFileTree (file);
    ASSERT_TRUE (tree.isValid());
    EXPECT_TRUE (tree.getChildWithName ("module code").isValid()) << "the source after the names is read back";
    for (const auto& group : tree.getChildWithName ("resource names"))
    {
        EXPECT_TRUE (group.getType().toString().isNotEmpty());
        // Both levels are looked at: the group gives the type, and the entries in it are its
        // properties.
        for (int i = 0; i < group.getNumProperties(); ++i)
            EXPECT_TRUE (group.getPropertyName (i).toString().isNotEmpty());
    }
}

TEST (ProjectWriter, TheWriteDateIsTheExportedFilesOwnTime)
{
    const auto folder = ReaderFolder().getChildFile ("export");
    folder.createDirectory();
    TProjectDocument doc (ReaderFolder().getChildFile ("temp"));
    const auto file = folder.getChildFile ("Dated.obxm");
    // Passing true exports the source beside the project, under the same base name.
    ASSERT_TRUE (doc.module->SaveProjectFile (file, true));
    const auto java = folder.getChildFile ("Dated.java");
    ASSERT_TRUE (java.existsAsFile());
    // The date in the project has to equal the file's own time to the millisecond. A time taken
    // from the clock around the save could differ, and the source would then look changed on the
    // next comparison.
    EXPECT_EQ (ReadFileTree (file)["CEditableModule.idPermanentModuleSourceFileWriteDate"].toString(),
               juce::String (java.getLastModificationTime().toMilliseconds()));
}

//==============================================================================
// The reader and writer on their own: the bytes the writer makes at each
// compression level are what the reader takes back, and a reader put on a
// module reports its refusal itself.

TEST (ProjectWriter, TheBytesOfEveryLevelReadBackToTheSameTree)
{
    auto tree = MinimalProject();
    tree.setProperty ("class name", "Echo", nullptr);
    // Setting a property returns the tree itself, which is why the new control can be appended in
    // the same expression.
    tree.getChildWithName ("controls").appendChild (juce::ValueTree ("control").setProperty ("left", 7, nullptr), nullptr);

    // Levels 1 and 9 give a zip. The values outside that range, here 0, 10 and -1, give the plain
    // tree instead of an error, and the reader must tell the two forms apart without being told.
    struct TCase { int level; bool zipped; };
    for (const TCase c : { TCase { 0, false }, TCase { 1, true }, TCase { 9, true }, TCase { 10, false }, TCase { -1, false } })
    {
        const auto file = ReaderFolder().getChildFile ("level" + juce::String (c.level) + ".obxm");
        file.deleteFile();
        {
            // The inner scope closes the stream, so all bytes are on disk before the file is read.
            juce::FileOutputStream out (file);
            ASSERT_TRUE (CModuleProjectWriter::WriteProjectBytes (tree, c.level, out)) << c.level;
        }
        // A juce::ZipFile on something that is no archive has no entries, which makes the count a
        // test of the form.
        EXPECT_EQ (juce::ZipFile (file).getNumEntries() > 0, c.zipped) << c.level;
        juce::String whyNot;
        const auto back = CModuleProjectReader::ReadProjectFileTree (file, &whyNot);
        EXPECT_TRUE (back.isEquivalentTo (tree)) << c.level << ": " << whyNot;
    }
}

TEST (ProjectReader, AReaderOnAModuleGivesTheReasonAndLeavesTheModuleAsMade)
{
    TProjectDocument doc (ReaderFolder().getChildFile ("own-reader-temp"));
    const auto before = doc.module->GetModuleTree().createCopy();
    const auto file = ReaderFolder().getChildFile ("not-a-project.obxm");
    file.replaceWithText ("plain words");

    // Filled beforehand, so the check on the text shows that the reader replaces the reason and
    // does not just leave or extend it.
    juce::String whyNot = "left over";
    EXPECT_FALSE (CModuleProjectReader (*doc.module).Read (file, whyNot));
    EXPECT_TRUE (whyNot.startsWith ("the file is not a module project")) << whyNot;
    EXPECT_TRUE (doc.module->GetModuleTree().isEquivalentTo (before));
    EXPECT_FALSE (doc.module->IsLoadingProject());
}

namespace
{
// The test mode's own store: what the save asks it to write into the module
// tree, and what the open hands back to it.
class TTestModeStateServices : public TProjectServices
{
public:
    juce::ValueTree loadedPlain, loadedProfiling;

    void SaveTestModeStateToTree (juce::ValueTree& tree, bool profiling) override
    {
        juce::ValueTree parent ("test mode parent");
        // Different numbers for the two states, so the test notices if they are swapped.
        parent.setProperty ("polyphony", profiling ? 3 : 5, nullptr);
        parent.appendChild (juce::ValueTree ("cables"), nullptr);
        if (profiling)
        {
            juce::ValueTree holder ("profiler settings");
            holder.appendChild (parent, nullptr);
            // Removes an earlier state first so that repeated saves do not pile up copies. On a
            // first save nothing is found, and removing an invalid tree does nothing.
            tree.removeChild (tree.getChildWithName ("profiler settings"), nullptr);
            tree.appendChild (holder, nullptr);
        }
        else
        {
            tree.removeChild (tree.getChildWithName ("test mode parent"), nullptr);
            tree.appendChild (parent, nullptr);
        }
    }
    void LoadTestModeStateFromTree (juce::ValueTree& tree, bool profiling) override
    {
        // If the state is missing, this is an invalid tree whose properties are empty, so the
        // comparison in the test fails instead of crashing.
        const auto parent = profiling ? tree.getChildWithName ("profiler settings").getChildWithName ("test mode parent")
                                      : tree.getChildWithName ("test mode parent");
        (profiling ? loadedProfiling : loadedPlain) = parent.createCopy();
    }
};
}

TEST (ProjectReader, TheTestModeStatesComeBackToTheTestMode)
{
    const auto folder = ReaderFolder();
    const auto file = folder.getChildFile ("test-mode-state.obxm");
    {
        // Saved and opened by separate documents with separate services, so the states found later
        // can only have come through the file.
        TProjectDocumentWith<TTestModeStateServices> saved (folder.getChildFile ("temp"));
        saved.AddKnob ({ 10, 10 });
        ASSERT_TRUE (saved.module->SaveProjectFile (file, false)) << saved.module->GetLastProjectFileError();
    }
    TProjectDocumentWith<TTestModeStateServices> opened (folder.getChildFile ("temp"));
    ASSERT_TRUE (opened.module->LoadFromProjectFile (file)) << opened.module->GetLastProjectFileError();
    EXPECT_EQ (opened.services.loadedPlain["polyphony"], juce::var (5));
    EXPECT_EQ (opened.services.loadedProfiling["polyphony"], juce::var (3));
    EXPECT_TRUE (opened.services.loadedPlain.getChildWithName ("cables").isValid());
    EXPECT_TRUE (opened.services.loadedProfiling.getChildWithName ("cables").isValid());
}

TEST (ProjectReader, CheckBoxesAndListBoxesComeBackInPlaceWithTheirSampleContentAndNoJava)
{
    // The module's own factory, which makes the real control classes.
    using TBoxAndListProject = TProjectDocumentWith<TRoutingProjectServices, CEditableModule>;
    const auto folder = ReaderFolder();
    const auto file = folder.getChildFile ("box-and-list.obxm");
    {
        TBoxAndListProject source (folder.getChildFile ("temp"));
        // The two numbers choose the kind of control: after reopening, 13 must be a
        // CEditableCheckbox and 6 a CEditableListbox.
        auto* box = source.module->AddNewControl (13, { 30, 40 }, false, {}, false, false, true);
        auto* list = source.module->AddNewControl (6, { 60, 20 }, false, {}, false, false, true);
        ASSERT_NE (box, nullptr);
        ASSERT_NE (list, nullptr);
        // The box gets a new size and keeps its place, while the list gets a new place and keeps
        // its size. Together they show that both halves of the bounds come back.
        box->SetControlSize (90, 25, nullptr, true);
        list->SetControlPosition (64, 22, nullptr);
        ASSERT_TRUE (source.module->SaveProjectFile (file, false));
    }

    TBoxAndListProject doc (folder.getChildFile ("temp"));
    ASSERT_TRUE (doc.module->LoadFromProjectFile (file)) << doc.module->GetLastProjectFileError();
    ASSERT_EQ (doc.module->GetControls().size(), 2);
    // The controls come back in the order in which they were added, the box first. The casts give
    // null, and the test stops, if another class was made.
    auto* box = dynamic_cast<CEditableCheckbox*> (doc.module->GetControls()[0]);
    auto* list = dynamic_cast<CEditableListbox*> (doc.module->GetControls()[1]);
    ASSERT_NE (box, nullptr);
    ASSERT_NE (list, nullptr);
    EXPECT_EQ (box->getBounds(), juce::Rectangle<int> (30, 40, 90, 25));
    // The position is the one set before the save; 100 by 150 is the size the list had without
    // being given one.
    EXPECT_EQ (list->getBounds(), juce::Rectangle<int> (64, 22, 100, 150));
    EXPECT_EQ (box->getButtonText(), "Checkbox");
    ASSERT_NE (list->GetModel(), nullptr);
    // The three rows are the list's sample content, which has to be there again although the test
    // stored none.
    EXPECT_EQ (list->GetModel()->getNumRows(), 3);
    // Neither declares nor sets up anything in the module class.
    EXPECT_TRUE (doc.Text().contains ("void InitializeControls()\n{\n}")) << doc.Text();
    EXPECT_FALSE (doc.Text().contains (" = new ")) << doc.Text();
}

TEST (ProjectWriter, BypassCodeKeptWhileTheSwitchIsOffComesBackAfterReopening)
{
    // The author writes ProcessBypassedSample, switches bypassing off, saves
    // and reopens, and switches it on again: the code is there.
    const auto folder = ReaderFolder().getChildFile ("bypass-kept");
    folder.deleteRecursively();
    folder.createDirectory();
    const auto file = folder.getChildFile ("Kept.obxm");
    {
        TProjectDocument doc (ReaderFolder().getChildFile ("temp"));
        // Setting the switch through this tree rebuilds the source by itself, so the tag can be
        // looked up straight away, without the explicit generation used in an earlier test.
        auto& panel = doc.module->GetPanelCopyTree();
        panel.setProperty (ModuleKeys::bypassable, true, nullptr);
        auto& document = doc.editor->GetDocument();
        const int head = FindTag (*doc.editor, "ProcessBypassedSample.pre-user");
        ASSERT_GT (head, 0);
        document.insertText (COmbrixCodeDocument::Position (document, head + 1, 0), "passThrough();\r\n");
        panel.setProperty (ModuleKeys::bypassable, false, nullptr);
        // The author's line has left the visible source before the save, so the editor's text
        // alone cannot bring it back. The project has to store it separately.
        ASSERT_FALSE (doc.Text().contains ("passThrough();"));
        ASSERT_TRUE (doc.module->SaveProjectFile (file, false)) << doc.module->GetLastProjectFileError();
    }
    TProjectDocument reopened (ReaderFolder().getChildFile ("temp"));
    ASSERT_TRUE (reopened.module->LoadFromProjectFile (file)) << reopened.module->GetLastProjectFileError();
    // Reopening must respect the switch: the kept code stays out of the source until bypassing is
    // turned on.
    EXPECT_FALSE (reopened.Text().contains ("ProcessBypassedSample"));
    reopened.module->GetPanelCopyTree().setProperty (ModuleKeys::bypassable, true, nullptr);
    const int head = FindTag (*reopened.editor, "ProcessBypassedSample.pre-user");
    ASSERT_GT (head, 0);
    // The line has to return to its place directly below the tag, where it was first written.
    EXPECT_TRUE (reopened.editor->GetDocument().getLine (head + 1).startsWith ("passThrough();"));
}

TEST (ProjectReader, ABackgroundClearedAfterOpeningStaysClearedAndLeavesTheFile)
{
    // The picture comes from the project file alone (its own file is gone);
    // the author clears the background: the colour shows, and the next save
    // holds no picture.
    const auto folder = ReaderFolder().getChildFile ("cleared-background");
    folder.deleteRecursively();
    folder.createDirectory();
    const auto file = folder.getChildFile ("Cleared.obxm");
    {
        const auto png = MakePng (folder.getChildFile ("panel.png"), 100, 200, juce::Colours::orange);
        TProjectDocument doc (ReaderFolder().getChildFile ("temp"));
        doc.module->GetModuleTree().setProperty (ModuleKeys::skin, "custom", nullptr);
        doc.module->SetBackgroundImageFile (png.getFullPathName(), false);
        ASSERT_TRUE (doc.module->SaveProjectFile (file, false)) << doc.module->GetLastProjectFileError();
        // Makes sure the picture really was in the file; without it, finding none at the end would
        // prove nothing.
        ASSERT_TRUE (ReadFileTree (file).getChildWithName ("background image").isValid());
        png.deleteFile();
    }
    TProjectDocument doc (ReaderFolder().getChildFile ("temp"));
    ASSERT_TRUE (doc.module->LoadFromProjectFile (file)) << doc.module->GetLastProjectFileError();
    // An opened picture is unpacked to a temporary file whose path is kept here, because its
    // original is gone.
    ASSERT_TRUE (doc.module->GetModuleTree()[ModuleKeys::bgImageTempFile].toString().isNotEmpty());

    doc.module->SetBackgroundImageFile ({}, false);
    // Clearing has to drop this path as well as the chosen file. It still leads to a picture,
    // which would otherwise remain a source for the panel and the next save.
    EXPECT_EQ (doc.module->GetModuleTree()[ModuleKeys::bgImageTempFile].toString(), "");
    EXPECT_FALSE (doc.module->GetCustomBackgroundImage (false).isValid());
    ASSERT_TRUE (doc.module->SaveProjectFile (file, false)) << doc.module->GetLastProjectFileError();
    // The save goes to the same file that held the picture, so this also shows that the old child
    // is not carried over.
    EXPECT_FALSE (ReadFileTree (file).getChildWithName ("background image").isValid());
}

TEST (ProjectReader, ABackgroundObjectReopensInTheBackgroundLayer)
{
    // The module's own factory, which makes the real control classes.
    using TRealProject = TProjectDocumentWith<TRoutingProjectServices, CEditableModule>;
    const auto folder = ReaderFolder().getChildFile ("background-object");
    folder.deleteRecursively();
    folder.createDirectory();
    const auto file = folder.getChildFile ("Behind.obxm");
    {
        TRealProject source (ReaderFolder().getChildFile ("temp"));
        ASSERT_NE (source.module->AddNewControl (1, { 10, 10 }, false, {}, false, false, true), nullptr);
        // Added second on purpose: after reopening, it has to come before the first control, as
        // the last check demands.
        auto* behind = source.module->AddNewControl (1, { 40, 40 }, false, {}, false, false, true);
        ASSERT_NE (behind, nullptr);
        behind->GetControlTree().setProperty (ControlKeys::isBackgroundObject, true, nullptr);
        ASSERT_TRUE (behind->IsBackgroundObject());
        ASSERT_TRUE (source.module->SaveProjectFile (file, false)) << source.module->GetLastProjectFileError();
    }
    TRealProject doc (ReaderFolder().getChildFile ("temp"));
    ASSERT_TRUE (doc.module->LoadFromProjectFile (file)) << doc.module->GetLastProjectFileError();
    ASSERT_EQ (doc.module->GetControls().size(), 2);
    // The runtime component's parent decides what is drawn behind what, so the flag alone is not
    // enough. Each control must sit in the layer that its flag names.
    for (auto* control : doc.module->GetControls())
        EXPECT_EQ (control->GetRuntimeComponent()->getParentComponent(),
                   control->IsBackgroundObject() ? &doc.module->GetBackgroundLayer() : &doc.module->GetForegroundLayer());
    // Also guards the check in the loop: if the flag were lost on saving, both controls would be
    // in the foreground and the loop would still pass.
    EXPECT_TRUE (doc.module->GetControls().getFirst()->IsBackgroundObject());
}
