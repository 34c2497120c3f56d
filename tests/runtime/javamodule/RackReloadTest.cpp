#include "JavaModuleTestSupport.h"
#include "runtime/controls/rack/Cabinet.h"
#include "runtime/controls/rack/MissingModule.h"

using namespace JavaModuleTests;
using EngineTestSupport::Logger;

namespace ReloadTests
{
// A rack of real Java modules whose catalog knows the fixtures it is told of.
struct ReloadRack
{
    ReloadRack()
    {
        EngineTestSupport::Engine();
        rack = std::make_unique<CabinetMgr> (&record);
        rack->SetCatalog (&catalog);
    }
    ~ReloadRack()
    {
        rack.reset();
        record.cabinetManager = nullptr;
    }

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

    JavaModule& Load (Cabinet& cabinet, const TRackProduct& product, int x)
    {
        auto* module = new JavaModule (&record, false);
        EXPECT_TRUE (module->LoadFromFile (product.filePath));
        cabinet.AddModule (module, x, true);
        return *module;
    }

    struct Seen
    {
        Module* module;
        juce::String id;
        juce::uint32 componentID;
        int x;
        bool marked;
    };
    static Seen Look (Cabinet& cabinet, int index)
    {
        auto* m = cabinet.GetModule (index);
        return { m, m->GetModuleIDText(), m->OmbrixComponent::componentID, cabinet.GetModuleTargetBounds (m, false).getX(),
                 m->getProperties().contains ("before") };
    }

    const bool messagesReady = (juce::MessageManager::getInstance(), true);
    OmbrixObjects record;
    TableRackCatalog catalog;
    std::unique_ptr<CabinetMgr> rack;
};

// A module that must stay, as the module under test does.
struct KeptJavaModule : public JavaModule
{
    using JavaModule::JavaModule;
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
    auto* placeholder = new MissingModule (&r.record, "000000000000000000000000000000c1");
    ASSERT_TRUE (placeholder->BuildPlaceholderPanel (juce::ValueTree ("missingInfo", { { "packageName", "fixtures/RecordingModule" },
                                                                                      { "width", 100 }, { "height", 360 } })));
    second.AddModule (placeholder, 10, true);
    r.rack->SelectModule (first.GetModule (0)->OmbrixComponent::componentID, true, true);

    // Old instances are marked: a new one may take an old one's address.
    juce::Array<ReloadRack::Seen> before;
    for (auto* cabinet : { &first, &second })
        for (int i = 0; i < cabinet->GetNumModules(); ++i)
        {
            cabinet->GetModule (i)->getProperties().set ("before", true);
            before.add (ReloadRack::Look (*cabinet, i));
        }

    r.rack->actionListenerCallback ("downloaded_file_id-RecordingModule");

    juce::Array<ReloadRack::Seen> after;
    for (auto* cabinet : { &first, &second })
        for (int i = 0; i < cabinet->GetNumModules(); ++i)
            after.add (ReloadRack::Look (*cabinet, i));
    ASSERT_EQ (after.size(), before.size());
    int replaced = 0;
    for (auto& b : before)
    {
        auto found = std::find_if (after.begin(), after.end(), [&] (auto& a) { return a.id == b.id; });
        ASSERT_NE (found, after.end()) << b.id;
        EXPECT_EQ (found->componentID, b.componentID) << b.id;
        EXPECT_EQ (found->x, b.x) << b.id;
        const bool shouldStay = b.module == &other || b.module == kept || b.module == placeholder;
        EXPECT_EQ (found->marked, shouldStay) << b.id;
        replaced += shouldStay ? 0 : 1;
    }
    EXPECT_EQ (replaced, 2);
    ASSERT_EQ (r.rack->GetNumSelectedModules(), 1);
    EXPECT_EQ (r.rack->GetSelectedModule (0)->GetModuleIDText(), before[0].id);
    EXPECT_TRUE (dynamic_cast<JavaModule*> (r.rack->GetSelectedModule (0))->GetJavaObject() != nullptr);
}

// A download of another product type, and a rebuilt file that is no module
// file, leave the running instances alone; the log says why.
TEST (RackReload, NothingChangesForOtherProductsOrABrokenFile)
{
    ReloadRack r;
    auto recording = r.Know ("RecordingModule");
    auto& cabinet = *r.rack->AddCabinet (-1, false);
    auto& module = r.Load (cabinet, recording, 10);

    auto cabinetProduct = recording;
    cabinetProduct.productType = "cabinets";
    r.catalog.AddProduct (cabinetProduct);
    r.rack->actionListenerCallback ("downloaded_file_id-RecordingModule");
    EXPECT_EQ (cabinet.GetModule (0), &module);

    r.catalog.AddProduct (recording);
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
    const juce::StringArray ids { a.GetModuleIDText(), b.GetModuleIDText() };
    r.rack->selectedModules.add (a.OmbrixComponent::componentID);
    r.rack->selectedModules.add (b.OmbrixComponent::componentID);
    r.rack->GetUndoManager().clearUndoHistory();

    r.rack->RemoveSelectedModules();
    EXPECT_EQ (cabinet.GetNumModules(), 0);
    EXPECT_EQ (r.rack->GetNumSelectedModules(), 0);
    EXPECT_EQ (r.rack->GetUndoManager().getUndoDescription(), "Remove B");
    ASSERT_TRUE (r.rack->GetUndoManager().undo());
    ASSERT_EQ (cabinet.GetNumModules(), 2);
    juce::StringArray back { cabinet.GetModule (0)->GetModuleIDText(), cabinet.GetModule (1)->GetModuleIDText() };
    back.sort (false);
    auto expected = ids;
    expected.sort (false);
    EXPECT_EQ (back, expected);
}
