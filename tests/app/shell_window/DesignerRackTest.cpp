#include "app/shell/CMainWindow.h"
#include "app/shell/CTrellaneCabinetManager.h"
#include "app/shell/CRackDialogHost.h"
#include <map>
#include "runtime/rack/Cabinet.h"
#include "runtime/rack/CableMgr.h"
#include "runtime/rack/Module.h"
#include "runtime/rack/RackSkins.h"
#include "runtime/engine/OmbrixObjects.h"
#include "support/TestSupport.h"
#include "app/shell_window/ShellWindowFixture.h"
#include "runtime/rack_display/NoModulePresets.h"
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

namespace DesignerRackTests
{
// Module presets as the rack hands them on: the names saved, per module.
struct RecordingPresets : public NoModulePresets
{
    void SaveModulePreset (Module& module, const juce::String& name) override { saved.add (module.GetModuleIDText() + " " + name); }
    juce::StringArray saved;
};

// The items of a menu by id: text and enabled state.
std::map<int, std::pair<juce::String, bool>> RackItemsOf (const juce::PopupMenu& menu)
{
    std::map<int, std::pair<juce::String, bool>> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().itemID != 0)
            items[it.getItem().itemID] = { it.getItem().text, it.getItem().isEnabled };
    return items;
}

// The submenu that holds the item.
const juce::PopupMenu* SubmenuWith (const juce::PopupMenu& menu, int itemID)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (auto* sub = it.getItem().subMenu.get())
            for (juce::PopupMenu::MenuItemIterator inner (*sub); inner.next();)
                if (inner.getItem().itemID == itemID)
                    return sub;
    return nullptr;
}

// The rack's own services, but a menu is shown without waiting for a
// choice and kept for the test.
struct MenuWatchingServices : public ModuleRackServices
{
    explicit MenuWatchingServices (CabinetMgr& r) : rack (r) {}
    void SelectModule (juce::uint32 id, bool c, bool d) override { rack.SelectModule (id, c, d); }
    void BeginModuleDrag (Module& m, juce::Point<int> a, juce::Point<int> b) override { rack.BeginModuleDrag (m, a, b); }
    void MoveDraggedModules (juce::Point<int> p) override { rack.MoveDraggedModules (p); }
    void FinishModuleDrag (juce::Point<int> p) override { rack.FinishModuleDrag (p); }
    juce::Component* GetRackComponent() override { return rack.GetRackComponent(); }
    Module* DuplicateSelectedModules (bool f, Module* m) override { return rack.DuplicateSelectedModules (f, m); }
    void RemoveSelectedModules() override { rack.RemoveSelectedModules(); }
    void ShowTextInputDialog (const juce::String& a, const juce::String& b, const juce::String& c, const juce::var& d,
                              const juce::String& e) override { rack.ShowTextInputDialog (a, b, c, d, e); }
    void RemoveMappingsOfModule (Module& m, bool u) override { rack.RemoveMappingsOfModule (m, u); }
    juce::uint32 GetAutomationTargetModule (int i) override { return rack.GetAutomationTargetModule (i); }
    void UnassignAutomationParameter (int i) override { rack.UnassignAutomationParameter (i); }
    void SetTooltipsSuspended (bool s) override { rack.SetTooltipsSuspended (s); }
    bool AllowsDraggingFromAnySpot() override { return rack.AllowsDraggingFromAnySpot(); }
    juce::String FindProductHelpURL (const juce::String& p) override { return rack.FindProductHelpURL (p); }
    int ShowMenu (const juce::PopupMenu& menu, juce::Rectangle<int> target) override
    {
        shown.add (menu);
        juce::PopupMenu (menu).showMenuAsync (juce::PopupMenu::Options().withTargetScreenArea (target));
        return 0;
    }

    CabinetMgr& rack;
    juce::Array<juce::PopupMenu> shown;
};
}

// The designer offers the rack's commands in Edit > Rack, where they act on
// the rack; the rack's questions come up in the program's message dialog and
// their answers go back; a right click on a cabinet's rail opens its menu.
// The module document stays through every one of them.
TEST (DesignerRack, TheDesignerOffersTheRacksCommandsQuestionsAndCabinetMenu)
{
    if (! HasDisplay()) GTEST_SKIP() << "needs an X display";
    Gui gui;
    using namespace DesignerRackTests;

    CMainWindow window ("Ombrix Trellane", "", {});
    auto& controller = window.GetMainInterface();
    auto* rack = controller.GetCabinetManager();
    ASSERT_NE (rack, nullptr);
    TestSupport::PumpUntil ([&] { return window.isShowing() && window.getPeer() != nullptr; }, 5000);
    auto* document = controller.GetModule();
    ASSERT_NE (document, nullptr);
    EXPECT_TRUE (rack->cabinetContextMenusAllowed);

    auto edit = window.GetMenuBarModel()->getMenuForIndex (1, {});
    const auto* rackMenu = SubmenuWith (edit, CabinetMgr::addEmptyCabinetCommand);
    ASSERT_NE (rackMenu, nullptr);
    auto items = RackItemsOf (*rackMenu);
    ASSERT_EQ (items.size(), 5u);
    EXPECT_EQ (items[CabinetMgr::addEmptyCabinetCommand], std::make_pair (juce::String ("Add Empty Cabinet"), true));
    EXPECT_EQ (items[CabinetMgr::selectAllModulesCommand], std::make_pair (juce::String ("Select All Modules"), false));
    EXPECT_EQ (items[CabinetMgr::removeSelectedModulesCommand], std::make_pair (juce::String ("Remove Selected Modules"), true));
    EXPECT_FALSE (items[CabinetMgr::addLabelCommand].second);
    EXPECT_FALSE (items[CabinetMgr::randomizeModuleCommand].second);
    // No rack key takes one of the designer's.
    juce::Array<juce::CommandID> registered;
    controller.getAllCommands (registered);
    EXPECT_FALSE (registered.contains (CabinetMgr::selectAllModulesCommand));

    EXPECT_TRUE (controller.PerformMenuItem (CabinetMgr::addEmptyCabinetCommand));
    ASSERT_EQ (rack->GetCabinetCount(), 2);
    EXPECT_EQ (rack->GetUndoManager().getUndoDescription(), "Add Cabinet");
    rack->SelectModule (document->OmbrixComponent::componentID, true, true);
    EXPECT_TRUE (controller.PerformMenuItem (CabinetMgr::removeSelectedModulesCommand));
    ASSERT_EQ (rack->GetCabinet (0)->GetNumModules(), 1);
    EXPECT_EQ (rack->GetCabinet (0)->GetModule (0), document);

    // The design pane's cabinet can be neither removed nor copied; the new
    // empty one can be removed.
    auto designerCabinet = RackItemsOf (rack->BuildCabinetMenu (*rack->GetCabinet (0)));
    EXPECT_FALSE (designerCabinet[CabinetMgr::removeCabinetItem].second);
    EXPECT_FALSE (designerCabinet[CabinetMgr::duplicateWithCablesItem].second);
    EXPECT_FALSE (designerCabinet[CabinetMgr::duplicateCabinetItem].second);
    EXPECT_TRUE (RackItemsOf (rack->BuildCabinetMenu (*rack->GetCabinet (1)))[CabinetMgr::removeCabinetItem].second);
    rack->PerformCabinetMenuItem (*rack->GetCabinet (0), CabinetMgr::removeCabinetItem);
    EXPECT_EQ (rack->GetCabinetCount(), 2);
    EXPECT_EQ (rack->GetCabinet (0)->GetModule (0), document);

    // A question, answered with the first button.
    RecordingPresets presets;
    rack->presetServices = &presets;
    rack->ShowTextInputDialog ("save_module_preset", "Save Module Preset", "Choose a name for this module preset.",
                               document->GetModuleIDText(), "Save");
    auto* host = dynamic_cast<CRackDialogHost*> (rack->dialogHost);
    ASSERT_NE (host, nullptr);
    auto& dialog = host->GetDialog();
    ASSERT_TRUE (TestSupport::PumpUntil ([&] { return dialog.IsShowing(); }, 3000));
    ASSERT_NE (dialog.textField.getComponent(), nullptr);
    dialog.textField->setText ("Warm Bass");
    TestSupport::PumpUntil ([] { return false; }, 100);
    TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "designer-rack-question.png",
                                  window.createComponentSnapshot (window.getLocalBounds()));
    juce::Button* save = nullptr;
    for (auto* button : dialog.buttons)
        if (button->getComponentID().getIntValue() == SafeMsgDialog::resultOk)
            save = button;
    ASSERT_NE (save, nullptr);
    EXPECT_EQ (save->getButtonText(), "Save");
    save->triggerClick();
    EXPECT_TRUE (TestSupport::PumpUntil ([&] { return ! dialog.IsShowing(); }, 3000));
    EXPECT_EQ (presets.saved, juce::StringArray (document->GetModuleIDText() + " Warm Bass"));
    rack->presetServices = nullptr;

    // A right click on the rail of the design pane's cabinet opens its menu.
    auto* cabinet = rack->GetCabinet (0);
    ASSERT_GT (cabinet->GetLeftRailWidth(), 1);
    MenuWatchingServices watching (*rack);
    rack->rackServices = &watching;
    const auto onRail = window.getLocalPoint (cabinet, juce::Point<int> (cabinet->GetLeftRailWidth() / 2, 100)).toFloat();
    auto& desktop = juce::Desktop::getInstance();
    const int before = desktop.getNumComponents();
    auto* peer = window.getPeer();
    const juce::ModifierKeys right (juce::ModifierKeys::rightButtonModifier);
    const auto now = juce::Time::getMillisecondCounter();
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, onRail, {}, 0.0f, 0.0f, now);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, onRail, right, 0.0f, 0.0f, now + 10);
    peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, onRail, {}, 0.0f, 0.0f, now + 20);
    ASSERT_EQ (watching.shown.size(), 1);
    const auto entries = RackItemsOf (watching.shown[0]);
    EXPECT_FALSE (entries.at (CabinetMgr::removeCabinetItem).second);
    EXPECT_EQ (entries.at (CabinetMgr::selectAllModulesItem).first, "Select All Modules");
    ASSERT_GT (desktop.getNumComponents(), before);
    // Painted at once: without the keyboard focus the menu may close itself.
    if (auto* menuWindow = desktop.getComponent (desktop.getNumComponents() - 1))
        TestSupport::WriteScreenshot (juce::File (TRELLANE_SCREENSHOT_DIR), "designer-cabinet-menu.png",
                                      menuWindow->createComponentSnapshot (menuWindow->getLocalBounds()));
    juce::PopupMenu::dismissAllActiveMenus();
    TestSupport::PumpUntil ([&] { return desktop.getNumComponents() == before; }, 2000);
    rack->rackServices = rack;
    EXPECT_EQ (rack->GetCabinet (0)->GetModule (0), document);
}
