#include "RackManagerFixture.h"
#include "runtime/rack/BusManager.h"
#include "runtime/rack/CabinetBackground.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/RackSkins.h"
#include "runtime/rack/OmbrixToolTipManager.h"
#include "runtime/rack/QJX.h"

using namespace RackManagerTests;

namespace
{
bool SameImage (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); x += 7)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}
}

// A new rack, then the designer's adjustments: minimum width 30 and one layout
// make it two rails tall and 30 wide.
TEST (RackLayout, NewRackAndTheDesignersAdjustments)
{
    RackManagerFixture f;
    EXPECT_EQ (f.rack.getWidth(), 600);
    EXPECT_EQ (f.rack.getHeight(), 400);
    EXPECT_EQ (f.rack.GetCabinetSkinName(), "Vinyl");
    EXPECT_EQ (f.rack.GetRailHeight(), 23);
    EXPECT_EQ (f.rack.getComponentID(), "CABINET_MGR");
    EXPECT_EQ (f.record.cabinetManager, &f.rack);
    EXPECT_EQ (f.rack.GetCabinetHeight(), 360);
    EXPECT_EQ (f.rack.GetCabinetWidth(), 600);
    ASSERT_NE (f.rack.GetCableMgr(), nullptr);
    EXPECT_EQ (f.rack.GetCableMgr()->getParentComponent(), &f.rack);

    f.rack.SetMinimumCabinetWidth (30);
    f.rack.LayoutCabinets (true);
    EXPECT_EQ (f.rack.getWidth(), 30);
    EXPECT_EQ (f.rack.getHeight(), 46);
    EXPECT_EQ (f.rack.GetCabinetWidth(), 30);

    // Without the minimum an empty rack has no width at all.
    f.rack.LayoutCabinets (false);
    EXPECT_EQ (f.rack.getWidth(), 0);
    EXPECT_EQ (f.rack.getHeight(), 46);
}

// A second rack on the same record leaves the first in it.
TEST (RackLayout, ARecordKeepsItsFirstRack)
{
    RackManagerFixture f;
    CabinetMgr second (&f.record);
    EXPECT_EQ (f.record.cabinetManager, &f.rack);
}

// Cabinets stack under the top rail without gaps, as wide as the widest
// content; the background and the cable layer follow.
TEST (RackLayout, CabinetsStackAndTheRackFitsThem)
{
    RackManagerFixture f;
    f.rack.SetMinimumCabinetWidth (30);
    auto* top = f.rack.AddCabinet (-1, false);
    auto* bottom = f.rack.AddCabinet (-1, false);
    ASSERT_NE (top, nullptr);
    EXPECT_EQ (top->getHeight(), 362);
    EXPECT_EQ (f.rack.GetCabinetHeight(), 362);

    f.Add (bottom, 300, 200);
    f.rack.LayoutCabinets (true);
    const int width = 300 + 200 + top->GetLeftRailWidth() + top->GetRightRailWidth();
    EXPECT_EQ (f.rack.GetRequiredWidth (true), width);
    EXPECT_EQ (f.rack.getWidth(), width);
    EXPECT_EQ (f.rack.getHeight(), 2 * 362 + 2 * 23);
    EXPECT_EQ (top->getBounds(), juce::Rectangle<int> (0, 0, width, 362));
    EXPECT_EQ (bottom->getBounds(), juce::Rectangle<int> (0, 362, width, 362));
    EXPECT_EQ (f.rack.GetBackground()->getBounds(), juce::Rectangle<int> (0, 23, width, 724));
    EXPECT_EQ (f.rack.GetCableMgr()->getBounds(), f.rack.getLocalBounds());
    EXPECT_EQ (f.rack.GetRackHeight(), 724 + 46);
    EXPECT_EQ (f.rack.GetFirstCabinetLeftRail(), 15);

    // The module area as the cabinet lays it out.
    EXPECT_EQ (top->GetBackground().getBounds(), juce::Rectangle<int> (15, 1, width - 30, 360));

    // While modules are dragged the layout waits.
    f.rack.SetModuleDragActive (true);
    f.Add (top, 900, 200);
    f.rack.LayoutCabinets (true);
    EXPECT_EQ (f.rack.getWidth(), width);
    f.rack.SetModuleDragActive (false);
    f.rack.LayoutCabinets (true);
    EXPECT_EQ (f.rack.getWidth(), 900 + 200 + 30);

    // A cabinet taken off the background does not count towards the height.
    f.rack.GetBackground()->removeChildComponent (bottom);
    f.rack.LayoutCabinets (true);
    EXPECT_EQ (f.rack.GetContentHeight(), 362 + 46);
    f.rack.GetBackground()->addAndMakeVisible (bottom);
}

// Index -1 or past the end appends; index 0 makes the new top row. Each new
// cabinet is the only selected one.
TEST (RackLayout, AddingCabinetsAtIndices)
{
    RackManagerFixture f;
    auto* a = f.rack.AddCabinet (-1, false);
    auto* b = f.rack.AddCabinet (7, false);
    auto* c = f.rack.AddCabinet (0, false);
    ASSERT_EQ (f.rack.GetCabinetCount(), 3);
    EXPECT_EQ (f.rack.GetCabinet (0), c);
    EXPECT_EQ (f.rack.GetCabinet (1), a);
    EXPECT_EQ (f.rack.GetCabinet (2), b);
    EXPECT_EQ (f.rack.GetCabinet (3), nullptr);
    EXPECT_EQ (f.rack.GetCabinet (-1), nullptr);
    EXPECT_EQ (c->getY(), 0);
    EXPECT_EQ (a->getY(), c->getHeight());
    EXPECT_EQ (f.rack.FindCabinetByID (b->GetCabinetID()), b);
    EXPECT_EQ (f.rack.FindCabinetByID (0), nullptr);
    EXPECT_EQ (f.rack.IndexOfCabinet (b), 2);

    EXPECT_EQ (f.rack.GetSelectedCabinets(), juce::Array<juce::uint32> { c->GetCabinetID() });
    EXPECT_TRUE (c->IsSelected());
    EXPECT_FALSE (a->IsSelected());
    EXPECT_EQ (f.rack.GetSelectedCabinet(), c);
}

// An undoable add is one step whose undo removes the cabinet and whose redo
// makes it again with the same id at the same place.
TEST (RackLayout, AddingACabinetIsUndoable)
{
    RackManagerFixture f;
    f.rack.AddCabinet (-1, false);
    f.rack.GetUndoManager().beginNewTransaction ("Add Cabinet");
    auto* added = f.rack.AddCabinet (0, true);
    const auto id = added->GetCabinetID();
    auto& undo = f.rack.GetUndoManager();
    ASSERT_TRUE (undo.canUndo());

    ASSERT_TRUE (undo.undo());
    EXPECT_EQ (f.rack.GetCabinetCount(), 1);
    EXPECT_EQ (f.rack.FindCabinetByID (id), nullptr);
    ASSERT_TRUE (undo.redo());
    ASSERT_EQ (f.rack.GetCabinetCount(), 2);
    EXPECT_EQ (f.rack.GetCabinet (0)->GetCabinetID(), id);
}

// Removing without deleting leaves the cabinet and its modules alive and out
// of the rack; inserting puts it back selected.
TEST (RackLayout, TakingACabinetOutAndPuttingItBack)
{
    RackManagerFixture f;
    auto* a = f.rack.AddCabinet (-1, false);
    auto* b = f.rack.AddCabinet (-1, false);
    auto* module = f.Add (a, 10);
    f.rack.SelectCabinet (a->GetCabinetID(), true, true, true);

    f.rack.RemoveCabinet (a, false, false);
    EXPECT_EQ (f.rack.GetCabinetCount(), 1);
    EXPECT_EQ (a->getParentComponent(), nullptr);
    EXPECT_FALSE (a->IsSelected());
    EXPECT_TRUE (f.rack.GetSelectedCabinets().isEmpty());
    EXPECT_EQ (b->getY(), 0);
    EXPECT_EQ (a->GetModule (0), module);

    f.rack.InsertCabinet (a, 1, false);
    EXPECT_EQ (f.rack.IndexOfCabinet (a), 1);
    EXPECT_EQ (a->getParentComponent(), f.rack.GetBackground());
    EXPECT_EQ (a->getY(), b->getHeight());
    EXPECT_EQ (f.rack.GetSelectedCabinet(), a);
}

// Clearing deletes every cabinet (with its modules) and the cabinet
// selection; an empty rack clears too. Before a preset the module selection
// goes as well.
TEST (RackLayout, ClearingTheRack)
{
    RackManagerFixture f;
    // Value bubbles are held back while the rack clears and come back after
    // it, their purge timer running again, even on an empty rack.
    auto* bubbles = f.rack.GetToolTipManager();
    ASSERT_NE (bubbles, nullptr);
    bubbles->SetSuppressed (true);
    ASSERT_FALSE (bubbles->isTimerRunning (OmbrixToolTipManager::purgeTimer));
    f.rack.ClearRack (false);
    EXPECT_EQ (f.rack.GetContentHeight(), 46);
    EXPECT_FALSE (bubbles->IsSuppressed());
    EXPECT_TRUE (bubbles->isTimerRunning (OmbrixToolTipManager::purgeTimer));
    EXPECT_EQ (bubbles->getTimerInterval (OmbrixToolTipManager::purgeTimer), 5000);

    // A preset that follows starts without the busses of the one before.
    BusInfo bus;
    bus.channel = 3;
    bus.name = "Drums";
    bus.colour = 0xff00ff00;
    f.rack.GetBusManager()->AddBusWithoutUndo (1, 3, bus);
    ASSERT_EQ (f.rack.GetBusManager()->GetBusCount (1), 1);
    f.rack.ClearRack (true);
    EXPECT_EQ (f.rack.GetBusManager()->GetBusCount (1), 0);

    auto* cabinet = f.rack.AddCabinet (-1, false);
    auto* module = f.Add (cabinet, 0);
    f.rack.SelectModule (f.IdOf (module), true, true);
    EXPECT_EQ (f.rack.GetModules().size(), 1);
    f.rack.ClearForPresetLoad();
    EXPECT_EQ (f.rack.GetCabinetCount(), 0);
    EXPECT_TRUE (f.rack.GetModules().isEmpty());
    EXPECT_TRUE (f.rack.selectedModules.isEmpty());
    EXPECT_TRUE (f.rack.GetSelectedCabinets().isEmpty());
    EXPECT_EQ (f.rack.getHeight(), 46);
}

namespace
{
// A keyboard window that notes, when it goes, what the rack still holds and
// whether the value bubbles were already held back.
struct KeyboardSeeingTheRack : public QJX
{
    explicit KeyboardSeeingTheRack (CabinetMgr& r, int& cabinets, int& suppressed)
        : rack (r), cabinetsAtEnd (cabinets), suppressedAtEnd (suppressed) {}
    ~KeyboardSeeingTheRack() override
    {
        cabinetsAtEnd = rack.GetCabinetCount();
        auto* bubbles = rack.GetToolTipManager();
        suppressedAtEnd = bubbles == nullptr ? 2 : (bubbles->IsSuppressed() ? 1 : 0);
    }
    void Show() override { showing = true; }
    void Hide() override { showing = false; }
    void SetNoteTarget (juce::Component*) override {}
    bool IsShowing() const override { return showing; }
    CabinetMgr& rack;
    int& cabinetsAtEnd;
    int& suppressedAtEnd;
    bool showing = false;
};
}

// A rack that goes deletes its keyboard window first, while the modules the
// window plays into are still there, and only then holds the bubbles back and
// clears.
TEST (RackLayout, TheKeyboardWindowGoesBeforeTheCabinets)
{
    juce::MessageManager::getInstance();
    OmbrixObjects record;
    int cabinets = -1, suppressed = -1;
    {
        CabinetMgr rack (&record);
        rack.AddCabinet (-1, false);
        rack.makeKeyboardWindow = [&] (OmbrixObjects*) { return std::make_unique<KeyboardSeeingTheRack> (rack, cabinets, suppressed); };
        ASSERT_NE (rack.ShowQJXKeyboard (true, nullptr), nullptr);
    }
    EXPECT_EQ (cabinets, 1);
    EXPECT_EQ (suppressed, 0);
    EXPECT_EQ (record.cabinetManager, nullptr);
}

// While modules are dragged the rack keeps its layout: a cabinet added then
// is neither stacked nor sized until the drag ends. A cabinet taken off the
// rack does not count towards the height.
TEST (RackLayout, NoLayoutDuringAModuleDrag)
{
    RackManagerFixture f;
    f.rack.SetMinimumCabinetWidth (30);
    auto* top = f.rack.AddCabinet (-1, false);
    const auto rackBefore = f.rack.getBounds();
    f.rack.SetModuleDragActive (true);
    auto* second = f.rack.AddCabinet (-1, false);
    EXPECT_EQ (f.rack.getBounds(), rackBefore);
    EXPECT_EQ (second->getY(), 0);
    EXPECT_EQ (f.rack.GetContentHeight(), top->getHeight() + 46);
    f.rack.SetModuleDragActive (false);
    f.rack.LayoutCabinets (true);
    EXPECT_EQ (second->getY(), top->getHeight());
    EXPECT_EQ (f.rack.GetContentHeight(), top->getHeight() + second->getHeight() + 46);

    f.rack.GetBackground()->removeChildComponent (top);
    f.rack.LayoutCabinets (true);
    EXPECT_EQ (f.rack.GetContentHeight(), second->getHeight() + 46);
    EXPECT_EQ (second->getY(), 0);
    f.rack.GetBackground()->addChildComponent (top);
}

// The two special cabinets take no new modules, cannot be copied, stay when
// the rack is cleared for a preset, and show no light strips: their module
// area is as tall as the cabinet. The perform panel's saves nothing.
TEST (RackLayout, TheSpecialCabinets)
{
    RackManagerFixture f;
    f.rack.CreateSpecialCabinets();
    ASSERT_EQ (f.rack.GetCabinetCount(), 2);
    auto* io = f.rack.GetCabinet (0);
    auto* perform = f.rack.GetCabinet (1);
    EXPECT_EQ (f.rack.specialCabinetID, io->GetCabinetID());
    for (auto* cabinet : { io, perform })
    {
        EXPECT_FALSE (cabinet->acceptsNewModules);
        EXPECT_FALSE (cabinet->duplicable);
        EXPECT_FALSE (cabinet->clearedWithRack);
        EXPECT_EQ (cabinet->GetMarginHeight(), 0);
        EXPECT_EQ (cabinet->GetBackground().getY(), 0);
        EXPECT_EQ (cabinet->GetInnerHeight(), cabinet->getHeight());
    }
    EXPECT_TRUE (io->savesState);
    EXPECT_FALSE (perform->savesState);
    EXPECT_TRUE (f.rack.GetSelectedCabinets().isEmpty());

    f.rack.ClearForPresetLoad();
    EXPECT_EQ (f.rack.GetCabinetCount(), 2);
    f.rack.ClearRack (false);
    EXPECT_EQ (f.rack.GetCabinetCount(), 0);
}

// Every listed skin has rails of its own; an empty name shows "Zorvik Wood",
// any other name (other letter case included) "White Gloss". Cabinets follow.
TEST (RackLayout, CabinetSkins)
{
    juce::StringArray names;
    CabinetMgr::GetCabinetSkinNames (names);
    EXPECT_EQ (names, (juce::StringArray { "Black Gloss", "Zorvik Wood", "Graffiti", "Light Maple", "Mahogany Wood",
                                           "Metal Foil", "Splatter", "Steel", "Vinyl", "White Gloss" }));
    for (int i = 0; i < names.size(); ++i)
    {
        const auto top = RackSkins::GetRailImage (names[i], true);
        EXPECT_EQ (top.getBounds(), juce::Rectangle<int> (0, 0, 755, 23)) << names[i];
        EXPECT_FALSE (SameImage (top, RackSkins::GetRailImage (names[i], false))) << names[i];
        for (int j = 0; j < i; ++j)
            EXPECT_FALSE (SameImage (top, RackSkins::GetRailImage (names[j], true))) << names[i] << " " << names[j];
    }

    RackManagerFixture f;
    auto* cabinet = f.rack.AddCabinet (-1, false);
    struct Case { const char* asked; const char* stored; const char* shown; };
    for (auto c : { Case { "", "Zorvik Wood", "Zorvik Wood" }, Case { "vinyl", "vinyl", "White Gloss" },
                    Case { "Nonesuch", "Nonesuch", "White Gloss" }, Case { "Steel", "Steel", "Steel" } })
    {
        f.rack.SetCabinetTheme (c.asked);
        EXPECT_EQ (f.rack.GetCabinetSkinName(), c.stored) << c.asked;
        EXPECT_TRUE (SameImage (f.rack.GetTopRailImage(), RackSkins::GetRailImage (c.shown, true))) << c.asked;
        EXPECT_TRUE (SameImage (f.rack.GetBottomRailImage(), RackSkins::GetRailImage (c.shown, false))) << c.asked;
        EXPECT_EQ (f.rack.GetRailHeight(), 23);

        // The cabinets' side rails change with the rack's.
        const auto drawn = cabinet->createComponentSnapshot ({ 0, 0, 15, 200 }, false);
        const auto rail = CabinetSkins::Get (c.stored, cabinet->IsSelected() ? CabinetSkins::leftRailSelected : CabinetSkins::leftRail);
        EXPECT_EQ (drawn.getPixelAt (7, 150), rail.getPixelAt (7, 150 % rail.getHeight())) << c.asked;
    }
    EXPECT_EQ (cabinet->GetLeftRailWidth(), 15);
}

// The rack paints its rails tiled from its corner, the dark fill below its
// content, and the yellow new-cabinet preview.
TEST (RackLayout, Painting)
{
    RackManagerFixture f;
    f.rack.SetMinimumCabinetWidth (30);
    f.rack.AddCabinet (-1, false);
    f.rack.LayoutCabinets (true);
    f.rack.setSize (f.rack.getWidth(), f.rack.GetContentHeight() + 40);
    f.rack.GetCableMgr()->setVisible (false);
    f.rack.showNewCabinetPreview = true;
    f.rack.newCabinetPreviewRects.add ({ 0, 420, 20, 10 });

    const auto picture = f.rack.createComponentSnapshot (f.rack.getLocalBounds(), false);
    const auto top = f.rack.GetTopRailImage();
    const auto bottom = f.rack.GetBottomRailImage();
    const int content = f.rack.GetContentHeight();
    EXPECT_EQ (picture.getPixelAt (5, 11), top.getPixelAt (5, 11));
    EXPECT_EQ (picture.getPixelAt (5, content - 23 + 11), bottom.getPixelAt (5, 11));
    EXPECT_EQ (picture.getPixelAt (25, content + 30), juce::Colour (0xff282828));
    const auto preview = picture.getPixelAt (10, 425);
    const auto expected = juce::Colour (0xff282828).overlaidWith (juce::Colour (0x50fee600));
    EXPECT_NEAR (preview.getRed(), expected.getRed(), 1);
    EXPECT_NEAR (preview.getGreen(), expected.getGreen(), 1);
    EXPECT_NEAR (preview.getBlue(), expected.getBlue(), 1);
    EXPECT_EQ (picture.getPixelAt (0, 420), juce::Colour (0xff000000));
}

// Only a download of a module product the catalog knows reloads its modules.
TEST (RackLayout, DownloadMessagesReloadKnownModuleProducts)
{
    struct ReloadingRack : CabinetMgr
    {
        using CabinetMgr::CabinetMgr;
        void ReloadModulesOfProduct (const juce::String& productID) override { reloaded.add (productID); }
        juce::StringArray reloaded;
    };

    juce::MessageManager::getInstance();
    ReloadingRack rack;
    TableRackCatalog catalog;
    TRackProduct module { "mod-1", "Filter", "com.maker.Filter", "/tmp/filter.module" };
    TRackProduct preset { "pre-1", "Pads", "", "" };
    preset.productType = "presets";
    catalog.AddProduct (module);
    catalog.AddProduct (preset);
    rack.SetCatalog (&catalog);

    for (auto* message : { "downloaded_file_unknown", "downloaded_file_pre-1", "login_done mod-1", " downloaded_file_mod-1 \n" })
        rack.actionListenerCallback (message);
    EXPECT_EQ (rack.reloaded, juce::StringArray { "mod-1" });
}
