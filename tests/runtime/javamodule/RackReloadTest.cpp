/*
 * Drives a rack of real Java modules through class reloads, undo, saved cabinets, library drops
 * and cabinet duplication, and reads the outcome back from the rack, the undo history and the log.
 * A test builds a ReloadRack, registers fixture files in its catalog, places modules in cabinets
 * and then calls the entry point under test, such as actionListenerCallback or AddSavedCabinet.
 * Modules are compared by id, position and address, since a reload puts a new object where an old
 * one stood. The rebuild test compiles its own class and runs its checks in a second process,
 * which it steers through an environment variable.
 */
#include "JavaModuleTestSupport.h"
#include "platform/PlatformFolders.h"
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/MissingModule.h"
#include "runtime/rack/BusManager.h"
#include "runtime/rack/Cable.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/OmbrixJack.h"
#include "runtime/rack/OmbrixMultiJack.h"
#include "runtime/engine/JavaEngine.h"

using namespace JavaModuleTests;
using EngineTestSupport::Logger;

namespace ReloadTests
{
// A rack of real Java modules whose catalog knows the fixtures it is told of.
struct ReloadRack
{
    ReloadRack()
    {
        // The engine call comes before the rack is created. The rack is made here and not in an
        // initializer, so record and catalog are complete when it receives their addresses.
        EngineTestSupport::Engine();
        rack = std::make_unique<CabinetMgr> (&record);
        rack->SetCatalog (&catalog);
    }
    ~ReloadRack()
    {
        // The rack goes first, while the record and catalog it was given still exist. Clearing
        // cabinetManager afterwards keeps the record from holding a pointer to the destroyed rack
        // while the other members are torn down.
        rack.reset();
        record.cabinetManager = nullptr;
    }

    // The product id is "id-" plus the fixture name, so a download message for RecordingModule
    // ends in "id-RecordingModule". The product comes back by value: tests alter their copy and
    // add it to the catalog again.
    TRackProduct Know (const juce::String& fixture)
    {
        TRackProduct product;
        product.productID = "id-" + fixture;
        product.name = fixture;
        product.fullyQualifiedPackage = "fixtures/" + fixture;
        product.filePath = WriteModuleFile (record, fixture).getFullPathName();
        catalog.AddProduct (product);
        return product;
    }

    // The module is loaded before it joins the cabinet. EXPECT is used because ASSERT returns
    // without a value and so can't stand in a function that returns one. The reference dangles
    // once the module is removed or replaced, so tests that go on past that point take its id
    // first.
    JavaModule& Load (Cabinet& cabinet, const TRackProduct& product, int x)
    {
        auto* module = new JavaModule (&record, false);
        EXPECT_TRUE (module->LoadFromFile (product.filePath));
        cabinet.AddModule (module, x, true);
        return *module;
    }

    // A snapshot of one module that outlives it. After a reload the module pointer may belong to a
    // destroyed object, so it serves for address comparison and must not be dereferenced.
    struct Seen
    {
        Module* module;
        juce::String id;
        juce::uint32 componentID;
        int x;
        bool marked;
    };
    juce::UndoManager& Undo() { return rack->GetUndoManager(); }

    // The index must be that of an existing module. The position is the target bounds' x, not the
    // component's current one. componentID is qualified because juce::Component has a private
    // member of the same name.
    static Seen Look (Cabinet& cabinet, int index)
    {
        auto* m = cabinet.GetModule (index);
        return { m, m->GetModuleIDText(), m->OmbrixComponent::componentID, cabinet.GetModuleTargetBounds (m, false).getX(),
                 m->getProperties().contains ("before") };
    }

    // The comma expression creates the message manager and then yields true. Members are
    // initialized in the order of their declaration, so this must stay above the record, catalog
    // and rack for the manager to exist before them.
    const bool messagesReady = (juce::MessageManager::getInstance(), true);
    // Declared ahead of the rack, which keeps a pointer to it, so that even plain member
    // destruction would end the rack first.
    OmbrixObjects record;
    TableRackCatalog catalog;
    std::unique_ptr<CabinetMgr> rack;
};

// A module that must stay, as the module under test does.
struct KeptJavaModule : public JavaModule
{
    using JavaModule::JavaModule;
    // This answer is what sets the class apart from a plain JavaModule; the tests expect a reload
    // to pass over such an instance even when its class matches.
    bool CanBeRemoved() override { return false; }
};
}

using namespace ReloadTests;

// Two instances of the downloaded class are replaced in place with their
// ids and selection; another class, a kept module and a placeholder of the
// same class stay as they were.
TEST (RackReload, InstancesOfTheClassAreReplacedInPlace)
{
    ReloadRack r;
    const auto recording = r.Know ("RecordingModule");
    const auto wide = r.Know ("WideModule");
    auto& first = *r.rack->AddCabinet (-1, false);
    auto& second = *r.rack->AddCabinet (-1, false);
    r.Load (first, recording, 10);
    auto& other = r.Load (first, wide, 400);
    r.Load (second, recording, 300);
    auto* kept = new KeptJavaModule (&r.record, false);
    ASSERT_TRUE (kept->LoadFromFile (recording.filePath));
    second.AddModule (kept, 700, true);
    // Its packageName equals the class being reloaded, so the name alone would match. Unlike the
    // placeholders of the next test, it is given no savedEntry.
    auto* placeholder = new MissingModule (&r.record, "000000000000000000000000000000c1");
    ASSERT_TRUE (placeholder->BuildPlaceholderPanel (juce::ValueTree ("missingInfo", { { "packageName", "fixtures/RecordingModule" },
                                                                                      { "width", 100 }, { "height", 360 } })));
    second.AddModule (placeholder, 10, true);
    // The selected module is the first one of the first cabinet, which makes it before[0] below;
    // the selection check at the end relies on that.
    r.rack->SelectModule (first.GetModule (0)->OmbrixComponent::componentID, true, true);

    // Old instances are marked: a new one may take an old one's address.
    juce::Array<ReloadRack::Seen> before;
    // Collects five snapshots, the two modules of the first cabinet and then the three of the
    // second.
    for (auto* cabinet : { &first, &second })
        for (int i = 0; i < cabinet->GetNumModules(); ++i)
        {
            // The mark is set before Look, so every snapshot in before has marked set. It lives in
            // the component's own properties, and a replacement object starts without it.
            cabinet->GetModule (i)->getProperties().set ("before", true);
            before.add (ReloadRack::Look (*cabinet, i));
        }

    // The message is a fixed prefix followed by the product id. The results are read straight
    // after the call, so the reload has to be finished when it returns.
    r.rack->actionListenerCallback ("downloaded_file_id-RecordingModule");

    juce::Array<ReloadRack::Seen> after;
    for (auto* cabinet : { &first, &second })
        for (int i = 0; i < cabinet->GetNumModules(); ++i)
            after.add (ReloadRack::Look (*cabinet, i));
    ASSERT_EQ (after.size(), before.size());
    int replaced = 0;
    for (auto& b : before)
    {
        // Matching by id and not by index leaves the order within a cabinet open. The ASSERT that
        // follows must stay before the uses of found, which would otherwise dereference the end
        // iterator.
        auto found = std::find_if (after.begin(), after.end(), [&] (auto& a) { return a.id == b.id; });
        ASSERT_NE (found, after.end()) << b.id;
        EXPECT_EQ (found->componentID, b.componentID) << b.id;
        EXPECT_EQ (found->x, b.x) << b.id;
        // Compares addresses without touching the objects, as two of the b.module pointers refer
        // to modules that were replaced.
        const bool shouldStay = b.module == &other || b.module == kept || b.module == placeholder;
        // Checks both directions: a module that should stay must still have its mark, and a
        // replaced one must have lost it.
        EXPECT_EQ (found->marked, shouldStay) << b.id;
        replaced += shouldStay ? 0 : 1;
    }
    // Five modules less the wide one, the kept one and the placeholder leave two.
    EXPECT_EQ (replaced, 2);
    ASSERT_EQ (r.rack->GetNumSelectedModules(), 1);
    EXPECT_EQ (r.rack->GetSelectedModule (0)->GetModuleIDText(), before[0].id);
    EXPECT_TRUE (dynamic_cast<JavaModule*> (r.rack->GetSelectedModule (0))->GetJavaObject() != nullptr);
}

// Placeholders whose class the catalog now has a file for become the real
// module, in place, with the saved id and state; a placeholder of a class
// without a file stays, and nothing changes while a module is dragged.
TEST (RackReload, PlaceholdersWithAFileBecomeTheirModules)
{
    ReloadRack r;
    const auto recording = r.Know ("RecordingModule");
    auto& cabinet = *r.rack->AddCabinet (-1, false);
    // The entry a saved rack kept of a real module.
    auto& saved = r.Load (cabinet, recording, 10);
    juce::ValueTree entries ("cabinet");
    // SaveModules is handed the one module, so its entry is child 0 of the tree. The ValueTree is
    // reference counted, so entry stays usable after the module is removed on the next lines.
    cabinet.SaveModules (&saved, entries, 0);
    const auto entry = entries.getChild (0);
    cabinet.RemoveModule (&saved, true, false);

    auto addPlaceholder = [&] (const juce::String& id, const juce::String& moduleClass, int x)
    {
        auto* placeholder = new MissingModule (&r.record, id);
        EXPECT_TRUE (placeholder->BuildPlaceholderPanel (juce::ValueTree ("missingInfo", { { "packageName", moduleClass },
                                                                                          { "width", 100 }, { "height", 360 } })));
        // Copying a ValueTree object shares its data, so without createCopy both placeholders
        // would hold the same tree, and a change made through one would show in the other.
        placeholder->savedEntry = entry.createCopy();
        cabinet.AddModule (placeholder, x, true);
        return placeholder;
    };
    // The first id is looked up again after the reload. It is the placeholder's own id, not that
    // of the module the entry was saved from.
    const juce::String found ("000000000000000000000000000000e1"), unknown ("000000000000000000000000000000e2");
    addPlaceholder (found, "fixtures/RecordingModule", 300);
    auto* stays = addPlaceholder (unknown, "fixtures/Unpublished", 600);

    // The same reload call is made twice, during a drag and after it, so the drag state is what
    // decides between no change and replacement.
    r.rack->SetModuleDragActive (true);
    r.rack->ReloadUpdatedModules();
    EXPECT_NE (dynamic_cast<MissingModule*> (r.rack->FindModuleByID (found)), nullptr);
    r.rack->SetModuleDragActive (false);

    // Cleared after the first module was loaded and the drag ended, so a SetStateInformation line
    // found below must come from the reload that follows.
    Logger().Clear();
    r.rack->ReloadUpdatedModules();
    auto* real = dynamic_cast<JavaModule*> (r.rack->FindModuleByID (found));
    ASSERT_NE (real, nullptr);
    // The cast to JavaModule would also succeed for a placeholder if MissingModule were a kind of
    // JavaModule, so this rules out that the placeholder is simply still there.
    EXPECT_EQ (dynamic_cast<MissingModule*> (real), nullptr);
    EXPECT_NE (real->GetJavaObject(), nullptr);
    EXPECT_EQ (real->GetCurrentCabinet(), &cabinet);
    EXPECT_EQ (cabinet.GetModuleTargetBounds (real, false).getX(), 300);
    EXPECT_FALSE (LinesStartingWith (Logger().GetLines(), "call SetStateInformation").isEmpty())
        << Logger().GetLines().joinIntoString ("\n");
    EXPECT_EQ (r.rack->FindModuleByID (unknown), stays);
    EXPECT_EQ (cabinet.GetNumModules(), 2);
    // Neither the setup calls nor the reload may leave an undo step: turning a placeholder into
    // its module is not something the user can take back.
    EXPECT_FALSE (r.Undo().canUndo());
}

// A download of another product type, and a rebuilt file that is no module
// file, leave the running instances alone; the log says why.
TEST (RackReload, NothingChangesForOtherProductsOrABrokenFile)
{
    ReloadRack r;
    auto recording = r.Know ("RecordingModule");
    auto& cabinet = *r.rack->AddCabinet (-1, false);
    auto& module = r.Load (cabinet, recording, 10);

    // Same product id, file and class as the module product, with the type alone changed, so the
    // type has to be what makes the reload pass over it.
    auto cabinetProduct = recording;
    cabinetProduct.productType = "cabinets";
    r.catalog.AddProduct (cabinetProduct);
    r.rack->actionListenerCallback ("downloaded_file_id-RecordingModule");
    EXPECT_EQ (cabinet.GetModule (0), &module);

    // Puts the module product back into the catalog before the file is spoiled, so that the second
    // refusal comes from the file and not from the product type.
    r.catalog.AddProduct (recording);
    // Overwrites the very file the catalog's product points at. The running module was loaded from
    // it earlier and must not be disturbed.
    ASSERT_TRUE (juce::File (recording.filePath).replaceWithText ("not a module"));
    Logger().Clear();
    r.rack->actionListenerCallback ("downloaded_file_id-RecordingModule");
    ASSERT_EQ (cabinet.GetNumModules(), 1);
    EXPECT_EQ (cabinet.GetModule (0), &module);
    EXPECT_TRUE (Logger().GetLines().joinIntoString ("\n").contains ("kept the running modules of fixtures/RecordingModule"));
}

// Removing Java modules is one step named after the last; its undo makes
// them again from their class under their ids.
TEST (RackReload, RemovedModulesComeBackWithOneUndo)
{
    ReloadRack r;
    const auto recording = r.Know ("RecordingModule");
    auto& cabinet = *r.rack->AddCabinet (-1, false);
    auto& a = r.Load (cabinet, recording, 10);
    auto& b = r.Load (cabinet, recording, 300);
    a.setName ("A");
    b.setName ("B");
    // The ids are copied now because a and b refer to destroyed modules once the selection is
    // removed.
    const juce::StringArray ids { a.GetModuleIDText(), b.GetModuleIDText() };
    // Fills the selection list directly, A before B. That order makes B the last one removed,
    // which gives the step its name "Remove B".
    r.rack->selectedModules.add (a.OmbrixComponent::componentID);
    r.rack->selectedModules.add (b.OmbrixComponent::componentID);
    // With the history empty, the single undo below can bring both modules back only if the whole
    // removal was recorded as one step.
    r.rack->GetUndoManager().clearUndoHistory();

    r.rack->RemoveSelectedModules();
    EXPECT_EQ (cabinet.GetNumModules(), 0);
    EXPECT_EQ (r.rack->GetNumSelectedModules(), 0);
    EXPECT_EQ (r.rack->GetUndoManager().getUndoDescription(), "Remove B");
    ASSERT_TRUE (r.rack->GetUndoManager().undo());
    ASSERT_EQ (cabinet.GetNumModules(), 2);
    // Both lists are sorted before the comparison, so the order in which the undo restores the
    // modules does not matter.
    juce::StringArray back { cabinet.GetModule (0)->GetModuleIDText(), cabinet.GetModule (1)->GetModuleIDText() };
    back.sort (false);
    auto expected = ids;
    expected.sort (false);
    EXPECT_EQ (back, expected);
}

namespace ReloadTests
{
// Reads JUCE's binary tree format, not XML. If no type name can be read the result is an invalid
// tree, and a hasType check on it then fails.
juce::ValueTree ReadTreeFile (const juce::File& file)
{
    juce::FileInputStream in (file);
    return juce::ValueTree::readFromStream (in);
}
}

// A saved cabinet is a local product file named legally after the cabinet,
// with the cabinet's tree inside and a thumbnail; adding it twice gives two
// cabinets of distinct modules, and one undo takes the second away.
TEST (SavedCabinets, SaveAndAddTwice)
{
    ReloadRack r;
    // TemporaryFile picks an unused path and creates nothing there. The path serves as the local
    // product folder, and the save has to create the cabinets folder below it.
    const juce::TemporaryFile folder;
    r.catalog.localFolder = folder.getFile();
    const auto recording = r.Know ("RecordingModule");
    auto& cabinet = *r.rack->AddCabinet (-1, false);
    r.Load (cabinet, recording, 10);
    r.Load (cabinet, recording, 250);

    // The thumbnail shows the modules at the width they need; the cabinet
    // keeps its own.
    cabinet.SetCabinetWidth (2000);
    // Measured while the cabinet is 2000 wide. The two ASSERTs make sure the content width differs
    // from the cabinet width, as otherwise the thumbnail check could not tell which of them was
    // used.
    const int content = cabinet.GetContentWidth (true);
    ASSERT_GT (content, 0);
    ASSERT_LT (content, 2000);
    // The name holds a slash, which would split a path, and a colon. Both have to be gone from the
    // file name.
    ASSERT_TRUE (r.rack->SaveCabinetToFile (&cabinet, "Bass/Lead: two", "Mine", false));
    EXPECT_EQ (cabinet.getWidth(), 2000);
    const auto files = folder.getFile().getChildFile ("cabinets").findChildFiles (juce::File::findFiles, false);
    ASSERT_EQ (files.size(), 1);
    EXPECT_FALSE (files[0].getFileName().containsAnyOf ("/:"));
    EXPECT_TRUE (files[0].hasFileExtension ("cabinet"));
    const auto outer = ReloadTests::ReadTreeFile (files[0]);
    EXPECT_TRUE (outer.hasType ("localProduct"));
    EXPECT_EQ (outer["productType"].toString(), "cabinets");
    EXPECT_EQ (outer["category"].toString(), "Mine");
    // The file nests one tree in another: the outer localProduct tree describes the product, and
    // its data property is a binary block that holds the SavedCabinet tree in the same stream
    // format.
    const auto inner = juce::ValueTree::readFromData (outer["data"].getBinaryData()->getData(), outer["data"].getBinaryData()->getSize());
    EXPECT_TRUE (inner.hasType ("SavedCabinet"));
    EXPECT_TRUE (inner.getChildWithName ("cabinet").isValid());
    // No cable was connected, so the cables child has to be missing altogether and not just empty.
    EXPECT_FALSE (inner.getChildWithName ("cables").isValid());
    EXPECT_FALSE (inner.toXmlString().contains ("-busAssignment"));
    const auto image = juce::ImageFileFormat::loadFrom (outer["image"].getBinaryData()->getData(), outer["image"].getBinaryData()->getSize());
    EXPECT_EQ (image.getHeight(), 100);
    // The image is scaled to a height of 100 with its proportions kept. For example, content 500
    // wide in a cabinet 400 high gives 500 * 100 / 400 = 125 pixels. The tolerance of 1 allows for
    // rounding.
    EXPECT_NEAR (image.getWidth(), content * 100.0 / cabinet.getHeight(), 1.0);
    // The saved tree above has no bus assignments, yet this flag on the rack must read true once
    // the save is over, since it outlives the call.
    EXPECT_TRUE (r.rack->bSaveBusAssignments);

    // Saving again under the name replaces the file.
    ASSERT_TRUE (r.rack->SaveCabinetToFile (&cabinet, "Bass/Lead: two", "Other", true));
    const auto again = folder.getFile().getChildFile ("cabinets").findChildFiles (juce::File::findFiles, false);
    ASSERT_EQ (again.size(), 1);
    // One file could also mean that the second save wrote nothing; the new category shows that the
    // contents were replaced.
    EXPECT_EQ (ReloadTests::ReadTreeFile (again[0])["category"].toString(), "Other");

    // Built by hand with a path and a type and not added to the catalog, so AddSavedCabinet has to
    // work from the file it names.
    TRackProduct saved;
    saved.filePath = again[0].getFullPathName();
    saved.productType = "cabinets";
    r.Undo().clearUndoHistory();
    ASSERT_TRUE (r.rack->AddSavedCabinet (saved));
    ASSERT_TRUE (r.rack->AddSavedCabinet (saved));
    ASSERT_EQ (r.rack->GetCabinetCount(), 3);
    juce::StringArray ids;
    for (int c = 0; c < 3; ++c)
        for (int m = 0; m < r.rack->GetCabinet (c)->GetNumModules(); ++m)
            ids.addIfNotAlreadyThere (r.rack->GetCabinet (c)->GetModule (m)->GetModuleIDText());
    // Three cabinets of two modules each make six ids. Repeated ids are not added to the list, so
    // a copy that kept an id from the file would bring the count below six.
    EXPECT_EQ (ids.size(), 6);
    EXPECT_EQ (r.Undo().getUndoDescription(), "Add Saved Cabinet");
    ASSERT_TRUE (r.Undo().undo());
    // Two adds and one undo: the cabinet count goes from 3 to 2, and the first added cabinet
    // stays.
    EXPECT_EQ (r.rack->GetCabinetCount(), 2);
}

// A saved cabinet holds its modules without their bus assignments and only
// the cables inside it; the rack's next preset writes the assignments again.
TEST (SavedCabinets, NoBusAssignmentAndOnlyTheInnerCables)
{
    ReloadRack r;
    const auto patch = r.Know ("PatchModule");
    auto& saved = *r.rack->AddCabinet (-1, false);
    auto& other = *r.rack->AddCabinet (-1, false);
    auto& first = r.Load (saved, patch, 10);
    auto& second = r.Load (saved, patch, 250);
    auto& outside = r.Load (other, patch, 10);
    // Gives null when the module has no component of that name or when it is not a multi-jack. The
    // setup loop checks for null once, and the later calls rely on that.
    auto platter = [] (Module& module, const char* name) { return dynamic_cast<OmbrixMultiJack*> (module.FindComponentByName (name)); };
    for (auto* module : { &first, &second, &outside })
        for (auto* name : { "in", "out" })
        {
            ASSERT_NE (platter (*module, name), nullptr);
            // Two jacks per platter let the cable from outside use the second "in" jack of the
            // first module.
            platter (*module, name)->EnsureJackCount (2);
        }
    auto& layer = *r.rack->GetCableMgr();
    // This cable has both ends in the saved cabinet; the next one starts in the other cabinet and
    // ends in this one.
    ASSERT_NE (layer.ConnectJacks (platter (first, "out")->GetJack (0), platter (second, "in")->GetJack (0), false), nullptr);
    ASSERT_NE (layer.ConnectJacks (platter (outside, "out")->GetJack (0), platter (first, "in")->GetJack (1), false), nullptr);
    BusInfo bus;
    bus.channel = 2;
    bus.name = "Send";
    bus.colour = 0xff00ff00;
    r.rack->GetBusManager()->AddBusWithoutUndo (0, 2, bus);
    platter (first, "out")->AssignBus (2, false);
    // Confirms that the assignment took effect. Without it, the missing "-busAssignment" text
    // below would prove nothing.
    ASSERT_EQ (platter (first, "out")->GetBusChannel(), 2);

    const auto tree = r.rack->MakeSavedCabinet (saved, true);
    EXPECT_FALSE (tree.toXmlString().contains ("-busAssignment")) << tree.toXmlString();
    // The rack has two cables, and just the one with both ends in the cabinet may be written.
    EXPECT_EQ (tree.getChildWithName ("cables").getNumChildren(), 1) << tree.toXmlString();

    // Runs after MakeSavedCabinet on purpose: the platter must still be on bus 2, and leaving
    // assignments out must not carry over to this ordinary save. The attribute name is the
    // platter's name plus "-busAssignment".
    juce::ValueTree preset ("cabinet");
    saved.SaveState (preset);
    EXPECT_TRUE (preset.toXmlString().contains ("out-busAssignment=\"2\"")) << preset.toXmlString();
}

// Garbage, truncated and foreign files, and data that is no tree, are
// refused with a log line and change nothing.
TEST (SavedCabinets, DamagedFilesAreRefused)
{
    ReloadRack r;
    r.rack->AddCabinet (-1, false);
    const juce::TemporaryFile good ("cabinet");
    juce::ValueTree outer ("localProduct");
    juce::MemoryOutputStream inner;
    // A SavedCabinet tree without children, for the case that has a proper wrapper and readable
    // data but no cabinet inside.
    juce::ValueTree ("SavedCabinet").writeToStream (inner);
    // The smallest content that is accepted: a SavedCabinet with one empty cabinet child. Wrapped
    // in outer, it gives the bytes in whole.
    juce::ValueTree saved ("SavedCabinet");
    saved.appendChild (juce::ValueTree ("cabinet"), nullptr);
    juce::MemoryOutputStream savedBytes;
    saved.writeToStream (savedBytes);
    outer.setProperty ("data", savedBytes.getMemoryBlock(), nullptr);
    juce::MemoryOutputStream whole;
    outer.writeToStream (whole);

    struct Case { const char* what; juce::MemoryBlock bytes; };
    // Takes a var so that a case can supply either a binary block or plain text as data, and a
    // type so that a case can give the outer tree a foreign name.
    auto treeWithData = [] (const juce::var& data, const char* type)
    {
        juce::ValueTree t (type);
        t.setProperty ("data", data, nullptr);
        juce::MemoryOutputStream out;
        t.writeToStream (out);
        return out.getMemoryBlock();
    };
    // The cases fail at different depths. Garbage and truncated spoil the file itself, foreign has
    // good data under the wrong outer type, and the rest have a good outer tree whose data can't
    // be read as a tree, lacks the cabinet child or is text.
    const Case cases[] = {
        { "garbage", juce::MemoryBlock ("\x07\xff\xfe garbage", 12) },
        { "truncated", juce::MemoryBlock (whole.getData(), whole.getDataSize() / 2) },
        { "foreign", treeWithData (savedBytes.getMemoryBlock(), "preset") },
        { "data no tree", treeWithData (juce::MemoryBlock ("\xff\xff\xff\xff\xff", 5), "localProduct") },
        { "no cabinet child", treeWithData (inner.getMemoryBlock(), "localProduct") },
        { "data text", treeWithData ("text", "localProduct") },
    };
    for (auto& c : cases)
    {
        ASSERT_TRUE (good.getFile().replaceWithData (c.bytes.getData(), c.bytes.getSize()));
        TRackProduct product;
        product.filePath = good.getFile().getFullPathName();
        // Cleared for each case, so that a line logged for an earlier file can't satisfy the log
        // check of this one.
        Logger().Clear();
        EXPECT_FALSE (r.rack->AddSavedCabinet (product)) << c.what;
        // The one cabinet is the one added at the start. It was added without an undo step, so the
        // next check can demand an empty history.
        EXPECT_EQ (r.rack->GetCabinetCount(), 1) << c.what;
        EXPECT_FALSE (r.Undo().canUndo()) << c.what;
        EXPECT_FALSE (Logger().GetLines().isEmpty()) << c.what;
    }
    // The counterpart to the refusals: the same bytes the truncated case cuts in half are accepted
    // whole, so it was the damage that got the others refused.
    ASSERT_TRUE (good.getFile().replaceWithData (whole.getData(), whole.getDataSize()));
    TRackProduct product;
    product.filePath = good.getFile().getFullPathName();
    EXPECT_TRUE (r.rack->AddSavedCabinet (product));
    EXPECT_EQ (r.rack->GetCabinetCount(), 2);
}

// A library module dropped over a cabinet is made there and selected beside
// the selection, as one step named after it; dropped below the stack with
// new cabinets on drop it comes in a cabinet of its own, in the same step.
TEST (LibraryDrops, ADroppedModuleJoinsTheRackAsOneStep)
{
    ReloadRack r;
    auto recording = r.Know ("RecordingModule");
    // The revision is set and the product added again because the drop's log line below must end
    // in "Build=4".
    recording.revision = 4;
    r.catalog.AddProduct (recording);
    juce::Component window, library;
    window.addAndMakeVisible (*r.rack);
    window.addAndMakeVisible (library);
    auto& cabinet = *r.rack->AddCabinet (-1, false);
    auto& present = r.Load (cabinet, recording, 10);
    r.rack->SelectModule (present.OmbrixComponent::componentID, true, true);
    // On for both drops. The first lands over a cabinet and must still join it; only the second,
    // below the stack, makes a new one.
    r.rack->newCabinetOnDrop = true;
    r.Undo().clearUndoHistory();

    const juce::String description ("library-module " + recording.productID);
    // Drag details carry a position relative to the drop target, so the point 500, 40 inside the
    // cabinet is converted to the rack's coordinates.
    const auto over = r.rack->getLocalPoint (&cabinet, juce::Point<int> (500, 40));
    ASSERT_TRUE (r.rack->isInterestedInDragSource ({ description, &library, over }));
    // Follows JUCE's order for a drag: the target is asked, then entered, then dropped on. The
    // drag must no longer be active after the drop.
    r.rack->itemDragEnter ({ description, &library, over });
    Logger().Clear();
    r.rack->itemDropped ({ description, &library, over });
    EXPECT_TRUE (Logger().GetLines().joinIntoString ("\n").contains (
        "CabinetMgr::itemDropped :RecordingModule ID:" + recording.productID + " Build=4\r\n"))
        << Logger().GetLines().joinIntoString ("\n");
    ASSERT_EQ (cabinet.GetNumModules(), 2);
    EXPECT_EQ (r.Undo().getUndoDescription(), "Add RecordingModule");
    EXPECT_FALSE (r.rack->IsModuleDragActive());
    EXPECT_EQ (r.rack->GetNumSelectedModules(), 1);

    // The rack's height plus 40 lies under the last cabinet, where no existing cabinet can take
    // the module.
    const auto below = juce::Point<int> (300, r.rack->GetRackHeight() + 40);
    r.rack->itemDragEnter ({ description, &library, below });
    // The module lands in the new cabinet under the preview it showed.
    ASSERT_EQ (r.rack->newCabinetPreviewRects.size(), 1);
    // Copied before the drop, because the preview is switched off by it.
    const int previewX = r.rack->newCabinetPreviewRects[0].getX();
    ASSERT_GT (previewX, r.rack->GetFirstCabinetLeftRail());
    r.rack->itemDropped ({ description, &library, below });
    ASSERT_EQ (r.rack->GetCabinetCount(), 2);
    auto& added = *r.rack->GetCabinet (1);
    ASSERT_EQ (added.GetNumModules(), 1);
    // The preview is measured in the rack and the module from the cabinet's left rail, so the
    // rail's offset is subtracted. With a rail at 20, a preview at 300 would put the module at
    // 280.
    EXPECT_EQ (added.GetModuleTargetBounds (added.GetModule (0), false).getX(), previewX - r.rack->GetFirstCabinetLeftRail());
    EXPECT_FALSE (r.rack->showNewCabinetPreview);
    // This undo has to take away the new cabinet together with its module; the next one takes back
    // the first drop.
    ASSERT_TRUE (r.Undo().undo());
    EXPECT_EQ (r.rack->GetCabinetCount(), 1);
    ASSERT_TRUE (r.Undo().undo());
    EXPECT_EQ (cabinet.GetNumModules(), 1);
    // The window does not own its children. They are detached while the rack, the library and the
    // window all still exist.
    window.removeAllChildren();
}

// An item chosen in the add-module menu adds its product's module, as one
// step named after it, to the selected cabinet when that takes new modules,
// else to the first cabinet that does; an item of no product adds nothing.
TEST (LibraryDrops, AnAddModuleMenuItemAddsToTheCabinetForNewModules)
{
    ReloadRack r;
    auto product = r.Know ("RecordingModule");
    // Menu item ids are firstProductItem plus the product id read as a number, so the id given by
    // Know, which is text, is replaced with "42".
    product.productID = "42";
    r.catalog.AddProduct (product);
    auto& first = *r.rack->AddCabinet (-1, false);
    auto& second = *r.rack->AddCabinet (-1, false);
    // The cabinet added last is the selected one; the next step depends on it.
    ASSERT_EQ (r.rack->GetSelectedCabinet(), &second);
    r.Undo().clearUndoHistory();

    // The menu is opened on the first cabinet, yet the module must go to the second: the selection
    // decides, not the cabinet whose menu it is.
    r.rack->PerformCabinetMenuItem (first, CabinetMgr::firstProductItem + 42);
    EXPECT_EQ (second.GetNumModules(), 1);
    EXPECT_EQ (first.GetNumModules(), 0);
    EXPECT_EQ (r.Undo().getUndoDescription(), "Add RecordingModule");

    // The second cabinet stays selected but now refuses modules, so the search has to fall back to
    // the first, even with the menu opened on the second.
    second.acceptsNewModules = false;
    r.rack->PerformCabinetMenuItem (second, CabinetMgr::firstProductItem + 42);
    EXPECT_EQ (first.GetNumModules(), 1);
    EXPECT_EQ (second.GetNumModules(), 1);

    // An offset of 0 stands for product id 0, which the catalog does not have, so the total stays
    // at two modules.
    r.rack->PerformCabinetMenuItem (first, CabinetMgr::firstProductItem);
    EXPECT_EQ (first.GetNumModules() + second.GetNumModules(), 2);
    EXPECT_EQ (r.rack->GetCabinetCount(), 2);
}

//==============================================================================
// A module class compiled by javac, changed and compiled again: the rack
// replaces its running instances with the new build. The JVM's class state
// is the test's subject, so the work runs in a process of its own.
namespace ReloadTests
{
// The module's source for one build; a broken build throws in Initialize.
juce::String PulseSource (const juce::String& build, bool broken)
{
    // The builds differ in the number they log, which tells the test whose code ran. The broken
    // build's throw sits behind a condition that is true at run time, because javac rejects
    // statements after a plain throw as unreachable. It compiles and constructs, and then fails in
    // Initialize.
    return "package rebuilt;\n"
           "import ombrix.core.*;\n"
           "public class Pulse extends OmbrixModule\n"
           "{\n"
           "    MultiJack ins, outs;\n"
           "    byte[] state = new byte[] { 1 };\n"
           "    public Pulse(long id, OmbrixObjects objects) { super(id, objects); }\n"
           "    @Override public void Initialize()\n"
           "    {\n"
           + juce::String (broken ? "        if (state.length > 0) throw new IllegalStateException(\"build " + build + " is broken\");\n" : "")
           + "        ins = new MultiJack(\"ins\", \"ins\", this, Jack.JackType.JackType_AudioInput); ins.AddJack();\n"
             "        outs = new MultiJack(\"outs\", \"outs\", this, Jack.JackType.JackType_AudioOutput); outs.AddJack();\n"
             "        Log(\"Pulse build " + build + "\");\n"
             "    }\n"
             "    @Override public byte[] GetStateInformation() { return state; }\n"
             "    @Override public void SetStateInformation(byte[] data) { state = data; Log(\"Pulse state \" + data[0] + \" in build "
           + build + "\"); }\n"
             "}\n";
}

// Compiles the source with javac and packs the class with jar; the JAR file.
juce::File BuildPulse (const juce::File& folder, const juce::String& build, bool broken, juce::String& output)
{
    // Every build gets its own source folder, class folder and JAR, so no build picks up another's
    // files. The folder named rebuilt matches the Java package.
    const auto sources = folder.getChildFile ("src" + build).getChildFile ("rebuilt");
    const auto classes = folder.getChildFile ("classes" + build);
    sources.createDirectory();
    classes.createDirectory();
    sources.getChildFile ("Pulse.java").replaceWithText (PulseSource (build, broken));
    const auto jar = folder.getChildFile ("Pulse" + build + ".jar");
    // The jar tool runs only if javac succeeded. When either one fails, an empty File is returned
    // and output is there for the caller's message. The -C option makes the entry's path
    // rebuilt/Pulse.class, as the package requires.
    if (EngineTestSupport::RunProcess ({ TRELLANE_TEST_JAVAC, "-nowarn", "--release", "17", "-cp", TRELLANE_TEST_SDK_JAR,
                                         "-d", classes.getFullPathName(), sources.getChildFile ("Pulse.java").getFullPathName() },
                                       output, 120000) != 0
        || EngineTestSupport::RunProcess ({ TRELLANE_TEST_JAR_TOOL, "cf", jar.getFullPathName(), "-C", classes.getFullPathName(),
                                            "rebuilt/Pulse.class" }, output, 60000) != 0)
        return {};
    return jar;
}

// Writes the JAR as the module file the catalog points at.
bool WritePulseModule (OmbrixObjects& record, const juce::File& jar, const juce::File& moduleFile)
{
    // Later builds overwrite the same module file, so the catalog's product needs no change.
    // Returns false when the JAR can't be read or the save fails.
    juce::MemoryBlock bytes;
    if (! jar.loadFileAsData (bytes))
        return false;
    JavaModuleTests::WriterModule writer (&record, "rebuilt/Pulse", { juce::var (bytes) });
    writer.setSize (144, 360);
    return writer.SaveToTree (moduleFile.getFullPathName(), false);
}

// Counts the engine's records for a class path. A result of 2 would mean that an old definition is
// still held beside the new one.
int CountClassRecords (const juce::String& classPath)
{
    int count = 0;
    for (auto* record : JavaEngine::GetInstance()->GetClassRecords())
        if (classPath == record->classPath)
            ++count;
    return count;
}

// The jacks of a module's platter, by the platter's name.
OmbrixJack* JackOf (Module& module, const juce::String& platterName)
{
    // Returns the first jack of the named platter, or null if there is none. Jacks that belong to
    // no multi-jack are passed over.
    for (int i = 0; i < module.GetNumJacks(); ++i)
        if (auto* jack = module.GetJack (i); jack != nullptr && jack->GetMultiJack() != nullptr
                                              && jack->GetMultiJack()->name == platterName)
            return jack;
    return nullptr;
}

// Each cable as "<module id>.<platter> - <module id>.<platter>".
juce::StringArray CableEnds (CableMgr& cables)
{
    // Uses module ids and not addresses, so the list made before a reload equals the one made
    // after it if the cables join the same places. Sorting hides a change in cable order, and
    // cables with a loose end are left out.
    juce::StringArray ends;
    for (auto* cable : cables.GetCables())
        if (cable->GetJack1() != nullptr && cable->GetJack2() != nullptr)
            ends.add (cable->GetJack1()->GetModule()->GetModuleIDText() + "." + cable->GetJack1()->GetMultiJack()->name + " - "
                      + cable->GetJack2()->GetModule()->GetModuleIDText() + "." + cable->GetJack2()->GetMultiJack()->name);
    ends.sort (false);
    return ends;
}
}

// The work of the test below, in the process it starts.
TEST (RackRebuildChild, ReplaceRunningInstancesWithTheNewBuild)
{
    // Unset in an ordinary run, so the test skips itself there; the parent test sets it to the
    // folder with the three JARs.
    const auto folderPath = juce::SystemStats::getEnvironmentVariable ("TRELLANE_REBUILD_FOLDER", {});
    if (folderPath.isEmpty())
        GTEST_SKIP() << "runs in the process the rebuild test starts";
    const juce::File folder (folderPath);

    ReloadRack r;
    const auto wide = r.Know ("WideModule");
    TRackProduct pulse;
    pulse.productID = "pulse";
    pulse.name = "Pulse";
    pulse.fullyQualifiedPackage = "rebuilt/Pulse";
    pulse.filePath = folder.getChildFile ("Pulse.module").getFullPathName();
    r.catalog.AddProduct (pulse);
    ASSERT_TRUE (WritePulseModule (r.record, folder.getChildFile ("Pulse1.jar"), pulse.filePath));

    auto& first = *r.rack->AddCabinet (-1, false);
    auto& second = *r.rack->AddCabinet (-1, false);
    auto& a = r.Load (first, pulse, 10);
    auto& b = r.Load (second, pulse, 300);
    auto* other = &r.Load (first, wide, 400);
    // A kept module of the other class. With the wide module and the placeholder it makes up the
    // set that must keep both its address and its index.
    auto* underTest = new KeptJavaModule (&r.record, false);
    ASSERT_TRUE (underTest->LoadFromFile (wide.filePath));
    second.AddModule (underTest, 700, true);
    auto* placeholder = new MissingModule (&r.record, "000000000000000000000000000000d7");
    ASSERT_TRUE (placeholder->BuildPlaceholderPanel (juce::ValueTree ("missingInfo", { { "packageName", "rebuilt/Pulse" },
                                                                                      { "width", 100 }, { "height", 360 } })));
    first.AddModule (placeholder, 600, true);
    auto& cables = *r.rack->GetCableMgr();
    ASSERT_NE (JackOf (a, "outs"), nullptr);
    // The two cables run in opposite directions, so both replaced modules have an incoming and an
    // outgoing cable, and both ends of each cable change hands.
    ASSERT_NE (cables.ConnectJacks (JackOf (a, "outs"), JackOf (b, "ins"), false), nullptr);
    ASSERT_NE (cables.ConnectJacks (JackOf (b, "outs"), JackOf (a, "ins"), false), nullptr);
    r.rack->SelectModule (a.OmbrixComponent::componentID, true, true);
    const auto cablesBefore = CableEnds (cables);
    ASSERT_EQ (cablesBefore.size(), 2);
    // Holds ids, component ids and positions by value, since a and b are no longer usable after
    // the reload.
    const juce::Array<ReloadRack::Seen> before { ReloadRack::Look (first, 0), ReloadRack::Look (second, 0) };
    a.getProperties().set ("before", true);
    b.getProperties().set ("before", true);

    // The new build arrives.
    ASSERT_TRUE (WritePulseModule (r.record, folder.getChildFile ("Pulse2.jar"), pulse.filePath));
    // Cleared after the module file is written, so the counted lines come from the reload alone.
    Logger().Clear();
    r.rack->actionListenerCallback ("downloaded_file_pulse");
    const auto log = Logger().GetLines();
    // One line from each new instance's Initialize. A third would mean that an extra instance had
    // been started.
    EXPECT_EQ (LinesStartingWith (log, "Pulse build 2").size(), 2) << log.joinIntoString ("\n");
    // State 1 is the starting value of build 1's state. Build 2 starts with the same value, but
    // the line is logged only from SetStateInformation, so it shows that the state was really
    // handed over.
    EXPECT_EQ (LinesStartingWith (log, "Pulse state 1 in build 2").size(), 2);
    for (auto& seen : before)
    {
        auto* now = r.rack->FindModuleByID (seen.id);
        ASSERT_NE (now, nullptr) << seen.id;
        EXPECT_FALSE (now->getProperties().contains ("before")) << seen.id;
        EXPECT_EQ (now->OmbrixComponent::componentID, seen.componentID);
        EXPECT_EQ (now->GetCurrentCabinet()->GetModuleTargetBounds (now, false).getX(), seen.x);
    }
    ASSERT_EQ (r.rack->GetNumSelectedModules(), 1);
    EXPECT_EQ (r.rack->GetSelectedModule (0)->GetModuleIDText(), before[0].id);
    EXPECT_EQ (CableEnds (cables), cablesBefore);
    // The indices follow from the load order: a, other and placeholder in the first cabinet, b and
    // underTest in the second. Looking up by pointer checks identity as well as place.
    EXPECT_EQ (first.IndexOfModule (other), 1);
    EXPECT_EQ (second.IndexOfModule (underTest), 1);
    EXPECT_EQ (first.IndexOfModule (placeholder), 2);
    // The old build's class loader is gone; one definition serves both.
    EXPECT_EQ (CountClassRecords ("rebuilt/Pulse"), 1);

    // A build whose module cannot start leaves the running ones running.
    auto* runningA = r.rack->FindModuleByID (before[0].id);
    auto* runningB = r.rack->FindModuleByID (before[1].id);
    ASSERT_TRUE (WritePulseModule (r.record, folder.getChildFile ("Pulse3.jar"), pulse.filePath));
    Logger().Clear();
    r.rack->actionListenerCallback ("downloaded_file_pulse");
    EXPECT_EQ (r.rack->FindModuleByID (before[0].id), runningA);
    EXPECT_EQ (r.rack->FindModuleByID (before[1].id), runningB);
    EXPECT_EQ (CableEnds (cables), cablesBefore);
    EXPECT_TRUE (Logger().GetLines().joinIntoString ("\n").contains ("kept the running modules of rebuilt/Pulse"));
    // The failed build must not leave a class record of its own beside the one that is running.
    EXPECT_EQ (CountClassRecords ("rebuilt/Pulse"), 1);
    EXPECT_NE (dynamic_cast<JavaModule*> (runningA)->GetJavaObject(), nullptr);
}

TEST (RackRebuild, ARebuiltModuleReplacesItsInstancesInAProcessOfItsOwn)
{
    const juce::TemporaryFile temporary;
    const auto folder = temporary.getFile();
    ASSERT_TRUE (folder.createDirectory());
    juce::String output;
    // The third build is broken only at run time, so all three have to compile. A failure ends the
    // test with the tool's output.
    for (auto [build, broken] : { std::pair { "1", false }, std::pair { "2", false }, std::pair { "3", true } })
        ASSERT_NE (BuildPulse (folder, build, broken, output), juce::File()) << output;

    ::setenv ("TRELLANE_REBUILD_FOLDER", folder.getFullPathName().toRawUTF8(), 1);
    // Runs this same executable again with a filter for the one child test. The child inherits the
    // environment variable, which is unset afterwards so that the child test still skips itself in
    // this process.
    const auto self = PlatformFolders::GetExecutableFile().getFullPathName();
    const int result = EngineTestSupport::RunProcess ({ self, "--gtest_filter=RackRebuildChild.*" }, output, 300000);
    ::unsetenv ("TRELLANE_REBUILD_FOLDER");
    EXPECT_EQ (result, 0) << output;
    // The exit code alone is not enough: a skipped test also ends with 0, but it is not counted as
    // passed.
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
    folder.deleteRecursively();
}

// The cabinet menu's two duplicate items: both copy the cabinet just below
// it with fresh module ids and the cables inside it, as one undo step named
// "Duplicate Cabinet"; only the second also gives the copy the cabinet's
// cables to other cabinets, joined to a free jack of the same outside
// multi-jack.
TEST (SavedCabinets, DuplicateCabinetWithAndWithoutItsOutsideCables)
{
    const struct { int item; bool outsideCopied; } cases[] = {
        { CabinetMgr::duplicateCabinetItem, false },
        { CabinetMgr::duplicateWithCablesItem, true },
    };
    for (const auto& c : cases)
    {
        // A fresh rack for each item, so the second case starts without the copy made by the
        // first.
        ReloadRack r;
        const auto patch = r.Know ("PatchModule");
        auto& source = *r.rack->AddCabinet (-1, false);
        auto& other = *r.rack->AddCabinet (-1, false);
        auto& first = r.Load (source, patch, 10);
        auto& second = r.Load (source, patch, 250);
        auto& outside = r.Load (other, patch, 10);
        for (auto* module : { &first, &second, &outside })
        {
            ASSERT_EQ (module->GetNumMultiJacks(), 2);
            // The second jack is what a copied outside cable needs, since jack 0 of the outside
            // platter is already in use.
            for (int p = 0; p < 2; ++p)
                module->GetMultiJack (p)->EnsureJackCount (2);
        }
        auto platter = [] (Module& module, const char* name)
        {
            return dynamic_cast<OmbrixMultiJack*> (module.FindComponentByName (name));
        };
        auto jackID = [&] (Module& module, const char* name, int index)
        {
            return (int) platter (module, name)->GetJack (index)->OmbrixComponent::componentID;
        };
        auto& layer = *r.rack->GetCableMgr();
        ASSERT_NE (layer.CreateCableBetween (jackID (first, "out", 0), jackID (second, "in", 0), false), nullptr);
        // The colour is set explicitly so that the copied outside cable can be recognized by it at
        // the end.
        auto* toOutside = layer.CreateCableBetween (jackID (outside, "out", 0), jackID (first, "in", 0), false,
                                                    juce::Colour (0xff2040c0));
        ASSERT_NE (toOutside, nullptr);
        r.Undo().clearUndoHistory();

        r.rack->PerformCabinetMenuItem (source, c.item);
        ASSERT_EQ (r.rack->GetCabinetCount(), 3) << c.item;
        // The source is at index 0, so the copy must be at 1, which moves the other cabinet to 2.
        auto& copy = *r.rack->GetCabinet (1);
        ASSERT_EQ (copy.GetNumModules(), 2) << c.item;
        Module* copies[] = { copy.GetModule (0), copy.GetModule (1) };
        // Puts the copies in order from left to right, so that copies[0] matches first and
        // copies[1] matches second whatever order the cabinet holds them in.
        if (copies[0]->getX() > copies[1]->getX())
            std::swap (copies[0], copies[1]);
        for (auto* module : copies)
            EXPECT_TRUE (module->GetModuleIDText() != first.GetModuleIDText() && module->GetModuleIDText() != second.GetModuleIDText());

        // The inner cable always, the outside one only when asked.
        juce::StringArray joined;
        // Writes each cable as ids, platter names and jack indices, such as "<id> out0 > <id>
        // in0", so that the exact jack is checked too.
        for (auto* cable : layer.GetCables())
            joined.add (cable->GetJack1()->GetModule()->GetModuleIDText() + " "
                        + cable->GetJack1()->GetMultiJack()->name + juce::String (cable->GetJack1()->GetMultiJack()->IndexOfJack (cable->GetJack1()))
                        + " > " + cable->GetJack2()->GetModule()->GetModuleIDText() + " "
                        + cable->GetJack2()->GetMultiJack()->name + juce::String (cable->GetJack2()->GetMultiJack()->IndexOfJack (cable->GetJack2())));
        auto id = [] (Module* module) { return module->GetModuleIDText(); };
        // The lists are not sorted, so order counts: the two original cables, then the copied
        // inner one, then the copied outside one if asked for.
        juce::StringArray expected { id (&first) + " out0 > " + id (&second) + " in0",
                                     id (&outside) + " out0 > " + id (&first) + " in0",
                                     id (copies[0]) + " out0 > " + id (copies[1]) + " in0" };
        // The copy's own end stays at in0, as in the source, while the outside end moves from
        // out0, which is taken, to out1.
        if (c.outsideCopied)
            expected.add (id (&outside) + " out1 > " + id (copies[0]) + " in0");
        EXPECT_EQ (joined, expected) << c.item;
        if (c.outsideCopied)
        {
            EXPECT_EQ (layer.GetCables().getLast()->GetColour(), juce::Colour (0xff2040c0));
        }

        EXPECT_EQ (r.Undo().getUndoDescription(), "Duplicate Cabinet");
        ASSERT_TRUE (r.Undo().undo());
        EXPECT_EQ (r.rack->GetCabinetCount(), 2) << c.item;
        // The undo must also take the copied cables away, bringing the count from 3 or 4 back to
        // 2.
        EXPECT_EQ (layer.GetCables().size(), 2) << c.item;
    }
}
