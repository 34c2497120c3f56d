#include "app/shell/CMainWindow.h"
#include "app/shell/CTrellaneCabinetManager.h"
#include "runtime/controls/rack/Cabinet.h"
#include "runtime/controls/rack/CableMgr.h"
#include "runtime/controls/rack/Module.h"
#include "runtime/controls/rack/RackSkins.h"
#include "runtime/engine/OmbrixObjects.h"
#include "support/TestSupport.h"
#include "app/shell_window/ShellWindowFixture.h"
#include <gtest/gtest.h>

using namespace ShellWindowFixture;

// Every controller makes its record and its rack at start-up, set up for the
// designer program; the designer shows the rack, a test client hides it. A
// cabinet added as the design pane adds it is drawn empty between the rails,
// and teardown frees the rack, its cabinets and their modules.
TEST (DesignerRack, TheControllerMakesTheRackAndFreesIt)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;

    juce::WeakReference<CabinetMgr> rackLeft;
    juce::WeakReference<Module> moduleLeft;
    {
        CMainWindow window ("Ombrix Trellane", "", {});
        auto& controller = window.GetMainInterface();
        auto* rack = controller.GetCabinetManager();
        auto* record = controller.GetOmbrixObjects();
        ASSERT_NE (rack, nullptr);
        ASSERT_NE (record, nullptr);
        EXPECT_EQ (record->cabinetManager, rack);
        EXPECT_EQ (rack->GetRecord(), record);
        EXPECT_EQ (rack->GetOwner(), &controller);
        EXPECT_EQ (rack->GetGlobalsServer(), &controller);
        EXPECT_EQ (rack->GetMinimumCabinetWidth(), 30);
        EXPECT_FALSE (rack->cabinetDraggingAllowed);
        EXPECT_FALSE (rack->cabinetClickSelectionAllowed);
        EXPECT_FALSE (rack->newCabinetOnDrop);
        EXPECT_FALSE (rack->fitToHostViewport);
        EXPECT_EQ (rack->getWidth(), 30);
        EXPECT_EQ (rack->getHeight(), 46);

        // The rack's commands are the controller's.
        juce::Array<juce::CommandID> forwarded, own;
        rack->getAllCommands (forwarded);
        controller.getAllCommands (own);
        EXPECT_EQ (forwarded, own);
        EXPECT_FALSE (forwarded.isEmpty());

        // A cabinet added without undo and the rack sized, as the design pane
        // does it.
        rack->setVisible (true);
        auto* cabinet = rack->AddCabinet (-1, false);
        ASSERT_NE (cabinet, nullptr);
        cabinet->SetSelected (false);
        rack->LayoutCabinets (true);
        EXPECT_FALSE (rack->GetUndoManager().canUndo());
        EXPECT_EQ (rack->getHeight(), 362 + 46);
        cabinet->SetCabinetWidth (240);
        rack->setSize (240, rack->getHeight());

        const auto picture = rack->createComponentSnapshot (rack->getLocalBounds(), true);
        TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "designer-rack-empty-cabinet.png", picture);
        const auto rail = RackSkins::GetRailImage (rack->GetCabinetSkinName(), true);
        const auto bottomRail = RackSkins::GetRailImage (rack->GetCabinetSkinName(), false);
        const int middle = rack->getWidth() / 2;
        EXPECT_EQ (picture.getPixelAt (middle, 5), rail.getPixelAt (middle, 5));
        EXPECT_EQ (picture.getPixelAt (middle, rack->getHeight() - 5), bottomRail.getPixelAt (middle, 23 - 5));
        // The light strips above and below the empty module area.
        EXPECT_EQ (picture.getPixelAt (middle, 23), juce::Colour (0xfff5f5f5));
        EXPECT_EQ (picture.getPixelAt (middle, 23 + 361), juce::Colour (0xfff5f5f5));
        // The side rails are not the module area.
        EXPECT_NE (picture.getPixelAt (2, 200), picture.getPixelAt (middle, 200));

        // A module in it goes with the rack.
        auto* module = new Module (record);
        cabinet->AddModule (module, 0, true);
        EXPECT_TRUE (rack->GetModules().contains (module));
        rackLeft = rack;
        moduleLeft = module;
    }
    EXPECT_EQ (rackLeft.get(), nullptr);
    EXPECT_EQ (moduleLeft.get(), nullptr);

    {
        CMainWindow window ("Ombrix Trellane", "NON_DEBUG_CLIENT9", { "NON_DEBUG_CLIENT9" });
        auto* rack = window.GetMainInterface().GetCabinetManager();
        ASSERT_NE (rack, nullptr);
        EXPECT_FALSE (rack->isVisible());
        EXPECT_EQ (window.GetMainInterface().GetOmbrixObjects()->cabinetManager, rack);
    }
}
