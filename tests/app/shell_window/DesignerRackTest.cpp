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
// designer program, and its design pane shows the rack. An empty cabinet is
// drawn between the rails, and teardown frees the rack, its cabinets and
// their modules.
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
        // The design pane shows the module under design in a cabinet of the
        // rack, added without undo.
        ASSERT_EQ (rack->GetCabinetCount(), 1);
        EXPECT_EQ (rack->GetCabinet (0)->GetModule (0), controller.GetModule());
        EXPECT_EQ (rack->getParentComponent(), &controller.GetDesignPaneHolder()->GetBody());
        EXPECT_TRUE (rack->isVisible());
        EXPECT_FALSE (rack->GetUndoManager().canUndo());

        // The rack's commands are the controller's.
        juce::Array<juce::CommandID> forwarded, own;
        rack->getAllCommands (forwarded);
        controller.getAllCommands (own);
        EXPECT_EQ (forwarded, own);
        EXPECT_FALSE (forwarded.isEmpty());

        // The design pane's cabinet, emptied, and the rack sized.
        controller.GetDesignPanel()->DetachModuleFromCabinet();
        auto* cabinet = rack->GetCabinet (0);
        ASSERT_NE (cabinet, nullptr);
        EXPECT_EQ (cabinet->GetNumModules(), 0);
        rack->setTransform ({});
        rack->setTopLeftPosition (0, 0);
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
        // A test client's design pane shows the rack as well: the module
        // under test comes into its cabinet.
        EXPECT_EQ (rack->getParentComponent(), &window.GetMainInterface().GetDesignPaneHolder()->GetBody());
        EXPECT_EQ (window.GetMainInterface().GetOmbrixObjects()->cabinetManager, rack);
    }
}
