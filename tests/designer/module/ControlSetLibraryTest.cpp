/*
 * Runs a control set library against real files and inserts its sets into a real module. MakeSet
 * builds a set on the heap, AddControlSet hands it to the library, and the tests then look at the
 * folder, at the library's list and at the module's controls. A second library made on the same
 * folder plays the part of a restart, since it knows a set only from its file. Failure titles
 * gather in one shared list, which a test clears before it counts the next ones. The folder has to
 * exist before a library is made and is removed only after the library is gone.
 */
#include "ModuleTestFixture.h"
#include "designer/controls/ControlFactory.h"
#include "designer/controls/CEditableRectangle.h"
#include "designer/module/CControlSetLibrary.h"
#include "platform/TranslationTable.h"
#include <cstdlib>
#include <unistd.h>

namespace
{
    // Sets on real files in a fresh folder, inserted into a real module.
    class ControlSetLibraryTest : public ::testing::Test, public ModuleFixture
    {
    public:
        // Leftovers of an aborted run are deleted first, because the tests count sets and expect
        // certain files to be absent.
        ControlSetLibraryTest()
        {
            folder = TestSupport::GetTestRoot().getChildFile ("control-sets");
            folder.deleteRecursively();
            folder.createDirectory();
            // MakeLibrary copies the folder's path into the library, so this comes after the
            // folder is set.
            library = MakeLibrary();
        }

        ~ControlSetLibraryTest() override
        {
            // Unlocking comes first: a test that ends early while the folder is locked would
            // otherwise leave files that cannot be deleted here or by the next run.
            LockFolder (false);
            library.reset();
            folder.deleteRecursively();
        }

        // Each call gives an independent library on the same folder. Its callbacks hold this
        // fixture's address, so it must not outlive the test. There is no controls pane, and
        // insertions go into the fixture's module.
        std::unique_ptr<CControlSetLibrary> MakeLibrary()
        {
            auto made = std::make_unique<CControlSetLibrary> (&services, nullptr, [] { return (CControlsPane*) nullptr; },
                                                              [this] { return (CEditableModule*) &module; });
            made->folder = folder;
            // Only the title is kept; the tests count failures and do not depend on the message's
            // wording.
            made->reportFailure = [this] (const juce::String& title, const juce::String&) { failures.add (title); };
            return made;
        }

        // A set of rectangles at the given places, named after the set.
        CControlSet* MakeSet (const juce::String& name, std::initializer_list<juce::Point<int>> places,
                              const juce::String& notes = {})
        {
            // Nothing in these tests deletes the set afterwards: the pointer goes to
            // AddControlSet, also in the cases where the set is refused.
            auto* set = new CControlSet (name);
            int n = 0;
            for (auto p : places)
            {
                auto control = CreateControlOfType (nullptr, CEditableRectangle::typeId, &services);
                // Numbering restarts with every set, so each set's first control is rect1. The
                // insertion test relies on this to provoke a name clash.
                const auto controlName = "rect" + juce::String (++n);
                control->SetNames (controlName, controlName, controlName);
                control->SetControlPosition (p.x, p.y, nullptr);
                // The notes serve as ballast: a long text makes the set's file as large as a test
                // needs.
                if (notes.isNotEmpty())
                    control->GetControlTree().setProperty ("notes", notes, nullptr);
                set->AddControl (control.release());
            }
            return set;
        }

        juce::StringArray SetNames (CControlSetLibrary& l)
        {
            juce::StringArray names;
            for (int i = 0; i < l.GetNumControlSets(); ++i)
                names.add (l.GetControlSet (i)->name);
            return names;
        }

        // A folder nobody may write into, not even root.
        bool LockFolder (bool locked)
        {
            // Permission bits do not stop root, so the immutable attribute is set instead. That
            // needs chattr and a file system that supports it; a nonzero exit comes back as false
            // and lets the caller skip.
            if (geteuid() == 0)
                return std::system (("chattr " + juce::String (locked ? "+i" : "-i") + " \"" + folder.getFullPathName()
                                     + "\" 2>/dev/null").toRawUTF8()) == 0;
            return folder.setReadOnly (locked, false);
        }

        juce::File folder;
        // One entry per reported failure, in order.
        juce::StringArray failures;
        std::unique_ptr<CControlSetLibrary> library;
    };
}

// Covers the way from saving to a restart: names turned into file names and back, a damaged file,
// and a big set whose controls are read only when it is used.
TEST_F (ControlSetLibraryTest, FilesAreListedByNameAndLargeOnesReadOnFirstUse)
{
    // The names are saved out of order, so the sorted list further down cannot come from the order
    // of saving. The # in the last one is written as its character code, 35, between two
    // ampersands.
    for (auto* name : { "b", "A", "c", "A#B" })
        ASSERT_TRUE (library->AddControlSet (MakeSet (name, { { 1, 2 } }), true, true)) << name;
    EXPECT_TRUE (folder.getChildFile ("A&35&B.ctrlSet").existsAsFile());
    // A set of a million bytes or more.
    ASSERT_TRUE (library->AddControlSet (MakeSet ("big", { { 40, 60 }, { 100, 60 } },
                                                  juce::String::repeatedString ("x", 1000000)), true, true));
    // The notes alone bring a million characters to each of the two controls, so the file is
    // certain to pass the limit.
    EXPECT_GE (folder.getChildFile ("big.ctrlSet").getSize(), 1000000);
    // A broken file is left out.
    folder.getChildFile ("broken.ctrlSet").replaceWithText ("not a tree");

    // The first library still holds its sets in memory; only a new one shows what the files give.
    auto reopened = MakeLibrary();
    reopened->LoadControlSets (folder);
    EXPECT_EQ (SetNames (*reopened), juce::StringArray ({ "A", "A#B", "b", "big", "c" }));
    auto* big = reopened->FindControlSetByName ("big");
    ASSERT_NE (big, nullptr);
    // Listed but not read: the name is known while the controls are still missing.
    EXPECT_FALSE (big->isLoaded);
    EXPECT_TRUE (big->controls.isEmpty());

    // The name is found whatever its case. Using the set reads its file first, and then both
    // rectangles reach the module, which was empty until now.
    reopened->InsertControlSet ("BIG", { 10, 10 });
    EXPECT_TRUE (big->isLoaded);
    EXPECT_EQ (module.controls.size(), 2);
}

TEST_F (ControlSetLibraryTest, InsertingPlacesLinksAndNamesInOneUndoStep)
{
    ASSERT_TRUE (library->AddControlSet (MakeSet ("pair", { { 40, 60 }, { 100, 60 } }), true, false));
    // Takes the name that the set's first control also carries, so the insertion has to find
    // another one.
    auto* existing = AddControl ("rect1");
    existing->SetNames ("rect1", "rect1", "rect1");
    // A link the set's control kept from where it was saved.
    library->FindControlSetByName ("pair")->controls[0]->LinkControl (existing);
    // With an empty history, the count of undo steps below covers the insertion alone.
    services.designerUndo.clearUndoHistory();

    library->InsertControlSet ("Pair", { 10, 10 });
    ASSERT_EQ (module.controls.size(), 3);
    juce::Array<CEditableControl*> added;
    for (auto* c : module.controls)
        if (c != existing)
            added.add (c);
    ASSERT_EQ (added.size(), 2);
    // The order in which the controls were added is not taken for granted: sorted by x, a is the
    // left one and b the right one.
    if (added[0]->GetRuntimeComponent()->getX() > added[1]->GetRuntimeComponent()->getX())
        added.swap (0, 1);
    auto* a = added[0];
    auto* b = added[1];
    // The set moves as a whole so that its top left corner lands on the given point. From (40, 60)
    // to (10, 10) is a shift of (-30, -50), which takes (100, 60) to (70, 10).
    EXPECT_EQ (a->GetRuntimeComponent()->getPosition(), juce::Point<int> (10, 10));
    EXPECT_EQ (b->GetRuntimeComponent()->getPosition(), juce::Point<int> (70, 10));
    EXPECT_TRUE (a->IsLinkedTo (b));
    EXPECT_TRUE (b->IsLinkedTo (a));
    EXPECT_EQ (a->GetNumLinkedControls(), 1) << "links brought from the set are dropped";
    EXPECT_FALSE (a->IsLinkedTo (existing) || b->IsLinkedTo (existing));
    EXPECT_NE (a->GetName(), "rect1");
    EXPECT_NE (a->GetVariableName(), b->GetVariableName());
    // Adding, placing, naming and linking two controls make one step, so a single undo leaves only
    // the control that was there before.
    EXPECT_EQ (services.designerUndo.getUndoDescriptions().size(), 1);
    EXPECT_EQ (services.designerUndo.getUndoDescription(), Translate ("add.control.set"));
    services.designerUndo.undo();
    EXPECT_EQ (module.controls.size(), 1);
}

TEST_F (ControlSetLibraryTest, ReplaceRenameAndDeleteKeepFilesSafe)
{
    ASSERT_TRUE (library->AddControlSet (MakeSet ("mixer", { { 1, 1 } }), true, true));
    // Other code may hold on to a set by its id, so the id has to survive a replacement.
    const auto oldId = library->GetControlSet (0)->id;
    const auto oldFile = folder.getChildFile ("mixer.ctrlSet");
    ASSERT_TRUE (oldFile.existsAsFile());

    // Replacing by a name in other letters keeps the id; the old file goes
    // only after the new one is written.
    ASSERT_TRUE (library->AddControlSet (MakeSet ("Mixer", { { 1, 1 }, { 5, 5 } }), true, true));
    ASSERT_EQ (library->GetNumControlSets(), 1);
    EXPECT_EQ (library->GetControlSet (0)->id, oldId);
    EXPECT_TRUE (folder.getChildFile ("Mixer.ctrlSet").existsAsFile());
    // Where the file system tells upper from lower case, these are two files, and the old one
    // would stay beside the new one if it were not removed.
    EXPECT_FALSE (oldFile.existsAsFile());

    // A name that another set's file has is refused, both ways.
    ASSERT_TRUE (library->AddControlSet (MakeSet ("drums", { { 1, 1 } }), true, true));
    // The id is the handle for the rest of the test; it still finds the set after the rename to
    // beats.
    const auto drums = library->FindControlSetByName ("drums")->id;
    EXPECT_FALSE (library->RenameControlSet (drums, "MIXER"));
    EXPECT_FALSE (library->RenameControlSet (drums, "Mixer?"));     // the same legal file name
    // The list was not cleared before, so two entries also show that the successful saves reported
    // nothing.
    EXPECT_EQ (failures.size(), 2);
    EXPECT_TRUE (folder.getChildFile ("drums.ctrlSet").existsAsFile());
    EXPECT_EQ (library->GetControlSetName (drums), "drums");

    // A rename writes the new file, then removes the old one.
    ASSERT_TRUE (library->RenameControlSet (drums, "beats"));
    EXPECT_TRUE (folder.getChildFile ("beats.ctrlSet").existsAsFile());
    EXPECT_FALSE (folder.getChildFile ("drums.ctrlSet").existsAsFile());

    // A folder where a set's file would be is never deleted.
    folder.getChildFile ("keep.ctrlSet").createDirectory();
    auto* set = MakeSet ("keep", { { 1, 1 } });
    // Drops the two refusals from above, so that the next count is this save's own.
    failures.clear();
    EXPECT_FALSE (library->AddControlSet (set, true, true));
    EXPECT_EQ (failures.size(), 1);
    EXPECT_TRUE (folder.getChildFile ("keep.ctrlSet").isDirectory());

    // Deleting forgets the id and the name.
    ASSERT_TRUE (library->DeleteControlSet (drums));
    EXPECT_FALSE (library->ControlSetExists (drums));
    EXPECT_FALSE (library->ControlSetNameExists ("beats"));
    EXPECT_FALSE (folder.getChildFile ("beats.ctrlSet").existsAsFile());
    EXPECT_FALSE (library->AddControlSet (MakeSet ("?*", { { 1, 1 } }), true, true));
}

TEST_F (ControlSetLibraryTest, ReadOnlyFolderFailsWithAMessageAndKeepsTheOldFile)
{
    ASSERT_TRUE (library->AddControlSet (MakeSet ("strip", { { 1, 1 } }), true, true));
    const auto file = folder.getChildFile ("strip.ctrlSet");
    // The refused replacement has two rectangles instead of one, so a file that had been
    // overwritten would show in its size.
    const auto before = file.getSize();
    const auto id = library->GetControlSet (0)->id;
    // Without a lock the writes below would succeed and prove nothing, hence a skip and not a
    // failure.
    if (! LockFolder (true))
        GTEST_SKIP() << "the folder cannot be made read-only here";

    failures.clear();
    EXPECT_FALSE (library->RenameControlSet (id, "channel"));
    EXPECT_FALSE (library->AddControlSet (MakeSet ("Strip", { { 1, 1 }, { 2, 2 } }), true, true));
    EXPECT_EQ (failures.size(), 2);
    LockFolder (false);

    EXPECT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getSize(), before);
    EXPECT_FALSE (folder.getChildFile ("channel.ctrlSet").existsAsFile());
    // The library in memory must agree with the disk: the old name, and one control instead of the
    // replacement's two.
    EXPECT_EQ (library->GetControlSetName (id), "strip");
    EXPECT_EQ (library->GetControlSet (0)->controls.size(), 1);
}

TEST_F (ControlSetLibraryTest, ASetFileLoadsOnlyTheKindsItKnows)
{
    // Writes a set file by hand, as the library itself would not save such kinds. An empty name
    // leaves out the name property.
    auto writeSet = [this] (const juce::String& file, const juce::String& name, std::initializer_list<int> types)
    {
        juce::ValueTree root ("ControlSet:" + name);
        if (name.isNotEmpty())
            root.setProperty (CControlSet::setNameKey, name, nullptr);
        for (int type : types)
        {
            auto control = CreateControlOfType (nullptr, CEditableRectangle::typeId, &services);
            auto tree = control->GetControlTree().createCopy();
            // All else in the tree is a valid rectangle, so the kind's number alone decides
            // whether the control is loaded.
            tree.setProperty (ControlKeys::controlType, type, nullptr);
            root.appendChild (tree, nullptr);
        }
        // The stream appends to an existing file, so each call needs a fresh file name. It is
        // flushed and closed when the lambda returns, before anything reads the file.
        juce::FileOutputStream out (folder.getChildFile (file));
        root.writeToStream (out);
    };

    writeSet ("mixed.ctrlSet", "mixed", { 5, 37, -1, CEditableRectangle::typeId });
    CControlSet set (juce::String ("x"));
    EXPECT_TRUE (set.LoadControlSetFromFile (folder.getChildFile ("mixed.ctrlSet").getFullPathName(), nullptr, &services));
    // Of the four kinds only the rectangle is left, and the name x gives way to the one in the
    // file.
    EXPECT_EQ (set.controls.size(), 1);
    EXPECT_EQ (set.name, "mixed");

    // A root without a name loads nothing and leaves the set empty.
    writeSet ("nameless.ctrlSet", {}, { CEditableRectangle::typeId });
    // The set still holds the rectangle from the load before, so the failed load has to clear it.
    set.filePath = folder.getChildFile ("nameless.ctrlSet").getFullPathName();
    EXPECT_FALSE (set.LoadControlSet());
    EXPECT_TRUE (set.controls.isEmpty());

    // Nothing but unknown kinds: read, yet empty.
    writeSet ("unknown.ctrlSet", "unknown", { 37 });
    CControlSet other (juce::String ("y"));
    // The result tells whether there are controls to use, while isLoaded tells that the file has
    // been read; here the two differ.
    EXPECT_FALSE (other.LoadControlSetFromFile (folder.getChildFile ("unknown.ctrlSet").getFullPathName(), nullptr, &services));
    EXPECT_TRUE (other.isLoaded);
    EXPECT_FALSE (other.LoadControlSetFromFile (folder.getFullPathName(), nullptr, &services));
}

TEST_F (ControlSetLibraryTest, ASetWithoutANameOrWithoutControlsWritesNothing)
{
    const auto file = folder.getChildFile ("nothing.ctrlSet");
    CControlSet unnamed { juce::String() };
    // With a control inside, the missing name is the only reason left to refuse the save; the next
    // set has it the other way round.
    unnamed.AddControl (CreateControlOfType (nullptr, CEditableRectangle::typeId, &services).release());
    EXPECT_FALSE (unnamed.SaveControlSet (file.getFullPathName(), nullptr, &services));
    CControlSet empty { juce::String ("empty") };
    EXPECT_FALSE (empty.SaveControlSet (file.getFullPathName(), nullptr, &services));
    EXPECT_FALSE (file.exists());
    // A failed save does not leave the set pointing at a file that was never written.
    EXPECT_TRUE (empty.filePath.isEmpty());
}

// A large set is listed by its file's name before it is read: the characters
// a file name cannot hold come back as they were typed.
TEST_F (ControlSetLibraryTest, ALargeSetIsListedUnderItsTypedName)
{
    ASSERT_TRUE (library->AddControlSet (MakeSet ("Drums #1: a/b", { { 1, 2 } }, juce::String::repeatedString ("x", 1000000)),
                                         true, true));
    auto reopened = MakeLibrary();
    reopened->LoadControlSets (folder);
    ASSERT_EQ (reopened->GetNumControlSets(), 1);
    // As the file has not been read, the name below can only come from the file's name.
    EXPECT_FALSE (reopened->GetControlSet (0)->isLoaded);
    EXPECT_EQ (reopened->GetControlSet (0)->name, "Drums #1: a/b");
}
